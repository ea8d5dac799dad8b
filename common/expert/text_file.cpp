/*
 * Converts between Windows-1252 bytes and UTF-8 through one 32-entry table that covers only bytes
 * 0x80 to 0x9F, since every other byte is its own code point. Decoding UTF-8 steps one code point
 * at a time and turns a broken sequence into U+FFFD, which encodes as '?'. lineText filters UTF-8
 * down to what one file line can carry. splitLines and joinLines convert between file text and
 * lines.
 */
#include "common/expert/text_file.h"

#include <array>
#include <cstdint>
#include <utility>

namespace expert {

namespace {

// Code points of 0x80 to 0x9F; the five codes Windows leaves unused map to the
// C1 controls of the same value, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// For example, 0x80 gives U+20AC and 0xE9 gives U+00E9.
char32_t decode1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

// The reverse lookup is a linear search of the 32 entries; U+2026 is found at index 5 and becomes
// byte 0x85. Anything else above 0x7F that is not in the table becomes '?'.
char encode1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Three bytes at most are enough here, since decode1252 never yields a code point above U+2122.
// For example, U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point starting at text[i] and its length in bytes; a broken
// sequence gives U+FFFD over one byte.
std::pair<char32_t, std::size_t> nextUtf8(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    // A sequence cut off by the end of the text counts as broken.
    if (i + length > text.size()) return {0xFFFD, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // On a bad continuation byte only the lead byte is consumed, so the next byte is decoded
        // afresh.
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, length};
}

} // namespace

std::string ansiToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        appendUtf8(out, decode1252(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each broken byte becomes one '?'.
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, length] = nextUtf8(text, i);
        out += encode1252(cp);
        i += length;
    }
    return out;
}

std::string lineText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [cp, length] = nextUtf8(utf8, i);
        // '?' is kept explicitly, since encode1252 answers '?' both for it and for characters it
        // cannot encode; kept characters are copied as their original UTF-8 bytes. For example,
        // "é" and "€" stay and a CJK character is dropped.
        const bool kept = cp != '\r' && cp != '\n' && (cp == '?' || encode1252(cp) != '?');
        if (kept) out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    // Empty text gives no lines; "a\n\nb" gives "a", "", "b"; "a\n" gives just "a".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line;
        for (const char c : text.substr(0, end))
            if (c != '\r') line += c;
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        // The last line gets CR LF too, so text whose lines all end in CR LF, with no other CR,
        // survives a split and join unchanged; no lines give an empty string.
        out += "\r\n";
    }
    return out;
}

std::string lineError(std::size_t lineNumber, std::string_view why) {
    return "Line " + std::to_string(lineNumber) + ": " + std::string(why);
}

} // namespace expert
