/*
 * Runs the window of a constant-current LED driver. It keeps a byte image of every chip register
 * (image_, started from cc::startImage) and builds the mode boxes, the subaddress edits and the
 * pages its CurrentDriverDef lists once the chip panel calls finish(). Each control's handler
 * stores its new value in the image through change(). While Auto Write is checked, change() also
 * sends that byte to the slave address in address_, and a failed write may switch Auto Write off.
 * Read All reads the registers in two auto-increment blocks, loads them into the image and the
 * controls, and then reads the error flags. Write All sends the image back in the same two blocks.
 * Statuses of a command are gathered in command_, and the export builds its record from the
 * controls.
 */
#include "i2c/panels/led/current_driver_panel.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/hex_spin_box.h"
#include "platform/widgets/html_check_box.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// One mode box: its object name, its bit in MODE1 or MODE2, and its captions when checked and
// unchecked.
struct ModeBoxCaptions {
    const char* name;
    uint8_t bit;
    const char* on;
    const char* off;
};

// The captions the two panels share; chbSleep and chbOCH differ by panel.
constexpr ModeBoxCaptions kMode1[] = {
    {"chbSleep", 0x10, "", ""},
    {"chbSUB1", 0x08, "Responds to subaddress 1", "Does not respond to subaddress 1"},
    {"chbSUB2", 0x04, "Responds to subaddress 2", "Does not respond to subaddress 2"},
    {"chbSUB3", 0x02, "Responds to subaddress 3", "Does not respond to subaddress 3"},
    {"chbAllCall", 0x01, "Responds to All Call addresses",
     "Does not respond to All Call addresses"},
};
// The clickable MODE2 box for bit 0x20, whose captions showModeCaption and btnReadMode2Click
// share.
constexpr ModeBoxCaptions kGroupControl{"chbGroupControl", 0x20, "Group control = blinking",
                                        "Group control = dimming"};
// Bit 0x04 of MODE2, which has the same value as MODE1's SUB2 bit but belongs to the other
// register; its box exists only where def_.expEn is set.
constexpr ModeBoxCaptions kExpEn{"chbEXP_EN", 0x04, "Exponential gradation adjustment",
                                 "Linear gradation adjustment"};
// Further MODE2 bits. The error and over-temperature bits only come from reads, so their boxes are
// disabled.
constexpr uint8_t kOch = 0x08;
constexpr uint8_t kError = 0x40;
constexpr uint8_t kOverTemp = 0x80;
// Set in MODE2 for a single write by btnCLRERRClick only.
constexpr uint8_t kClearError = 0x10;
// Rich-text captions for chbError, shown by its HtmlCheckBox in red or green.
const char* const kErrorOn = "<FONT color=\"#FF0000\">Error at LED outputs</FONT>";
const char* const kErrorOff = "<FONT color=\"#008040\">No error at LED outputs</FONT>";
// ORed into the first register number of every block read and write.
constexpr uint8_t kAutoIncrement = 0x80;

QString caption(const char* text) {
    return QString::fromUtf8(text);
}

// The group box title after a click or a read: for mode 2, "Mode 2 = 0x" followed by widgets::hex2
// of the value.
QString modeTitle(int mode, uint8_t value) {
    return QStringLiteral("Mode %1 = 0x").arg(mode) + widgets::hex2(value);
}

} // namespace

// Only the image is made here. The widgets come from finish(), which the chip panel calls after
// its own construction.
TCurrentDriverPanel::TCurrentDriverPanel(const CurrentDriverDef& def, QWidget* parent)
    : TPanelForm(parent), def_(def), image_(cc::startImage(def.map, def.defaults)) {
    setWindowTitle(QString::fromUtf8(def.caption));
}

TCurrentDriverPanel::~TCurrentDriverPanel() = default;

void TCurrentDriverPanel::finish() {
    // Built here, not in the constructor, so that the chip's own page is the
    // chip panel's.
    build();
    (new widgets::HexKeyFilter(this))->install();
    showAsChild(true);
}

// ---- Building

void TCurrentDriverPanel::build() {
    auto* layout = new QVBoxLayout(this);
    // Without def_.exportHeader the File menu gets an empty function in place of the export.
    led::fileMenu(this,
                  def_.exportHeader ? std::function<void()>([this] { mnuExportClick(); })
                                    : std::function<void()>(),
                  [this] { FormClose(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QString::fromUtf8("I²C Address"), this));
    cmbAddress = new QComboBox(this);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QString::fromUtf8("I²C Address Selection"));
    // The address list comes from the def and its first entry is selected; address_ is taken from
    // it once the pages are built.
    cmbAddress->addItems(def_.addresses());
    cmbAddress->setCurrentIndex(0);
    top->addWidget(cmbAddress);
    chbAutoWrite = new QCheckBox(QStringLiteral("Auto Write On"), this);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    top->addWidget(chbAutoWrite);
    btnWriteAll = new QPushButton(QStringLiteral("Write All"), this);
    btnWriteAll->setObjectName(QStringLiteral("btnWriteAll"));
    btnWriteAll->setToolTip(QString::fromUtf8(def_.writeAllHint));
    btnReadAll = new QPushButton(QStringLiteral("Read All"), this);
    btnReadAll->setObjectName(QStringLiteral("btnReadAll"));
    btnReadAll->setToolTip(QString::fromUtf8(def_.readAllHint));
    top->addWidget(btnWriteAll);
    top->addWidget(btnReadAll);
    if (def_.hiddenReset) {
        // The form carries a Reset button that is never shown and does nothing.
        btnReset = new QPushButton(QStringLiteral("Reset"), this);
        btnReset->setObjectName(QStringLiteral("btnReset"));
        btnReset->setToolTip(QStringLiteral("Send Reset"));
        btnReset->hide();
    }
    top->addStretch();
    layout->addLayout(top);

    auto* modes = new QHBoxLayout;
    modes->addWidget(buildMode());
    modes->addWidget(buildSubaddresses());
    modes->addStretch();
    layout->addLayout(modes);
    // pagRegisters gets the layout stretch, so any extra height goes to the pages.
    buildPages();
    layout->addWidget(pagRegisters, 1);

    // The text after "0x" is read as hex, so "0x4E" gives 0x4E; a text that is no hex number gives
    // 0.
    address_ = static_cast<uint8_t>(cmbAddress->currentText().mid(2).toUInt(nullptr, 16));
    // activated fires only when the user chooses an entry, not on setCurrentIndex, so this handler
    // never runs during building.
    connect(cmbAddress, &QComboBox::activated, this, &TCurrentDriverPanel::cmbAddressChange);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TCurrentDriverPanel::chbAutoWriteClick);
    // The bindings stay members because each handler holds its own binding detached with
    // widgets::Detached while it runs.
    readAllBinding_ =
        widgets::Binding(btnReadAll, &QPushButton::clicked, this, [this] { btnReadAllClick(); });
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteAllClick(); });
    // btnReadMode2 was made by buildMode above.
    readMode2Binding_ = widgets::Binding(btnReadMode2, &QPushButton::clicked, this,
                                         [this] { btnReadMode2Click(); });
    errorFlagsBinding_ = widgets::Binding(btnErrorFlags, &QPushButton::clicked, this,
                                          [this] { btnErrorFlagsClick(); });
    // The switch stays off until here, so any change handler that ran while the pages were built
    // only stored into image_ and sent nothing. setChecked emits no clicked, and the caption
    // already reads "Auto Write On".
    chbAutoWrite->setChecked(true);
}

QWidget* TCurrentDriverPanel::buildMode() {
    auto* row = new QWidget(this);
    auto* both = new QHBoxLayout(row);
    both->setContentsMargins(0, 0, 0, 0);
    // Clickable boxes report to modeBoxClick. The others are disabled and only show what
    // btnReadMode2Click or a Read All finds.
    auto makeBox = [this](QGroupBox* group, const char* name, bool on, const QString& text,
                          bool clickable = true) {
        auto* box = new widgets::HtmlCheckBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->show(on, text);
        group->layout()->addWidget(box);
        if (clickable)
            connect(box, &QCheckBox::clicked, this, [this, box] { modeBoxClick(box); });
        else
            box->setEnabled(false);
        return box;
    };
    grbMode1 = new QGroupBox(QString::fromUtf8(def_.mode1Title), row);
    grbMode1->setObjectName(QStringLiteral("grbMode1"));
    // The layout becomes the group's own, which makeBox reaches through group->layout().
    new QVBoxLayout(grbMode1);
    lblAutoIncrement = new QLabel(QStringLiteral("Auto-Increment: All registers"), grbMode1);
    lblAutoIncrement->setObjectName(QStringLiteral("lblAutoIncrement"));
    grbMode1->layout()->addWidget(lblAutoIncrement);
    // The MODE1 boxes start from the default MODE1. 0x89 checks SUB1 (0x08) and All Call (0x01)
    // and leaves Sleep, SUB2 and SUB3 unchecked; bit 0x80 has no box.
    const uint8_t mode1 = def_.defaults.mode1;
    widgets::HtmlCheckBox* boxes[5] = {};
    // boxes[i] follows kMode1[i], the order that composedMode1, showMode1 and modeBoxClick rely
    // on. Sleep's start caption comes from def_.sleepStart.
    for (size_t i = 0; i < 5; ++i) {
        const ModeBoxCaptions& c = kMode1[i];
        const bool on = (mode1 & c.bit) != 0;
        boxes[i] =
            makeBox(grbMode1, c.name, on, caption(i == 0 ? def_.sleepStart : (on ? c.on : c.off)));
    }
    chbSleep = boxes[0];
    chbSUB1 = boxes[1];
    chbSUB2 = boxes[2];
    chbSUB3 = boxes[3];
    chbAllCall = boxes[4];

    grbMode2 = new QGroupBox(QString::fromUtf8(def_.mode2Title), row);
    grbMode2->setObjectName(QStringLiteral("grbMode2"));
    new QVBoxLayout(grbMode2);
    // Over temperature and the error flag are read-only status boxes.
    chbOverTemp =
        makeBox(grbMode2, "chbOverTemp", false, QStringLiteral("Temperature O.K."), false);
    chbError = makeBox(grbMode2, "chbError", false, caption(kErrorOff), false);
    chbGroupControl = makeBox(grbMode2, kGroupControl.name, false, caption(kGroupControl.off));
    auto* clear = new QHBoxLayout;
    btnCLRERR = new QPushButton(QStringLiteral("CLRERR"), grbMode2);
    btnCLRERR->setObjectName(QStringLiteral("btnCLRERR"));
    clear->addWidget(btnCLRERR);
    clear->addWidget(new QLabel(QStringLiteral("CLRERR - push to clear error flags"), grbMode2), 1);
    // The cast holds because the group's layout is the QVBoxLayout made above.
    static_cast<QVBoxLayout*>(grbMode2->layout())->addLayout(clear);
    chbOCH = makeBox(grbMode2, "chbOCH", false, QStringLiteral("Outputs changed on STOP"));
    // Without def_.expEn chbEXP_EN stays null; showMode2 and btnReadMode2Click skip it then.
    if (def_.expEn) chbEXP_EN = makeBox(grbMode2, kExpEn.name, false, caption(kExpEn.off));
    btnReadMode2 = new QPushButton(QStringLiteral("Read"), grbMode2);
    btnReadMode2->setObjectName(QStringLiteral("btnReadMode2"));
    grbMode2->layout()->addWidget(btnReadMode2);
    connect(btnCLRERR, &QPushButton::clicked, this, &TCurrentDriverPanel::btnCLRERRClick);
    both->addWidget(grbMode1);
    both->addWidget(grbMode2);
    return row;
}

QWidget* TCurrentDriverPanel::buildSubaddresses() {
    // SUBADR1-3 and ALLCALLADR start from the image. Their register numbers go along so that
    // edtSUBADRChange can take each edit's register from its Tag.
    std::array<uint8_t, 4> values{};
    std::array<int, 4> registers{};
    for (int i = 0; i < 4; ++i) {
        registers[size_t(i)] = def_.map.subaddress(i);
        values[size_t(i)] = image_[def_.map.subaddress(i)];
    }
    std::array<widgets::HexEdit*, 4> edits{};
    QGroupBox* group = led::subaddressGroup(
        this, values, registers, [this](widgets::HexEdit* edit) { edtSUBADRChange(edit); }, edits);
    // GetRegisterData reads these edits in this order into the last four record bytes.
    subaddressEdits.assign(edits.begin(), edits.end());
    // The cast relies on the group having a grid layout; row 4 takes the spare height below the
    // four rows.
    static_cast<QGridLayout*>(group->layout())->setRowStretch(4, 1);
    return group;
}

// Tabs follow def_.pages in order. Each Pwm page takes the next eight channels, so 16 channels
// need two Pwm pages. Those pages must come before the Gain page, which stores its spin boxes in
// channels[n].
void TCurrentDriverPanel::buildPages() {
    pagRegisters = new QTabWidget(this);
    pagRegisters->setObjectName(QStringLiteral("pagRegisters"));
    int nextChannel = 0;
    for (const CurrentPageDef& page : def_.pages) {
        QWidget* widget = nullptr;
        switch (page.kind) {
        case CurrentPage::Pwm:
            widget = pwmPage(nextChannel);
            nextChannel += 8;
            break;
        case CurrentPage::LedOut:
            widget = ledOutPage();
            break;
        case CurrentPage::Gain:
            widget = gainPage();
            break;
        case CurrentPage::Gradation:
            // The Gradation tab comes from buildOwnPage, which gives an empty widget here.
            widget = buildOwnPage(pagRegisters);
            break;
        case CurrentPage::ErrorFlags:
            widget = errorPage(pagRegisters);
            break;
        case CurrentPage::Other:
            widget = otherPage();
            break;
        }
        pagRegisters->addTab(widget, QString::fromUtf8(page.title));
    }
    pagRegisters->setCurrentIndex(0);
}

// Channels first to first + 7 go into columns 0-7 of the grid, and column 8 takes the spare width.
QWidget* TCurrentDriverPanel::pwmPage(int first) {
    auto* page = new QWidget(pagRegisters);
    page->setObjectName(led::numbered("tabPWM", first));
    auto* grid = new QGridLayout(page);
    for (int n = first; n < first + 8; ++n) {
        CurrentChannel c;
        // Only the LedChannel part is filled here; iref stays unset until gainPage.
        static_cast<led::LedChannel&>(c) = led::channelColumn(page, n);
        c.slider->setTickPosition(QSlider::TicksBothSides);
        c.slider->setTickInterval(16);
        // valueChanged also fires on setValue, which is how UpdateControls1 runs this handler for
        // values read.
        connect(c.slider, &QSlider::valueChanged, this, [this, n] { trbDCChange(n); });
        led::placeChannel(grid, n - first, c);
        // channels is indexed by channel number, and the Pwm pages add their channels in ascending
        // order to keep it that way.
        channels.push_back(c);
    }
    grid->setColumnStretch(8, 1);
    return page;
}

// One list per channel, eight rows per column. Channel i is field i % 4 of LEDOUT group i / 4, so
// channel 6 is field 2 of LEDOUT1 (register 3).
QWidget* TCurrentDriverPanel::ledOutPage() {
    auto* page = new QWidget(pagRegisters);
    page->setObjectName(QStringLiteral("tabLEDOUT"));
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < def_.map.channels; ++i) {
        auto* list = new QComboBox(page);
        list->setObjectName(led::numbered("cmbLED", i));
        led::fillLedOutItems(list, i, true);
        const int group = i / 4;
        list->setCurrentIndex(led::ledField(image_[def_.map.ledout(group)], i % 4));
        grid->addWidget(list, i % 8, i / 8);
        // activated does not fire on setCurrentIndex, so loading a read in UpdateControls1 never
        // writes LEDOUT back.
        connect(list, &QComboBox::activated, this, [this, group] { cmbLEDOUTChange(group); });
        ledCombos.push_back(list);
    }
    grid->setRowStretch(8, 1);
    // 16 channels use columns 0 and 1, so column 2 takes the stretch.
    grid->setColumnStretch(def_.map.channels / 8, 1);
    return page;
}

// A label and a spin box per channel, eight channels per column pair. 16 channels use columns 0-3,
// so column channels / 4 = 4 is the first free one and takes the stretch.
QWidget* TCurrentDriverPanel::gainPage() {
    auto* page = new QWidget(pagRegisters);
    page->setObjectName(QStringLiteral("tabGain"));
    auto* grid = new QGridLayout(page);
    for (int n = 0; n < def_.map.channels; ++n) {
        auto* spin = new widgets::HexSpinBox(page);
        spin->setObjectName(led::numbered("spnIREF", n));
        spin->setRange(0, 255);
        spin->setMaxLength(4);
        spin->setAlignment(Qt::AlignCenter);
        // Tag holds the IREF register number of the channel.
        spin->setProperty("Tag", def_.map.iref(n));
        // Changed with the spin buttons only.
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
        const int col = (n / 8) * 2;
        grid->addWidget(new QLabel(led::numbered("IREF", n), page), n % 8, col, Qt::AlignRight);
        grid->addWidget(spin, n % 8, col + 1);
        connect(spin, &QSpinBox::valueChanged, this, [this, n] { spnIREFChange(n); });
        // channels[n] must already exist, so the Pwm pages have to be built before this one.
        channels[size_t(n)].iref = spin;
    }
    grid->setColumnStretch(def_.map.channels / 4, 1);
    grid->setRowStretch(8, 1);
    return page;
}

// The channels are split evenly over def_.errorLists tables: 16 channels in two lists give LED0-7
// and LED8-15, eight rows each. A single list keeps the unnumbered name.
QWidget* TCurrentDriverPanel::errorPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("tabErrorFlags"));
    auto* row = new QHBoxLayout(page);
    const int lists = def_.errorLists;
    const int perList = def_.map.channels / lists;
    for (int l = 0; l < lists; ++l) {
        auto* list = new QTableWidget(perList, 2, page);
        list->setObjectName(lists == 1 ? QStringLiteral("lstLEDerrors")
                                       : led::numbered("lstLEDerrors", l));
        list->setHorizontalHeaderLabels({QStringLiteral("LED"), QStringLiteral("Error")});
        list->verticalHeader()->hide();
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        list->verticalHeader()->setDefaultSectionSize(20);
        for (int r = 0; r < perList; ++r) {
            list->setItem(r, 0, new QTableWidgetItem(led::numbered("LED", l * perList + r)));
            // "-" stays until readErrorFlags reads the EFLAG registers.
            list->setItem(r, 1, new QTableWidgetItem(QStringLiteral("-")));
        }
        list->setMinimumWidth(300);
        row->addWidget(list, 1);
        errorLists.push_back(list);
    }
    // btnErrorFlags exists only where this page is built, either on its own tab or inside the
    // Other page.
    btnErrorFlags = new QPushButton(QStringLiteral("Read Error Flags"), page);
    btnErrorFlags->setObjectName(QStringLiteral("btnErrorFlags"));
    row->addWidget(btnErrorFlags, 0, Qt::AlignTop);
    return page;
}

QWidget* TCurrentDriverPanel::otherPage() {
    auto* page = new QWidget(pagRegisters);
    page->setObjectName(QStringLiteral("tabOther"));
    auto* row = new QHBoxLayout(page);
    auto* controls = new QWidget(page);
    auto* grid = new QGridLayout(controls);
    const cc::CurrentMap& map = def_.map;
    // GRPPWM starts at 0xFF; its text has no blank until the slider moves.
    trbGRPPWM = led::sliderRow(controls, grid, 0, "GRPPWM", image_[map.grppwm()], lblGRPPWM,
                               "lblGRPPWM", edtGRPPWM, "edtGRPPWM", QStringLiteral("99.61%"));
    trbGRPPWM->setObjectName(QStringLiteral("trbGRPPWM"));
    // GRPFREQ starts at 0 with the text cc::periodText(0), "0.07 sec".
    trbGRPFREQ = led::sliderRow(controls, grid, 1, "GRPFREQ", 0, lblGRPFREQ, "lblGRPFREQ",
                                edtGRPFREQ, "edtGRPFREQ", cc::periodText(0));
    trbGRPFREQ->setObjectName(QStringLiteral("trbGRPFREQ"));
    // def_.pwmAllNames holds three object names: the slider (set just below), the hex label and
    // the duty label.
    trbPWMAll = led::sliderRow(controls, grid, 2, "PWMALL", 0, lblPWMAllHex, def_.pwmAllNames[1],
                               lblPWMAllDuty, def_.pwmAllNames[2], QStringLiteral("0.00%"));
    trbPWMAll->setObjectName(QString::fromLatin1(def_.pwmAllNames[0]));
    grid->addWidget(new QLabel(QStringLiteral("IREFALL"), controls), 3, 0);
    spnIREFALL = new widgets::HexSpinBox(controls);
    spnIREFALL->setObjectName(QStringLiteral("spnIREFALL"));
    spnIREFALL->setRange(0, 255);
    spnIREFALL->setMaxLength(4);
    // Tag holds IREFALL's register number. The edit is read-only, so only the arrows change the
    // value.
    spnIREFALL->setProperty("Tag", map.irefall());
    if (auto* edit = spnIREFALL->findChild<QLineEdit*>()) edit->setReadOnly(true);
    grid->addWidget(spnIREFALL, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("OFFSET"), controls), 4, 0);
    // OFFSET's range comes from def_.offsetMax through led::userRange. Its start value comes from
    // the image, 8 by default, shown as "1.000 µseconds".
    spnOffset = new QSpinBox(controls);
    spnOffset->setObjectName(QStringLiteral("spnOffset"));
    led::userRange(spnOffset, def_.offsetMax);
    spnOffset->setValue(image_[map.offset()]);
    grid->addWidget(spnOffset, 4, 1, Qt::AlignLeft);
    lblOffset = new QLabel(cc::offsetText(spnOffset->value(), led::decimalSeparator()), controls);
    lblOffset->setObjectName(QStringLiteral("lblOffset"));
    grid->addWidget(lblOffset, 4, 2, 1, 2);
    grid->setRowStretch(5, 1);
    row->addWidget(controls);
    // The error flags sit here when the panel has no page of their own.
    bool ownPage = false;
    // The Other page hosts the error lists only when no ErrorFlags page is listed.
    for (const CurrentPageDef& p : def_.pages)
        ownPage = ownPage || p.kind == CurrentPage::ErrorFlags;
    if (!ownPage) row->addWidget(errorPage(page), 1);

    // Connected after sliderRow set the start values, so building runs none of these handlers.
    connect(trbGRPPWM, &QSlider::valueChanged, this, &TCurrentDriverPanel::trbGRPPWMChange);
    connect(trbGRPFREQ, &QSlider::valueChanged, this, &TCurrentDriverPanel::trbGRPFREQChange);
    connect(trbPWMAll, &QSlider::valueChanged, this, &TCurrentDriverPanel::trbPWM_AllChange);
    connect(spnIREFALL, &QSpinBox::valueChanged, this, &TCurrentDriverPanel::spnIREFALLChange);
    // Attached only after the start value is set, so creation sends nothing.
    connect(spnOffset, &QSpinBox::valueChanged, this, &TCurrentDriverPanel::spnOffsetChange);
    return page;
}

// The Gradation tab is an empty widget here.
QWidget* TCurrentDriverPanel::buildOwnPage(QWidget* parent) {
    return new QWidget(parent);
}

// Called by UpdateControls2 once the second block is in the image and IREF is loaded; it does
// nothing here.
void TCurrentDriverPanel::showSecondBlock() {}

// ---- Transfers

uint8_t TCurrentDriverPanel::writeByte(uint8_t reg, uint8_t value) {
    // Without a host the status is stHardwareNotDetected. Either status goes through command_.add,
    // whose result is returned, so the command under way sees it too.
    PanelHost* host = panelHost();
    return command_.add(host ? host->I2CWriteByte(address_, reg, value)
                             : uint8_t(stHardwareNotDetected));
}

// The image changes even with Auto Write off, so a later Write All sends the value. A failed write
// turns Auto Write off when turnsOff is set (sliders and spin boxes) or def_.everyFailureTurnsOff
// is; mode boxes, LEDOUT lists and subaddress edits pass false.
void TCurrentDriverPanel::change(uint8_t reg, uint8_t value, bool turnsOff) {
    image_[reg] = value;
    if (!chbAutoWrite->isChecked()) return;
    const uint8_t status = writeByte(reg, value);
    if (status != stTransmissionSuccessful && (turnsOff || def_.everyFailureTurnsOff))
        ResetAutoWrite();
}

uint8_t TCurrentDriverPanel::writeBlock(uint8_t first, int count) {
    PanelHost* host = panelHost();
    // Without a host nothing is sent.
    if (!host) return stHardwareNotDetected;
    // The register byte counts as one of the bytes written, so the frame
    // carries one image byte more than the chip takes.
    const auto numBytes = static_cast<uint16_t>(count + 1);
    const std::span<const uint8_t> data(image_.data() + first, numBytes);
    // The register byte carries 0x80 so the block runs through consecutive registers. This status
    // does not go through command_.add.
    const uint16_t sent = host->I2CWriteArray(address_, kAutoIncrement | first, numBytes, data);
    // A success needs the whole frame out and the status reply in.
    if (sent != numBytes + 6u) return stHardwareNotDetected;
    std::array<uint8_t, 2> reply{};
    return transfer::receive(reply, stHardwareNotDetected, 1).status;
}

// ---- Handlers

void TCurrentDriverPanel::cmbAddressChange() {
    // Parsed the same way as when the panel is built.
    address_ = static_cast<uint8_t>(cmbAddress->currentText().mid(2).toUInt(nullptr, 16));
}

void TCurrentDriverPanel::chbAutoWriteClick() {
    // clicked fires only on a click by the user, so this caption update never runs after
    // setChecked.
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                                    : QStringLiteral("Auto Write Off"));
}

void TCurrentDriverPanel::ResetAutoWrite() {
    // setChecked emits no clicked, so the caption is set here as well.
    chbAutoWrite->setChecked(false);
    chbAutoWrite->setText(QStringLiteral("Auto Write Off"));
}

// Any box not matched before, chbOverTemp included, maps to kOverTemp.
uint8_t TCurrentDriverPanel::mode2Bit(const widgets::HtmlCheckBox* box) const {
    if (box == chbGroupControl) return kGroupControl.bit;
    if (box == chbOCH) return kOch;
    if (box == chbEXP_EN) return kExpEn.bit;
    if (box == chbError) return kError;
    return kOverTemp;
}

// i is 0 for a checked box and 1 for an unchecked one, the index into the def's caption pairs.
// fromRead picks the after-read captions rather than the after-click ones for Sleep and OCH. The
// boxes with fixed captions are found by object name.
void TCurrentDriverPanel::showModeCaption(widgets::HtmlCheckBox* box, bool fromRead) {
    const bool on = box->isChecked();
    const int i = on ? 0 : 1;
    if (box == chbSleep) {
        box->setCaption(caption(fromRead ? def_.sleepRead[i] : def_.sleepClick[i]));
    } else if (box == chbOCH) {
        box->setCaption(on ? caption(fromRead ? "Outputs changed on ACK" : "Outputs change on ACK")
                           : caption(fromRead ? "Outputs change on STOP" : def_.ochClickOff));
    } else if (box == chbError) {
        box->setCaption(caption(def_.errorRead[i]));
    } else if (box == chbOverTemp) {
        box->setCaption(on ? QStringLiteral("Over temperature condition")
                           : QStringLiteral("Temperature O.K."));
    } else {
        for (const ModeBoxCaptions* c :
             {&kMode1[1], &kMode1[2], &kMode1[3], &kMode1[4], &kGroupControl, &kExpEn})
            if (box->objectName() == QLatin1String(c->name))
                box->setCaption(caption(on ? c->on : c->off));
    }
}

uint8_t TCurrentDriverPanel::composedMode1() const {
    // Bit 7 is always set. With SUB1 and All Call checked this gives 0x80 | 0x08 | 0x01 = 0x89,
    // the default MODE1.
    uint8_t value = 0x80;
    const widgets::HtmlCheckBox* boxes[] = {chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall};
    for (size_t i = 0; i < 5; ++i)
        if (boxes[i]->isChecked()) value |= kMode1[i].bit;
    return value;
}

uint8_t TCurrentDriverPanel::composedMode2() const {
    // Only OCH and group control come from the boxes; the rest is def_.mode2Fixed, so EXP_EN and
    // the read-only error bits never come from the boxes.
    uint8_t value = def_.mode2Fixed;
    if (chbOCH->isChecked()) value |= kOch;
    if (chbGroupControl->isChecked()) value |= kGroupControl.bit;
    return value;
}

void TCurrentDriverPanel::modeBoxClick(widgets::HtmlCheckBox* box) {
    // The clicked box decides the register: MODE1 when it is one of the five MODE1 boxes, MODE2
    // otherwise.
    widgets::HtmlCheckBox* const mode1Boxes[] = {chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall};
    const auto it = std::find(std::begin(mode1Boxes), std::end(mode1Boxes), box);
    const bool mode1 = it != std::end(mode1Boxes);
    const uint8_t reg = mode1 ? cc::CurrentMap::mode1 : cc::CurrentMap::mode2;
    uint8_t value = 0;
    // With def_.composedModes the whole byte is built from the boxes; otherwise only the clicked
    // bit changes in the image byte.
    if (def_.composedModes) {
        // Composed from all the group's boxes, whose captions all follow.
        value = mode1 ? composedMode1() : composedMode2();
        if (mode1)
            for (widgets::HtmlCheckBox* b : mode1Boxes)
                showModeCaption(b, false);
        else
            for (widgets::HtmlCheckBox* b : {chbGroupControl, chbOCH})
                showModeCaption(b, false);
    } else {
        // Example: a MODE2 image of 0x01 with group control checked gives 0x01 | 0x20 = 0x21;
        // unchecking it again gives 0x21 & ~0x20 = 0x01.
        const uint8_t bit = mode1 ? kMode1[size_t(it - std::begin(mode1Boxes))].bit : mode2Bit(box);
        value = box->isChecked() ? uint8_t(image_[reg] | bit) : uint8_t(image_[reg] & ~bit);
        showModeCaption(box, false);
    }
    (mode1 ? grbMode1 : grbMode2)->setTitle(modeTitle(mode1 ? 1 : 2, value));
    change(reg, value, false);
}

void TCurrentDriverPanel::btnCLRERRClick() {
    // A one-shot: the bit goes to the chip once and never stays in the image.
    uint8_t& mode2 = image_[cc::CurrentMap::mode2];
    mode2 |= kClearError;
    // Sent only with Auto Write on, and the status is not checked here; writeByte still records
    // it.
    if (chbAutoWrite->isChecked()) writeByte(cc::CurrentMap::mode2, mode2);
    // Clearing the bit afterwards keeps Write All and later MODE2 writes from sending it again.
    mode2 &= static_cast<uint8_t>(~kClearError);
}

void TCurrentDriverPanel::btnReadMode2Click() {
    // Reads MODE2 into the def's buffer, with the status in buffer[0] and the value in buffer[1].
    // A failed read changes nothing here, and the value goes neither into the image nor through
    // command_.
    widgets::Detached guard(readMode2Binding_);
    PanelHost* host = panelHost();
    if (!host) return;
    host->I2CReadByte(address_, cc::CurrentMap::mode2, def_.buffer);
    if (def_.buffer[0] != stTransmissionSuccessful) return;
    const uint8_t value = def_.buffer[1];
    grbMode2->setTitle(QStringLiteral("Mode2 = 0x") + widgets::hex2(value));
    chbOverTemp->show((value & kOverTemp) != 0, (value & kOverTemp)
                                                    ? QStringLiteral("Over Temperature")
                                                    : QStringLiteral("Temperature O.K."));
    chbError->show((value & kError) != 0, caption((value & kError) ? kErrorOn : kErrorOff));
    chbGroupControl->show(
        (value & kGroupControl.bit) != 0,
        caption((value & kGroupControl.bit) ? kGroupControl.on : kGroupControl.off));
    chbOCH->show((value & kOch) != 0, (value & kOch) ? QStringLiteral("Outputs change on ACK")
                                                     : QStringLiteral("Outputs change on STOP"));
    if (chbEXP_EN)
        chbEXP_EN->show((value & kExpEn.bit) != 0,
                        caption((value & kExpEn.bit) ? kExpEn.on : kExpEn.off));
}

QTableWidget* TCurrentDriverPanel::errorList(int led, int& row) const {
    // The LED's table and row. With 16 channels in two lists perList is 8, so LED 11 is row 3 of
    // list 1.
    const int perList = def_.map.channels / int(errorLists.size());
    row = led % perList;
    return errorLists[size_t(led / perList)];
}

void TCurrentDriverPanel::btnErrorFlagsClick() {
    widgets::Detached guard(errorFlagsBinding_);
    // As in Read All, the reads run inside runCommand.
    runCommand([this] { readErrorFlags(); });
}

void TCurrentDriverPanel::readErrorFlags() {
    // One EFLAG register per four channels and two bits per LED: field k of EFLAG x is LED 4x + k,
    // so x = 1 and k = 2 is LED 6. A failed read is recorded and its four rows keep their old
    // texts, but the next register is still read.
    PanelHost* host = panelHost();
    if (!host) return;
    for (int x = 0; x < def_.map.ledoutCount(); ++x) {
        host->I2CReadByte(address_, def_.map.eflag(x), def_.buffer);
        if (command_.add(def_.buffer[0]) != stTransmissionSuccessful) continue;
        for (int k = 0; k < 4; ++k) {
            int row = 0;
            QTableWidget* list = errorList(4 * x + k, row);
            list->item(row, 1)->setText(cc::errorFlagText(led::ledField(def_.buffer[1], k)));
        }
    }
}

void TCurrentDriverPanel::trbDCChange(int channel) {
    const CurrentChannel& c = channels[size_t(channel)];
    const auto v = static_cast<uint8_t>(c.slider->value());
    c.hex->setText(led::hexLabel(v));
    // With def_.fullAt255 a value of 255 shows "100 %" instead of the computed duty.
    c.duty->setText(def_.fullAt255 && v == 255 ? QStringLiteral("100 %")
                                               : led::dutyText(v, "%", led::decimalSeparator()));
    // turnsOff is true, so a failed PWM write switches Auto Write off.
    change(def_.map.pwm(channel), v, true);
}

void TCurrentDriverPanel::spnIREFChange(int channel) {
    change(def_.map.iref(channel), static_cast<uint8_t>(channels[size_t(channel)].iref->value()),
           true);
}

void TCurrentDriverPanel::trbGRPPWMChange() {
    const auto v = static_cast<uint8_t>(trbGRPPWM->value());
    lblGRPPWM->setText(led::hexLabel(v));
    edtGRPPWM->setText(led::dutyText(v, " %", led::decimalSeparator()));
    change(def_.map.grppwm(), v, true);
}

void TCurrentDriverPanel::trbGRPFREQChange() {
    const auto v = static_cast<uint8_t>(trbGRPFREQ->value());
    lblGRPFREQ->setText(led::hexLabel(v));
    edtGRPFREQ->setText(cc::periodText(v, led::decimalSeparator()));
    change(def_.map.grpfreq(), v, true);
}

void TCurrentDriverPanel::spnOffsetChange() {
    lblOffset->setText(cc::offsetText(spnOffset->value(), led::decimalSeparator()));
    change(def_.map.offset(), static_cast<uint8_t>(spnOffset->value()), true);
}

void TCurrentDriverPanel::trbPWM_AllChange() {
    const auto v = static_cast<uint8_t>(trbPWMAll->value());
    lblPWMAllHex->setText(led::hexLabel(v));
    lblPWMAllDuty->setText(led::dutyText(v, "%", led::decimalSeparator()));
    change(def_.map.pwmall(), v, true);
}

void TCurrentDriverPanel::spnIREFALLChange() {
    change(def_.map.irefall(), static_cast<uint8_t>(spnIREFALL->value()), true);
}

uint8_t TCurrentDriverPanel::ledOut(int group) const {
    std::array<int, 4> fields{};
    for (int k = 0; k < 4; ++k)
        fields[size_t(k)] = std::max(0, ledCombos[size_t(group * 4 + k)]->currentIndex());
    return led::packLedOut(fields);
}

void TCurrentDriverPanel::cmbLEDOUTChange(int group) {
    change(def_.map.ledout(group), ledOut(group), false);
}

void TCurrentDriverPanel::edtSUBADRChange(widgets::HexEdit* edit) {
    // Acts only at exactly two characters, so typing the first digit writes nothing. A text that
    // is no hex number shows the conversion error and stops here. The edit's Tag is its register.
    if (edit->text().size() != 2) return;
    uint8_t value = 0;
    if (!hexValue(edit->text(), value)) return;
    change(static_cast<uint8_t>(edit->Tag), value, false);
}

// ---- Read All and Write All

QString TCurrentDriverPanel::autoIncrementText(uint8_t mode1) const {
    // The mode is MODE1's top three bits: 0x89 gives 4 and 0xC9 gives 6. Where the def has texts
    // for modes 6 and 7, they replace led::autoIncrementText.
    const int mode = mode1 >> 5;
    if (mode == 6 && def_.autoIncrement6)
        return QStringLiteral("Auto-Increment:  ") + caption(def_.autoIncrement6);
    if (mode == 7 && def_.autoIncrement7)
        return QStringLiteral("Auto-Increment:  ") + caption(def_.autoIncrement7);
    return led::autoIncrementText(mode1);
}

void TCurrentDriverPanel::showMode1(uint8_t value) {
    // setChecked emits no clicked, so showing a read value writes nothing. The captions take their
    // after-read variants.
    widgets::HtmlCheckBox* const boxes[] = {chbSleep, chbSUB1, chbSUB2, chbSUB3, chbAllCall};
    for (size_t i = 0; i < 5; ++i) {
        boxes[i]->setChecked((value & kMode1[i].bit) != 0);
        showModeCaption(boxes[i], true);
    }
    lblAutoIncrement->setText(autoIncrementText(value));
    grbMode1->setTitle(modeTitle(1, value));
}

void TCurrentDriverPanel::showMode2(uint8_t value) {
    for (widgets::HtmlCheckBox* box : {chbEXP_EN, chbOCH, chbGroupControl, chbError, chbOverTemp}) {
        // chbEXP_EN is null without def_.expEn and is skipped.
        if (!box) continue;
        box->setChecked((value & mode2Bit(box)) != 0);
        showModeCaption(box, true);
    }
    grbMode2->setTitle(modeTitle(2, value));
}

void TCurrentDriverPanel::UpdateControls1(std::span<const uint8_t> data) {
    const cc::CurrentMap& map = def_.map;
    // data is the first block, read from register 0, so data[r] is register r. It is copied into
    // the image before any control is set.
    std::copy(data.begin(), data.end(), image_.begin());
    showMode1(data[cc::CurrentMap::mode1]);
    showMode2(data[cc::CurrentMap::mode2]);
    // The LEDOUT lists only take their index: activated does not fire, so nothing is written for
    // them.
    for (int i = 0; i < map.channels; ++i)
        ledCombos[size_t(i)]->setCurrentIndex(led::ledField(data[map.ledout(i / 4)], i % 4));
    // Sliders and spin edits run their change handling (texts, image, and the
    // write of a changed value while Auto Write is on).
    trbGRPPWM->setValue(data[map.grppwm()]);
    trbGRPFREQ->setValue(data[map.grpfreq()]);
    for (int i = 0; i < map.channels; ++i)
        channels[size_t(i)].slider->setValue(data[map.pwm(i)]);
    // IREF is in this block only when the first block reaches up to the gradation registers.
    if (def_.irefInFirstBlock)
        for (int i = 0; i < map.channels; ++i)
            channels[size_t(i)].iref->setValue(data[map.iref(i)]);
}

void TCurrentDriverPanel::UpdateControls2(std::span<const uint8_t> data) {
    const cc::CurrentMap& map = def_.map;
    // The second block starts at the gradation registers when IREF was in the first block, else at
    // IREF0. data[0] is register first, so OFFSET is data[offset - first]: with 16 channels, no
    // gradation registers, first 24 and OFFSET 40, that is data[16].
    const uint8_t first = def_.irefInFirstBlock ? map.gradationFirst() : map.iref(0);
    std::copy(data.begin(), data.end(), image_.begin() + first);
    if (!def_.irefInFirstBlock)
        for (int i = 0; i < map.channels; ++i)
            channels[size_t(i)].iref->setValue(image_[map.iref(i)]);
    // The hook runs after IREF and before OFFSET and the subaddresses are shown.
    showSecondBlock();
    led::loadRead(spnOffset, data[map.offset() - first]);
    // Each subaddress edit shows the image byte of its Tag register.
    for (widgets::HexEdit* edit : subaddressEdits)
        edit->setText(widgets::hex2(image_[size_t(edit->Tag)]));
}

void TCurrentDriverPanel::btnReadAllClick() {
    widgets::Detached guard(readAllBinding_);
    // Each step runs whatever the one before returned; the first failure,
    // also of a write the loaded controls sent, stays shown.
    runCommand([this] {
        // readErrorFlags runs even when readBlocks found no host or a block failed.
        readBlocks();
        readErrorFlags();
    });
}

void TCurrentDriverPanel::readBlocks() {
    PanelHost* host = panelHost();
    if (!host) return;
    const cc::CurrentMap& map = def_.map;
    // Block 0 runs from register 0 up to second; block 1 runs from second up to the register
    // before PWMALL, so PWMALL, IREFALL and the EFLAG registers are in neither block. With 16
    // channels, no gradation registers and IREF in the second block, that is 24 registers from 0,
    // then 21 from 24.
    const uint8_t second = def_.irefInFirstBlock ? map.gradationFirst() : map.iref(0);
    const int counts[2] = {second, map.pwmall() - second};
    const uint8_t firsts[2] = {0, second};
    // Taken once before both blocks, so after each block the switch returns to its state before
    // Read All.
    const bool wasAuto = chbAutoWrite->isChecked();
    for (int block = 0; block < 2; ++block) {
        host->I2CReadArray(address_, kAutoIncrement | firsts[block], counts[block], def_.buffer);
        // A failed block is recorded and skipped; the other block is still read.
        if (command_.add(def_.buffer[0]) != stTransmissionSuccessful) continue;
        // The reply is taken before any write of the block can reuse the buffer.
        const std::vector<uint8_t> data(def_.buffer.begin() + 1,
                                        def_.buffer.begin() + 1 + counts[block]);
        // With def_.quietApply Auto Write is off while the controls load, so their handlers write
        // nothing back. setChecked emits no clicked, so the caption keeps its text.
        if (def_.quietApply) chbAutoWrite->setChecked(false);
        if (block == 0)
            UpdateControls1(data);
        else
            UpdateControls2(data);
        if (def_.quietApply) chbAutoWrite->setChecked(wasAuto);
    }
}

void TCurrentDriverPanel::btnWriteAllClick() {
    // Sends the same two blocks from the image that Read All reads, the second only after the
    // first succeeded. The final status is shown once through ErrorMessage, and nothing is shown
    // without a host.
    widgets::Detached guard(writeAllBinding_);
    const cc::CurrentMap& map = def_.map;
    const uint8_t second = def_.irefInFirstBlock ? map.gradationFirst() : map.iref(0);
    uint8_t status = writeBlock(0, second);
    if (status == stTransmissionSuccessful) status = writeBlock(second, map.pwmall() - second);
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

// ---- Export

std::vector<uint8_t> TCurrentDriverPanel::GetRegisterData(bool& ok) {
    // Built from the controls, not from the image. With 16 channels the record has 2 + 16 + 3 + 4
    // + 4 = 29 bytes: MODE1, MODE2, PWM at 2-17, GRPPWM at 18, GRPFREQ at 19, the spare byte 20
    // left at 0, LEDOUT at 21-24 and the subaddresses at 25-28.
    const cc::CurrentMap& map = def_.map;
    const int n = map.channels;
    // MODE1, MODE2, PWM by channel, GRPPWM, GRPFREQ, one spare entry, LEDOUT,
    // SUBADR1-3, ALLCALLADR.
    std::vector<uint8_t> record(size_t(2 + n + 3 + map.ledoutCount() + 4), 0);
    ok = false;
    const size_t sub = record.size() - 4;
    // The subaddresses are parsed first. A text that is no hex number shows the conversion error
    // and returns with ok false before the other bytes are filled.
    for (size_t i = 0; i < 4; ++i)
        if (!hexValue(subaddressEdits[i]->text(), record[sub + i])) return record;
    record[0] = composedMode1();
    record[1] = composedMode2();
    for (int i = 0; i < n; ++i)
        record[size_t(2 + i)] = static_cast<uint8_t>(channels[size_t(i)].slider->value());
    record[size_t(2 + n)] = static_cast<uint8_t>(trbGRPPWM->value());
    record[size_t(3 + n)] = static_cast<uint8_t>(trbGRPFREQ->value());
    // LEDOUT g goes to 5 + n + g, right after the spare byte at 4 + n.
    for (int g = 0; g < map.ledoutCount(); ++g)
        record[size_t(5 + n + g)] = ledOut(g);
    ok = true;
    return record;
}

void TCurrentDriverPanel::mnuExportClick() {
    // A failed record gives std::nullopt to led::exportRegisters.
    led::exportRegisters(this, def_.exportHeader, [this]() -> std::optional<std::vector<uint8_t>> {
        bool ok = false;
        std::vector<uint8_t> record = GetRegisterData(ok);
        if (!ok) return std::nullopt;
        return record;
    });
}
