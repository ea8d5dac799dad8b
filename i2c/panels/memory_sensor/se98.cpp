/*
 * Defines the SE98(A) unit and its panel. The unit object and its address and buffer aliases are
 * shared by every panel of the unit, and the panel definition gives only a caption, two SMBus bits
 * and four capability bits, leaving every other field at its default.
 */
#include "i2c/panels/memory_sensor/se98.h"

#include "i2c/core/menu_registry.h"

Se98Unit SE98Unit;
uint8_t& SE98Address = SE98Unit.Address;
std::array<uint8_t, 3>& SE98ReceiveBuffer = SE98Unit.ReceiveBuffer;
TfrmSE98* frmSE98 = nullptr;

namespace {

constexpr sensor::BitDef kSmbus[] = {
    {7, "chbSTMOUT", "SMBus time-out disabled", "SMBus time-out enabled"},
    {0, "chbSALRT", "SMBus alert disabled", "SMBus alert enabled"},
};
constexpr sensor::BitDef kCapability[] = {
    {0, "chbBCAP", "BCAP"}, {1, "chbHACC", "HACC"}, {2, "chbWRNG", "WRNG"}, {4, "chbTRES", "TRES"}};

const Se98PanelDef kPanel{
    .caption = "SE98(A) Temperature Sensor",
    .smbus = kSmbus,
    .capability = kCapability,
};

// The last entry assigns a default-constructed Se98Unit to the unit.
const device_menu::Registration kMenu{
    device_menu::once(frmSE98), {{.item = "mnuSE98"}}, [] { SE98Unit = {}; }};

} // namespace

TfrmSE98::TfrmSE98(QWidget* parent) : TSe98Panel(kPanel, SE98Unit, parent) {
    bindFormVariable(frmSE98);
}
