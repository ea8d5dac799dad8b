#pragma once
// Tables several LED blinker and dimmer panels share.

#include "i2c/panels/led/led_formulas.h"

#include <array>
#include <cstdint>

namespace led {

inline constexpr uint8_t kAddresses8[] = {0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE};
inline constexpr uint8_t kAddressesC0[] = {0xC0, 0xC2};
inline constexpr uint8_t kAddressesC4[] = {0xC4, 0xC6};

inline constexpr uint8_t kInput0[] = {0};
inline constexpr uint8_t kInputs01[] = {0, 1};

// Mode texts by selector field value: the dimmers count 0 as off, the
// blinkers as on.
inline constexpr std::array<const char*, 4> kDimmerModes = {"OFF", "ON", "PWM0", "PWM1"};
inline constexpr std::array<const char*, 4> kBlinkerModes = {"ON", "OFF", "PWM0", "PWM1"};

inline constexpr const char* kLabels2[] = {"Input Register", "Frequency Prescaler 0",
                                           "PWM Register 0", "Frequency Prescaler 1",
                                           "PWM Register 1", "LED Selector 0-1"};
inline constexpr const char* kLabels4[] = {"Input Register", "Frequency Prescaler 0",
                                           "PWM Register 0", "Frequency Prescaler 1",
                                           "PWM Register 1", "LED Selector 0-3"};
inline constexpr const char* kLabels8[] = {
    "Input Register", "Frequency Prescaler 0", "PWM Register 0",  "Frequency Prescaler 1",
    "PWM Register 1", "LED Selector 0-3",      "LED Selector 4-7"};

// The read-out formats of the panels that round to significant digits first;
// the frequency's decimals differ by chip.
inline constexpr Format kPeriod5 = {3, 5};
inline constexpr Format kDuty5 = {2, 5};
inline constexpr Format kFrequency(int decimals) {
    return {decimals, 6};
}

// Four mode labels per LED named lblLED<n>On, ...Off, ...PWM0, ...PWM1, in
// the order of the mode values of the dimmers or of the blinkers.
template <int Leds> constexpr auto modeColumnNames(bool blinker) {
    constexpr const char* on[] = {"lblLED0On", "lblLED1On", "lblLED2On", "lblLED3On"};
    constexpr const char* off[] = {"lblLED0Off", "lblLED1Off", "lblLED2Off", "lblLED3Off"};
    constexpr const char* pwm0[] = {"lblLED0PWM0", "lblLED1PWM0", "lblLED2PWM0", "lblLED3PWM0"};
    constexpr const char* pwm1[] = {"lblLED0PWM1", "lblLED1PWM1", "lblLED2PWM1", "lblLED3PWM1"};
    std::array<std::array<const char*, 4>, Leds> names{};
    for (int i = 0; i < Leds; ++i)
        names[i] = {blinker ? on[i] : off[i], blinker ? off[i] : on[i], pwm0[i], pwm1[i]};
    return names;
}

} // namespace led
