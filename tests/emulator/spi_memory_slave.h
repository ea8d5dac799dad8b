#pragma once
// SPI memory chips: READ, WRITE (page program inside a page, after write
// enable), write enable and disable, status register read and write, an
// identification read and, where the layout has them, erase commands. With a
// write-cycle time a completed write (or status write, or erase) keeps the
// chip busy on the bus's virtual time: it then answers only the status read,
// with WIP set, and ignores every other command.
//
// The layout is data: chips/spi_memories.h has the EEPROM and flash parts.

#include "tests/emulator/spi_bus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

namespace spi_opcode {
inline constexpr uint8_t kWriteStatus = 0x01;
inline constexpr uint8_t kWrite = 0x02;
inline constexpr uint8_t kRead = 0x03;
inline constexpr uint8_t kWriteDisable = 0x04;
inline constexpr uint8_t kReadStatus = 0x05;
inline constexpr uint8_t kWriteEnable = 0x06;
inline constexpr uint8_t kSectorErase = 0x20;
inline constexpr uint8_t kChipErase = 0x60;
inline constexpr uint8_t kReadId = 0x9F;
inline constexpr uint8_t kChipEraseAlt = 0xC7;
inline constexpr uint8_t kBlockErase = 0xD8;
// The 512-byte parts carry address bit 8 in this bit of READ and WRITE.
inline constexpr uint8_t kAddressBit8 = 0x08;
} // namespace spi_opcode

// Status register bits.
namespace spi_status {
inline constexpr uint8_t kWip = 0x01; // write in progress
inline constexpr uint8_t kWel = 0x02; // write enable latch
inline constexpr uint8_t kBp0 = 0x04;
inline constexpr uint8_t kBp1 = 0x08;
} // namespace spi_status

// An erase command: its opcode, the bytes it clears to 0xFF (the aligned
// block around the address; 0 = the whole chip, with no address bytes) and
// how long the chip is busy afterwards.
struct SpiErase {
    uint8_t opcode = 0;
    std::size_t size = 0;
    uint64_t busyNs = 0;
};

struct SpiMemoryLayout {
    std::size_t size = 256;
    std::size_t addressBytes = 1; // 1, 2 or 3
    std::size_t pageSize = 16;
    std::vector<uint8_t> identification = {0x20, 0x20, 0x10}; // answered to 0x9F
    // Status bits a status write may change (WIP and WEL never).
    uint8_t statusWritable = 0xFC;
    // Busy time after a write or a status write; 0: never busy.
    uint64_t writeCycleNs = 0;
    // READ and WRITE carry address bit 8 in their opcode (512-byte parts).
    bool opcodeAddressBit8 = false;
    // Flash: programming can only clear bits; erasing sets them.
    bool programClearsOnly = false;
    // The block-protect bits BP1 BP0 guard the upper quarter, half or all of
    // the memory against writes (EEPROMs).
    bool blockProtect = false;
    std::vector<SpiErase> erases;
};

class SpiMemorySlave : public SpiSlave {
  public:
    explicit SpiMemorySlave(SpiMemoryLayout layout);

    void select() override;
    uint8_t exchange(uint8_t mosi) override;
    void deselect() override;
    void elapse(uint64_t nanoseconds) override;

    const SpiMemoryLayout& layout() const { return layout_; }
    std::size_t size() const { return memory_.size(); }
    uint8_t at(std::size_t address) const;
    void set(std::size_t address, uint8_t value);
    // Status register as a status read shows it: WIP, WEL and the written bits.
    uint8_t status() const;
    bool writeEnabled() const { return (status_ & spi_status::kWel) != 0; }
    bool busy() const { return nowNs_ < busyUntilNs_; }
    // Every opcode that started a chip-select frame, in order (ignored ones too).
    const std::vector<uint8_t>& opcodes() const { return opcodes_; }
    // Off: opcodes are no longer recorded (long runs whose memory is
    // measured). On at creation.
    void setOpcodeRecord(bool on) { recordOpcodes_ = on; }
    // Writes, status writes and erases carried out, and commands ignored
    // because the chip was busy.
    int writeCycles() const { return writeCycles_; }
    int busyRefusals() const { return busyRefusals_; }
    // The first protected address (size() when nothing is protected).
    std::size_t protectedFrom() const;

  protected:
    // Hook for models with more commands: called for an opcode this class does
    // not know, once per byte after it (index 0 = the first byte after it).
    virtual uint8_t otherCommand(uint8_t opcode, std::size_t index, uint8_t mosi) { return 0xFF; }

  private:
    const SpiErase* eraseFor(uint8_t opcode) const;
    void program(uint8_t value);
    void finishErase(const SpiErase& erase);
    void startCycle(uint64_t busyNs);

    SpiMemoryLayout layout_;
    std::vector<uint8_t> memory_;
    uint8_t status_ = 0;
    std::vector<uint8_t> opcodes_;
    bool recordOpcodes_ = true;
    uint64_t nowNs_ = 0;
    uint64_t busyUntilNs_ = 0;
    int writeCycles_ = 0;
    int busyRefusals_ = 0;
    // The frame in progress.
    bool haveOpcode_ = false;
    bool ignored_ = false; // the chip was busy when the frame began
    uint8_t opcode_ = 0;
    std::size_t index_ = 0;
    std::size_t address_ = 0;
    bool wrote_ = false;
    bool statusWritten_ = false;
};

} // namespace emu
