#pragma once
// Model of the 16-channel LED driver with 12-bit PWM: MODE1, MODE2, SUBADR1-3,
// ALLCALLADR, four count registers per LED (ON_L, ON_H, OFF_L, OFF_H from
// 0x06), ALL_LED_ON / ALL_LED_OFF at 0xFA-0xFD, PRE_SCALE at 0xFE behind a
// plain 8-bit register pointer. The pointer steps after each byte only while
// MODE1's AI bit (0x20) is set, from 0x45 back to MODE1 and from the last
// register back to MODE1. A write to an ALL_LED register goes to the same
// register of every LED, and those registers read as 0. The chip listens to
// the general call: 0x06 puts it back to its power-on values.

#include "tests/emulator/i2c_bus.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace emu {

class Pca9685 : public I2cSlave {
  public:
    static constexpr uint8_t kMode1 = 0x00;
    static constexpr uint8_t kAutoIncrement = 0x20; // MODE1 AI
    static constexpr uint8_t kLastLed = 0x45;
    static constexpr uint8_t kAllLedOnL = 0xFA;
    static constexpr uint8_t kPreScale = 0xFE;

    Pca9685();

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override { expectRegisterByte_ = false; }
    bool answersGeneralCall() const override { return true; }
    Ack generalCall(uint8_t byte) override;

    // What a read of the register returns, and what the register holds.
    uint8_t value(std::size_t reg) const;
    uint8_t stored(std::size_t reg) const { return reg < regs_.size() ? regs_[reg] : 0; }
    void set(std::size_t reg, uint8_t value);
    uint8_t pointer() const { return pointer_; }
    int resets() const { return resets_; }
    void powerOnReset();

  private:
    void writeRegister(uint8_t reg, uint8_t value);
    void advance();

    std::array<uint8_t, 256> regs_{};
    uint8_t pointer_ = 0;
    bool expectRegisterByte_ = false;
    int resets_ = 0;
};

} // namespace emu
