/*
 * Builds the PCA9502 panel on the register-list frame from a table of four register groups and
 * sixteen address choices, and supplies the group handlers that read, write and edit each
 * register. Reads go through the panel host into PCA9502ReceiveBuffer, and the value is taken from
 * its second byte. Writes send a frame built by regio and add their status to the command under
 * way. Every path that shows or writes the I/O Control register at 0x70 first masks its value
 * through masked(). Read All runs inside withAutoWriteOff while it fills the edits.
 */
#include "i2c/panels/io/pca9502.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"

// Byte 0 holds the status of the last transfer and byte 1 the register value read; the menu's
// reset clears both.
std::array<uint8_t, 2> PCA9502ReceiveBuffer{};
TfrmPCA9502* frmPCA9502 = nullptr;

namespace {

// Sub-address of the I/O Control register, the only register whose value is masked.
constexpr int kControl = 0x70;
constexpr uint8_t kControlMask = 0x09; // SReset and IOLatch

// One group per register, in panel order; the first field is the sub-address that tag() returns,
// and the bit names run from bit 7 down to bit 0.
constexpr ListGroupDef kGroups[] = {
    {0x50, "", "IO Direction", "edtReg50", "", "chbRegister50",
     "IODir0.7 IODir0.6 IODir0.5 IODir0.4 IODir0.3 IODir0.2 IODir0.1 IODir0.0", "00", "",
     "btnReg50Read", "btnReg50Write"},
    {0x58, "", "I/O State", "edtReg58", "", "chbRegister58",
     "State0.7 State0.6 State0.5 State0.4 State0.3 State0.2 State0.1 State0.0", "00", "",
     "btnReg58Read", "btnReg58Write"},
    {0x60, "", "Interrupt Enable", "edtReg60", "", "chbRegister60",
     "Int0.7 Int0.6 Int0.5 Int0.4 Int0.3 Int0.2 Int0.1 Int0.0", "00", "", "btnReg60Read",
     "btnReg60Write"},
    {kControl, "", "I/O Control", "edtReg70", "", "chbRegister70",
     "reserved reserved reserved reserved SReset reserved reserved IOLatch", "00", "",
     "btnReg70Read", "btnReg70Write"},
};

// The sixteen selectable slave addresses: even values from 0x90 to 0xAE in steps of two.
constexpr uint8_t kAddresses[] = {0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E,
                                  0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xAA, 0xAC, 0xAE};

const RegisterListDef kPanel{.caption = "PCA9502  8-bit I/O Expander",
                             .groups = kGroups,
                             .addresses = kAddresses,
                             .exit = ExitRule::Reformat};

const device_menu::Registration kMenu{
    device_menu::perClick(frmPCA9502), {{.item = "mnuPCA9502"}}, [] { PCA9502ReceiveBuffer = {}; }};

// Only bits 0 and 3 are kept for the control register, so 0xFF becomes 0x09 there, while any other
// sub-address passes the value unchanged.
uint8_t masked(int sub, uint8_t value) {
    return sub == kControl ? uint8_t(value & kControlMask) : value;
}

} // namespace

TfrmPCA9502::TfrmPCA9502(QWidget* parent) : TRegisterListPanel(kPanel, parent) {
    bindFormVariable(frmPCA9502);
    finish();
}

uint8_t TfrmPCA9502::ReadPCA9574Register(uint8_t RegisterNumber) {
    // Preset so that with no panel host the returned status is stHardwareNotDetected and not a
    // leftover from an earlier transfer.
    PCA9502ReceiveBuffer[0] = stHardwareNotDetected;
    if (PanelHost* host = panelHost())
        host->I2CReadArray(addressFromText(), RegisterNumber, 1, PCA9502ReceiveBuffer);
    // The status is byte 0; the callers read the register value from byte 1 only after a success.
    return PCA9502ReceiveBuffer[0];
}

void TfrmPCA9502::WritePCA9574Register(uint8_t RegisterNumber, uint8_t DataByte) {
    // The address is taken from the address text on every call, so a changed selection applies to
    // the next write.
    const auto frame = regio::writeByteFrame(addressFromText(), RegisterNumber, DataByte);
    // Counted for the command under way: a Read's write-back.
    showStatus(command_.add(
        transfer::exchange(frame, PCA9502ReceiveBuffer, stNoHardwareConnected, 1).status));
}

void TfrmPCA9502::btnRegReadClick(ListGroup& g) {
    widgets::Detached guard(g.readBinding);
    // With Auto Write on, a value that differs from the edit is written back:
    // the Read ends on the first failure of both.
    runCommand([this, &g] {
        // Adding the read status to the command lets a failed read end the command before anything
        // is shown.
        if (command_.add(ReadPCA9574Register(static_cast<uint8_t>(g.tag()))) !=
            stTransmissionSuccessful)
            return;
        // The register value sits in byte 1; the control register is masked before it reaches the
        // display and the edit.
        const uint8_t value = masked(g.tag(), PCA9502ReceiveBuffer[1]);
        showValue(g, value);
        g.edits[0]->setText(widgets::hex2(value));
    });
}

void TfrmPCA9502::btnRegWriteClick(ListGroup& g) {
    widgets::Detached guard(g.writeBinding);
    uint8_t value = 0;
    // Nothing is written when the edit holds no valid value.
    if (editValue(g, 0, value)) WritePCA9574Register(static_cast<uint8_t>(g.tag()), value);
}

void TfrmPCA9502::chbRegisterClick(ListGroup& g) {
    // The group's check boxes are combined into one byte; for the control register the reserved
    // bits are dropped, so ticking every box gives 0x09.
    const uint8_t value = masked(g.tag(), static_cast<uint8_t>(itemsValue(g)));
    // Set quietly so the edit's change handler does not send a second write.
    setQuiet(g, 0, widgets::hex2(value));
    if (autoWrite()) WritePCA9574Register(static_cast<uint8_t>(g.tag()), value);
}

void TfrmPCA9502::edtRegChange(ListGroup& g, int port) {
    uint8_t value = 0;
    // Returns early unless the edit yields a changed value.
    if (!changedValue(g.edits[port], value)) return;
    if (g.tag() == kControl) {
        value = masked(kControl, value);
        // The masked value is put back into the edit, so typing FF there shows 09.
        setQuiet(g, port, widgets::hex2(value));
    }
    showValue(g, value);
    if (autoWrite()) WritePCA9574Register(static_cast<uint8_t>(g.tag()), value);
}

void TfrmPCA9502::btnReadAllClick() {
    // Every register is read once the first answers; the end shows the first
    // failure, so a failed register is never reported as success.
    transfer::FirstFailure shown;
    withAutoWriteOff([&] {
        for (auto& g : groups_) {
            const uint8_t status = ReadPCA9574Register(static_cast<uint8_t>(g->tag()));
            shown.add(status);
            if (status != stTransmissionSuccessful) {
                // A failure on the first register ends the loop; a failure on a later register
                // skips only that register.
                if (g == groups_.front()) return;
                continue;
            }
            const uint8_t value = masked(g->tag(), PCA9502ReceiveBuffer[1]);
            g->edits[0]->setText(widgets::hex2(value));
            showValue(*g, value);
        }
    });
    // The combined status is shown once, after the loop.
    showStatus(shown.status());
}

void TfrmPCA9502::btnWriteAllClick() {
    // Without a panel host nothing is written and no status is shown.
    PanelHost* host = panelHost();
    if (!host) return;
    for (auto& g : groups_) {
        uint8_t value = 0;
        // The first edit without a valid value, or the first failed write, stops the loop, and the
        // registers after it are not written.
        if (!editValue(*g, 0, value)) return;
        if (host->I2CWriteByte(addressFromText(), static_cast<uint8_t>(g->tag()), value) !=
            stTransmissionSuccessful)
            return;
    }
}
