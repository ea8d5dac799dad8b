/*
 * Builds the single panel for the 40-bit expanders, with the PCA9505 and PCA9506 as further menu
 * items, and drives their registers through the panel host. A tab bar switches between device
 * configuration, five bank tabs, a device-ID group and the alert-response group. On the
 * configuration tab, OUTCONF, ALLBNK and MODE are each a ConfigRegister whose byte is mirrored by
 * bit selectors and a label. Each register kind keeps five hex edits, one per bank, and eight bit
 * boxes for the bank in bank_. Edits, boxes and the Auto Write switch feed each other through
 * kindChange and boxClick. Every transfer goes to the global PCA9698Address.
 */
#include "i2c/panels/io/pca9698.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/quasi_panel.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

// Used by every transfer of the panel. The older-part menu items set it through addressByte, the
// menu's lambda zeroes it, and the constructor sets it to 0x42.
uint8_t PCA9698Address = 0;
TfrmPCA9698* frmPCA9698 = nullptr;

// One row per register kind of a bank; buildKind turns each row into a group box of five bank
// edits, eight bit boxes and buttons.
struct KindDef {
    const char* prefix;      // of the boxes' names and captions
    const char* group;       // the group box's name
    const char* formCaption; // the group's caption until a bank tab is chosen
    const char* bankCaption; // "...%1" with the bank number
    const char* legend;
    const char* edit0;    // the bank-0 edit
    const char* editStem; // banks 1 to 4: this and the bank number
    const char* defaultText;
    uint8_t first; // the bank-0 register
    const char* read;
    const char* write; // "": the input kind, read only
};

namespace {

// Names the rows of kKinds in order.
enum KindIndex { IP, OP, PI, IOC, MSK };

// Each kind's banks occupy consecutive registers from first, so bank n of a kind is first + n. For
// example, Output Port bank 3 is 0x08 + 3 = 0x0B. The input row's empty write name makes buildKind
// build that kind read-only, with no Write button.
constexpr KindDef kKinds[] = {
    {"IP", "grbInputPort", "Input Port 0", "Input Port %1", "Checked=high Uncheck=low", "edtIP0",
     "edtIP", "00", 0x00, "btnReadIP", ""},
    {"OP", "grbOutputPort", "Output Port 0", "Output Port %1", "Checked=high Uncheck=low", "edtOP0",
     "edtOP", "00", 0x08, "btnReadOP", "btnWriteOP"},
    {"PI", "grbPolarityRegister", "Polarity 0", "Polarity Port %1",
     "Checked=inverted Uncheck=normal", "edtPOL0", "edtPOL0", "00", 0x10, "btnReadPolarity",
     "btnWritePolarity"},
    {"IOC", "grbConfigRegister", "Configuration 0", "Configuration %1",
     "Checked=input Uncheck=output", "edtConfig0", "edtConfig0", "FF", 0x18, "btnReadConfig",
     "btnWriteConfig"},
    {"MSK", "grbMaskRegister", "Mask Interrupt 0", "Mask Interrupts %1",
     "Checked=masked Uncheck=unmasked", "edtMSK0", "edtMSK0", "FF", 0x20, "btnReadInt",
     "btnWriteInt"},
};

// The chip's auto-increment flag in the register byte.
constexpr uint8_t kAutoIncrement = regio::kAutoIncrement7;
// The SMBus alert response address, write form (read as 0x19).
constexpr uint8_t kAlertResponse = 0x18;

// Follows the eight tabs added in the constructor: Bank n is tab n + 1, so tabs 1..5 are the
// banks.
enum Tab { DeviceConfiguration = 0, FirstBank = 1, DeviceId = 6, AlertResponse = 7 };

// Item 0 is open-drain and item 1 totem-pole, so a selector's index equals its bit's value.
QStringList outconfItems(const char* pins) {
    return {QStringLiteral("%1 are open-drain").arg(QLatin1String(pins)),
            QStringLiteral("%1 are totem-pole").arg(QLatin1String(pins))};
}

// The item index is the bit's value in both cases. bsel only changes the wording: with BSEL 1 a
// set bit means 1s, and with BSEL 0 a clear bit means 0.
QStringList bankItems(int bank, bool bsel) {
    const QString stem =
        QStringLiteral("all IOs configured as output in Bank %1 are programmed with ").arg(bank);
    if (bsel)
        return {QStringLiteral("0: ") + stem + QStringLiteral("actual value"),
                QStringLiteral("1: ") + stem + QStringLiteral("1s")};
    return {QStringLiteral("0: ") + stem + QStringLiteral("0"),
            QStringLiteral("1: ") + stem + QStringLiteral("actual value")};
}

// The older parts' eight addresses; the choice also sets the unit's byte.
device_menu::ItemSetup olderPart(const char* item) {
    return {.item = item,
            .addresses = addressRange(0x40, 0x4E),
            .select = {{"cmbAddress", 0}},
            .addressByte = &PCA9698Address,
            .address = 0x40};
}

// One panel serves all three items. The PCA9698 item keeps the constructor's full list and
// address, and the lambda resets PCA9698Address to 0.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9698),
    {{.item = "mnuPCA9698"}, olderPart("mnuPCA9505"), olderPart("mnuPCA9506")},
    [] { PCA9698Address = 0; }};

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Lays out, from top to bottom, the tab bar, the address bar, the configuration groups, the kind
// groups, the device-ID row and the alert row. Only the configuration groups start visible;
// AdvTabSetChange decides visibility after that.
TfrmPCA9698::TfrmPCA9698(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmPCA9698);
    setWindowTitle(QStringLiteral("PCA9505 / PCA9506 / PCA9698 40-bit IO Expander"));
    auto* layout = new QVBoxLayout(this);

    AdvTabSet = new QTabBar(this);
    AdvTabSet->setObjectName(QStringLiteral("AdvTabSet"));
    for (const char* tab : {"Device Configuration", "Bank 0", "Bank 1", "Bank 2", "Bank 3",
                            "Bank 4", "Device ID", "Alert Response"})
        AdvTabSet->addTab(QLatin1String(tab));
    AdvTabSet->setExpanding(false);
    layout->addWidget(AdvTabSet);

    pnlI2C = new QWidget(this);
    pnlI2C->setObjectName(QStringLiteral("pnlI2C"));
    auto* bar = new QHBoxLayout(pnlI2C);
    bar->setContentsMargins(0, 0, 0, 0);
    cmbAddress = new QComboBox(pnlI2C);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->addItems(sixtyFourAddresses());
    // The box has no click handler: its caption stays whatever its state.
    btnAutoWrite = autoWriteSwitch(pnlI2C, QStringLiteral("btnAutoWrite"));
    btnWriteAll = button("btnWriteAll", "Write All", pnlI2C);
    btnReadAll = button("btnReadAll", "Read All", pnlI2C);
    bar->addWidget(new QLabel(QStringLiteral("Slave Address"), pnlI2C));
    bar->addWidget(cmbAddress);
    bar->addWidget(btnAutoWrite);
    bar->addStretch();
    bar->addWidget(btnReadAll);
    bar->addWidget(btnWriteAll);
    layout->addWidget(pnlI2C);

    // Device configuration: OUTCONF and MODE beside each other, ALLBNK below.
    OUTCONF = {.reg = 0x28, .prefix = "OUTCONF=0x", .value = 0xFF};
    // ALLBNK starts with only bit 7 (BSEL) set, which matches cmbBSEL's starting index 1 below.
    ALLBNK = {.reg = 0x29, .prefix = "ALLBNK=0x", .value = 0x80};
    MODE = {.reg = 0x2A, .prefix = "MODE=0x", .value = 0x02};
    grbOUTCONF =
        buildConfig(OUTCONF, "grbOUTCONF", "lblOUTCONF", "btnReadOUTCONF", "btnWriteOUTCONF");
    grbOUTCONF->setTitle(QStringLiteral("OUTCONF"));
    const char* const pairs[] = {"IO0_0 and IO0_1", "IO0_2 and IO0_3", "IO0_4 and IO0_5",
                                 "IO0_6 and IO0_7"};
    const char* const outNames[] = {"OUT001", "OUT023", "OUT045", "OUT067",
                                    "OUT1",   "OUT2",   "OUT3",   "OUT4"};
    // Bits 0..3 cover pairs of bank-0 pins and bits 4..7 cover banks 1..4 (bit - 3). A rows value
    // of 4 sets them out in two columns of four.
    for (uint8_t bit = 0; bit < 8; ++bit) {
        const QStringList items =
            bit < 4 ? outconfItems(pairs[bit])
                    : QStringList{QStringLiteral("BANK%1 : open-drain").arg(bit - 3),
                                  QStringLiteral("BANK%1 : totem-pole").arg(bit - 3)};
        selector(OUTCONF, outNames[bit], bit, items, 4);
    }
    grbALLBNK = buildConfig(ALLBNK, "grbALLBNK", "lblALLBNK", "btnReadALLBNK", "btnWriteALLBNK");
    grbALLBNK->setTitle(QStringLiteral("ALLBNK"));
    // bankItems(b, true) matches the starting BSEL of 1.
    for (uint8_t b = 0; b < kBanks; ++b)
        selector(ALLBNK, QStringLiteral("B%1").arg(b).toLatin1().constData(), b,
                 bankItems(b, true));
    // BSEL, bit 7, gets its own box rather than a selector, because changing it also rewrites the
    // bank selectors' texts in cmbBSELChange.
    cmbBSEL = new QComboBox(grbALLBNK);
    cmbBSEL->setObjectName(QStringLiteral("cmbBSEL"));
    cmbBSEL->addItems({QStringLiteral("0"), QStringLiteral("1")});
    cmbBSEL->setCurrentIndex(1);
    auto* bsel = new QHBoxLayout;
    bsel->addWidget(new QLabel(QStringLiteral("BSEL"), grbALLBNK));
    bsel->addWidget(cmbBSEL);
    bsel->addStretch();
    ALLBNK.grid->addLayout(bsel, kBanks, 0);
    connect(cmbBSEL, &QComboBox::activated, this, &TfrmPCA9698::cmbBSELChange);
    grbMode = buildConfig(MODE, "grbMode", "lblMODE", "btnReadMODE", "btnWriteMode");
    grbMode->setTitle(QStringLiteral("MODE"));
    // Only bits 0, 1, 3 and 4 get selectors; MODE's other bits stay as read or as the starting
    // 0x02 and are written back unchanged.
    selector(MODE, "cmbOEPOL", 0,
             {QStringLiteral("OE pin is active LOW"), QStringLiteral("OE pin is active HIGH")});
    selector(MODE, "cmbOCH", 1,
             {QStringLiteral("Change on STOP command"), QStringLiteral("Change on ACK")});
    selector(MODE, "cmbIOAC", 3,
             {QString::fromUtf8("Does not respond to 'All Call\u2019"),
              QStringLiteral("Responds to 'All Call'")});
    selector(MODE, "cmbSMBA", 4,
             {QStringLiteral("No response to Alert Response"),
              QStringLiteral("Response to an Alert Response")});
    auto* configTop = new QHBoxLayout;
    configTop->addWidget(grbOUTCONF);
    configTop->addWidget(grbMode);
    configTop->addStretch();
    layout->addLayout(configTop);
    auto* configBottom = new QHBoxLayout;
    configBottom->addWidget(grbALLBNK);
    configBottom->addStretch();
    layout->addLayout(configBottom);

    // The banks: one group per kind, side by side.
    auto* banks = new QHBoxLayout;
    // kinds and kKinds are walked by the same index, so kinds[k] is built from row k and keeps a
    // pointer to that row.
    for (size_t k = 0; k < kinds.size(); ++k) {
        buildKind(kinds[k], kKinds[k], this);
        banks->addWidget(kinds[k].group);
    }
    banks->addStretch();
    layout->addLayout(banks);

    grbDeviceID = new DeviceIdGroup(this);
    grbDeviceID->hide();
    connect(grbDeviceID->btnReadDeviceID, &QPushButton::clicked, this,
            &TfrmPCA9698::btnReadDeviceIDClick);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(grbDeviceID);
    idRow->addStretch();
    layout->addLayout(idRow);

    grbAlert = new QGroupBox(QStringLiteral("Alert Response Address"), this);
    grbAlert->setObjectName(QStringLiteral("grbAlert"));
    auto* alert = new QHBoxLayout(grbAlert);
    auto* ara = new QLabel(QStringLiteral("19"), grbAlert);
    ara->setFrameShape(QFrame::Panel);
    ara->setFrameShadow(QFrame::Sunken);
    lblAlertResponse = new QLabel(QStringLiteral("??"), grbAlert);
    lblAlertResponse->setObjectName(QStringLiteral("lblAlertResponse"));
    lblAlertResponse->setFrameShape(QFrame::Panel);
    lblAlertResponse->setFrameShadow(QFrame::Sunken);
    lblAlertResponse->setMinimumWidth(28);
    lblAlertResponse->setAlignment(Qt::AlignCenter);
    btnSMBalert = button("btnSMBalert", "Send", grbAlert);
    alert->addWidget(ara);
    alert->addWidget(btnSMBalert);
    alert->addWidget(lblAlertResponse);
    grbAlert->hide();
    auto* alertRow = new QHBoxLayout;
    alertRow->addWidget(grbAlert);
    alertRow->addStretch();
    layout->addLayout(alertRow);
    layout->addStretch();

    connect(AdvTabSet, &QTabBar::currentChanged, this, &TfrmPCA9698::AdvTabSetChange);
    connect(cmbAddress, &QComboBox::activated, this, &TfrmPCA9698::cmbAddressChange);
    connect(btnReadAll, &QPushButton::clicked, this, &TfrmPCA9698::btnReadAllClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &TfrmPCA9698::btnWriteAllClick);
    connect(btnSMBalert, &QPushButton::clicked, this, &TfrmPCA9698::btnSMBalertClick);

    // Each creation starts at the PCA9698's usual address.
    PCA9698Address = 0x42;
    // If the text is not in the list, findText gives -1 and the combo shows no item.
    cmbAddress->setCurrentIndex(cmbAddress->findText(addressText(PCA9698Address)));
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

TfrmPCA9698::~TfrmPCA9698() = default;

// The lambdas capture r by reference, so r must outlive the buttons, as the member registers do.
// showConfig runs here so the label reads, for example, "OUTCONF=0xFF" before any read.
QGroupBox* TfrmPCA9698::buildConfig(ConfigRegister& r, const char* group, const char* labelName,
                                    const char* readName, const char* writeName) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QLatin1String(group));
    auto* column = new QVBoxLayout(box);
    r.grid = new QGridLayout;
    column->addLayout(r.grid);
    r.label = new QLabel(box);
    r.label->setObjectName(QLatin1String(labelName));
    showConfig(r);
    auto* buttons = new QHBoxLayout;
    QPushButton* read = button(readName, "Read", box);
    QPushButton* write = button(writeName, "Write", box);
    buttons->addWidget(r.label);
    buttons->addStretch();
    buttons->addWidget(read);
    buttons->addWidget(write);
    column->addLayout(buttons);
    connect(read, &QPushButton::clicked, this, [this, &r] { readConfig(r); });
    connect(write, &QPushButton::clicked, this, [this, &r] { writeConfig(r); });
    return box;
}

// Places selector number n at row n % rows, column n / rows. With rows 4, the fifth OUTCONF
// selector (n = 4) lands at row 0, column 1. Its starting index is the bit's current value in
// r.value.
QComboBox* TfrmPCA9698::selector(ConfigRegister& r, const char* name, uint8_t bit,
                                 const QStringList& items, int rows) {
    auto* box = new QComboBox(r.label->parentWidget());
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setCurrentIndex((r.value >> bit) & 1);
    const int n = static_cast<int>(r.selectors.size());
    r.grid->addWidget(box, n % rows, n / rows);
    r.selectors.emplace_back(box, bit);
    connect(box, &QComboBox::activated, this,
            [this, &r, box, bit] { selectorChange(r, box, bit); });
    return box;
}

// Only bank 0's edit is visible at first. A writable kind's change binding starts detached and is
// attached on entered and detached again on exit. A setText from code therefore skips kindChange,
// which is why readKind and btnReadRegisterClick call it themselves. The input kind's edits are
// connected directly.
void TfrmPCA9698::buildKind(Kind& kind, const KindDef& def, QWidget* parent) {
    kind.def = &def;
    const bool input = *def.write == 0;
    kind.group = new QGroupBox(QLatin1String(def.formCaption), parent);
    kind.group->setObjectName(QLatin1String(def.group));
    kind.group->hide();
    auto* column = new QVBoxLayout(kind.group);
    kind.legend = new QLabel(QLatin1String(def.legend), kind.group);
    kind.legend->setWordWrap(true);
    // One line per "Checked=" / "Uncheck=" part, none of them cut.
    int widest = 0;
    // The minimum width is the widest space-separated word, so wrapping happens only at the
    // spaces.
    for (const QString& part : kind.legend->text().split(QLatin1Char(' ')))
        widest = std::max(widest, kind.legend->fontMetrics().horizontalAdvance(part));
    kind.legend->setMinimumWidth(widest);
    column->addWidget(kind.legend);

    auto* edits = new QHBoxLayout;
    for (int b = 0; b < kBanks; ++b) {
        auto* edit = new widgets::HexEdit(kind.group);
        edit->setObjectName(b == 0 ? QLatin1String(def.edit0)
                                   : QLatin1String(def.editStem) + QString::number(b));
        edit->setMaxLength(2);
        edit->setText(QLatin1String(def.defaultText));
        edit->setMaximumWidth(40);
        edit->setReadOnly(input);
        edit->setVisible(b == 0);
        edits->addWidget(edit);
        kind.edits[static_cast<size_t>(b)] = edit;
        if (input) {
            connect(edit, &widgets::HexEdit::changed, this,
                    [this, &kind, edit] { kindChange(kind, edit); });
            continue;
        }
        kind.typing[static_cast<size_t>(b)] =
            widgets::Binding(edit, &widgets::HexEdit::changed, this,
                             [this, &kind, edit] { kindChange(kind, edit); });
        kind.typing[static_cast<size_t>(b)].detach();
        connect(edit, &widgets::HexEdit::entered, this,
                [&kind, b] { kind.typing[static_cast<size_t>(b)].attach(); });
        connect(edit, &widgets::HexEdit::exited, this, [this, &kind, b] { editExit(kind, b); });
    }
    edits->addStretch();
    column->addLayout(edits);

    // The boxes start from the default text: "FF" checks all eight and "00" none.
    uint32_t value = 0;
    widgets::parseHex(QLatin1String(def.defaultText), value);
    // Boxes are added from bit 7 down, so the top box is the high bit, but boxes[bit] is indexed
    // by bit.
    for (int bit = 7; bit >= 0; --bit) {
        auto* box = new widgets::BitCheckBox(kind.group);
        const QString name = QLatin1String(def.prefix) + QString::number(bit);
        box->setObjectName(name);
        box->Tag = 1 << bit;
        box->show((value & static_cast<uint32_t>(box->Tag)) != 0, name);
        // The inputs change only by a read.
        box->setEnabled(!input);
        column->addWidget(box);
        kind.boxes[static_cast<size_t>(bit)] = box;
        if (!input)
            connect(box, &QCheckBox::clicked, this, [this, &kind, box] { boxClick(kind, box); });
    }

    auto* buttons = new QHBoxLayout;
    kind.read = button(def.read, "Read", kind.group);
    buttons->addWidget(kind.read);
    connect(kind.read, &QPushButton::clicked, this, [this, &kind] { btnReadRegisterClick(kind); });
    if (!input) {
        kind.write = button(def.write, "Write", kind.group);
        buttons->addWidget(kind.write);
        connect(kind.write, &QPushButton::clicked, this,
                [this, &kind] { btnWriteRegistersClick(kind); });
    }
    column->addLayout(buttons);
    column->addStretch();
}

// ---- Register kinds

bool TfrmPCA9698::autoWrite() const {
    return btnAutoWrite->isChecked();
}

uint8_t TfrmPCA9698::shownRegister(const Kind& kind) const {
    return static_cast<uint8_t>(kind.def->first + bank_);
}

// Returns a transfer status. It is success whenever nothing is sent: the edit gives no value, the
// kind is read-only, or Auto Write is off. Otherwise it is the byte write's status, or
// stHardwareNotDetected without a host. The boxes are set before any write; for example, 0x81
// checks the boxes of bits 7 and 0.
uint8_t TfrmPCA9698::kindChange(Kind& kind, widgets::HexEdit* edit) {
    uint8_t value = 0;
    if (kind.write) {
        if (!changedValue(edit, value)) return stTransmissionSuccessful;
    } else {
        // The inputs hold what a read put there.
        uint32_t parsed = 0;
        if (!widgets::parseHex(edit->text(), parsed)) return stTransmissionSuccessful;
        value = static_cast<uint8_t>(parsed);
    }
    for (widgets::BitCheckBox* box : kind.boxes)
        box->setChecked((value & box->Tag) != 0);
    if (!kind.write || !autoWrite()) return stTransmissionSuccessful;
    PanelHost* h = panelHost();
    return h ? h->I2CWriteByte(PCA9698Address, shownRegister(kind), value)
             : uint8_t(stHardwareNotDetected);
}

void TfrmPCA9698::boxClick(Kind& kind, widgets::BitCheckBox* box) {
    // The edit has no change handling now: the click writes itself.
    uint8_t value = 0;
    // With Auto Write on, the byte goes to the register of the bank on view; for example, Polarity
    // on bank 2 writes register 0x12.
    if (!boxIntoEdit(kind.edits[static_cast<size_t>(bank_)], box, value)) return;
    if (autoWrite())
        if (PanelHost* h = panelHost()) h->I2CWriteByte(PCA9698Address, shownRegister(kind), value);
}

// The reformat runs while the binding is still attached, so completed text passes through
// kindChange once; the detach comes after it.
void TfrmPCA9698::editExit(Kind& kind, int bank) {
    completeOnExit(kind.edits[static_cast<size_t>(bank)], ExitRule::Reformat);
    kind.typing[static_cast<size_t>(bank)].detach();
}

// Reads only the register of the bank on view and ignores the status beyond skipping the update.
// kindChange is called directly because the binding is normally detached, and with Auto Write on
// it writes the value back.
void TfrmPCA9698::btnReadRegisterClick(Kind& kind) {
    PanelHost* h = panelHost();
    if (!h) return;
    std::array<uint8_t, 2> buffer{};
    h->I2CReadByte(PCA9698Address, shownRegister(kind), buffer);
    if (buffer[0] != stTransmissionSuccessful) return;
    widgets::HexEdit* edit = kind.edits[static_cast<size_t>(bank_)];
    edit->setText(widgets::hex2(buffer[1]));
    kindChange(kind, edit);
}

// Writes the shown bank's edit whatever the Auto Write state; an edit that does not parse sends
// nothing.
void TfrmPCA9698::btnWriteRegistersClick(Kind& kind) {
    uint8_t value = 0;
    if (!hexValue(kind.edits[static_cast<size_t>(bank_)]->text(), value)) return;
    if (PanelHost* h = panelHost()) h->I2CWriteByte(PCA9698Address, shownRegister(kind), value);
}

// One auto-increment read of kBanks bytes starts at the kind's bank-0 register. buffer[0] holds
// the status and buffer[1..5] hold banks 0..4. All five edits are filled before the shown bank
// drives the boxes.
uint8_t TfrmPCA9698::readKind(Kind& kind) {
    PanelHost* h = panelHost();
    if (!h) return stHardwareNotDetected;
    std::array<uint8_t, kBanks + 1> buffer{};
    h->I2CReadArray(PCA9698Address, kind.def->first | kAutoIncrement, kBanks, buffer);
    if (buffer[0] != stTransmissionSuccessful) return buffer[0];
    for (size_t b = 0; b < kind.edits.size(); ++b)
        kind.edits[b]->setText(widgets::hex2(buffer[b + 1]));
    // The boxes show the bank on view, whichever edit changed last. A
    // write-back that failed ends Read All with its status, so no later
    // read's success covers it.
    return kindChange(kind, kind.edits[static_cast<size_t>(bank_)]);
}

// ---- OUTCONF, ALLBNK, MODE

void TfrmPCA9698::showConfig(ConfigRegister& r) {
    r.label->setText(QLatin1String(r.prefix) + widgets::hex2(r.value));
}

// A read sets each selector to its bit; for ALLBNK, cmbBSEL takes bit 7, since value >> 7 of a
// byte is 0 or 1.
void TfrmPCA9698::updateSelectors(ConfigRegister& r) {
    for (const auto& [box, bit] : r.selectors)
        box->setCurrentIndex((r.value >> bit) & 1);
    if (&r == &ALLBNK) cmbBSEL->setCurrentIndex(r.value >> 7);
}

// Only the selector's bit changes. For example, OUTCONF 0xFF with OUT2 (bit 5) set to index 0
// becomes 0xDF.
void TfrmPCA9698::selectorChange(ConfigRegister& r, QComboBox* box, uint8_t bit) {
    const auto mask = static_cast<uint8_t>(1u << bit);
    r.value = box->currentIndex() == 1 ? (r.value | mask) : (r.value & ~mask);
    showConfig(r);
    if (autoWrite()) writeConfig(r);
}

// Changes bit 7 only. The bank selectors are refilled with the texts for the new BSEL, and their
// indexes keep each bit's value.
void TfrmPCA9698::cmbBSELChange() {
    const bool bsel = cmbBSEL->currentIndex() == 1;
    bankSelectorTexts(bsel);
    ALLBNK.value = bsel ? (ALLBNK.value | 0x80) : (ALLBNK.value & 0x7F);
    showConfig(ALLBNK);
    if (autoWrite()) writeConfig(ALLBNK);
}

void TfrmPCA9698::bankSelectorTexts(bool bsel) {
    for (auto it = ALLBNK.selectors.rbegin(); it != ALLBNK.selectors.rend(); ++it) {
        QComboBox* box = it->first;
        // The index is saved first because clear() empties the box.
        const int index = box->currentIndex();
        box->clear();
        box->addItems(bankItems(it->second, bsel));
        box->setCurrentIndex(index);
    }
}

// Returns the read status. On success the value, label and selectors are all redrawn; otherwise
// nothing changes. setCurrentIndex does not emit activated, so a read never starts a write.
uint8_t TfrmPCA9698::readConfig(ConfigRegister& r) {
    PanelHost* h = panelHost();
    if (!h) return stHardwareNotDetected;
    std::array<uint8_t, 2> buffer{};
    h->I2CReadByte(PCA9698Address, r.reg, buffer);
    if (buffer[0] != stTransmissionSuccessful) return buffer[0];
    r.value = buffer[1];
    showConfig(r);
    updateSelectors(r);
    return stTransmissionSuccessful;
}

void TfrmPCA9698::writeConfig(ConfigRegister& r) {
    // The status of the write is dropped.
    if (PanelHost* h = panelHost()) h->I2CWriteByte(PCA9698Address, r.reg, r.value);
}

// ---- Panel-wide handlers

void TfrmPCA9698::cmbAddressChange() {
    // The two digits after "0x".
    uint32_t value = 0;
    // For example, "0x42" becomes "42" and then 0x42. A text that does not parse leaves the
    // address unchanged.
    if (widgets::parseHex(cmbAddress->currentText().mid(2), value))
        PCA9698Address = static_cast<uint8_t>(value);
}

// Auto Write is turned off around the redraw, because kindChange would otherwise write each kind's
// shown byte; afterwards it returns to its earlier state. The address bar shows only on the
// configuration and bank tabs. For example, tab 3 gives bank_ 2 and titles such as "Output Port
// 2".
void TfrmPCA9698::AdvTabSetChange(int tab) {
    // Showing another bank writes nothing.
    const bool wasAuto = btnAutoWrite->isChecked();
    btnAutoWrite->setChecked(false);
    const bool bankTab = tab >= FirstBank && tab < FirstBank + kBanks;
    for (QWidget* w : {grbOUTCONF, grbALLBNK, grbMode})
        w->setVisible(tab == DeviceConfiguration);
    pnlI2C->setVisible(tab == DeviceConfiguration || bankTab);
    for (Kind& k : kinds)
        k.group->setVisible(bankTab);
    grbDeviceID->setVisible(tab == DeviceId);
    grbAlert->setVisible(tab == AlertResponse);
    if (bankTab) {
        bank_ = tab - FirstBank;
        for (Kind& k : kinds) {
            k.group->setTitle(QString::fromLatin1(k.def->bankCaption).arg(bank_));
            for (int b = 0; b < kBanks; ++b)
                k.edits[static_cast<size_t>(b)]->setVisible(b == bank_);
            kindChange(k, k.edits[static_cast<size_t>(bank_)]);
        }
    }
    btnAutoWrite->setChecked(wasAuto);
}

// No message is shown here; a failure just stops the sequence.
void TfrmPCA9698::btnReadAllClick() {
    // Each step only while the one before succeeded; with Auto Write on the
    // bank on view of the writable kinds is written back as it is read.
    for (Kind& k : kinds)
        if (readKind(k) != stTransmissionSuccessful) return;
    for (ConfigRegister* r : {&OUTCONF, &ALLBNK, &MODE})
        if (readConfig(*r) != stTransmissionSuccessful) return;
}

// If any writable kind's edit does not parse, the click ends with no message, after the kinds
// before it were already written. Each kind sends its five banks in one auto-increment frame and
// then receives a one-byte reply, whose status decides whether to go on.
void TfrmPCA9698::btnWriteAllClick() {
    PanelHost* h = panelHost();
    if (!h) return;
    uint8_t status = stTransmissionSuccessful;
    for (Kind& k : kinds) {
        if (!k.write) continue;
        // Write count 6: the register byte and five values; the frame carries
        // the buffer's sixth byte behind them.
        std::array<uint8_t, kBanks + 1> values{};
        for (size_t b = 0; b < k.edits.size(); ++b)
            if (!hexValue(k.edits[b]->text(), values[b])) return;
        const uint16_t sent =
            h->I2CWriteArray(PCA9698Address, k.def->first | kAutoIncrement, kBanks + 1, values);
        // The send counts as whole only when I2CWriteArray returns values.size() + 6, which is 12;
        // any other count ends the loop with stHardwareNotDetected.
        if (sent != values.size() + 6) {
            status = stHardwareNotDetected;
            break;
        }
        std::array<uint8_t, 1> reply{};
        status = transfer::receive(reply, stHardwareNotDetected).status;
        if (status != stTransmissionSuccessful) break;
    }
    // The configuration registers follow only when every writable kind succeeded. ErrorMessage
    // then shows the final status, including success.
    if (status == stTransmissionSuccessful)
        for (ConfigRegister* r : {&OUTCONF, &ALLBNK, &MODE}) {
            // A failed byte write ends the sequence with its own status.
            status = h->I2CWriteByte(PCA9698Address, r->reg, r->value);
            if (status != stTransmissionSuccessful) break;
        }
    h->ErrorMessage(status);
}

void TfrmPCA9698::btnSMBalertClick() {
    // A one-byte read from the alert response address, whatever chip is chosen.
    std::array<uint8_t, 2> reply{};
    // reply[0] holds the status and reply[1] the responding byte.
    const uint8_t status =
        transfer::exchange(regio::readOnlyFrame(kAlertResponse), reply, stHardwareNotDetected)
            .status;
    if (PanelHost* h = panelHost()) h->ErrorMessage(status);
    lblAlertResponse->setText(status == stTransmissionSuccessful ? widgets::hex2(reply[1])
                                                                 : QStringLiteral("??"));
}

void TfrmPCA9698::btnReadDeviceIDClick() {
    // Reads using the address currently held in PCA9698Address.
    grbDeviceID->read(PCA9698Address);
}
