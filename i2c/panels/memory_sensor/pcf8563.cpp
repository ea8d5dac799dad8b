/*
 * Drives a window for a PCF8563 real-time clock at I2C address 0xA2. It shows a hex table of the
 * chip's registers beside time, date, alarm and control widgets, all of which are views of the
 * same sixteen bytes. Bytes read from the chip land in ClockReceiveBuffer, status byte first, and
 * each one goes through UpdateRegister, which sets its table cell and the matching widgets. Edits
 * flow the other way: an up/down pair or a box changes shown_ or a register mirror, and compose
 * puts the encoded byte in the cell, writing it at once only when Auto Write is checked. Write All
 * and Write Register send the cells' text, so the table is what reaches the chip. A repeating
 * timer can re-read the time registers until a read fails or the panel is closed or deactivated.
 */
#include "i2c/panels/memory_sensor/pcf8563.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/memory_sensor/rtc_logic.h"
#include "platform/ui/pc_clock.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Row picked in the table; Read Register and Write Register act on it, and it only ever comes from
// a table row, so it stays below rtc::kRegisterCount.
uint8_t ActiveRegister = 0;
// Mirror of control/status register 0, kept to the bits of its three boxes (0xA8 = 128 | 32 | 8),
// so one click can change one bit and send the whole byte.
uint8_t Register0Value = 0;
// Mirror of control/status register 1, kept to its five box bits (0x1F).
uint8_t Register1Value = 0;
// True while cyclic reads should run; TimerTimer checks it, so clearing it alone stops the reads
// even if the timer still fires.
bool CyclicReadOn = false;
// Reply buffer shared by link_ and the host calls: byte 0 is the transfer status and bytes 1 to 16
// hold a block read, so after a read from 0x00, ClockReceiveBuffer[r + 1] holds register r.
std::array<uint8_t, 17> ClockReceiveBuffer{};
TfrmPCF8563* frmPCF8563 = nullptr;

namespace {

uint8_t ClockAddress = 0xA2; // fixed: the chip has one address
// Status used when a transfer did not go out at all; it is passed as the fallback to every
// transfer here.
constexpr uint8_t kNotSent = stHardwareNotDetected;

// List order is the two-bit field of register 13, index 0 to 3, as UpdateRegister reads it back
// with v & 3.
constexpr const char* kClkoutItems[] = {"32.768 kHz", "1024 Hz", "32 Hz", "1 Hz"};
// Same two-bit indexing for the timer control register 14.
constexpr const char* kTimerItems[] = {"4096 Hz", "64 Hz", "1Hz", "1/60 Hz"};

// One control/status bit box: object name, caption, bit mask (copied into Tag) and tooltip.
struct BoxDef {
    const char* name;
    const char* caption;
    int tag;
    const char* hint;
};
// Tags are the bit masks of register 0; together they make 0xA8, the mask UpdateRegister keeps in
// Register0Value.
constexpr BoxDef kRegister0Boxes[] = {
    {"chbTEST1", "TEST", 128, "0: normal mode\r\n1: EXT_CLK test mode"},
    {"chbSTOP", "STOP", 32, "0: RTC source clock runs\r\n1: the RTC clock is stopped"},
    {"chbTESTC", "TESTC", 8, "0: normal operation\r\n1: Power-on reset override may be enabled"},
};
// Tags of register 1; together they make 0x1F.
constexpr BoxDef kRegister1Boxes[] = {
    {"chbTI", "TI/TP", 16,
     "0 INT is active when TF is active (subject to the status of TIE)\r\n1 INT pulses active"},
    {"chbAF", "AF", 8, "0 alarm flag inactive\r\n1 alarm flag active"},
    {"chbTF", "TF", 4, "0 timer flag inactive\r\n1 timer flag active"},
    {"chbAIE", "AIE", 2, "0 alarm interrupt disabled\r\n1 alarm interrupt enabled"},
    {"chbTIE", "TIE", 1, "0 timer interrupt disabled\r\n1 timer interrupt enabled"},
};

// Registers the panel's menu item against frmPCF8563; the lambda returns the unit state to zeros,
// including the status byte of the reply buffer.
const device_menu::Registration kMenu{device_menu::once(frmPCF8563), {{.item = "mnuPCF8563"}}, [] {
                                          ActiveRegister = 0;
                                          Register0Value = 0;
                                          Register1Value = 0;
                                          CyclicReadOn = false;
                                          ClockReceiveBuffer = {};
                                      }};

// Two-digit decimal with a leading zero, so 7 becomes "07"; wider numbers are not cut.
QString two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Makes a named bit box with a tooltip; the caller sets the caption and the place in the layout.
widgets::BitCheckBox* box(QWidget* parent, const char* name, const char* hint) {
    auto* b = new widgets::BitCheckBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Passes the state with the matching text: the on text when set, so for the alarm boxes a set bit
// 7 reads Disabled.
void showBox(widgets::BitCheckBox* b, bool set, const char* on, const char* off) {
    b->show(set, QString::fromUtf8(set ? on : off));
}

} // namespace

// The link reads and writes through ClockAddress and ClockReceiveBuffer. The timer calls
// TimerTimer at each tick of its 450 interval, and its second callback clears CyclicReadOn and
// shows the Start caption.
TfrmPCF8563::TfrmPCF8563(QWidget* parent)
    : TPanelForm(parent), link_(ClockAddress, ClockReceiveBuffer),
      Timer(
          this, 450, [this] { TimerTimer(); },
          [this] {
              CyclicReadOn = false;
              showCyclic(false);
          }) {
    setWindowTitle(QStringLiteral("PCF8563 Real time clock/calendar"));
    auto* grid = new QGridLayout(this);
    // The builders create the group boxes under object names; the findChild calls below need them
    // to have run, and setStartValues needs every widget they make.
    buildGrid();
    buildTime();
    buildDate();
    buildAlarm();
    buildControl();
    auto* side = new QVBoxLayout;
    for (const char* name : {"grbRegisters"})
        side->addWidget(findChild<QGroupBox*>(QLatin1String(name)));
    grid->addLayout(side, 0, 0, 3, 1);
    grid->addWidget(findChild<QGroupBox*>(QStringLiteral("grbClockTime")), 0, 1);
    grid->addWidget(findChild<QGroupBox*>(QStringLiteral("grbClockDate")), 1, 1);
    grid->addWidget(findChild<QGroupBox*>(QStringLiteral("grbAlarmTime")), 0, 2);
    grid->addWidget(findChild<QGroupBox*>(QStringLiteral("grbAlarmDate")), 1, 2);
    auto* control = new QGridLayout;
    control->addWidget(findChild<QGroupBox*>(QStringLiteral("grbControl1")), 0, 0);
    control->addWidget(findChild<QGroupBox*>(QStringLiteral("grbControl2")), 0, 1);
    control->addWidget(findChild<QGroupBox*>(QStringLiteral("grbCLKOUT")), 1, 0);
    control->addWidget(findChild<QGroupBox*>(QStringLiteral("grbTimer")), 1, 1);
    grid->addLayout(control, 2, 1, 1, 2);
    setStartValues();
    bindFormVariable(frmPCF8563);
    showAsChild();
}

TfrmPCF8563::~TfrmPCF8563() {
    // Stops the timer first, so no tick reaches TimerTimer while the form is being torn down.
    Timer.setEnabled(false);
}

// ---- Building

void TfrmPCF8563::buildGrid() {
    // One row per register, with the index in hex as the row header and the value in column 1 as
    // two hex digits; these cells are the text that the write methods parse.
    auto* group = sensor::groupBox(this, "grbRegisters", QStringLiteral("Registers"));
    auto* l = new QGridLayout(group);
    stgRegisters = new QTableWidget(rtc::kRegisterCount, 2, group);
    stgRegisters->setObjectName(QStringLiteral("stgRegisters"));
    stgRegisters->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    QStringList rows;
    for (int r = 0; r < rtc::kRegisterCount; ++r) {
        rows << widgets::hex2(static_cast<uint8_t>(r));
        stgRegisters->setItem(r, 0,
                              new QTableWidgetItem(QString::fromUtf8(rtc::kRegisterNames[r])));
        auto* value = new QTableWidgetItem(QStringLiteral("00"));
        value->setTextAlignment(Qt::AlignCenter);
        stgRegisters->setItem(r, 1, value);
    }
    stgRegisters->setVerticalHeaderLabels(rows);
    // No in-place editing: cells change only through setCell and the controls.
    stgRegisters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgRegisters->setSelectionMode(QAbstractItemView::SingleSelection);
    stgRegisters->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgRegisters->verticalHeader()->setDefaultSectionSize(20);
    stgRegisters->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgRegisters->horizontalHeader()->setStretchLastSection(true);
    stgRegisters->setColumnWidth(0, 125);
    stgRegisters->setColumnWidth(1, 55);
    stgRegisters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgRegisters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row and column in view, without scrolling.
    const int frame = 2 * stgRegisters->frameWidth();
    // The size adds the row header, the two column widths and 20 per row, so with 16 registers the
    // rows take 320.
    stgRegisters->setFixedSize(
        stgRegisters->verticalHeader()->sizeHint().width() + 125 + 55 + frame,
        stgRegisters->horizontalHeader()->sizeHint().height() + 20 * rtc::kRegisterCount + frame);
    // Only the row is used, and it becomes ActiveRegister; a negative row, given when there is no
    // current cell, is ignored.
    connect(stgRegisters, &QTableWidget::currentCellChanged, this, [this](int row) {
        // stgRegistersSelectCell
        if (row < 0) return;
        ActiveRegister = static_cast<uint8_t>(row);
        lblActive->setText(QStringLiteral("Active Register = 0x") + widgets::hex2(ActiveRegister));
    });
    l->addWidget(stgRegisters, 0, 0, 1, 2);
    lblActive = sensor::label(group, "lblActive", QStringLiteral("Active Register = 0x00"));
    l->addWidget(lblActive, 1, 0, 1, 2);
    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* hint;
        void (TfrmPCF8563::*click)();
    };
    const ButtonDef buttons[] = {
        {"btnReadRegister", "Read Register", "Read active register",
         &TfrmPCF8563::btnReadRegisterClick},
        {"btnWriteRegister", "Write Register", "Write active register",
         &TfrmPCF8563::btnWriteRegisterClick},
        {"btnReadAll", "Read All", "Read all clock registers", &TfrmPCF8563::btnReadAllClick},
        {"btnWriteAll", "Write All", "Write all clock registers", &TfrmPCF8563::btnWriteAllClick},
        {"btnReset", "Reset",
         "Reset all the registers to 0x00 (no write to PCF8563). No I2C data is transmitted.",
         &TfrmPCF8563::btnResetClick},
    };
    // Buttons go two per grid row starting at row 2: indices 0 to 4 land at (2,0), (2,1), (3,0),
    // (3,1) and (4,0).
    int i = 0;
    for (const ButtonDef& b : buttons) {
        auto* button = sensor::button(group, b.name, QString::fromUtf8(b.caption));
        button->setToolTip(QString::fromUtf8(b.hint));
        connect(button, &QPushButton::clicked, this, b.click);
        l->addWidget(button, 2 + i / 2, i % 2);
        ++i;
    }
    chbAutoWrite = new QCheckBox(QStringLiteral("Auto Write"), group);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    // After the loop i is 5, so Auto Write sits at row 4, column 1, beside Reset, and row 5 takes
    // the spare height.
    l->addWidget(chbAutoWrite, 2 + i / 2, 1);
    l->setRowStretch(3 + i / 2, 1);
}

// Adds an up/down pair that steps a shown_ field by one between low and high, wrapping when asked,
// and then calls changed to show and encode the new value. The value is captured by reference and
// so must live as long as the form's buttons. The parent must already have a layout; every caller
// gives it a QHBoxLayout first.
void TfrmPCF8563::pair(QWidget* parent, const char* name, int& value, int low, int high, bool wrap,
                       void (TfrmPCF8563::*changed)()) {
    const sensor::UpDown u = sensor::upDown(parent, name);
    connect(u.up, &QToolButton::clicked, this, [=, this, &value] {
        value = rtc::step(value, 1, low, high, wrap);
        (this->*changed)();
    });
    connect(u.down, &QToolButton::clicked, this, [=, this, &value] {
        value = rtc::step(value, -1, low, high, wrap);
        (this->*changed)();
    });
    parent->layout()->addWidget(u.box);
}

void TfrmPCF8563::buildTime() {
    auto* group = sensor::groupBox(this, "grbClockTime", QStringLiteral("Clock Time"));
    auto* l = new QGridLayout(group);
    l->addWidget(sensor::label(group, "lblClock", QStringLiteral("Hour  Min.  Sec")), 0, 0);
    Clock = sensor::valueText(group, "Clock", QString());
    l->addWidget(Clock, 1, 0);
    auto* pairs = new QWidget(group);
    new QHBoxLayout(pairs);
    pairs->layout()->setContentsMargins(0, 0, 0, 0);
    // Hours wrap from 0 to 23; minutes and seconds wrap from 0 to 59.
    pair(pairs, "spnHours", shown_.hours, 0, 23, true, &TfrmPCF8563::UpdateClockHours);
    pair(pairs, "spnMinutes", shown_.minutes, 0, 59, true, &TfrmPCF8563::UpdateClockMinutes);
    pair(pairs, "spnSeconds", shown_.seconds, 0, 59, true, &TfrmPCF8563::UpdateClockSeconds);
    l->addWidget(pairs, 1, 1);
    auto* read = sensor::button(group, "btnReadTime", QStringLiteral("Read Time"));
    connect(read, &QPushButton::clicked, this, &TfrmPCF8563::ReadTimeClick);
    // Caption and colour come from showCyclic.
    btnCyclic = sensor::button(group, "btnCyclic", QString());
    btnCyclic->setToolTip(QStringLiteral("Do a continuous read of the clock registers"));
    connect(btnCyclic, &QPushButton::clicked, this, &TfrmPCF8563::btnCyclicClick);
    l->addWidget(read, 2, 0);
    l->addWidget(btnCyclic, 2, 1);
    l->addWidget(sensor::label(group, "lblIntegrity", QStringLiteral("Clock integrity")), 3, 0);
    // Mirrors bit 7 of the seconds register.
    chbVL = box(group, "chbVL",
                "0: clock integrity is guaranteed\r\n1: integrity of the clock information is no "
                "longer guaranteed");
    connect(chbVL, &QCheckBox::clicked, this, &TfrmPCF8563::chbVLClick);
    l->addWidget(chbVL, 3, 1);
}

void TfrmPCF8563::buildDate() {
    auto* group = sensor::groupBox(this, "grbClockDate", QStringLiteral("Clock Date"));
    auto* l = new QGridLayout(group);
    struct Digits {
        const char* label;
        const char* caption;
        const char* display;
        QLabel** shown;
    };
    // Each entry stores the created display through a pointer to its member; an empty holder in
    // row 2 then receives the up/down pair.
    const Digits digits[] = {{"lblMonth", "Month", "LEDmonth", &LEDmonth},
                             {"lblDay", "Day", "LEDday", &LEDday},
                             {"lblYear", "Year", "LEDyear", &LEDyear}};
    int column = 0;
    for (const Digits& d : digits) {
        l->addWidget(sensor::label(group, d.label, QString::fromUtf8(d.caption)), 0, column);
        *d.shown = sensor::valueText(group, d.display, QString());
        (*d.shown)->setMinimumWidth(50);
        l->addWidget(*d.shown, 1, column);
        auto* holder = new QWidget(group);
        new QHBoxLayout(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        l->addWidget(holder, 2, column);
        ++column;
    }
    // Finds the holders again by grid cell: row 2, columns 0 to 2 are Month, Day and Year.
    auto holder = [l](int c) { return l->itemAtPosition(2, c)->widget(); };
    pair(holder(0), "spnMonth", shown_.month, 1, 12, true, &TfrmPCF8563::UpdateClockMonth);
    pair(holder(1), "spnDay", shown_.day, 1, 31, true, &TfrmPCF8563::UpdateClockDay);
    // The year does not wrap and ranges from 1 to 9999, though only its last two digits and a
    // century bit reach the cells.
    pair(holder(2), "spnYear", shown_.year, 1, 9999, false, &TfrmPCF8563::UpdateClockYear);
    lblWeekday = sensor::valueText(group, "lblWeekday", QStringLiteral("SUN"));
    lblWeekday->setMinimumWidth(50);
    l->addWidget(lblWeekday, 1, 3);
    auto* weekday = new QWidget(group);
    new QHBoxLayout(weekday);
    weekday->layout()->setContentsMargins(0, 0, 0, 0);
    pair(weekday, "spnWeekday", shown_.weekday, 1, 7, true, &TfrmPCF8563::UpdateWeekday);
    l->addWidget(weekday, 2, 3);
    auto* read = sensor::button(group, "btnReadDate", QStringLiteral("Read Date"));
    connect(read, &QPushButton::clicked, this, &TfrmPCF8563::btnReadDateClick);
    l->addWidget(read, 3, 0, 1, 4);
}

void TfrmPCF8563::buildAlarm() {
    auto* time = sensor::groupBox(this, "grbAlarmTime", QStringLiteral("Set Alarm Time"));
    auto* l = new QGridLayout(time);
    l->addWidget(sensor::label(time, "lblAlarmClock", QStringLiteral("Hour  Min.")), 0, 0);
    AlarmClock = sensor::valueText(time, "AlarmClock", QString());
    l->addWidget(AlarmClock, 1, 0);
    auto* pairs = new QWidget(time);
    new QHBoxLayout(pairs);
    pairs->layout()->setContentsMargins(0, 0, 0, 0);
    pair(pairs, "spnAlarmHours", shown_.alarmHours, 0, 23, true, &TfrmPCF8563::AlarmHourUpdate);
    pair(pairs, "spnAlarmMinutes", shown_.alarmMinutes, 0, 59, true,
         &TfrmPCF8563::AlarmMinuteUpdate);
    l->addWidget(pairs, 1, 1);
    struct AlarmBox {
        widgets::BitCheckBox** box;
        const char* name;
        int reg;
        const char* disabled;
        const char* enabled;
        const char* hint;
    };
    // Each box sits on bit 7 of its alarm register, 0x09 to 0x0C; a set bit means that alarm is
    // disabled.
    const AlarmBox boxes[] = {
        {&chbMinuteAlarm, "chbMinuteAlarm", 0x09, "Minute Alarm Disabled", "Minute Alarm Enabled",
         "0: minute alarm is enabled\r\n1: minute alarm is disabled"},
        {&chbHourAlarm, "chbHourAlarm", 0x0A, "Hour Alarm Disabled", "Hour Alarm Enabled",
         "0: hour alarm is enabled\r\n1: hour alarm is disabled"},
        {&chbDayAlarm, "chbDayAlarm", 0x0B, "Day Alarm Disabled", "Day Alarm Enabled",
         "0: day alarm is enabled\r\n1: day alarm is disabled"},
        {&chbWeekdayAlarm, "chbWeekdayAlarm", 0x0C, "Weekday Alm Disabled", "Weekday Alm Enabled",
         "0: weekday alarm is enabled\r\n1: weekday alarm is disabled"},
    };
    int row = 2;
    for (const AlarmBox& a : boxes) {
        *a.box = box(time, a.name, a.hint);
        widgets::BitCheckBox* b = *a.box;
        // [=] copies the entry out of the local array, so the lambda keeps its own register and
        // texts after this function returns.
        connect(b, &QCheckBox::clicked, this,
                [=, this] { alarmBoxClick(b, a.reg, a.disabled, a.enabled); });
        l->addWidget(b, row++, 0, 1, 2);
    }

    auto* date = sensor::groupBox(this, "grbAlarmDate", QStringLiteral("Alarm Date"));
    auto* d = new QGridLayout(date);
    LEDalarmday = sensor::valueText(date, "LEDalarmday", QString());
    LEDalarmday->setMinimumWidth(50);
    lblAlarmWeekday = sensor::valueText(date, "lblAlarmWeekday", QStringLiteral("SUN"));
    lblAlarmWeekday->setMinimumWidth(50);
    d->addWidget(LEDalarmday, 0, 0);
    d->addWidget(lblAlarmWeekday, 0, 1);
    // Two empty holders in row 1 take the alarm day and alarm weekday pairs.
    for (int c = 0; c < 2; ++c) {
        auto* holder = new QWidget(date);
        new QHBoxLayout(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        d->addWidget(holder, 1, c);
    }
    pair(d->itemAtPosition(1, 0)->widget(), "spnAlarmDay", shown_.alarmDay, 1, 31, true,
         &TfrmPCF8563::AlarmDayUpdate);
    pair(d->itemAtPosition(1, 1)->widget(), "spnAlarmWeekday", shown_.alarmWeekday, 1, 7, true,
         &TfrmPCF8563::UpdateAlarmWeekday);
}

void TfrmPCF8563::buildControl() {
    auto* c1 = sensor::groupBox(this, "grbControl1", QStringLiteral("Control/Status 1"));
    auto* l1 = new QVBoxLayout(c1);
    // The Tag of each box is its bit mask: UpdateRegister tests v & Tag, and the click handler
    // sets or clears that mask.
    for (size_t i = 0; i < register0Boxes_.size(); ++i) {
        const BoxDef& def = kRegister0Boxes[i];
        widgets::BitCheckBox* b = box(c1, def.name, def.hint);
        b->setText(QString::fromUtf8(def.caption));
        b->Tag = def.tag;
        connect(b, &QCheckBox::clicked, this, [this, b] { chbRegister0Click(b); });
        register0Boxes_[i] = b;
        l1->addWidget(b);
    }
    auto* c2 = sensor::groupBox(this, "grbControl2", QStringLiteral("Control/Status 2"));
    auto* l2 = new QGridLayout(c2);
    for (size_t i = 0; i < register1Boxes_.size(); ++i) {
        const BoxDef& def = kRegister1Boxes[i];
        widgets::BitCheckBox* b = box(c2, def.name, def.hint);
        b->setText(QString::fromUtf8(def.caption));
        b->Tag = def.tag;
        connect(b, &QCheckBox::clicked, this, [this, b] { chbRegister1Click(b); });
        register1Boxes_[i] = b;
        // Five boxes in three rows: column 0 holds TI/TP, AF and TF, column 1 holds AIE and TIE.
        l2->addWidget(b, static_cast<int>(i % 3), static_cast<int>(i / 3));
    }

    auto* clkout = sensor::groupBox(this, "grbCLKOUT", QStringLiteral("CLKOUT control"));
    auto* lc = new QGridLayout(clkout);
    lc->addWidget(sensor::label(clkout, "lblCLKOUT", QStringLiteral("Frequency")), 0, 0);
    cmbCLKOUT = sensor::list(clkout, "cmbCLKOUT", kClkoutItems);
    // The list and the box both rebuild register 13 from the list index and the box state.
    connect(cmbCLKOUT, &QComboBox::activated, this, &TfrmPCF8563::cmbCLKOUTChange);
    lc->addWidget(cmbCLKOUT, 0, 1);
    chbCLKOUT = box(clkout, "chbCLKOUT",
                    "0: the CLKOUT output is inhibited\r\n1: the CLKOUT output is activated");
    connect(chbCLKOUT, &QCheckBox::clicked, this, &TfrmPCF8563::cmbCLKOUTChange);
    lc->addWidget(chbCLKOUT, 1, 0, 1, 2);

    auto* timer = sensor::groupBox(this, "grbTimer", QStringLiteral("Timer Control"));
    auto* lt = new QGridLayout(timer);
    lt->addWidget(sensor::label(timer, "lblTimerFrequency", QStringLiteral("Countdown Frequency")),
                  0, 0);
    cmbTimer = sensor::list(timer, "cmbTimer", kTimerItems);
    connect(cmbTimer, &QComboBox::activated, this, &TfrmPCF8563::cmbTimerChange);
    lt->addWidget(cmbTimer, 0, 1);
    // Mirrors bit 7 of register 14, shown as Timer Enabled when set.
    chbTimerDisable = box(timer, "chbTimerDisable", "0: timer is disabled\r\n1: timer is enabled");
    connect(chbTimerDisable, &QCheckBox::clicked, this, &TfrmPCF8563::cmbTimerChange);
    lt->addWidget(chbTimerDisable, 1, 0);
    lt->addWidget(sensor::label(timer, "lblTimer", QStringLiteral("Timer (hex)")), 2, 0);
    // Two hex digits edit register 15.
    edtTimer = new widgets::HexEdit(timer);
    edtTimer->setObjectName(QStringLiteral("edtTimer"));
    edtTimer->setMaxLength(2);
    edtTimer->setMaximumWidth(50);
    // Kept as a binding so setStartValues and UpdateRegister can detach it and set the text
    // without running edtTimerChange.
    timerEditBinding_ =
        widgets::Binding(edtTimer, &widgets::HexEdit::changed, this, [this] { edtTimerChange(); });
    connect(edtTimer, &widgets::HexEdit::exited, this, &TfrmPCF8563::edtTimerExit);
    (new widgets::KeyFilter(edtTimer))->install();
    lt->addWidget(edtTimer, 2, 1);
}

void TfrmPCF8563::setStartValues() {
    // Nothing goes to or comes from the chip: the display starts at the PC's
    // date and time, the alarms disabled, CLKOUT on and the timer off.
    CyclicReadOn = false;
    ActiveRegister = 0;
    Register0Value = 0;
    Register1Value = 0;
    // The PC clock seeds every shown_ field except the alarm hours and minutes.
    const QDateTime now = ui::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // shown_ is filled before the show calls, which only format it.
    shown_.hours = time.hour();
    shown_.minutes = time.minute();
    shown_.seconds = time.second();
    shown_.day = shown_.alarmDay = date.day();
    shown_.month = date.month();
    shown_.year = date.year();
    // Qt counts Monday as 1 and Sunday as 7; % 7 + 1 turns Sunday's 7 into 1 and Monday's 1 into
    // 2.
    shown_.weekday = shown_.alarmWeekday = date.dayOfWeek() % 7 + 1; // 1 = Sunday
    showTime();
    showDate();
    showAlarm();
    cmbCLKOUT->setCurrentIndex(0);
    // The cells match the display: BCD time and date, with the years as year % 100 (a year ending
    // in 24 gives 0x24); alarm registers with bit 7 set; CLKOUT 0x80 with list index 0; timer
    // control 0x03, bit 7 clear with index 3; and timer value 0xFF.
    const uint8_t cells[rtc::kRegisterCount] = {
        0x00,
        0x00,
        rtc::DecToBCD(shown_.seconds),
        rtc::DecToBCD(shown_.minutes),
        rtc::DecToBCD(shown_.hours),
        rtc::DecToBCD(shown_.day),
        static_cast<uint8_t>(shown_.weekday),
        rtc::DecToBCD(shown_.month),
        rtc::DecToBCD(shown_.year % 100),
        0x80,
        0x80,
        rtc::bcdValue(shown_.day, true),
        rtc::withBit7(static_cast<uint8_t>(shown_.weekday), true),
        0x80,
        0x03,
        0xFF};
    for (int r = 0; r < rtc::kRegisterCount; ++r)
        setCell(r, cells[r]);
    // Auto Write starts off, so nothing set here is sent.
    chbAutoWrite->setChecked(false);
    showBox(chbMinuteAlarm, true, "Minute Alarm Disabled", "Minute Alarm Enabled");
    showBox(chbHourAlarm, true, "Hour Alarm Disabled", "Hour Alarm Enabled");
    showBox(chbDayAlarm, true, "Day Alarm Disabled", "Day Alarm Enabled");
    showBox(chbWeekdayAlarm, true, "Weekday Alarm Disabled", "Weekday Alarm Enabled");
    showBox(chbCLKOUT, true, "CLKOUT active", "CLKOUT inactive");
    showBox(chbTimerDisable, false, "Timer Enabled", "Timer Disabled");
    showBox(chbVL, false, "not guaranteed", "guaranteed");
    // setChecked does not emit clicked, so no register handler runs here.
    for (widgets::BitCheckBox* b : register0Boxes_)
        b->setChecked(false);
    for (widgets::BitCheckBox* b : register1Boxes_)
        b->setChecked(false);
    {
        // Detached so that setting FF does not run edtTimerChange.
        widgets::Detached quiet(timerEditBinding_);
        edtTimer->setText(QStringLiteral("FF"));
    }
    cmbTimer->setCurrentIndex(3);
    showCyclic(false);
    // Selects row 0 to agree with ActiveRegister = 0.
    stgRegisters->setCurrentCell(0, 0);
}

// ---- Cells and displays

void TfrmPCF8563::setCell(int reg, uint8_t value) {
    // reg must be a table row, 0 to kRegisterCount - 1.
    stgRegisters->item(reg, 1)->setText(widgets::hex2(value));
}

// False when the cell text is not a hex value; the callers then send nothing.
bool TfrmPCF8563::cellValue(int reg, uint8_t& value) const {
    return hexValue(stgRegisters->item(reg, 1)->text(), value);
}

// Every edit goes through here: the cell always shows the byte, and the byte is written on its own
// only when Auto Write is checked.
void TfrmPCF8563::compose(int reg, uint8_t value) {
    setCell(reg, value);
    if (chbAutoWrite->isChecked()) WriteByte(static_cast<uint8_t>(reg), value);
}

void TfrmPCF8563::showTime() {
    Clock->setText(two(shown_.hours) + QLatin1Char(':') + two(shown_.minutes) + QLatin1Char(':') +
                   two(shown_.seconds));
}

void TfrmPCF8563::showDate() {
    LEDday->setText(two(shown_.day));
    LEDmonth->setText(two(shown_.month));
    LEDyear->setText(QStringLiteral("%1").arg(shown_.year, 4, 10, QLatin1Char('0')));
    lblWeekday->setText(rtc::weekdayText(shown_.weekday));
}

void TfrmPCF8563::showAlarm() {
    AlarmClock->setText(two(shown_.alarmHours) + QLatin1Char(':') + two(shown_.alarmMinutes));
    LEDalarmday->setText(two(shown_.alarmDay));
    lblAlarmWeekday->setText(rtc::weekdayText(shown_.alarmWeekday));
}

// Entry point for bytes read from the chip and for Reset. The cell gets v through the per-register
// mask kCellMask, and the controls for register n get the decoded value; nothing is written to the
// chip.
void TfrmPCF8563::UpdateRegister(int n, uint8_t v) {
    setCell(n, v & rtc::kCellMask[static_cast<size_t>(n)]);
    const bool bit7 = v & 0x80;
    switch (n) {
    case 0:
        // Keeps only the three bits that have boxes.
        Register0Value = v & 0xA8;
        for (widgets::BitCheckBox* b : register0Boxes_)
            b->setChecked(v & b->Tag);
        break;
    case 1:
        Register1Value = v & 0x1F;
        for (widgets::BitCheckBox* b : register1Boxes_)
            b->setChecked(v & b->Tag);
        break;
    case 2:
        shown_.seconds = rtc::clockSeconds(v);
        showBox(chbVL, bit7, "not guaranteed", "guaranteed");
        showTime();
        break;
    case 3:
        shown_.minutes = rtc::clockMinutes(v);
        showTime();
        break;
    case 4:
        shown_.hours = rtc::clockHours(v);
        showTime();
        break;
    case 5:
        shown_.day = rtc::clockDay(v);
        showDate();
        break;
    case 6:
        // Only the low three bits are the weekday.
        shown_.weekday = v & 7;
        showDate();
        break;
    case 7:
        shown_.month = rtc::clockMonth(v);
        showDate();
        break;
    case 8: {
        // The century comes from the month cell as it stands now, so register 7 must be updated
        // before register 8; if the cell does not parse, the century stays 0.
        uint8_t century = 0;
        cellValue(7, century);
        shown_.year = rtc::clockYear(v, century);
        showDate();
        break;
    }
    case 9:
        shown_.alarmMinutes = rtc::alarmMinutes(v);
        // A set bit 7 shows the Disabled text.
        showBox(chbMinuteAlarm, bit7, "Minute Alarm Disabled", "Minute Alarm Enabled");
        showAlarm();
        break;
    case 10:
        shown_.alarmHours = rtc::alarmHours(v);
        showBox(chbHourAlarm, bit7, "Hour Alarm Disabled", "Hour Alarm Enabled");
        showAlarm();
        break;
    case 11:
        shown_.alarmDay = rtc::alarmDay(v);
        showBox(chbDayAlarm, bit7, "Day Alarm Disabled", "Day Alarm Enabled");
        showAlarm();
        break;
    case 12:
        shown_.alarmWeekday = rtc::alarmWeekday(v);
        showBox(chbWeekdayAlarm, bit7, "Weekday Alarm Disabled", "Weekday Alarm Enabled");
        showAlarm();
        break;
    case 13:
        showBox(chbCLKOUT, bit7, "CLKOUT Active", "CLKOUT Inactive");
        // The low two bits pick the list entry, so v = 0x81 shows CLKOUT active with 1024 Hz.
        cmbCLKOUT->setCurrentIndex(v & 3);
        break;
    case 14:
        // A set bit 7 shows Timer Enabled, and the low two bits pick the countdown frequency.
        showBox(chbTimerDisable, bit7, "Timer Enabled", "Timer Disabled");
        cmbTimer->setCurrentIndex(v & 3);
        break;
    case 15: {
        // Detached so that showing the value does not run edtTimerChange, which could copy it back
        // or write it.
        widgets::Detached quiet(timerEditBinding_);
        edtTimer->setText(widgets::hex2(v));
        break;
    }
    default:
        break;
    }
}

// ---- Transfers

uint8_t TfrmPCF8563::WriteByte(uint8_t Register, uint8_t Value) {
    // Returns the status from link_, or kNotSent if nothing went out.
    return link_.writeByte(Register, Value, kNotSent);
}

void TfrmPCF8563::btnReadRegisterClick() {
    PanelHost* host = panelHost();
    if (!host) return;
    // The host puts the status in byte 0 and the register value in byte 1.
    host->I2CReadByte(ClockAddress, ActiveRegister, std::span(ClockReceiveBuffer).first(2));
    if (ClockReceiveBuffer[0] == stTransmissionSuccessful)
        UpdateRegister(ActiveRegister, ClockReceiveBuffer[1]);
}

void TfrmPCF8563::btnWriteRegisterClick() {
    uint8_t value = 0;
    if (cellValue(ActiveRegister, value)) WriteByte(ActiveRegister, value);
}

void TfrmPCF8563::btnReadAllClick() {
    // Any failure leaves the display as it was.
    if (link_.readBlock(0x00, rtc::kRegisterCount, kNotSent) != stTransmissionSuccessful) return;
    // In register order: the years take their century from the month cell.
    for (int r = 0; r < rtc::kRegisterCount; ++r)
        UpdateRegister(r, ClockReceiveBuffer[static_cast<size_t>(r) + 1]);
}

void TfrmPCF8563::btnWriteAllClick() {
    // The sub-address 0 and the 16 values; the array's last byte is never written.
    std::array<uint8_t, rtc::kRegisterCount + 1> values{};
    // One cell that does not parse stops the whole write before anything is sent, leaving the
    // buffer and the error display untouched.
    for (int r = 0; r < rtc::kRegisterCount; ++r)
        if (!cellValue(r, values[static_cast<size_t>(r)])) return;
    PanelHost* host = panelHost();
    if (!host) return;
    constexpr uint16_t kCount = rtc::kRegisterCount + 1;
    // The write counts as sent only when the call returns exactly kCount + 6, which is 23 here;
    // otherwise the status is kNotSent and no reply is read.
    const bool sent = host->I2CWriteArray(ClockAddress, 0, kCount, values) == kCount + 6u;
    const uint8_t status =
        sent ? transfer::receive(std::span(ClockReceiveBuffer).first(2), kNotSent, 1).status
             : kNotSent;
    // The status is stored in byte 0, as a read's would be, and then reported.
    ClockReceiveBuffer[0] = status;
    host->ErrorMessage(status);
}

uint8_t TfrmPCF8563::readTime() {
    // Seconds, minutes and hours: buffer bytes 1 to 3 hold registers 2 to 4, and nothing changes
    // on failure.
    const uint8_t status = link_.readBlock(0x02, 3, kNotSent);
    if (status == stTransmissionSuccessful)
        for (int r = 2; r <= 4; ++r)
            UpdateRegister(r, ClockReceiveBuffer[static_cast<size_t>(r) - 1]);
    return status;
}

void TfrmPCF8563::ReadTimeClick() {
    readTime();
}

void TfrmPCF8563::btnReadDateClick() {
    // Only a complete, successful reply changes the display.
    if (link_.readBlock(0x05, 4, kNotSent) != stTransmissionSuccessful) return;
    // Bytes 1 to 4 hold registers 5 to 8; the month comes before the year, so the year uses the
    // new century bit.
    for (int r = 5; r <= 8; ++r)
        UpdateRegister(r, ClockReceiveBuffer[static_cast<size_t>(r) - 4]);
}

// ---- Cyclic read

void TfrmPCF8563::showCyclic(bool on) {
    btnCyclic->setText(on ? QStringLiteral("Cyclic Read Stop")
                          : QStringLiteral("Cyclic Read Start"));
    btnCyclic->setStyleSheet(on ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

void TfrmPCF8563::btnCyclicClick() {
    // Toggles the timer and copies its state, so the flag and the timer agree; processEvents lets
    // the new caption paint.
    Timer.setEnabled(!Timer.enabled());
    CyclicReadOn = Timer.enabled();
    showCyclic(CyclicReadOn);
    QCoreApplication::processEvents();
}

void TfrmPCF8563::TimerTimer() {
    // Ticks that arrive after the flag is cleared do nothing.
    if (!CyclicReadOn) return;
    CyclicRead();
}

void TfrmPCF8563::CyclicRead() {
    const uint8_t status = readTime();
    // A failed read stops the cycle and restores the Start caption.
    if (status != stTransmissionSuccessful) {
        Timer.setEnabled(false);
        CyclicReadOn = false;
        showCyclic(false);
    }
    QCoreApplication::processEvents(); // the panel may go here: nothing follows
}

void TfrmPCF8563::FormDeactivate() {
    // Stops a running cycle through the same toggle as the button, so the flag and the caption go
    // back together.
    if (Timer.enabled()) btnCyclicClick();
}

void TfrmPCF8563::closeEvent(QCloseEvent* event) {
    // Stops the reads before the window closes; the close always goes ahead.
    Timer.setEnabled(false);
    CyclicReadOn = false;
    event->accept();
}

// ---- Reset

void TfrmPCF8563::btnResetClick() {
    const bool autoWrite = chbAutoWrite->isChecked();
    // Auto Write is off during the loop and restored afterwards, so nothing the reset touches can
    // be sent.
    chbAutoWrite->setChecked(false);
    for (int r = 0; r < rtc::kRegisterCount; ++r)
        UpdateRegister(r, r >= 9 && r <= 12 ? 0x80 : 0x00);
    chbAutoWrite->setChecked(autoWrite);
}

// ---- Editing controls

void TfrmPCF8563::UpdateClockSeconds() {
    showTime();
    // Keeps the VL box as bit 7 of the seconds byte.
    compose(2, rtc::bcdValue(shown_.seconds, chbVL->isChecked()));
}

void TfrmPCF8563::UpdateClockMinutes() {
    showTime();
    compose(3, rtc::DecToBCD(shown_.minutes));
}

void TfrmPCF8563::UpdateClockHours() {
    showTime();
    compose(4, rtc::DecToBCD(shown_.hours));
}

void TfrmPCF8563::UpdateClockDay() {
    showDate();
    compose(5, rtc::DecToBCD(shown_.day));
}

void TfrmPCF8563::UpdateWeekday() {
    showDate();
    // Only bits 0 to 2 go into the cell.
    compose(6, static_cast<uint8_t>(shown_.weekday & 7));
}

void TfrmPCF8563::UpdateClockMonth() {
    showDate();
    compose(7, rtc::DecToBCD(shown_.month)); // the century bit goes with the year
}

void TfrmPCF8563::UpdateClockYear() {
    showDate();
    // The years cell takes this text directly rather than going through setCell.
    const QString years = rtc::yearsText(shown_.year);
    stgRegisters->item(8, 1)->setText(years);
    uint8_t monthCentury = 0;
    // The month cell is rewritten with the century bit for the new year; if it does not parse, it
    // is left as it is.
    if (cellValue(7, monthCentury)) setCell(7, rtc::withCentury(monthCentury, shown_.year));
    // Only the years go out; the century bit follows with the month register.
    if (chbAutoWrite->isChecked()) WriteByte(8, static_cast<uint8_t>(years.toUInt(nullptr, 16)));
}

void TfrmPCF8563::AlarmMinuteUpdate() {
    showAlarm();
    // Bit 7 follows the box and is set when the alarm is disabled; the same holds for the three
    // alarm updates below.
    compose(9, rtc::bcdValue(shown_.alarmMinutes, chbMinuteAlarm->isChecked()));
}

void TfrmPCF8563::AlarmHourUpdate() {
    showAlarm();
    compose(10, rtc::bcdValue(shown_.alarmHours, chbHourAlarm->isChecked()));
}

void TfrmPCF8563::AlarmDayUpdate() {
    showAlarm();
    compose(11, rtc::bcdValue(shown_.alarmDay, chbDayAlarm->isChecked()));
}

void TfrmPCF8563::UpdateAlarmWeekday() {
    showAlarm();
    compose(12,
            rtc::withBit7(static_cast<uint8_t>(shown_.alarmWeekday), chbWeekdayAlarm->isChecked()));
}

void TfrmPCF8563::chbRegister0Click(widgets::BitCheckBox* sender) {
    // Sets or clears the box's Tag bits in the mirror and then sends the whole byte, keeping the
    // other boxes' bits.
    Register0Value = rtc::withBits(Register0Value, sender->Tag, sender->isChecked());
    compose(0, Register0Value);
}

void TfrmPCF8563::chbRegister1Click(widgets::BitCheckBox* sender) {
    // The mask keeps the byte to register 1's five bits.
    Register1Value = rtc::withBits(Register1Value, sender->Tag, sender->isChecked()) & 0x1F;
    compose(1, Register1Value);
}

void TfrmPCF8563::chbVLClick() {
    showBox(chbVL, chbVL->isChecked(), "not guaranteed", "guaranteed");
    compose(2, rtc::bcdValue(shown_.seconds, chbVL->isChecked()));
}

void TfrmPCF8563::alarmBoxClick(widgets::BitCheckBox* b, int reg, const char* disabled,
                                const char* enabled) {
    showBox(b, b->isChecked(), disabled, enabled);
    uint8_t value = 0;
    // Keeps the alarm value in the cell and changes only bit 7; a cell that does not parse blocks
    // the change.
    if (cellValue(reg, value)) compose(reg, rtc::withBit7(value, b->isChecked()));
}

void TfrmPCF8563::cmbCLKOUTChange() {
    showBox(chbCLKOUT, chbCLKOUT->isChecked(), "CLKOUT active", "CLKOUT inactive");
    // controlValue joins the list index and the box state into one byte, which UpdateRegister
    // reads back as bits 0 to 1 and bit 7.
    compose(13, rtc::controlValue(cmbCLKOUT->currentIndex(), chbCLKOUT->isChecked()));
}

void TfrmPCF8563::cmbTimerChange() {
    showBox(chbTimerDisable, chbTimerDisable->isChecked(), "Timer Enabled", "Timer Disabled");
    // Same encoding for the timer control register 14.
    compose(14, rtc::controlValue(cmbTimer->currentIndex(), chbTimerDisable->isChecked()));
}

void TfrmPCF8563::edtTimerChange() {
    const QString text = edtTimer->text();
    // The cell takes only complete two-digit text, but a write goes out whenever Auto Write is on
    // and the text parses as hex.
    if (text.size() == 2) stgRegisters->item(15, 1)->setText(text);
    uint8_t value = 0;
    if (chbAutoWrite->isChecked() && hexValue(text, value)) WriteByte(15, value);
}

void TfrmPCF8563::edtTimerExit() {
    uint8_t value = 0;
    // On leaving the field, text that parses is rewritten in hex2's two-digit form; other text
    // stays as typed.
    if (hexValue(edtTimer->text(), value)) edtTimer->setText(widgets::hex2(value));
}
