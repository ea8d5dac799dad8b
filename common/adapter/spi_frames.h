#pragma once
// The SPI adapter's command frames (0x60 to 0x66) and its configuration byte.
// Pure code, shared by the SPI program's command layer, its panels and expert
// mode. 16-bit counts go high byte first; byte 0 is the number of 64-byte
// packets the frame fills.

#include "common/adapter/frames.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace spi_frames {

// A count field holds 16 bits; a frame whose count would not fit is refused
// (an empty frame), never sent with the count wrapped.
constexpr uint32_t kMaxCount = 0xFFFF;

// cmdSPIWrite: one chip-select frame with the bytes on MOSI; the adapter
// answers one byte. [packets, 0x60, n high, n low, n bytes].
std::vector<uint8_t> write(std::span<const uint8_t> bytes);

// cmdSPITransfer: count bytes clocked full duplex, the first of them the mosi
// bytes (1 <= mosi <= count); the adapter answers the count bytes it received.
std::vector<uint8_t> transfer(std::span<const uint8_t> mosi, uint32_t count);

// cmdSPIWriteRead: writeCount bytes go out, then readCount bytes are clocked
// in and answered. [packets, 0x62, w high, w low, r high, r low, the bytes].
// The frame carries all of `bytes`; writeCount may count fewer of them (the
// adapter ignores the rest), never more.
std::vector<uint8_t> writeRead(std::span<const uint8_t> bytes, uint32_t writeCount,
                               uint32_t readCount);

// cmdSPIWriteWithOC: the opcode alone in a chip-select frame, then the bytes in
// a second one; the count covers the bytes after the opcode. The adapter
// answers a short acknowledgement.
std::vector<uint8_t> writeWithOpcode(uint8_t opcode, std::span<const uint8_t> bytes);

// cmdSetSPIFrequency: [1, 0x64, clock code]; cmdSPIConfigure: [1, 0x65, byte].
// Neither has a reply.
std::array<uint8_t, 3> setFrequency(uint8_t clockCode);
std::array<uint8_t, 3> configure(uint8_t configuration);

// Clock codes of cmdSetSPIFrequency.
enum ClockCode : uint8_t {
    clock4MHz = 0,
    clock1MHz = 1,
    clock250kHz = 2,
    clock125kHz = 3,
    clock6MHz = 4
};

// The configuration byte: bits 2-3 the SPI mode (0 to 3), bits 0-1 the clock
// field (clock codes 0 to 3), bits 4, 6 and 7 always set by the program. The
// 6 MHz clock has no value in the field: it carries 0 there, and the
// frequency command that follows sets 6 MHz.
uint8_t configurationByte(int mode, uint8_t clockCode);
// What a cmdGetSPIConfig reply byte says.
constexpr uint8_t clockCodeOf(uint8_t configuration) {
    return configuration & 0x03;
}
constexpr int modeOf(uint8_t configuration) {
    return (configuration >> 2) & 0x03;
}

} // namespace spi_frames
