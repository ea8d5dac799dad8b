// Read All and Write All of the three agile-I/O panels against a chip that
// refuses one register: every status in the sequence is examined, the first
// failure ends it and stays shown, and a failed write leaves Auto Write off.

#include "tests/panels/agile_fixture.h"

#include "i2c/panels/io/pcal6524.h"
#include "i2c/panels/io/pcal9538a.h"
#include "i2c/panels/io/pcal9555a.h"

#include <QComboBox>

#include <functional>
#include <string>

namespace {

struct SequenceCase {
    const char* name;
    const char* item;
    std::function<std::shared_ptr<emu::AgileExpander>()> make;
    std::function<QWidget*()> form;
    const char* autoName;
    uint8_t address;
    const char* button;
    uint8_t failing;    // the register the chip refuses
    std::size_t frames; // sent before the sequence ends
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

const auto k16 = [] { return frmPCAL9555A; };
const auto k8 = [] { return frmPCAL9538A; };
const auto k24 = [] { return frmPCAL6524; };
const auto make24 = [] { return emu::makePcal6524(); };

const SequenceCase kCases[] = {
    {"Read16First", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40, "btnReadAll",
     0x00, 1},
    // A failed port 0 drive read: the port 1 read is not made.
    {"Read16DrivePort0", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40,
     "btnReadAll", 0x40, 5},
    {"Read16DrivePort1", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40,
     "btnReadAll", 0x42, 6},
    {"Read16Status", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40, "btnReadAll",
     0x4C, 11},
    {"Read8Configuration", "mnuPCA6408", emu::makePcal9538a, k8, "chbAuto", 0xE0, "btnReadAll",
     0x03, 4},
    {"Read8DriveHigh", "mnuPCA6408", emu::makePcal9538a, k8, "chbAuto", 0xE0, "btnReadAll", 0x41,
     6},
    {"Read24Configuration", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "btnReadAll", 0x0C,
     4},
    {"Read24InterruptStatus", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "btnReadAll", 0x58,
     10},
    {"Read24PinConfiguration", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "btnReadAll", 0x70,
     14},
    {"Read24DebounceEnable", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "btnReadAll", 0x74,
     15},
    {"Write16Polarity", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40,
     "btnWriteAll", 0x04, 2},
    {"Write8Polarity", "mnuPCA6408", emu::makePcal9538a, k8, "chbAuto", 0xE0, "btnWriteAll", 0x02,
     2},
    {"Write24Latch", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "btnWriteAll", 0x48, 5},
};

class AgileSequenceTest : public AgileFixture, public testing::WithParamInterface<SequenceCase> {
  protected:
    void SetUp() override {
        AgileFixture::SetUp();
        const SequenceCase& c = GetParam();
        chip = c.make();
        attach(std::make_shared<FailOnRegister>(chip, c.failing), c.address);
        autoName = c.autoName;
        clickMenu(c.item);
        panel = c.form();
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
    std::shared_ptr<emu::AgileExpander> chip;
};

TEST_P(AgileSequenceTest, TheFirstFailureEndsTheSequenceAndStaysShown) {
    const SequenceCase& c = GetParam();
    const bool writing = std::string(c.button) == "btnWriteAll";
    // Read All writes nothing back then, so every frame is one of its reads.
    if (!writing) autoWrite()->setChecked(false);
    press(c.button);
    EXPECT_EQ(frames().size(), c.frames);
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
    if (writing) {
        EXPECT_FALSE(autoWrite()->isChecked());
        EXPECT_EQ(autoWrite()->text(), "Auto Write Off");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AgileSequenceTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Auto Write off: a selector and a typed value change the panel only

struct QuietCase {
    const char* name;
    const char* item;
    std::function<std::shared_ptr<emu::AgileExpander>()> make;
    std::function<QWidget*()> form;
    const char* autoName;
    uint8_t address;
    const char* selector; // chosen at item 0
    const char* selectorEdit;
    const char* shown; // what that edit shows then
    const char* typedEdit;
    const char* typed;
};

void PrintTo(const QuietCase& c, std::ostream* os) {
    *os << c.name;
}

const QuietCase kQuietCases[] = {
    {"Agile8", "mnuPCA6408", emu::makePcal9538a, k8, "chbAuto", 0xE0, "cmbCC5", "edtCC1", "F3",
     "edtCC0", "1B"},
    {"Agile16", "mnuPCAL9555A", emu::makePcal9555a, k16, "chbAutoWrite", 0x40, "cmb00",
     "edtRegister40", "FFFC", "edtRegister42", "1BE4"},
    {"Agile24", "mnuPCAL6524", make24, k24, "chbAutoWrite", 0x40, "cmb400", "edtRegister40", "FC",
     "edtRegister4", "12"},
};

class AgileQuietTest : public AgileFixture, public testing::WithParamInterface<QuietCase> {};

TEST_P(AgileQuietTest, WithAutoWriteOffSelectorsAndTypingSendNothingAndReadAllKeepsItOff) {
    const QuietCase& c = GetParam();
    attach(c.make(), c.address);
    autoName = c.autoName;
    clickMenu(c.item);
    panel = c.form();
    ASSERT_NE(panel, nullptr);
    adapter->clearLog();
    tick(autoWrite());
    EXPECT_EQ(autoWrite()->text(), "Auto Write Off");
    choose(find<QComboBox>(c.selector), 0);
    EXPECT_EQ(edit(c.selectorEdit)->text(), c.shown);
    typeInto(edit(c.typedEdit), QString::fromLatin1(c.typed));
    EXPECT_EQ(edit(c.typedEdit)->text(), c.typed);
    EXPECT_TRUE(frames().empty());
    // Read All leaves Auto Write as it found it.
    press("btnReadAll");
    EXPECT_FALSE(autoWrite()->isChecked());
    EXPECT_EQ(autoWrite()->text(), "Auto Write Off");
    adapter->clearLog();
    tick(autoWrite());
    EXPECT_EQ(autoWrite()->text(), "Auto Write On");
    EXPECT_TRUE(frames().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AgileQuietTest, testing::ValuesIn(kQuietCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
