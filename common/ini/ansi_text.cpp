/*
 * Converts text between Windows-1252 bytes and UTF-8. A 32-entry table maps bytes 0x80 to 0x9F,
 * and every other byte is its own code point. decodeOne reads one UTF-8 code point and moves the
 * position forward; toWindows1252 turns whatever it cannot decode or encode into '?'.
 */
#include "common/ini/ansi_text.h"

#include <array>
#include <cstdint>

namespace ini {

namespace {

// Code points of the bytes 0x80 to 0x9F; the others are their own code point.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes suffice, since table values never exceed U+2122.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// For example, U+20AC gives 0x80, U+00E9 gives 0xE9, and U+4E2D gives '?'.
char toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// One code point from UTF-8 at `pos`, moving `pos` past it; -1 for a byte
// that does not start a well-formed sequence (pos moves one byte).
long decodeOne(std::string_view s, std::size_t& pos) {
    // pos moves past the lead byte first, so every failure below leaves pos exactly one byte on.
    const auto b0 = static_cast<uint8_t>(s[pos++]);
    if (b0 < 0x80) return b0;
    int more = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        more = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        more = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        more = 3;
        c = b0 & 0x07;
    } else {
        return -1;
    }
    // A sequence cut off by the end of the text fails.
    if (pos + more > s.size()) return -1;
    for (int i = 0; i < more; ++i) {
        const auto b = static_cast<uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return -1;
        c = c << 6 | (b & 0x3F);
    }
    // pos skips the continuation bytes only when all of them are valid.
    pos += more;
    return static_cast<long>(c);
}

} // namespace

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        // For example, 0x93 gives U+201C, written as E2 80 9C.
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

std::string toWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long c = decodeOne(utf8, pos);
        // A well-formed four-byte sequence decodes, but toByte has no byte for it and gives '?'.
        out += c < 0 ? '?' : toByte(static_cast<char32_t>(c));
    }
    return out;
}

} // namespace ini
