#pragma once
// The page frame of the SPI memory panels: a cmdSPIWriteWithOC frame whose
// write-enable opcode goes out alone, then the write opcode, the address (two
// or three bytes, high first) and the page's bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace serevo {

// Packet count: length div 64 + 1 for two address bytes, whole packets for
// three; the two differ only for a length that is a multiple of 64.
std::vector<uint8_t> pageFrame(uint8_t wren, uint8_t write, uint32_t address,
                               std::size_t addressBytes, std::span<const uint8_t> data);

} // namespace serevo
