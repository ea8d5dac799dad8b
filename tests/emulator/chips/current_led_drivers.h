#pragma once
// Models of the constant-current LED drivers: MODE1, MODE2, LEDOUT per four
// channels, GRPPWM, GRPFREQ, PWM and IREF per channel, (the gradation
// registers of the 16-channel chip), OFFSET, SUBADR1-3, ALLCALLADR, PWMALL,
// IREFALL and the error flags behind a register pointer; bit 7 of the
// register byte makes the pointer step, from the last register back to the
// first. MODE2 bits 7:6 (over-temperature, error) and the EFLAG registers are
// the chip's own; writing MODE2 with bit 4 (CLRERR) set clears the error
// flags, and the bit itself never stays set.

#include "tests/emulator/register_file_slave.h"

#include <cstdint>
#include <memory>

namespace emu {

class CurrentLedDriver : public RegisterFileSlave {
  public:
    CurrentLedDriver(int channels, bool gradation);

    int channels() const { return channels_; }
    std::size_t eflag(int x) const { return size() - std::size_t(channels_ / 4) + std::size_t(x); }
    // Faults the chip detects: the 2-bit field of each LED, and the
    // temperature alarm.
    void setLedError(int led, int field);
    void setOverTemperature(bool on);
    int clears() const { return clears_; }

  protected:
    void writeRegister(std::size_t reg, uint8_t value) override;

  private:
    int channels_;
    int clears_ = 0;
};

std::shared_ptr<CurrentLedDriver> makePca9955a(); // 74 registers, gradation at 0x28-0x3E
std::shared_ptr<CurrentLedDriver> makePca9956a(); // 71 registers

} // namespace emu
