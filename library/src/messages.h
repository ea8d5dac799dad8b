#pragma once
// The library's messages: lines on standard error, shown only while the
// switch that the client sets with ShowDLLErrorMessages equals 1.

#include <cstdint>

namespace dovrel {

int32_t messageSwitch();
void setMessageSwitch(int32_t value);

// printf-style; the text goes out in one write, ended by a line break.
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The count-limit message of the exports with a byte limit, in three lines;
// returns the result those exports give then (10, too many bytes).
uint8_t countLimit(uint32_t limit, const char* exportName);

inline constexpr uint8_t kTooManyBytes = 10;
inline constexpr uint8_t kNotSent = 255;

} // namespace dovrel
