#pragma once
// A simple SPI memory: READ, WRITE (page program inside a page, after write
// enable), write enable and disable, status register read and write, and an
// identification read. Chip models with erase commands and write-cycle busy
// times derive from it.

#include "tests/emulator/spi_bus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

struct SpiMemoryLayout {
    std::size_t size = 256;
    std::size_t addressBytes = 1; // 1, 2 or 3
    std::size_t pageSize = 16;
    std::vector<uint8_t> identification = {0x20, 0x20, 0x10};
};

namespace spi_opcode {
inline constexpr uint8_t kWriteStatus = 0x01;
inline constexpr uint8_t kWrite = 0x02;
inline constexpr uint8_t kRead = 0x03;
inline constexpr uint8_t kWriteDisable = 0x04;
inline constexpr uint8_t kReadStatus = 0x05;
inline constexpr uint8_t kWriteEnable = 0x06;
inline constexpr uint8_t kReadId = 0x9F;
} // namespace spi_opcode

class SpiMemorySlave : public SpiSlave {
  public:
    explicit SpiMemorySlave(SpiMemoryLayout layout);

    void select() override;
    uint8_t exchange(uint8_t mosi) override;
    void deselect() override;

    std::size_t size() const { return memory_.size(); }
    uint8_t at(std::size_t address) const;
    void set(std::size_t address, uint8_t value);
    // Status register: bit 1 = write enable latch, bits 2-7 as written.
    uint8_t status() const { return status_; }
    bool writeEnabled() const { return (status_ & 0x02) != 0; }
    // Every opcode that started a chip-select frame, in order.
    const std::vector<uint8_t>& opcodes() const { return opcodes_; }

  protected:
    // Hook for models with more commands: called for an opcode this class does
    // not know, once per byte after it (index 0 = the first byte after it).
    virtual uint8_t otherCommand(uint8_t opcode, std::size_t index, uint8_t mosi) { return 0xFF; }
    const SpiMemoryLayout& layout() const { return layout_; }

  private:
    SpiMemoryLayout layout_;
    std::vector<uint8_t> memory_;
    uint8_t status_ = 0;
    std::vector<uint8_t> opcodes_;
    // The frame in progress.
    bool haveOpcode_ = false;
    uint8_t opcode_ = 0;
    std::size_t index_ = 0;
    std::size_t address_ = 0;
    bool wrote_ = false;
};

} // namespace emu
