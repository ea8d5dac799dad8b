/*
 * Builds the panel for the 16-bit quasi-bidirectional expanders on top of TQuasiPanel's 16-item
 * check groups, and registers the Device-menu items that open a new panel per click with their
 * address lists. Reads fetch one or both port bytes through readPorts and show them in the read
 * edits and the read check group. Writes send either one byte, which sets port 0, or a two-byte
 * frame. The write edits, the write check group and Auto feed each other: a complete two-digit
 * edit redraws the group and may write, and a group click copies its bytes back into the edits
 * with their change bindings detached, so only one change handling runs.
 */
#include "i2c/panels/io/pca9671.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/check_group.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

// The PCA9675 item reuses this list.
const QStringList PCA9671AddressList = sixtyFourAddresses();
// The list begins with 0x20 where the pattern would give 0x28; the system's own.
const QStringList PCA9673AddressList = QStringList{QStringLiteral("0x20")} +
                                       addressRange(0x2A, 0x2E) + addressRange(0x38, 0x3E) +
                                       addressRange(0x48, 0x4E) + addressRange(0x58, 0x5E);
// Shared by the PCF8575 and PCA8575 items.
const QStringList PCF8575AddressList = addressRange(0x40, 0x4E);

// Filled by bindFormVariable when a panel is created.
TfrmPCA9671* frmPCA9671 = nullptr;

namespace {

// In the 16-item groups items 0..7 are port 1, items 8..15 port 0.
constexpr int kPort1Items = 0;
constexpr int kPort0Items = 8;

// The PCF8575 and PCA8575 items pass false as quasiItem's fourth argument, which the other three
// leave at its default.
const device_menu::Registration kMenu{
    device_menu::perClick(frmPCA9671),
    {quasiItem("mnuPCA9671", "PCA9671 16-bit I/O Expander", PCA9671AddressList),
     quasiItem("mnuPCA9673", "PCA9673 16-bit I/O Expander", PCA9673AddressList),
     quasiItem("mnuPCA9675", "PCA9675 16-bit I/O Expander", PCA9671AddressList),
     quasiItem("mnuPCF8575", "PCF8575 16-bit I/O Expander", PCF8575AddressList, false),
     quasiItem("mnuPCA8575", "PCA8575 16-bit I/O Expander", PCF8575AddressList, false)}};

} // namespace

// The base is built with 16 check items, and finish() runs last, after every widget and connection
// exists.
TfrmPCA9671::TfrmPCA9671(QWidget* parent) : TQuasiPanel(16, parent) {
    bindFormVariable(frmPCA9671);
    btnReadPort0 = makeButton("btnReadPort0", "Read Port 0", readButtons);
    btnReadPorts = makeButton("btnReadPorts", "Read Ports 0 and 1", readButtons);
    edtReadPort1 = makeEdit("edtReadPort1", "??", readEdits);
    edtReadPort0 = makeEdit("edtReadPort0", "??", readEdits);
    edtWritePort1 = makeEdit("edtWritePort1", "FF", writeEdits);
    edtWritePort0 = makeEdit("edtWritePort0", "FF", writeEdits);
    btnWritePort0 = makeButton("btnWritePort0", "Write Port 0", writeButtons);
    btnWritePorts = makeButton("btnWritePorts", "Write Ports 0 and 1", writeButtons);

    connect(btnReadPort0, &QPushButton::clicked, this, &TfrmPCA9671::btnReadPort0Click);
    connect(btnReadPorts, &QPushButton::clicked, this, &TfrmPCA9671::btnReadPortsClick);
    connect(btnWritePort0, &QPushButton::clicked, this, &TfrmPCA9671::btnWritePort0Click);
    connect(btnWritePorts, &QPushButton::clicked, this, &TfrmPCA9671::btnWritePortsClick);
    // Kept as Bindings rather than plain connections, so chbRegisterClick can detach them while it
    // rewrites both edits.
    port0Change_ = widgets::Binding(edtWritePort0, &widgets::HexEdit::changed, this,
                                    [this] { edtWritePort0Change(); });
    port1Change_ = widgets::Binding(edtWritePort1, &widgets::HexEdit::changed, this,
                                    [this] { edtWritePort1Change(); });
    // Both edits share edtWritePort0Exit, which pads whichever edit was left.
    for (widgets::HexEdit* edit : {edtWritePort0, edtWritePort1})
        connect(edit, &widgets::HexEdit::exited, this, [this, edit] { edtWritePort0Exit(edit); });
    connect(chbWriteRegister, &widgets::CheckGroup::clicked, this, &TfrmPCA9671::chbRegisterClick);
    finish();
}

// count is 1 or 2, and the span given to readPorts has that many bytes, port 0 first. Any status
// other than success leaves every read widget as it was. For example, count 1 reading 0x5A sets
// edtReadPort0 to 5A and items 8..15 of the read group, while port 1's edit and items 0..7 stay
// unchanged.
void TfrmPCA9671::readPortsInto(int count) {
    uint8_t address = 0;
    if (!slaveAddress(address)) return;
    std::array<uint8_t, 2> ports{};
    if (readPorts(address, std::span(ports).first(static_cast<size_t>(count))) !=
        stTransmissionSuccessful)
        return;
    // The items of a port that was not read keep what they showed.
    edtReadPort0->setText(widgets::hex2(ports[0]));
    chbReadRegister->setByteAt(kPort0Items, ports[0]);
    if (count < 2) return;
    edtReadPort1->setText(widgets::hex2(ports[1]));
    chbReadRegister->setByteAt(kPort1Items, ports[1]);
}

void TfrmPCA9671::btnReadPort0Click() {
    readPortsInto(1);
}

void TfrmPCA9671::btnReadPortsClick() {
    readPortsInto(2);
}

uint8_t TfrmPCA9671::WritePorts(uint8_t DeviceAddress, uint8_t Port0, uint8_t Port1) {
    return sendWrite(regio::writeOnlyFrame(DeviceAddress, Port0, Port1));
}

void TfrmPCA9671::btnWritePort0Click() {
    uint8_t address = 0;
    uint8_t port0 = 0;
    // Nothing is sent unless both the address and the edit parse.
    if (!slaveAddress(address) || !hexValue(edtWritePort0->text(), port0)) return;
    // On the 16-bit chip one byte sets port 0 only.
    WriteByte(address, port0);
}

void TfrmPCA9671::btnWritePortsClick() {
    uint8_t address = 0;
    uint8_t port0 = 0;
    uint8_t port1 = 0;
    // Both edits must parse; a single bad edit sends nothing.
    if (!slaveAddress(address) || !writeValues(port0, port1)) return;
    WritePorts(address, port0, port1);
}

bool TfrmPCA9671::writeValues(uint8_t& port0, uint8_t& port1) const {
    return hexValue(edtWritePort0->text(), port0) && hexValue(edtWritePort1->text(), port1);
}

bool TfrmPCA9671::WriteRegisterUpdate() {
    uint8_t port0 = 0;
    uint8_t port1 = 0;
    if (!writeValues(port0, port1)) return false;
    chbWriteRegister->setByteAt(kPort0Items, port0);
    chbWriteRegister->setByteAt(kPort1Items, port1);
    return true;
}

void TfrmPCA9671::edtWritePort0Change() {
    // Acts only when the edit holds two digits, so typing the first digit neither redraws the
    // group nor writes. With Auto on, a change to port 0 writes port 0 alone.
    if (edtWritePort0->text().size() != 2 || !WriteRegisterUpdate()) return;
    if (chbAuto->isChecked()) btnWritePort0Click();
}

void TfrmPCA9671::edtWritePort1Change() {
    // A change to port 1 sends both ports, since port 1 is only sent here in the two-byte frame.
    if (edtWritePort1->text().size() != 2 || !WriteRegisterUpdate()) return;
    if (chbAuto->isChecked()) btnWritePortsClick();
}

void TfrmPCA9671::edtWritePort0Exit(widgets::HexEdit* edit) {
    padEdit(edit);
}

// The Detached guards live in the inner block, so both bindings are attached again before
// edtWritePort1Change runs. That call redraws the group and, with Auto on, writes both ports once
// rather than once per edit.
void TfrmPCA9671::chbRegisterClick() {
    {
        // Both edits take their byte quietly; one change handling follows.
        widgets::Detached quiet0(port0Change_);
        widgets::Detached quiet1(port1Change_);
        edtWritePort0->setText(widgets::hex2(chbWriteRegister->byteAt(kPort0Items)));
        edtWritePort1->setText(widgets::hex2(chbWriteRegister->byteAt(kPort1Items)));
    }
    edtWritePort1Change();
}
