// A read that loads a value other than the one shown, with Auto Write on,
// writes it back to the chip: that write is a transfer of the read's own
// command, so its failure is what the command ends on, never the read's
// success before it. Every command that writes back after a read, on its chip
// as a user drives it, with each fault at its reads and at each write-back,
// twice in a row.
#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/pca9502.h"
#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "i2c/panels/io/pca9556.h"
#include "i2c/panels/io/pcal6524.h"
#include "i2c/panels/io/pcal9538a.h"
#include "i2c/panels/led/led_driver_panel.h"
#include "i2c/panels/led/pca9626.h"
#include "i2c/panels/led/pca9633.h"
#include "i2c/panels/led/pca9634.h"
#include "i2c/panels/led/pca9635.h"
#include "tests/emulator/chips/agile_expanders.h"
#include "tests/emulator/chips/pwm_led_drivers.h"
#include "tests/emulator/chips/register_lists.h"
#include "tests/emulator/emulated_device.h"
#include "tests/ui/qt_print.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <string>

namespace {

class ReadWriteBack;

// Sets a register of the chip behind the panel's back.
using SetRegister = std::function<void(uint8_t reg, uint8_t value)>;

// One of the command's transfers a fault hits: a read with the bytes of its
// whole reply, or a write-back.
struct Step {
    bool writeBack;
    uint32_t reply;
};
constexpr Step readOf(uint32_t reply) {
    return {false, reply};
}
constexpr Step kWriteBack{true, 1};

struct WriteBackCase {
    const char* name;
    const char* item; // the Device-menu item that opens the panel
    uint8_t address;  // the 8-bit slave address the item selects
    // Puts the chip on the bus at the address.
    std::function<SetRegister(ReadWriteBack&, uint8_t address)> chip;
    // The registers changed behind the panel's back before each run, which
    // the command reads and writes back.
    std::vector<uint8_t> changed;
    std::function<QPushButton*()> command;
    std::function<QCheckBox*()> autoWrite;
    // The command's first transfers, up to its last write-back, and all of
    // its transfers when each succeeds.
    std::vector<Step> steps;
    std::size_t transfers;
    uint8_t readNotSent;  // a read's status when it did not come back
    uint8_t writeNotSent; // a write-back's
};

void PrintTo(const WriteBackCase& c, std::ostream* os) {
    *os << c.name;
}

// How a transfer fails. `cutTo` gives the bytes a cut reply keeps of a whole
// one of that many.
struct Fault {
    const char* name;
    std::function<void(emu::Adapter&, uint32_t wholeReply)> arm;
    bool refused; // the chip's refusal: its status is shown, else the not-sent one
    bool gone;    // the adapter unplugged itself after the frame
};

const Fault kFaults[] = {
    {"dropped", [](emu::Adapter& a, uint32_t) { a.dropNextReply(); }, false, false},
    {"empty", [](emu::Adapter& a, uint32_t) { a.cutNextReply(0); }, false, false},
    {"cut", [](emu::Adapter& a, uint32_t whole) { a.cutNextReply(whole - 1); }, false, false},
    {"refused by the chip",
     [](emu::Adapter& a, uint32_t) { a.forceNextStatus(stDataNotAcknowledged); }, true, false},
    {"adapter gone after the frame", [](emu::Adapter& a, uint32_t) { a.detachAfterNextFrame(); },
     false, true},
};

class ReadWriteBack : public PanelFixture, public ::testing::WithParamInterface<WriteBackCase> {
  public:
    template <typename Chip> void put(std::shared_ptr<Chip> chip, uint8_t address8) {
        attach(std::move(chip), address8);
    }

  protected:
    // New values for the registers written back, none of them one the panel
    // showed in the last rounds.
    void changeTheChip() {
        for (const uint8_t reg : GetParam().changed)
            setRegister(reg, static_cast<uint8_t>(1 + next_++ % 250));
    }
    // Auto Write on again where a failure switched it off; the adapter back
    // where it unplugged itself.
    void restore() {
        if (!adapter->present()) {
            emu::plug(adapter);
            settle();
        }
        responder.clear();
        QCheckBox* box = GetParam().autoWrite();
        if (!box->isChecked()) tick(box);
        ASSERT_TRUE(box->isChecked());
    }

    SetRegister setRegister;

  private:
    int next_ = 0;
};

template <typename Make> auto registerFile(Make make) {
    return [make](ReadWriteBack& f, uint8_t address) -> SetRegister {
        auto chip = make();
        f.put(chip, address);
        return [chip](uint8_t reg, uint8_t value) { chip->set(reg, value); };
    };
}

SetRegister pca9502Chip(ReadWriteBack& f, uint8_t address) {
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    f.put(chip, address);
    return [chip](uint8_t reg, uint8_t value) { chip->set(reg, value); };
}

// A register row's Read (the shared register frame).
template <typename Form>
WriteBackCase rowRead(const char* name, const char* item, uint8_t address,
                      std::shared_ptr<emu::IoExpander> (*make)(), Form*& form, uint8_t reg,
                      const char* read, uint8_t readNotSent, uint8_t writeNotSent) {
    return {name,
            item,
            address,
            registerFile(make),
            {reg},
            [&form, read] { return form ? child<QPushButton>(form, read) : nullptr; },
            [&form] { return form ? form->autoWrite() : nullptr; },
            {readOf(2), kWriteBack},
            2,
            readNotSent,
            writeNotSent};
}

// A pair read of the 16-bit expander: both registers come back in one reply
// and each changed one is written back.
WriteBackCase pairRead(const char* name, const char* item, uint8_t address, uint8_t first,
                       const char* read) {
    return {name,
            item,
            address,
            registerFile(emu::makePca9555),
            {first, uint8_t(first + 1)},
            [read] { return frmPCA9555 ? child<QPushButton>(frmPCA9555, read) : nullptr; },
            [] { return frmPCA9555 ? frmPCA9555->chbAutoWrite : nullptr; },
            {readOf(3), kWriteBack, kWriteBack},
            3,
            stNoHardwareConnected,
            stHardwareNotDetected};
}

// A PWM LED driver's Read All: the sub-address edits it loads write back.
WriteBackCase ledReadAll(const char* name, const char* item,
                         std::shared_ptr<emu::RegisterFileSlave> (*make)(),
                         std::function<TLedDriverPanel*()> form, int channels, bool chase) {
    const led::RegisterMap map{channels, chase};
    return {name,
            item,
            0xC0,
            registerFile(make),
            {uint8_t(map.subaddress(0)), uint8_t(map.subaddress(1))},
            [form] { return form() ? form()->btnReadAll : nullptr; },
            [form] { return form() ? form()->chbAutoWrite : nullptr; },
            {readOf(uint32_t(map.count()) + 1), kWriteBack, kWriteBack},
            3,
            stHardwareNotDetected,
            stHardwareNotDetected};
}

const WriteBackCase kCases[] = {
    rowRead("Pca9554", "mnuPCA9554", 0x40, emu::makePca9554, frmPCA9554, 1, "btnReg1Read",
            stNoHardwareConnected, stNoHardwareConnected),
    rowRead("Pca9534", "mnuPCA9534", 0x70, emu::makePca9554, frmPCA9554, 2, "btnReg2Read",
            stNoHardwareConnected, stNoHardwareConnected),
    rowRead("Pca9538", "mnuPCA9538", 0xE0, emu::makePca9554, frmPCA9554, 3, "btnReg3Read",
            stNoHardwareConnected, stNoHardwareConnected),
    rowRead("Pca9554A", "mnuPCA9554A", 0x70, emu::makePca9554, frmPCA9554, 1, "btnReg1Read",
            stNoHardwareConnected, stNoHardwareConnected),
    rowRead("Pca9536", "mnuPCA9536", 0x82, emu::makePca9536, frmPCA9536, 1, "btnReg1Read",
            stHardwareNotDetected, stHardwareNotDetected),
    rowRead("Pca9537", "mnuPCA9537", 0x92, emu::makePca9536, frmPCA9536, 3, "btnReg3Read",
            stHardwareNotDetected, stHardwareNotDetected),
    // Through the main window's primitives, which show each status too.
    rowRead("Pca9556", "mnuPCA9556", 0x30, emu::makePca9556, frmPCA9556, 1, "btnReg1Read",
            stHardwareNotDetected, stHardwareNotDetected),
    rowRead("Pca9535", "mnuPCA9535", 0x40, emu::makePca9555, frmPCA9555, 2, "btnRead2",
            stNoHardwareConnected, stHardwareNotDetected),
    rowRead("Pca9539", "mnuPCA9539", 0xE8, emu::makePca9555, frmPCA9555, 5, "btnRead5",
            stNoHardwareConnected, stHardwareNotDetected),
    rowRead("Pca9555", "mnuPCA9555", 0x40, emu::makePca9555, frmPCA9555, 7, "btnRead7",
            stNoHardwareConnected, stHardwareNotDetected),
    pairRead("Pca9535Pair", "mnuPCA9535", 0x40, 2, "btnRead23"),
    pairRead("Pca9539Pair", "mnuPCA9539", 0xE8, 4, "btnRead45"),
    pairRead("Pca9555Pair", "mnuPCA9555", 0x40, 6, "btnRead67"),
    {"Pca9502",
     "mnuPCA9502",
     0x90,
     pca9502Chip,
     {emu::Pca9502Gpio::kState},
     [] { return frmPCA9502 ? child<QPushButton>(frmPCA9502, "btnReg58Read") : nullptr; },
     [] { return frmPCA9502 ? frmPCA9502->chbAuto : nullptr; },
     {readOf(2), kWriteBack},
     2,
     stHardwareNotDetected,
     stNoHardwareConnected},
    ledReadAll(
        "Pca9632", "mnuPCA9632", emu::makePca9633, [] { return frmPCA9633; }, 4, false),
    ledReadAll(
        "Pca9633", "mnuPCA9633", emu::makePca9633, [] { return frmPCA9633; }, 4, false),
    ledReadAll(
        "Pca9624", "mnuPCA9624", emu::makePca9634, [] { return frmPCA9634; }, 8, false),
    ledReadAll(
        "Pca9634", "mnuPCA9634", emu::makePca9634, [] { return frmPCA9634; }, 8, false),
    ledReadAll(
        "Pca9622", "mnuPCA9622", emu::makePca9635, [] { return frmPCA9635; }, 16, false),
    ledReadAll(
        "Pca9635", "mnuPCA9635", emu::makePca9635, [] { return frmPCA9635; }, 16, false),
    ledReadAll(
        "Pca9626", "mnuPCA9626", emu::makePca9626, [] { return frmPCA9626; }, 24, true),
    // The 24-bit agile panel: the Output triple's Read, and Read All, whose
    // second read brings the triple; a failed write switches Auto Write off.
    // The 8-bit agile panel through the main window's primitives: a row's
    // Read, and the drive strength pair, read whole before either goes back.
    {"Pcal9538aRow",
     "mnuPCAL9538",
     0xE0,
     registerFile([] { return emu::makePcal9538a(); }),
     {0x01},
     [] { return frmPCAL9538A ? child<QPushButton>(frmPCAL9538A, "btnReg1Read") : nullptr; },
     [] { return frmPCAL9538A ? frmPCAL9538A->autoWrite() : nullptr; },
     {readOf(2), kWriteBack},
     2,
     stHardwareNotDetected,
     stHardwareNotDetected},
    {"Pcal9538aDrive",
     "mnuPCAL9538",
     0xE0,
     registerFile([] { return emu::makePcal9538a(); }),
     {0x40, 0x41},
     [] { return frmPCAL9538A ? child<QPushButton>(frmPCAL9538A, "btnReg40Read") : nullptr; },
     [] { return frmPCAL9538A ? frmPCAL9538A->autoWrite() : nullptr; },
     {readOf(2), readOf(2), kWriteBack, kWriteBack},
     4,
     stHardwareNotDetected,
     stHardwareNotDetected},
    {"Pcal6524Group",
     "mnuPCAL6524",
     0x40,
     registerFile([] { return emu::makePcal6524(); }),
     {0x04, 0x05},
     [] { return frmPCAL6524 ? child<QPushButton>(frmPCAL6524, "btnReadRegister04") : nullptr; },
     [] { return frmPCAL6524 ? frmPCAL6524->autoWrite() : nullptr; },
     {readOf(4), kWriteBack, kWriteBack},
     3,
     stHardwareNotDetected,
     stHardwareNotDetected},
    {"Pcal6524ReadAll",
     "mnuPCAL6524",
     0x40,
     registerFile([] { return emu::makePcal6524(); }),
     {0x04, 0x05},
     [] { return frmPCAL6524 ? frmPCAL6524->btnReadAll : nullptr; },
     [] { return frmPCAL6524 ? frmPCAL6524->autoWrite() : nullptr; },
     {readOf(4), readOf(4), kWriteBack, kWriteBack},
     18,
     stHardwareNotDetected,
     stHardwareNotDetected},
};

TEST_P(ReadWriteBack, TheFirstFailureOfTheReadAndItsWriteBacksStaysShown) {
    const WriteBackCase& c = GetParam();
    setRegister = c.chip(*this, c.address);
    clickMenu(c.item);
    QPushButton* run = c.command();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(c.autoWrite(), nullptr);
    ASSERT_TRUE(c.autoWrite()->isChecked());

    // All well: the reads, one write per changed register, and success.
    changeTheChip();
    adapter->clearLog();
    click(run);
    ASSERT_EQ(frames().size(), c.transfers) << "the reads and the write-backs";
    ASSERT_EQ(shownStatus(), statusText(stTransmissionSuccessful));

    for (std::size_t failed = 0; failed < c.steps.size(); ++failed) {
        const Step step = c.steps[failed];
        for (const Fault& f : kFaults) {
            // Twice in a row: the second starts from the failure shown.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(f.name) + " at transfer " + std::to_string(failed) +
                             (round ? ", again" : ""));
                restore();
                if (HasFatalFailure()) return;
                changeTheChip();
                window->ResetWarning();
                adapter->clearLog();
                f.arm(*adapter, step.reply);
                adapter->delayFaults(static_cast<uint32_t>(failed));
                click(run);
                const uint8_t shown = f.refused        ? uint8_t(stDataNotAcknowledged)
                                      : step.writeBack ? c.writeNotSent
                                                       : c.readNotSent;
                EXPECT_EQ(shownStatus(), statusText(shown));
                // A read that failed ends the command; a write-back that
                // failed came after the transfers before it.
                if (step.writeBack)
                    EXPECT_GE(frames().size(), failed + 1);
                else
                    EXPECT_EQ(frames().size(), failed + 1);
                adapter->clearFaults();
            }
        }
    }

    // Nothing armed: the same command ends on success again.
    restore();
    changeTheChip();
    adapter->clearLog();
    click(run);
    EXPECT_EQ(frames().size(), c.transfers);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

INSTANTIATE_TEST_SUITE_P(Commands, ReadWriteBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
