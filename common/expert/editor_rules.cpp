/*
 * Formats and checks the comma-separated texts of the expert editors. Data texts are read by
 * position, byte k from characters 3k and 3k + 1, with every other character required to be ",";
 * sequence texts pass through items, which demands the exact "dd,dd" layout, then decimalIn and a
 * range check. Failures come back as nullopt or as a message for the user.
 */
#include "common/expert/editor_rules.h"

#include "common/memory/hex_text.h"

#include <algorithm>

namespace expert {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    // Bytes up to the space, control characters included, are trimmed; the unsigned cast keeps
    // bytes above 127 from counting as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// Two-digit items joined by "," as sequence texts lay them out: the item
// strings, or nullopt when the separators are not where they belong. A text
// counts (length + 1) div 3 items, so one "," after the last item is read as
// nothing more, as data texts read it.
std::optional<std::vector<std::string_view>> items(std::string_view text) {
    std::vector<std::string_view> out;
    // One trailing "," is dropped: "01,02," (length 6) becomes "01,02".
    if (text.size() % 3 == 0 && !text.empty() && text.back() == ',') text.remove_suffix(1);
    if (text.empty()) return out;
    // Good layouts are 3n - 1 long: "01" is 2 and "01,02" is 5, while "1,2" (3) is refused.
    if (text.size() % 3 != 2) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        if (i + 2 < text.size() && text[i + 2] != ',') return std::nullopt;
        out.push_back(text.substr(i, 2));
    }
    return out;
}

} // namespace

std::optional<uint8_t> hexCell(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const int d = memfile::hexDigit(c);
        if (d < 0) return std::nullopt;
        // Two digits reach at most 255, so the cast loses nothing.
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<uint8_t>(value);
}

std::string notHexMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid hexadecimal number.";
}

std::string dataText(std::span<const uint8_t> bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        out += memfile::hexByte(bytes[i]);
    }
    return out;
}

std::string joinCells(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        out += cells[i];
    }
    return out;
}

DataBytes parseDataText(std::string_view text, std::size_t maxBytes) {
    DataBytes out;
    // Clears the bytes so that a failure never hands back part of the list.
    const auto refuse = [&out](std::string message) {
        out.bytes.clear();
        out.error = std::move(message);
        return out;
    };
    // "01,02" and "01,02," both give 2 bytes; "0" gives none and an empty text gives no bytes and
    // no error.
    const std::size_t count = (text.size() + 1) / 3;
    if (count > maxBytes) return refuse("More than " + std::to_string(maxBytes) + " data bytes.");
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view pair = text.substr(3 * k, 2);
        const auto value = hexCell(pair);
        // "1G" is refused with "'1G' is not a valid hexadecimal number.".
        if (!value || pair.size() != 2) return refuse(notHexMessage(pair));
        out.bytes.push_back(*value);
    }
    // The characters between and after the pairs are not read: they must be
    // the separator, since anything else there would look like part of a byte
    // that is never sent ("0102" would be the one byte 01).
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character is read when it is first or second in its group of three and that group is
        // within count; in "01;02" the ";" is not read and not ",", so the text is refused.
        const bool read = i % 3 != 2 && i / 3 < count;
        if (!read && text[i] != ',')
            return refuse("'" + std::string(text) +
                          "' is not a list of two-digit hexadecimal bytes separated by \",\".");
    }
    return out;
}

std::string notIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value.";
}

std::string notDelayMessage(std::string_view text) {
    // An empty text counts as no digits and gets the integer message.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
    if (!digits) return notIntegerMessage(text);
    return "'" + std::string(text) + "' is not a delay of 0 to " + std::to_string(kMaxDelayMs) +
           " ms.";
}

std::optional<uint32_t> decimalIn(std::string_view text, uint32_t low, uint32_t high) {
    // Nine digits reach at most 999999999, which fits in uint32_t without overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string sequenceText(std::span<const uint32_t> numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ',';
        // Only the last two digits are written: 123 gives "23".
        const uint32_t n = numbers[i] % 100;
        out += static_cast<char>('0' + n / 10);
        out += static_cast<char>('0' + n % 10);
    }
    return out;
}

std::optional<std::vector<uint32_t>> sequenceNumbers(std::string_view text, std::size_t maxItems) {
    const auto parts = items(text);
    if (!parts || parts->size() > maxItems) return std::nullopt;
    std::vector<uint32_t> out;
    for (const std::string_view part : *parts) {
        const auto value = decimalIn(part, 0, 99);
        if (!value) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

std::optional<std::vector<uint32_t>> parseSequence(std::string_view text) {
    auto numbers = sequenceNumbers(text, static_cast<std::size_t>(kMaxSequenceItems));
    if (!numbers) return std::nullopt;
    for (const uint32_t n : *numbers)
        if (n < 1 || n > static_cast<uint32_t>(kMaxSequenceItems)) return std::nullopt;
    return numbers;
}

std::optional<std::vector<uint32_t>> sequenceFromCells(const std::vector<std::string>& cells) {
    std::vector<uint32_t> out;
    for (const std::string& cell : cells) {
        const std::string_view t = trimmed(cell);
        if (t.empty()) continue;
        // The grid takes digits only; anything else counts as no entry.
        const auto value = decimalIn(t, 0, 999999999);
        if (!value || *value == 0) continue;
        // Cells "3", "", "0" give [3]; adding "70" refuses them all.
        if (*value > static_cast<uint32_t>(kMaxSequenceItems)) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

} // namespace expert
