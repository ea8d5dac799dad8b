/*
 * Formats and parses the hex texts of the memory panels. Formatting looks up each nibble in one
 * digit table. Parsing trims blanks first and builds the value in 64 bits, so a value wider than
 * 32 bits is caught rather than wrapped.
 */
#include "common/memory/hex_text.h"

#include <cctype>

namespace memfile {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}
} // namespace

std::string hexText(uint32_t value, int digits) {
    std::string out;
    // A do-while, so zero still gives one digit and hexText(0, 2) is "00". For 0x1A with 4 digits
    // it builds "A", then "1A", then pads to "001A".
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(out.size()) < digits) out.insert(0, digits - out.size(), '0');
    return out;
}

std::string hexByte(uint8_t value) {
    return {kDigits[value >> 4], kDigits[value & 0xF]};
}

std::optional<uint32_t> parseHex(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(d);
        // Checked after every digit, so a nine-digit text such as "100000000" fails before the
        // 64-bit value could itself overflow.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::string padHexCell(std::string_view text, std::string_view ifEmpty) {
    text = trimmed(text);
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (out.empty()) return std::string(ifEmpty);
    if (out.size() == 1) return "0" + out;
    return out;
}

} // namespace memfile
