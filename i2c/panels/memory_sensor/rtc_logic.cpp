/*
 * Converts between real-time-clock register bytes and the values the panel's controls hold.
 * Decoding masks off each register's flag bits before BCDToDec and clamps where a control has a
 * fixed range. Encoding builds BCD and sets or clears bit 7 or other flag bits. None of these
 * functions keeps state.
 */
#include "i2c/panels/memory_sensor/rtc_logic.h"

#include <algorithm>

namespace rtc {

const std::array<const char*, kRegisterCount> kRegisterNames = {"control/status 1",
                                                                "control/status 2",
                                                                "seconds",
                                                                "minutes",
                                                                "hours",
                                                                "day",
                                                                "weekdays",
                                                                "month/century",
                                                                "years",
                                                                "minute alarm",
                                                                "hour alarm",
                                                                "day alarm",
                                                                "weekday alarm",
                                                                "CLKOUT control",
                                                                "timer control",
                                                                "timer"};

const std::array<uint8_t, kRegisterCount> kCellMask = {
    0xA8, 0x1F, 0xFF, 0x7F, 0x3F, 0x3F, 0x07, 0x9F, 0xFF, 0xFF, 0xBF, 0xBF, 0x87, 0x83, 0x83, 0xFF};

// Any int is first folded into 0..99, negatives included: -5 gives 95 and so 0x95, and 123 gives
// 23 and so 0x23.
uint8_t DecToBCD(int b) {
    b = ((b % 100) + 100) % 100;
    return static_cast<uint8_t>((b / 10) * 16 + b % 10);
}

int BCDToDec(uint8_t b) {
    return std::min(b >> 4, 9) * 10 + std::min(b & 0x0F, 9);
}

QString weekdayText(int weekday) {
    static const char* const names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    return QString::fromLatin1(weekday >= 1 && weekday <= 7 ? names[weekday - 1] : names[0]);
}

// The clock and the day show what the chip holds, a value beyond the
// calendar included: seconds 0x7F show 79.
int clockSeconds(uint8_t v) {
    return BCDToDec(v & 0x7F);
}

int clockMinutes(uint8_t v) {
    return BCDToDec(v & 0x7F);
}

int clockHours(uint8_t v) {
    return BCDToDec(v & 0x3F);
}

int clockDay(uint8_t v) {
    return BCDToDec(v & 0x3F);
}

int clockMonth(uint8_t v) {
    // Month bits 4..0 can decode up to 19 (0x1F gives 19), so the result is held at 12. Bit 7, the
    // century bit, is masked off.
    return std::min(BCDToDec(v & 0x1F), 12);
}

int clockYear(uint8_t years, uint8_t monthCentury) {
    // A set century bit means 1900: years 0x99 with month/century 0x81 gives 1999, and without the
    // bit it gives 2099.
    return BCDToDec(years) + ((monthCentury & 0x80) ? 1900 : 2000);
}

int alarmMinutes(uint8_t v) {
    return BCDToDec(v & 0x7F);
}

int alarmHours(uint8_t v) {
    // The chip can return hours above 23 (0x3F decodes to 39), so they are held at 23.
    return std::min(BCDToDec(v & 0x3F), 23);
}

int alarmDay(uint8_t v) {
    return std::clamp(BCDToDec(v & 0x3F), 1, 31);
}

int alarmWeekday(uint8_t v) {
    const int w = v & 7;
    // Only bits 2..0 count, and a weekday of 0 is shown as 1 so the value stays in the 1..7 range
    // the control steps through.
    return w == 0 ? 1 : w;
}

uint8_t withBit7(uint8_t value, bool set) {
    return set ? static_cast<uint8_t>(value | 0x80) : static_cast<uint8_t>(value & 0x7F);
}

uint8_t bcdValue(int value, bool bit7) {
    return withBit7(DecToBCD(value), bit7);
}

uint8_t controlValue(int index, bool enabled) {
    return withBit7(static_cast<uint8_t>(index & 3), enabled);
}

uint8_t withBits(uint8_t value, int mask, bool set) {
    return set ? static_cast<uint8_t>(value | mask) : static_cast<uint8_t>(value & ~mask);
}

QString yearsText(int year) {
    return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

uint8_t withCentury(uint8_t monthCentury, int year) {
    // Only the parity of the century counts. 1999 (century 19) sets bit 7 and 2024 (century 20)
    // clears it, and clockYear reads these back as 1999 and 2024.
    return withBit7(monthCentury, (year / 100) % 2 != 0);
}

// A delta that overshoots lands exactly on an end rather than wrapping by the remainder. step(59,
// 1, 0, 59) gives 0, or 59 without wrap.
int step(int value, int delta, int low, int high, bool wrap) {
    const int next = value + delta;
    if (next > high) return wrap ? low : high;
    if (next < low) return wrap ? high : low;
    return next;
}

} // namespace rtc
