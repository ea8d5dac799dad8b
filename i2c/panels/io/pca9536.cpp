/*
 * Sets up the PCA9536/PCA9537 panel on the shared expander frame with four-bit rows, an address
 * read from the lblAddress caption, and PCA9536ReceiveBuffer as the transfer buffer. The two menu
 * items differ only in the caption they put into lblAddress: 0x82 or 0x92.
 */
#include "i2c/panels/io/pca9536.h"

#include "i2c/core/menu_registry.h"

std::array<uint8_t, 2> PCA9536ReceiveBuffer{};
TfrmPCA9536* frmPCA9536 = nullptr;

namespace {

constexpr auto kRows = expanderRows({}, 4);

const RegisterPanelDef kPanel{
    .caption = "PCA9536 / PCA9537 I/O Expanders",
    .rows = kRows,
    .address = {.from = AddressFrom::Caption, .caption = "0x82"},
    .transfer = {.readNotSent = stHardwareNotDetected,
                 .writeNotSent = stHardwareNotDetected,
                 .buffer = PCA9536ReceiveBuffer,
                 .readHelperShows = true},
};

const device_menu::Registration kMenu{
    device_menu::once(frmPCA9536),
    {{.item = "mnuPCA9536", .textControl = "lblAddress", .text = "0x82"},
     {.item = "mnuPCA9537", .textControl = "lblAddress", .text = "0x92"}},
    [] { PCA9536ReceiveBuffer = {}; }};

} // namespace

TfrmPCA9536::TfrmPCA9536(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9536);
    finish();
}

uint8_t TfrmPCA9536::ReadPCA9536Register(uint8_t RegisterNumber) {
    // Only the status of readRegister's reply is passed on; the value stays in the buffer.
    return readRegister(RegisterNumber).status;
}
