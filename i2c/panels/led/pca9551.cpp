/*
 * Sets up the PCA9551 8-LED blinker through the shared blinker panel's table. Its address and two
 * selector bytes are globals that outlive the form, and the registration lambda sets them back to
 * 0xC0 and 0x55, 0x55.
 */
#include "i2c/panels/led/pca9551.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

// These start values match kSelectorStart and the lambda, so a change here belongs in all three
// places.
uint8_t PCA9551Address = 0xC0;
std::array<uint8_t, 2> PCA9551LS = {0x55, 0x55};
TfrmPCA9551* frmPCA9551 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0x55, 0x55};

// Unlike the PCA9531 table, this one uses k 40, the inverted duty, the blinker mode texts and a
// period start of 255. notSent sets only the single-byte write and write-all entries.
const LedPanelDef kPanel{
    .caption = "PCA9551 8-bit LED Driver / Blinker",
    .leds = 8,
    .registers = 7,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels8,
    .k = 40,
    .dutyInverted = true,
    .modeTexts = led::kBlinkerModes,
    .addresses = led::kAddresses8,
    .createIndex = -1, // the address of the program run
    .unitAddress = &PCA9551Address,
    .unitSelectors = PCA9551LS,
    .selectorStart = kSelectorStart,
    .periodStart = 255,
    .autoWriteHint = "Send any changes immediately to device",
    .ledGroupHint = "LED Mode Selection",
    // The form puts the second duty hint on the second period slider.
    .sliderHints = {"Change the period (frequency) of PWM0", "Change the Duty Cyle of PWM1",
                    "Change the Duty Cyle of PWM0", ""},
    .notSent = {.writeByte = stHardwareNotDetected, .writeAll = stHardwareNotDetected},
    .showBeforeAutoWriteOff = true,
};

// Only the item name is given, so the address comes from PCA9551Address as it stands.
const device_menu::Registration kMenu{device_menu::once(frmPCA9551), {{.item = "mnuPCA9551"}}, [] {
                                          PCA9551Address = 0xC0;
                                          PCA9551LS = {0x55, 0x55};
                                      }};

} // namespace

TfrmPCA9551::TfrmPCA9551(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9551);
    finish();
}
