/*
 * Lays out the shared widgets of the quasi-bidirectional expander panels: an address bar, a Read
 * section whose disabled panel holds the port edits and a pin check group, a Write section with
 * its own check group and the Auto Write switch, and the software-reset and Device ID groups. A
 * subclass constructor builds on it in a fixed order: this constructor, then makeEdit and
 * makeButton into the exposed layouts, then finish, which closes each layout with a stretch and
 * shows the panel. Transfers go through sendWrite and readPorts, which hand each status to the
 * panel host when there is one and return it either way.
 */
#include "i2c/panels/io/quasi_panel.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/check_group.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

// General call: address 0x00, then the software-reset byte.
constexpr uint8_t kGeneralCall = 0x00;
constexpr uint8_t kSoftwareReset = 0x06;

// Names run from the highest pin down: 8 gives "P7" to "P0", and 0 gives an empty list.
QStringList pinNames(int pins) {
    QStringList names;
    for (int p = pins - 1; p >= 0; --p)
        names << QStringLiteral("P%1").arg(p);
    return names;
}

} // namespace

// The three ranges are joined in ascending order into one list.
QStringList sixtyFourAddresses() {
    return addressRange(0x20, 0x5E) + addressRange(0xA0, 0xCE) + addressRange(0xE0, 0xEE);
}

// Always selects the first entry of cmbAddress; with idAndReset false the two groups are hidden by
// object name, the name the constructor gives grbSoftwareReset.
device_menu::ItemSetup quasiItem(const char* item, const char* caption, const QStringList& list,
                                 bool idAndReset) {
    device_menu::ItemSetup setup{
        .item = item, .caption = caption, .addresses = list, .select = {{"cmbAddress", 0}}};
    if (!idAndReset) setup.hide = {"grbDeviceID", "grbSoftwareReset"};
    return setup;
}

// Every widget is parented to the panel or to one of its group boxes, so Qt's parent ownership
// frees them all with it.
TQuasiPanel::TQuasiPanel(int pins, QWidget* parent) : TPanelForm(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* addressBar = new QHBoxLayout;
    cmbAddress = new QComboBox(this);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setMinimumContentsLength(4);
    addressBar->addWidget(new QLabel(QStringLiteral("Slave Address"), this));
    addressBar->addWidget(cmbAddress);
    addressBar->addStretch();
    layout->addLayout(addressBar);

    auto* grbRead = new QGroupBox(QStringLiteral("Read"), this);
    auto* readRow = new QHBoxLayout(grbRead);
    readButtons = new QVBoxLayout;
    readRow->addLayout(readButtons);
    pnlRead = new QWidget(grbRead);
    pnlRead->setObjectName(QStringLiteral("pnlRead"));
    auto* readColumn = new QVBoxLayout(pnlRead);
    readColumn->setContentsMargins(0, 0, 0, 0);
    readEdits = new QHBoxLayout;
    readColumn->addLayout(readEdits);
    chbReadRegister = new widgets::CheckGroup(pinNames(pins), 8, pnlRead);
    chbReadRegister->setObjectName(QStringLiteral("chbReadRegister"));
    readColumn->addWidget(chbReadRegister);
    // Display only: the read edits and check boxes change only through code, never through the
    // user.
    pnlRead->setEnabled(false);
    readRow->addWidget(pnlRead);
    readRow->addStretch();
    layout->addWidget(grbRead);

    auto* grbWrite = new QGroupBox(QStringLiteral("Write"), this);
    auto* writeRow = new QHBoxLayout(grbWrite);
    auto* writeColumn = new QVBoxLayout;
    writeEdits = new QHBoxLayout;
    writeColumn->addLayout(writeEdits);
    chbWriteRegister = new widgets::CheckGroup(pinNames(pins), 8, grbWrite);
    chbWriteRegister->setObjectName(QStringLiteral("chbWriteRegister"));
    writeColumn->addWidget(chbWriteRegister);
    chbAuto = autoWriteSwitch(grbWrite, QStringLiteral("chbAuto"));
    writeColumn->addWidget(chbAuto);
    writeRow->addLayout(writeColumn);
    writeButtons = new QVBoxLayout;
    writeRow->addLayout(writeButtons);
    writeRow->addStretch();
    layout->addWidget(grbWrite);

    auto* bottom = new QHBoxLayout;
    grbSoftwareReset = new QGroupBox(QStringLiteral("Software Reset"), this);
    grbSoftwareReset->setObjectName(QStringLiteral("grbSoftwareReset"));
    auto* reset = new QVBoxLayout(grbSoftwareReset);
    auto* text = new QLabel(QStringLiteral("The Software Reset Call allows all the devices on the "
                                           "I2C-bus to be reset to the power-up state."),
                            grbSoftwareReset);
    text->setWordWrap(true);
    reset->addWidget(text);
    btnReset = new QPushButton(QStringLiteral("Send"), grbSoftwareReset);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    reset->addWidget(btnReset, 0, Qt::AlignLeft);
    reset->addStretch();
    bottom->addWidget(grbSoftwareReset, 1);
    grbDeviceID = new DeviceIdGroup(this);
    bottom->addWidget(grbDeviceID, 1);
    layout->addLayout(bottom);
    layout->addStretch();

    // The handlers are connected after every widget exists, so no signal can arrive for an unbuilt
    // widget.
    connect(chbAuto, &QCheckBox::clicked, this, &TQuasiPanel::chbAutoClick);
    connect(btnReset, &QPushButton::clicked, this, &TQuasiPanel::btnResetClick);
    connect(grbDeviceID->btnReadDeviceID, &QPushButton::clicked, this,
            &TQuasiPanel::btnReadDeviceIDClick);
}

// The edit is appended to the given layout, so it must come before finish adds that layout's
// closing stretch.
widgets::HexEdit* TQuasiPanel::makeEdit(const char* name, const char* text, QHBoxLayout* into) {
    auto* edit = new widgets::HexEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(2);
    edit->setText(QLatin1String(text));
    edit->setMaximumWidth(40);
    into->addWidget(edit);
    return edit;
}

QPushButton* TQuasiPanel::makeButton(const char* name, const char* caption, QVBoxLayout* into) {
    auto* button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(QLatin1String(name));
    into->addWidget(button);
    return button;
}

// The stretches go after the subclass widgets so those stay packed together at the start of each
// layout.
void TQuasiPanel::finish() {
    readEdits->addStretch();
    writeEdits->addStretch();
    readButtons->addStretch();
    writeButtons->addStretch();
    // Every bit is set, which covers both 8 and 16 pins and agrees with the "FF" the write edits
    // start with.
    chbWriteRegister->setValue(0xFFFFFFFF);
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

void TQuasiPanel::chbAutoClick() {
    showAutoWriteCaption(chbAuto);
}

bool TQuasiPanel::slaveAddress(uint8_t& address) const {
    bool ok = false;
    // Base 0 follows C notation: "0x4E" reads as hex and "78" as decimal; an empty text, or one
    // above 0xFF such as "0x100", gives the error.
    const uint32_t value = cmbAddress->currentText().toUInt(&ok, 0);
    if (!ok || value > 0xFF) {
        ui::message(conversionErrorText(cmbAddress->currentText()), ui::Buttons::Ok,
                    ui::Icon::Error);
        return false;
    }
    address = static_cast<uint8_t>(value);
    return true;
}

// The status is returned even when no panel host is present to show it.
uint8_t TQuasiPanel::sendWrite(std::span<const uint8_t> frame) {
    std::array<uint8_t, 2> reply{};
    const uint8_t status = transfer::exchange(frame, reply, stNoHardwareConnected, 1).status;
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
    return status;
}

uint8_t TQuasiPanel::WriteByte(uint8_t DeviceAddress, uint8_t DataByte) {
    return sendWrite(regio::writeOnlyFrame(DeviceAddress, DataByte));
}

// The reply is one byte longer than the data, because its first byte is not port data.
uint8_t TQuasiPanel::readPorts(uint8_t address, std::span<uint8_t> data) {
    std::vector<uint8_t> reply(data.size() + 1, 0);
    const auto count = static_cast<uint8_t>(data.size());
    const uint8_t status =
        transfer::exchange(regio::readOnlyFrame(address, count), reply, stHardwareNotDetected)
            .status;
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
    // Index 0 of the reply is skipped, so data[0] receives reply[1], port 0.
    if (status == stTransmissionSuccessful) std::copy(reply.begin() + 1, reply.end(), data.begin());
    return status;
}

void TQuasiPanel::padEdit(widgets::HexEdit* edit) {
    uint8_t value = 0;
    // Only text that parses is rewritten; anything else is left in the edit as it stands.
    if (hexValue(edit->text(), value)) edit->setText(widgets::hex2(value));
}

void TQuasiPanel::btnResetClick() {
    // Goes to the general-call address rather than the selected one, so every device on the bus
    // takes the reset.
    WriteByte(kGeneralCall, kSoftwareReset);
}

void TQuasiPanel::btnReadDeviceIDClick() {
    uint8_t address = 0;
    // The Device ID read happens only when the address text converts.
    if (slaveAddress(address)) grbDeviceID->read(address);
}
