/*
 * Sets up the PCA9532 16-LED dimmer through the shared blinker panel's table. It keeps no global
 * copy of its address or selectors, so its menu registration has no reset lambda.
 */
#include "i2c/panels/led/pca9532.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

TfrmPCA9532* frmPCA9532 = nullptr;

namespace {

// Four selector bytes, one for each of LS0 to LS3.
constexpr uint8_t kSelectorStart[] = {0x00, 0x00, 0x00, 0x00};
// Ten labels to match .registers. The two "Input Register" entries stand for INPUT0 and INPUT1.
// Unlike led::kLabels8, each label starts with a space.
constexpr const char* kLabels[] = {
    " Input Register",        " Input Register",    " Frequency Prescaler 0", " PWM Register 0",
    " Frequency Prescaler 1", " PWM Register 1",    " LED Selector 0-3",      " LED Selector 4-7",
    " LED Selector 8-11",     " LED Selector 12-15"};

// Compared with the 2-LED and 8-LED tables, this one uses psc0 2, the input list {0, 1}, and the
// rounding formats from led_tables.h with three frequency decimals.
const LedPanelDef kPanel{
    .caption = "PCA9532 16-bit LED Driver / Blinker",
    .leds = 16,
    .registers = 10,
    .psc0 = 2,
    .inputs = led::kInputs01,
    .registerLabels = kLabels,
    .k = 152,
    .period = led::kPeriod5,
    .frequency = {led::kFrequency(3), led::kFrequency(3)},
    .duty = led::kDuty5,
    .modeTexts = led::kDimmerModes,
    .addresses = led::kAddresses8,
    .selectorStart = kSelectorStart,
    .ledGroupHint = "Select the LED operation mode",
    // LS3, then INPUT0 and INPUT1 by the wrap.
    .inputFrom = 0x19,
    .inputCount = 3,
    .maximised = true,
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9532), {{.item = "mnuPCA9532"}}};

} // namespace

TfrmPCA9532::TfrmPCA9532(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9532);
    finish();
}
