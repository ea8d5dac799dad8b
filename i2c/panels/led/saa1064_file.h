#pragma once
// The data file of the SAA1064 panel: one 21-byte record and nothing else,
// the tag "SAA1064datafile" (15 ASCII bytes, no length byte, no terminator),
// the slave address, the control byte and the four digit bytes. Pure bytes,
// no file access: the panel reads and saves the file, this decodes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace saa1064 {

inline constexpr std::string_view kTag = "SAA1064datafile";
inline constexpr std::size_t kRecordSize = 21;
// The chip's four addresses: 0x70 + 2 i.
inline constexpr std::array<uint8_t, 4> kAddresses = {0x70, 0x72, 0x74, 0x76};

struct Record {
    uint8_t address = 0x70;
    uint8_t control = 0;
    std::array<uint8_t, 4> digits{};
    bool operator==(const Record&) const = default;
};

std::array<uint8_t, kRecordSize> encode(const Record& record);

enum class Refusal {
    None,
    WrongTag, // the file does not begin with the tag
    TooShort, // the tag is there, the rest of the record is not
};

struct Decoded {
    Refusal refusal = Refusal::None;
    Record record; // meaningful only without a refusal
};

// The record at the head of the file. Bytes after the 21st are not looked at:
// a save over a longer file used to leave them there.
Decoded decode(std::span<const uint8_t> file);

// The index of the address in kAddresses, or -1 when it is none of them.
int addressIndex(uint8_t address);

} // namespace saa1064
