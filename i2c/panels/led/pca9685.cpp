/*
 * Drives the 16-channel 12-bit PWM panel: it builds the widgets, keeps the file-scope image
 * PCA9685Registers in step with them, and moves registers to and from the chip over I2C. Each
 * control handler updates the image and its read-outs. When Auto Write is checked, it then sends
 * only what it touched through writeRegister, writeBlock or writeCount, which all resolve the
 * address with slaveAddress and record PCA9685Status. Read All loads the controls through
 * UpdateControls with Auto Write held off, so the load does not echo writes. Write All sends the
 * image as one block, and the export rebuilds register values from the controls.
 */
#include "i2c/panels/led/pca9685.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

std::array<uint8_t, 256> PCA9685Registers{};
uint8_t PCA9685Status = 0;
TfrmPCA9685* frmPCA9685 = nullptr;

namespace pca9685 {

// Four uppercase hex digits, zero-padded: 0x1000 gives "1000" and 0xFFF gives "0FFF", so a set
// full bit shows as the leading 1.
QString countText(uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// The full bit is masked off before scaling, so 0x1000 shows the same percentage as 0; only the
// 12-bit position scales against 4096.
QString percentText(uint16_t value, QChar separator) {
    return led::hundredths(uint32_t(value & 0xFFF) * 100u, 4096, separator) + QLatin1Char('%');
}

QString prescaleText(uint8_t prescale) {
    return led::hexLabel(prescale);
}

// Rounded to the nearest hertz: prescale 3, the slider's lowest, gives 1526 Hz, and 255 gives 24
// Hz.
QString frequencyText(uint8_t prescale) {
    // The internal 25 MHz oscillator over 4096 steps: 6103.515625 Hz per (prescale + 1).
    const double hz = std::nearbyint(25'000'000.0 / (4096.0 * (prescale + 1)));
    return QString::number(static_cast<int>(hz)) + QStringLiteral(" Hz");
}

// The tail's five bytes get register numbers 0xFA to 0xFE in order, so they must be ALL_LED_ON low
// and high, ALL_LED_OFF low and high, then PRE_SCALE, as GetRegisterData fills them.
QByteArray exportText(std::span<const uint8_t, 0x46> head, std::span<const uint8_t, 5> tail) {
    QByteArray text = led::exportText("PCA9685 Data File", head);
    for (size_t i = 0; i < tail.size(); ++i)
        text += led::registerLine(static_cast<uint8_t>(kAllLedOn + i), tail[i]);
    return text;
}

} // namespace pca9685

namespace {

using namespace pca9685;

// Each ModeCaptions holds a box's object name, its register bit and its on and off captions;
// captionsOf maps boxes to these and modeBoxClick sets or clears the bit.
constexpr led::ModeCaptions kRestart{"chbRestart", 0x80, "Restart enabled", "Restart disabled"};
constexpr led::ModeCaptions kExtClk{"chbEXTCLK", 0x40, "Use EXTCLK pin clock",
                                    "Use internal clock"};
// What Read All shows for a set EXTCLK or SLEEP bit; the latter is also the
// start caption.
constexpr const char* kExtClkRead = "Use EXTCLK pin";
constexpr const char* kSleepLowPower =
    "<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>";
constexpr led::ModeCaptions kOutdrv{"chbOUTDRV", led::kOutdrv, "Totem pole outputs",
                                    "Open-drain outputs"};

// These values appear in the group titles at start and in the start image. The boxes in buildMode
// take their start states from their own literals, not from these bits, so changing one needs the
// other changed by hand.
constexpr uint8_t kStartMode1 = 0x31;
constexpr uint8_t kStartMode2 = 0x04;
// Start position of the PRE_SCALE slider; startImage does not store it, and Write All sends the
// slider's value rather than an image byte.
constexpr uint8_t kStartPrescale = 30;
// Largest 12-bit count and the top of every count and ALL LED slider.
constexpr int kCountMax = 4095;

constexpr const char* kPages[] = {" PWM 0 to 3 ", " PWM 4 to 7 ", "PWM 8 to 11 ", "PWM 12 to 15 "};

// The panel's start image: every output fully off.
void startImage() {
    auto& image = PCA9685Registers;
    image[kMode1] = kStartMode1;
    image[kMode2] = kStartMode2;
    // Registers 2 to 5 take the same power-on table that subaddressGroup is given for the address
    // edits.
    for (int i = 0; i < 4; ++i)
        image[size_t(2 + i)] = led::kSubaddressPowerOn[size_t(i)];
    // Each LED takes four registers from kFirstLed: ON low, ON high, OFF low, OFF high. Setting
    // 0x10 in OFF high sets the OFF count's full bit, matching the checked Full Off boxes of
    // buildColumns. LED 0 uses 0x06-0x09 and LED 15 uses 0x42-0x45.
    for (int led = 0; led < 16; ++led) {
        const size_t r = kFirstLed + 4 * size_t(led);
        image[r] = 0x00;
        image[r + 1] = 0x00;
        image[r + 2] = 0x00;
        image[r + 3] = 0x10;
    }
}

// Little-endian pair: 0x1000 stores 0x00 at reg and 0x10 at reg + 1. Only the image changes;
// nothing is sent.
void storeCount(uint8_t reg, uint16_t value) {
    PCA9685Registers[reg] = static_cast<uint8_t>(value & 0xFF);
    PCA9685Registers[size_t(reg) + 1] = static_cast<uint8_t>(value >> 8);
}

QString modeTitle(int mode, uint8_t value) {
    return QStringLiteral("Mode %1 = 0x").arg(mode) + widgets::hex2(value);
}

// The menu item presets edtAddress to C0; the lambda zeroes the image and the last status.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9685),
    {{.item = "mnuPCA9685", .textControl = "edtAddress", .text = "C0"}},
    [] {
        PCA9685Registers = {};
        PCA9685Status = 0;
    }};

} // namespace

// startImage fills the image before build creates and connects the controls.
TfrmPCA9685::TfrmPCA9685(QWidget* parent) : TPanelForm(parent) {
    setWindowTitle(QStringLiteral("PCA9685 16-channel 12-bit LED driver"));
    startImage();
    build();
    (new widgets::HexKeyFilter(this))->install();
    bindFormVariable(frmPCA9685);
    showAsChild();
}

TfrmPCA9685::~TfrmPCA9685() = default;

// ---- Building

void TfrmPCA9685::build() {
    auto* layout = new QVBoxLayout(this);
    led::fileMenu(
        this, [this] { mnuExportClick(); }, [this] { FormClose(); });

    QHBoxLayout* top = led::addressRow(this, "Device Address", edtAddress, chbAutoWrite);
    btnWriteAll = new QPushButton(QStringLiteral("Write All"), this);
    btnWriteAll->setObjectName(QStringLiteral("btnWriteAll"));
    btnReadAll = new QPushButton(QStringLiteral("Read All"), this);
    btnReadAll->setObjectName(QStringLiteral("btnReadAll"));
    // AdvGlowButton2 is the reset button; its click runs btnSoftwareResetClick.
    AdvGlowButton2 = new QPushButton(QStringLiteral("Reset"), this);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton2->setToolTip(QStringLiteral("Send Reset"));
    top->addWidget(btnWriteAll);
    top->addWidget(btnReadAll);
    top->addWidget(AdvGlowButton2);
    top->addStretch();
    layout->addLayout(top);

    pagRegisters = new QTabWidget(this);
    pagRegisters->setObjectName(QStringLiteral("pagRegisters"));
    pagRegisters->addTab(buildControlPage(), QStringLiteral("Control Registers"));
    buildColumns();
    layout->addWidget(pagRegisters);
    layout->addStretch();

    connect(edtAddress, &widgets::HexEdit::exited, this, &TfrmPCA9685::edtAddressExit);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmPCA9685::chbAutoWriteClick);
    // The three buttons go through Binding objects, and each of their handlers holds its own
    // binding in a widgets::Detached guard while it runs.
    readAllBinding_ =
        widgets::Binding(btnReadAll, &QPushButton::clicked, this, [this] { btnReadAllClick(); });
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteAllClick(); });
    resetBinding_ = widgets::Binding(AdvGlowButton2, &QPushButton::clicked, this,
                                     [this] { btnSoftwareResetClick(); });
}

QWidget* TfrmPCA9685::buildControlPage() {
    auto* page = new QWidget(pagRegisters);
    page->setObjectName(QStringLiteral("tabControl"));
    auto* row = new QHBoxLayout(page);
    buildMode(page);
    row->addWidget(grbMode1, 0, Qt::AlignTop);

    auto* middle = new QVBoxLayout;
    middle->addWidget(grbMode2);
    QGroupBox* subs = led::subaddressGroup(
        page, led::kSubaddressPowerOn, {kMode2 + 1, kMode2 + 2, kMode2 + 3, kMode2 + 4},
        [this](widgets::HexEdit* edit) { edtSUBADRChange(edit); }, subaddressEdits);
    middle->addWidget(subs);
    middle->addStretch();
    row->addLayout(middle);

    // PRESCALE, ALL LED ON and ALL LED OFF: a track bar with its read-outs.
    auto* right = new QVBoxLayout;
    // Makes a titled box with its slider across three grid columns on row 0, and returns the grid
    // so the caller puts the read-outs on row 1. setValue runs before any connect, so no change
    // handler fires while building.
    auto group = [page, right](const char* title, int from, int to, int position,
                               QSlider*& slider) {
        auto* box = new QGroupBox(QString::fromLatin1(title), page);
        auto* grid = new QGridLayout(box);
        slider = new QSlider(Qt::Horizontal, box);
        slider->setRange(from, to);
        slider->setValue(position);
        slider->setMinimumWidth(200);
        grid->addWidget(slider, 0, 0, 1, 3);
        right->addWidget(box);
        return grid;
    };
    // PRESCALE starts its range at 3, so the slider never offers 0 to 2.
    QGridLayout* pre = group("PRESCALE", 3, 255, kStartPrescale, trbPrescale);
    trbPrescale->setObjectName(QStringLiteral("trbPrescale"));
    lblPrescale = led::sunken(prescaleText(kStartPrescale), page, "lblPrescale");
    lblFrequency = led::sunken(frequencyText(kStartPrescale), page, "lblFrequency");
    pre->addWidget(lblPrescale, 1, 0);
    pre->addWidget(lblFrequency, 1, 1);
    // ALL LED ON and OFF start at position 0 with the full box checked, so their value labels
    // start at "1000", as countValue(0, true) gives. Their handlers send ALL_LED_ON/OFF directly
    // and never store them in the image.
    auto allLed = [&](const char* title, const char* names[4], const char* caption,
                      QSlider*& slider, QLabel*& value, QLabel*& percent, QCheckBox*& full) {
        QGridLayout* grid = group(title, 0, kCountMax, 0, slider);
        slider->setObjectName(QString::fromLatin1(names[0]));
        value = led::sunken(QStringLiteral("1000"), page, names[1]);
        percent = led::sunken(QStringLiteral("0.00%"), page, names[2]);
        full = new QCheckBox(QString::fromLatin1(caption), page);
        full->setObjectName(QString::fromLatin1(names[3]));
        full->setChecked(true);
        grid->addWidget(value, 1, 0);
        grid->addWidget(percent, 1, 1);
        grid->addWidget(full, 1, 2);
    };
    // Listed in the order the lambda reads them: slider, value label, percent label, full box.
    const char* onNames[] = {"trbAllOn", "lblAllOnValue", "lblAllOnPercent", "chbAll_LED_On"};
    const char* offNames[] = {"trbAllOff", "lblAllOffValue", "lblAllOffPercent", "chbAll_LED_Off"};
    allLed("ALL LED ON", onNames, "All LEDs Full On", trbAllOn, lblAllOnValue, lblAllOnPercent,
           chbAll_LED_On);
    allLed("ALL LED OFF", offNames, "All LED Full Off", trbAllOff, lblAllOffValue, lblAllOffPercent,
           chbAll_LED_Off);
    right->addStretch();
    row->addLayout(right);
    row->addStretch();

    // Connected only now, after every slider has its start value, so building fires none of these
    // handlers.
    connect(trbPrescale, &QSlider::valueChanged, this, &TfrmPCA9685::trbPrescaleChange);
    connect(trbAllOn, &QSlider::valueChanged, this, &TfrmPCA9685::trbAllOnChange);
    connect(trbAllOff, &QSlider::valueChanged, this, &TfrmPCA9685::trbAllOffChange);
    connect(chbAll_LED_On, &QCheckBox::clicked, this, &TfrmPCA9685::chbAll_LED_OnClick);
    connect(chbAll_LED_Off, &QCheckBox::clicked, this, &TfrmPCA9685::chbAll_LED_OffClick);
    return page;
}

void TfrmPCA9685::buildMode(QWidget* page) {
    // An explicit caption wins; otherwise the on or off caption is chosen by the start state.
    // Every box made here sends its click to modeBoxClick.
    auto makeBox = [this](QGroupBox* group, const led::ModeCaptions& c, bool on,
                          const char* caption = nullptr) {
        auto* box = new widgets::HtmlCheckBox(group);
        box->setObjectName(QString::fromLatin1(c.name));
        box->show(on, QString::fromUtf8(caption ? caption : on ? c.on : c.off));
        group->layout()->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { modeBoxClick(box); });
        return box;
    };
    grbMode1 = new QGroupBox(modeTitle(1, kStartMode1), page);
    grbMode1->setObjectName(QStringLiteral("grbMode1"));
    new QVBoxLayout(grbMode1);
    const auto& m = led::kMode1Boxes;
    chbRestart = makeBox(grbMode1, kRestart, false);
    chbEXTCLK = makeBox(grbMode1, kExtClk, false);
    // Kept in the export only: the panel always reads and writes with it on.
    chbAutoIncrement = new QCheckBox(QStringLiteral("Auto-Increment: All registers"), grbMode1);
    chbAutoIncrement->setObjectName(QStringLiteral("chbAutoIncrement"));
    chbAutoIncrement->setChecked(true);
    grbMode1->layout()->addWidget(chbAutoIncrement);
    // The sleep box starts checked with its red low-power caption, and all-call also starts
    // checked.
    chbSleep = makeBox(grbMode1, m[0], true, kSleepLowPower);
    chbSUB1 = makeBox(grbMode1, m[1], false);
    chbSUB2 = makeBox(grbMode1, m[2], false);
    chbSUB3 = makeBox(grbMode1, m[3], false);
    chbAllCall = makeBox(grbMode1, m[4], true);

    grbMode2 = new QGroupBox(modeTitle(2, kStartMode2), page);
    grbMode2->setObjectName(QStringLiteral("grbMode2"));
    auto* m2 = new QVBoxLayout(grbMode2);
    chbINVRT = makeBox(grbMode2, led::kInvert, false);
    chbOCH = makeBox(grbMode2, led::kOchClick, false);
    // OUTDRV starts checked, with the totem-pole caption.
    chbOUTDRV = makeBox(grbMode2, kOutdrv, true);
    auto* outne = new QHBoxLayout;
    outne->addWidget(new QLabel(QStringLiteral("OUTNE"), grbMode2));
    cmbOUTNE = new QComboBox(grbMode2);
    cmbOUTNE->setObjectName(QStringLiteral("cmbOUTNE"));
    for (const char* item : led::kOutneItems)
        cmbOUTNE->addItem(QString::fromUtf8(item));
    cmbOUTNE->setCurrentIndex(0);
    outne->addWidget(cmbOUTNE, 1);
    m2->addLayout(outne);
    // activated fires only on a user's choice, so showMode2 setting the index sends nothing.
    connect(cmbOUTNE, &QComboBox::activated, this, &TfrmPCA9685::cmbOUTNEChange);
}

void TfrmPCA9685::buildColumns() {
    for (int p = 0; p < 4; ++p) {
        auto* page = new QWidget(pagRegisters);
        page->setObjectName(led::numbered("tabPWM", p * 8));
        auto* grid = new QGridLayout(page);
        for (int i = 0; i < 8; ++i) {
            // Column t is LED t / 2's ON count when t is even and its OFF count when t is odd. For
            // example, t = 5 is LED2 OFF at register 6 + 2 x 5 = 0x10. Page p holds columns p x 8
            // to p x 8 + 7.
            const int t = p * 8 + i;
            const int d = t / 2;
            const bool on = t % 2 == 0;
            CountColumn& c = columns[size_t(t)];
            c.name = led::sunken(QStringLiteral("LED%1 %2").arg(d).arg(on ? "ON" : "OFF"), page);
            c.name->setObjectName(led::numbered("stPWM", t));
            // The start read-outs match startImage: ON columns show 0000, and OFF columns show
            // 1000 with Full Off checked.
            c.value = led::sunken(countText(countValue(0, !on)), page);
            c.value->setObjectName(led::numbered("lblPWM", t));
            c.value->setFixedWidth(36);
            c.slider = new QSlider(Qt::Vertical, page);
            c.slider->setObjectName(led::numbered("trbDC", t));
            c.slider->setRange(0, kCountMax);
            c.slider->setTickPosition(QSlider::TicksBothSides);
            c.slider->setTickInterval(128);
            c.slider->setMinimumHeight(160);
            // The Tag carries the column number, while the connected lambdas pass the captured t
            // themselves.
            c.slider->setProperty("Tag", t);
            c.percent = led::sunken(QStringLiteral("0.00%"), page);
            c.percent->setObjectName(led::numbered("stcDC", t));
            c.full =
                new QCheckBox(QStringLiteral("LED%1 Full %2").arg(d).arg(on ? "On" : "Off"), page);
            c.full->setObjectName(led::numbered(on ? "chbLEDOn" : "chbLEDOff", d));
            c.full->setProperty("Tag", t);
            c.full->setChecked(!on);
            grid->addWidget(c.name, 0, i, Qt::AlignHCenter);
            grid->addWidget(c.value, 1, i, Qt::AlignHCenter);
            grid->addWidget(c.slider, 2, i, Qt::AlignHCenter);
            grid->addWidget(c.percent, 3, i, Qt::AlignHCenter);
            grid->addWidget(c.full, 4, i, Qt::AlignHCenter);
            connect(c.slider, &QSlider::valueChanged, this, [this, t] { trbDCChange(t); });
            connect(c.full, &QCheckBox::clicked, this, [this, t] { chbLEDClick(t); });
        }
        // The stretch after column 7 keeps the eight columns packed to the left.
        grid->setColumnStretch(8, 1);
        pagRegisters->addTab(page, QString::fromLatin1(kPages[p]));
    }
}

// ---- Transfers

bool TfrmPCA9685::slaveAddress(uint8_t& address) {
    if (!hexValue(edtAddress->text(), address)) return false;
    // An odd byte is the read form; every write frame carries the write form.
    address &= 0xFE;
    // For example, C1 becomes 0xC0.
    return true;
}

std::optional<uint8_t> TfrmPCA9685::writeRegister(uint8_t reg, uint8_t value) {
    uint8_t address = 0;
    if (!slaveAddress(address)) return std::nullopt;
    PanelHost* host = panelHost();
    // Without a panel host the status becomes stHardwareNotDetected. nullopt comes back only when
    // the address text fails to convert, and callers comparing with a status count that as a
    // failure too.
    PCA9685Status = host ? host->I2CWriteByte(address, reg, value) : uint8_t(stHardwareNotDetected);
    return PCA9685Status;
}

std::optional<uint8_t> TfrmPCA9685::writeBlock(uint8_t reg, std::vector<uint8_t> values) {
    uint8_t address = 0;
    if (!slaveAddress(address)) return std::nullopt;
    // The status of led::writeArray is kept as the last status.
    PCA9685Status = led::writeArray(address, reg, std::move(values));
    return PCA9685Status;
}

std::optional<uint8_t> TfrmPCA9685::writeCount(uint8_t reg, uint16_t value) {
    // Low byte first, the layout storeCount uses, sent as one two-byte block from reg.
    return writeBlock(reg, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}

// ---- Handlers

void TfrmPCA9685::chbAutoWriteClick() {
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                                    : QStringLiteral("Auto Write Off"));
}

// Runs the click handler by hand to keep the caption in step, since setChecked emits no clicked.
void TfrmPCA9685::setAutoWrite(bool on) {
    chbAutoWrite->setChecked(on);
    chbAutoWriteClick();
}

void TfrmPCA9685::edtAddressExit() {
    // padHexText is given C0 as the default when the edit is left.
    edtAddress->setText(widgets::padHexText(edtAddress->text(), QStringLiteral("C0")));
}

void TfrmPCA9685::showColumn(int column, uint16_t value) {
    const CountColumn& c = columns[size_t(column)];
    c.value->setText(countText(value));
    c.percent->setText(percentText(value, led::decimalSeparator()));
}

void TfrmPCA9685::trbDCChange(int column) {
    const CountColumn& c = columns[size_t(column)];
    // The full box adds 0x1000 to the 12-bit position: position 2048 with Full checked gives
    // 0x1800, shown as "1800".
    const uint16_t value = countValue(c.slider->value(), c.full->isChecked());
    showColumn(column, value);
    const uint8_t reg = columnRegister(column);
    storeCount(reg, value);
    if (!chbAutoWrite->isChecked()) return;
    // A failed count write stops the writes that would follow the slider.
    if (const auto status = writeCount(reg, value); status && *status != stTransmissionSuccessful)
        setAutoWrite(false);
}

// The percent label stays as it is, since the full bit never changes it; unlike the slider
// handler, a failed write here leaves Auto Write on.
void TfrmPCA9685::chbLEDClick(int column) {
    const CountColumn& c = columns[size_t(column)];
    const uint16_t value = countValue(c.slider->value(), c.full->isChecked());
    c.value->setText(countText(value));
    const uint8_t reg = columnRegister(column);
    storeCount(reg, value);
    if (chbAutoWrite->isChecked()) writeCount(reg, value);
}

void TfrmPCA9685::showAllLed(QSlider* slider, QCheckBox* full, QLabel* value, QLabel* percent,
                             bool fromSlider) {
    // Only the position changes the percent, so a full-box click updates just the value label. The
    // slider picks the register: trbAllOn goes to ALL_LED_ON and any other slider to ALL_LED_OFF.
    // Neither register is stored in the image.
    const uint16_t v = countValue(slider->value(), full->isChecked());
    if (fromSlider) percent->setText(percentText(v, led::decimalSeparator()));
    value->setText(countText(v));
    if (chbAutoWrite->isChecked()) writeCount(slider == trbAllOn ? kAllLedOn : kAllLedOff, v);
}

void TfrmPCA9685::trbAllOnChange() {
    showAllLed(trbAllOn, chbAll_LED_On, lblAllOnValue, lblAllOnPercent, true);
}

void TfrmPCA9685::trbAllOffChange() {
    showAllLed(trbAllOff, chbAll_LED_Off, lblAllOffValue, lblAllOffPercent, true);
}

void TfrmPCA9685::chbAll_LED_OnClick() {
    showAllLed(trbAllOn, chbAll_LED_On, lblAllOnValue, lblAllOnPercent, false);
}

void TfrmPCA9685::chbAll_LED_OffClick() {
    showAllLed(trbAllOff, chbAll_LED_Off, lblAllOffValue, lblAllOffPercent, false);
}

void TfrmPCA9685::trbPrescaleChange() {
    // The slider's range of 3 to 255 fits a byte. The image's PRE_SCALE byte is not updated here;
    // only Read All stores it.
    const auto prescale = static_cast<uint8_t>(trbPrescale->value());
    lblPrescale->setText(prescaleText(prescale));
    lblFrequency->setText(frequencyText(prescale));
    if (chbAutoWrite->isChecked()) writeBlock(kPreScale, {prescale});
}

// Linear search over the boxes. Any box missing from the table, chbOUTDRV included, falls through
// to kOutdrv, so a new box must be added here or it takes the OUTDRV bit.
const led::ModeCaptions& TfrmPCA9685::captionsOf(const widgets::HtmlCheckBox* box) const {
    const std::pair<const widgets::HtmlCheckBox*, const led::ModeCaptions*> boxes[] = {
        {chbRestart, &kRestart},
        {chbEXTCLK, &kExtClk},
        {chbSleep, &led::kMode1Boxes[0]},
        {chbSUB1, &led::kMode1Boxes[1]},
        {chbSUB2, &led::kMode1Boxes[2]},
        {chbSUB3, &led::kMode1Boxes[3]},
        {chbAllCall, &led::kMode1Boxes[4]},
        {chbINVRT, &led::kInvert},
        {chbOCH, &led::kOchClick},
    };
    for (const auto& [b, captions] : boxes)
        if (b == box) return *captions;
    return kOutdrv;
}

void TfrmPCA9685::setModeCaption(widgets::HtmlCheckBox* box, bool fromRead) {
    const bool on = box->isChecked();
    // The default caption comes from the box's own on and off pair.
    const char* caption = on ? captionsOf(box).on : captionsOf(box).off;
    // Read All words some of them its own way.
    if (fromRead && box == chbOCH) caption = on ? led::kOchRead.on : led::kOchRead.off;
    if (fromRead && on && box == chbEXTCLK) caption = kExtClkRead;
    if (fromRead && on && box == chbSleep) caption = kSleepLowPower;
    box->setCaption(QString::fromUtf8(caption));
}

void TfrmPCA9685::modeBoxClick(widgets::HtmlCheckBox* box) {
    // The group box is the parent because makeBox created each box with it, and that picks MODE1
    // or MODE2 in the image.
    const bool mode1Box = box->parentWidget() == grbMode1;
    const uint8_t bit = captionsOf(box).bit;
    const uint8_t reg = mode1Box ? kMode1 : kMode2;
    uint8_t& state = PCA9685Registers[reg];
    // With state 0x04 and a bit of 0x10, checking gives 0x14 and unchecking gives 0x04 again; the
    // other bits stay.
    state = box->isChecked() ? uint8_t(state | bit) : uint8_t(state & ~bit);
    setModeCaption(box, false);
    (mode1Box ? grbMode1 : grbMode2)->setTitle(modeTitle(mode1Box ? 1 : 2, state));
    if (chbAutoWrite->isChecked()) writeRegister(reg, state);
}

void TfrmPCA9685::cmbOUTNEChange() {
    uint8_t& state = PCA9685Registers[kMode2];
    // Keeps bits 7 to 2 and puts the item index in OUTNE's two bits: state 0x04 with item 2 gives
    // 0x06.
    state = static_cast<uint8_t>((state & 0xFC) | (cmbOUTNE->currentIndex() & 3));
    grbMode2->setTitle(modeTitle(2, state));
    if (chbAutoWrite->isChecked()) writeRegister(kMode2, state);
}

void TfrmPCA9685::edtSUBADRChange(widgets::HexEdit* edit) {
    // Only a complete two-digit value is taken, so typing the first digit sends nothing.
    if (edit->text().size() != 2) return;
    uint8_t value = 0;
    if (!hexValue(edit->text(), value)) return;
    // The Tag is the register number, 2 to 5, as buildControlPage assigned them.
    const auto reg = static_cast<uint8_t>(edit->Tag);
    PCA9685Registers[reg] = value;
    if (chbAutoWrite->isChecked()) writeRegister(reg, value);
}

void TfrmPCA9685::showMode1(uint8_t mode1) {
    // setChecked emits no clicked, so modeBoxClick does not run and nothing is written during the
    // load.
    for (widgets::HtmlCheckBox* box : mode1Boxes()) {
        box->setChecked(mode1 & captionsOf(box).bit);
        setModeCaption(box, true);
    }
    // The auto-increment box lies outside mode1Boxes and captionsOf, so it is set from
    // kAutoIncrement directly.
    chbAutoIncrement->setChecked(mode1 & kAutoIncrement);
    grbMode1->setTitle(modeTitle(1, mode1));
}

void TfrmPCA9685::showMode2(uint8_t mode2) {
    for (widgets::HtmlCheckBox* box : {chbOCH, chbINVRT, chbOUTDRV}) {
        box->setChecked(mode2 & captionsOf(box).bit);
        setModeCaption(box, true);
    }
    // OUTNE 11 has no item: the list then shows none.
    cmbOUTNE->setCurrentIndex((mode2 & 3) < cmbOUTNE->count() ? (mode2 & 3) : -1);
    grbMode2->setTitle(modeTitle(2, mode2));
}

void TfrmPCA9685::UpdateControls(std::span<const uint8_t> data) {
    // Auto Write is held off during the load, so the slider handlers it triggers only update
    // labels and the image; the earlier state comes back at the end.
    const bool wasAuto = chbAutoWrite->isChecked();
    setAutoWrite(false);
    // data is indexed by register number from 0x00. MODE1 is stored with auto-increment forced on,
    // as Read All has just written it.
    const auto mode1 = static_cast<uint8_t>(data[0] | kAutoIncrement);
    PCA9685Registers[kMode1] = mode1;
    showMode1(mode1);
    PCA9685Registers[kMode2] = data[1];
    showMode2(data[1]);
    for (size_t i = 0; i < 4; ++i) {
        subaddressEdits[i]->setText(widgets::hex2(data[2 + i]));
        PCA9685Registers[2 + i] = data[2 + i];
    }
    for (int t = 0; t < kColumns; ++t) {
        const uint8_t reg = columnRegister(t);
        const uint8_t low = data[reg];
        const uint8_t high = data[size_t(reg) + 1];
        const CountColumn& c = columns[size_t(t)];
        // The box first, so that the slider's change handling sees the full bit read.
        c.full->setChecked(high & 0x10);
        // The slider takes only the 12 bits, and trbDCChange runs only if the position actually
        // changed.
        c.slider->setValue(low + 256 * (high & 0x0F));
        // The read-out and the image keep the raw bytes, bits above the full bit included: high
        // 0x1F with low 0xFF shows 1FFF, while the slider stops at 0FFF. These steps come after
        // the slider, so they overwrite what trbDCChange stored.
        showColumn(t, static_cast<uint16_t>(low + 256 * high));
        PCA9685Registers[reg] = low;
        PCA9685Registers[size_t(reg) + 1] = high;
    }
    setAutoWrite(wasAuto);
}

void TfrmPCA9685::btnReadAllClick() {
    // The guard keeps this handler's binding detached until it returns.
    widgets::Detached guard(readAllBinding_);
    uint8_t address = 0;
    if (!slaveAddress(address)) return;
    // The chip steps through the block only with MODE1's auto-increment on:
    // without a MODE1 write the adapter answered, the block would not be the
    // chip's registers, so Read All ends there with the write's failure shown.
    PCA9685Registers[kMode1] |= kAutoIncrement;
    transfer::FirstFailure shown;
    shown.add(writeRegister(kMode1, PCA9685Registers[kMode1]).value_or(stHardwareNotDetected));
    if (shown.status() == stTransmissionSuccessful) {
        // The reply is 71 bytes: reply[0] is not register data, so registers 0x00 to 0x45 start at
        // reply[1].
        std::array<uint8_t, 1 + kImageEnd> reply{};
        const transfer::Result block = transfer::exchange(
            regio::readBlockFrame(address, kMode1, kImageEnd), reply, stHardwareNotDetected);
        // Only a whole reply of a transfer that succeeded is the chip's registers.
        if (block.status == stTransmissionSuccessful && block.received == reply.size())
            UpdateControls(std::span<const uint8_t>(reply).subspan(1));
        shown.add(block.status);

        // PRE_SCALE lies outside the block, so it is read on its own, with its value in byte 1.
        std::array<uint8_t, 2> prescale{};
        const transfer::Result pre = transfer::exchange(
            regio::readBlockFrame(address, kPreScale, 1), prescale, stHardwareNotDetected);
        if (pre.status == stTransmissionSuccessful && pre.received == prescale.size()) {
            // Auto Write is held off so that moving the slider does not write the value straight
            // back.
            const bool wasAuto = chbAutoWrite->isChecked();
            setAutoWrite(false);
            PCA9685Registers[kPreScale] = prescale[1];
            trbPrescale->setValue(prescale[1]);
            setAutoWrite(wasAuto);
        }
        shown.add(pre.status);
    }
    // The first failure stays shown: a later success never covers it.
    PCA9685Status = shown.status();
    // An address that fails to convert returns earlier, so no status message is shown for it.
    if (PanelHost* host = panelHost()) host->ErrorMessage(shown.status());
}

// Stops at the first failed or unsent write; the ALL_LED registers are not part of Write All.
void TfrmPCA9685::btnWriteAllClick() {
    widgets::Detached guard(writeAllBinding_);
    uint8_t address = 0;
    if (!slaveAddress(address)) return;
    // MODE1's auto-increment first, so that the block steps from MODE1 to the
    // last LED register; PRE_SCALE lies apart and goes on its own.
    PCA9685Registers[kMode1] |= kAutoIncrement;
    if (writeRegister(kMode1, PCA9685Registers[kMode1]) != stTransmissionSuccessful) return;
    // Registers 0x00 to 0x45 from the image, 70 bytes, with the MODE1 just written at the front.
    const std::vector<uint8_t> head(PCA9685Registers.begin(), PCA9685Registers.begin() + kImageEnd);
    if (writeBlock(kMode1, head) != stTransmissionSuccessful) return;
    // PRE_SCALE comes from the slider, since the image byte is set only by Read All.
    writeBlock(kPreScale, {static_cast<uint8_t>(trbPrescale->value())});
}

void TfrmPCA9685::btnSoftwareResetClick() {
    widgets::Detached guard(resetBinding_);
    std::array<uint8_t, 1> reply{};
    // The reset goes to the general-call address, not to the typed address, and its status is
    // shown as well as stored.
    PCA9685Status =
        transfer::exchange(regio::writeOnlyFrame(kGeneralCallAddress, kSoftwareResetByte), reply,
                           stHardwareNotDetected, 1)
            .status;
    if (PanelHost* host = panelHost()) host->ErrorMessage(PCA9685Status);
}

bool TfrmPCA9685::GetRegisterData(std::array<uint8_t, 0x46>& ReadData1,
                                  std::array<uint8_t, 5>& ReadData2) {
    // Both arrays start zeroed, and each head byte is then filled: 0 is MODE1, 1 is MODE2, 2 to 5
    // are the addresses, and 6 to 0x45 hold the 32 counts.
    ReadData1.fill(0);
    ReadData2.fill(0);
    // Built from the boxes rather than the image, so the export shows the controls as they stand.
    uint8_t mode1 = chbAutoIncrement->isChecked() ? kAutoIncrement : 0;
    for (const widgets::HtmlCheckBox* box : mode1Boxes())
        if (box->isChecked()) mode1 |= captionsOf(box).bit;
    ReadData1[kMode1] = mode1;
    // OUTNE 11 read from the chip shows no item; the bits read stand for it.
    const int outne = cmbOUTNE->currentIndex();
    uint8_t mode2 = outne >= 0 ? uint8_t(outne) : uint8_t(PCA9685Registers[kMode2] & 3);
    if (chbOUTDRV->isChecked()) mode2 |= led::kOutdrv;
    if (chbOCH->isChecked()) mode2 |= led::kOchClick.bit;
    if (chbINVRT->isChecked()) mode2 |= led::kInvert.bit;
    ReadData1[kMode2] = mode2;
    // A sub-address edit that fails to convert ends the export with false.
    for (size_t i = 0; i < 4; ++i)
        if (!hexValue(subaddressEdits[i]->text(), ReadData1[2 + i])) return false;
    // Positions only: the full bits are no part of the file.
    for (int t = 0; t < kColumns; ++t) {
        // Position 4095 gives 0xFF then 0x0F, so the high byte never carries the full bit.
        const int position = columns[size_t(t)].slider->value();
        ReadData1[columnRegister(t)] = static_cast<uint8_t>(position & 0xFF);
        ReadData1[size_t(columnRegister(t)) + 1] = static_cast<uint8_t>(position >> 8);
    }
    // Tail order matches register numbers 0xFA to 0xFE, as exportText labels them.
    ReadData2 = {static_cast<uint8_t>(trbAllOn->value() & 0xFF),
                 static_cast<uint8_t>(trbAllOn->value() >> 8),
                 static_cast<uint8_t>(trbAllOff->value() & 0xFF),
                 static_cast<uint8_t>(trbAllOff->value() >> 8),
                 static_cast<uint8_t>(trbPrescale->value())};
    return true;
}

void TfrmPCA9685::mnuExportClick() {
    // The lambda yields nullopt when GetRegisterData fails, and otherwise the file text.
    led::exportRegisterFile(this, [this]() -> std::optional<QByteArray> {
        std::array<uint8_t, 0x46> head{};
        std::array<uint8_t, 5> tail{};
        if (!GetRegisterData(head, tail)) return std::nullopt;
        return exportText(head, tail);
    });
}
