#pragma once
// Models of I2C serial memories:
//   - EEPROMs with one or two sub-address bytes. A write stores its bytes
//     inside one page: past the page's end the address wraps to the page's
//     start. The STOP after a write with data starts the write cycle, during
//     which the chip acknowledges nothing (not even its address) until the
//     bus's virtual time has moved on by the cycle time.
//   - Parts of 512 bytes to 2 KB answer at 2, 4 or 8 slave addresses, one
//     256-byte block each (the block number in bits 1-3 of the address).
//   - The 64 KB part made of two 32 KB halves answers at S and S | 0x08.
//   - RAM / FRAM: no page limit (a write runs on to the end of the block and
//     wraps there) and no busy time.
// Reads run on from the address and wrap at the end of the block.

#include "tests/emulator/i2c_bus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace emu {

class Adapter;

struct MemoryChipSpec {
    std::size_t size = 256;      // bytes of the whole chip
    int addressBytes = 1;        // sub-address bytes, 1 or 2
    std::size_t blockSize = 256; // bytes behind one slave address
    std::size_t pageSize = 0;    // 0: no page limit
    uint64_t writeCycleNs = 0;   // 0: never busy
};

// The usual parts: one-byte EEPROMs (16 B to 2 KB), two-byte EEPROMs (4 KB to
// 64 KB), the split 2 x 32 KB part, and RAM / FRAM of either addressing.
MemoryChipSpec smallEeprom(std::size_t size, std::size_t pageSize = 0,
                           uint64_t writeCycleNs = 5'000'000);
MemoryChipSpec largeEeprom(std::size_t size, std::size_t pageSize = 0,
                           uint64_t writeCycleNs = 5'000'000);
MemoryChipSpec splitEeprom(std::size_t pageSize = 64, uint64_t writeCycleNs = 5'000'000);
MemoryChipSpec smallRam(std::size_t size);
MemoryChipSpec largeRam(std::size_t size);

class MemoryChip : public std::enable_shared_from_this<MemoryChip> {
  public:
    explicit MemoryChip(MemoryChipSpec spec, uint8_t fill = 0xFF);
    MemoryChip(const MemoryChip&) = delete;
    MemoryChip& operator=(const MemoryChip&) = delete;

    static std::shared_ptr<MemoryChip> make(MemoryChipSpec spec, uint8_t fill = 0xFF);

    const MemoryChipSpec& spec() const { return spec_; }
    std::size_t blocks() const { return memory_.size() / spec_.blockSize; }

    // The slave that answers for block k.
    std::shared_ptr<I2cSlave> block(std::size_t k);
    // Attaches every block: block k at the 8-bit address base8 + k * step8
    // (step 2 for block-select parts, 8 for the split part).
    void attach(Adapter& adapter, uint8_t base8, uint8_t step8);

    uint8_t at(std::size_t address) const;
    void set(std::size_t address, uint8_t value);
    std::span<const uint8_t> bytes() const { return memory_; }
    void fill(std::span<const uint8_t> image);

    bool busy() const { return nowNs_ < busyUntilNs_; }
    // Write cycles started, and START conditions refused because of one.
    int writeCycles() const { return writeCycles_; }
    int busyRefusals() const { return busyRefusals_; }

  private:
    class Port;
    friend class Port;

    void seeTime(uint64_t portNowNs);
    void startCycle();

    MemoryChipSpec spec_;
    std::vector<uint8_t> memory_;
    std::vector<std::shared_ptr<Port>> ports_;
    uint64_t nowNs_ = 0;
    uint64_t busyUntilNs_ = 0;
    int writeCycles_ = 0;
    int busyRefusals_ = 0;
};

} // namespace emu
