#pragma once
// The raw frames of the register panels. aW is the slave address with bit 0
// clear, aR with bit 0 set; counts travel high byte first. The exchange of a
// frame and its reply is transfer::exchange (common/adapter/transfer.h).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace regio {

// The auto-increment flags chips keep in their register byte.
constexpr uint8_t kAutoIncrement7 = 0x80; // bit 7
constexpr uint8_t kAutoIncrement4 = 0x10; // bit 4

// [1, 0x40, 0, 1, 0, count, aW, aR, reg]: write the register number, read count bytes.
std::array<uint8_t, 9> readFrame(uint8_t address, uint8_t reg, uint8_t count);
// [1, 0, 0, 2, aW, reg, value].
std::array<uint8_t, 7> writeByteFrame(uint8_t address, uint8_t reg, uint8_t value);
// [1, 0, 0, 3, aW, reg, value0, value1].
std::array<uint8_t, 8> writeWordFrame(uint8_t address, uint8_t reg, uint8_t value0, uint8_t value1);

// Chips with one register (or port pair) and no register number.
// [1, 0x00, 0, 1, aW, value].
std::array<uint8_t, 6> writeOnlyFrame(uint8_t address, uint8_t value);
// [1, 0x00, 0, 2, aW, value0, value1].
std::array<uint8_t, 7> writeOnlyFrame(uint8_t address, uint8_t value0, uint8_t value1);
// [1, 0x20, 0, count, aR].
std::array<uint8_t, 5> readOnlyFrame(uint8_t address, uint8_t count = 1);

// A block read from reg | flag: [1, 0x40, 0, 1, count hi, count lo, aW, aR, reg | flag].
std::array<uint8_t, 9> readBlockFrame(uint8_t address, uint8_t reg, uint16_t count,
                                      uint8_t flag = 0);
// A block write to reg | flag: [packets, 0x00, n+1 hi, n+1 lo, aW, reg | flag, values...].
std::vector<uint8_t> writeBlockFrame(uint8_t address, uint8_t reg, std::span<const uint8_t> values,
                                     uint8_t flag = 0);
// A read behind a 16-bit pointer: [1, 0x40, 0, 2, count hi, count lo, aW, aR, ptr hi, ptr lo].
std::array<uint8_t, 10> readFrame16(uint8_t address, uint16_t pointer, uint16_t count);
// A write behind a 16-bit pointer: [packets, 0x00, n+2 hi, n+2 lo, aW, ptr hi, ptr lo, values...].
std::vector<uint8_t> writeFrame16(uint8_t address, uint16_t pointer,
                                  std::span<const uint8_t> values);

} // namespace regio
