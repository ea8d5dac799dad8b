/*
 * Sets up the PCA9531 8-LED dimmer through the shared blinker panel's table. Its address and two
 * LED selector bytes are globals that outlive the form, and the registration lambda puts them back
 * to zero.
 */
#include "i2c/panels/led/pca9531.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

// Starts at 0, unlike the PCA9530 and PCA9551, which start at 0xC0. The menu entry hands over this
// byte with the address 0xC0, and the lambda restores 0.
uint8_t PCA9531Address = 0;
// Holds one byte per four LEDs, two in all, matching kSelectorStart and the lambda's reset values.
std::array<uint8_t, 2> PCA9531LS = {0x00, 0x00};
TfrmPCA9531* frmPCA9531 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0x00, 0x00};

const LedPanelDef kPanel{
    .caption = "PCA9531 8-bit LED Driver / Blinker",
    .leds = 8,
    .registers = 7,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels8,
    .k = 152,
    .modeTexts = led::kDimmerModes,
    .addresses = led::kAddresses8,
    .createIndex = -1, // the Device menu chooses it
    .unitAddress = &PCA9531Address,
    .unitSelectors = PCA9531LS,
    .selectorStart = kSelectorStart,
    .autoWrite = "chbAutoWrite",
    .autoWriteHint = "Send any changes immediately to device",
    .ledGroupHint = "LED Mode Selection",
    // The form puts the second duty hint on the second period slider.
    .sliderHints = {"Change the period (frequency) of PWM0", "Change the Duty Cyle of PWM1",
                    "Change the Duty Cyle of PWM0", ""},
};

// The single menu entry names cmbAddress with index 0, together with the address byte and 0xC0.
const device_menu::Registration kMenu{device_menu::once(frmPCA9531),
                                      {{.item = "mnuPCA9531",
                                        .select = {{"cmbAddress", 0}},
                                        .addressByte = &PCA9531Address,
                                        .address = 0xC0}},
                                      [] {
                                          PCA9531Address = 0;
                                          PCA9531LS = {0x00, 0x00};
                                      }};

} // namespace

TfrmPCA9531::TfrmPCA9531(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9531);
    finish();
}
