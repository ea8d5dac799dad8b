#pragma once
// Model of the PCA9955 constant-current LED driver: 70 registers (0x00-0x45)
// behind a register pointer; bit 7 of the register byte makes the pointer step
// through all registers, from the last back to the first, without it the
// pointer stays. Bit 7 of MODE2 is the chip's over-temperature state, which a
// write cannot change and a test sets.

#include "tests/emulator/register_file_slave.h"

#include <cstdint>

namespace emu {

class Pca9955 : public RegisterFileSlave {
  public:
    static constexpr std::size_t kRegisters = 0x46;
    static constexpr std::size_t kMode2 = 0x01;
    static constexpr uint8_t kOverTemperature = 0x80;

    Pca9955();
    void setOverTemperature(bool hot) { hot_ = hot; }

  protected:
    uint8_t readRegister(std::size_t reg) override;
    void writeRegister(std::size_t reg, uint8_t value) override;

  private:
    bool hot_ = false;
};

// Power-on values: MODE1 0x89, MODE2 0x05, GRPPWM 0xFF, OFFSET 0x08,
// SUBADR1-3 0xEC, ALLCALLADR 0xE0, every other register 0.
RegisterFileLayout pca9955Layout();

} // namespace emu
