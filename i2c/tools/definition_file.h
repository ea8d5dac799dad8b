#pragma once
// The user-definable device on file: the definition file (INI sections
// "Device Data", "Register Data", "Register Description"), its register text
// export and the lines of its printout. Plain code: texts are UTF-8 here and
// Windows-1252 in the files.

#include "common/ini/ini_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace definition {

inline constexpr int kRegisterCount = 256;
inline constexpr std::string_view kUndefinedRegister = "Undefined Register";

struct Device {
    uint8_t address = 0; // the 8-bit slave address
    int maxRegister = 255;
    std::string name = "Unknown Device";
    // Registers 0 to maxRegister: the cell text (two hex digits) and the
    // description; above it empty values and "Undefined Register".
    std::array<std::string, kRegisterCount> values;
    std::array<std::string, kRegisterCount> descriptions;

    bool operator==(const Device&) const = default;
};

struct ReadResult {
    std::optional<Device> device;
    std::string error; // why the file was refused; empty when it was read
};

// Missing keys take their defaults ("00", 255, "Unknown Device", "FF",
// "Undefined Register"). A MaxRegister outside 0 to 255, an address or a
// register value that is not one or two hex digits refuses the whole file.
// Values come back as two upper-case digits.
ReadResult read(const ini::IniFile& file);
ReadResult read(std::string_view fileText);

// Writes "Device Data" and registers 0 to maxRegister into the file; keys
// not written stay. With eraseRegisterData the section "Register Data" goes
// first, so no key of an earlier, longer definition is left in it.
void write(ini::IniFile& file, const Device& device, bool eraseRegisterData);

// The text export: address, register count and one "XX=value  ;description"
// key per register.
void writeText(ini::IniFile& file, const Device& device);

// The printed page, one entry a line.
std::vector<std::string> printLines(const Device& device);

} // namespace definition
