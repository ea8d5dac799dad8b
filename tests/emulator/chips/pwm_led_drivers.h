#pragma once
// Models of the PWM LED drivers: MODE1, MODE2, one PWM register per channel,
// GRPPWM, GRPFREQ, (CHASE on the 24-channel chip), LEDOUT per four channels,
// SUBADR1-3 and ALLCALLADR behind a register pointer. Bit 7 of the register
// byte (0x80) makes the pointer step through all registers, from the last back
// to the first; without it the pointer stays. The family's software reset is
// a write of 0xA5, 0x5A to the address 0x06, which puts every driver that
// listens to it back to its power-on values.

#include "tests/emulator/register_file_slave.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

// Power-on values of a driver with that many channels (4, 8, 16 or 24).
RegisterFileLayout pwmLedDriverLayout(int channels, bool chase);

std::shared_ptr<RegisterFileSlave> makePca9633(); // also the PCA9632: 13 registers
std::shared_ptr<RegisterFileSlave> makePca9634(); // also the PCA9624: 18 registers
std::shared_ptr<RegisterFileSlave> makePca9635(); // also the PCA9622: 28 registers
std::shared_ptr<RegisterFileSlave> makePca9626(); // 39 registers, CHASE at 0x1C

// The slave at the software-reset address (7-bit 0x03).
class LedSoftwareReset : public I2cSlave {
  public:
    static constexpr uint8_t kAddress7 = 0x03;

    void listen(std::weak_ptr<RegisterFileSlave> driver) { drivers_.push_back(std::move(driver)); }
    int resets() const { return resets_; }

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override { return 0xFF; }
    void stop() override;

  private:
    std::vector<std::weak_ptr<RegisterFileSlave>> drivers_;
    std::vector<uint8_t> bytes_;
    int resets_ = 0;
};

} // namespace emu
