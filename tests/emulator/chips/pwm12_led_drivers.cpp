/*
 * Models a 256-entry register map behind an unmasked 8-bit pointer. The first byte after a write
 * START sets the pointer. Each later data byte, and each read, goes through writeRegister() or
 * value(), and then through advance(). Unimplemented registers ignore writes and read 0. The
 * general call with 0x06 runs powerOnReset, and resets() counts these runs.
 */
#include "tests/emulator/chips/pwm12_led_drivers.h"

namespace emu {

namespace {

bool implemented(std::size_t reg) {
    // Implemented: 0x00-0x45 and 0xFA-0xFE; 0x46-0xF9 and 0xFF are not.
    return reg <= Pca9685::kLastLed || (reg >= Pca9685::kAllLedOnL && reg <= Pca9685::kPreScale);
}

bool allLed(std::size_t reg) {
    return reg >= Pca9685::kAllLedOnL && reg < Pca9685::kPreScale;
}

} // namespace

Pca9685::Pca9685() {
    powerOnReset();
    // powerOnReset() adds one to the count, so it is zeroed here; resets() counts only later
    // resets.
    resets_ = 0;
}

void Pca9685::powerOnReset() {
    regs_.fill(0);
    regs_[kMode1] = 0x11; // SLEEP, ALLCALL
    regs_[0x01] = 0x04;   // OUTDRV
    regs_[0x02] = 0xE2;
    regs_[0x03] = 0xE4;
    regs_[0x04] = 0xE8;
    regs_[0x05] = 0xE0;
    // Every output fully off.
    for (std::size_t led = 0; led < 16; ++led)
        regs_[0x09 + 4 * led] = 0x10;
    regs_[0xFD] = 0x10;
    regs_[kPreScale] = 0x1E;
    pointer_ = 0;
    expectRegisterByte_ = false;
    ++resets_;
}

Ack Pca9685::start(bool read) {
    expectRegisterByte_ = !read;
    return Ack::Ack;
}

Ack Pca9685::write(uint8_t byte) {
    if (expectRegisterByte_) {
        expectRegisterByte_ = false;
        pointer_ = byte;
        return Ack::Ack;
    }
    writeRegister(pointer_, byte);
    advance();
    return Ack::Ack;
}

uint8_t Pca9685::read(bool) {
    const uint8_t result = value(pointer_);
    advance();
    return result;
}

Ack Pca9685::generalCall(uint8_t byte) {
    // Any general-call byte is acknowledged; only 0x06 resets.
    if (byte == 0x06) powerOnReset();
    return Ack::Ack;
}

uint8_t Pca9685::value(std::size_t reg) const {
    // ALL_LED registers hold what was written but always read 0.
    if (reg >= regs_.size() || !implemented(reg) || allLed(reg)) return 0;
    return regs_[reg];
}

void Pca9685::set(std::size_t reg, uint8_t value) {
    if (reg < regs_.size()) regs_[reg] = value;
}

void Pca9685::writeRegister(uint8_t reg, uint8_t value) {
    if (!implemented(reg)) return;
    regs_[reg] = value;
    if (!allLed(reg)) return;
    for (std::size_t led = 0; led < 16; ++led)
        regs_[0x06 + (reg - kAllLedOnL) + 4 * led] = value;
}

void Pca9685::advance() {
    if (!(regs_[kMode1] & kAutoIncrement)) return;
    // Beyond 0x45 the pointer steps through the unimplemented range one register at a time.
    pointer_ = pointer_ == kLastLed || pointer_ == 0xFF ? 0 : uint8_t(pointer_ + 1);
}

} // namespace emu
