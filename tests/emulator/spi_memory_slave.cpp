#include "tests/emulator/spi_memory_slave.h"

namespace emu {

SpiMemorySlave::SpiMemorySlave(SpiMemoryLayout layout) : layout_(std::move(layout)) {
    if (layout_.size == 0) layout_.size = 1;
    if (layout_.addressBytes < 1 || layout_.addressBytes > 3) layout_.addressBytes = 1;
    if (layout_.pageSize == 0) layout_.pageSize = layout_.size;
    memory_.assign(layout_.size, 0xFF);
}

uint8_t SpiMemorySlave::at(std::size_t address) const {
    return address < memory_.size() ? memory_[address] : 0xFF;
}

void SpiMemorySlave::set(std::size_t address, uint8_t value) {
    if (address < memory_.size()) memory_[address] = value;
}

void SpiMemorySlave::select() {
    haveOpcode_ = false;
    index_ = 0;
    address_ = 0;
    wrote_ = false;
}

uint8_t SpiMemorySlave::exchange(uint8_t mosi) {
    using namespace spi_opcode;
    if (!haveOpcode_) {
        haveOpcode_ = true;
        opcode_ = mosi;
        opcodes_.push_back(mosi);
        if (mosi == kWriteEnable) status_ |= 0x02;
        if (mosi == kWriteDisable) status_ &= static_cast<uint8_t>(~0x02);
        return 0xFF;
    }
    const std::size_t index = index_++;
    const std::size_t addressBytes = layout_.addressBytes;
    switch (opcode_) {
    case kRead:
    case kWrite:
        if (index < addressBytes) {
            address_ = (address_ << 8 | mosi) % memory_.size();
            return 0xFF;
        }
        if (opcode_ == kRead) {
            const uint8_t value = memory_[address_];
            address_ = (address_ + 1) % memory_.size();
            return value;
        }
        if (writeEnabled()) {
            // Page program: the address wraps inside its page.
            memory_[address_] = mosi;
            const std::size_t page = address_ - address_ % layout_.pageSize;
            address_ = page + (address_ + 1 - page) % layout_.pageSize;
            wrote_ = true;
        }
        return 0xFF;
    case kReadStatus:
        return status_;
    case kWriteStatus:
        if (index == 0 && writeEnabled()) {
            status_ = static_cast<uint8_t>((mosi & 0xFC) | (status_ & 0x02));
            wrote_ = true;
        }
        return 0xFF;
    case kReadId:
        return index < layout_.identification.size() ? layout_.identification[index] : 0xFF;
    case kWriteEnable:
    case kWriteDisable:
        return 0xFF;
    default:
        return otherCommand(opcode_, index, mosi);
    }
}

void SpiMemorySlave::deselect() {
    // A completed write clears the write enable latch, as the chips do.
    if (wrote_) status_ &= static_cast<uint8_t>(~0x02);
    haveOpcode_ = false;
}

} // namespace emu
