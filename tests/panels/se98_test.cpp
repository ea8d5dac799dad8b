// The SE98A and SE97B panels driven as a user would, against the sensor model;
// the read once a second runs on virtual time.
#include "tests/panels/sensor_fixture.h"

#include "i2c/panels/io/register_io.h"
#include "i2c/panels/memory_sensor/se97.h"
#include "i2c/panels/memory_sensor/se98.h"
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
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts with one SE98 sensor model on the bus at 0x30, which is the address the panels
// use until another entry of their address list is picked.
class Se98Test : public SensorFixture {
  protected:
    void SetUp() override {
        SensorFixture::SetUp();
        // Tests that need further sensors attach them at other addresses and keep this one as
        // entry 0 of their lists.
        chip = attach(emu::makeSe98(), 0x30);
    }
    std::shared_ptr<emu::SensorSlave> chip;
};

// Register 5 holds the three flag bits 15..13 above a 13-bit two's-complement temperature in
// sixteenths of a degree. For example, 0xE190 sets all three flags, and its low part 0x190 = 400
// gives 400 / 16 = +25.00°C.
TEST_F(Se98Test, TemperatureWithItsFlags) {
    chip->set(5, 0xE190);
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    click(child<QPushButton>(frmSE98, "btnLocalTemp"));
    // A single temperature click reads only register 5, two bytes, and nothing else.
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(0x30, 5, 2))});
    EXPECT_EQ(text(frmSE98, "lblTemp"), "Temperature Register = 0xE190");
    EXPECT_EQ(text(frmSE98, "lblTempLocal"), "Temperature = +25.00°C");
    for (const char* flag : {"chbACT", "chbAAW", "chbBAW"})
        EXPECT_TRUE(child<QCheckBox>(frmSE98, flag)->isChecked()) << flag;
    // 0x1FF8 has sign bit 12 set, so its value is 0x1FF8 − 0x2000 = −8, and −8 / 16 = −0.50°C. Bit
    // 15 is clear, so ACT clears on the next read.
    chip->set(5, 0x1FF8);
    click(child<QPushButton>(frmSE98, "btnLocalTemp"));
    EXPECT_EQ(text(frmSE98, "lblTempLocal"), "Temperature = -0.50°C");
    EXPECT_FALSE(child<QCheckBox>(frmSE98, "chbACT")->isChecked());
}

// Limit steps act on a held value in sixteenths, not on the register last read. A fine step is 4
// (0.25°C) and a coarse step is 16 (1°C). With Auto Write on by default, each step is written at
// once.
TEST_F(Se98Test, HeldLimitsStepAndStayInTheirRange) {
    clickMenu("mnuSE98");
    // From 0, a fine step down gives −4. In 13-bit form that is 0x2000 − 4 = 0x1FFC, shown as
    // −0.25°C and sent as high byte 0x1F and low byte 0xFC.
    click(child<QToolButton>(frmSE98, "spnUBATfineDown"));
    EXPECT_EQ(text(frmSE98, "lblUBAT"), "UBAT = 0x1FFC");
    EXPECT_EQ(text(frmSE98, "lblUBT"), "-0.25°C");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 2, 0x1F, 0xFC))});
    EXPECT_EQ(chip->value(2), 0x1FFC);
    click(child<QToolButton>(frmSE98, "spnLBATcourseUp"));
    EXPECT_EQ(text(frmSE98, "lblLBAT"), "LBAT = 0x0010");
    EXPECT_EQ(text(frmSE98, "lblLBT"), "+1.00°C");
    // At the top of the range a step holds instead of wrapping into the sign bit.
    SE98Unit.CATValue = 4092;
    click(child<QToolButton>(frmSE98, "spnCATcourseUp"));
    EXPECT_EQ(SE98Unit.CATValue, 4092);
    EXPECT_EQ(text(frmSE98, "lblCATH"), "CAT = 0x0FFC");
    EXPECT_EQ(text(frmSE98, "lblCAT"), "+255.75°C");
    // −4090 − 16 = −4106 falls below −4096. The result lands on −4096, which is register 0x1000
    // with only the sign bit set.
    SE98Unit.CATValue = -4090;
    click(child<QToolButton>(frmSE98, "spnCATcourseDown"));
    EXPECT_EQ(SE98Unit.CATValue, -4096);
    EXPECT_EQ(text(frmSE98, "lblCATH"), "CAT = 0x1000");
    // A read shows the register; the next step starts from the held value.
    chip->set(3, 0x1FFC);
    click(child<QPushButton>(frmSE98, "btnReadLBT"));
    EXPECT_EQ(text(frmSE98, "lblLBT"), "-0.25°C");
    click(child<QToolButton>(frmSE98, "spnLBATfineUp"));
    EXPECT_EQ(text(frmSE98, "lblLBT"), "+1.25°C");
}

// Read All reads nine registers, writes none, and leaves Auto Write as it was. 0x0201 sets bit 0
// (EMD, shown with its set caption) and the value 1 in the hysteresis field, bits 10..9, which
// selects combo entry 1.
TEST_F(Se98Test, ReadAllWritesNothingAndStopsAtAFailure) {
    chip->set(1, 0x0201);
    clickMenu("mnuSE98");
    click(child<QPushButton>(frmSE98, "btnReadAll"));
    ASSERT_EQ(frames().size(), 9u);
    // The fixed read order of Read All: configuration, temperature, the three limits, SMBus,
    // capability, then the two identification registers.
    const uint8_t order[] = {1, 5, 2, 3, 4, 0x22, 0, 6, 7};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(frames()[i], f(regio::readFrame(0x30, order[i], 2))) << i;
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbAutoWrite")->isChecked());
    EXPECT_EQ(child<QGroupBox>(frmSE98, "grbConfiguration")->title(), "Configuration=0x0201");
    EXPECT_EQ(child<QComboBox>(frmSE98, "cmbHEN")->currentIndex(), 1);
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbEMD")->isChecked());
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbEMD")->text(), "Interrupt Mode");
    // The manufacturer ID comes from the model's register 6, which this test never sets.
    EXPECT_EQ(text(frmSE98, "lblID"), "Manufacturer ID=0x1131");
    adapter->clearLog();
    // The first reply brings its status but no data: a failure, and the
    // sequence stops there.
    adapter->cutNextReply(1);
    click(child<QPushButton>(frmSE98, "btnReadAll"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(SE98Unit.LastStatus, 1);
}

// Picking hysteresis entry 2 puts 10 into bits 10..9, which is 0x0400. Only the image and the
// group title change; the value reaches the chip with the next configuration write.
TEST_F(Se98Test, ConfigurationClickAndHysteresis) {
    clickMenu("mnuSE98");
    pick(child<QComboBox>(frmSE98, "cmbHEN"), 2);
    EXPECT_TRUE(frames().empty()); // the hysteresis goes with the next write
    EXPECT_EQ(child<QGroupBox>(frmSE98, "grbConfiguration")->title(), "Configuration=0x0400");
    // Ticking EOCTL adds bit 3 to the held 0x0400. With Auto Write on, the full word 0x0408 is
    // written at once, so the hysteresis goes out with it.
    tick(child<QCheckBox>(frmSE98, "chbEOCTL"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 1, 0x04, 0x08))});
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbEOCTL")->text(), "EVENT output enabled");
    // The read-only event status does not change on a click.
    tick(child<QCheckBox>(frmSE98, "chbESTAT"));
    EXPECT_FALSE(child<QCheckBox>(frmSE98, "chbESTAT")->isChecked());
    adapter->clearLog();
    // Write All sends the configuration, the three limits and SMBus register 0x22, in that order.
    // The limits are still 0, and identification and capability are not written.
    click(child<QPushButton>(frmSE98, "btnWriteAll"));
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::writeWordFrame(0x30, 1, 0x04, 0x08)),
                                            f(regio::writeWordFrame(0x30, 2, 0, 0)),
                                            f(regio::writeWordFrame(0x30, 3, 0, 0)),
                                            f(regio::writeWordFrame(0x30, 4, 0, 0)),
                                            f(regio::writeWordFrame(0x30, 0x22, 0, 0))}));
}

// Under virtual time the cyclic read fires every 1000 ms, with the first read a full second after
// the click. A failed read stops the timer, restores the button caption and turns off the lit
// property of the LED label.
TEST_F(Se98Test, CyclicReadOncePerSecondUntilAFailureOrClose) {
    ui::VirtualTime time;
    chip->set(5, 0x0190);
    clickMenu("mnuSE98");
    auto* cyclic = child<QPushButton>(frmSE98, "btnCyclicRead");
    click(cyclic);
    EXPECT_EQ(cyclic->text(), "Turn Off");
    EXPECT_TRUE(child<QLabel>(frmSE98, "LED")->property("lit").toBool());
    // At 999 ms nothing has been read yet; the read comes only when the full 1000 ms have passed.
    time.advance(999);
    EXPECT_TRUE(frames().empty());
    time.advance(1);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(text(frmSE98, "lblTempLocal"), "Temperature = +25.00°C");
    time.advance(2000);
    // Two more seconds bring two more reads, making three in all.
    EXPECT_EQ(frames().size(), 3u);
    adapter->forceNextStatus(1);
    // The forced status makes the fourth read fail. That frame is still logged, so the count is 4,
    // and no reads follow while time runs on.
    time.advance(1000);
    EXPECT_EQ(cyclic->text(), "Cyclic Read");
    EXPECT_FALSE(child<QLabel>(frmSE98, "LED")->property("lit").toBool());
    time.advance(5000);
    EXPECT_EQ(frames().size(), 4u);
    // Running again, then closed: no read after the panel goes.
    click(cyclic);
    frmSE98->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmSE98, nullptr);
    time.advance(5000);
    EXPECT_EQ(frames().size(), 4u);
}

// Both SE97B panels use the shared SE97Address, and a new panel's combo shows that address. Entry
// 2 of the list is 0x34, the second sensor here. Two menu clicks give two panels and two MDI
// children.
TEST_F(Se98Test, Se97PanelsShareTheUnitAndShowItsAddress) {
    auto other = attach(emu::makeSe98(), 0x34);
    clickMenu("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    TfrmSE97* first = frmSE97;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "SE97B Temperature Sensor");
    EXPECT_EQ(child<QCheckBox>(first, "chbAutoWrite")->text(), "Automatic Write On");
    // The SE97B's default SMBus word 0x0031 has bits 0, 4 and 5 set. Bit 0 is the ARA box, which
    // is why it starts checked.
    EXPECT_EQ(child<QGroupBox>(first, "grbSMBUS")->title(), "SMBus Register = 0x0031");
    EXPECT_TRUE(child<QCheckBox>(first, "chbDisableARA")->isChecked());
    pick(child<QComboBox>(first, "cmbAddress"), 2);
    EXPECT_EQ(SE97Address, 0x34);
    clickMenu("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    TfrmSE97* second = frmSE97;
    ASSERT_NE(second, first);
    EXPECT_EQ(childCount(), 2);
    // The new panel shows the address it will use.
    EXPECT_EQ(child<QComboBox>(second, "cmbAddress")->currentText(), "0x34");
    click(child<QPushButton>(second, "btnWriteSMBus"));
    // The second panel writes to 0x34 without any pick of its own, and the sensor there now holds
    // 0x31 in register 0x22.
    EXPECT_EQ(frames().back(), f(regio::writeWordFrame(0x34, 0x22, 0x00, 0x31)));
    EXPECT_EQ(other->value(0x22), 0x31);
    EXPECT_EQ(child<QPushButton>(second, "btnCyclicRead")->text(), "Read Every Second");
}

// Every entry of each panel's address list against a sensor at its address:
// the temperature comes from that sensor and the SMBus write reaches it alone.
TEST_F(Se98Test, EveryAddressEntryReachesItsSensor) {
    // Eight sensors, at 0x30 through 0x3E in steps of 2, in the same order as the address list
    // below. Index i of chips therefore matches entry i of each combo.
    std::vector<std::shared_ptr<emu::SensorSlave>> chips{chip};
    for (uint8_t a = 0x32; a <= 0x3E; a += 2)
        chips.push_back(attach(emu::makeSe98(), a));
    for (std::size_t i = 0; i < chips.size(); ++i) {
        // 0x10 × (i + 1) sixteenths is exactly i + 1 degrees; for example, index 2 holds 0x30 =
        // 48, and 48 / 16 = 3.
        chips[i]->set(5, static_cast<uint16_t>(0x10 * (i + 1))); // i + 1 degrees
        // 0x0081 is neither panel's default SMBus word. A sensor that was written can therefore be
        // told from one that was not.
        chips[i]->set(0x22, 0x0081);
    }
    const struct {
        const char* item;
        QWidget* (*form)();
        // The low byte of this word is what the frame check below expects as the data byte.
        uint16_t smbus; // what the SMBus boxes of a new panel write
    } panels[] = {
        {"mnuSE98", []() -> QWidget* { return frmSE98; }, 0x0000},
        {"SE97DDRMemoryModuleTemperatureSensorwithSPD1", []() -> QWidget* { return frmSE97; },
         0x0031},
    };
    const std::vector<uint8_t> addresses{0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E};
    for (const auto& p : panels)
        eachAddressEntry(
            p.item, p.form, addresses, [&](QWidget* form, std::size_t i, uint8_t address) {
                adapter->clearLog();
                click(child<QPushButton>(form, "btnLocalTemp"));
                // The raw read frame carries the address, the same address with bit 0 set, and
                // register 5. A wrong combo entry would show up here as the wrong address.
                EXPECT_EQ(frames(),
                          (std::vector<Frame>{{0x01, 0x40, 0x00, 0x01, 0x00, 0x02, address,
                                               static_cast<uint8_t>(address | 1), 0x05}}));
                EXPECT_EQ(text(form, "lblTempLocal"),
                          QStringLiteral("Temperature = +%1.00°C").arg(i + 1));
                adapter->clearLog();
                click(child<QPushButton>(form, "btnWriteSMBus"));
                EXPECT_EQ(frames(), (std::vector<Frame>{{0x01, 0x00, 0x00, 0x03, address, 0x22,
                                                         0x00, static_cast<uint8_t>(p.smbus)}}));
                // The chosen sensor now holds the panel's word. The next sensor still holds
                // 0x0081, so the write reached no neighbour; the last entry has no next sensor to
                // check.
                EXPECT_EQ(chips[i]->value(0x22), p.smbus);
                if (i + 1 < 8)
                    EXPECT_NE(chips[i + 1]->value(0x22), p.smbus) << "the next one untouched";
            });
}

TEST_F(Se98Test, Se98NamedBits) {
    // Each entry gives a register, the button that reads it, a bit, its check box, and two
    // captions. The tests above show the first caption is the one shown when the bit is set, as
    // with chbEMD's "Interrupt Mode".
    const NamedBit bits[] = {
        {1, "btnReadCON", 8, "chbSHMD", "Temp sensor off", "Temp sensor on"},
        {1, "btnReadCON", 7, "chbCTLB", "Crit. trip register locked",
         "Crit. trip register not locked"},
        {1, "btnReadCON", 6, "chbAWLB", "Alarm Window locked", "Alarm Window not locked"},
        {1, "btnReadCON", 5, "chbCEVNT", "Event cleared", "Event not cleared"},
        {1, "btnReadCON", 4, "chbESTAT", "EVENT asserted", "EVENT not asserted"},
        {1, "btnReadCON", 3, "chbEOCTL", "EVENT output enabled", "EVENT output disabled"},
        {1, "btnReadCON", 2, "chbCVO", "Critical Event Only", "Alarm or Critical Event"},
        {1, "btnReadCON", 1, "chEP", "EVENT output active high", "EVENT output active low"},
        {1, "btnReadCON", 0, "chbEMD", "Interrupt Mode", "Comparator Mode"},
        {5, "btnLocalTemp", 15, "chbACT", "ACT", "ACT"},
        {5, "btnLocalTemp", 14, "chbAAW", "AAW", "AAW"},
        {5, "btnLocalTemp", 13, "chbBAW", "BAW", "BAW"},
        {0x22, "btnReadSMBus", 7, "chbSTMOUT", "SMBus time-out disabled", "SMBus time-out enabled"},
        {0x22, "btnReadSMBus", 0, "chbSALRT", "SMBus alert disabled", "SMBus alert enabled"},
        {0, "btnCapability", 0, "chbBCAP", "BCAP", "BCAP"},
        {0, "btnCapability", 1, "chbHACC", "HACC", "HACC"},
        {0, "btnCapability", 2, "chbWRNG", "WRNG", "WRNG"},
        {0, "btnCapability", 4, "chbTRES", "TRES", "TRES"},
    };
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    checkNamedBits(frmSE98, *chip, bits);
    // The tooltips use CR LF line breaks, and the test compares them as exact strings.
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbACT")->toolTip(),
              "Above Critical Temp\r\n0 - temperature is below the Critical Alarm Trip Register "
              "setting\r\n1 - temperature is equal to or above the Critical Alarm Trip Register "
              "setting");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbAAW")->toolTip(), "Above Alarm Window");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbBAW")->toolTip(), "Below Alarm Window");
    QStringList hysteresis;
    // The four entries follow the 2-bit hysteresis field in order, so entry n puts n into bits
    // 10..9.
    auto* hen = child<QComboBox>(frmSE98, "cmbHEN");
    for (int i = 0; i < hen->count(); ++i)
        hysteresis << hen->itemText(i);
    EXPECT_EQ(hysteresis, (QStringList{"Disable hysteresis", "Enable hysteresis at 1.5°C",
                                       "Enable hysteresis at 3°C", "Enable hysteresis at 6°C"}));
}

TEST_F(Se98Test, Se97NamedBits) {
    // The SE97B has more SMBus bits and capability bits 5..7. It lists only two configuration
    // bits, since this test checks only those.
    const NamedBit bits[] = {
        {0x22, "btnReadSMBus", 7, "chbSTMOUT", "SMBus time-out disabled", "SMBus time-out enabled"},
        {0x22, "btnReadSMBus", 5, "chbSDTO", "SMBus time-out during Shutdown enabled",
         "SMBus time-out during Shutdown disabled"},
        {0x22, "btnReadSMBus", 4, "chbEvntSleep", "EVENT pin de-asserted",
         "EVENT pin state is frozen"},
        {0x22, "btnReadSMBus", 3, "chbIntClear", "Interrupt clearing not allowed",
         "Interrupt clearing allowed"},
        {0x22, "btnReadSMBus", 2, "chbFlagUpdate", "Update flags with new conversion",
         "Update flags continuously"},
        {0x22, "btnReadSMBus", 0, "chbDisableARA", "SMBus ARA is disabled", "SMBus ARA is enabled"},
        {1, "btnReadCON", 8, "chbSHMD", "Temp sensor off", "Temp sensor on"},
        {1, "btnReadCON", 0, "chbEMD", "Interrupt Mode", "Comparator Mode"},
        {0, "btnCapability", 0, "chbBCAP", "BCAP", "BCAP"},
        {0, "btnCapability", 1, "chbHACC", "HACC", "HACC"},
        {0, "btnCapability", 2, "chbWRNG", "WRNG", "WRNG"},
        {0, "btnCapability", 4, "chbTRES", "TRES", "TRES"},
        {0, "btnCapability", 5, "chbVHV", "VHV", "VHV"},
        {0, "btnCapability", 6, "chbTMOUT", "TMOUT", "TMOUT"},
        {0, "btnCapability", 7, "chbEVSD", "EVSD", "EVSD"},
    };
    clickMenu("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    ASSERT_NE(frmSE97, nullptr);
    checkNamedBits(frmSE97, *chip, bits);
}

// A limit read shows the register (bits 12..2) and its value; a failed read
// changes neither. Write sends the held value, not the one read.
TEST_F(Se98Test, LimitReadsShowTheRegisterAndWriteSendsTheHeldValue) {
    // The register to set, the raw value the model returns, the read and write buttons, then each
    // label with the text expected after the read.
    struct Limit {
        uint8_t reg;
        uint16_t raw;
        const char* read;
        const char* write;
        const char* hexLabel;
        const char* hex;
        const char* valueLabel;
        const char* value;
    };
    // The low two bits of 0x0193 are dropped, so the label shows 0x0190 = 400 / 16 = +25.00°C.
    // 0x1FF0 is −16, which is −1.00°C, and 0x0550 = 1360 is 1360 / 16 = +85.00°C.
    const Limit limits[] = {
        {2, 0x0193, "btnReadUBT", "btnWriteUBT", "lblUBAT", "UBAT = 0x0190", "lblUBT", "+25.00°C"},
        {3, 0x1FF0, "btnReadLBT", "btnWriteLBT", "lblLBAT", "LBAT = 0x1FF0", "lblLBT", "-1.00°C"},
        {4, 0x0550, "btnReadCAT", "btnWriteCT", "lblCATH", "CAT = 0x0550", "lblCAT", "+85.00°C"},
    };
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.read);
        chip->set(l.reg, l.raw);
        click(child<QPushButton>(frmSE98, l.read));
        EXPECT_EQ(text(frmSE98, l.hexLabel), QString::fromUtf8(l.hex));
        EXPECT_EQ(text(frmSE98, l.valueLabel), QString::fromUtf8(l.value));
        EXPECT_EQ(SE98Unit.LastStatus, 0);
        // The model now holds 0, but with the forced failure the labels keep the earlier values
        // and LastStatus records 1.
        chip->set(l.reg, 0x0000);
        adapter->forceNextStatus(1);
        click(child<QPushButton>(frmSE98, l.read));
        EXPECT_EQ(SE98Unit.LastStatus, 1);
        EXPECT_EQ(text(frmSE98, l.hexLabel), QString::fromUtf8(l.hex));
        EXPECT_EQ(text(frmSE98, l.valueLabel), QString::fromUtf8(l.value));
        adapter->clearLog();
        // The write sends the held limit, still 0 since no step was taken, not the value just
        // read. The CAT write button is named btnWriteCT.
        click(child<QPushButton>(frmSE98, l.write));
        EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, l.reg, 0, 0))});
    }
    // A held value below zero goes out in the register's layout, whichever
    // way it is written.
    tick(child<QCheckBox>(frmSE98, "chbAutoWrite"));
    adapter->clearLog();
    click(child<QToolButton>(frmSE98, "spnCATfineDown"));
    EXPECT_TRUE(frames().empty()); // Auto Write off: shown only
    EXPECT_EQ(text(frmSE98, "lblCATH"), "CAT = 0x1FFC");
    click(child<QPushButton>(frmSE98, "btnWriteCT"));
    // The held −4 goes out as 0x1FFC, the same layout as the step writes when Auto Write is on.
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 4, 0x1F, 0xFC))});
}

// Each of the four buttons of a limit steps it by its amount; Auto Write
// sends every step.
TEST_F(Se98Test, CoarseAndFineStepsOfEachLimit) {
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    // Each spin name is joined with a button suffix to give the four tool-button names, such as
    // spnUBATcourseUp.
    const struct {
        const char* spin;
        uint8_t reg;
    } spins[] = {{"spnUBAT", 2}, {"spnLBAT", 3}, {"spnCAT", 4}};
    const struct {
        const char* button;
        uint16_t word;
    } steps[] = {{"courseUp", 0x0010}, {"fineUp", 0x0014},     {"courseUp", 0x0024},
                 {"fineDown", 0x0020}, {"courseDown", 0x0010}, {"courseDown", 0x0000}};
    for (const auto& s : spins) {
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << s.spin << step.button);
            adapter->clearLog();
            click(child<QToolButton>(frmSE98, qPrintable(QLatin1String(s.spin) + step.button)));
            EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(
                                    0x30, s.reg, uint8_t(step.word >> 8), uint8_t(step.word)))});
        }
    }
}

// A configuration box composes the register from the held image: on sets its
// bit, off clears it; with Auto Write off nothing is sent. A failed read
// changes nothing.
TEST_F(Se98Test, ConfigurationBoxesSetAndClearTheirBits) {
    // 0x0009 sets bit 0 (EMD) and bit 3 (EOCTL). Set boxes show red and clear ones green.
    chip->set(1, 0x0009);
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    auto* group = child<QGroupBox>(frmSE98, "grbConfiguration");
    click(child<QPushButton>(frmSE98, "btnReadCON"));
    EXPECT_EQ(group->title(), "Configuration=0x0009");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbEMD")->styleSheet(), "color: red;");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbCVO")->styleSheet(), "color: green;");
    adapter->clearLog();
    // Ticking EMD clears bit 0 from the held 0x0009. 0x0008 is written at once because Auto Write
    // is still on.
    tick(child<QCheckBox>(frmSE98, "chbEMD"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 1, 0x00, 0x08))});
    EXPECT_EQ(group->title(), "Configuration=0x0008");
    tick(child<QCheckBox>(frmSE98, "chbAutoWrite"));
    adapter->clearLog();
    // With Auto Write off, CVO adds bit 2 to give 0x000C, and that value stays only in the image
    // and title.
    tick(child<QCheckBox>(frmSE98, "chbCVO"));
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(group->title(), "Configuration=0x000C");
    chip->set(1, 0x0100);
    // The failed read would have brought 0x0100 (SHMD). The title stays 0x000C and SHMD stays
    // unchecked, so the held image is untouched.
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSE98, "btnReadCON"));
    EXPECT_EQ(group->title(), "Configuration=0x000C");
    EXPECT_FALSE(child<QCheckBox>(frmSE98, "chbSHMD")->isChecked());
    adapter->clearLog();
    click(child<QPushButton>(frmSE98, "btnWriteCON"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 1, 0x00, 0x0C))});
}

// The SMBus boxes compose register 0x22 (SE98A: coloured); a click on a
// capability box recomputes it too. With Auto Write off only Write sends it,
// and a failed Write is recorded.
TEST_F(Se98Test, SmbusRegisterFromItsBoxes) {
    // The SE98A's SMBus word starts from 0. STMOUT is bit 7 and SALRT is bit 0.
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    auto* group = child<QGroupBox>(frmSE98, "grbSMBUS");
    tick(child<QCheckBox>(frmSE98, "chbSTMOUT"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 0x22, 0x00, 0x80))});
    EXPECT_EQ(group->title(), "SMBus Register=0x0080");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbSTMOUT")->styleSheet(), "color: red;");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbSALRT")->styleSheet(), "color: green;");
    adapter->clearLog();
    tick(child<QCheckBox>(frmSE98, "chbSALRT"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 0x22, 0x00, 0x81))});
    adapter->clearLog();
    // A capability box also recomputes register 0x22. It adds nothing to it, so the same 0x81 goes
    // out again.
    tick(child<QCheckBox>(frmSE98, "chbBCAP"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 0x22, 0x00, 0x81))});
    tick(child<QCheckBox>(frmSE98, "chbAutoWrite"));
    adapter->clearLog();
    tick(child<QCheckBox>(frmSE98, "chbSTMOUT"));
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(group->title(), "SMBus Register=0x0001");
    // Status 2 is forced on the write. The frame is still logged, and the unit's LastStatus keeps
    // 2.
    adapter->forceNextStatus(2);
    click(child<QPushButton>(frmSE98, "btnWriteSMBus"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x30, 0x22, 0x00, 0x01))});
    EXPECT_EQ(SE98Unit.LastStatus, 2);
}

// Capability and the two identification registers: captions with four hex
// digits.
TEST_F(Se98Test, CapabilityAndIdentification) {
    // 0x0015 sets bits 0, 2 and 4, which are BCAP, WRNG and TRES; bit 1, HACC, is clear.
    chip->set(0, 0x0015);
    chip->set(7, 0xA102);
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    click(child<QPushButton>(frmSE98, "btnCapability"));
    EXPECT_EQ(child<QGroupBox>(frmSE98, "grbCapability")->title(), "Capability = 0x0015");
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbBCAP")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(frmSE98, "chbHACC")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbWRNG")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbTRES")->isChecked());
    adapter->clearLog();
    click(child<QPushButton>(frmSE98, "btnReadID"));
    click(child<QPushButton>(frmSE98, "btnDeviceID"));
    // Each ID button reads its own register: 6 for the manufacturer, 7 for the device.
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::readFrame(0x30, 6, 2)),
                                            f(regio::readFrame(0x30, 7, 2))}));
    EXPECT_EQ(text(frmSE98, "lblID"), "Manufacturer ID=0x1131");
    EXPECT_EQ(text(frmSE98, "lblDeviceID"), "Device ID=0xA102");
}

// A failed temperature read changes nothing; the flags show red when set.
TEST_F(Se98Test, TemperatureFlagsInColourAndAFailedReadChangesNothing) {
    // 0x8190 sets only flag bit 15 (ACT) over 0x190, which is +25.00°C.
    chip->set(5, 0x8190);
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    click(child<QPushButton>(frmSE98, "btnLocalTemp"));
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbACT")->styleSheet(), "color: red;");
    EXPECT_EQ(child<QCheckBox>(frmSE98, "chbAAW")->styleSheet(), "color: green;");
    // The model now returns 0, but the failed read leaves the register caption, the temperature
    // and the flag as they were.
    chip->set(5, 0x0000);
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmSE98, "btnLocalTemp"));
    EXPECT_EQ(text(frmSE98, "lblTemp"), "Temperature Register = 0x8190");
    EXPECT_EQ(text(frmSE98, "lblTempLocal"), "Temperature = +25.00°C");
    EXPECT_TRUE(child<QCheckBox>(frmSE98, "chbACT")->isChecked());
}

// Auto Write's caption: "On"/"Off" on the SE98A; on the SE97B the long
// caption in green or red.
TEST_F(Se98Test, AutoWriteCaptionsOfBothPanels) {
    clickMenu("mnuSE98");
    ASSERT_NE(frmSE98, nullptr);
    auto* se98 = child<QCheckBox>(frmSE98, "chbAutoWrite");
    // The SE98A's caption has no colour style sheet in either state.
    EXPECT_EQ(se98->text(), "On");
    tick(se98);
    EXPECT_EQ(se98->text(), "Off");
    EXPECT_TRUE(se98->styleSheet().isEmpty());
    clickMenu("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    ASSERT_NE(frmSE97, nullptr);
    auto* se97 = child<QCheckBox>(frmSE97, "chbAutoWrite");
    // The SE97B colours its caption: green when on, red when off.
    EXPECT_EQ(se97->text(), "Automatic Write On");
    EXPECT_EQ(se97->styleSheet(), "color: green;");
    tick(se97);
    EXPECT_EQ(se97->text(), "Automatic Write Off");
    EXPECT_EQ(se97->styleSheet(), "color: red;");
    // The SE97B's SMBus boxes keep their font.
    tick(child<QCheckBox>(frmSE97, "chbSTMOUT"));
    EXPECT_TRUE(child<QCheckBox>(frmSE97, "chbSTMOUT")->styleSheet().isEmpty());
}

// Write All stops at the first write that fails: nothing after it is sent.
TEST_F(Se98Test, WriteAllStopsAtAFailedWrite) {
    // The wrapped sensor at 0x32 is set up to refuse register 3. Entry 1 of the combo selects
    // 0x32.
    attach(std::make_shared<NackOnRegister>(emu::makeSe98(), 3, 0xFF), 0x32);
    clickMenu("mnuSE98");
    pick(child<QComboBox>(frmSE98, "cmbAddress"), 1);
    adapter->clearLog();
    click(child<QPushButton>(frmSE98, "btnWriteAll"));
    // Writes to registers 1 and 2 succeed, and the write to 3 is logged but fails. Registers 4 and
    // 0x22 are never sent.
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::writeWordFrame(0x32, 1, 0, 0)),
                                            f(regio::writeWordFrame(0x32, 2, 0, 0)),
                                            f(regio::writeWordFrame(0x32, 3, 0, 0))}));
    EXPECT_NE(SE98Unit.LastStatus, 0);
    // The failure status is both stored in the unit and shown, so the shown text differs from the
    // one for status 0.
    EXPECT_NE(shownStatus(), statusText(0));
}

} // namespace
