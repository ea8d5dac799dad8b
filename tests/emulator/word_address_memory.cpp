/*
 * Holds the bytes and one pointer that wraps at the end; start() arms the two address bytes for a
 * write, write() takes the high then the low byte and then stores, read() returns from the
 * pointer, and stop() drops any address bytes still expected.
 */
#include "tests/emulator/word_address_memory.h"

namespace emu {

WordAddressMemory::WordAddressMemory(std::size_t size, uint8_t fill)
    : memory_(size == 0 ? 1 : size, fill) {}

uint8_t WordAddressMemory::at(std::size_t address) const {
    return address < memory_.size() ? memory_[address] : 0xFF;
}

void WordAddressMemory::set(std::size_t address, uint8_t value) {
    if (address < memory_.size()) memory_[address] = value;
}

Ack WordAddressMemory::start(bool read) {
    addressBytesExpected_ = read ? 0 : 2;
    return Ack::Ack;
}

Ack WordAddressMemory::write(uint8_t byte) {
    if (addressBytesExpected_ == 2) {
        high_ = byte;
        addressBytesExpected_ = 1;
        return Ack::Ack;
    }
    if (addressBytesExpected_ == 1) {
        pointer_ = (static_cast<std::size_t>(high_) << 8 | byte) % memory_.size();
        addressBytesExpected_ = 0;
        return Ack::Ack;
    }
    memory_[pointer_] = byte;
    pointer_ = (pointer_ + 1) % memory_.size();
    return Ack::Ack;
}

uint8_t WordAddressMemory::read(bool masterAcks) {
    const uint8_t value = memory_[pointer_];
    pointer_ = (pointer_ + 1) % memory_.size();
    return value;
}

void WordAddressMemory::stop() {
    addressBytesExpected_ = 0;
}

} // namespace emu
