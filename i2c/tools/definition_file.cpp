/*
 * Converts between a Device and its INI definition file, its register text export and its
 * printout. read fetches each key with a default, checks the address, the highest register and
 * each defined value in that order, and refuses the whole file at the first bad one with a message
 * quoting the offending text. write and writeText put a device back into an IniFile, and
 * printLines builds the printed page. Texts cross to and from the file through Windows-1252
 * conversion.
 */
#include "i2c/tools/definition_file.h"

#include "common/ini/ansi_text.h"
#include "common/memory/hex_text.h"

#include <charconv>

namespace definition {

namespace {

constexpr std::string_view kDeviceData = "Device Data";
constexpr std::string_view kRegisterData = "Register Data";
constexpr std::string_view kRegisterDescription = "Register Description";

// One or two hex digits as two upper-case digits; nullopt for anything else.
std::optional<std::string> hexByteText(std::string_view text) {
    // The length is checked first, so parseHex only ever sees one or two hex digits. For example
    // "a" gives 10, which comes back as "0A", and "100" is refused.
    if (text.empty() || text.size() > 2) return std::nullopt;
    for (const char c : text)
        if (memfile::hexDigit(c) < 0) return std::nullopt;
    // Dereferenced unchecked because every character was just checked to be a hex digit. Two
    // digits never exceed 0xFF, so the cast keeps the value.
    const auto value = memfile::parseHex(text);
    return memfile::hexByte(static_cast<uint8_t>(*value));
}

// A decimal integer, sign allowed; nullopt for anything else.
std::optional<long> decimal(std::string_view text) {
    // std::from_chars takes a leading '-' but not a '+', so the '+' is dropped here first. "+12"
    // gives 12, while " 12" or "12x" is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The emptiness test comes after the '+' is dropped, so a lone "+" is refused as well. The end
    // test refuses any trailing characters.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The file's text in a message, cut short when it is long.
std::string quotedText(std::string_view s) {
    // The cut is taken on the file's bytes before conversion. A 50-byte text shows its first 40,
    // with "..." inside the closing quote to mark the cut.
    constexpr std::size_t kShown = 40;
    const bool cut = s.size() > kShown;
    return "\"" + ini::fromWindows1252(s.substr(0, kShown)) + (cut ? "...\"" : "\"");
}

std::string ansi(std::string_view utf8) {
    return ini::toWindows1252(utf8);
}

} // namespace

ReadResult read(const ini::IniFile& file) {
    const auto text = [&file](std::string_view section, std::string_view key,
                              std::string_view fallback) {
        return file.readString(section, key, fallback);
    };
    Device d;
    const std::string address = text(kDeviceData, "Address", "00");
    const auto addressText = hexByteText(address);
    if (!addressText)
        return {std::nullopt, "The device address " + quotedText(address) +
                                  " is not a hexadecimal number from 00 to FF."};
    d.address = static_cast<uint8_t>(*memfile::parseHex(*addressText));

    const std::string maxText = text(kDeviceData, "MaxRegister", "255");
    const auto max = decimal(maxText);
    // The highest register must index the 256-entry arrays, so 0 to 255 is accepted and -1 or 256
    // is refused.
    if (!max || *max < 0 || *max >= kRegisterCount)
        return {std::nullopt,
                "The highest register " + quotedText(maxText) + " is not a number from 0 to 255."};
    d.maxRegister = static_cast<int>(*max);
    d.name = ini::fromWindows1252(text(kDeviceData, "Name", "Unknown Device"));

    // Every one of the 256 entries is set. With MaxRegister 15, registers 16 to 255 get "Undefined
    // Register" and keep their empty value, and their keys are not read even where the file has
    // them.
    for (int i = 0; i < kRegisterCount; ++i) {
        if (i > d.maxRegister) {
            d.descriptions[i] = kUndefinedRegister;
            continue;
        }
        const std::string key = std::to_string(i);
        const std::string value = text(kRegisterData, key, "FF");
        const auto cell = hexByteText(value);
        // The first bad value refuses the file, so no partly read device is ever returned.
        if (!cell)
            return {std::nullopt, "The value " + quotedText(value) + " of register " + key +
                                      " is not a hexadecimal number from 00 to FF."};
        d.values[i] = *cell;
        d.descriptions[i] =
            ini::fromWindows1252(text(kRegisterDescription, key, kUndefinedRegister));
    }
    return {d, {}};
}

ReadResult read(std::string_view fileText) {
    return read(ini::IniFile::parse(fileText));
}

// Only "Register Data" can be erased. "Register Description" keys above a new, shorter maxRegister
// stay in the file.
void write(ini::IniFile& file, const Device& device, bool eraseRegisterData) {
    file.writeString(kDeviceData, "Address", memfile::hexByte(device.address));
    file.writeString(kDeviceData, "MaxRegister", std::to_string(device.maxRegister));
    file.writeString(kDeviceData, "Name", ansi(device.name));
    // This erase comes before the loop, so keys above the new maxRegister cannot survive next to
    // the fresh ones.
    if (eraseRegisterData) file.eraseSection(kRegisterData);
    // The second bound keeps the array index inside 0 to 255 even if maxRegister is larger.
    for (int i = 0; i <= device.maxRegister && i < kRegisterCount; ++i) {
        const std::string key = std::to_string(i);
        file.writeString(kRegisterData, key, ansi(device.values[i]));
        file.writeString(kRegisterDescription, key, ansi(device.descriptions[i]));
    }
}

// Unlike write, the keys are two hex digits (register 10 becomes key "0A"), no name is written,
// and the value and description share one entry, as in "3C  ;Status".
void writeText(ini::IniFile& file, const Device& device) {
    file.writeString(kDeviceData, "Address", memfile::hexByte(device.address));
    file.writeString(kDeviceData, "MaxRegister", std::to_string(device.maxRegister));
    for (int i = 0; i <= device.maxRegister && i < kRegisterCount; ++i)
        file.writeString(kRegisterData, memfile::hexByte(static_cast<uint8_t>(i)),
                         ansi(device.values[i] + "  ;" + device.descriptions[i]));
}

// The texts stay UTF-8 here, with no Windows-1252 conversion. The columns are lined up with fixed
// runs of spaces.
std::vector<std::string> printLines(const Device& device) {
    std::vector<std::string> lines;
    lines.push_back("Device Name is: " + device.name);
    lines.push_back("Device Address is: 0x" + memfile::hexByte(device.address));
    lines.emplace_back("Register  Value  Register Description");
    for (int i = 0; i <= device.maxRegister && i < kRegisterCount; ++i)
        lines.push_back("  0x" + memfile::hexByte(static_cast<uint8_t>(i)) + "     " +
                        device.values[i] + "    ;" + device.descriptions[i]);
    return lines;
}

} // namespace definition
