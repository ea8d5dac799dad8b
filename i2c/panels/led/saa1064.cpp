/*
 * Drives an SAA1064 LED driver with one control byte and four digit bytes held in registers_
 * (index 0 control, 1-4 digits). These bytes are shown as hex displays, bit boxes and a brightness
 * slider. Each user change rewrites one byte, sets SAA1064Subaddress to its register and, with
 * Auto Write on, sends that byte alone through SAAI2CDigit. Write All sends all five from register
 * 0, and Read Status lights the lamp from the chip's status byte. A record of the address and five
 * bytes can be saved to a .mem file. Opening one reloads the bytes, redraws through showAll
 * without writing, then sends everything if Auto Write was on.
 */
#include "i2c/panels/led/saa1064.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/memory/file_io.h"
#include "common/memory/memory_host.h"
#include "common/memory/qt_path.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/chip_group.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/saa1064_file.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/status_bar.h"
#include "platform/widgets/lamp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// Replaced by kFirstAddress in the menu lambda and the constructor, and afterwards by an
// address-list choice or a loaded file.
uint8_t SAA1064Address = 0x70;
// The register that SAAI2CDigit writes next: 0 after a control or brightness change, 1-4 after a
// digit-box click.
uint8_t SAA1064Subaddress = 0;
TfrmSAA1064* frmSAA1064 = nullptr;

namespace {

constexpr uint8_t kFirstAddress = saa1064::kAddresses[0];
// The brightness code 0-7 sits in control bits 6:4, with kCurrentBits as its mask.
constexpr int kCurrentShift = 4; // control bits 6:4
constexpr uint8_t kCurrentBits = 0x70;
// The display shows the code times 3: code 7 reads "21.0".
constexpr int kMilliampsPerStep = 3;
// Read Status lights the lamp only when the status byte equals exactly this value.
constexpr uint8_t kStatusPowerReset = 0x80; // the chip's flag after a power-up

// Indexed by control bit 0-3, the same number each box carries in its Tag.
const char* const kControlCaptions[] = {"Dynamic mode", "Digits 1 and 3 on", "Digits 2 and 4 on",
                                        "All segments on"};
const QString kFileFilter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
const QString kInvalidFile = QStringLiteral("<FONT color=\"clBlack\"> Invalid Data File</FONT>");
const QString kInvalidAddress =
    QStringLiteral("<FONT color=\"clBlack\"> Invalid address in datafile</FONT>");

// Puts both globals back to the first address and register 0.
const device_menu::Registration kMenu{device_menu::once(frmSAA1064), {{.item = "mnuSAA1064"}}, [] {
                                          SAA1064Address = kFirstAddress;
                                          SAA1064Subaddress = 0;
                                      }};

// A text of the panel's own in the message item.
void showMessage(const QString& html) {
    // If the host, its memory host or the status bar is missing, nothing is shown.
    PanelHost* host = panelHost();
    MemoryHost* main = host ? host->panelMemoryHost() : nullptr;
    if (ui::StatusBar* bar = main ? main->memoryStatusBar() : nullptr) {
        bar->setItemText(MemoryHost::sbMessage, html);
        bar->refresh();
    }
}

void showStatus(uint8_t status) {
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

QCheckBox* box(QWidget* parent, const QString& name, const QString& caption, int tag) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    // The Tag is the bit number that tagOf reads back in the click handlers.
    b->setProperty("Tag", tag);
    return b;
}

int tagOf(const QObject* sender) {
    return sender->property("Tag").toInt();
}

uint8_t withBit(uint8_t byte, int bit, bool on) {
    // withBit(0x00, 4, true) gives 0x10; withBit(0x17, 1, false) gives 0x15.
    const auto mask = static_cast<uint8_t>(1u << bit);
    return static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
}

} // namespace

TfrmSAA1064::TfrmSAA1064(QWidget* parent) : TPanelForm(parent) {
    setWindowTitle(QStringLiteral("SAA1064 LED Driver"));
    bindFormVariable(frmSAA1064);
    // A new panel starts from the first address and clear registers.
    SAA1064Address = kFirstAddress;
    SAA1064Subaddress = 0;

    auto* layout = new QVBoxLayout(this);
    buildMenu();
    auto* digits = new QHBoxLayout;
    for (int d = 0; d < 4; ++d)
        digits->addWidget(buildDigit(d));
    digits->addStretch();
    layout->addLayout(digits);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buildControl());
    bottom->addWidget(buildSide());
    bottom->addStretch();
    layout->addLayout(bottom);
    layout->addStretch();
    // Runs before any signal is connected and before brightBinding_ exists, so the first display
    // writes nothing.
    showAll();

    // activated fires only on a user choice, not on setCurrentIndex from mnuOpenExecute.
    connect(cmbAddress, &QComboBox::activated, this, &TfrmSAA1064::cmbAddressChange);
    connect(chbEnabled, &QCheckBox::clicked, this, &TfrmSAA1064::chbEnabledClick);
    for (QCheckBox* c : chbControl)
        connect(c, &QCheckBox::clicked, this, [this, c] { chbControlClick(c); });
    for (int d = 0; d < 4; ++d)
        for (QCheckBox* c : chbDigit[static_cast<size_t>(d)])
            connect(c, &QCheckBox::clicked, this, [this, d, c] { chbDigitClick(d + 1, c); });
    // Held as Bindings so that showAll and the button handlers can detach them with
    // widgets::Detached.
    brightBinding_ =
        widgets::Binding(trbBright, &QSlider::valueChanged, this, [this] { trbBrightChange(); });
    writeBinding_ =
        widgets::Binding(btnWrite, &QPushButton::clicked, this, [this] { btnWriteClick(); });
    readBinding_ =
        widgets::Binding(btnRead, &QPushButton::clicked, this, [this] { btnReadClick(); });
    showAsChild(true);
}

TfrmSAA1064::~TfrmSAA1064() = default;

// ---- Building

void TfrmSAA1064::buildMenu() {
    mnuFile = new ui::PanelMenus(this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QMenu* file = mnuFile->addFileMenu(QStringLiteral("&File"));
    // Each entry is created with its object name and connected to the given callable.
    const auto add = [&](const char* name, const char* caption, auto handler) {
        QAction* a = file->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuOpen = add("mnuOpen", "Open", [this] { mnuOpenExecute(); });
    file->addSeparator();
    mnuSaveAs = add("mnuSaveAs", "Save As..", [this] { mnuSaveAsClick(); });
    mnuClose = add("mnuClose", "Close", [this] { FormClose(); });
    mnuCloseAll = add("mnuCloseAll", "Close All", [] { closeAllPanels(); });
    mnuExit = add("mnuExit", "Exit", [] { exitProgram(); });
}

QGroupBox* TfrmSAA1064::buildDigit(int d) {
    const int n = d + 1;
    // The & makes the digit number the group's mnemonic key.
    auto* group = new QGroupBox(QStringLiteral("Digit &%1").arg(n), this);
    group->setObjectName(QStringLiteral("grbDigit%1").arg(n));
    group->setToolTip(QStringLiteral("Checked=LED On.  Unchecked=LED Off"));
    auto* column = new QVBoxLayout(group);
    edtDigit[static_cast<size_t>(d)] =
        chipui::hexDisplay(group, QStringLiteral("edtDigit%1").arg(n));
    column->addWidget(edtDigit[static_cast<size_t>(d)]);
    for (int bit = 0; bit < 8; ++bit) {
        // Names run chbDigit<digit><bit>, so digit 3 bit 7 is chbDigit37; the Tag is the bit.
        QCheckBox* b = box(group, QStringLiteral("chbDigit%1%2").arg(n).arg(bit),
                           QStringLiteral("Bit %1").arg(bit), bit);
        chbDigit[static_cast<size_t>(d)][static_cast<size_t>(bit)] = b;
        column->addWidget(b);
    }
    column->addStretch();
    grbDigit[static_cast<size_t>(d)] = group;
    return group;
}

QGroupBox* TfrmSAA1064::buildControl() {
    grbControl = new QGroupBox(QStringLiteral("Control Register"), this);
    grbControl->setObjectName(QStringLiteral("grbControl"));
    auto* grid = new QGridLayout(grbControl);
    edtControl = chipui::hexDisplay(grbControl, QStringLiteral("edtControl"));
    grid->addWidget(edtControl, 0, 0, Qt::AlignLeft);
    for (int bit = 0; bit < 4; ++bit) {
        QCheckBox* b = box(grbControl, QStringLiteral("chbControl%1").arg(bit),
                           QString::fromLatin1(kControlCaptions[bit]), bit);
        b->setToolTip(QStringLiteral("Control register bit %1").arg(bit));
        chbControl[static_cast<size_t>(bit)] = b;
        grid->addWidget(b, bit + 1, 0);
    }
    trbBright = new QSlider(Qt::Horizontal, grbControl);
    trbBright->setObjectName(QStringLiteral("trbBright"));
    // Seven steps, so the code fits the three current bits.
    trbBright->setRange(0, 7);
    trbBright->setSingleStep(1);
    trbBright->setPageStep(1);
    trbBright->setTickPosition(QSlider::TicksBelow);
    trbBright->setMinimumWidth(140);
    lblCurrent = new QLabel(QStringLiteral("Current (mA)"), grbControl);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    ledCurrent = new QLCDNumber(3, grbControl);
    ledCurrent->setObjectName(QStringLiteral("ledCurrent"));
    ledCurrent->setSmallDecimalPoint(true);
    ledCurrent->setSegmentStyle(QLCDNumber::Flat);
    ledCurrent->setMinimumSize(72, 36);
    grid->addWidget(lblCurrent, 0, 1, Qt::AlignHCenter);
    grid->addWidget(ledCurrent, 1, 1, 2, 1, Qt::AlignHCenter);
    grid->addWidget(trbBright, 3, 1, 2, 1);
    return grbControl;
}

QWidget* TfrmSAA1064::buildSide() {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    grbWrite = new QGroupBox(QStringLiteral("Read and Write"), side);
    grbWrite->setObjectName(QStringLiteral("grbWrite"));
    auto* buttons = new QHBoxLayout(grbWrite);
    btnWrite = chipui::button(grbWrite, QStringLiteral("btnWrite"), QStringLiteral("Write All"), 0);
    btnRead = chipui::button(grbWrite, QStringLiteral("btnRead"), QStringLiteral("Read Status"), 0);
    ledStatus = new widgets::Lamp(grbWrite);
    ledStatus->setObjectName(QStringLiteral("ledStatus"));
    buttons->addWidget(btnWrite);
    buttons->addWidget(btnRead);
    buttons->addWidget(ledStatus);
    column->addWidget(grbWrite);

    grbAuto = new QGroupBox(QStringLiteral("Automatic Write"), side);
    grbAuto->setObjectName(QStringLiteral("grbAuto"));
    grbAuto->setToolTip(QStringLiteral("When enabled, changes will immediately sent"));
    auto* autoRow = new QHBoxLayout(grbAuto);
    chbEnabled = new QCheckBox(QStringLiteral("Auto Write On"), grbAuto);
    chbEnabled->setObjectName(QStringLiteral("chbEnabled"));
    chbEnabled->setToolTip(QStringLiteral("Send any changes immediately to device"));
    // Starts checked, and its caption says so.
    chbEnabled->setChecked(true);
    autoRow->addWidget(chbEnabled);
    column->addWidget(grbAuto);

    grbAddress = new QGroupBox(QStringLiteral("Device Address"), side);
    grbAddress->setObjectName(QStringLiteral("grbAddress"));
    auto* addressRow = new QHBoxLayout(grbAddress);
    // The list holds kAddresses.size() entries counted from kFirstAddress; cmbAddressChange turns
    // index i back into kFirstAddress + 2i.
    cmbAddress = chipui::addressList(grbAddress, QStringLiteral("cmbAddress"), kFirstAddress,
                                     static_cast<int>(saa1064::kAddresses.size()));
    cmbAddress->setToolTip(QStringLiteral("Select device address"));
    addressRow->addWidget(cmbAddress);
    column->addWidget(grbAddress);
    column->addStretch();
    return side;
}

// ---- Displays

void TfrmSAA1064::showRegister(int reg) {
    // Register 0 goes to the control display and registers 1-4 to edtDigit[0-3].
    QLabel* display = reg == 0 ? edtControl : edtDigit[static_cast<size_t>(reg - 1)];
    display->setText(chipui::hex2(registerValue(reg)));
}

void TfrmSAA1064::showCurrent(int code) {
    // Code 5 displays "15.0".
    ledCurrent->display(QString::number(code * kMilliampsPerStep) + QStringLiteral(".0"));
}

void TfrmSAA1064::showAll() {
    const uint8_t control = registers_[0];
    for (int reg = 0; reg < 5; ++reg)
        showRegister(reg);
    {
        // Detached so that moving the slider does not run trbBrightChange, which would reset the
        // subaddress and write.
        widgets::Detached quiet(brightBinding_);
        // Control 0x57 gives (0x57 & 0x70) >> 4 = 5; bit 7 plays no part.
        trbBright->setValue((control & kCurrentBits) >> kCurrentShift);
    }
    showCurrent(trbBright->value());
    // Setting a box from code is no click: nothing is written.
    for (int bit = 0; bit < 4; ++bit)
        chbControl[static_cast<size_t>(bit)]->setChecked((control >> bit) & 1);
    for (int d = 0; d < 4; ++d)
        for (int bit = 0; bit < 8; ++bit)
            chbDigit[static_cast<size_t>(d)][static_cast<size_t>(bit)]->setChecked(
                (registers_[static_cast<size_t>(d + 1)] >> bit) & 1);
    // Digit groups 3 and 4 are visible only while control bit 0, dynamic mode, is set.
    const bool dynamic = control & 1;
    grbDigit[2]->setVisible(dynamic);
    grbDigit[3]->setVisible(dynamic);
}

void TfrmSAA1064::autoWriteOff() {
    // Unchecking from code runs no click handler: the caption is set here.
    chbEnabled->setChecked(false);
    chbEnabled->setText(QStringLiteral("Auto Write Off"));
}

// ---- Control handlers

void TfrmSAA1064::FormActivate() {
    // The base activation runs first, then the host's menus are enabled.
    TPanelForm::FormActivate();
    if (PanelHost* host = panelHost()) host->EnableMenus();
}

void TfrmSAA1064::chbControlClick(QCheckBox* sender) {
    const int bit = tagOf(sender);
    // Register 0 becomes the target, so SAAI2CDigit writes the control byte.
    SAA1064Subaddress = 0;
    registers_[0] = withBit(registers_[0], bit, sender->isChecked());
    showRegister(0);
    // Box 0 shows control bit 0, the same dynamic-mode rule that showAll uses.
    const bool dynamic = chbControl[0]->isChecked();
    grbDigit[2]->setVisible(dynamic);
    grbDigit[3]->setVisible(dynamic);
    if (chbEnabled->isChecked()) SAAI2CDigit();
}

void TfrmSAA1064::chbDigitClick(int digit, QCheckBox* sender) {
    // The digit number selects register 1-4 as the target.
    SAA1064Subaddress = static_cast<uint8_t>(digit);
    uint8_t& byte = registers_[static_cast<size_t>(digit)];
    byte = withBit(byte, tagOf(sender), sender->isChecked());
    showRegister(digit);
    if (chbEnabled->isChecked()) SAAI2CDigit();
}

void TfrmSAA1064::trbBrightChange() {
    const int code = trbBright->value();
    SAA1064Subaddress = 0;
    showCurrent(code);
    // Bit 7 goes too: the slider writes the whole upper nibble.
    registers_[0] = static_cast<uint8_t>((registers_[0] & 0x0F) | (code << kCurrentShift));
    showRegister(0);
    if (chbEnabled->isChecked()) SAAI2CDigit();
}

void TfrmSAA1064::chbEnabledClick() {
    chbEnabled->setText(chbEnabled->isChecked() ? QStringLiteral("Auto Write On")
                                                : QStringLiteral("Auto Write Off"));
}

void TfrmSAA1064::cmbAddressChange() {
    const int i = cmbAddress->currentIndex();
    // Index 2 gives kFirstAddress + 4. An index of -1, no selection, leaves the address unchanged.
    if (i >= 0) SAA1064Address = static_cast<uint8_t>(kFirstAddress + 2 * i);
}

// ---- Transfers

void TfrmSAA1064::SAAI2CDigit() {
    PanelHost* host = panelHost();
    // The primitive shows its status (255 when its frame did not go out whole).
    const uint8_t status = host ? host->I2CWriteByte(SAA1064Address, SAA1064Subaddress,
                                                     registerValue(SAA1064Subaddress))
                                : uint8_t(stHardwareNotDetected);
    if (status != stTransmissionSuccessful) autoWriteOff();
}

void TfrmSAA1064::btnWriteClick() {
    widgets::Detached guard(writeBinding_);
    // Control and digits 1-4 in one auto-incrementing write from register 0;
    // the sixth byte lies outside the count.
    const std::array<uint8_t, 6> data{registers_[0], registers_[1], registers_[2],
                                      registers_[3], registers_[4], 0};
    // The count covers all six array bytes; the sent test below compares the return value with 6 +
    // 6 = 12.
    constexpr uint16_t kCount = 6;
    PanelHost* host = panelHost();
    // Sent only when the whole frame went out; a part of it is no write.
    const bool sent = host && host->I2CWriteArray(SAA1064Address, 0, kCount, data) == kCount + 6u;
    std::array<uint8_t, 2> reply{};
    // After a full send, one byte is received for the status. Without a full send the status is
    // stNoHardwareConnected.
    const uint8_t status = sent ? transfer::receive(reply, stNoHardwareConnected, 1).status
                                : uint8_t(stNoHardwareConnected);
    showStatus(status);
}

void TfrmSAA1064::btnReadClick() {
    widgets::Detached guard(readBinding_);
    std::array<uint8_t, 2> reply{};
    const uint8_t status =
        transfer::exchange(regio::readOnlyFrame(SAA1064Address), reply, stNoHardwareConnected)
            .status;
    // The lamp changes only after a successful read; a status with any other bit set beside 0x80
    // leaves it dark.
    if (status == stTransmissionSuccessful) ledStatus->setLit(reply[1] == kStatusPowerReset);
    showStatus(status);
}

// ---- Data file

void TfrmSAA1064::mnuSaveAsClick() {
    saa1064::Record record;
    // The record takes the address from SAA1064Address, not from the list's text.
    record.address = SAA1064Address;
    record.control = registers_[0];
    std::copy(registers_.begin() + 1, registers_.end(), record.digits.begin());
    ui::FileDialogSetup setup;
    setup.title = QStringLiteral("Save SAA1064 Data As");
    setup.filter = kFileFilter;
    setup.defaultExt = QStringLiteral("mem");
    setup.mustExist = false;
    setup.askBeforeReplace = true;
    // Cancelling the dialog saves nothing.
    const std::optional<ui::FileDialogResult> chosen = ui::saveFile(this, setup);
    if (!chosen) return;
    // A new file put in the old one's place: exactly the record, whatever
    // was there before, and the old file kept whole when the save fails.
    if (const std::optional<memfile::Error> error =
            memfile::saveFile(memfile::pathOf(chosen->fileName), saa1064::encode(record)))
        ui::message(QString::fromStdString(error->message), ui::Buttons::Ok, ui::Icon::Error);
}

void TfrmSAA1064::mnuOpenExecute() {
    // Saved so that every return below can put Auto Write back.
    const bool wasAuto = chbEnabled->isChecked();
    // Off while the controls take the file's values; its caption stays.
    chbEnabled->setChecked(false);
    if (PanelHost* host = panelHost()) host->ResetWarning();
    // Every way out gives Auto Write back.
    const auto restore = [&] { chbEnabled->setChecked(wasAuto); };

    ui::FileDialogSetup setup;
    setup.title = QStringLiteral("Open SAA1064 Data File");
    setup.filter = kFileFilter;
    setup.defaultExt = QStringLiteral("mem");
    const std::optional<ui::FileDialogResult> chosen = ui::openFile(this, setup);
    // return restore() returns the lambda's void result.
    if (!chosen) return restore();

    // Read once, and only as much as a record: nothing changes before the
    // whole record is known to be there.
    const auto bytes = memfile::readFile(memfile::pathOf(chosen->fileName), saa1064::kRecordSize);
    if (!bytes) {
        ui::message(QString::fromStdString(bytes.error().message), ui::Buttons::Ok,
                    ui::Icon::Error);
        return restore();
    }
    // decode reports a wrong tag or a short file in refusal, checked before anything on the panel
    // changes.
    const saa1064::Decoded file = saa1064::decode(bytes.value());
    const QString name = QFileInfo(chosen->fileName).fileName();
    // A wrong tag gets only a status-bar message, not a dialog.
    if (file.refusal == saa1064::Refusal::WrongTag) {
        showMessage(kInvalidFile);
        return restore();
    }
    if (file.refusal == saa1064::Refusal::TooShort) {
        // The dialog shows the file name, the bytes actually read and kRecordSize.
        ui::message(QStringLiteral("\"%1\" is too short for an SAA1064 data file: %2 of %3 bytes.")
                        .arg(name)
                        .arg(bytes.value().size())
                        .arg(saa1064::kRecordSize),
                    ui::Buttons::Ok, ui::Icon::Error);
        return restore();
    }

    setWindowTitle(name);
    const saa1064::Record& record = file.record;
    // An address outside the list leaves both the list and SAA1064Address unchanged, and the other
    // values still load.
    if (const int index = saa1064::addressIndex(record.address); index >= 0) {
        cmbAddress->setCurrentIndex(index);
        SAA1064Address = record.address;
    } else {
        showMessage(kInvalidAddress);
    }
    btnWrite->setFocus();
    // The control byte and all four digits are replaced before showAll redraws them.
    registers_[0] = record.control;
    std::copy(record.digits.begin(), record.digits.end(), registers_.begin() + 1);
    // showAll sets boxes and slider without clicks and with the brightness binding detached, so
    // loading writes nothing.
    showAll();
    // Auto Write is restored before the test below, so the write happens only if it was on before
    // the open.
    restore();
    // The chip takes the loaded values at once.
    if (chbEnabled->isChecked()) btnWriteClick();
}
