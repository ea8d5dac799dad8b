// Commands of several transfers keep the first failure shown: a transfer
// that failed at the first, a middle or the last place of the command is what
// the status bar shows at its end, never the success of a transfer after it.
// Each command on its own chip, as a user drives it.
#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/led/current_driver_panel.h"
#include "i2c/panels/led/pca9685.h"
#include "i2c/panels/led/pca9955a.h"
#include "i2c/panels/led/pca9956a.h"
#include "i2c/tools/define.h"
#include "i2c/tools/long_i2c.h"
#include "tests/emulator/chips/current_led_drivers.h"
#include "tests/emulator/chips/pwm12_led_drivers.h"
#include "tests/emulator/register_file_slave.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

namespace {

class FirstFailureFixture : public PanelFixture {
  public:
    void SetUp() override {
        PanelFixture::SetUp();
        // The user device's state outlives its window, and the settings a test.
        DeviceChanged = false;
        MRUList.clear();
        MRUChanged = false;
        QSettings(QStringLiteral("Tessmark"), QStringLiteral("Lintara"))
            .remove(QStringLiteral("MRUS"));
    }
    void TearDown() override {
        // Reads mark the user device changed; nothing is left to save.
        DeviceChanged = false;
        PanelFixture::TearDown();
    }

    // The user-definable device with `registers` registers on a chip at A0,
    // one byte at a time.
    QPushButton* userDevice(int registers, bool write) {
        emu::RegisterFileLayout layout;
        layout.powerOn.assign(256, 0x5A);
        attach(std::make_shared<emu::RegisterFileSlave>(layout), 0xA0);
        clickMenu("UserDefinableDevice");
        TfrmLongI2C* device = frmLongI2C;
        device->mnuEditCurrentDevice->trigger();
        frmDefine->edtSpin->setText(QString::number(registers));
        click(frmDefine->btnReadCAT);
        flushDeletes();
        QCheckBox* box = device->chbOneAtATime;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        return write ? device->btnWrite : device->btnRead;
    }
    // A constant-current panel with Auto Write off, so that its commands send
    // reads only.
    TCurrentDriverPanel* currentDriver(bool pca9956a) {
        attach(pca9956a ? emu::makePca9956a() : emu::makePca9955a(), 0x02);
        clickMenu(pca9956a ? "mnuPCA9956A" : "mnuPCA9955A");
        TCurrentDriverPanel* panel = pca9956a ? static_cast<TCurrentDriverPanel*>(frmPCA9956A)
                                              : static_cast<TCurrentDriverPanel*>(frmPCA9955A);
        tick(panel->chbAutoWrite);
        EXPECT_FALSE(panel->chbAutoWrite->isChecked());
        return panel;
    }
    QPushButton* pca9685() {
        attach(std::make_shared<emu::Pca9685>(), 0xC0);
        clickMenu("mnuPCA9685");
        return frmPCA9685->btnReadAll;
    }
};

// How a transfer fails: no reply at all, or a reply of the adapter's own
// failure status.
struct Fault {
    const char* name;
    std::function<void(emu::Adapter&)> arm;
    uint8_t shown;
    bool answered; // the adapter answered the failed transfer
};

const Fault kFaults[] = {
    {"no reply", [](emu::Adapter& a) { a.dropNextReply(); }, stHardwareNotDetected, false},
    {"empty reply", [](emu::Adapter& a) { a.cutNextReply(0); }, stHardwareNotDetected, false},
    {"data not acknowledged", [](emu::Adapter& a) { a.forceNextStatus(stDataNotAcknowledged); },
     stDataNotAcknowledged, true},
};

struct Command {
    const char* name;
    // Opens the window and gives the button that runs the command.
    std::function<QPushButton*(FirstFailureFixture&)> open;
    std::size_t transfers; // when every one succeeds
    // The transfers sent when the one at `failed` fails.
    std::function<std::size_t(std::size_t failed, const Fault&)> sent;
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

class FirstFailureShown : public FirstFailureFixture,
                          public ::testing::WithParamInterface<Command> {};

TEST_P(FirstFailureShown, AtTheFirstAMiddleAndTheLastTransfer) {
    const Command& c = GetParam();
    QPushButton* run = c.open(*this);
    ASSERT_NE(run, nullptr);
    adapter->clearLog();
    click(run);
    ASSERT_EQ(frames().size(), c.transfers) << "all well";
    ASSERT_EQ(shownStatus(), statusText(stTransmissionSuccessful));

    for (const std::size_t failed : {std::size_t{0}, c.transfers / 2, c.transfers - 1}) {
        for (const Fault& f : kFaults) {
            // Twice in a row: the second run starts from the failure shown.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(f.name) + " at transfer " + std::to_string(failed) +
                             (round ? ", again" : ""));
                adapter->clearLog();
                responder.clear();
                f.arm(*adapter);
                adapter->delayFaults(static_cast<uint32_t>(failed));
                click(run);
                EXPECT_EQ(frames().size(), c.sent(failed, f));
                EXPECT_EQ(shownStatus(), statusText(f.shown));
                adapter->clearFaults();
            }
        }
    }

    // Nothing armed: the same command ends on success again.
    adapter->clearLog();
    click(run);
    EXPECT_EQ(frames().size(), c.transfers);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FirstFailureShown,
    ::testing::Values(
        // Every register is read, whatever the one before it returned.
        Command{"UserDeviceReadByteMode",
                [](FirstFailureFixture& f) { return f.userDevice(6, false); }, 6,
                [](std::size_t, const Fault&) { return std::size_t{6}; }},
        // A register whose write the adapter did not answer ends the command.
        Command{"UserDeviceWriteByteMode",
                [](FirstFailureFixture& f) { return f.userDevice(6, true); }, 6,
                [](std::size_t failed, const Fault& fault) {
                    return fault.answered ? std::size_t{6} : failed + 1;
                }},
        // Two blocks, then the four error-flag registers.
        Command{"Pca9955aReadAll",
                [](FirstFailureFixture& f) { return f.currentDriver(false)->btnReadAll; }, 6,
                [](std::size_t, const Fault&) { return std::size_t{6}; }},
        Command{"Pca9956aReadAll",
                [](FirstFailureFixture& f) { return f.currentDriver(true)->btnReadAll; }, 8,
                [](std::size_t, const Fault&) { return std::size_t{8}; }},
        Command{"Pca9955aErrorFlags",
                [](FirstFailureFixture& f) { return f.currentDriver(false)->btnErrorFlags; }, 4,
                [](std::size_t, const Fault&) { return std::size_t{4}; }},
        Command{"Pca9956aErrorFlags",
                [](FirstFailureFixture& f) { return f.currentDriver(true)->btnErrorFlags; }, 6,
                [](std::size_t, const Fault&) { return std::size_t{6}; }},
        // MODE1's auto-increment write, the block, PRE_SCALE: without the
        // write the block would not be the chip's registers.
        Command{"Pca9685ReadAll", [](FirstFailureFixture& f) { return f.pca9685(); }, 3,
                [](std::size_t failed, const Fault&) {
                    return failed == 0 ? std::size_t{1} : std::size_t{3};
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The PCA9955A panel with Auto Write on writes back what Read All loaded:
// such a write is a transfer of the command too, and its failure stays shown.
TEST_F(FirstFailureFixture, AFailedWriteInsideReadAllStaysShown) {
    const auto chip = attach(emu::makePca9955a(), 0x02);
    clickMenu("mnuPCA9955A");
    TCurrentDriverPanel* panel = frmPCA9955A;
    ASSERT_TRUE(panel->chbAutoWrite->isChecked());
    chip->set(0x0A, 0x80); // PWM2: its slider writes it back
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        adapter->clearLog();
        adapter->forceNextStatus(stDataNotAcknowledged);
        adapter->delayFaults(1);
        click(panel->btnReadAll);
        const auto sent = frames();
        ASSERT_GE(sent.size(), 7u);
        EXPECT_EQ(sent[1][1], 0x00) << "the second transfer is the write";
        EXPECT_EQ(sent.back()[1], 0x40) << "the flag reads went on";
        EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
        // The failed write turned Auto Write off; on again for the next round.
        EXPECT_FALSE(panel->chbAutoWrite->isChecked());
        tick(panel->chbAutoWrite);
        chip->set(0x0A, round == 0 ? 0x81 : 0x80);
    }
}

} // namespace
