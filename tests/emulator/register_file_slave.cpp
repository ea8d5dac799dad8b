/*
 * Models a chip of byte registers. The first byte of each write transaction sets the register
 * pointer and the auto-increment choice. Later bytes go through writeRegister unless the register
 * is read-only, and reads come from readRegister at the pointer. After every data byte, advance
 * moves the pointer by the layout's rule. Input registers show test-set pins XOR an optional
 * polarity register, and tests read and set values, pins and the pointer without going through a
 * bus.
 */
#include "tests/emulator/register_file_slave.h"

#include <algorithm>
#include <utility>

namespace emu {

RegisterFileSlave::RegisterFileSlave(RegisterFileLayout layout) : layout_(std::move(layout)) {
    // Ensures at least one register and a nonzero block size, so the modulo operations in write
    // and advance never divide by zero.
    if (layout_.powerOn.empty()) layout_.powerOn.push_back(0);
    if (layout_.blockSize == 0) layout_.blockSize = 1;
    values_ = layout_.powerOn;
    // One pin byte per register, used only by input registers.
    pins_.assign(values_.size(), 0);
}

Ack RegisterFileSlave::start(bool read) {
    // A write transaction starts with the register byte; a read goes on from
    // the pointer, also after a repeated START.
    expectRegisterByte_ = !read;
    return Ack::Ack;
}

Ack RegisterFileSlave::write(uint8_t byte) {
    if (expectRegisterByte_) {
        expectRegisterByte_ = false;
        const uint8_t flag = layout_.autoIncrementFlag;
        // With flag 0x80, byte 0x85 turns increment on and byte 0x05 turns it off; flag 0 always
        // means increment.
        increment_ = flag == 0 || (byte & flag) != 0;
        // The flag bit is removed, the mask applied, then the result wraps: with four registers
        // and mask 0xFF, byte 0x06 selects register 2.
        pointer_ = (byte & static_cast<uint8_t>(~flag) & layout_.registerMask) % values_.size();
        return Ack::Ack;
    }
    // A write to a read-only register is still acknowledged and still moves the pointer.
    if (!isReadOnly(pointer_)) writeRegister(pointer_, byte);
    advance();
    return Ack::Ack;
}

uint8_t RegisterFileSlave::read(bool masterAcks) {
    // masterAcks is unused: every byte read moves the pointer, the last one included.
    const uint8_t result = readRegister(pointer_);
    advance();
    return result;
}

void RegisterFileSlave::stop() {
    // STOP leaves the pointer and increment mode alone, so a later read transaction goes on from
    // where they stood.
    expectRegisterByte_ = false;
}

uint8_t RegisterFileSlave::value(std::size_t reg) const {
    if (reg >= values_.size()) return 0;
    if (const InputRegister* const in = input(reg)) {
        const uint8_t polarity =
            in->polarity && *in->polarity < values_.size() ? values_[*in->polarity] : 0;
        return pins_[reg] ^ polarity;
    }
    return values_[reg];
}

uint8_t RegisterFileSlave::stored(std::size_t reg) const {
    return reg < values_.size() ? values_[reg] : 0;
}

void RegisterFileSlave::set(std::size_t reg, uint8_t value) {
    if (reg < values_.size()) values_[reg] = value;
}

void RegisterFileSlave::setPins(std::size_t reg, uint8_t pins) {
    // Only registers listed as inputs take pins; the call is ignored for any other register.
    if (input(reg)) pins_[reg] = pins;
}

uint8_t RegisterFileSlave::pins(std::size_t reg) const {
    return reg < pins_.size() ? pins_[reg] : 0;
}

void RegisterFileSlave::powerOnReset() {
    // pins_ is left untouched, so the inputs keep what the test drove.
    values_ = layout_.powerOn;
    pointer_ = 0;
    increment_ = true;
    expectRegisterByte_ = false;
}

uint8_t RegisterFileSlave::readRegister(std::size_t reg) {
    return value(reg);
}

void RegisterFileSlave::writeRegister(std::size_t reg, uint8_t value) {
    values_[reg] = value;
}

bool RegisterFileSlave::isReadOnly(std::size_t reg) const {
    return input(reg) != nullptr ||
           std::ranges::find(layout_.readOnly, reg) != layout_.readOnly.end();
}

const InputRegister* RegisterFileSlave::input(std::size_t reg) const {
    const auto it = std::ranges::find(layout_.inputs, reg, &InputRegister::reg);
    return it == layout_.inputs.end() ? nullptr : &*it;
}

void RegisterFileSlave::advance() {
    // Without the flag and with no unflaggedRule, the pointer stays where it is.
    if (!increment_ && !layout_.unflaggedRule) return;
    const std::size_t count = values_.size();
    switch (increment_ ? layout_.pointerRule : *layout_.unflaggedRule) {
    case PointerRule::Wrap:
        // With four registers, pointer 3 goes back to 0.
        pointer_ = (pointer_ + 1) % count;
        break;
    case PointerRule::StopAtLast:
        pointer_ = std::min(pointer_ + 1, count - 1);
        break;
    case PointerRule::WrapInBlock: {
        const std::size_t k = layout_.blockSize;
        // With blockSize 4 and blockUsed 3, pointer 5 goes to 6 and pointer 6 wraps to the block
        // base 4 (4 + (2 + 1) % 3).
        const std::size_t used = layout_.blockUsed ? std::min(layout_.blockUsed, k) : k;
        const std::size_t base = pointer_ / k * k;
        const std::size_t next = base + (pointer_ - base + 1) % used;
        // A last block shorter than k wraps inside what exists.
        pointer_ = next < count ? next : base;
        break;
    }
    case PointerRule::Stay:
        break;
    }
}

} // namespace emu
