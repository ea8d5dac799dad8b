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

// One of the three panels: its Device-menu item, the chip behind it, its form
// variable, the name of its Auto Write box and the chip's address.
struct AgileChip {
    const char* item;
    std::function<std::shared_ptr<emu::AgileExpander>()> make;
    std::function<QWidget*()> form;
    const char* autoName;
    uint8_t address;
};

const AgileChip k8{"mnuPCA6408", emu::makePcal9538a, [] { return frmPCAL9538A; }, "chbAuto",
                   0xE0};
const AgileChip k16{"mnuPCAL9555A", emu::makePcal9555a, [] { return frmPCAL9555A; },
                    "chbAutoWrite", 0x40};
const AgileChip k24{"mnuPCAL6524", [] { return emu::makePcal6524(); },
                    [] { return frmPCAL6524; }, "chbAutoWrite", 0x40};

class AgileChipTest : public AgileFixture {
  protected:
    // Puts the slave at the chip's address and opens the chip's panel.
    template <typename Chip> void open(const AgileChip& c, std::shared_ptr<Chip> slave) {
        attach(std::move(slave), c.address);
        autoName = c.autoName;
        clickMenu(c.item);
        panel = c.form();
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
};

struct SequenceCase {
    const char* name;
    const AgileChip& chip;
    const char* button;
    uint8_t failing;    // the register the chip refuses
    std::size_t frames; // sent before the sequence ends
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

const SequenceCase kCases[] = {
    {"Read16First", k16, "btnReadAll", 0x00, 1},
    // A failed port 0 drive read: the port 1 read is not made.
    {"Read16DrivePort0", k16, "btnReadAll", 0x40, 5},
    {"Read16DrivePort1", k16, "btnReadAll", 0x42, 6},
    {"Read16Status", k16, "btnReadAll", 0x4C, 11},
    {"Read8Configuration", k8, "btnReadAll", 0x03, 4},
    {"Read8DriveHigh", k8, "btnReadAll", 0x41, 6},
    {"Read24Configuration", k24, "btnReadAll", 0x0C, 4},
    {"Read24InterruptStatus", k24, "btnReadAll", 0x58, 10},
    {"Read24PinConfiguration", k24, "btnReadAll", 0x70, 14},
    {"Read24DebounceEnable", k24, "btnReadAll", 0x74, 15},
    {"Write16Polarity", k16, "btnWriteAll", 0x04, 2},
    {"Write8Polarity", k8, "btnWriteAll", 0x02, 2},
    {"Write24Latch", k24, "btnWriteAll", 0x48, 5},
};

class AgileSequenceTest : public AgileChipTest, public testing::WithParamInterface<SequenceCase> {
  protected:
    void SetUp() override {
        AgileChipTest::SetUp();
        const SequenceCase& c = GetParam();
        open(c.chip, std::make_shared<FailOnRegister>(c.chip.make(), c.failing));
    }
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
    const AgileChip& chip;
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
    {"Agile8", k8, "cmbCC5", "edtCC1", "F3", "edtCC0", "1B"},
    {"Agile16", k16, "cmb00", "edtRegister40", "FFFC", "edtRegister42", "1BE4"},
    {"Agile24", k24, "cmb400", "edtRegister40", "FC", "edtRegister4", "12"},
};

class AgileQuietTest : public AgileChipTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(AgileQuietTest, WithAutoWriteOffSelectorsAndTypingSendNothingAndReadAllKeepsItOff) {
    const QuietCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(c.chip, c.chip.make()));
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
