#pragma once
// The arithmetic of the real-time-clock panel: BCD, what a register value
// shows (held inside the ranges the controls can step through, whatever the
// chip returns), and the register value each editing control composes.

#include <QString>

#include <array>
#include <cstdint>

namespace rtc {

constexpr int kRegisterCount = 16;

// The grid's register names, and the bits of each register a read keeps in
// its Value cell (the rest are unused on the chip).
extern const std::array<const char*, kRegisterCount> kRegisterNames;
extern const std::array<uint8_t, kRegisterCount> kCellMask;

// b = 0..99 (values outside are taken modulo 100).
uint8_t DecToBCD(int b);
// Each nibble counts at most 9: 0xA5 gives 95.
int BCDToDec(uint8_t b);

// "SUN" to "SAT" for 1 to 7; 0 (and anything else) reads "SUN".
QString weekdayText(int weekday);

// Displays of a register value v: the BCD value as the chip holds it, except
// where a range is given.
int clockSeconds(uint8_t v); // 0..79
int clockMinutes(uint8_t v); // 0..79
int clockHours(uint8_t v);   // 0..39
int clockDay(uint8_t v);     // 0..39
int clockMonth(uint8_t v);   // 0..12
// The years register with the century bit of the month/century register.
int clockYear(uint8_t years, uint8_t monthCentury);
int alarmMinutes(uint8_t v); // 0..79
int alarmHours(uint8_t v);   // 0..23
int alarmDay(uint8_t v);     // 1..31
int alarmWeekday(uint8_t v); // 1..7

// Bit 7 set or cleared: the clock-integrity, alarm-disable, CLKOUT and timer
// enable bits.
uint8_t withBit7(uint8_t value, bool set);
// A BCD counter (seconds, minutes, hours, day, month, alarms) with bit 7.
uint8_t bcdValue(int value, bool bit7 = false);
// A two-bit frequency index with its enable bit.
uint8_t controlValue(int index, bool enabled);
// A control/status register with one bit (the box's mask) set or cleared.
uint8_t withBits(uint8_t value, int mask, bool set);

// The years cell of a year: its last two decimal digits (year mod 100).
QString yearsText(int year);
// The month/century cell's value with the century bit of the year: set when
// the century number (year div 100) is odd.
uint8_t withCentury(uint8_t monthCentury, int year);

// One click of an up/down pair on [low, high]: past an end it wraps to the
// other end, or stays when the pair does not wrap.
int step(int value, int delta, int low, int high, bool wrap = true);

} // namespace rtc
