/*
 * Sets up the PCA9553 4-LED blinker through the shared blinker panel's table, showing the LED
 * modes as label columns. It keeps no global copy of its address or selector.
 */
#include "i2c/panels/led/pca9553.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/led/led_tables.h"

TfrmPCA9553* frmPCA9553 = nullptr;

namespace {

constexpr uint8_t kSelectorStart[] = {0x55};
// With blinker true, each row n starts lblLEDnOn, lblLEDnOff, matching .texts, which puts On
// first.
constexpr auto kColumnNames = led::modeColumnNames<4>(true);
const LedModeColumn kColumn{.names = kColumnNames,
                            .texts = {"On", "Off", "PWM0 Rate", "PWM1 Rate"}};

// Both frequency read-outs show five decimals. Like the PCA9533, it offers only 0xC4 and 0xC6 and
// has three notSent entries.
const LedPanelDef kPanel{
    .caption = "PCA9553 4-bit LED Driver / Blinker",
    .leds = 4,
    .registers = 6,
    .psc0 = 1,
    .inputs = led::kInput0,
    .registerLabels = led::kLabels4,
    .k = 40,
    .period = led::kPeriod5,
    .frequency = {led::kFrequency(5), led::kFrequency(5)},
    .duty = led::kDuty5,
    .dutyInverted = true,
    .modeColumn = &kColumn,
    .addresses = led::kAddressesC4,
    .selectorStart = kSelectorStart,
    .periodStart = 255,
    .notSent = {.writeAll = stHardwareNotDetected,
                .readAll = stHardwareNotDetected,
                .readInput = stHardwareNotDetected},
    .maximised = true,
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9553), {{.item = "mnuPCA9553"}}};

} // namespace

TfrmPCA9553::TfrmPCA9553(QWidget* parent) : TLedBlinkerPanel(kPanel, parent) {
    bindFormVariable(frmPCA9553);
    finish();
}
