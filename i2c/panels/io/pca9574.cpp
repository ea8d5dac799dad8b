/*
 * Builds the PCA9574 panel from eight register groups on the register-list frame and adds a
 * Software Reset box. Transfers go through transfer::exchange into PCA9574ReceiveBuffer, with byte
 * 0 as the status and the registers read from byte 1 on, using the address chosen in the table.
 * Register 2 holds two bits only, so each value it reads or takes from its edit passes through
 * masked. Read All and Write All each send one block frame with the auto-increment flag.
 */
#include "i2c/panels/io/pca9574.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

std::array<uint8_t, 9> PCA9574ReceiveBuffer{};
TfrmPCA9574* frmPCA9574 = nullptr;

namespace {

constexpr uint8_t kEnableMask = 0x03; // register 2 has two bits

// Register 0 is the only group with an empty write name.
constexpr ListGroupDef kGroups[] = {
    {0, "Register 0", "Input", "edtReg0", "", "chbRegister0",
     "I0.7 I0.6 I0.5 I0.4 I0.3 I0.2 I0.1 I0.0", "??", "", "btnReg0Read", ""},
    {1, "Register 1", "Polarity Inversion", "edtReg1", "", "chbRegister1",
     "N0.7 N0.6 N0.5 N0.4 N0.3 N0.2 N0.1 N0.0", "00", "", "btnReg1Read", "btnReg1Write"},
    {2, "Register 2", "Bus-hold/ Pull-up enable", "edtReg2", "", "chbRegister2", "E0.1 E0.0", "00",
     "", "btnReg2Read", "btnReg2Write"},
    {3, "Register 3", "Pull-up / Pull-down", "edtReg3", "", "chbRegister3",
     "P0.7 P0.6 P0.5 P0.4 P0.3 P0.2 P0.1 P0.0", "FF", "", "btnReg3Read", "btnReg3Write"},
    {4, "Register 4", "Configuration", "edtReg4", "", "chbRegister4",
     "C0.7 C0.6 C0.5 C0.4 C0.3 C0.2 C0.1 C0.0", "FF", "", "btnReg4Read", "btnReg4Write"},
    {5, "Register 5", "Output", "edtReg5", "", "chbRegister5",
     "O0.7 O0.6 O0.5 O0.4 O0.3 O0.2 O0.1 O0.0", "00", "", "btnReg5Read", "btnReg5Write"},
    {6, "Register 6", "Interrupt Mask", "edtReg6", "", "chbRegister6",
     "M0.7 M0.6 M0.5 M0.4 M0.3 M0.2 M0.1 M0.0", "FF", "", "btnReg6Read", "btnReg6Write"},
    {7, "Register 7", "Interrupt Status", "edtReg7", "", "chbRegister7",
     "S0.7 S0.6 S0.5 S0.4 S0.3 S0.2 S0.1 S0.0", "00", "", "btnReg7Read", "btnReg7Write"},
};

constexpr uint8_t kAddresses[] = {0x40, 0x42};

const RegisterListDef kPanel{.caption = "PCA9574  8-bit I/O Expander",
                             .groups = kGroups,
                             .addresses = kAddresses,
                             .exit = ExitRule::Pad};

const device_menu::Registration kMenu{
    device_menu::perClick(frmPCA9574), {{.item = "mnuPCA9574"}}, [] { PCA9574ReceiveBuffer = {}; }};

// Only register 2 is cut to its two bits, e.g. 0xFE becomes 0x02; other registers pass unchanged.
uint8_t masked(int reg, uint8_t value) {
    return reg == 2 ? uint8_t(value & kEnableMask) : value;
}

} // namespace

TfrmPCA9574::TfrmPCA9574(QWidget* parent) : TRegisterListPanel(kPanel, parent) {
    bindFormVariable(frmPCA9574);
    auto* reset = new QGroupBox(QStringLiteral("Software Reset"), this);
    auto* row = new QHBoxLayout(reset);
    btnSoftwareReset = new QPushButton(QStringLiteral("Send"), reset);
    btnSoftwareReset->setObjectName(QStringLiteral("btnSoftwareReset"));
    row->addWidget(btnSoftwareReset);
    row->addStretch();
    extras()->addWidget(reset, 0, 0);
    connect(btnSoftwareReset, &QPushButton::clicked, this, &TfrmPCA9574::btnSoftwareResetClick);
    finish();
}

uint8_t TfrmPCA9574::ReadPCA9574Register(uint8_t RegisterNumber, uint8_t Count) {
    // One register needs no flag; two or more set it. The status and Count data bytes fill the
    // first Count + 1 buffer bytes, so Count 8 uses all nine.
    const uint8_t flag = Count >= 2 ? regio::kAutoIncrement7 : 0;
    const auto frame = regio::readBlockFrame(addressFromTable(), RegisterNumber, Count, flag);
    return transfer::exchange(frame, std::span(PCA9574ReceiveBuffer).first(Count + 1u),
                              stNoHardwareConnected)
        .status;
}

void TfrmPCA9574::WritePCA9574Register(uint8_t RegisterNumber, uint8_t DataByte) {
    const auto frame = regio::writeByteFrame(addressFromTable(), RegisterNumber, DataByte);
    showStatus(transfer::exchange(frame, std::span(PCA9574ReceiveBuffer).first(2),
                                  stNoHardwareConnected, 1)
                   .status);
}

void TfrmPCA9574::btnSoftwareResetClick() {
    // Sent through the main window's byte write; with no host nothing happens and no status is
    // shown here.
    if (PanelHost* host = panelHost()) host->I2CWriteByte(0x06, 0xA5, 0x5A);
}

void TfrmPCA9574::btnRegReadClick(ListGroup& g) {
    widgets::Detached guard(g.readBinding);
    const uint8_t status = ReadPCA9574Register(static_cast<uint8_t>(g.tag()), 1);
    if (status == stTransmissionSuccessful) {
        // The value shown for register 2 is masked even if the chip returns more bits.
        const uint8_t value = masked(g.tag(), PCA9574ReceiveBuffer[1]);
        showValue(g, value);
        // A read never writes back, whatever Auto Write says.
        setQuiet(g, 0, widgets::hex2(value));
    }
    showStatus(status);
}

void TfrmPCA9574::btnRegWriteClick(ListGroup& g) {
    widgets::Detached guard(g.writeBinding);
    uint8_t value = 0;
    if (editValue(g, 0, value)) WritePCA9574Register(static_cast<uint8_t>(g.tag()), value);
}

void TfrmPCA9574::chbRegisterClick(ListGroup& g) {
    // The edit's change handling shows and writes it.
    g.edits[0]->setText(widgets::hex2(static_cast<uint8_t>(itemsValue(g))));
}

void TfrmPCA9574::edtRegChange(ListGroup& g, int port) {
    uint8_t value = 0;
    if (!changedValue(g.edits[port], value)) return;
    // For register 2 the edit is rewritten quietly with the masked value, so typing FF leaves 03
    // without running this handler again.
    if (g.tag() == 2) {
        value = masked(2, value);
        setQuiet(g, port, widgets::hex2(value));
    }
    showValue(g, value);
    // Writes only for groups with a write button, so register 0 never goes out, and only with Auto
    // Write on.
    if (g.write && autoWrite()) WritePCA9574Register(static_cast<uint8_t>(g.tag()), value);
}

void TfrmPCA9574::btnReadAllClick() {
    uint8_t status = 0;
    withAutoWriteOff([&] {
        // One read from register 0 fills bytes 1 to 8, so group n's value is at index n + 1.
        status = ReadPCA9574Register(0, 8);
        if (status != stTransmissionSuccessful) return;
        for (auto& g : groups_) {
            const uint8_t value = masked(g->tag(), PCA9574ReceiveBuffer[size_t(g->tag()) + 1]);
            // The texts are set normally, but with Auto Write off their change handling writes
            // nothing.
            g->edits[0]->setText(widgets::hex2(value));
            showValue(*g, value);
        }
    });
    showStatus(status);
}

void TfrmPCA9574::btnWriteAllClick() {
    std::array<uint8_t, 7> values{};
    // Register 0 is read-only, so registers 1 to 7 go to values[0..6]; any invalid edit ends the
    // click before anything is sent.
    for (int reg = 1; reg <= 7; ++reg)
        if (!editValue(group(reg), 0, values[size_t(reg) - 1])) return;
    const auto frame =
        regio::writeBlockFrame(addressFromTable(), 1, values, regio::kAutoIncrement7);
    showStatus(transfer::exchange(frame, std::span(PCA9574ReceiveBuffer).first(2),
                                  stNoHardwareConnected, 1)
                   .status);
}
