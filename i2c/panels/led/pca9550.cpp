/*
 * Sets up the PCA9550 2-LED blinker through the shared blinker panel's table. It keeps no global
 * copy of its address or selector, so its menu registration has no reset lambda.
 */
#include "i2c/panels/led/pca9550.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

TfrmPCA9550* frmPCA9550 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0xF5};

// Differs from the dimmer tables in k 40, the inverted duty, the blinker mode order with ON at 0,
// and a period start of 255. The second frequency read-out shows five decimals where the first
// shows three. notSent is filled by position, with all four entries set to stHardwareNotDetected.
const LedPanelDef kPanel{
    .caption = "PCA9550 2-bit LED Driver / Blinker",
    .leds = 2,
    .registers = 6,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels2,
    .registerGroup = "Registers",
    .k = 40,
    .period = led::kPeriod5,
    .frequency = {led::kFrequency(3), led::kFrequency(5)},
    .duty = led::kDuty5,
    .dutyInverted = true,
    .modeTexts = led::kBlinkerModes,
    .addresses = led::kAddressesC0,
    .selectorStart = kSelectorStart,
    .periodStart = 255,
    .addressHint = "Select device address",
    .sliderHints = {"Change the period (frequency) of PWM0",
                    "Change the period (frequency) of PWM1", "Change the Duty Cyle of PWM0",
                    "Change the Duty Cyle of PWM1"},
    .notSent = {stHardwareNotDetected, stHardwareNotDetected, stHardwareNotDetected,
                stHardwareNotDetected},
    .showBeforeAutoWriteOff = true,
    .maximised = true,
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9550), {{.item = "mnuPCA9550"}}};

} // namespace

TfrmPCA9550::TfrmPCA9550(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9550);
    finish();
}
