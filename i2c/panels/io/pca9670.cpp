/*
 * Sets up the single-port panel for the PCA9670, PCA9672, PCA9674, PCA9674A, PCF8574, PCF8574A,
 * PCA8574 and PCA8574A, where each menu item gives the caption and the address list to choose
 * from. The form has one read edit with its boxes and one write edit with its boxes, kept in step:
 * a box click sets the write text, and a complete write text updates its boxes and, with Auto on,
 * writes the byte.
 */
#include "i2c/panels/io/pca9670.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/check_group.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

// The PCA9674 item shares this list with the PCA9670.
const QStringList PCA9670AddressList = sixtyFourAddresses();
const QStringList PCA9672AddressList = addressRange(0x20, 0x26) + addressRange(0x30, 0x36) +
                                       addressRange(0x40, 0x46) + addressRange(0x50, 0x56);
// 0x00 and 0xF8 are the general call and the Device ID.
const QStringList PCA9674AAddressList = addressRange(0x02, 0x1E) + addressRange(0x60, 0x9E) +
                                        addressRange(0xD0, 0xDE) + addressRange(0xF0, 0xF6) +
                                        addressRange(0xFA, 0xFE);
// PCF8574 and PCA8574 share this list; the A parts share the next one.
const QStringList PCF8574AddressList = addressRange(0x40, 0x4E);
const QStringList PCF8574AAddressList = addressRange(0x70, 0x7E);

TfrmPCA9670* frmPCA9670 = nullptr;

namespace {

// Three captions say "IO" where the others say "I/O": they are the system's own.
const device_menu::Registration kMenu{
    device_menu::perClick(frmPCA9670),
    {quasiItem("mnuPCA9670", "PCA9670 8-bit IO Expander", PCA9670AddressList),
     quasiItem("mnuPCA9672", "PCA9672 8-bit I/O Expander", PCA9672AddressList),
     quasiItem("mnuPCA9674", "PCA9674 8-bit I/O Expander", PCA9670AddressList),
     quasiItem("mnuPCA9674A", "PCA9674A 8-bit I/O Expander", PCA9674AAddressList),
     quasiItem("mnuPCF8574", "PCF8574 8-bit I/O Expander", PCF8574AddressList, false),
     quasiItem("mnuPCF8574A", "PCF8574A 8-bit I/O Expander", PCF8574AAddressList, false),
     quasiItem("mnuPCA8574", "PCA8574 8-bit IO Expander", PCF8574AddressList, false),
     quasiItem("mnuPCA8574A", "PCA8574A 8-bit IO Expander", PCF8574AAddressList, false)}};

} // namespace

TfrmPCA9670::TfrmPCA9670(QWidget* parent) : TQuasiPanel(8, parent) {
    bindFormVariable(frmPCA9670);
    btnRead = makeButton("btnRead", "Read", readButtons);
    edtRead = makeEdit("edtRead", "??", readEdits);
    edtWrite = makeEdit("edtWrite", "FF", writeEdits);
    btnWrite = makeButton("btnWrite", "Write", writeButtons);

    connect(btnRead, &QPushButton::clicked, this, &TfrmPCA9670::btnReadClick);
    connect(btnWrite, &QPushButton::clicked, this, &TfrmPCA9670::btnWriteClick);
    connect(edtWrite, &widgets::HexEdit::changed, this, &TfrmPCA9670::edtWriteChange);
    connect(edtWrite, &widgets::HexEdit::exited, this, &TfrmPCA9670::edtWriteExit);
    connect(chbWriteRegister, &widgets::CheckGroup::clicked, this, &TfrmPCA9670::chbRegisterClick);
    finish();
}

void TfrmPCA9670::btnReadClick() {
    uint8_t address = 0;
    if (!slaveAddress(address)) return;
    std::array<uint8_t, 1> port{};
    // An invalid address or a failed read leaves the edit and the boxes as they were.
    if (readPorts(address, port) != stTransmissionSuccessful) return;
    edtRead->setText(widgets::hex2(port[0]));
    ReadRegisterUpdate(port[0]);
}

void TfrmPCA9670::btnWriteClick() {
    uint8_t address = 0;
    uint8_t value = 0;
    // Both the address and the write text must parse, else nothing is written.
    if (!slaveAddress(address) || !hexValue(edtWrite->text(), value)) return;
    WriteByte(address, value);
}

void TfrmPCA9670::edtWriteChange() {
    // The first digit of a new value neither shows nor writes.
    if (edtWrite->text().size() != 2) return;
    uint8_t value = 0;
    if (!hexValue(edtWrite->text(), value)) return;
    WriteRegisterUpdate(value);
    // The automatic write reuses the button's path, so the address is checked again.
    if (chbAuto->isChecked()) btnWriteClick();
}

void TfrmPCA9670::edtWriteExit() {
    padEdit(edtWrite);
}

void TfrmPCA9670::chbRegisterClick() {
    // Setting the text runs edtWriteChange, which updates the boxes and writes if Auto is on.
    edtWrite->setText(widgets::hex2(static_cast<uint8_t>(chbWriteRegister->value())));
}

void TfrmPCA9670::ReadRegisterUpdate(uint8_t value) {
    chbReadRegister->setValue(value);
}

void TfrmPCA9670::WriteRegisterUpdate(uint8_t value) {
    chbWriteRegister->setValue(value);
}
