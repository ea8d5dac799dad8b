/*
 * Runs a panel for a 16-channel LED driver in which each control stands for a byte in the shared
 * PCA9955Registers image. The constructor first resets that image to its start values. Only then
 * are the widgets built, because the mode boxes, group titles and subaddress edits take their
 * first state from it. Every handler ends in store, which records the byte and, while Auto Write
 * is checked, sends it to the address in edtAddress with its low bit cleared. Some handlers then
 * turn Auto Write off on a failed status. The Read button fetches MODE2 from the chip and only
 * redraws its boxes, leaving the image as it was.
 */
#include "i2c/panels/led/pca9955.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Zero at load; the menu registration's lambda clears it again, and each new panel refills it with
// start values through resetRegisters before any widget reads it.
std::array<uint8_t, 0x46> PCA9955Registers{};
// Set through bindFormVariable in the constructor and handed to the menu registration.
TfrmPCA9955* frmPCA9955 = nullptr;

namespace {

// Register numbers.
constexpr uint8_t kMode1 = 0x00;
constexpr uint8_t kMode2 = 0x01;
// LEDOUT0-LEDOUT3 sit at 0x02-0x05, four channels to a register; cmbLEDOUTChange adds the group
// number 0-3.
constexpr uint8_t kLedOut0 = 0x02;
constexpr uint8_t kGrpPwm = 0x08;
constexpr uint8_t kGrpFreq = 0x09;
// PWM0-PWM15 run from 0x0A to 0x19; channel 15 writes 0x0A + 15 = 0x19.
constexpr uint8_t kPwm0 = 0x0A;
// IREF0-IREF15 run from 0x22 to 0x31, one byte per channel, and each gain spin carries its own
// register in its Tag.
constexpr uint8_t kIref0 = 0x22;
constexpr uint8_t kOffset = 0x3A;
constexpr uint8_t kSubadr1 = 0x3B; // SUBADR2, SUBADR3, ALLCALLADR follow
// Written only by the PWMALL slider and the IREFALL spin; no other control reads these two bytes
// back.
constexpr uint8_t kPwmAll = 0x42;
constexpr uint8_t kIrefAll = 0x43;
// All four channel loops run to this count, and channels[t] must stay channel t, because
// trbDCChange derives the register from the index.
constexpr int kChannels = 16;

// The panel's start values; every other register starts at 0.
constexpr uint8_t kMode1Start = 0x89;
constexpr uint8_t kMode2Start = 0x05;
constexpr uint8_t kGrpPwmStart = 0xFF;
constexpr uint8_t kOffsetStart = 0x08;
// Copied into 0x3B-0x3E in this order (SUBADR1-3, then ALLCALLADR) by resetRegisters.
constexpr uint8_t kSubaddressStart[] = {0xEC, 0xEC, 0xEC, 0xE0};

// A mode box: its register (MODE1 or MODE2), bit and the captions of its
// checked and unchecked states.
struct ModeBit {
    // Must equal the objectName of a box built in buildModes, since modeBit finds the entry by
    // comparing names.
    const char* name;
    uint8_t reg;
    uint8_t bit;
    // Both captions are UTF-8 text shown by the box; on matches a set bit, off a clear one.
    const char* on;
    const char* off;
};

// As a click (and the start state) shows them.
constexpr ModeBit kModeBits[] = {
    {"chbSleep", kMode1, 0x10, "Low power mode. Oscillator off.", "Normal mode"},
    {"chbSUB1", kMode1, 0x08, "Responds to subaddress 1", "Does not respond to subaddress 1"},
    {"chbSUB2", kMode1, 0x04, "Responds to subaddress 2", "Does not respond to subaddress 2"},
    {"chbSUB3", kMode1, 0x02, "Responds to subaddress 3", "Does not respond to subaddress 3"},
    {"chbAllCall", kMode1, 0x01, "Responds to All Call addresses",
     "Does not respond to All Call addresses"},
    {"chbOverTemp", kMode2, 0x80, "Over Temperature", "Temperature O.K."},
    {"chbGroupControl", kMode2, 0x20, "Group control = blinking", "Group control = dimming"},
    {"chbOCH", kMode2, 0x08, "Outputs change on ACK", "Outputs changed on STOP"},
    {"chbFault", kMode2, 0x40, "Start fault test", "Fault test complete"},
};
// As Read MODE2 shows them.
constexpr ModeBit kMode2Read[] = {
    {"chbOverTemp", kMode2, 0x80, "Over Temperature", "Temperature O.K."},
    {"chbFault", kMode2, 0x40, "Start fault test", "Fault test complete."},
    {"chbGroupControl", kMode2, 0x20, "Group control = blinking", "Group control = dimming"},
    {"chbOCH", kMode2, 0x08, "Outputs changed on ACK", "Outputs changed on STOP"},
};

// Linear search over kModeBits only. A box whose name is not in that table reaches Q_UNREACHABLE,
// so every box passed here must have been named from the table.
const ModeBit& modeBit(const QObject* box) {
    for (const ModeBit& m : kModeBits)
        if (box->objectName() == QLatin1String(m.name)) return m;
    Q_UNREACHABLE();
}

// MODE1 at 0x89 gives "Mode 1 = 0x" followed by widgets::hex2's text for 0x89; any other register
// number is titled as Mode 2.
QString modeTitle(uint8_t reg, uint8_t value) {
    return (reg == kMode1 ? QStringLiteral("Mode 1 = 0x") : QStringLiteral("Mode 2 = 0x")) +
           widgets::hex2(value);
}

// A spin edit whose value changes by its arrows only.
QSpinBox* arrowSpin(QWidget* parent, const QString& name, int maximum) {
    // Range is 0 to maximum. The caller sets the first value before connecting valueChanged, so
    // that value writes nothing.
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    // A read-only line edit stops typed values, but the arrows and step keys still change the
    // value and emit valueChanged.
    if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
    return spin;
}

void resetRegisters() {
    // Everything is zeroed first, so registers without a start value, such as PWM, IREF and
    // LEDOUT, begin at 0.
    PCA9955Registers = {};
    PCA9955Registers[kMode1] = kMode1Start;
    PCA9955Registers[kMode2] = kMode2Start;
    PCA9955Registers[kGrpPwm] = kGrpPwmStart;
    PCA9955Registers[kOffset] = kOffsetStart;
    // Four bytes, SUBADR1 through ALLCALLADR, starting at 0x3B.
    for (size_t i = 0; i < 4; ++i)
        PCA9955Registers[kSubadr1 + i] = kSubaddressStart[i];
}

// The lambda clears the image to all zeros rather than the start values; the constructor's
// resetRegisters restores those.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9955), {{.item = "mnuPCA9955"}}, [] { PCA9955Registers = {}; }};

} // namespace

TfrmPCA9955::TfrmPCA9955(QWidget* parent) : TPanelForm(parent) {
    setWindowTitle(QStringLiteral("PCA9955 Sixteen-bit Constant Current LED drivers"));
    // Must come before the builders, which read the image for box states, group titles and
    // subaddress values.
    resetRegisters();
    // The builders cast this panel's layout to QVBoxLayout to append rows, so it has to exist
    // before buildTop runs.
    auto* layout = new QVBoxLayout(this);
    led::fileMenu(this, {}, [this] { FormClose(); });
    buildTop(this);
    buildModes(this);
    buildPages(this);
    layout->addStretch();
    (new widgets::HexKeyFilter(this))->install();
    // Ties frmPCA9955 to this panel, the same pointer the menu registration was given.
    bindFormVariable(frmPCA9955);
    showAsChild();
}

TfrmPCA9955::~TfrmPCA9955() = default;

// ---- Building

void TfrmPCA9955::buildTop(QWidget* panel) {
    // Auto Write starts checked, as its caption says.
    QHBoxLayout* top = led::addressRow(panel, "Device Address", edtAddress, chbAutoWrite);
    top->addStretch();
    // Relies on the QVBoxLayout that the constructor installed on the panel.
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(top);
    // Leaving the address edit rewrites its text with the low bit cleared.
    connect(edtAddress, &widgets::HexEdit::exited, this, &TfrmPCA9955::edtAddressExit);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmPCA9955::chbAutoWriteClick);
}

widgets::HtmlCheckBox* TfrmPCA9955::modeBox(QGroupBox* group, const char* name, bool clickable) {
    auto* box = new widgets::HtmlCheckBox(group);
    // The name is set before modeBit is called, because the lookup goes by objectName.
    box->setObjectName(QString::fromLatin1(name));
    const ModeBit& m = modeBit(box);
    // With MODE1 at 0x89, SUB1 (0x08) and AllCall (0x01) start checked while Sleep, SUB2 and SUB3
    // start unchecked; MODE2 at 0x05 leaves all four of its boxes unchecked.
    const bool on = (PCA9955Registers[m.reg] & m.bit) != 0;
    box->show(on, QString::fromUtf8(on ? m.on : m.off));
    group->layout()->addWidget(box);
    if (clickable) {
        connect(box, &QCheckBox::clicked, this, [this, box] { modeBoxClick(box); });
    } else {
        // A read-only box gets no click connection, so it changes only through btnReadMode2Click.
        box->setReadOnly(true);
    }
    return box;
}

void TfrmPCA9955::buildModes(QWidget* panel) {
    auto* row = new QHBoxLayout;
    grbMode1 = new QGroupBox(modeTitle(kMode1, PCA9955Registers[kMode1]), panel);
    grbMode1->setObjectName(QStringLiteral("grbMode1"));
    // The layout is installed on the group so that modeBox's group->layout()->addWidget finds it.
    new QVBoxLayout(grbMode1);
    lblAutoIncrement = new QLabel(QStringLiteral("Auto-Increment: All registers"), grbMode1);
    lblAutoIncrement->setObjectName(QStringLiteral("lblAutoIncrement"));
    grbMode1->layout()->addWidget(lblAutoIncrement);
    chbSleep = modeBox(grbMode1, "chbSleep");
    chbSUB1 = modeBox(grbMode1, "chbSUB1");
    chbSUB2 = modeBox(grbMode1, "chbSUB2");
    chbSUB3 = modeBox(grbMode1, "chbSUB3");
    chbAllCall = modeBox(grbMode1, "chbAllCall");
    row->addWidget(grbMode1);

    grbMode2 = new QGroupBox(modeTitle(kMode2, PCA9955Registers[kMode2]), panel);
    grbMode2->setObjectName(QStringLiteral("grbMode2"));
    new QVBoxLayout(grbMode2);
    // The chip's over-temperature state: shown, never set by the user.
    chbOverTemp = modeBox(grbMode2, "chbOverTemp", false);
    chbGroupControl = modeBox(grbMode2, "chbGroupControl");
    chbOCH = modeBox(grbMode2, "chbOCH");
    chbFault = modeBox(grbMode2, "chbFault");
    btnReadMode2 = new QPushButton(QStringLiteral("Read"), grbMode2);
    btnReadMode2->setObjectName(QStringLiteral("btnReadMode2"));
    grbMode2->layout()->addWidget(btnReadMode2);
    // Kept as a Binding so that btnReadMode2Click can detach it for the length of the read.
    readMode2Binding_ = widgets::Binding(btnReadMode2, &QPushButton::clicked, this,
                                         [this] { btnReadMode2Click(); });
    row->addWidget(grbMode2);

    std::array<uint8_t, 4> values{};
    // The four current subaddress bytes at 0x3B-0x3E become the edits' start texts.
    std::copy_n(PCA9955Registers.begin() + kSubadr1, 4, values.begin());
    // The register list passed here follows kSubadr1 onward, so each edit's register is a
    // consecutive number from 0x3B; edtSUBADRChange writes to the edit's Tag.
    QGroupBox* group = led::subaddressGroup(
        panel, values, {kSubadr1, kSubadr1 + 1, kSubadr1 + 2, kSubadr1 + 3},
        [this](widgets::HexEdit* edit) { edtSUBADRChange(edit); }, subaddressEdits);
    row->addWidget(group);
    row->addStretch();
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
}

void TfrmPCA9955::buildPages(QWidget* panel) {
    pagRegisters = new QTabWidget(panel);
    pagRegisters->setObjectName(QStringLiteral("pagRegisters"));
    constexpr const char* kPwmPages[] = {" PWM 0 to 7 ", "PWM 8 to 15"};
    for (int p = 0; p < 2; ++p) {
        auto* page = new QWidget(pagRegisters);
        // Names the pages tabPWM0 and tabPWM8 after their first channel.
        page->setObjectName(led::numbered("tabPWM", p * 8));
        auto* grid = new QGridLayout(page);
        grid->setHorizontalSpacing(20);
        for (int t = p * 8; t < p * 8 + 8; ++t) {
            led::LedChannel c = led::channelColumn(page, t);
            c.slider->setTickPosition(QSlider::TicksRight);
            c.slider->setTickInterval(16);
            // Grid column t - p * 8 runs 0-7 on both pages; channel 11, for example, sits in
            // column 3 of the second page.
            led::placeChannel(grid, t - p * 8, c);
            // The index is captured by value. Because channels is filled in t order,
            // trbDCChange(t) finds this same column at channels[t].
            connect(c.slider, &QSlider::valueChanged, this, [this, t] { trbDCChange(t); });
            channels.push_back(c);
        }
        grid->setColumnStretch(8, 1);
        pagRegisters->addTab(page, QString::fromLatin1(kPwmPages[p]));
    }
    // Each call appends a tab, so the call order below sets the tab order after the two PWM pages.
    auto page = [this](const char* name, const char* title) {
        auto* widget = new QWidget(pagRegisters);
        widget->setObjectName(QString::fromLatin1(name));
        pagRegisters->addTab(widget, QString::fromLatin1(title));
        return widget;
    };
    buildGain(page("tabGain", "Output Gain"));
    buildLedOut(page("tabLEDOUT", "LEDOUT"));
    buildOther(page("tabOther", "Other"));
    static_cast<QVBoxLayout*>(panel->layout())->addWidget(pagRegisters);
}

void TfrmPCA9955::buildGain(QWidget* page) {
    auto* grid = new QGridLayout(page);
    for (int t = 0; t < kChannels; ++t) {
        QSpinBox* spin = arrowSpin(page, led::numbered("spnIREF", t), 255);
        // The register number rides along as the Tag, so spnIREFChange needs no table: channel 5
        // writes 0x27.
        spin->setProperty("Tag", kIref0 + t);
        spin->setMinimumWidth(64);
        // Two columns of eight, each a label and its spin edit, 44 pixels apart.
        const int column = 3 * (t / 8);
        // Channel t goes to row t % 8; channels 8-15 start at column 3, so channel 9 puts its
        // label in row 1, column 3, and its spin in column 4.
        grid->addWidget(new QLabel(led::numbered("IREF", t), page), t % 8, column);
        grid->addWidget(spin, t % 8, column + 1);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] { spnIREFChange(spin); });
        irefSpins.push_back(spin);
    }
    // Column 2 stays empty and serves as the 44-pixel gap between the two blocks.
    grid->setColumnMinimumWidth(2, 44);
    grid->setColumnStretch(5, 1);
}

void TfrmPCA9955::buildLedOut(QWidget* page) {
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < kChannels; ++i) {
        auto* list = new QComboBox(page);
        list->setObjectName(led::numbered("cmbLED", i));
        led::fillLedOutItems(list, i, true);
        // activated fires only on a user choice, so this start index writes nothing.
        list->setCurrentIndex(0);
        // Row i / 4 holds the four channels of one LEDOUT register, and column i % 4 gives the
        // channel's place within it.
        grid->addWidget(list, i / 4, i % 4);
        const int group = i / 4;
        // A choice repacks all four combos of its row; channels 8-11, for example, write LEDOUT2
        // at 0x04.
        connect(list, &QComboBox::activated, this, [this, group] { cmbLEDOUTChange(group); });
        ledCombos.push_back(list);
    }
    grid->setRowStretch(4, 1);
}

void TfrmPCA9955::buildOther(QWidget* page) {
    auto* grid = new QGridLayout(page);
    // Each slider covers 0-255 and takes its first value here, before the connections made at the
    // end of this method, so start values are never written.
    auto slider = [page, grid](int line, const char* title, const char* name, int value) {
        auto* s = new QSlider(Qt::Horizontal, page);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 255);
        s->setValue(value);
        s->setMinimumWidth(200);
        grid->addWidget(new QLabel(QString::fromLatin1(title), page), line, 0);
        grid->addWidget(s, line, 1);
        return s;
    };
    auto shown = [page, grid](int line, int column, const QString& text, const char* name) {
        QLabel* label = led::sunken(text, page, name);
        label->setMinimumWidth(column == 2 ? 40 : 110);
        grid->addWidget(label, line, column, 1, line == 3 ? 2 : 1);
        return label;
    };
    // Starts at 0xFF to match the GRPPWM byte set by resetRegisters.
    trbGRPPWM = slider(0, "GRPPWM", "trbGRPPWM", kGrpPwmStart);
    lblGRPPWM = shown(0, 2, led::hexLabel(kGrpPwmStart), "lblGRPPWM");
    // The start text is 255/256 written as a percentage, 99.61.
    edtGRPPWM = shown(0, 3, QStringLiteral("99.61%"), "edtGRPPWM");
    trbGRPFREQ = slider(1, "GRPFREQ", "trbGRPFREQ", 0);
    lblGRPFREQ = shown(1, 2, QStringLiteral("0x00"), "lblGRPFREQ");
    edtGRPFREQ = shown(1, 3, QStringLiteral("0.04 sec"), "edtGRPFREQ");
    trbPWM_All = slider(2, "PWMALL", "trbPWM_All", 0);
    lblPWM = shown(2, 2, QStringLiteral("0x00"), "lblPWM");
    lblPWM_All = shown(2, 3, QStringLiteral("0.00%"), "lblPWM_All");

    // OFFSET accepts 0-15 only.
    spnOffset = arrowSpin(page, QStringLiteral("spnOffset"), 15);
    spnOffset->setValue(kOffsetStart); // before the handler: nothing is written
    grid->addWidget(new QLabel(QStringLiteral("OFFSET"), page), 3, 0);
    grid->addWidget(spnOffset, 3, 1, Qt::AlignLeft);
    lblOffset = shown(3, 2, led::offsetText(kOffsetStart, led::decimalSeparator()), "lblOffset");
    // No label shows IREFALL's value; only the spin holds it.
    spnIREFALL = arrowSpin(page, QStringLiteral("spnIREFALL"), 255);
    grid->addWidget(new QLabel(QStringLiteral("IREFALL"), page), 4, 0);
    grid->addWidget(spnIREFALL, 4, 1, Qt::AlignLeft);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);

    // Connected last, so the values set above have not called any handler.
    connect(trbGRPPWM, &QSlider::valueChanged, this, &TfrmPCA9955::trbGRPPWMChange);
    connect(trbGRPFREQ, &QSlider::valueChanged, this, &TfrmPCA9955::trbGRPFREQChange);
    connect(trbPWM_All, &QSlider::valueChanged, this, &TfrmPCA9955::trbPWM_AllChange);
    connect(spnOffset, &QSpinBox::valueChanged, this, &TfrmPCA9955::spnOffsetChange);
    connect(spnIREFALL, &QSpinBox::valueChanged, this, &TfrmPCA9955::spnIREFALLChange);
}

// ---- Transfers

std::optional<uint8_t> TfrmPCA9955::writeByte(uint8_t reg, uint8_t value) {
    uint8_t address = 0;
    // An address that does not parse yields no status, so store never turns Auto Write off for it.
    if (!hexValue(edtAddress->text(), address)) return std::nullopt;
    PanelHost* host = panelHost();
    // The low bit is cleared before sending: an address typed as D3 goes out as 0xD2. With no host
    // the status is stHardwareNotDetected.
    return host ? host->I2CWriteByte(address & 0xFE, reg, value) : uint8_t(stHardwareNotDetected);
}

void TfrmPCA9955::store(uint8_t reg, uint8_t value, bool failureTurnsOff) {
    // The image is updated whether or not Auto Write is on, so a later Read or mode click starts
    // from this value.
    PCA9955Registers[reg] = value;
    if (!chbAutoWrite->isChecked()) return;
    const std::optional<uint8_t> status = writeByte(reg, value);
    // Auto Write goes off only when the caller asks for it, a status exists, and that status is
    // not success.
    if (failureTurnsOff && status && *status != stTransmissionSuccessful) ResetAutoWrite();
}

void TfrmPCA9955::ResetAutoWrite() {
    // setChecked from code emits no clicked signal, so chbAutoWriteClick does not run and the
    // caption is set here.
    chbAutoWrite->setChecked(false);
    chbAutoWrite->setText(QStringLiteral("Auto Write Off"));
}

// ---- Handlers

void TfrmPCA9955::dutySlider(const QSlider* slider, QLabel* hex, QLabel* duty, const char* suffix,
                             uint8_t reg) {
    // The GRPPWM and PWMALL sliders span 0-255, so the cast keeps their value whole.
    const auto v = static_cast<uint8_t>(slider->value());
    hex->setText(led::hexLabel(v));
    duty->setText(led::dutyText(v, suffix, led::decimalSeparator()));
    store(reg, v, true);
}

void TfrmPCA9955::trbDCChange(int channel) {
    const led::LedChannel& c = channels[size_t(channel)];
    // Channel 15 stores register 0x0A + 15 = 0x19.
    dutySlider(c.slider, c.hex, c.duty, "%", static_cast<uint8_t>(kPwm0 + channel));
}

void TfrmPCA9955::spnIREFChange(QSpinBox* spin) {
    // The Tag was set in buildGain to 0x22 plus the channel.
    store(static_cast<uint8_t>(spin->property("Tag").toInt()), static_cast<uint8_t>(spin->value()),
          true);
}

void TfrmPCA9955::spnIREFALLChange() {
    store(kIrefAll, static_cast<uint8_t>(spnIREFALL->value()), true);
}

void TfrmPCA9955::spnOffsetChange() {
    const auto v = static_cast<uint8_t>(spnOffset->value());
    // The text is refreshed before store, so it changes even when nothing is written.
    lblOffset->setText(led::offsetText(v, led::decimalSeparator()));
    store(kOffset, v, true);
}

void TfrmPCA9955::trbGRPPWMChange() {
    // The group value's text has a blank before its "%".
    dutySlider(trbGRPPWM, lblGRPPWM, edtGRPPWM, " %", kGrpPwm);
}

void TfrmPCA9955::trbGRPFREQChange() {
    // The group-frequency slider shares the hex label but shows a period instead of a percentage.
    const auto v = static_cast<uint8_t>(trbGRPFREQ->value());
    lblGRPFREQ->setText(led::hexLabel(v));
    edtGRPFREQ->setText(led::periodText(v, led::decimalSeparator()));
    store(kGrpFreq, v, true);
}

void TfrmPCA9955::trbPWM_AllChange() {
    dutySlider(trbPWM_All, lblPWM, lblPWM_All, "%", kPwmAll);
}

void TfrmPCA9955::cmbLEDOUTChange(int group) {
    std::array<int, 4> fields{};
    for (int k = 0; k < 4; ++k)
        fields[size_t(k)] = std::max(0, ledCombos[size_t(group * 4 + k)]->currentIndex());
    // LEDOUT failures never turn Auto Write off.
    store(static_cast<uint8_t>(kLedOut0 + group), led::packLedOut(fields), false);
}

void TfrmPCA9955::modeBoxClick(widgets::HtmlCheckBox* box) {
    const ModeBit& m = modeBit(box);
    // Starting from the stored byte keeps the register's other bits. Unchecking SUB1 with MODE1 at
    // 0x89 gives 0x81, titled "Mode 1 = 0x81".
    uint8_t value = PCA9955Registers[m.reg];
    value = box->isChecked() ? uint8_t(value | m.bit) : uint8_t(value & ~m.bit);
    box->setCaption(QString::fromUtf8(box->isChecked() ? m.on : m.off));
    (m.reg == kMode1 ? grbMode1 : grbMode2)->setTitle(modeTitle(m.reg, value));
    store(m.reg, value, false);
}

void TfrmPCA9955::edtSUBADRChange(widgets::HexEdit* edit) {
    // Only a full two-digit entry is stored, so the first typed digit of a pair writes nothing.
    if (edit->text().size() != 2) return;
    uint8_t value = 0;
    if (!hexValue(edit->text(), value)) return;
    store(static_cast<uint8_t>(edit->Tag), value, false);
}

void TfrmPCA9955::btnReadMode2Click() {
    // The button's binding is detached until this handler returns.
    widgets::Detached guard(readMode2Binding_);
    uint8_t address = 0;
    if (!hexValue(edtAddress->text(), address)) return;
    std::array<uint8_t, 2> reply{};
    // One byte is read from MODE2 at the address with its low bit cleared; the answer arrives in
    // reply[1].
    const transfer::Result t = transfer::exchange(regio::readFrame(address & 0xFE, kMode2, 1),
                                                  reply, stHardwareNotDetected);
    // The status is shown whether the read worked or not.
    if (PanelHost* host = panelHost()) host->ErrorMessage(t.status);
    // Only the chip's own answer is shown; the stored MODE2 stays as it was.
    if (t.status != stTransmissionSuccessful) return;
    const uint8_t mode2 = reply[1];
    // The title is built here instead of by modeTitle, and PCA9955Registers is left unchanged, so
    // the next MODE2 box click starts again from the stored byte.
    grbMode2->setTitle(QStringLiteral("Mode2 = 0x") + widgets::hex2(mode2));
    for (const ModeBit& m : kMode2Read) {
        // Each of the four names was created in buildModes, so every lookup finds its box.
        auto* box = findChild<widgets::HtmlCheckBox*>(QString::fromLatin1(m.name));
        const bool on = (mode2 & m.bit) != 0;
        box->show(on, QString::fromUtf8(on ? m.on : m.off));
    }
}

void TfrmPCA9955::edtAddressExit() {
    uint8_t value = 0;
    // An address that parses is shown with its low bit cleared, D3 becoming D2; text that does not
    // parse is left as typed.
    if (hexValue(edtAddress->text(), value)) edtAddress->setText(widgets::hex2(value & 0xFE));
}

void TfrmPCA9955::chbAutoWriteClick() {
    // Runs only on a user click; ResetAutoWrite sets its own caption.
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                                    : QStringLiteral("Auto Write Off"));
}
