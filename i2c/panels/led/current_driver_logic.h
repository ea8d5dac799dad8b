#pragma once
// The arithmetic of the constant-current LED drivers, apart from any window:
// where each register sits for a chip of n channels, the panel's start image,
// the period, offset and error-flag texts and the bit fields of the
// gradation registers.

#include <QString>

#include <cstdint>
#include <vector>

namespace cc {

// MODE1, MODE2, one LEDOUT per four channels, GRPPWM, GRPFREQ, one PWM and one
// IREF per channel, the gradation registers (where the chip has them), OFFSET,
// SUBADR1-3, ALLCALLADR, PWMALL, IREFALL, one EFLAG per four channels.
struct CurrentMap {
    int channels = 16;
    int gradation = 0; // registers between the last IREF and OFFSET

    static constexpr uint8_t mode1 = 0x00;
    static constexpr uint8_t mode2 = 0x01;
    int ledoutCount() const { return channels / 4; }
    uint8_t ledout(int group) const { return static_cast<uint8_t>(2 + group); }
    uint8_t grppwm() const { return static_cast<uint8_t>(2 + ledoutCount()); }
    uint8_t grpfreq() const { return static_cast<uint8_t>(grppwm() + 1); }
    uint8_t pwm(int channel) const { return static_cast<uint8_t>(grpfreq() + 1 + channel); }
    uint8_t iref(int channel) const { return static_cast<uint8_t>(pwm(channels) + channel); }
    uint8_t gradationFirst() const { return iref(channels); }
    uint8_t offset() const { return static_cast<uint8_t>(gradationFirst() + gradation); }
    // SUBADR1, SUBADR2, SUBADR3, ALLCALLADR for i = 0..3.
    uint8_t subaddress(int i) const { return static_cast<uint8_t>(offset() + 1 + i); }
    uint8_t pwmall() const { return subaddress(4); }
    uint8_t irefall() const { return static_cast<uint8_t>(pwmall() + 1); }
    uint8_t eflag(int x) const { return static_cast<uint8_t>(irefall() + 1 + x); }
    int count() const { return eflag(ledoutCount()); }
};

// The start values a panel writes into its image.
struct ImageDefaults {
    uint8_t mode1 = 0x89;
    uint8_t mode2 = 0x01;
    uint8_t subaddress = 0xEC; // SUBADR1-3
    uint8_t allCall = 0xE0;
    uint8_t ledout = 0xAA;
    uint8_t grppwm = 0xFF;
    uint8_t offset = 0x08;
};
std::vector<uint8_t> startImage(const CurrentMap& map, const ImageDefaults& defaults);

// Group blink period of GRPFREQ: (position + 1) / 15.26 s with two decimals.
// 0 gives "0.07 sec".
QString periodText(uint8_t position, QChar separator = QLatin1Char('.'));
// OFFSET in microseconds: value x 0.125 with three decimals. 8 gives
// "1.000 µseconds".
QString offsetText(int value, QChar separator = QLatin1Char('.'));
// The meaning of a 2-bit EFLAG field.
QString errorFlagText(int field);
// The byte with `width` bits from bit `shift` up replaced by `value`.
uint8_t withField(uint8_t byte, int shift, int width, int value);
int fieldOf(uint8_t byte, int shift, int width);

} // namespace cc
