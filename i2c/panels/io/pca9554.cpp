/*
 * Sets up the panel of the four-register 8-bit expanders from data alone: default rows, a list of
 * twenty addresses, the chip address byte and a two-byte receive buffer, plus the menu items that
 * open the single form. Reading is handed to the shared register panel.
 */
#include "i2c/panels/io/pca9554.h"

#include "i2c/core/menu_registry.h"

uint8_t PCA9554Address = 0;
std::array<uint8_t, 2> PCA9554ReceiveBuffer{};
TfrmPCA9554* frmPCA9554 = nullptr;

namespace {

constexpr auto kRows = expanderRows({});

constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C, 0x4E, 0x70, 0x72,
                                  0x74, 0x76, 0x78, 0x7A, 0x7C, 0x7E, 0xE0, 0xE2, 0xE4, 0xE6};

const RegisterPanelDef kPanel{
    .caption = "PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders",
    .rows = kRows,
    .address = {.from = AddressFrom::ListText, .list = kAddresses, .unit = &PCA9554Address},
    .transfer = {.buffer = PCA9554ReceiveBuffer, .writeIntoBuffer = true},
};

// Builds a menu item that selects an address index and stores its address; each index matches
// kAddresses, e.g. 8 is 0x70 and 16 is 0xE0.
device_menu::ItemSetup chip(const char* item, int index, uint8_t address) {
    return {.item = item,
            .select = {{"cmbAddress", index}},
            .addressByte = &PCA9554Address,
            .address = address};
}

// The last argument zeroes the address and the buffer.
const device_menu::Registration kMenu{device_menu::once(frmPCA9554),
                                      {chip("mnuPCA9534", 8, 0x70), chip("mnuPCA9538", 16, 0xE0),
                                       chip("mnuPCA9554", 0, 0x40), chip("mnuPCA9554A", 8, 0x70)},
                                      [] {
                                          PCA9554Address = 0;
                                          PCA9554ReceiveBuffer = {};
                                      }};

} // namespace

TfrmPCA9554::TfrmPCA9554(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9554);
    finish();
}

void TfrmPCA9554::ReadByte(uint8_t Register) {
    readRegister(Register);
}
