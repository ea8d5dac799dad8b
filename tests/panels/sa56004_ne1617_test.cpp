// The SA56004 and NE1617A panels driven as a user would, against the sensor
// models; the SA56004's cyclic read runs on virtual time.
#include "tests/panels/sensor_fixture.h"

#include "common/adapter/frames.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/memory_sensor/ne1617.h"
#include "i2c/panels/memory_sensor/sa56004.h"
#include "platform/ui/timer.h"
#include "tests/emulator/chips/temp_sensors.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

namespace {

class SensorPanelTest : public SensorFixture {
  protected:
    // The register numbers of the frames that wrote.
    std::vector<std::pair<uint8_t, uint8_t>> writes() const {
        std::vector<std::pair<uint8_t, uint8_t>> out;
        for (const Frame& fr : frames())
            if (fr.size() == 7 && fr[1] == 0x00) out.emplace_back(fr[5], fr[6]);
        return out;
    }
    // A spin step, as the up or down arrow key gives it.
    static void stepSpin(QSpinBox* spin, int steps) {
        spin->setFocus();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(spin, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
};

TEST_F(SensorPanelTest, Sa56004TemperaturesAndTwoByteSetpoints) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    chip->set(0x00, 0xFF);
    chip->set(0x22, 0xE0);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    click(child<QPushButton>(frmSA56004, "btnLocalTemp"));
    EXPECT_EQ(frames(), (std::vector<Frame>{f(frames::i2cReadArray(0x98, 0x00, 1)),
                                            f(frames::i2cReadArray(0x98, 0x22, 1))}));
    EXPECT_EQ(text(frmSA56004, "lblTempLocal"), "Local Temperature =-0.125°C");
    EXPECT_EQ(text(frmSA56004, "lblLTHB"), "LTHB=0xFF");
    chip->set(0x01, 0x19);
    chip->set(0x10, 0x20);
    click(child<QPushButton>(frmSA56004, "btnReadRemoteTemp"));
    EXPECT_EQ(text(frmSA56004, "lblTempRET"), "Remote Temperature=25.125°C");
    adapter->clearLog();
    // Remote high setpoint 0x46 / 0x60 under Auto Write: 0x0D then 0x13.
    stepSpin(child<QSpinBox>(frmSA56004, "spnRHSLB"), 3);
    EXPECT_EQ(text(frmSA56004, "lblRHS"), "Remote HIGH Setpoint=70.375°C");
    ASSERT_EQ(writes().size(), 6u);
    EXPECT_EQ(writes()[4], (std::pair<uint8_t, uint8_t>{0x0D, 0x46}));
    EXPECT_EQ(writes()[5], (std::pair<uint8_t, uint8_t>{0x13, 0x60}));
    EXPECT_EQ(chip->value(0x07), 0x46);
    EXPECT_EQ(chip->value(0x13), 0x60);
}

TEST_F(SensorPanelTest, Sa56004FailedAutoWriteSwitchesAutoWriteOff) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    adapter->forceNextStatus(2);
    stepSpin(child<QSpinBox>(frmSA56004, "spnLHS"), 1);
    auto* autoWrite = child<QCheckBox>(frmSA56004, "chbAutoWrite");
    EXPECT_FALSE(autoWrite->isChecked());
    EXPECT_EQ(autoWrite->text(), "Off");
    adapter->clearLog();
    stepSpin(child<QSpinBox>(frmSA56004, "spnLLS"), 1);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(text(frmSA56004, "lblLLS"), "Local LOW Setpoint=1°C");
}

TEST_F(SensorPanelTest, Sa56004RateBeyondTheListIsNeverSentAsFF) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    chip->set(0x04, 0x0C);
    clickMenu("mnuSA56004");
    click(child<QPushButton>(frmSA56004, "btnReadCR"));
    EXPECT_EQ(child<QComboBox>(frmSA56004, "cmbCR")->currentIndex(), -1);
    adapter->clearLog();
    click(child<QPushButton>(frmSA56004, "btnWriteCR"));
    EXPECT_TRUE(frames().empty());
    click(child<QPushButton>(frmSA56004, "btnWriteAll"));
    for (const auto& [reg, value] : writes())
        EXPECT_NE(reg, 0x0A) << int(value);
    EXPECT_EQ(writes().size(), 12u);
    pick(child<QComboBox>(frmSA56004, "cmbCR"), 3);
    EXPECT_EQ(writes().back(), (std::pair<uint8_t, uint8_t>{0x0A, 3}));
}

// The rate read selects the item of its low four bits, the list's last one
// included; a rate past the list selects none, and Write then sends nothing.
// Each read changes the selection, so a read that selected nothing shows.
TEST_F(SensorPanelTest, Sa56004RateReadSelectsItsItemUpToTheLast) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    auto* rate = child<QComboBox>(frmSA56004, "cmbCR");
    const struct {
        uint8_t read;
        int item; // -1: none
        const char* shown;
    } cases[] = {
        {0x09, 9, "32 Hz"}, {0x00, 0, "0.06 Hz"}, {0x0A, -1, ""},
        {0x19, 9, "32 Hz"}, {0x0F, -1, ""},       {0x07, 7, "8 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("0x%1 read").arg(c.read, 2, 16, QLatin1Char('0')).toStdString());
        chip->set(0x04, c.read);
        adapter->clearLog();
        click(child<QPushButton>(frmSA56004, "btnReadCR"));
        EXPECT_EQ(frames(), std::vector<Frame>{f(frames::i2cReadArray(0x98, 0x04, 1))});
        EXPECT_EQ(rate->currentIndex(), c.item);
        EXPECT_EQ(rate->currentText(), QLatin1String(c.shown));
        adapter->clearLog();
        click(child<QPushButton>(frmSA56004, "btnWriteCR"));
        if (c.item < 0)
            EXPECT_TRUE(frames().empty());
        else
            EXPECT_EQ(frames(),
                      std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x0A, uint8_t(c.item)))});
    }
}

TEST_F(SensorPanelTest, Sa56004StoppedWriteAllRestoresAutoWriteWithItsCaption) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    auto* autoWrite = child<QCheckBox>(frmSA56004, "chbAutoWrite");
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSA56004, "btnWriteAll"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_TRUE(autoWrite->isChecked());
    EXPECT_EQ(autoWrite->text(), "On");
    // A complete Write All writes every register in order, not 0xBF.
    adapter->clearLog();
    click(child<QPushButton>(frmSA56004, "btnWriteAll"));
    const uint8_t order[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x11,
                             0x12, 0x13, 0x14, 0x19, 0x20, 0x21};
    ASSERT_EQ(writes().size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(writes()[i].first, order[i]);
    EXPECT_EQ(writes()[1].second, 8); // 16 Hz
}

TEST_F(SensorPanelTest, Sa56004CyclicReadStopsOnFailureAndOnDeactivation) {
    ui::VirtualTime time;
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    auto* cyclic = child<QPushButton>(frmSA56004, "btnCyclicRead");
    click(cyclic);
    EXPECT_EQ(cyclic->text(), "Cyclic Read Stop");
    time.advance(1249);
    EXPECT_TRUE(frames().empty());
    time.advance(1);
    EXPECT_EQ(frames().size(), 4u); // local and remote, two bytes each
    adapter->forceNextStatus(1);
    time.advance(1250); // the local read fails: stopped at once
    EXPECT_EQ(cyclic->text(), "Cyclic Read Start");
    EXPECT_FALSE(frmSA56004->cyclicReading());
    // Started again with the failure still recorded: the first tick stops it.
    click(cyclic);
    const size_t before = frames().size();
    time.advance(1250);
    EXPECT_EQ(frames().size(), before);
    EXPECT_FALSE(frmSA56004->cyclicReading());
    // Another panel to the front stops it; coming back does not restart it.
    click(child<QPushButton>(frmSA56004, "btnLocalTemp"));
    click(cyclic);
    ASSERT_TRUE(frmSA56004->cyclicReading());
    clickMenu("mnuNE1617A");
    EXPECT_FALSE(frmSA56004->cyclicReading());
    clickMenu("mnuSA56004");
    EXPECT_FALSE(frmSA56004->cyclicReading());
}

// The status and configuration reads: the group caption, and each box
// checked in red for a set bit, unchecked in green for a clear one; a failed
// status read changes nothing. A configuration box clicked off clears its bit.
TEST_F(SensorPanelTest, Sa56004StatusAndConfigurationShowTheirBitsInColour) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    chip->set(0x02, 0x85);
    chip->set(0x03, 0xC1);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    auto colour = [](const char* name) { return child<QCheckBox>(frmSA56004, name)->styleSheet(); };
    auto* status = child<QGroupBox>(frmSA56004, "grbStatus");
    click(child<QPushButton>(frmSA56004, "btnReadStatus"));
    EXPECT_EQ(status->title(), "Status Byte (0x02) = 0x85");
    EXPECT_EQ(colour("chbBUSY"), "color: red;");
    EXPECT_EQ(colour("chbOPEN"), "color: red;");
    EXPECT_EQ(colour("chbIHLF"), "color: green;");
    chip->set(0x02, 0x00);
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSA56004, "btnReadStatus"));
    EXPECT_EQ(status->title(), "Status Byte (0x02) = 0x85");
    EXPECT_TRUE(child<QCheckBox>(frmSA56004, "chbBUSY")->isChecked());
    EXPECT_EQ(child<QCheckBox>(frmSA56004, "chbBUSY")->text(), "ADC busy");

    click(child<QPushButton>(frmSA56004, "btnReadCON"));
    EXPECT_EQ(child<QGroupBox>(frmSA56004, "grbConfiguration")->title(), "Configuration = 0xC1");
    EXPECT_EQ(colour("chbWCM"), "color: red;");
    EXPECT_EQ(colour("chbFault"), "color: red;");
    EXPECT_EQ(colour("chbRTCRIT"), "color: green;");
    adapter->clearLog();
    tick(child<QCheckBox>(frmSA56004, "chbWCM"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x09, 0x41))});
    EXPECT_EQ(child<QGroupBox>(frmSA56004, "grbConfiguration")->title(), "Configuration = 0x41");
    EXPECT_EQ(colour("chbWCM"), "color: green;");
}

// The rate list writes its item index under Auto Write only; Write sends it
// at any time; a failed automatic write switches Auto Write off.
TEST_F(SensorPanelTest, Sa56004RateListAndItsWriteButton) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    auto* autoWrite = child<QCheckBox>(frmSA56004, "chbAutoWrite");
    auto* rate = child<QComboBox>(frmSA56004, "cmbCR");
    tick(autoWrite);
    EXPECT_EQ(autoWrite->text(), "Off");
    choose(rate, 3);
    EXPECT_TRUE(frames().empty());
    click(child<QPushButton>(frmSA56004, "btnWriteCR"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x0A, 3))});
    EXPECT_EQ(chip->value(0x04), 3);
    tick(autoWrite);
    EXPECT_EQ(autoWrite->text(), "On");
    adapter->clearLog();
    adapter->forceNextStatus(2);
    choose(rate, 5);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_FALSE(autoWrite->isChecked());
    EXPECT_EQ(autoWrite->text(), "Off");
    EXPECT_EQ(autoWrite->styleSheet(), "color: red;");
}

// Each Read of a held value loads its spin edits and shows them by its rule
// (signed degrees, eighths, the hysteresis's five bits) without writing them.
TEST_F(SensorPanelTest, Sa56004ReadsLoadTheirSpinEditsByTheirRules) {
    struct Read {
        const char* button;
        std::vector<std::pair<uint8_t, uint8_t>> registers; // in the order read
        std::vector<std::pair<const char*, int>> spins;
        std::vector<std::pair<const char*, const char*>> labels;
    };
    const Read reads[] = {
        {"btnReadRemoteT_CRIT", {{0x19, 0xC9}}, {{"spnRCS", 0xC9}}, {{"lblRCS", "T_CRIT=-55°C"}}},
        {"btnReadT_CRIT", {{0x20, 0x80}}, {{"spnLCS", 0x80}}, {{"lblLCS", "T_CRIT=-128°C"}}},
        {"btnReadTH", {{0x21, 0x3A}}, {{"spnTH", 0x3A}}, {{"lblTH", "Hysteresis=26°C"}}},
        {"btnReadRTO",
         {{0x11, 0xFF}, {0x12, 0xE0}},
         {{"spnRTOHB", 0xFF}, {"spnRTOLB", 0xE0}},
         {{"lblRTO", "Remote Temp Offset=-0.125°C"}}},
        {"btnReadLocalLimits",
         {{0x05, 0x7F}, {0x06, 0xC9}},
         {{"spnLHS", 0x7F}, {"spnLLS", 0xC9}},
         {{"lblLHS", "Local HIGH Setpoint=127°C"}, {"lblLLS", "Local LOW Setpoint=-55°C"}}},
        {"btnReadRemoteTempLimits",
         {{0x07, 0x46}, {0x13, 0x60}, {0x08, 0xF6}, {0x14, 0x20}},
         {{"spnRHSHB", 0x46}, {"spnRHSLB", 0x60}, {"spnRLSHB", 0xF6}, {"spnRLSLB", 0x20}},
         {{"lblRHS", "Remote HIGH Setpoint=70.375°C"}, {"lblRLS", "Remote LOW Setpoint=-9.875°C"}}},
    };
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    for (const Read& r : reads) {
        SCOPED_TRACE(r.button);
        std::vector<Frame> expected;
        for (const auto& [reg, value] : r.registers) {
            chip->set(reg, value);
            expected.push_back(f(regio::readFrame(0x98, reg, 1)));
        }
        adapter->clearLog();
        click(child<QPushButton>(frmSA56004, r.button));
        EXPECT_EQ(frames(), expected); // Auto Write is on, and nothing is written
        for (const auto& [spin, value] : r.spins)
            EXPECT_EQ(child<QSpinBox>(frmSA56004, spin)->value(), value) << spin;
        for (const auto& [label, shown] : r.labels)
            EXPECT_EQ(text(frmSA56004, label), QString::fromUtf8(shown));
    }
}

// A failed remote read is recorded: the cyclic read stops at the next tick.
// An offset change starts from a clean record, so a failure left before it
// no longer stops the cyclic read.
TEST_F(SensorPanelTest, Sa56004RemoteFailureAndOffsetChangeDecideTheNextTick) {
    ui::VirtualTime time;
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    auto* cyclic = child<QPushButton>(frmSA56004, "btnCyclicRead");
    click(cyclic);
    adapter->forceNextStatus(1);
    adapter->delayFaults(2); // local high and low go through, remote high fails
    time.advance(1250);
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_TRUE(frmSA56004->cyclicReading());
    time.advance(1250);
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_FALSE(frmSA56004->cyclicReading());
    EXPECT_EQ(cyclic->text(), "Cyclic Read Start");
    // The failure is still recorded; an offset change with Auto Write off
    // clears it, and the cyclic read runs again.
    tick(child<QCheckBox>(frmSA56004, "chbAutoWrite"));
    stepSpin(child<QSpinBox>(frmSA56004, "spnRTOLB"), 1);
    EXPECT_EQ(sa56004::LastStatus, 0);
    adapter->clearLog();
    click(cyclic);
    time.advance(1250);
    EXPECT_EQ(frames().size(), 4u);
    EXPECT_TRUE(frmSA56004->cyclicReading());
}

// Read ID shows RMID, then RDR, each only when read; One Shot writes 0x00 to
// its command register 0x0F.
TEST_F(SensorPanelTest, Sa56004IdentificationAndOneShot) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    chip->set(0xFF, 0x07);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSA56004, "btnReadID"));
    EXPECT_EQ(frames().size(), 1u); // RDR is not read after a failed RMID
    EXPECT_EQ(text(frmSA56004, "lblID"), "RMID = 0xXX");
    EXPECT_EQ(text(frmSA56004, "lblRDR"), "RDR = 0xXX");
    adapter->clearLog();
    click(child<QPushButton>(frmSA56004, "btnReadID"));
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::readFrame(0x98, 0xFE, 1)),
                                            f(regio::readFrame(0x98, 0xFF, 1))}));
    EXPECT_EQ(text(frmSA56004, "lblID"), "RMID=0xA1");
    EXPECT_EQ(text(frmSA56004, "lblRDR"), "RDR=0x07");
    adapter->clearLog();
    click(child<QPushButton>(frmSA56004, "btnOneShot"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x0F, 0x00))});
    EXPECT_EQ(chip->commands(0x0F), 1);
}

// A two-byte value whose high byte fails to go out does not send its low
// byte, and Auto Write goes off.
TEST_F(SensorPanelTest, Sa56004TwoByteWriteStopsAfterAFailedHighByte) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    adapter->forceNextStatus(2);
    stepSpin(child<QSpinBox>(frmSA56004, "spnRHSLB"), 1);
    EXPECT_EQ(writes(), (std::vector<std::pair<uint8_t, uint8_t>>{{0x0D, 0x46}}));
    EXPECT_FALSE(child<QCheckBox>(frmSA56004, "chbAutoWrite")->isChecked());
}

// Reading the remote limits shows its status at once, also when the first
// read fails; the four spin edits then keep their values.
TEST_F(SensorPanelTest, Sa56004FailedRemoteLimitsReadPaintsTheStatusAndKeepsTheSpins) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    auto* main = qobject_cast<QMainWindow*>(frmSA56004->window());
    ASSERT_NE(main, nullptr);
    QWidget* bar = main->statusBar();
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    QCoreApplication::processEvents(); // only the panel's own repaint counts
    bar->installEventFilter(&count);
    const char* const spins[] = {"spnRHSHB", "spnRHSLB", "spnRLSHB", "spnRLSLB"};
    std::vector<int> before;
    for (const char* s : spins)
        before.push_back(child<QSpinBox>(frmSA56004, s)->value());
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSA56004, "btnReadRemoteTempLimits"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_GE(count.paints, 1);
    for (size_t i = 0; i < std::size(spins); ++i)
        EXPECT_EQ(child<QSpinBox>(frmSA56004, spins[i])->value(), before[i]) << spins[i];
    bar->removeEventFilter(&count);
}

// What a new panel shows before anything is read.
TEST_F(SensorPanelTest, Sa56004StartValues) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    const std::pair<const char*, const char*> labels[] = {
        {"lblLHS", "Local HIGH Setpoint = 70°C"},
        {"lblLLS", "Local LOW Setpoint = 0°C"},
        {"lblRHS", "Remote HIGH Setpoint = 70°C"},
        {"lblRLS", "Remote LOW Setpoint = 0°C"},
        {"lblRTO", "Remote Temp Offset=0°C"},
        {"lblRCS", "T_CRIT=85°C"},
        {"lblLCS", "T_CRIT=85°C"},
        {"lblTH", "Hysteresis=10°C"},
        {"lblLTHB", "LTHB=0x00"},
        {"lblRTLB", "RTLB=0x00"},
        {"lblTempLocal", "Local Temperature=70°C"},
        {"lblTempRET", "Remote Temperature=0°C"},
        {"lblID", "RMID = 0xXX"},
        {"lblRDR", "RDR = 0xXX"},
    };
    for (const auto& [name, shown] : labels)
        EXPECT_EQ(text(frmSA56004, name), QString::fromUtf8(shown)) << name;
    const std::pair<const char*, int> spins[] = {{"spnLHS", 70},  {"spnLLS", 0},   {"spnRHSHB", 70},
                                                 {"spnRHSLB", 0}, {"spnRLSHB", 0}, {"spnRLSLB", 0},
                                                 {"spnRTOHB", 0}, {"spnRTOLB", 0}, {"spnRCS", 85},
                                                 {"spnLCS", 85},  {"spnTH", 10}};
    for (const auto& [name, value] : spins)
        EXPECT_EQ(child<QSpinBox>(frmSA56004, name)->value(), value) << name;
    EXPECT_EQ(child<QComboBox>(frmSA56004, "cmbCR")->currentText(), "16 Hz");
    EXPECT_TRUE(frames().empty());
}

// A low byte steps by 32 up to 224: bits 7..5 of the register, eighths of a
// degree.
TEST_F(SensorPanelTest, Sa56004LowBytesStepInEighthsUpTo224) {
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    tick(child<QCheckBox>(frmSA56004, "chbAutoWrite"));
    auto* low = child<QSpinBox>(frmSA56004, "spnRLSLB");
    stepSpin(low, 1);
    EXPECT_EQ(low->value(), 32);
    EXPECT_EQ(text(frmSA56004, "lblRLS"), "Remote LOW Setpoint=0.125°C");
    stepSpin(low, 8);
    EXPECT_EQ(low->value(), 224);
    EXPECT_EQ(text(frmSA56004, "lblRLS"), "Remote LOW Setpoint=0.875°C");
    EXPECT_TRUE(frames().empty());
}

// Each Write button sends its registers in order, each only after the one
// before it went through; the offset's Write records its status.
TEST_F(SensorPanelTest, Sa56004WriteButtonsSendTheirRegisters) {
    using Writes = std::vector<std::pair<uint8_t, uint8_t>>;
    const std::pair<const char*, Writes> buttons[] = {
        {"btnWriteLocalLimits", {{0x0B, 70}, {0x0C, 0}}},
        {"btnWriteRemoteTempLimits", {{0x0D, 70}, {0x0E, 0}, {0x13, 0}, {0x14, 0}}},
        {"btnWriteRTO", {{0x11, 0}, {0x12, 0}}},
        {"btnWriteRemoteTCRIT", {{0x19, 0x55}}},
        {"btnWriteLocalTCRIT", {{0x20, 0x55}}},
        {"btnWriteTH", {{0x21, 10}}},
        {"btnWriteCON", {{0x09, 0}}},
    };
    attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    for (const auto& [button, expected] : buttons) {
        SCOPED_TRACE(button);
        adapter->clearLog();
        click(child<QPushButton>(frmSA56004, button));
        EXPECT_EQ(writes(), expected);
        if (expected.size() < 2) continue;
        adapter->clearLog();
        adapter->forceNextStatus(3);
        click(child<QPushButton>(frmSA56004, button));
        EXPECT_EQ(frames().size(), 1u);
    }
    // The offset's Write records its status: the cyclic read finds a failure.
    click(child<QPushButton>(frmSA56004, "btnWriteRTO"));
    EXPECT_EQ(sa56004::LastStatus, 0);
    adapter->forceNextStatus(3);
    adapter->delayFaults(1);
    click(child<QPushButton>(frmSA56004, "btnWriteRTO"));
    EXPECT_EQ(sa56004::LastStatus, 3);
}

TEST_F(SensorPanelTest, Ne1617ReadAllShowsSignedDegreesAndStops) {
    auto chip = attach(emu::makeNe1617(), 0x30);
    chip->set(0x04, 0x09);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    click(child<QPushButton>(frmNE1617, "btnReadAll"));
    ASSERT_EQ(frames().size(), 9u);
    for (uint8_t reg = 0; reg < 9; ++reg)
        EXPECT_EQ(frames()[reg], f(regio::readFrame(0x30, reg, 1)));
    EXPECT_EQ(text(frmNE1617, "lblTempRIT"), "Internal Temp=25°C");
    EXPECT_EQ(text(frmNE1617, "lblRILL"), "Int Low Temp Limit=-55°C");
    EXPECT_EQ(child<QGroupBox>(frmNE1617, "grbRILL")->title(), "RILL Register(0x06)=0xC9");
    // Rate 9: the caption follows, the text stays.
    EXPECT_EQ(child<QGroupBox>(frmNE1617, "grbRCR")->title(), "RCR Register (0x04)=0x09");
    EXPECT_EQ(text(frmNE1617, "lblRCR"), "Conversion rate = 0.25 Hz");
    adapter->clearLog();
    chip->set(0x00, 0x80);
    click(child<QPushButton>(frmNE1617, "btnReadReg0"));
    EXPECT_EQ(text(frmNE1617, "lblTempRIT"), "Internal Temp=-128°C");
    adapter->clearLog();
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmNE1617, "btnReadStatus"));
    EXPECT_EQ(ne1617::LastStatus, 1);
    // The failure left in LastStatus does not stop a new Read All.
    adapter->clearLog();
    click(child<QPushButton>(frmNE1617, "btnReadAll"));
    EXPECT_EQ(frames().size(), 9u);
    EXPECT_EQ(ne1617::LastStatus, 0);
    // A failed first read stops Read All there.
    adapter->clearLog();
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmNE1617, "btnReadAll"));
    EXPECT_EQ(frames().size(), 1u);
}

TEST_F(SensorPanelTest, Ne1617WriteAllAndAutoWriteRules) {
    auto chip = attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    auto* autoWrite = child<QCheckBox>(frmNE1617, "chbAutoWrite");
    EXPECT_EQ(autoWrite->text(), "Auto Write Off");
    click(child<QPushButton>(frmNE1617, "btnWriteAll"));
    const std::vector<std::pair<uint8_t, uint8_t>> all = {{0x09, 0x00}, {0x0A, 0x02}, {0x0B, 0x7F},
                                                          {0x0C, 0xC9}, {0x0D, 0x7F}, {0x0E, 0xC9}};
    EXPECT_EQ(writes(), all);
    EXPECT_FALSE(autoWrite->isChecked());
    EXPECT_EQ(autoWrite->text(), "Auto Write Off");
    // Typing a limit writes once, when it is confirmed.
    tick(autoWrite);
    EXPECT_EQ(autoWrite->text(), "Auto Write On");
    adapter->clearLog();
    auto* will = child<QSpinBox>(frmNE1617, "spnWILL");
    will->setFocus();
    will->selectAll();
    QTest::keyClicks(will, QStringLiteral("-40"));
    EXPECT_TRUE(frames().empty());
    QTest::keyClick(will, Qt::Key_Return);
    EXPECT_EQ(writes(), (std::vector<std::pair<uint8_t, uint8_t>>{{0x0C, 0xD8}}));
    EXPECT_EQ(chip->value(0x06), 0xD8);
    // A failed automatic write switches Auto Write off; Write All then starts
    // afresh and puts Auto Write back as it was.
    adapter->forceNextStatus(2);
    tick(child<QCheckBox>(frmNE1617, "chbWCM"));
    EXPECT_FALSE(autoWrite->isChecked());
    EXPECT_EQ(child<QGroupBox>(frmNE1617, "grbWC")->title(), " WC Register (0x09)=0x80");
    adapter->clearLog();
    click(child<QPushButton>(frmNE1617, "btnWriteAll"));
    EXPECT_EQ(writes().size(), 6u);
    EXPECT_EQ(writes()[0], (std::pair<uint8_t, uint8_t>{0x09, 0x80}));
    EXPECT_FALSE(autoWrite->isChecked());
    adapter->clearLog();
    click(child<QPushButton>(frmNE1617, "btnOneShot"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeOnlyFrame(0x30, 0x0F))});
    EXPECT_EQ(chip->commands(0x0F), 1);
}

// The two boxes of the WC group compose register 0x09 together: each click
// shows both captions and the group caption and, under Auto Write, writes the
// value of both boxes; Write All sends what they hold.
TEST_F(SensorPanelTest, Ne1617ConfigurationBoxesComposeTheirWriteRegister) {
    struct Click {
        const char* box;
        uint8_t value;
        const char* wcm;
        const char* wcrs;
        const char* title;
    };
    const Click clicks[] = {
        {"chbWCRS", 0x40, "Alert interrupt enabled", "Standby mode enabled",
         " WC Register (0x09)=0x40"},
        {"chbWCM", 0xC0, "Alert interrupt disabled", "Standby mode enabled",
         " WC Register (0x09)=0xC0"},
        {"chbWCRS", 0x80, "Alert interrupt disabled", "Running mode enabled",
         " WC Register (0x09)=0x80"},
        {"chbWCM", 0x00, "Alert interrupt enabled", "Running mode enabled",
         " WC Register (0x09)=0x00"},
    };
    auto chip = attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    auto* wcm = child<QCheckBox>(frmNE1617, "chbWCM");
    auto* wcrs = child<QCheckBox>(frmNE1617, "chbWCRS");
    auto* group = child<QGroupBox>(frmNE1617, "grbWC");
    for (const bool autoWrite : {false, true}) {
        if (autoWrite) tick(child<QCheckBox>(frmNE1617, "chbAutoWrite"));
        for (const Click& c : clicks) {
            SCOPED_TRACE(testing::Message() << c.box << " auto " << autoWrite);
            adapter->clearLog();
            tick(child<QCheckBox>(frmNE1617, c.box));
            EXPECT_EQ(wcm->text(), QString::fromUtf8(c.wcm));
            EXPECT_EQ(wcrs->text(), QString::fromUtf8(c.wcrs));
            EXPECT_EQ(group->title(), QString::fromUtf8(c.title));
            if (autoWrite) {
                EXPECT_EQ(frames(),
                          std::vector<Frame>{f(regio::writeByteFrame(0x30, 0x09, c.value))});
                EXPECT_EQ(chip->value(0x03), c.value);
            } else {
                EXPECT_TRUE(frames().empty());
            }
        }
    }
    // The clicks went round: Standby alone is what Write All then sends first.
    tick(wcrs);
    adapter->clearLog();
    click(child<QPushButton>(frmNE1617, "btnWriteAll"));
    ASSERT_FALSE(writes().empty());
    EXPECT_EQ(writes()[0], (std::pair<uint8_t, uint8_t>{0x09, 0x40}));
}

// Each Read button shows its register in its group caption and label; a read
// that fails changes neither.
TEST_F(SensorPanelTest, Ne1617ReadsShowTheirRegisterAndAFailureChangesNothing) {
    struct Read {
        const char* button;
        uint8_t reg;
        uint8_t value;
        const char* group;
        const char* title;
        const char* label; // "" where boxes show the value
        const char* shown;
    };
    const Read reads[] = {
        {"btnReadReg0", 0x00, 0x19, "grbRIT", "RIT Register(0x00)=0x19", "lblTempRIT",
         "Internal Temp=25°C"},
        {"btnRET", 0x01, 0xE7, "grbRET", "RET Register(0x01) = 0xE7", "lblTempRET",
         "External Tempe = -25°C"},
        {"btnReadStatus", 0x02, 0x84, "grbStatus", "Status Byte (0x02) = 0x84", "", ""},
        {"btnReadRC", 0x03, 0x40, "grbRC", "RC Register (0x03)=0x40", "", ""},
        {"btnRCR", 0x04, 0x05, "grbRCR", "RCR Register (0x04)=0x05", "lblRCR",
         "Conversion rate=2 Hz"},
        {"btnRIHL", 0x05, 0x50, "grbRIHL", "RIHL Register(0x05)=0x50", "lblRIHL",
         "Int High Temp Limit=80°C"},
        {"btnRILL", 0x06, 0x80, "grbRILL", "RILL Register(0x06)=0x80", "lblRILL",
         "Int Low Temp Limit=-128°C"},
        {"btnREHL", 0x07, 0x7F, "grbREHL", "REHL Register(0x07)=0x7F", "lblREHL",
         "Ext High Temp Limit=127°C"},
        {"btnRELL", 0x08, 0xF6, "grbRELL", "RELL Register(0x08)=0xF6", "lblRELL",
         "Ext Low Temp Limit=-10°C"},
    };
    auto chip = attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    for (const Read& r : reads) {
        SCOPED_TRACE(r.button);
        chip->set(r.reg, r.value);
        adapter->clearLog();
        click(child<QPushButton>(frmNE1617, r.button));
        EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(0x30, r.reg, 1))});
        auto* group = child<QGroupBox>(frmNE1617, r.group);
        EXPECT_EQ(group->title(), QString::fromUtf8(r.title));
        if (*r.label) {
            EXPECT_EQ(text(frmNE1617, r.label), QString::fromUtf8(r.shown));
        }
        const bool box = r.reg == 0x02 || r.reg == 0x03;
        const char* boxName = r.reg == 0x02 ? "chbOPEN" : "chbRunStop";
        if (box) {
            EXPECT_TRUE(child<QCheckBox>(frmNE1617, boxName)->isChecked());
        }
        // The chip now holds another value, but the read fails.
        chip->set(r.reg, 0x01);
        adapter->forceNextStatus(1);
        click(child<QPushButton>(frmNE1617, r.button));
        EXPECT_EQ(ne1617::LastStatus, 1);
        EXPECT_EQ(group->title(), QString::fromUtf8(r.title));
        if (*r.label) {
            EXPECT_EQ(text(frmNE1617, r.label), QString::fromUtf8(r.shown));
        }
        if (box) {
            EXPECT_TRUE(child<QCheckBox>(frmNE1617, boxName)->isChecked());
        }
    }
}

// Each rate of the list goes to register 0x0A as its item index, with the
// group caption; with Auto Write off only the caption follows.
TEST_F(SensorPanelTest, Ne1617RateListComposesItsWriteRegister) {
    auto chip = attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    auto* wcr = child<QComboBox>(frmNE1617, "cmbWCR");
    auto* group = child<QGroupBox>(frmNE1617, "grbWCR");
    EXPECT_EQ(group->title(), " WCR Register (0x0A)");
    for (const bool autoWrite : {false, true}) {
        if (autoWrite) tick(child<QCheckBox>(frmNE1617, "chbAutoWrite"));
        for (const int item : {5, 0, 7, 2}) {
            SCOPED_TRACE(testing::Message() << item << " auto " << autoWrite);
            adapter->clearLog();
            choose(wcr, item);
            EXPECT_EQ(group->title(), QStringLiteral(" WCR Register (0x0A)=0x0%1").arg(item));
            if (autoWrite)
                EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(
                                        0x30, 0x0A, static_cast<uint8_t>(item)))});
            else
                EXPECT_TRUE(frames().empty());
        }
    }
    EXPECT_EQ(chip->value(0x04), 2);
}

// Write All stops at the first write that fails, whichever it is, and puts
// Auto Write back as it was.
TEST_F(SensorPanelTest, Ne1617WriteAllStopsAtAFailedWrite) {
    attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    auto* autoWrite = child<QCheckBox>(frmNE1617, "chbAutoWrite");
    for (uint32_t failing = 0; failing < 6; ++failing) {
        SCOPED_TRACE(failing);
        adapter->clearLog();
        adapter->forceNextStatus(1);
        adapter->delayFaults(failing);
        click(child<QPushButton>(frmNE1617, "btnWriteAll"));
        EXPECT_EQ(frames().size(), failing + 1);
        EXPECT_FALSE(autoWrite->isChecked());
        EXPECT_EQ(autoWrite->text(), "Auto Write Off");
    }
}

// Each address of the list is the one the transfers use.
TEST_F(SensorPanelTest, AddressListsOfTheRemoteDiodeAndMonitorPanels) {
    struct Panel {
        const char* menu;
        QWidget* (*form)();
        const char* read;
        std::vector<uint8_t> addresses;
        int current;
    };
    const Panel panels[] = {
        {"mnuNE1617A",
         []() -> QWidget* { return frmNE1617; },
         "btnReadReg0",
         {0x30, 0x32, 0x34, 0x52, 0x54, 0x56, 0x98, 0x9A, 0x9C},
         0},
        {"mnuSA56004",
         []() -> QWidget* { return frmSA56004; },
         "btnLocalTemp",
         {0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E},
         4},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.menu);
        clickMenu(p.menu);
        QWidget* form = p.form();
        ASSERT_NE(form, nullptr);
        auto* list = child<QComboBox>(form, "cmbAddress");
        ASSERT_EQ(list->count(), static_cast<int>(p.addresses.size()));
        EXPECT_EQ(list->currentIndex(), p.current);
        // The address a new panel uses is the one its list shows.
        adapter->clearLog();
        click(child<QPushButton>(form, p.read));
        ASSERT_FALSE(frames().empty());
        EXPECT_EQ(frames()[0][6], p.addresses[static_cast<size_t>(p.current)]);
        for (size_t i = 0; i < p.addresses.size(); ++i) {
            EXPECT_EQ(list->itemText(static_cast<int>(i)),
                      QStringLiteral("0x") + QString::number(p.addresses[i], 16).toUpper());
            choose(list, static_cast<int>(i));
            adapter->clearLog();
            click(child<QPushButton>(form, p.read));
            ASSERT_FALSE(frames().empty());
            EXPECT_EQ(frames()[0][6], p.addresses[i]) << i;
        }
    }
}

// The limits hold whole degrees from -128 to 127: the arrows stop there and
// the ends go out in two's complement.
TEST_F(SensorPanelTest, Ne1617LimitsStopAtTheirEnds) {
    attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    tick(child<QCheckBox>(frmNE1617, "chbAutoWrite"));
    const struct {
        const char* spin;
        uint8_t reg;
    } spins[] = {{"spnWIHL", 0x0B}, {"spnWILL", 0x0C}, {"spnWEHL", 0x0D}, {"spnWELL", 0x0E}};
    for (const auto& s : spins) {
        SCOPED_TRACE(s.spin);
        auto* spin = child<QSpinBox>(frmNE1617, s.spin);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("-127"));
        QTest::keyClick(spin, Qt::Key_Return);
        adapter->clearLog();
        stepSpin(spin, -2);
        EXPECT_EQ(writes(), (std::vector<std::pair<uint8_t, uint8_t>>{{s.reg, 0x80}}));
        EXPECT_EQ(spin->value(), -128);
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("126"));
        QTest::keyClick(spin, Qt::Key_Return);
        adapter->clearLog();
        stepSpin(spin, 2);
        EXPECT_EQ(writes(), (std::vector<std::pair<uint8_t, uint8_t>>{{s.reg, 0x7F}}));
    }
}

TEST_F(SensorPanelTest, Sa56004NamedBits) {
    const NamedBit bits[] = {
        {0x02, "btnReadStatus", 7, "chbBUSY", "ADC busy", "ADC not busy"},
        {0x02, "btnReadStatus", 6, "chbIHLF", "Int high temp tripped", "Int high temp not tripped"},
        {0x02, "btnReadStatus", 5, "chbILLF", "Int low temp tripped", "Int low temp not tripped"},
        {0x02, "btnReadStatus", 4, "chbEHLF", "Ext high temp tripped", "Ext high temp not tripped"},
        {0x02, "btnReadStatus", 3, "chbELLF", "Ext low temp tripped", "Ext low temp not tripped"},
        {0x02, "btnReadStatus", 2, "chbOPEN", "External diode open", "External diode not open"},
        {0x02, "btnReadStatus", 1, "chbRCRIT", "Remote Critical Temp", "Remote Not Critical Temp"},
        {0x02, "btnReadStatus", 0, "chbLCRIT", "Local Critical Temp", "Local Not Critical Temp"},
        {0x03, "btnReadCON", 7, "chbWCM", "Alert interrupt disabled", "Alert interrupt enabled"},
        {0x03, "btnReadCON", 6, "chbWCRS", "Standby mode", "Running mode"},
        {0x03, "btnReadCON", 4, "chbRTCRIT", "Remote T(crit) Disabled", "Remote T(crit) Enabled"},
        {0x03, "btnReadCON", 2, "chbLTCRIT", "Local T(crit) Disabled", "Local T(crit) Enabled"},
        {0x03, "btnReadCON", 0, "chbFault", "Fault Queue: three", "Fault Queue: one"},
    };
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    ASSERT_NE(frmSA56004, nullptr);
    checkNamedBits(frmSA56004, *chip, bits);
    QStringList rates;
    auto* cr = child<QComboBox>(frmSA56004, "cmbCR");
    for (int i = 0; i < cr->count(); ++i)
        rates << cr->itemText(i);
    EXPECT_EQ(rates, (QStringList{"0.06 Hz", "0.12 Hz", "0.25 Hz", "0.50 Hz", "1.0 Hz", "2 Hz",
                                  "4 Hz", "8 Hz", "16 Hz", "32 Hz"}));
    EXPECT_TRUE(writes().empty()); // showing what was read wrote nothing
}

// The configuration goes to its write register 0x09, the alert mode to 0xBF
// (1 comparator, 0 interrupt), each under Auto Write.
TEST_F(SensorPanelTest, Sa56004ConfigurationAndAlertModeWriteTheirRegisters) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    clickMenu("mnuSA56004");
    tick(child<QCheckBox>(frmSA56004, "chbWCRS"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x09, 0x40))});
    EXPECT_EQ(chip->value(0x03), 0x40);
    EXPECT_EQ(child<QGroupBox>(frmSA56004, "grbConfiguration")->title(), "Configuration = 0x40");
    adapter->clearLog();
    click(child<QPushButton>(frmSA56004, "btnWriteCON"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x98, 0x09, 0x40))});
    adapter->clearLog();
    auto* alert = child<QCheckBox>(frmSA56004, "chbAlertMode");
    tick(alert);
    EXPECT_EQ(alert->text(), "Comparator Mode");
    tick(alert);
    EXPECT_EQ(alert->text(), "Interrupt Mode");
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::writeByteFrame(0x98, 0xBF, 1)),
                                            f(regio::writeByteFrame(0x98, 0xBF, 0))}));
    // Auto Write off: the caption follows, nothing is sent.
    tick(child<QCheckBox>(frmSA56004, "chbAutoWrite"));
    adapter->clearLog();
    tick(alert);
    EXPECT_EQ(alert->text(), "Comparator Mode");
    EXPECT_TRUE(frames().empty());
}

// Reading the local limits when the second read fails loads the high
// setpoint only; the low one keeps its value.
TEST_F(SensorPanelTest, Sa56004LocalLimitsReadStopsAtTheSecondRead) {
    auto chip = attach(emu::makeSa56004(), 0x98);
    chip->set(0x05, 0x50);
    chip->set(0x06, 0x12);
    clickMenu("mnuSA56004");
    auto* lls = child<QSpinBox>(frmSA56004, "spnLLS");
    const int before = lls->value();
    adapter->forceNextStatus(1);
    adapter->delayFaults(1);
    click(child<QPushButton>(frmSA56004, "btnReadLocalLimits"));
    EXPECT_EQ(child<QSpinBox>(frmSA56004, "spnLHS")->value(), 0x50);
    EXPECT_EQ(lls->value(), before);
    EXPECT_EQ(text(frmSA56004, "lblLHS"), "Local HIGH Setpoint=80°C");
    EXPECT_EQ(shownStatus(), statusText(1));
    EXPECT_TRUE(writes().empty()); // loading the spins wrote nothing
}

TEST_F(SensorPanelTest, Ne1617NamedBits) {
    const NamedBit bits[] = {
        {0x02, "btnReadStatus", 7, "chbBUSY", "ADC busy", "ADC not busy"},
        {0x02, "btnReadStatus", 6, "chbIHLF", "Int high temp tripped", "Int high temp not tripped"},
        {0x02, "btnReadStatus", 5, "chbILLF", "Int low temp tripped", "Int low temp not tripped"},
        {0x02, "btnReadStatus", 4, "chbEHLF", "Ext high temp tripped", "Ext high temp not tripped"},
        {0x02, "btnReadStatus", 3, "chbELLF", "Ext low temp tripped", "Ext low temp not tripped"},
        {0x02, "btnReadStatus", 2, "chbOPEN", "<External diode open", "External diode not open"},
        {0x03, "btnReadRC", 7, "chbMask", "Alert interrupt disabled", "Alert interrupt enabled"},
        {0x03, "btnReadRC", 6, "chbRunStop", "Standby mode", "Running mode"},
    };
    auto chip = attach(emu::makeNe1617(), 0x30);
    clickMenu("mnuNE1617A");
    ASSERT_NE(frmNE1617, nullptr);
    checkNamedBits(frmNE1617, *chip, bits);
    // The conversion rates read and the items written.
    const char* const rates[] = {"0.0625 Hz", "0.125 Hz", "0.25 Hz", "0.5 Hz",
                                 "1 Hz",      "2 Hz",     "4 Hz",    "8 Hz"};
    for (int v = 0; v < 8; ++v) {
        chip->set(0x04, uint16_t(v));
        click(child<QPushButton>(frmNE1617, "btnRCR"));
        EXPECT_EQ(text(frmNE1617, "lblRCR"),
                  QStringLiteral("Conversion rate=") + QLatin1String(rates[v]));
    }
    QStringList items;
    auto* wcr = child<QComboBox>(frmNE1617, "cmbWCR");
    for (int i = 0; i < wcr->count(); ++i)
        items << wcr->itemText(i);
    EXPECT_EQ(items, (QStringList{"0.0625 Hz", "0.1250 Hz", "0.2500 Hz", "0.5000 Hz", "1.0000 Hz",
                                  "2.0000 Hz", "4.0000 Hz", "8.0000 Hz"}));
    EXPECT_TRUE(writes().empty());
}

} // namespace
