/*
 * Sets up the PCA9530 2-LED dimmer entirely through the shared blinker panel's LedPanelDef table,
 * and the constructor only binds frmPCA9530 and calls finish(). The unit address and LED selector
 * are globals outside the form, so they survive when the panel closes. The menu registration's
 * lambda sets them back to 0xC0 and 0xF0.
 */
#include "i2c/panels/led/pca9530.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

// These start values match kSelectorStart and the registration lambda, so a change here belongs in
// both places too.
uint8_t PCA9530Address = 0xC0;
std::array<uint8_t, 1> PCA9530LS = {0xF0};
TfrmPCA9530* frmPCA9530 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0xF0};
// Row 0 names LED0's labels, which carry no LED number, and row 1 names LED1's. Both follow the
// order of .texts: Off, On, PWM0 Rate, PWM1 Rate.
constexpr std::array<std::array<const char*, 4>, 2> kColumnNames = {{
    {"lblOff", "lblOn", "lblPWM0Rate", "lblPWM1Rate"},
    {"lblLED1Off", "lblLED1On", "lblLED1PWM0", "lblLED1PWM1"},
}};
const LedModeColumn kColumn{.names = kColumnNames,
                            .texts = {"Off", "On", "PWM0 Rate", "PWM1 Rate"},
                            .normal = "white",
                            .selected = "lime",
                            .background = "black"};

const LedPanelDef kPanel{
    .caption = "PCA9530 2-bit LED Dimmer",
    .leds = 2,
    .registers = 6,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels2,
    .registerGroup = "Registers",
    .k = 152,
    .modeColumn = &kColumn,
    .addresses = led::kAddressesC0,
    .createIndex = 1,
    .unitAddress = &PCA9530Address,
    .unitSelectors = PCA9530LS,
    .selectorStart = kSelectorStart,
    // The form's own texts until the first change.
    .startTexts = {"0.007 sec", "152.00 Hz", "50.00 %", "0.007 sec", "152.00 Hz", "50.00%"},
    .autoWriteHint = "Send any changes immediately to device",
    .sliderHints = {"Change the period (frequency) of PWM0",
                    "Change the period (frequency) of PWM1", "Change the Duty Cyle of PWM0",
                    "Change the Duty Cyle of PWM1"},
};

// once() receives the same form variable that the constructor binds.
const device_menu::Registration kMenu{device_menu::once(frmPCA9530), {{.item = "mnuPCA9530"}}, [] {
                                          PCA9530Address = 0xC0;
                                          PCA9530LS = {0xF0};
                                      }};

} // namespace

TfrmPCA9530::TfrmPCA9530(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9530);
    finish();
}
