/*
 * Sets up the PCT2022 panel as a TLm75Panel driven entirely by tables. The unit's address and
 * receive buffer live in PCT2022Unit, so they outlive the form. The constructor hands kPanel and
 * that unit to the base class, and kMenu ties the menu item to a single form. The configuration is
 * a 16-bit word, and each combo box edits one field of it through an AND mask and an OR value.
 */
#include "i2c/panels/memory_sensor/pct2022.h"

#include "i2c/core/menu_registry.h"

Lm75Unit PCT2022Unit;
// These are references into PCT2022Unit, so resetting the unit to {} also clears what these names
// show.
uint8_t& PCT2022Address = PCT2022Unit.Address;
std::array<uint8_t, 3>& PCT2022ReceiveBuffer = PCT2022Unit.ReceiveBuffer;
TfrmPCT2022* frmPCT2022 = nullptr;

namespace {

constexpr const char* kOS[] = {"-", "Start Conversion"};
constexpr const char* kResolution[] = {"12 bits"};
constexpr const char* kFault[] = {"1 Fault", "2 Faults", "4 Faults", "6 Faults"};
constexpr const char* kPolarity[] = {"Alert Active Low", "Alert Active High"};
constexpr const char* kTMMode[] = {"Comparator", "Interrupt"};
constexpr const char* kShutdown[] = {"Normal", "Shut-down"};
constexpr const char* kConversion[] = {"0.25 Hz", "1.00 Hz", "4.00 Hz", "8.00 Hz"};
// Each AND mask also clears bits 3..0; an OR step alone leaves them.
constexpr ConfigChoice kOSSet[] = {{0x7FF0, 0}, {0xFFFF, 0x8000}};
// The fault count sits in bits 12..11, which 0xE7F0 clears. The default 0x60A0 with "4 Faults"
// becomes 0x70A0.
constexpr ConfigChoice kFaultSet[] = {
    {0xE7F0, 0x0000}, {0xE7F0, 0x0800}, {0xE7F0, 0x1000}, {0xE7F0, 0x1800}};
constexpr ConfigChoice kPolaritySet[] = {{0xFBF0, 0}, {0xFFFF, 0x0400}};
constexpr ConfigChoice kTMModeSet[] = {{0xFDF0, 0}, {0xFFFF, 0x0200}};
constexpr ConfigChoice kShutdownSet[] = {{0xFEF0, 0}, {0xFFFF, 0x0100}};
constexpr ConfigChoice kConversionSet[] = {
    {0xFF30, 0x00}, {0xFF30, 0x40}, {0xFF30, 0x80}, {0xFF30, 0xC0}};
// The two numbers agree with the choice tables. Item k of a field ORs k shifted left by the first
// number, and the AND mask clears the second number shifted the same way. For example, Conversion
// Rate item 2 ORs 0x80 (2 << 6), and 0xFF30 clears 0xC0.
constexpr ConfigFieldDef kConfig[] = {
    {"cmbOS", "One-Shot/Conversion (OS)", kOS, 15, 1, kOSSet},
    {"cmbResolution", "Converter Resolution (R1/R0)", kResolution, 13, 3},
    {"cmbOSFault", "OS Fault (F1/F0)", kFault, 11, 3, kFaultSet},
    {"cmbPolarity", "Polarity (POL)", kPolarity, 10, 1, kPolaritySet},
    {"cmbTMMode", "Thermostat Mode (TM)", kTMMode, 9, 1, kTMModeSet},
    {"cmbShutdown", "Shut-down mode (SD)", kShutdown, 8, 1, kShutdownSet},
    {"cmbConversion", "Conversion Rate (CR1/CR0)", kConversion, 6, 3, kConversionSet},
};
constexpr uint8_t kAddresses[] = {0x90, 0x92, 0x94, 0x96};

const Lm75PanelDef kPanel{
    .caption = "PCT2202 Fm+ Temperature Sensor with 1°C accuracy ",
    .addresses = kAddresses,
    .defaultAddress = 0x90,
    .config = kConfig,
    .configDefault = 0x60A0,
    .wordConfig = true,
    .alertBox = true,
    .configTwice = true,
    .format = TempFormat::TwelveOrThirteen,
};

const device_menu::Registration kMenu{
    device_menu::once(frmPCT2022), {{.item = "mnuPCT2022"}}, [] { PCT2022Unit = {}; }};

} // namespace

TfrmPCT2022::TfrmPCT2022(QWidget* parent) : TLm75Panel(kPanel, PCT2022Unit, parent) {
    bindFormVariable(frmPCT2022);
}
