/*
 * Configures the shared current-driver panel for a 24-channel LED driver. The whole description
 * lives in kPanel: address list, seven tab pages, start values, fixed MODE2 value, captions,
 * titles, export header, error lists and hints. The panel adds no code of its own. The menu
 * registration opens one panel at a time, and its lambda zeroes the 65-byte receive buffer.
 */
#include "i2c/panels/led/pca9956a.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/register_panel.h"

// 65 bytes, handed to the frame as its buffer through kPanel and zeroed by the menu registration's
// lambda.
std::array<uint8_t, 65> PCA9956AReceiveBuffer{};
TfrmPCA9956A* frmPCA9956A = nullptr;

namespace {

QStringList addresses() {
    // A single range from 0x02 to 0xFA, with no gaps.
    return addressRange(0x02, 0xFA);
}

// Three Pwm entries cover the 24 channels in blocks of eight, matching the map's channel count.
constexpr CurrentPageDef kPages[] = {
    {CurrentPage::LedOut, "LEDOUT"},
    {CurrentPage::Pwm, "PWM 0 to 7"},
    {CurrentPage::Pwm, "PWM 8 to 15"},
    {CurrentPage::Pwm, "PWM 16 to 23"},
    {CurrentPage::ErrorFlags, "Error Flags"},
    {CurrentPage::Gain, "Gain Control"},
    {CurrentPage::Other, "Other"},
};

// mode2Fixed and mode2Title both name 0x05, the same value as the MODE2 default; the OFFSET limit
// here is 11.
const CurrentDriverDef kPanel{
    .caption = "PCA9956A  24-bit 57 mA/20 V constant current LED driver",
    .map = {.channels = 24},
    .defaults = {.mode1 = 0x89, .mode2 = 0x05, .subaddress = 0xEE},
    .addresses = addresses,
    .pages = kPages,
    .irefInFirstBlock = false,
    .composedModes = true,
    .mode2Fixed = 0x05,
    .everyFailureTurnsOff = true,
    .quietApply = true,
    .offsetMax = 11,
    .buffer = PCA9956AReceiveBuffer,
    .exportHeader = "PCA9926 Data File",
    .hiddenReset = true,
    .errorLists = 2,
    .mode1Title = "Mode 1 = 0x91",
    .mode2Title = "Mode 2 = 0x05",
    .writeAllHint = "Write registers 0x00 through 0x3E (not PWMALL and IREFALL)",
    .readAllHint = "Read registers 0x00 through 0x3E, and 0x41-0x46",
    .pwmAllNames = {"trbPWMALL", "lblPWMALL", "stcDCPWMALL"},
    .sleepStart = "<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>",
    .sleepClick = {"<FONT color=\"#FF0000\">Sleep enabled (oscillator off).</FONT>",
                   "<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>"},
    .sleepRead = {"<FONT color=\"#FF0000\">Low power mode (oscillator off).</FONT>",
                  "<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>"},
    .ochClickOff = "Outputs changed on STOP",
    .errorRead = {"<FONT color=\"#FF0000\">Error at LED outputs</FONT>",
                  "<FONT color=\"#008040\">No error at LED outputs</FONT>"},
    .autoIncrement6 = "Auto-Increment for MODE1 to IREF23",
    .autoIncrement7 = "Individual/global registers (08h to 21h)",
};

// The lambda zeroes PCA9956AReceiveBuffer.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9956A), {{.item = "mnuPCA9956A"}}, [] { PCA9956AReceiveBuffer = {}; }};

} // namespace

// Like the PCA9955A panel, this binds the form variable before finish.
TfrmPCA9956A::TfrmPCA9956A(QWidget* parent) : TCurrentDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9956A);
    finish();
}
