#pragma once
// The read-outs of the LED blinkers' two generators and their LED selector
// fields, as pure functions. Every value is a ratio of small integers, so the
// printed digits are computed exactly from integers.

#include <QString>

#include <cstdint>

namespace led {

// How a read-out is printed: fixed-point with `decimals` digits, after a
// first rounding to `significant` digits when that is not 0. Both roundings
// go half away from zero, as a fixed-point number format prints.
struct Format {
    int decimals = 3;
    int significant = 0;
};

// num / den (both >= 0, den > 0) printed by the format with the decimal
// separator given; no thousands separator.
QString fixedRatio(int64_t num, int64_t den, Format format, QChar separator = u'.');

// Period (P + 1) / K seconds: "0.007 sec".
QString periodText(int k, int prescaler, Format format, QChar separator = u'.');
// Frequency K / (P + 1) Hz: "152.000 Hz".
QString frequencyText(int k, int prescaler, Format format, QChar separator = u'.');
// Duty W / 256 x 100 per cent, or 100 - W / 256 x 100 when inverted: "50.00 %".
QString dutyText(int pwm, bool inverted, Format format, QChar separator = u'.');

// The selector byte with LED n's 2-bit field set to the mode (0-3).
uint8_t withLedMode(uint8_t selector, int led, int mode);
// LED n's 2-bit field of its selector byte.
int ledMode(uint8_t selector, int led);

} // namespace led
