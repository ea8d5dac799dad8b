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
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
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
