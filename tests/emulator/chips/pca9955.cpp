/*
 * Gives the PCA9955 register map its power-on values and an auto-increment that wraps over all
 * 0x46 registers. Register reads and writes go through the base register file, except for MODE2
 * bit 7.
 */
#include "tests/emulator/chips/pca9955.h"

namespace emu {

RegisterFileLayout pca9955Layout() {
    RegisterFileLayout layout;
    layout.powerOn.assign(Pca9955::kRegisters, 0x00);
    layout.powerOn[0x00] = 0x89;
    layout.powerOn[Pca9955::kMode2] = 0x05;
    layout.powerOn[0x08] = 0xFF; // GRPPWM
    layout.powerOn[0x3A] = 0x08; // OFFSET
    layout.powerOn[0x3B] = 0xEC;
    layout.powerOn[0x3C] = 0xEC;
    layout.powerOn[0x3D] = 0xEC;
    layout.powerOn[0x3E] = 0xE0;
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x7F;
    return layout;
}

Pca9955::Pca9955() : RegisterFileSlave(pca9955Layout()) {}

uint8_t Pca9955::readRegister(std::size_t reg) {
    const uint8_t value = RegisterFileSlave::readRegister(reg);
    if (reg != kMode2) return value;
    // Bit 7 of MODE2 always reads hot_; the stored bit plays no part in the result.
    return static_cast<uint8_t>((value & ~kOverTemperature) | (hot_ ? kOverTemperature : 0));
}

void Pca9955::writeRegister(std::size_t reg, uint8_t value) {
    // The over-temperature bit is the chip's: a write leaves it.
    if (reg == kMode2) value &= static_cast<uint8_t>(~kOverTemperature);
    RegisterFileSlave::writeRegister(reg, value);
}

} // namespace emu
