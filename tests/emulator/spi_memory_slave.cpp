/*
 * Emulates an SPI memory chip one chip-select frame at a time. select() clears the frame state.
 * Each exchange() byte is first taken as the opcode, then as address bytes for READ, WRITE and
 * erase commands, then as data. deselect() commits an erase or starts a write cycle. Virtual time
 * advanced by elapse() drives busy(), which blocks every opcode except the status read. The write
 * enable latch gates program, status writes and erases, and startCycle clears it again.
 */
#include "tests/emulator/spi_memory_slave.h"

#include <algorithm>

namespace emu {

// Normalises the layout before use. A zero size would make every later modulo by memory_.size()
// divide by zero. Address widths outside 1..3 fall back to 1. A zero page size means the whole
// memory is one page. Masking WIP and WEL out of statusWritable keeps a status write from touching
// them. Memory starts erased to 0xFF.
SpiMemorySlave::SpiMemorySlave(SpiMemoryLayout layout) : layout_(std::move(layout)) {
    if (layout_.size == 0) layout_.size = 1;
    if (layout_.addressBytes < 1 || layout_.addressBytes > 3) layout_.addressBytes = 1;
    if (layout_.pageSize == 0) layout_.pageSize = layout_.size;
    layout_.statusWritable &= static_cast<uint8_t>(~(spi_status::kWip | spi_status::kWel));
    memory_.assign(layout_.size, 0xFF);
}

// An out-of-range address reads as 0xFF, the same value as erased memory.
uint8_t SpiMemorySlave::at(std::size_t address) const {
    return address < memory_.size() ? memory_[address] : 0xFF;
}

// Out-of-range writes are dropped; this path bypasses WEL and block protection.
void SpiMemorySlave::set(std::size_t address, uint8_t value) {
    if (address < memory_.size()) memory_[address] = value;
}

uint8_t SpiMemorySlave::status() const {
    // WIP is never stored in status_; it is derived from virtual time on every read.
    return static_cast<uint8_t>(status_ | (busy() ? spi_status::kWip : 0));
}

// BP1 BP0 are status bits 3 and 2. For a 256-byte chip, 1 gives 192 (the upper quarter is
// protected), 2 gives 128, 3 gives 0 (everything is protected) and 0 gives 256 (nothing is
// protected).
std::size_t SpiMemorySlave::protectedFrom() const {
    if (!layout_.blockProtect) return memory_.size();
    switch ((status_ >> 2) & 0x03) {
    case 1:
        return memory_.size() - memory_.size() / 4;
    case 2:
        return memory_.size() / 2;
    case 3:
        return 0;
    default:
        return memory_.size();
    }
}

// The first layout entry with a matching opcode wins; null means the opcode is not an erase.
const SpiErase* SpiMemorySlave::eraseFor(uint8_t opcode) const {
    for (const SpiErase& e : layout_.erases)
        if (e.opcode == opcode) return &e;
    return nullptr;
}

// Only per-frame state is reset; status_, memory and the clock persist across frames.
void SpiMemorySlave::select() {
    haveOpcode_ = false;
    ignored_ = false;
    index_ = 0;
    address_ = 0;
    wrote_ = false;
    statusWritten_ = false;
}

uint8_t SpiMemorySlave::exchange(uint8_t mosi) {
    using namespace spi_opcode;
    if (!haveOpcode_) {
        haveOpcode_ = true;
        // Recorded before the busy check, so refused opcodes are logged too.
        if (recordOpcodes_) opcodes_.push_back(mosi);
        // While a write cycle runs only the status can be read.
        if (busy() && mosi != kReadStatus) {
            ignored_ = true;
            ++busyRefusals_;
            return 0xFF;
        }
        opcode_ = mosi;
        // With opcodeAddressBit8, opcode 0x0B becomes READ with address_ preset to 1. One
        // following address byte 0x10 then gives (1 << 8 | 0x10) % 512 = 0x110.
        const auto bare = static_cast<uint8_t>(mosi & ~kAddressBit8);
        if (layout_.opcodeAddressBit8 && (bare == kRead || bare == kWrite)) {
            opcode_ = bare;
            address_ = (mosi & kAddressBit8) ? 1 : 0;
        }
        // The latch changes as soon as the opcode byte arrives, not at deselect.
        if (mosi == kWriteEnable) status_ |= spi_status::kWel;
        if (mosi == kWriteDisable) status_ &= static_cast<uint8_t>(~spi_status::kWel);
        return 0xFF;
    }
    if (ignored_) return 0xFF;
    // index counts the bytes after the opcode, starting at 0; address bytes are included.
    const std::size_t index = index_++;
    const bool addressByte = index < layout_.addressBytes;
    if (addressByte && (opcode_ == kRead || opcode_ == kWrite || eraseFor(opcode_))) {
        // Address bytes shift in MSB first, and the modulo wraps onto the memory. With 256 bytes
        // and two address bytes, 0x01 then 0x23 gives 1, then 0x123 % 256 = 0x23.
        address_ = (address_ << 8 | mosi) % memory_.size();
        return 0xFF;
    }
    switch (opcode_) {
    case kRead: {
        const uint8_t value = memory_[address_];
        // Sequential reads wrap from the last byte to address 0, across page boundaries.
        address_ = (address_ + 1) % memory_.size();
        return value;
    }
    case kWrite:
        if (writeEnabled()) program(mosi);
        return 0xFF;
    case kReadStatus:
        return status();
    case kWriteStatus:
        // Only the first data byte counts, and only while WEL is set.
        if (index == 0 && writeEnabled()) {
            const uint8_t writable = layout_.statusWritable;
            // Bits outside the writable mask keep their old value. With mask 0xFC, status_ 0x02
            // and data 0x0C, the result is 0x0C | 0x02 = 0x0E.
            status_ = static_cast<uint8_t>((mosi & writable) | (status_ & ~writable));
            statusWritten_ = true;
        }
        return 0xFF;
    case kReadId:
        return index < layout_.identification.size() ? layout_.identification[index] : 0xFF;
    case kWriteEnable:
    case kWriteDisable:
        return 0xFF;
    default:
        // Erase opcodes answer 0xFF during their data; unknown opcodes go to the otherCommand
        // hook.
        return eraseFor(opcode_) ? 0xFF : otherCommand(opcode_, index, mosi);
    }
}

void SpiMemorySlave::program(uint8_t value) {
    // Protected cells are skipped without setting wrote_, so a fully protected write starts no
    // write cycle, though the address still advances.
    if (address_ < protectedFrom()) {
        uint8_t& cell = memory_[address_];
        cell = layout_.programClearsOnly ? static_cast<uint8_t>(cell & value) : value;
        wrote_ = true;
    }
    // Page program: the address wraps inside its page.
    const std::size_t page = address_ - address_ % layout_.pageSize;
    // With pageSize 16 and address 0x1F, page is 0x10 and the next address is 0x10 + 0x10 % 16 =
    // 0x10.
    address_ = page + (address_ + 1 - page) % layout_.pageSize;
}

void SpiMemorySlave::finishErase(const SpiErase& erase) {
    const std::size_t size = erase.size == 0 ? memory_.size() : erase.size;
    // Aligns down to the erase size. A 4096-byte erase at 0x1234 clears 0x1000 up to 0x2000,
    // clamped to the memory end.
    const std::size_t start = address_ - address_ % size;
    const std::size_t end = std::min(memory_.size(), start + size);
    std::fill(memory_.begin() + static_cast<std::ptrdiff_t>(start),
              memory_.begin() + static_cast<std::ptrdiff_t>(end), 0xFF);
}

void SpiMemorySlave::startCycle(uint64_t busyNs) {
    ++writeCycles_;
    // A completed write clears the write enable latch, as the chips do.
    status_ &= static_cast<uint8_t>(~spi_status::kWel);
    // A zero busy time still counts a cycle and clears WEL, but leaves the chip ready.
    if (busyNs) busyUntilNs_ = nowNs_ + busyNs;
}

void SpiMemorySlave::deselect() {
    if (haveOpcode_ && !ignored_) {
        const SpiErase* erase = eraseFor(opcode_);
        // A sized erase needs every address byte clocked in; a whole-chip erase (size 0) needs
        // none.
        const std::size_t needed = erase && erase->size ? layout_.addressBytes : 0;
        // WEL is checked at deselect, so a frame without a prior write enable erases nothing.
        if (erase && writeEnabled() && index_ >= needed) {
            finishErase(*erase);
            startCycle(erase->busyNs);
        } else if (wrote_ || statusWritten_) {
            startCycle(layout_.writeCycleNs);
        }
    }
    haveOpcode_ = false;
}

void SpiMemorySlave::elapse(uint64_t nanoseconds) {
    // Only the clock moves; busy() compares it with busyUntilNs_ on demand.
    nowNs_ += nanoseconds;
}

} // namespace emu
