/*
 * Sets up the PCA9552 16-LED blinker through the shared blinker panel's table. Like the PCA9532,
 * it keeps no global register copies and reads from 0x19 across three registers.
 */
#include "i2c/panels/led/pca9552.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

TfrmPCA9552* frmPCA9552 = nullptr;

namespace {

// Four selector bytes, LS0 to LS3, all starting at 0x55.
constexpr uint8_t kSelectorStart[] = {0x55, 0x55, 0x55, 0x55};
// The same ten registers as the PCA9532 table, but these labels have no leading space.
constexpr const char* kLabels[] = {
    "Input Register",        "Input Register",    "Frequency Prescaler 0", "PWM Register 0",
    "Frequency Prescaler 1", "PWM Register 1",    "LED Selector 0-3",      "LED Selector 4-7",
    "LED Selector 8-11",     "LED Selector 12-15"};

// Differs from the PCA9532 table in k 40, the blinker mode texts, a period start of 255, and a
// notSent entry for write all only.
const LedPanelDef kPanel{
    .caption = "PCA9552 16-bit LED Driver / Blinker",
    .leds = 16,
    .registers = 10,
    .psc0 = 2,
    .inputs = led::kInputs01,
    .registerLabels = kLabels,
    .k = 40,
    .period = led::kPeriod5,
    .frequency = {led::kFrequency(3), led::kFrequency(3)},
    .duty = led::kDuty5,
    .modeTexts = led::kBlinkerModes,
    .addresses = led::kAddresses8,
    .selectorStart = kSelectorStart,
    .periodStart = 255,
    .ledGroupHint = "Select the LED operation mode",
    .notSent = {.writeAll = stHardwareNotDetected},
    // LS3, then INPUT0 and INPUT1 by the wrap.
    .inputFrom = 0x19,
    .inputCount = 3,
    .maximised = true,
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9552), {{.item = "mnuPCA9552"}}};

} // namespace

TfrmPCA9552::TfrmPCA9552(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9552);
    finish();
}
