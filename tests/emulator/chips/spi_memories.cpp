/*
 * Builds SpiMemoryLayout descriptions for EEPROM and flash parts and wraps a layout in a
 * SpiMemorySlave. The slave runs the protocol; these functions choose sizes, writable status bits,
 * timings and erase commands.
 */
#include "tests/emulator/chips/spi_memories.h"

#include <algorithm>
#include <bit>

namespace emu {

SpiMemoryLayout spiEeprom(std::size_t size, std::size_t pageSize, uint64_t writeCycleNs) {
    SpiMemoryLayout l;
    l.size = size;
    l.addressBytes = size <= 512 ? 1 : size <= 65536 ? 2 : 3;
    l.opcodeAddressBit8 = size == 512;
    // For example, a 128-byte EEPROM with pageSize 0 gets min(128, 16) = 16, so a page never
    // exceeds the memory size.
    const std::size_t usualPage = size <= 512 ? 16 : size <= 4096 ? 32 : size <= 65536 ? 64 : 256;
    l.pageSize = std::min(size, pageSize ? pageSize : usualPage);
    l.identification = {};
    l.statusWritable = 0x8C; // WPEN, BP1, BP0
    l.writeCycleNs = writeCycleNs;
    l.blockProtect = true;
    return l;
}

SpiMemoryLayout spiFlash(std::size_t size, SpiFlashTimes times) {
    SpiMemoryLayout l;
    l.size = size;
    l.addressBytes = 3;
    l.pageSize = 256;
    // The capacity byte is floor(log2(size)): 1 << 20 bytes gives a bit_width of 21, so 20.
    l.identification = {0x5A, 0x40, static_cast<uint8_t>(std::bit_width(size) - 1)};
    l.statusWritable = 0x9C; // SRWD, BP2, BP1, BP0
    l.writeCycleNs = times.programNs;
    l.programClearsOnly = true;
    l.erases = {{spi_opcode::kSectorErase, 4096, times.sectorEraseNs},
                {spi_opcode::kBlockErase, 65536, times.blockEraseNs},
                {spi_opcode::kChipErase, 0, times.chipEraseNs},
                {spi_opcode::kChipEraseAlt, 0, times.chipEraseNs}};
    return l;
}

std::shared_ptr<SpiMemorySlave> makeSpiMemory(SpiMemoryLayout layout) {
    return std::make_shared<SpiMemorySlave>(std::move(layout));
}

} // namespace emu
