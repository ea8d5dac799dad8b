/*
 * Builds and runs the window of one PWM LED driver chip described by a LedDriverDef: the address
 * row, the MODE1 and MODE2 boxes, the subaddress edits, a duty slider per channel, the group
 * sliders and the LEDOUT lists, laid out in one row or across tabs when def_.pages is given. Each
 * control handler updates its read-out, stores the byte in def_.image when there is one and, with
 * Auto Write on, writes that single register, turning Auto Write off on failure by the def's
 * rules. The MODE bytes live in def_.mode1 and def_.mode2 when these are set. Read All loads every
 * register through UpdateControls, Write All sends the kept image or one GetRegisterData composes,
 * and a successful software reset reloads the power-on state.
 */
#include "i2c/panels/led/led_driver_panel.h"

#include "i2c/panels/led/led_panel_parts.h"

#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "platform/widgets/key_filter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using led::decimalSeparator;
using led::kInvert;
using led::kOchClick;
using led::kOchRead;
using led::kOutdrv;
using led::kOutneItems;
using led::ModeCaptions;
using led::numbered;
using led::sunken;

// MODE1 boxes, and the MODE2 boxes whose captions do not vary by panel.
constexpr const auto& kMode1 = led::kMode1Boxes;
// ModeCaptions: object name, the MODE bit, and the captions for the box set and clear.
constexpr ModeCaptions kGroupControl{"chbGroupControl", 0x20, "Group control = blinking",
                                     "Group control = dimming"};
// Three items only, so an OUTNE value of 3 has no entry in this list.
constexpr const char* kOutneBare[] = {"00", "01", "10"};

} // namespace

TLedDriverPanel::TLedDriverPanel(const LedDriverDef& def, QWidget* parent)
    : TPanelForm(parent), def_(def) {
    setWindowTitle(QString::fromUtf8(def.caption));
    // build comes first so the shared MODE bytes and the image are set only once every control
    // exists.
    build();
    // The panel's start state: MODE1 0x91 and MODE2 0x05.
    if (def_.mode1) *def_.mode1 = led::kMode1PowerOn;
    if (def_.mode2) *def_.mode2 = led::kMode2PowerOn;
    if (!def_.image.empty()) {
        const auto image = led::powerOnImage(def_.map);
        // Copies only as many power-on bytes as the caller's image holds; that image must not
        // exceed the 64-byte power-on array.
        std::copy_n(image.begin(), def_.image.size(), def_.image.begin());
    }
    (new widgets::HexKeyFilter(this))->install();
}

TLedDriverPanel::~TLedDriverPanel() = default;

// ---- Building

void TLedDriverPanel::build() {
    // The vertical layout must be set on the panel before buildChannels, which casts layout() back
    // to a QVBoxLayout and appends to it.
    auto* layout = new QVBoxLayout(this);
    buildMenu();

    QHBoxLayout* top = led::addressRow(this, "Slave Address", edtAddress, chbAutoWrite);
    btnReadAll = new QPushButton(QStringLiteral("Read All"), this);
    btnReadAll->setObjectName(QStringLiteral("btnReadAll"));
    btnWriteAll = new QPushButton(QStringLiteral("Write All"), this);
    btnWriteAll->setObjectName(QStringLiteral("btnWriteAll"));
    top->addWidget(btnReadAll);
    top->addWidget(btnWriteAll);
    btnReset = new QPushButton(QString::fromUtf8(def_.resetCaption), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setToolTip(QStringLiteral("Send Reset"));
    // Without tab pages the reset button sits in its own "Software Reset" group; with pages it
    // stands bare in the address row.
    if (def_.pages.empty()) {
        auto* group = new QGroupBox(QStringLiteral("Software Reset"), this);
        (new QHBoxLayout(group))->addWidget(btnReset);
        top->addWidget(group);
    } else {
        top->addWidget(btnReset);
    }
    top->addStretch();
    layout->addLayout(top);

    auto* modes = new QHBoxLayout;
    layout->addLayout(modes);
    // buildMode creates grbMode1 and grbMode2, so it must run before they are added to the row.
    buildMode();
    modes->addWidget(grbMode1);
    modes->addWidget(grbMode2);
    modes->addWidget(buildSubaddresses());

    buildChannels();
    layout->addStretch();

    connect(edtAddress, &widgets::HexEdit::exited, this, &TLedDriverPanel::edtAddressExit);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TLedDriverPanel::chbAutoWriteClick);
    // The three buttons go through Bindings so each handler can hold a widgets::Detached guard
    // over its own binding while it runs.
    readAllBinding_ =
        widgets::Binding(btnReadAll, &QPushButton::clicked, this, [this] { btnReadAllClick(); });
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteAllClick(); });
    resetBinding_ = widgets::Binding(btnReset, &QPushButton::clicked, this,
                                     [this] { btnSoftwareResetClick(); });
}

void TLedDriverPanel::buildMenu() {
    // A def without an export header gets no File menu at all.
    if (!def_.exportHeader) return;
    led::fileMenu(
        this, [this] { mnuExportClick(); }, [this] { FormClose(); });
}

void TLedDriverPanel::buildMode() {
    // The title and the box states start at the power-on 0x91 because the constructor sets the
    // shared MODE1 byte to that same value.
    grbMode1 = new QGroupBox(QStringLiteral("Mode 1 = 0x91"), this);
    grbMode1->setObjectName(QStringLiteral("grbMode1"));
    auto* m1 = new QVBoxLayout(grbMode1);
    lblAutoIncrement = new QLabel(QStringLiteral("Auto-Increment: All registers"), grbMode1);
    lblAutoIncrement->setObjectName(QStringLiteral("lblAutoIncrement"));
    m1->addWidget(lblAutoIncrement);
    // Adds to the group's layout, so m1 and m2 must exist before the first box is made.
    auto makeBox = [this](QGroupBox* group, const char* name, bool on, const QString& caption) {
        auto* box = new widgets::HtmlCheckBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->show(on, caption);
        group->layout()->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box] { modeBoxClick(box); });
        return box;
    };
    const uint8_t start1 = led::kMode1PowerOn;
    widgets::HtmlCheckBox* boxes1[5] = {};
    for (size_t i = 0; i < 5; ++i) {
        const ModeCaptions& c = kMode1[i];
        const bool on = (start1 & c.bit) != 0;
        QString caption = QString::fromUtf8(on ? c.on : c.off);
        // The first kMode1 entry is the box that becomes chbSleep; a def's sleepStart replaces its
        // power-on caption.
        if (i == 0 && def_.sleepStart) caption = QString::fromUtf8(def_.sleepStart);
        boxes1[i] = makeBox(grbMode1, c.name, on, caption);
    }
    chbSleep = boxes1[0];
    chbSUB1 = boxes1[1];
    chbSUB2 = boxes1[2];
    chbSUB3 = boxes1[3];
    chbAllCall = boxes1[4];

    grbMode2 = new QGroupBox(QStringLiteral("Mode 2 = 0x05"), this);
    grbMode2->setObjectName(QStringLiteral("grbMode2"));
    auto* m2 = new QVBoxLayout(grbMode2);
    // The MODE2 boxes start unchecked with their clear captions.
    chbGroupControl = makeBox(grbMode2, kGroupControl.name, false, kGroupControl.off);
    chbINVRT = makeBox(grbMode2, kInvert.name, false, kInvert.off);
    chbOCH = makeBox(grbMode2, kOchClick.name, false, kOchClick.off);
    // Without mode2Controls neither the OUTDRV box nor the OUTNE list is made; showMode2 skips
    // both then.
    if (!def_.mode2Controls) return;
    chbOUTDRV = makeBox(grbMode2, "chbOUTDRV", true, QString::fromUtf8(def_.outdrvOn));
    auto* outne = new QHBoxLayout;
    outneLabel_ = new QLabel(QStringLiteral("OUTNE"), grbMode2);
    cmbOUTNE = new QComboBox(grbMode2);
    cmbOUTNE->setObjectName(QStringLiteral("cmbOUTNE"));
    for (const char* item : def_.outneBare ? std::span<const char* const>(kOutneBare)
                                           : std::span<const char* const>(kOutneItems))
        cmbOUTNE->addItem(QString::fromUtf8(item));
    // Index 1 matches the low two bits of the power-on MODE2 0x05.
    cmbOUTNE->setCurrentIndex(1);
    outne->addWidget(outneLabel_);
    outne->addWidget(cmbOUTNE, 1);
    m2->addLayout(outne);
    // The side label goes and comes with its list.
    cmbOUTNE->installEventFilter(this);
    // activated comes only from the user's choice, so showMode2 setting the index after a read
    // writes nothing back.
    connect(cmbOUTNE, &QComboBox::activated, this, &TLedDriverPanel::cmbOUTNEChange);
}

bool TLedDriverPanel::eventFilter(QObject* watched, QEvent* event) {
    // Hiding or showing the list hides or shows its OUTNE label; the event still goes on to the
    // base filter.
    if (watched == cmbOUTNE && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        outneLabel_->setVisible(!cmbOUTNE->isHidden());
    return TPanelForm::eventFilter(watched, event);
}

QGroupBox* TLedDriverPanel::buildSubaddresses() {
    std::array<int, 4> registers{};
    for (int i = 0; i < 4; ++i)
        registers[size_t(i)] = def_.map.subaddress(i);
    std::array<widgets::HexEdit*, 4> edits{};
    QGroupBox* group = led::subaddressGroup(
        this, led::kSubaddressPowerOn, registers,
        [this](widgets::HexEdit* edit) { edtSUBADRChange(edit); }, edits);
    // edtSUBADRChange later takes an edit's register from its Tag.
    subaddressEdits.assign(edits.begin(), edits.end());
    return group;
}

led::LedChannel TLedDriverPanel::makeChannel(QWidget* page, int channel) {
    led::LedChannel c = led::channelColumn(page, channel);
    c.slider->setMinimumHeight(120);
    // valueChanged also fires when code sets the slider, so UpdateControls and showPowerOn run
    // trbDCChange for each channel too.
    connect(c.slider, &QSlider::valueChanged, this, [this, channel] { trbDCChange(channel); });
    return c;
}

void TLedDriverPanel::buildChannels() {
    // The QVBoxLayout that build set on the panel.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    const int n = def_.map.channels;
    if (def_.pages.empty()) {
        auto* row = new QHBoxLayout;
        auto* pwm = new QGroupBox(QStringLiteral("PWM"), this);
        auto* grid = new QGridLayout(pwm);
        for (int i = 0; i < n; ++i) {
            channels.push_back(makeChannel(pwm, i));
            led::placeChannel(grid, i, channels.back());
        }
        row->addWidget(pwm);
        // The group sliders and the LED outputs share the column beside.
        auto* right = new QVBoxLayout;
        auto* group = new QGroupBox(QStringLiteral("Group Control"), this);
        buildGroup(group);
        right->addWidget(group);
        buildLedOut(this);
        right->addWidget(grbLEDOUT);
        row->addLayout(right, 1);
        outer->addLayout(row);
        return;
    }
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pagRegisters"));
    // Eight channels per tab; def_.pages needs channelPages + 2 captions. For 16 channels: pages 0
    // and 1 hold PWM, pages[2] the group tab, pages[3] the LEDOUT tab.
    const int channelPages = (n + 7) / 8;
    for (int p = 0; p < channelPages; ++p) {
        auto* page = new QWidget(pages);
        page->setObjectName(led::numbered("tabPWM", p * 8));
        auto* grid = new QGridLayout(page);
        for (int i = p * 8; i < std::min(n, p * 8 + 8); ++i) {
            channels.push_back(makeChannel(page, i));
            led::placeChannel(grid, i - p * 8, channels.back());
        }
        // The stretch after column 7 keeps a page of fewer than eight channels packed to the left.
        grid->setColumnStretch(8, 1);
        pages->addTab(page, QString::fromUtf8(def_.pages[size_t(p)]));
    }
    auto* group = new QWidget(pages);
    group->setObjectName(QStringLiteral("tabGroup"));
    buildGroup(group);
    pages->addTab(group, QString::fromUtf8(def_.pages[size_t(channelPages)]));
    auto* leds = new QWidget(pages);
    leds->setObjectName(QStringLiteral("tabLEDOUT"));
    buildLedOut(leds);
    (new QVBoxLayout(leds))->addWidget(grbLEDOUT);
    pages->addTab(leds, QString::fromUtf8(def_.pages[size_t(channelPages) + 1]));
    outer->addWidget(pages);
}

void TLedDriverPanel::buildGroup(QWidget* page) {
    auto* grid = new QGridLayout(page);
    // GRPPWM starts at 0xFF, whose duty is 255/256, "99.61%".
    trbGRPPWM = led::sliderRow(page, grid, 0, "GRPPWM", led::kGrpPwmPowerOn, lblGRPPWM, "lblGRPPWM",
                               edtGRPPWM, "edtGRPPWM", QStringLiteral("99.61%"));
    trbGRPPWM->setObjectName(QStringLiteral("trbGRPPWM"));
    trbGRPFREQ = led::sliderRow(page, grid, 1, "GRPFREQ", 0, lblGRPFREQ, "lblGRPFREQ", edtGRPFREQ,
                                "edtGRPFREQ", QStringLiteral("0.04 sec"));
    trbGRPFREQ->setObjectName(QStringLiteral("trbGRPFREQ"));
    connect(trbGRPPWM, &QSlider::valueChanged, this, &TLedDriverPanel::trbGRPPWMChange);
    connect(trbGRPFREQ, &QSlider::valueChanged, this, &TLedDriverPanel::trbGRPFREQChange);
    // The CHASE spin box and button exist only for maps with a CHASE register; the other handlers
    // test spnChase before using it.
    if (def_.map.chase) {
        spnChase = new QSpinBox(page);
        spnChase->setObjectName(QStringLiteral("spnChase"));
        led::userRange(spnChase, led::kChaseMax);
        btnSendChase = new QPushButton(QStringLiteral("Send Chase"), page);
        btnSendChase->setObjectName(QStringLiteral("btnSendChase"));
        grid->addWidget(new QLabel(QStringLiteral("Chase Sequence"), page), 2, 0);
        grid->addWidget(spnChase, 2, 1, Qt::AlignLeft);
        grid->addWidget(btnSendChase, 2, 2, 1, 2);
        connect(spnChase, &QSpinBox::valueChanged, this, &TLedDriverPanel::spnChaseChange);
        chaseBinding_ = widgets::Binding(btnSendChase, &QPushButton::clicked, this,
                                         [this] { btnSendChaseClick(); });
    }
    // Row 3 stretches so the rows stay at the top of the page.
    grid->setRowStretch(3, 1);
}

void TLedDriverPanel::buildLedOut(QWidget* parent) {
    const QString title = def_.ledoutCaption ? QStringLiteral("LED Driver Outputs (LEDOUT) = 0x00")
                                             : QStringLiteral("LED Driver Outputs");
    grbLEDOUT = new QGroupBox(title, parent);
    grbLEDOUT->setObjectName(QStringLiteral("grbLEDOUT"));
    auto* grid = new QGridLayout(grbLEDOUT);
    const bool shortItems = !def_.pages.empty();
    // Four lists per row on the tab page, two otherwise; with two, LED 5 sits at row 2, column 1.
    const int columns = shortItems ? 4 : 2;
    for (int i = 0; i < def_.map.channels; ++i) {
        auto* list = new QComboBox(grbLEDOUT);
        list->setObjectName(led::numbered("cmbLED", i));
        led::fillLedOutItems(list, i, shortItems);
        list->setCurrentIndex(0);
        grid->addWidget(list, i / columns, i % columns);
        // LEDs 0 to 3 belong to LEDOUT group 0, 4 to 7 to group 1, and so on.
        const int group = i / 4;
        connect(list, &QComboBox::activated, this, [this, group] { cmbLEDOUTChange(group); });
        ledCombos.push_back(list);
    }
}

// ---- Conversions and transfers

bool TLedDriverPanel::slaveAddress(uint8_t& address) {
    // UnitByte takes the program-run byte as it is, or 0 when there is none. The edit modes parse
    // the hex text, and EditMasked also clears bit 0, so "C1" gives 0xC0.
    if (def_.address == LedAddress::UnitByte) {
        address = def_.unitAddress ? *def_.unitAddress : 0;
        return true;
    }
    if (!hexValue(edtAddress->text(), address)) return false;
    if (def_.address == LedAddress::EditMasked) address &= 0xFE;
    return true;
}

// Returns nullopt without sending when the address text does not parse; with no host the status is
// stHardwareNotDetected. Either status goes through command_.add, whose result is returned.
std::optional<uint8_t> TLedDriverPanel::writeByte(uint8_t reg, uint8_t value) {
    uint8_t address = 0;
    // A conversion error ends the operation: nothing is sent, no status.
    if (!slaveAddress(address)) return std::nullopt;
    PanelHost* host = panelHost();
    return command_.add(host ? host->I2CWriteByte(address, reg, value)
                             : uint8_t(stHardwareNotDetected));
}

void TLedDriverPanel::autoWriteFailed(std::optional<uint8_t> status, bool turnsOff) {
    // Nothing happens for nullopt or success. A failure turns Auto Write off when the caller asks
    // for it or the def sets everyFailureTurnsOff for every write.
    if (status && *status != stTransmissionSuccessful && (turnsOff || def_.everyFailureTurnsOff))
        ResetAutoWrite();
}

void TLedDriverPanel::store(uint8_t reg, uint8_t value) {
    // Registers past the end of the image, or every register when the image is empty, are only
    // shown, not kept.
    if (reg < def_.image.size()) def_.image[reg] = value;
}

uint8_t TLedDriverPanel::composedMode1() const {
    // Bit 7 is always set; each checked MODE1 box adds its bit, matched through its object name.
    uint8_t value = 0x80;
    for (const widgets::HtmlCheckBox* box : {chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall})
        for (const ModeCaptions& c : kMode1)
            if (box->objectName() == QLatin1String(c.name) && box->isChecked()) value |= c.bit;
    return value;
}

uint8_t TLedDriverPanel::composedMode2Export() const {
    // Starts from the power-on 0x05 and adds only the OCH, INVRT and group-control bits, so the
    // low bits stay at power-on whatever the OUTNE list or the OUTDRV box shows.
    uint8_t value = led::kMode2PowerOn;
    if (chbOCH->isChecked()) value |= kOchClick.bit;
    if (chbINVRT->isChecked()) value |= kInvert.bit;
    if (chbGroupControl->isChecked()) value |= kGroupControl.bit;
    return value;
}

uint8_t TLedDriverPanel::ledOut(int group) const {
    std::array<int, 4> fields{};
    for (int k = 0; k < 4; ++k)
        fields[size_t(k)] = std::max(0, ledCombos[size_t(group * 4 + k)]->currentIndex());
    return led::packLedOut(fields);
}

// ---- Handlers

void TLedDriverPanel::chbAutoWriteClick() {
    // Only the caption follows the box; the code calls this again after setting the box itself.
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                                    : QStringLiteral("Auto Write Off"));
}

void TLedDriverPanel::ResetAutoWrite() {
    // setChecked does not emit clicked, so the caption is set here directly.
    chbAutoWrite->setChecked(false);
    chbAutoWrite->setText(QStringLiteral("Auto Write Off"));
}

void TLedDriverPanel::edtAddressExit() {
    // In UnitByte mode an empty text becomes "C0" and one digit gets a leading zero ("5" becomes
    // "05"); "C1" stays "C1" in the edit while the unit byte gets 0xC0. In other modes valid text
    // is rewritten as two digits with bit 0 cleared; invalid text is left as typed.
    QString text = edtAddress->text();
    if (def_.address == LedAddress::UnitByte) {
        // The text is padded but keeps bit 0 as typed; the address does not.
        if (text.isEmpty())
            text = QStringLiteral("C0");
        else if (text.size() == 1)
            text.prepend(QLatin1Char('0'));
        edtAddress->setText(text);
        uint8_t value = 0;
        if (hexValue(text, value) && def_.unitAddress) *def_.unitAddress = value & 0xFE;
        return;
    }
    uint8_t value = 0;
    if (hexValue(text, value)) edtAddress->setText(widgets::hex2(value & 0xFE));
}

// After a read OCH takes its read captions and a set sleep box can take sleepRead; any other box
// takes the table captions for its object name, and a box in no table keeps its caption.
void TLedDriverPanel::setModeCaption(widgets::HtmlCheckBox* box, bool fromRead) {
    const bool on = box->isChecked();
    if (box == chbOUTDRV) {
        box->setCaption(QString::fromUtf8(on ? def_.outdrvOn : def_.outdrvOff));
        return;
    }
    if (box == chbOCH) {
        const ModeCaptions& c = fromRead ? kOchRead : kOchClick;
        box->setCaption(QString::fromUtf8(on ? c.on : c.off));
        return;
    }
    if (box == chbSleep && on && fromRead && def_.sleepRead) {
        box->setCaption(QString::fromUtf8(def_.sleepRead));
        return;
    }
    for (const ModeCaptions* c :
         {&kMode1[0], &kMode1[1], &kMode1[2], &kMode1[3], &kMode1[4], &kGroupControl, &kInvert})
        if (box->objectName() == QLatin1String(c->name)) {
            box->setCaption(QString::fromUtf8(on ? c->on : c->off));
            return;
        }
}

void TLedDriverPanel::modeBoxClick(widgets::HtmlCheckBox* box) {
    const bool mode1Box =
        box == chbSleep || box == chbSUB1 || box == chbSUB2 || box == chbSUB3 || box == chbAllCall;
    // A MODE2 box without mode2Controls only changes its check; the byte is composed at Write All.
    if (!mode1Box && !def_.mode2Controls) return; // the next Write All sends it
    uint8_t bit = 0;
    for (const ModeCaptions* c : {&kMode1[0], &kMode1[1], &kMode1[2], &kMode1[3], &kMode1[4],
                                  &kGroupControl, &kInvert, &kOchClick})
        if (box->objectName() == QLatin1String(c->name)) bit = c->bit;
    if (box == chbOUTDRV) bit = kOutdrv;
    uint8_t value = 0;
    // Without a shared MODE1 byte the value is rebuilt from all five boxes; otherwise the shared
    // byte is updated in place, which needs def_.mode1 for MODE1 boxes and def_.mode2 for MODE2
    // ones. If the box's bit is 0x10, clearing it turns 0x91 into 0x81.
    if (mode1Box && !def_.mode1) {
        // Composed from the five boxes; every caption follows its box.
        value = composedMode1();
        for (widgets::HtmlCheckBox* b : {chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall})
            setModeCaption(b, false);
    } else {
        uint8_t& state = mode1Box ? *def_.mode1 : *def_.mode2;
        state = box->isChecked() ? uint8_t(state | bit) : uint8_t(state & ~bit);
        value = state;
        setModeCaption(box, false);
    }
    QGroupBox* group = mode1Box ? grbMode1 : grbMode2;
    group->setTitle((mode1Box ? QStringLiteral("Mode 1 = 0x") : QStringLiteral("Mode 2 = 0x")) +
                    widgets::hex2(value));
    // Passing false leaves Auto Write on after a failed mode write unless everyFailureTurnsOff.
    if (chbAutoWrite->isChecked())
        autoWriteFailed(
            writeByte(mode1Box ? led::RegisterMap::mode1 : led::RegisterMap::mode2, value), false);
}

void TLedDriverPanel::cmbOUTNEChange() {
    uint8_t& state = *def_.mode2;
    // The list index replaces the low two bits: 0x05 with index 2 becomes 0x06.
    state = static_cast<uint8_t>((state & 0xFC) | (cmbOUTNE->currentIndex() & 3));
    grbMode2->setTitle(QStringLiteral("Mode 2 = 0x") + widgets::hex2(state));
    if (chbAutoWrite->isChecked())
        autoWriteFailed(writeByte(led::RegisterMap::mode2, state), false);
}

void TLedDriverPanel::trbDCChange(int channel) {
    const led::LedChannel& c = channels[size_t(channel)];
    const auto v = static_cast<uint8_t>(c.slider->value());
    c.hex->setText(led::hexLabel(v));
    // Without tabs the suffix is " %", on the tab pages "%"; position 64 shows "0x40" and "25.00
    // %".
    c.duty->setText(led::dutyText(v, def_.pages.empty() ? " %" : "%", led::decimalSeparator()));
    const uint8_t reg = def_.map.pwm(channel);
    store(reg, v);
    if (!chbAutoWrite->isChecked()) return;
    // A set bit of keepAutoOnChannels keeps Auto Write on after a failed write of that channel:
    // 0x03 does so for channels 0 and 1.
    const bool keepsOn = (def_.keepAutoOnChannels >> channel) & 1u;
    autoWriteFailed(writeByte(reg, v), !keepsOn);
}

void TLedDriverPanel::trbGRPPWMChange() {
    const auto v = static_cast<uint8_t>(trbGRPPWM->value());
    lblGRPPWM->setText(led::hexLabel(v));
    edtGRPPWM->setText(led::dutyText(v, " %", led::decimalSeparator()));
    store(def_.map.grppwm(), v);
    // A failed group write always turns Auto Write off.
    if (chbAutoWrite->isChecked()) autoWriteFailed(writeByte(def_.map.grppwm(), v), true);
}

void TLedDriverPanel::trbGRPFREQChange() {
    const auto v = static_cast<uint8_t>(trbGRPFREQ->value());
    lblGRPFREQ->setText(led::hexLabel(v));
    edtGRPFREQ->setText(led::periodText(v, led::decimalSeparator()));
    store(def_.map.grpfreq(), v);
    if (chbAutoWrite->isChecked()) autoWriteFailed(writeByte(def_.map.grpfreq(), v), true);
}

void TLedDriverPanel::spnChaseChange() {
    const auto v = static_cast<uint8_t>(spnChase->value());
    store(def_.map.chaseReg(), v);
    if (chbAutoWrite->isChecked()) autoWriteFailed(writeByte(def_.map.chaseReg(), v), true);
}

void TLedDriverPanel::btnSendChaseClick() {
    // Writes the CHASE value whatever Auto Write shows; a failure here never turns it off.
    widgets::Detached guard(chaseBinding_);
    writeByte(def_.map.chaseReg(), static_cast<uint8_t>(spnChase->value()));
}

void TLedDriverPanel::cmbLEDOUTChange(int group) {
    const uint8_t value = ledOut(group);
    // The title shows the byte of the group just changed.
    if (def_.ledoutCaption)
        grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x") +
                            widgets::hex2(value));
    store(def_.map.ledout(group), value);
    if (chbAutoWrite->isChecked()) autoWriteFailed(writeByte(def_.map.ledout(group), value), false);
}

void TLedDriverPanel::edtSUBADRChange(widgets::HexEdit* edit) {
    // Nothing is stored or sent until the edit holds two hex digits: typing "E" waits for "E2".
    if (edit->text().size() != 2) return;
    uint8_t value = 0;
    if (!hexValue(edit->text(), value)) return;
    const auto reg = static_cast<uint8_t>(edit->Tag);
    store(reg, value);
    if (chbAutoWrite->isChecked()) autoWriteFailed(writeByte(reg, value), false);
}

void TLedDriverPanel::showMode1(uint8_t mode1, bool fromRead) {
    for (size_t i = 0; i < 5; ++i) {
        // Boxes are found by object name, so each kMode1 name must match a child box.
        widgets::HtmlCheckBox* box =
            findChild<widgets::HtmlCheckBox*>(QString::fromLatin1(kMode1[i].name));
        box->setChecked((mode1 & kMode1[i].bit) != 0);
        setModeCaption(box, fromRead);
    }
    // Only a read updates the auto-increment text; the title always shows the byte.
    if (fromRead) lblAutoIncrement->setText(led::autoIncrementText(mode1));
    grbMode1->setTitle(QStringLiteral("Mode 1 = 0x") + widgets::hex2(mode1));
}

void TLedDriverPanel::showMode2(uint8_t mode2, bool fromRead) {
    for (widgets::HtmlCheckBox* box : {chbGroupControl, chbINVRT, chbOCH, chbOUTDRV}) {
        if (!box) continue;
        const uint8_t bit = box == chbGroupControl ? kGroupControl.bit
                            : box == chbINVRT      ? kInvert.bit
                            : box == chbOCH        ? kOchClick.bit
                                                   : kOutdrv;
        box->setChecked((mode2 & bit) != 0);
        setModeCaption(box, fromRead);
    }
    // OUTNE 11 has no item: the list then shows none.
    if (cmbOUTNE) cmbOUTNE->setCurrentIndex((mode2 & 3) < cmbOUTNE->count() ? (mode2 & 3) : -1);
    grbMode2->setTitle(QStringLiteral("Mode 2 = 0x") + widgets::hex2(mode2));
}

void TLedDriverPanel::btnReadAllClick() {
    widgets::Detached guard(readAllBinding_);
    uint8_t address = 0;
    // An address that does not parse ends Read All before anything is sent.
    if (!slaveAddress(address)) return;
    // With Auto Write on, the controls write back what they load: those writes
    // are the Read All's too, and its end shows their first failure.
    runCommand([this, address] {
        const auto count = static_cast<uint16_t>(def_.map.count());
        // One byte more than the registers; the block read starts at register 0 and the first
        // reply byte is skipped, so for 8 channels 19 bytes hold registers 0 to 17.
        std::vector<uint8_t> reply(size_t(count) + 1, 0);
        const transfer::Result t =
            transfer::exchange(regio::readBlockFrame(address, 0, count, led::kAutoIncrementAll),
                               reply, stHardwareNotDetected);
        command_.add(t.status);
        // Only a whole reply of a transfer that succeeded is the chip's registers.
        if (t.status == stTransmissionSuccessful && t.received >= reply.size())
            UpdateControls(std::span<const uint8_t>(reply).subspan(1));
    });
}

// data is indexed by register number and must hold map.count() bytes.
void TLedDriverPanel::UpdateControls(std::span<const uint8_t> data) {
    const led::RegisterMap& map = def_.map;
    // Setting the sliders fires their handlers, and a failed write-back may turn Auto Write off;
    // the state from before the load is put back at the end.
    const bool wasAuto = chbAutoWrite->isChecked();
    if (def_.mode1) *def_.mode1 = data[0];
    showMode1(data[0], true);
    if (def_.mode2) *def_.mode2 = data[1];
    showMode2(data[1], true);
    for (int i = 0; i < map.channels; ++i)
        channels[size_t(i)].slider->setValue(data[map.pwm(i)]);
    trbGRPPWM->setValue(data[map.grppwm()]);
    trbGRPFREQ->setValue(data[map.grpfreq()]);
    if (spnChase) led::loadRead(spnChase, data[map.chaseReg()]);
    for (int g = 0; g < map.ledoutCount(); ++g) {
        const uint8_t value = data[map.ledout(g)];
        for (int k = 0; k < 4; ++k)
            ledCombos[size_t(g * 4 + k)]->setCurrentIndex(led::ledField(value, k));
        // setCurrentIndex does not emit activated, so cmbLEDOUTChange does not run here and the
        // LEDOUT byte is stored directly.
        store(map.ledout(g), value);
        if (def_.ledoutCaption)
            grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x") +
                                widgets::hex2(value));
    }
    for (int i = 0; i < 4; ++i)
        subaddressEdits[size_t(i)]->setText(widgets::hex2(data[map.subaddress(i)]));
    chbAutoWrite->setChecked(wasAuto);
    chbAutoWriteClick();
}

// ok stays false, and the image partly filled, when any subaddress edit does not parse.
std::vector<uint8_t> TLedDriverPanel::GetRegisterData(bool& ok) {
    const led::RegisterMap& map = def_.map;
    std::vector<uint8_t> image(size_t(map.count()), 0);
    ok = false;
    for (int i = 0; i < 4; ++i)
        if (!hexValue(subaddressEdits[size_t(i)]->text(), image[map.subaddress(i)])) return image;
    image[0] = composedMode1();
    image[1] = composedMode2Export();
    for (int i = 0; i < map.channels; ++i)
        image[map.pwm(i)] = static_cast<uint8_t>(channels[size_t(i)].slider->value());
    image[map.grppwm()] = static_cast<uint8_t>(trbGRPPWM->value());
    image[map.grpfreq()] = static_cast<uint8_t>(trbGRPFREQ->value());
    if (spnChase) image[map.chaseReg()] = static_cast<uint8_t>(spnChase->value());
    for (int g = 0; g < map.ledoutCount(); ++g)
        image[map.ledout(g)] = ledOut(g);
    ok = true;
    return image;
}

void TLedDriverPanel::btnWriteAllClick() {
    widgets::Detached guard(writeAllBinding_);
    std::vector<uint8_t> image;
    if (!def_.image.empty()) {
        // A kept image is sent as it stands and must hold at least map.count() bytes; otherwise
        // the controls compose one and the shared MODE bytes replace the composed ones.
        image.assign(def_.image.begin(), def_.image.begin() + def_.map.count());
    } else {
        bool ok = false;
        image = GetRegisterData(ok);
        if (!ok) return;
        // The MODE bytes the panel keeps, where it keeps them.
        if (def_.mode1) image[0] = *def_.mode1;
        if (def_.mode2) image[1] = *def_.mode2;
    }
    uint8_t address = 0;
    // The address is checked after the image, so a bad address ends Write All without sending.
    if (!slaveAddress(address)) return;
    led::writeArray(address, led::kAutoIncrementAll, std::move(image), size_t(def_.writeAllReply));
}

void TLedDriverPanel::showPowerOn() {
    const led::RegisterMap& map = def_.map;
    lblAutoIncrement->setText(QStringLiteral("Auto-Increment: All registers"));
    // The MODE bytes are reset here because showMode1 and showMode2 only show them.
    if (def_.mode1) *def_.mode1 = led::kMode1PowerOn;
    if (def_.mode2) *def_.mode2 = led::kMode2PowerOn;
    const auto image = led::powerOnImage(map);
    for (int reg = 0; reg < map.count(); ++reg)
        if (reg < map.subaddress(0)) store(uint8_t(reg), image[size_t(reg)]);
    showMode1(led::kMode1PowerOn, false);
    showMode2(led::kMode2PowerOn, false);
    for (led::LedChannel& c : channels)
        c.slider->setValue(0);
    trbGRPPWM->setValue(led::kGrpPwmPowerOn);
    trbGRPFREQ->setValue(0);
    // The chip's CHASE is 0 again after the reset.
    if (spnChase) spnChase->setValue(0);
    for (QComboBox* list : ledCombos)
        list->setCurrentIndex(0);
    if (def_.ledoutCaption)
        grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x00"));
    for (int i = 0; i < 4; ++i)
        subaddressEdits[size_t(i)]->setText(widgets::hex2(led::kSubaddressPowerOn[size_t(i)]));
}

void TLedDriverPanel::btnSoftwareResetClick() {
    widgets::Detached guard(resetBinding_);
    const bool wasAuto = chbAutoWrite->isChecked();
    PanelHost* host = panelHost();
    // The reset goes to the family's call address, not to the panel's slave address.
    const uint8_t status =
        host ? host->I2CWriteByte(led::kResetAddress, led::kResetByte1, led::kResetByte2)
             : uint8_t(stHardwareNotDetected);
    // The panel returns to its power-on state only after a successful reset; Auto Write is
    // restored either way.
    if (status == stTransmissionSuccessful) showPowerOn();
    chbAutoWrite->setChecked(wasAuto);
    chbAutoWriteClick();
}

void TLedDriverPanel::mnuExportClick() {
    led::exportRegisters(this, def_.exportHeader, [this]() -> std::optional<std::vector<uint8_t>> {
        bool ok = false;
        std::vector<uint8_t> image = GetRegisterData(ok);
        // A subaddress edit that does not parse gives nullopt instead of an image.
        if (!ok) return std::nullopt;
        return image;
    });
}
