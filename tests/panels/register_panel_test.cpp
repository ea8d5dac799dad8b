// The user's gestures on each register panel against its emulated chip: the
// frames on the wire, the chip's registers, the rows and the status text.

#include "tests/panels/panel_fixture.h"

#include "i2c/core/panel_host.h"
#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "i2c/panels/io/pca9556.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/register_file_slave.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The example panel of docs/adding-a-panel.md (its PCA1234), as a newcomer
// builds it from the guide: an input register and one writable register. Its rows run
// through the table below like those of the real chips, so that every case
// of the table holds for a panel the guide describes.
uint8_t GuideExampleAddress = 0;
std::array<uint8_t, 2> GuideExampleBuffer{};

constexpr RegisterRowDef kGuideExampleRows[] = {
    {.reg = 0,
     .group = "Register 0",
     .title = "Input",
     .edit = "edtRead",
     .boxes = "chbReg0",
     .labels = "I7 I6 I5 I4 I3 I2 I1 I0",
     .read = "btnReg0Read"},
    {.reg = 1,
     .group = "Register 1",
     .title = "Mask",
     .edit = "edtMask",
     .boxes = "chbReg1",
     .labels = "M7 M6 M5 M4 M3 M2 M1 M0",
     .captions = {"Masked", "Not Masked"},
     .defaultText = "00",
     .read = "btnReg1Read",
     .write = "btnReg1Write"},
};
constexpr uint8_t kGuideExampleAddresses[] = {0x40, 0x42, 0x44, 0x46};
const RegisterPanelDef kGuideExamplePanel{
    .caption = "PCA1234 I/O Expander",
    .rows = kGuideExampleRows,
    .address = {.from = AddressFrom::ListText,
                .list = kGuideExampleAddresses,
                .unit = &GuideExampleAddress},
    .transfer = {.readNotSent = stNoHardwareConnected, .buffer = GuideExampleBuffer},
};

class TGuideExamplePanel : public TRegisterPanel {
  public:
    TGuideExamplePanel() : TRegisterPanel(kGuideExamplePanel, panelHost()->panelArea()) {
        finish();
    }
};

// Opens it as its Device-menu item would: the unit's address byte set to
// the item's address, the reply buffer cleared.
TRegisterPanel* openGuideExample() {
    GuideExampleAddress = 0x40;
    GuideExampleBuffer = {};
    auto* panel = new TGuideExamplePanel;
    QCoreApplication::processEvents();
    return panel;
}

std::shared_ptr<emu::RegisterFileSlave> makeGuideExampleChip() {
    emu::RegisterFileLayout layout;
    layout.powerOn = {0x00, 0xFF};
    layout.pointerRule = emu::PointerRule::Stay;
    layout.registerMask = 0x01;
    layout.inputs = {{.reg = 0, .polarity = std::nullopt}};
    return std::make_shared<emu::RegisterFileSlave>(std::move(layout));
}

// One row per panel built on the shared register frame (TRegisterPanel),
// whatever its chip: the model is any register file (emu::RegisterFileSlave,
// an expander or a RegisterFileLayout of its own), each of its registers has
// a row with a Read button, and the registers outside `inputs` are writable.
// The tests drive an input register's pins with setPins and expect its row to
// show the model's value(). The cases hold for any such panel, also one with
// a single writable register or a single bit in its row.
struct PanelCase {
    const char* name;
    const char* menuItem; // nullptr: `form` opens the panel itself
    std::function<std::shared_ptr<emu::RegisterFileSlave>()> make;
    std::function<TRegisterPanel*()> form;
    uint8_t address;             // the 8-bit slave address the item selects
    int registers;               // how many the chip has
    uint8_t registerMask;        // the register byte's bits that select one
    std::vector<uint8_t> inputs; // read-only input registers
    uint8_t outReg;              // a writable row the gestures use
    const char* outEdit;
    const char* outBox; // box name prefix of that row
    int bits;
    const char* readButton;
    const char* writeButton;
    const char* autoName = "chbAuto";
    const char* high = "High"; // the row's box captions, checked and not
    const char* low = "Low";
    uint8_t readNotSent = 170;
    uint8_t writeNotSent = 170;
    bool pairs = false;        // Read All and Write All by pairs
    bool stopsOnWrite = false; // Write All stops at the first failed write
};

const PanelCase kCases[] = {
    {.name = "PCA9554",
     .menuItem = "mnuPCA9554",
     .make = emu::makePca9554,
     .form = [] { return frmPCA9554; },
     .address = 0x40,
     .registers = 4,
     .registerMask = 0x03,
     .inputs = {0},
     .outReg = 1,
     .outEdit = "edtOutput",
     .outBox = "chbReg1",
     .bits = 8,
     .readButton = "btnReg1Read",
     .writeButton = "btnReg1Write"},
    {.name = "PCA9536",
     .menuItem = "mnuPCA9536",
     .make = emu::makePca9536,
     .form = [] { return frmPCA9536; },
     .address = 0x82,
     .registers = 4,
     .registerMask = 0x03,
     .inputs = {0},
     .outReg = 1,
     .outEdit = "edtOutput",
     .outBox = "chbReg1",
     .bits = 4,
     .readButton = "btnReg1Read",
     .writeButton = "btnReg1Write",
     .readNotSent = 255,
     .writeNotSent = 255},
    {.name = "PCA9556",
     .menuItem = "mnuPCA9556",
     .make = emu::makePca9556,
     .form = [] { return frmPCA9556; },
     .address = 0x30,
     .registers = 4,
     .registerMask = 0x03,
     .inputs = {0},
     .outReg = 1,
     .outEdit = "edtOutput",
     .outBox = "chbReg1",
     .bits = 8,
     .readButton = "btnReg1Read",
     .writeButton = "btnReg1Write",
     .readNotSent = 255,
     .writeNotSent = 255,
     .stopsOnWrite = true},
    {.name = "PCA9555",
     .menuItem = "mnuPCA9555",
     .make = emu::makePca9555,
     .form = [] { return frmPCA9555; },
     .address = 0x40,
     .registers = 8,
     .registerMask = 0x07,
     .inputs = {0, 1},
     .outReg = 2,
     .outEdit = "edtRegister2",
     .outBox = "chbReg2",
     .bits = 8,
     .readButton = "btnRead2",
     .writeButton = "btnWrite2",
     .autoName = "chbAutoWrite",
     .writeNotSent = 255,
     .pairs = true},
    {.name = "GuideExample",
     .menuItem = nullptr,
     .make = makeGuideExampleChip,
     .form = openGuideExample,
     .address = 0x40,
     .registers = 2,
     .registerMask = 0x01,
     .inputs = {0},
     .outReg = 1,
     .outEdit = "edtMask",
     .outBox = "chbReg1",
     .bits = 8,
     .readButton = "btnReg1Read",
     .writeButton = "btnReg1Write",
     .high = "Masked",
     .low = "Not Masked"},
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<uint8_t> bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

class RegisterPanelTest : public PanelFixture, public ::testing::WithParamInterface<PanelCase> {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        chip = attach(GetParam().make(), GetParam().address);
        ASSERT_NE(chip, nullptr);
        if (GetParam().menuItem) clickMenu(GetParam().menuItem);
        panel = GetParam().form();
        ASSERT_NE(panel, nullptr);
        const std::vector<uint8_t> regs = writable();
        ASSERT_NE(std::ranges::find(regs, GetParam().outReg), regs.end())
            << "the gestures' row is a writable one";
        out = child<widgets::HexEdit>(panel, GetParam().outEdit);
        autoBox = child<QCheckBox>(panel, GetParam().autoName);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(autoBox, nullptr);
        adapter->clearLog();
    }

    widgets::BitCheckBox* box(int bit) {
        return child<widgets::BitCheckBox>(
            panel, (std::string(GetParam().outBox) + std::to_string(bit)).c_str());
    }
    QPushButton* button(const char* name) { return child<QPushButton>(panel, name); }
    std::vector<uint8_t> writeFrame(uint8_t value) {
        return bytes(regio::writeByteFrame(GetParam().address, GetParam().outReg, value));
    }
    std::vector<uint8_t> readFrame() {
        return bytes(regio::readFrame(GetParam().address, GetParam().outReg, 1));
    }
    void expectBoxes(uint8_t value) {
        for (int bit = 0; bit < GetParam().bits; ++bit) {
            const bool on = (value >> bit) & 1;
            ASSERT_NE(box(bit), nullptr) << bit;
            EXPECT_EQ(box(bit)->isChecked(), on) << "bit " << bit;
            EXPECT_EQ(box(bit)->text(), on ? GetParam().high : GetParam().low) << "bit " << bit;
        }
    }
    void autoWriteOff() {
        click(autoBox);
        ASSERT_FALSE(autoBox->isChecked());
        EXPECT_EQ(autoBox->text(), "Auto Write Off");
    }
    // Writable registers in ascending order.
    std::vector<uint8_t> writable() const {
        std::vector<uint8_t> regs;
        for (int r = 0; r < GetParam().registers; ++r)
            if (std::ranges::find(GetParam().inputs, r) == GetParam().inputs.end())
                regs.push_back(static_cast<uint8_t>(r));
        return regs;
    }
    // The frames of Read All and of Write All.
    std::size_t readAllFrames() const {
        return static_cast<std::size_t>(GetParam().registers / (GetParam().pairs ? 2 : 1));
    }
    std::size_t writeAllFrames() const { return writable().size() / (GetParam().pairs ? 2 : 1); }
    // The first register of Write All's frame `frame`.
    uint8_t writeAllRegister(std::size_t frame) const {
        return writable().at(frame * (GetParam().pairs ? 2 : 1));
    }

    std::shared_ptr<emu::RegisterFileSlave> chip;
    TRegisterPanel* panel = nullptr;
    widgets::HexEdit* out = nullptr;
    QCheckBox* autoBox = nullptr;
};

TEST_P(RegisterPanelTest, TypingWritesOncePerCompleteValue) {
    const uint8_t before = chip->stored(GetParam().outReg);
    typeInto(out, QStringLiteral("3"));
    EXPECT_EQ(out->text(), "3");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(chip->stored(GetParam().outReg), before);

    QTest::keyClicks(out, QStringLiteral("c"));
    EXPECT_EQ(out->text(), "3C");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeFrame(0x3C));
    EXPECT_EQ(chip->stored(GetParam().outReg), 0x3C);
    expectBoxes(0x3C);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_P(RegisterPanelTest, WithAutoWriteOffOnlyWriteSends) {
    autoWriteOff();
    typeInto(out, QStringLiteral("5A"));
    expectBoxes(0x5A);
    EXPECT_TRUE(frames().empty());
    click(button(GetParam().writeButton));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeFrame(0x5A));
    EXPECT_EQ(chip->stored(GetParam().outReg), 0x5A);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_P(RegisterPanelTest, BitClickWritesTheWholeRegisterWhileAutoWriteIsOn) {
    typeInto(out, QStringLiteral("FE"));
    adapter->clearLog();
    click(box(0));
    EXPECT_EQ(out->text(), "FF");
    EXPECT_EQ(box(0)->text(), GetParam().high);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeFrame(0xFF));
    EXPECT_EQ(chip->stored(GetParam().outReg), 0xFF);

    autoWriteOff();
    adapter->clearLog();
    click(box(0));
    EXPECT_EQ(out->text(), "FE");
    EXPECT_EQ(box(0)->text(), GetParam().low);
    EXPECT_TRUE(frames().empty());
}

// A click while the edit holds one typed digit takes that digit as the value:
// the edit then shows two digits and every box, caption included, follows it,
// also the boxes that still showed the value before the typing.
TEST_P(RegisterPanelTest, BitClickAfterOneTypedDigitShowsTheWholeValueInEveryBox) {
    // Bit 1 where the row has it: FE's set bit, cleared by the click; else
    // bit 0: FE's clear bit, set by it. 5 has either as the click leaves it.
    const int bit = GetParam().bits > 1 ? 1 : 0;
    autoWriteOff();
    typeInto(out, QStringLiteral("FE"));
    typeInto(out, QStringLiteral("5"));
    EXPECT_EQ(box(bit)->text(), bit ? GetParam().high : GetParam().low); // still FE's
    click(box(bit));
    EXPECT_EQ(out->text(), "05");
    expectBoxes(0x05);
    EXPECT_TRUE(frames().empty());
}

TEST_P(RegisterPanelTest, ReadShowsTheValueAndWritesItBackOnlyWhenItDiffers) {
    typeInto(out, QStringLiteral("00"));
    chip->set(GetParam().outReg, 0x5A);
    adapter->clearLog();
    click(button(GetParam().readButton));
    EXPECT_EQ(out->text(), "5A");
    expectBoxes(0x5A);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[0], readFrame());
    EXPECT_EQ(frames()[1], writeFrame(0x5A));
    EXPECT_EQ(shownStatus(), statusText(0));

    adapter->clearLog();
    click(button(GetParam().readButton));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], readFrame());
}

TEST_P(RegisterPanelTest, ReadAllReadsEveryRegisterAndWritesNothing) {
    for (uint8_t r : writable())
        chip->set(r, static_cast<uint8_t>(0x11 * r));
    const uint8_t pins[] = {0xA5, 0x3C};
    for (std::size_t i = 0; i < GetParam().inputs.size(); ++i) {
        const uint8_t r = GetParam().inputs[i];
        const uint8_t before = chip->value(r);
        chip->setPins(r, pins[i % 2]);
        ASSERT_NE(chip->value(r), before) << "the pins reach input register " << int(r);
    }
    click(panel->btnReadAll);
    for (const auto& f : frames())
        EXPECT_EQ(f[1], 0x40) << "only reads";
    EXPECT_EQ(frames().size(), readAllFrames());
    for (uint8_t r : writable())
        EXPECT_EQ(panel->rowText(r), widgets::hex2(chip->stored(r))) << int(r);
    for (uint8_t r : GetParam().inputs)
        EXPECT_EQ(panel->rowText(r), widgets::hex2(chip->value(r))) << int(r);
    EXPECT_TRUE(autoBox->isChecked());
    EXPECT_EQ(autoBox->text(), "Auto Write On");
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_P(RegisterPanelTest, WriteAllWritesEveryWritableRegister) {
    autoWriteOff();
    for (uint8_t r : writable()) {
        auto* edit = qobject_cast<widgets::HexEdit*>(panel->row(r).edit);
        ASSERT_NE(edit, nullptr);
        typeInto(edit, widgets::hex2(static_cast<uint8_t>(0x21 + r)));
    }
    ASSERT_TRUE(frames().empty());
    click(panel->btnWriteAll);
    ASSERT_EQ(frames().size(), writeAllFrames());
    for (uint8_t r : writable())
        EXPECT_EQ(chip->stored(r), 0x21 + r) << int(r);
    const uint8_t first = writable()[0];
    if (GetParam().pairs) {
        EXPECT_EQ(frames()[0],
                  bytes(regio::writeWordFrame(GetParam().address, first, uint8_t(0x21 + first),
                                              uint8_t(0x22 + first))));
    } else {
        EXPECT_EQ(frames()[0],
                  bytes(regio::writeByteFrame(GetParam().address, first, uint8_t(0x21 + first))));
    }
    EXPECT_EQ(shownStatus(), statusText(0));
}

struct ReadFault {
    const char* name;
    std::function<void(emu::Adapter&)> inject;
    bool notSent; // else the expected status is 1 (NACK)
};

TEST_P(RegisterPanelTest, AFailedReadLeavesTheRowAndShowsTheFailure) {
    const ReadFault faults[] = {
        {"NACK", [](emu::Adapter& a) { a.forceNextStatus(1); }, false},
        {"partial OUT", [](emu::Adapter& a) { a.acceptOnlyNextOut(4); }, true},
        {"missing reply", [](emu::Adapter& a) { a.dropNextReply(); }, true},
        {"cut reply", [](emu::Adapter& a) { a.cutNextReply(1); }, true},
    };
    chip->set(GetParam().outReg, 0x5A);
    const QString before = out->text();
    for (const ReadFault& f : faults) {
        SCOPED_TRACE(f.name);
        adapter->clearLog();
        f.inject(*adapter);
        click(button(GetParam().readButton));
        EXPECT_EQ(out->text(), before);
        EXPECT_EQ(frames().size(), 1u) << "no write-back of stale data";
        EXPECT_EQ(shownStatus(), statusText(f.notSent ? GetParam().readNotSent : 1));
        adapter->clearFaults();
    }
}

TEST_P(RegisterPanelTest, ReadAllStopsAtTheFirstFailure) {
    chip->set(GetParam().outReg, 0x5A);
    const QString before = out->text();
    adapter->forceNextStatus(1);
    click(panel->btnReadAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(out->text(), before);
    EXPECT_EQ(shownStatus(), statusText(1));
    EXPECT_TRUE(autoBox->isChecked());
}

TEST_P(RegisterPanelTest, WriteAllWithANackInTheMiddleShowsTheFailure) {
    if (writeAllFrames() < 2) GTEST_SKIP() << "Write All sends a single frame";
    const uint8_t nacked = writeAllRegister(1);
    adapter->attachSlave(GetParam().address >> 1,
                         std::make_shared<NackOnRegister>(chip, nacked, GetParam().registerMask));
    autoWriteOff();
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), GetParam().stopsOnWrite ? 2u : writeAllFrames());
    EXPECT_EQ(shownStatus(), statusText(2));
}

// Every panel, one writable register or many: a NACK of Write All's last
// frame, after the others went through, is what the panel shows.
TEST_P(RegisterPanelTest, WriteAllWithANackAtTheLastFrameShowsTheFailure) {
    const uint8_t nacked = writeAllRegister(writeAllFrames() - 1);
    adapter->attachSlave(GetParam().address >> 1,
                         std::make_shared<NackOnRegister>(chip, nacked, GetParam().registerMask));
    autoWriteOff();
    typeInto(out, QStringLiteral("5A"));
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), writeAllFrames());
    if (GetParam().outReg != nacked) EXPECT_EQ(chip->stored(GetParam().outReg), 0x5A);
    EXPECT_EQ(shownStatus(), statusText(2));
}

TEST_P(RegisterPanelTest, WriteAllEndsAtAFrameNotSent) {
    autoWriteOff();
    typeInto(out, QStringLiteral("12"));
    const uint8_t before = chip->stored(GetParam().outReg);
    adapter->acceptOnlyNextOut(3);
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(chip->stored(GetParam().outReg), before);
    EXPECT_EQ(shownStatus(), statusText(GetParam().writeNotSent));
}

INSTANTIATE_TEST_SUITE_P(Panels, RegisterPanelTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
