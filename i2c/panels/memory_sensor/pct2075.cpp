/*
 * Sets up the PCT2075 panel as a TLm75Panel built from tables: the shared kLm75Config fields, the
 * idle setting and the address list. Its state lives in PCT2075Unit, so it outlives the form.
 */
#include "i2c/panels/memory_sensor/pct2075.h"

#include "i2c/core/menu_registry.h"

Lm75Unit PCT2075Unit;
uint8_t& PCT2075Address = PCT2075Unit.Address;
std::array<uint8_t, 3>& PCT2075ReceiveBuffer = PCT2075Unit.ReceiveBuffer;
TfrmPCT2075* frmPCT2075 = nullptr;

namespace {

// Twenty-seven 8-bit bus addresses; the list starts at 0x50, which is also the default.
constexpr uint8_t kAddresses[] = {0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x6A,
                                  0x6C, 0x6E, 0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C,
                                  0x9E, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE};

const Lm75PanelDef kPanel{
    .caption = "PCT2075 Fm+ Temperature Sensor with 1°C accuracy ",
    .addresses = kAddresses,
    .defaultAddress = 0x50,
    .config = kLm75Config,
    .idle = true,
};

const device_menu::Registration kMenu{
    device_menu::once(frmPCT2075), {{.item = "mnuPCT2075"}}, [] { PCT2075Unit = {}; }};

} // namespace

TfrmPCT2075::TfrmPCT2075(QWidget* parent) : TLm75Panel(kPanel, PCT2075Unit, parent) {
    bindFormVariable(frmPCT2075);
}
