/*
 * Sets up the PCA9533 4-LED dimmer through the shared blinker panel's table, showing the LED modes
 * as label columns instead of lists. It keeps no global copy of its address or selector.
 */
#include "i2c/panels/led/pca9533.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

TfrmPCA9533* frmPCA9533 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0x00};
// With blinker false, each row n reads lblLEDnOff, lblLEDnOn, lblLEDnPWM0, lblLEDnPWM1, in the
// same order as .texts.
constexpr auto kColumnNames = led::modeColumnNames<4>(false);
const LedModeColumn kColumn{.names = kColumnNames,
                            .texts = {"Off", "On", "PWM0 Rate", "PWM1 Rate"}};

// The notSent entries give stHardwareNotDetected for write all, read all and read input. The
// address list offers only 0xC4 and 0xC6.
const LedPanelDef kPanel{
    .caption = "PCA9533 4-bit LED Dimmer",
    .leds = 4,
    .registers = 6,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels4,
    .k = 152,
    .period = led::kPeriod5,
    .frequency = {led::kFrequency(3), led::kFrequency(3)},
    .duty = led::kDuty5,
    .modeColumn = &kColumn,
    .addresses = led::kAddressesC4,
    .selectorStart = kSelectorStart,
    .autoWriteHint = "Send any changes immediately to device",
    .notSent = {.writeAll = stHardwareNotDetected,
                .readAll = stHardwareNotDetected,
                .readInput = stHardwareNotDetected},
    .maximised = true,
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9533), {{.item = "mnuPCA9533"}}};

} // namespace

TfrmPCA9533::TfrmPCA9533(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9533);
    finish();
}
