#pragma once
// Number texts of the memory panels: upper-case hex with a minimum width, and
// the lenient hex parsing the edits need.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace memfile {

// Upper-case hex, at least `digits` digits: hexText(5, 3) == "005".
std::string hexText(uint32_t value, int digits);

// Two upper-case digits, the text of a hex cell.
std::string hexByte(uint8_t value);

// Whole text (spaces around it ignored) as hex; nullopt when empty, not hex or
// larger than 0xFFFFFFFF.
std::optional<uint32_t> parseHex(std::string_view text);

// Value of one hex digit, or -1.
inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Text of a hex cell after editing: trimmed, empty becomes `ifEmpty`, one
// digit c becomes "0" + c, upper case.
std::string padHexCell(std::string_view text, std::string_view ifEmpty = "FF");

// Character shown in the ASCII grid for a byte: itself for 32..126, else '.'.
inline char asciiCell(uint8_t value) {
    return value >= 32 && value <= 126 ? static_cast<char>(value) : '.';
}

} // namespace memfile
