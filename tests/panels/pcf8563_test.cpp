// The real-time clock panel driven as a user would, against the PCF8563
// model: what each gesture composes, sends and leaves in the chip; what a
// read shows; the cyclic read on virtual time; and the pure arithmetic.
#include "tests/panels/sensor_fixture.h"

#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/memory_sensor/pcf8563.h"
#include "i2c/panels/memory_sensor/rtc_logic.h"
#include "platform/ui/pc_clock.h"
#include "platform/ui/timer.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/real_time_clocks.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

namespace {

// Drives the PCF8563 clock panel through its arrows, check boxes, lists, grid and hex edit against
// an emulated chip at kAddress. Each test checks the logged frames, what the chip then stores and
// what the grid and displays show. The rtc helpers are tested alone first, because the panel's
// shown and composed values follow from them. Pcf8563Test attaches the chip in SetUp, open()
// creates the form from the menu, and load() fills the chip, runs Read All and clears the log.
// Pcf8563Gestures runs a table of single gestures with Auto Write on, and Pcf8563Cyclic adds
// virtual time for the timed read.
constexpr uint8_t kAddress = 0xA2;
// One second in nanoseconds, the unit the bus model's elapse() takes; 2 * kSecondNs moves the
// chip's clock from 12:59:58 to 13:00:00 in the cyclic test.
constexpr uint64_t kSecondNs = 1'000'000'000;

// ---- Pure arithmetic

TEST(RtcLogic, BcdBothWays) {
    // A nibble above 9 is held at 9 and not carried: 0xA5 reads as tens 9 and units 5, giving 95,
    // and 0xFF gives 99, so a malformed byte never shows more than two decimal digits.
    const std::pair<uint8_t, int> cases[] = {{0x59, 59}, {0xA5, 95}, {0xFF, 99},
                                             {0x3F, 39}, {0x00, 0},  {0x09, 9}};
    for (const auto& [bcd, dec] : cases)
        EXPECT_EQ(rtc::BCDToDec(bcd), dec) << int(bcd);
    // DecToBCD puts the tens in the high nibble and the units in the low one: 59 becomes 0x59.
    EXPECT_EQ(rtc::DecToBCD(59), 0x59);
    EXPECT_EQ(rtc::DecToBCD(0), 0x00);
    EXPECT_EQ(rtc::DecToBCD(99), 0x99);
}

// Only the month, the alarm hour, the alarm day and the alarm weekday are
// held in a range; the other displays show what the chip holds.
TEST(RtcLogic, DisplaysClampOnlyMonthAndAlarmHourDayWeekday) {
    // Pairs a display function with a raw register byte and the number that function should return
    // for it.
    struct Case {
        int (*shown)(uint8_t);
        uint8_t value;
        int expected;
    };
    // Each function first drops the bits outside its field: clockMonth(0x92) loses the century bit
    // and shows 12, and clockSeconds(0xD9) loses bit 7 and shows 59. Only the clamped functions
    // then bound the result: clockMonth(0x19) reads 19 and is held at 12, alarmHours(0x3F) reads
    // 39 and is held at 23, and alarmDay(0x00) and alarmWeekday(0x80) are raised to 1.
    // clockMonth(0x00) stays 0 and clockDay(0xF2) shows 32.
    const Case cases[] = {
        {rtc::clockMonth, 0x19, 12},   {rtc::clockMonth, 0x92, 12},   {rtc::clockMonth, 0x00, 0},
        {rtc::clockMonth, 0x21, 1},    {rtc::clockSeconds, 0xD9, 59}, {rtc::clockSeconds, 0x7F, 79},
        {rtc::clockMinutes, 0xFA, 79}, {rtc::clockHours, 0x3F, 39},   {rtc::clockHours, 0xD5, 15},
        {rtc::clockDay, 0x3F, 39},     {rtc::clockDay, 0xF2, 32},     {rtc::alarmMinutes, 0xFF, 79},
        {rtc::alarmMinutes, 0x80, 0},  {rtc::alarmHours, 0x3F, 23},   {rtc::alarmHours, 0x24, 23},
        {rtc::alarmHours, 0x23, 23},   {rtc::alarmDay, 0x00, 1},      {rtc::alarmDay, 0xB2, 31},
        {rtc::alarmWeekday, 0x80, 1},  {rtc::alarmWeekday, 0x87, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(c.value), c.expected) << int(c.value);
    // The century comes from bit 7 of the month byte: the bit is set in 0x92, giving the 1900s,
    // and clear in 0x12, giving the 2000s.
    EXPECT_EQ(rtc::clockYear(0x99, 0x92), 1999);
    EXPECT_EQ(rtc::clockYear(0x85, 0x12), 2085);
    // Weekday numbers count from SUN, so 3 is TUE and 7 is SAT; 0 also shows as SUN.
    EXPECT_EQ(rtc::weekdayText(0), "SUN");
    EXPECT_EQ(rtc::weekdayText(3), "TUE");
    EXPECT_EQ(rtc::weekdayText(7), "SAT");
}

TEST(RtcLogic, ComposedValues) {
    // step(value, delta, low, high) wraps past its ends by default, so 59 + 1 in 0..59 becomes 0.
    // bcdValue then adds bit 7 when its flag is true: 0 with the flag set is 0x80, and 45 is 0xC5.
    EXPECT_EQ(rtc::bcdValue(rtc::step(59, 1, 0, 59), false), 0x00);
    EXPECT_EQ(rtc::bcdValue(rtc::step(59, 1, 0, 59), true), 0x80);
    EXPECT_EQ(rtc::bcdValue(45, true), 0xC5);
    EXPECT_EQ(rtc::withBit7(3, true), 0x83);     // weekday alarm disabled, TUE
    EXPECT_EQ(rtc::controlValue(3, true), 0x83); // CLKOUT 1 Hz, active
    EXPECT_EQ(rtc::controlValue(3, false), 0x03);
    // withBits sets or clears the given mask: adding 32 (0x20) to 0x08 gives 0x28, and taking 8
    // (0x08) from 0x28 leaves 0x20.
    EXPECT_EQ(rtc::withBits(0x08, 32, true), 0x28);
    EXPECT_EQ(rtc::withBits(0x28, 8, false), 0x20);
    // Going below the low end wraps to the high end, so 1 - 1 in 1..31 gives 31. With the fifth
    // argument false the value is held at its end instead, which is what the year buttons use for
    // 1..9999.
    EXPECT_EQ(rtc::step(1, -1, 1, 31), 31);
    EXPECT_EQ(rtc::step(1, -1, 1, 7), 7);
    EXPECT_EQ(rtc::step(9999, 1, 1, 9999, false), 9999);
    EXPECT_EQ(rtc::step(1, -1, 1, 9999, false), 1);
    // Years: two digits whatever the year's length; the century bit from
    // whether the century number is odd.
    EXPECT_EQ(rtc::yearsText(2024), "24");
    EXPECT_EQ(rtc::yearsText(1999), "99");
    EXPECT_EQ(rtc::yearsText(7), "07");
    EXPECT_EQ(rtc::yearsText(999), "99");
    // Worked: 1999 is in century 19, which is odd, so 0x12 gains bit 7 and becomes 0x92. 2000 is
    // in century 20, which is even, so 0x92 loses the bit. 950 is in century 9, which is odd,
    // giving 0x85.
    EXPECT_EQ(rtc::withCentury(0x12, 1999), 0x92);
    EXPECT_EQ(rtc::withCentury(0x92, 2000), 0x12);
    EXPECT_EQ(rtc::withCentury(0x05, 950), 0x85);
}

// ---- The panel

class Pcf8563Test : public SensorFixture {
  public:
    // What a user does to the controls (also from the gesture table).
    void up(const char* pair) { click(w<QToolButton>(qPrintable(QLatin1String(pair) + "Up"))); }
    // An arrow is a tool button named after its control with Up or Down appended, such as
    // spnSecondsUp. box toggles a check box and list picks an index the way a click would, so the
    // panel's own handlers run; these helpers are public so the gesture lambdas can call them.
    void down(const char* pair) { click(w<QToolButton>(qPrintable(QLatin1String(pair) + "Down"))); }
    void box(const char* name) { tick(child<QCheckBox>(form, name)); }
    void list(const char* name, int index) { choose(w<QComboBox>(name), index); }

  protected:
    // The chip model is attached before any panel exists, so every frame the panel sends from
    // open() on reaches it. pcClock is a member and is therefore already in force when SetUp runs.
    void SetUp() override {
        SensorFixture::SetUp();
        chip = attach(emu::makePcf8563(), kAddress);
    }
    // Opening through the menu is what creates the form and sets the global frmPCF8563; the ASSERT
    // ends the test there if no form was made.
    void open() {
        clickMenu("mnuPCF8563");
        ASSERT_NE(frmPCF8563, nullptr);
        form = frmPCF8563;
    }
    // Column 1 of the register grid holds a register's value as two hex digits, and the row is the
    // register number, 0 to 15.
    QString cell(int reg) const { return form->stgRegisters->item(reg, 1)->text(); }
    QStringList cells() const {
        QStringList all;
        for (int r = 0; r < 16; ++r)
            all << cell(r);
        return all;
    }
    // Looks up a named child of the form and records a failure that names it when it is absent.
    template <typename T = QWidget> T* w(const char* name) const {
        T* found = child<T>(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void press(const char* name) { click(w<QAbstractButton>(name)); }
    bool checked(const char* name) const { return child<QCheckBox>(form, name)->isChecked(); }
    QString caption(const char* name) const { return child<QCheckBox>(form, name)->text(); }
    // The chip's registers, then Read All, with nothing written.
    void load(const std::array<uint8_t, 16>& registers) {
        // Each register is put straight into the model. Read All then brings all sixteen into the
        // panel, and clearing the log afterwards means later frame checks see only the gesture
        // under test.
        for (size_t r = 0; r < registers.size(); ++r)
            chip->set(r, registers[r]);
        press("btnReadAll");
        adapter->clearLog();
    }
    // The frame the panel should send when it writes one byte to one register of the chip at
    // kAddress, built by the same regio helper so that whole frames can be compared.
    static Frame write(uint8_t reg, uint8_t value) {
        return f(regio::writeByteFrame(kAddress, reg, value));
    }

    // Fixes the PC clock the panel starts from to Thursday 29 Feb 2024, 13:45:07 while the fixture
    // lives. A test can open its own scope, as YearStopsAtItsTop does, to start from another time.
    ui::PcClockScope pcClock{QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7))};
    std::shared_ptr<emu::Pcf8563> chip;
    TfrmPCF8563* form = nullptr;
};

// Thursday 29 Feb 2024, 13:45:07.
TEST_F(Pcf8563Test, StartsFromThePcClockAndTouchesNoChip) {
    // Opening sends no frame; the grid is filled from the PC clock instead. 13:45:07 becomes 07,
    // 45 and 13 in registers 2 to 4, and 2024 becomes 24. Register 11 is 0xA9, the day alarm
    // disabled at day 29, and register 12 is 0x85, the weekday alarm disabled at Thursday, 5.
    open();
    EXPECT_EQ(form->windowTitle(), "PCF8563 Real time clock/calendar");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(cells(), (QStringList{"00", "00", "07", "45", "13", "29", "05", "02", "24", "80",
                                    "80", "A9", "85", "80", "03", "FF"}));
    EXPECT_EQ(text(form, "Clock"), "13:45:07");
    EXPECT_EQ(text(form, "LEDday"), "29");
    EXPECT_EQ(text(form, "LEDmonth"), "02");
    EXPECT_EQ(text(form, "LEDyear"), "2024");
    EXPECT_EQ(text(form, "lblWeekday"), "THU");
    EXPECT_EQ(text(form, "AlarmClock"), "00:00");
    EXPECT_EQ(text(form, "LEDalarmday"), "29");
    EXPECT_EQ(text(form, "lblAlarmWeekday"), "THU");
    EXPECT_EQ(text(form, "lblActive"), "Active Register = 0x00");
    EXPECT_EQ(text(form, "edtTimer"), "FF");
    // Every alarm box is checked because bit 7 is set in each of registers 9 to 12.
    for (const char* box : {"chbMinuteAlarm", "chbHourAlarm", "chbDayAlarm", "chbWeekdayAlarm"})
        EXPECT_TRUE(checked(box)) << box;
    // Register 13 is 0x80: bit 7 checks CLKOUT, and frequency bits of 0 select 32.768 kHz.
    // Register 14 is 0x03: the timer's bit 7 is clear and the frequency is 1/60 Hz.
    EXPECT_TRUE(checked("chbCLKOUT"));
    EXPECT_EQ(caption("chbCLKOUT"), "CLKOUT active");
    EXPECT_FALSE(checked("chbTimerDisable"));
    EXPECT_EQ(caption("chbTimerDisable"), "Timer Disabled");
    EXPECT_FALSE(checked("chbAutoWrite"));
    EXPECT_EQ(w<QComboBox>("cmbCLKOUT")->currentText(), "32.768 kHz");
    EXPECT_EQ(w<QComboBox>("cmbTimer")->currentText(), "1/60 Hz");
    EXPECT_EQ(w<QPushButton>("btnCyclic")->text(), "Cyclic Read Start");
    EXPECT_EQ(child<QCheckBox>(form, "chbSTOP")->toolTip(),
              "0: RTC source clock runs\r\n1: the RTC clock is stopped");
    // A second click shows the same panel again.
    clickMenu("mnuPCF8563");
    // The menu reuses the open form instead of creating a second one, and the MDI area still holds
    // a single child.
    EXPECT_EQ(frmPCF8563, form);
    EXPECT_EQ(childCount(), 1);
}

TEST_F(Pcf8563Test, ReadAllShowsMaskedCellsAndWhatTheChipHolds) {
    open();
    // Unused bits set wherever the chip has them.
    load({0x4F, 0xFF, 0xD9, 0xB7, 0xD5, 0xF1, 0xF8, 0xF2, 0x99, 0x80, 0x7F, 0x40, 0xF8, 0x7D, 0xFE,
          0x3C});
    // The grid keeps only the bits each register uses. 0xB7 in minutes shows as 37, 0xF8 in
    // weekday as 00, and 0xF2 in month as 92, which keeps the century bit. Seconds keep bit 7, so
    // D9 stays whole and checks chbVL while the clock shows 59.
    EXPECT_EQ(cells(), (QStringList{"08", "1F", "D9", "37", "15", "31", "00", "92", "99", "80",
                                    "3F", "00", "80", "01", "82", "3C"}));
    // Read as 15, 37 and 59 from the masked registers 4, 3 and 2.
    EXPECT_EQ(text(form, "Clock"), "15:37:59");
    EXPECT_TRUE(checked("chbVL"));
    EXPECT_EQ(caption("chbVL"), "not guaranteed");
    EXPECT_EQ(text(form, "LEDday"), "31");
    EXPECT_EQ(text(form, "lblWeekday"), "SUN");
    EXPECT_EQ(text(form, "LEDmonth"), "12");
    // Month byte 0x92 has the century bit set, so year byte 0x99 reads as 1999.
    EXPECT_EQ(text(form, "LEDyear"), "1999");
    EXPECT_EQ(text(form, "AlarmClock"), "23:00"); // BCD 39 hours held at 23
    EXPECT_EQ(caption("chbMinuteAlarm"), "Minute Alarm Disabled");
    EXPECT_EQ(caption("chbHourAlarm"), "Hour Alarm Enabled");
    // Alarm day 0x40 is masked to 00 and raised to 01. Alarm weekday 0xF8 is masked to 0x80, which
    // is weekday 0, shown as SUN, with the weekday alarm disabled.
    EXPECT_EQ(text(form, "LEDalarmday"), "01");
    EXPECT_EQ(text(form, "lblAlarmWeekday"), "SUN");
    EXPECT_TRUE(checked("chbWeekdayAlarm"));
    EXPECT_EQ(caption("chbWeekdayAlarm"), "Weekday Alarm Disabled");
    // Register 13 is masked to 0x01: bit 7 is clear and frequency 1 is 1024 Hz. Register 14 is
    // masked to 0x82: the timer is enabled at 1 Hz.
    EXPECT_EQ(caption("chbCLKOUT"), "CLKOUT Inactive");
    EXPECT_EQ(w<QComboBox>("cmbCLKOUT")->currentText(), "1024 Hz");
    EXPECT_EQ(caption("chbTimerDisable"), "Timer Enabled");
    EXPECT_EQ(w<QComboBox>("cmbTimer")->currentText(), "1Hz");
    EXPECT_EQ(text(form, "edtTimer"), "3C");
    for (const char* box : {"chbTEST1", "chbSTOP"})
        EXPECT_FALSE(checked(box)) << box;
    for (const char* box : {"chbTESTC", "chbTI", "chbAF", "chbTF", "chbAIE", "chbTIE"})
        EXPECT_TRUE(checked(box)) << box;
    // The panel also keeps the masked values of registers 0 and 1 in these globals.
    EXPECT_EQ(Register0Value, 0x08);
    EXPECT_EQ(Register1Value, 0x1F);
    // Showing wrote nothing back; the other century and a month beyond 12.
    EXPECT_TRUE(frames().empty());
    // Month 0x19 has the century bit clear and reads 19, held at 12, so year 0x85 is 2085. Hours
    // 0x3F and seconds 0x7F read 39 and 79, and day 0x3F reads 39.
    load({0, 0, 0x7F, 0, 0x3F, 0x3F, 0, 0x19, 0x85, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(text(form, "LEDmonth"), "12");
    EXPECT_EQ(text(form, "LEDyear"), "2085");
    // Time and day beyond the calendar are shown as held, not clamped.
    EXPECT_EQ(text(form, "Clock"), "39:00:79");
    EXPECT_EQ(text(form, "LEDday"), "39");
    // A successful Read All shows status 0.
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(Pcf8563Test, ReadsSendTheirFramesAndAFailureChangesNothing) {
    open();
    // Registers 2 to 4 hold 30 seconds, 20 minutes and 10 hours in BCD.
    chip->set(2, 0x30);
    chip->set(3, 0x20);
    chip->set(4, 0x10);
    press("btnReadTime");
    // Read Time reads the three registers starting at 2 in one frame.
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(kAddress, 2, 3))});
    EXPECT_EQ(text(form, "Clock"), "10:20:30");
    EXPECT_EQ(cells().mid(2, 3), (QStringList{"30", "20", "10"}));
    // A failure, a reply that stops short: the display stays.
    chip->set(2, 0x45);
    // First a forced status 2, then a reply cut to three bytes. The first read shows its own
    // status and the short one shows 255. Neither replaces the shown 10:20:30 with the 0x45 now in
    // the chip.
    adapter->forceNextStatus(2);
    press("btnReadTime");
    EXPECT_EQ(shownStatus(), statusText(2));
    adapter->cutNextReply(3);
    press("btnReadTime");
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_EQ(text(form, "Clock"), "10:20:30");
    EXPECT_EQ(cell(2), "30");
}

// CLKOUT active and a timer value with bit 7 set, as read.
TEST_F(Pcf8563Test, ReadShowsClkoutActiveAndTheWholeTimerByte) {
    open();
    // Register 13 is 0x83: bit 7 set and frequency 3 give active and 1 Hz. Register 15 is 0xC8 and
    // shows in full, bit 7 included, in both the edit and the grid.
    load({0, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x80, 0x80, 0x80, 0x83, 0x00, 0xC8});
    EXPECT_TRUE(checked("chbCLKOUT"));
    EXPECT_EQ(caption("chbCLKOUT"), "CLKOUT Active");
    EXPECT_EQ(w<QComboBox>("cmbCLKOUT")->currentText(), "1 Hz");
    EXPECT_EQ(text(form, "edtTimer"), "C8");
    EXPECT_EQ(cell(15), "C8");
}

// The year buttons stop at the ends of 1..9999 instead of wrapping.
TEST_F(Pcf8563Test, YearStopsAtItsTop) {
    // This scope is opened after the fixture's and is the one in force when the panel opens, so
    // the panel starts at 31 Dec 9999.
    ui::PcClockScope late{QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))};
    open();
    // With wrapping off, 9999 + 1 stays 9999, and the year register keeps its last two digits, 99.
    up("spnYear");
    EXPECT_EQ(text(form, "LEDyear"), "9999");
    EXPECT_EQ(cell(8), "99");
}

// A Read All that fails leaves every cell and display as it was.
TEST_F(Pcf8563Test, FailedReadAllChangesNothing) {
    open();
    // The cells start as built from the PC clock. Every chip register is then made 0x11, so any
    // value taken from the failed read would show.
    const QStringList before = cells();
    for (size_t r = 0; r < 16; ++r)
        chip->set(r, 0x11);
    adapter->forceNextStatus(1);
    press("btnReadAll");
    // The single frame reads sixteen registers starting at 0.
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(kAddress, 0, 16))});
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(text(form, "Clock"), "13:45:07");
    EXPECT_EQ(shownStatus(), statusText(1));
}

TEST_F(Pcf8563Test, ReadDateShowsOnlyASuccessfulReply) {
    open();
    // Day 17, weekday 2 (MON), month 0x88 with the century bit set, and year 42.
    for (auto [reg, value] : {std::pair{5, 0x17}, {6, 0x02}, {7, 0x88}, {8, 0x42}})
        chip->set(static_cast<size_t>(reg), static_cast<uint8_t>(value));
    adapter->clearLog();
    // A NACK, then a reply cut after two bytes: nothing changes, the status shows.
    adapter->forceNextStatus(1);
    press("btnReadDate");
    EXPECT_EQ(shownStatus(), statusText(1));
    adapter->cutNextReply(2);
    press("btnReadDate");
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_EQ(text(form, "LEDday"), "29");
    EXPECT_EQ(cells().mid(5, 4), (QStringList{"29", "05", "02", "24"}));
    // A third read, this time unforced, succeeds. 0x88 is month 08 with the century bit set, so
    // year 42 shows as 1942, and the grid keeps each byte as it was read.
    press("btnReadDate");
    EXPECT_EQ(frames().back(), f(regio::readFrame(kAddress, 5, 4)));
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_EQ(text(form, "LEDday"), "17");
    EXPECT_EQ(text(form, "lblWeekday"), "MON");
    EXPECT_EQ(text(form, "LEDmonth"), "08");
    EXPECT_EQ(text(form, "LEDyear"), "1942");
    EXPECT_EQ(cells().mid(5, 4), (QStringList{"17", "02", "88", "42"}));
}

TEST_F(Pcf8563Test, ActiveRegisterReadAndWrite) {
    open();
    // Clicking a cell in column 0 makes row 10 the active register. It is shown in hex and kept in
    // ActiveRegister for Read Register and Write Register.
    auto* grid = form->stgRegisters;
    const QRect rect = grid->visualItemRect(grid->item(10, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(text(form, "lblActive"), "Active Register = 0x0A");
    EXPECT_EQ(ActiveRegister, 10);
    chip->set(10, 0x3F);
    // Read Register reads one byte of the active register. 0x3F is alarm hours 39 with bit 7
    // clear, so the alarm shows 23 and the hour alarm shows as enabled.
    press("btnReadRegister");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(kAddress, 10, 1))});
    EXPECT_EQ(cell(10), "3F");
    EXPECT_EQ(text(form, "AlarmClock"), "23:00");
    EXPECT_EQ(caption("chbHourAlarm"), "Hour Alarm Enabled");
    // A failed read of the same register leaves the cell at 3F. Write Register then sends the
    // cell's value, not the 0x85 the chip was given.
    adapter->forceNextStatus(1);
    chip->set(10, 0x85);
    press("btnReadRegister");
    EXPECT_EQ(cell(10), "3F");
    EXPECT_EQ(shownStatus(), statusText(1));
    adapter->clearLog();
    press("btnWriteRegister");
    EXPECT_EQ(frames(), std::vector<Frame>{write(10, 0x3F)});
    EXPECT_EQ(chip->stored(10), 0x3F);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(Pcf8563Test, WriteAllSendsTheSixteenCellsInOneFrame) {
    open();
    // Write All sends the sixteen cells built from the PC clock at open, unchanged, in one frame.
    press("btnWriteAll");
    const std::vector<uint8_t> values = {0x00, 0x00, 0x07, 0x45, 0x13, 0x29, 0x05, 0x02,
                                         0x24, 0x80, 0x80, 0xA9, 0x85, 0x80, 0x03, 0xFF};
    Frame expected = {1, 0x00, 0x00, 17, kAddress, 0x00};
    expected.insert(expected.end(), values.begin(), values.end());
    const std::vector<Frame> log = frames();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].size(), 23u); // the array's last byte goes out unwritten
    EXPECT_EQ(Frame(log[0].begin(), log[0].begin() + 22), expected);
    // Every register of the chip now holds its cell's value.
    for (size_t r = 0; r < 16; ++r)
        EXPECT_EQ(chip->stored(r), values[r]) << r;
    EXPECT_EQ(shownStatus(), statusText(0));
    // A frame that did not go out whole is no write.
    adapter->acceptOnlyNextOut(10);
    press("btnWriteAll");
    EXPECT_EQ(shownStatus(), statusText(255));
}

// One gesture on a loaded panel with Auto Write on: the cell it composes, the
// one frame it sends and what the chip then holds.
struct Gesture {
    // A label for SCOPED_TRACE, so that a failing row names itself.
    const char* what;
    // The registers loaded through Read All before the gesture runs.
    std::array<uint8_t, 16> chip;
    // The gesture itself, run on the fixture through its public helpers.
    std::function<void(Pcf8563Test&)> act;
    // The register the gesture composes. Its cell must then read cell, and the chip must hold
    // stored, which can differ from the value that was sent.
    int reg;
    const char* cell;
    uint8_t stored;
    const char* shown = nullptr; // a display's name and text after it
    const char* expectedText = nullptr;
};

class Pcf8563Gestures : public Pcf8563Test {
  public:
    void run(const Gesture& g) {
        SCOPED_TRACE(g.what);
        // Auto Write is ticked only after the load. The ASSERT catches a box left on by an earlier
        // row, since tick toggles it.
        load(g.chip);
        tick(child<QCheckBox>(form, "chbAutoWrite"));
        ASSERT_TRUE(checked("chbAutoWrite"));
        g.act(*this);
        uint8_t value = 0;
        // The one expected write carries the cell's own hex value, so the frame check follows the
        // cell and not the table.
        ASSERT_TRUE(hexValue(cell(g.reg), value));
        EXPECT_EQ(cell(g.reg), g.cell);
        EXPECT_EQ(frames(), std::vector<Frame>{write(static_cast<uint8_t>(g.reg), value)});
        EXPECT_EQ(chip->stored(static_cast<size_t>(g.reg)), g.stored);
        // When shown names a check box, its caption is compared; any other named display is
        // compared by its text. A row without shown checks neither.
        if (auto* b = g.shown ? child<QCheckBox>(form, g.shown) : nullptr) {
            EXPECT_EQ(b->text(), g.expectedText);
        } else if (g.shown) {
            EXPECT_EQ(text(form, g.shown), g.expectedText);
        }
        // Ticking again turns Auto Write off, so the next row's tick turns it back on and its
        // ASSERT holds.
        tick(child<QCheckBox>(form, "chbAutoWrite"));
    }
};

TEST_F(Pcf8563Gestures, EachControlComposesItsRegister) {
    open();
    // Seconds 59, minutes 00, hours 23, day 31, weekday 1, month 12; alarms at
    // 0 with the day and weekday alarms disabled at 31 and 1.
    const std::array<uint8_t, 16> base = {0x08, 0x00, 0x59, 0x00, 0x23, 0x31, 0x01, 0x12,
                                          0x24, 0x00, 0x00, 0xB1, 0x81, 0x80, 0x00, 0x00};
    // Each variant changes one register of base. vl adds the VL bit to seconds (0xD9) and at45
    // makes seconds 45. tue puts TUE with bit 7 in the alarm weekday. alarmsOff disables the
    // minute, hour and day alarms at 0, 0 and 1. noWeekday sets weekday 0.
    auto vl = base;
    vl[2] = 0xD9;
    auto at45 = base;
    at45[2] = 0x45;
    auto tue = base;
    tue[12] = 0x82;
    auto alarmsOff = base;
    alarmsOff[9] = 0x80;
    alarmsOff[10] = 0x80;
    alarmsOff[11] = 0x81;
    auto noWeekday = base;
    noWeekday[6] = 0x00;
    // Worked rows: seconds up from 59 wraps to 0, and with VL set in the loaded 0xD9 it keeps bit
    // 7 as 0x80. Alarm hours down from 0 with bit 7 set gives 23 as 0xA3. STOP adds 0x20 to the
    // 0x08 already in register 0, giving 0x28. TF goes out as 0x04, but the chip keeps 0x00.
    const Gesture gestures[] = {
        {"seconds up from 59", base, [](auto& t) { t.up("spnSeconds"); }, 2, "00", 0x00, "Clock",
         "23:00:00"},
        {"seconds up from 59, VL set", vl, [](auto& t) { t.up("spnSeconds"); }, 2, "80", 0x80},
        {"VL checked at 45", at45, [](auto& t) { t.box("chbVL"); }, 2, "C5", 0xC5},
        {"minutes down from 0", base, [](auto& t) { t.down("spnMinutes"); }, 3, "59", 0x59},
        {"hours up from 23", base, [](auto& t) { t.up("spnHours"); }, 4, "00", 0x00},
        {"day up from 31", base, [](auto& t) { t.up("spnDay"); }, 5, "01", 0x01, "LEDday", "01"},
        {"weekday down from SUN", base, [](auto& t) { t.down("spnWeekday"); }, 6, "07", 0x07,
         "lblWeekday", "SAT"},
        {"month up from 12", base, [](auto& t) { t.up("spnMonth"); }, 7, "01", 0x01, "LEDmonth",
         "01"},
        {"month down from 12", base, [](auto& t) { t.down("spnMonth"); }, 7, "11", 0x11, "LEDmonth",
         "11"},
        {"alarm minutes down", base, [](auto& t) { t.down("spnAlarmMinutes"); }, 9, "59", 0x59,
         "AlarmClock", "00:59"},
        {"alarm hours down", base, [](auto& t) { t.down("spnAlarmHours"); }, 10, "23", 0x23},
        {"alarm minutes up, disabled", alarmsOff, [](auto& t) { t.up("spnAlarmMinutes"); }, 9, "81",
         0x81},
        {"alarm hours down, disabled", alarmsOff, [](auto& t) { t.down("spnAlarmHours"); }, 10,
         "A3", 0xA3},
        {"alarm day down from 1, disabled", alarmsOff, [](auto& t) { t.down("spnAlarmDay"); }, 11,
         "B1", 0xB1, "LEDalarmday", "31"},
        {"weekday up from 0", noWeekday, [](auto& t) { t.up("spnWeekday"); }, 6, "01", 0x01,
         "lblWeekday", "SUN"},
        {"alarm day up from 31, disabled", base, [](auto& t) { t.up("spnAlarmDay"); }, 11, "81",
         0x81, "LEDalarmday", "01"},
        {"alarm weekday down from 1", base, [](auto& t) { t.down("spnAlarmWeekday"); }, 12, "87",
         0x87, "lblAlarmWeekday", "SAT"},
        {"weekday alarm disabled, TUE", tue, [](auto& t) { t.up("spnAlarmWeekday"); }, 12, "83",
         0x83, "lblAlarmWeekday", "TUE"},
        {"STOP with TESTC set", base, [](auto& t) { t.box("chbSTOP"); }, 0, "28", 0x28},
        {"TF written as 1 stays clear in the chip", base, [](auto& t) { t.box("chbTF"); }, 1, "04",
         0x00},
        {"minute alarm disabled", base, [](auto& t) { t.box("chbMinuteAlarm"); }, 9, "80", 0x80,
         "chbMinuteAlarm", "Minute Alarm Disabled"},
        {"weekday alarm enabled", base, [](auto& t) { t.box("chbWeekdayAlarm"); }, 12, "01", 0x01,
         "chbWeekdayAlarm", "Weekday Alm Enabled"},
        {"CLKOUT 1 Hz, active", base, [](auto& t) { t.list("cmbCLKOUT", 3); }, 13, "83", 0x83,
         "chbCLKOUT", "CLKOUT active"},
        {"CLKOUT inactive", base, [](auto& t) { t.box("chbCLKOUT"); }, 13, "00", 0x00, "chbCLKOUT",
         "CLKOUT inactive"},
        {"timer enabled", base, [](auto& t) { t.box("chbTimerDisable"); }, 14, "80", 0x80,
         "chbTimerDisable", "Timer Enabled"},
        {"countdown 1/60 Hz", base, [](auto& t) { t.list("cmbTimer", 3); }, 14, "03", 0x03},
    };
    // All rows run on the one open form, and each row reloads the chip and the grid first.
    for (const Gesture& g : gestures)
        run(g);
}

TEST_F(Pcf8563Gestures, ClkoutOneHertzThenInactive) {
    open();
    // Register 13 starts at 0x80. Picking index 3 makes 0x83, then unticking CLKOUT clears bit 7
    // and leaves 0x03; each change sends its own frame.
    load({0x08, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x03, 0});
    tick(child<QCheckBox>(form, "chbAutoWrite"));
    list("cmbCLKOUT", 3);
    EXPECT_EQ(cell(13), "83");
    box("chbCLKOUT");
    EXPECT_EQ(cell(13), "03");
    EXPECT_EQ(frames(), (std::vector<Frame>{write(13, 0x83), write(13, 0x03)}));
    EXPECT_EQ(chip->stored(13), 0x03);
}

TEST_F(Pcf8563Gestures, YearSetsItsCenturyBitWithoutWritingIt) {
    open();
    // Month 0x05 without the century bit and year 0x00 show as 2000.
    load({0x08, 0, 0, 0, 0, 1, 0, 0x05, 0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x03, 0});
    tick(child<QCheckBox>(form, "chbAutoWrite"));
    EXPECT_EQ(text(form, "LEDyear"), "2000");
    // Stepping down to 1999 sets the century bit in the month cell, 05 to 85, but sends only the
    // year byte, so the chip's month stays 0x05.
    down("spnYear");
    EXPECT_EQ(text(form, "LEDyear"), "1999");
    EXPECT_EQ(cell(8), "99");
    EXPECT_EQ(cell(7), "85");
    EXPECT_EQ(frames(), std::vector<Frame>{write(8, 0x99)});
    EXPECT_EQ(chip->stored(7), 0x05);
    // Stepping back up to 2000 clears the bit in the cell again.
    up("spnYear");
    EXPECT_EQ(cell(8), "00");
    EXPECT_EQ(cell(7), "05");
    // A month change after 1999 goes out with the century bit 0.
    down("spnYear");
    adapter->clearLog();
    up("spnMonth");
    EXPECT_EQ(cell(7), "06");
    EXPECT_EQ(frames(), std::vector<Frame>{write(7, 0x06)});
}

TEST_F(Pcf8563Gestures, TimerEditPadsOnExitAndWritesAsTyped) {
    open();
    auto* edit = w<widgets::HexEdit>("edtTimer");
    // One hex digit leaves the cell at its FF from open. Leaving the edit pads the text to two
    // digits, which then go into the cell; no frame is sent because Auto Write is off.
    typeInto(edit, "7");
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(cell(15), "FF"); // one character: the cell waits
    leave(edit);
    EXPECT_EQ(edit->text(), "07");
    EXPECT_EQ(cell(15), "07");
    EXPECT_TRUE(frames().empty());
    // With Auto Write each change goes out, one digit too; other keys are dropped.
    tick(child<QCheckBox>(form, "chbAutoWrite"));
    // The g is not taken. The single 3 is written at once as 0x03, then 3c shows in uppercase and
    // is written as 0x3C.
    typeInto(edit, "g3");
    EXPECT_EQ(edit->text(), "3");
    typeInto(edit, "3c");
    EXPECT_EQ(edit->text(), "3C");
    EXPECT_EQ(cell(15), "3C");
    EXPECT_EQ(frames(), (std::vector<Frame>{write(15, 0x03), write(15, 0x3C)}));
    EXPECT_EQ(chip->stored(15), 0x3C);
    // Emptied: the conversion error, and cell and chip keep their value.
    responder.clear();
    // Selecting all and deleting leaves empty text, and the conversion error names that empty
    // string.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(responder.messageTexts(), QStringList{conversionErrorText("")});
    EXPECT_EQ(cell(15), "3C");
    EXPECT_EQ(chip->stored(15), 0x3C);
}

TEST_F(Pcf8563Test, ResetLoadsTheDisplayOnly) {
    open();
    // Loaded with nonzero values almost everywhere, so that the reset's defaults show.
    load({0xA8, 0x1F, 0xD9, 0x59, 0x23, 0x31, 0x06, 0x92, 0x99, 0x12, 0x13, 0x14, 0x05, 0x83, 0x82,
          0x3C});
    tick(child<QCheckBox>(form, "chbAutoWrite"));
    // Reset changes only the panel: no frame is sent, Auto Write stays on, and the chip keeps 0x3C
    // in register 15.
    press("btnReset");
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(checked("chbAutoWrite"));
    // Defaults: the time, date, control and timer registers are zero, and the four alarm registers
    // are 0x80. The displays read these as held. Month 00 without the century bit gives 2000, day
    // 00 shows as 00, alarm day 00 is raised to 01, and weekday 0 shows SUN.
    EXPECT_EQ(cells(), (QStringList{"00", "00", "00", "00", "00", "00", "00", "00", "00", "80",
                                    "80", "80", "80", "00", "00", "00"}));
    EXPECT_EQ(text(form, "Clock"), "00:00:00");
    EXPECT_EQ(text(form, "LEDday"), "00");
    EXPECT_EQ(text(form, "LEDmonth"), "00");
    EXPECT_EQ(text(form, "LEDyear"), "2000");
    EXPECT_EQ(text(form, "lblWeekday"), "SUN");
    EXPECT_EQ(text(form, "LEDalarmday"), "01");
    EXPECT_EQ(text(form, "lblAlarmWeekday"), "SUN");
    for (const char* box : {"chbMinuteAlarm", "chbHourAlarm", "chbDayAlarm", "chbWeekdayAlarm"})
        EXPECT_TRUE(checked(box)) << box;
    EXPECT_EQ(caption("chbCLKOUT"), "CLKOUT Inactive");
    EXPECT_EQ(w<QComboBox>("cmbCLKOUT")->currentIndex(), 0);
    EXPECT_EQ(caption("chbTimerDisable"), "Timer Disabled");
    EXPECT_EQ(w<QComboBox>("cmbTimer")->currentIndex(), 0);
    EXPECT_EQ(text(form, "edtTimer"), "00");
    EXPECT_EQ(chip->stored(15), 0x3C);
}

// ---- The cyclic read on virtual time

class Pcf8563Cyclic : public Pcf8563Test {
  protected:
    // Drives the panel's timers by hand: advance() moves virtual milliseconds, so timing is exact
    // and no test waits in real time.
    ui::VirtualTime time;
};

TEST_F(Pcf8563Cyclic, ReadsEvery450msUntilAFailure) {
    open();
    // Registers 2 to 4 give 12:59:58.
    for (auto [reg, value] : {std::pair{2, 0x58}, {3, 0x59}, {4, 0x12}})
        chip->set(static_cast<size_t>(reg), static_cast<uint8_t>(value));
    auto* cyclic = w<QPushButton>("btnCyclic");
    click(cyclic);
    EXPECT_EQ(cyclic->text(), "Cyclic Read Stop");
    EXPECT_TRUE(CyclicReadOn);
    EXPECT_TRUE(form->cyclicReading());
    // The first read falls due at 450 ms, not at the click: 449 ms sends nothing and one more
    // millisecond sends the read.
    time.advance(449);
    EXPECT_TRUE(frames().empty());
    time.advance(1);
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(kAddress, 2, 3))});
    EXPECT_EQ(text(form, "Clock"), "12:59:58");
    // The chip's clock runs on: the display follows it, one read a tick.
    adapter->bus().elapse(2 * kSecondNs);
    time.advance(450);
    EXPECT_EQ(text(form, "Clock"), "13:00:00");
    EXPECT_EQ(frames().size(), 2u);
    // 4500 ms is ten more ticks of 450 ms, so 2 + 10 = 12 frames.
    time.advance(4500);
    EXPECT_EQ(frames().size(), 12u);
    // The read that fails stops the cycle at once.
    adapter->forceNextStatus(1);
    time.advance(450);
    EXPECT_EQ(frames().size(), 13u);
    EXPECT_EQ(cyclic->text(), "Cyclic Read Start");
    EXPECT_FALSE(CyclicReadOn);
    EXPECT_FALSE(form->cyclicReading());
    EXPECT_EQ(shownStatus(), statusText(1));
    EXPECT_EQ(text(form, "Clock"), "13:00:00");
    time.advance(5000);
    EXPECT_EQ(frames().size(), 13u);
    // A click stops it too.
    click(cyclic);
    time.advance(450);
    EXPECT_EQ(frames().size(), 14u);
    click(cyclic);
    EXPECT_EQ(cyclic->text(), "Cyclic Read Start");
    time.advance(5000);
    EXPECT_EQ(frames().size(), 14u);
}

TEST_F(Pcf8563Cyclic, StopsWhenAnotherPanelComesToTheFrontOrItCloses) {
    open();
    auto* cyclic = w<QPushButton>("btnCyclic");
    click(cyclic);
    // 900 ms is two ticks and two reads.
    time.advance(900);
    EXPECT_EQ(frames().size(), 2u);
    // Opening another panel deactivates this subwindow, which stops the cycle at once.
    clickMenu("mnuSE98");
    // Deactivated: stopped at that moment.
    EXPECT_EQ(cyclic->text(), "Cyclic Read Start");
    EXPECT_FALSE(form->cyclicReading());
    EXPECT_FALSE(CyclicReadOn);
    time.advance(5000);
    EXPECT_EQ(frames().size(), 2u);
    // Back in front, running again, then closed: no read after it goes.
    form->subWindow()->show();
    window->mdiArea->setActiveSubWindow(form->subWindow());
    click(cyclic);
    EXPECT_TRUE(form->cyclicReading());
    form->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmPCF8563, nullptr);
    time.advance(5000);
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(Pcf8563Cyclic, TicksThatFallDueDuringAReadDoNotPileUp) {
    open();
    click(w<QPushButton>("btnCyclic"));
    // With the adapter gone, the first read's transport shows a message box. The queued answer
    // advances 2000 ms while the box is open, so four ticks of 450 ms fall due inside that one
    // read.
    unplugAdapter(adapter);
    responder.clear();
    // The transport's message box stays open for two seconds of ticks.
    responder.queueAnswer(ui::Answer::Ok, [this] { time.advance(2000); });
    time.advance(450);
    // There is only one message and one stop: the ticks that fell due during the box do not each
    // start a read. The further 5000 ms add no message, since the cycle stopped with status 255.
    EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
    EXPECT_EQ(w<QPushButton>("btnCyclic")->text(), "Cyclic Read Start");
    EXPECT_EQ(shownStatus(), statusText(255));
    time.advance(5000);
    EXPECT_EQ(responder.messageTexts().size(), 1);
}

} // namespace
