/*
 * Defines the SE97B unit and its panel. One Se98Unit object holds the unit's address, receive
 * buffer and held values, and the two globals below alias its members. A constant Se98PanelDef
 * supplies everything the shared TSe98Panel varies on: caption, Auto Write texts, colouring and
 * placement, cyclic button text, SMBus bits with their starting value, and capability bits. A menu
 * registration ties frmSE97 to its menu item, and its last entry, a lambda, resets the unit by
 * assigning it a default-constructed Se98Unit.
 */
#include "i2c/panels/memory_sensor/se97.h"

#include "i2c/core/menu_registry.h"

Se98Unit SE97Unit;
// These are references into SE97Unit, so writes through them, through the panel's unit reference
// and through the panel's link all reach the same storage.
uint8_t& SE97Address = SE97Unit.Address;
std::array<uint8_t, 3>& SE97ReceiveBuffer = SE97Unit.ReceiveBuffer;
TfrmSE97* frmSE97 = nullptr;

namespace {

// The panel builds one SMBus box per entry in this order and pairs box i with entry i when reading
// and writing the register, so entries can be reordered but the box list follows.
constexpr sensor::BitDef kSmbus[] = {
    {7, "chbSTMOUT", "SMBus time-out disabled", "SMBus time-out enabled"},
    {5, "chbSDTO", "SMBus time-out during Shutdown enabled",
     "SMBus time-out during Shutdown disabled"},
    {4, "chbEvntSleep", "EVENT pin de-asserted", "EVENT pin state is frozen"},
    {3, "chbIntClear", "Interrupt clearing not allowed", "Interrupt clearing allowed"},
    {2, "chbFlagUpdate", "Update flags with new conversion", "Update flags continuously"},
    {0, "chbDisableARA", "SMBus ARA is disabled", "SMBus ARA is enabled"},
};
constexpr sensor::BitDef kCapability[] = {{0, "chbBCAP", "BCAP"}, {1, "chbHACC", "HACC"},
                                          {2, "chbWRNG", "WRNG"}, {4, "chbTRES", "TRES"},
                                          {5, "chbVHV", "VHV"},   {6, "chbTMOUT", "TMOUT"},
                                          {7, "chbEVSD", "EVSD"}};

// smbusStart 0x0031 sets bits 0, 4 and 5, so the boxes for those bits start shown as set and the
// group title starts with that value.
const Se98PanelDef kPanel{
    .caption = "SE97B Temperature Sensor",
    .autoOn = "Automatic Write On",
    .autoOff = "Automatic Write Off",
    .autoColoured = true,
    .autoInButtonPanel = true,
    .cyclicIdle = "Read Every Second",
    .smbus = kSmbus,
    .smbusColoured = false,
    .smbusStart = 0x0031,
    .capability = kCapability,
};

const device_menu::Registration kMenu{device_menu::perClick(frmSE97),
                                      {{.item = "SE97DDRMemoryModuleTemperatureSensorwithSPD1"}},
                                      [] { SE97Unit = {}; }};

} // namespace

TfrmSE97::TfrmSE97(QWidget* parent) : TSe98Panel(kPanel, SE97Unit, parent) {
    bindFormVariable(frmSE97);
}
