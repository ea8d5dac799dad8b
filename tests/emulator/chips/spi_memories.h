#pragma once
// The SPI memory parts as layouts for SpiMemorySlave:
//   - EEPROMs: one address byte up to 512 bytes (the 512-byte part carries
//     address bit 8 in bit 3 of READ and WRITE), two bytes up to 64 KB, three
//     beyond; WREN, WRDI, RDSR, WRSR, READ, WRITE; writes wrap inside their
//     page; a write or status write starts a busy write cycle; BP1 BP0 guard
//     the upper quarter, half or all of the memory.
//   - Flash: three address bytes, 256-byte pages whose programming can only
//     clear bits, 4 KB sector (0x20), 64 KB block (0xD8) and chip erase (0xC7,
//     0x60) with their busy times, and a JEDEC identification.

#include "tests/emulator/spi_memory_slave.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace emu {

// pageSize 0: the part's usual page.
SpiMemoryLayout spiEeprom(std::size_t size, std::size_t pageSize = 0,
                          uint64_t writeCycleNs = 5'000'000);

struct SpiFlashTimes {
    uint64_t programNs = 700'000;
    uint64_t sectorEraseNs = 45'000'000;
    uint64_t blockEraseNs = 150'000'000;
    uint64_t chipEraseNs = 8'000'000'000;
};
// The JEDEC identification: maker 0x5A, type 0x40, capacity 2^n bytes.
SpiMemoryLayout spiFlash(std::size_t size, SpiFlashTimes times = {});

std::shared_ptr<SpiMemorySlave> makeSpiMemory(SpiMemoryLayout layout);

} // namespace emu
