/*
 * Models the non-volatile chips. NonVolatileByte keeps one masked data byte. For
 * NonVolatileRegisters, the first byte of a write sets the pointer and is saved as first_. stop()
 * then makes that byte a command only when it was the whole write and is 0xF0 or above.
 */
#include "tests/emulator/chips/non_volatile.h"

namespace emu {

Ack NonVolatileByte::write(uint8_t byte) {
    stored_ = byte & mask_;
    return Ack::Ack;
}

Ack NonVolatileRegisters::start(bool read) {
    // A sub-address followed by a read is no command.
    written_ = 0;
    return Ack::Ack;
}

Ack NonVolatileRegisters::write(uint8_t byte) {
    if (written_++ == 0) {
        first_ = byte;
        pointer_ = byte;
        return Ack::Ack;
    }
    // Writes stop at the last EEPROM byte and do not wrap, so extra bytes, or data after a
    // command-range sub-address, are dropped.
    if (pointer_ < eeprom_.size()) eeprom_[pointer_++] = byte;
    return Ack::Ack;
}

uint8_t NonVolatileRegisters::read(bool) {
    // The MUX input register does not step the pointer, so repeated reads return the pins each
    // time.
    if (pointer_ == kMuxIn) return muxIn_;
    if (pointer_ >= eeprom_.size()) return 0xFF;
    const uint8_t value = eeprom_[pointer_];
    pointer_ = (pointer_ + 1) % eeprom_.size();
    return value;
}

void NonVolatileRegisters::stop() {
    // A byte written alone from 0xF0 up is a command, not a sub-address.
    if (written_ == 1 && first_ >= 0xF0) command_ = first_;
    written_ = 0;
}

std::shared_ptr<NonVolatileByte> makePca8550() {
    return std::make_shared<NonVolatileByte>(0x1F);
}
std::shared_ptr<NonVolatileByte> makePca9559() {
    return std::make_shared<NonVolatileByte>(0x3F);
}
std::shared_ptr<NonVolatileRegisters> makePca9560() {
    return std::make_shared<NonVolatileRegisters>(2);
}
std::shared_ptr<NonVolatileRegisters> makePca9561() {
    return std::make_shared<NonVolatileRegisters>(4);
}

} // namespace emu
