#pragma once
// Models of the chips with non-volatile registers. What they store survives
// powerCycle(); what is volatile goes back to its power-on state.
//   - PCA8550 (5 bits) and PCA9559 (6 bits): one data byte, no register
//     number; bits above the chip's width read 0.
//   - PCA9560 (2 bytes) and PCA9561 (4 bytes): EEPROM bytes at sub-addresses
//     0.., the multiplexer input pins at 0xFF (read only), and a command byte
//     of 0xF0 and above written alone, which chooses what drives MUX_OUT
//     (volatile). Reads and writes step through the EEPROM bytes.

#include "tests/emulator/i2c_bus.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

class NonVolatileByte : public I2cSlave {
  public:
    explicit NonVolatileByte(uint8_t mask) : mask_(mask) {}

    Ack start(bool) override { return Ack::Ack; }
    Ack write(uint8_t byte) override;
    uint8_t read(bool) override { return stored_; }
    void stop() override {}

    uint8_t stored() const { return stored_; }
    void powerCycle() {}

  private:
    uint8_t mask_;
    uint8_t stored_ = 0;
};

class NonVolatileRegisters : public I2cSlave {
  public:
    static constexpr uint8_t kMuxIn = 0xFF;
    explicit NonVolatileRegisters(std::size_t bytes) : eeprom_(bytes, 0xFF) {}

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool) override;
    void stop() override;

    uint8_t eeprom(std::size_t i) const { return i < eeprom_.size() ? eeprom_[i] : 0; }
    void setMuxIn(uint8_t pins) { muxIn_ = pins; }
    // The last command byte, 0 after power-on.
    uint8_t command() const { return command_; }
    void powerCycle() { command_ = 0; }

  private:
    std::vector<uint8_t> eeprom_;
    uint8_t muxIn_ = 0;
    uint8_t command_ = 0;
    std::size_t pointer_ = 0;
    int written_ = 0; // bytes of the current write transaction
    uint8_t first_ = 0;
};

std::shared_ptr<NonVolatileByte> makePca8550();
std::shared_ptr<NonVolatileByte> makePca9559();
std::shared_ptr<NonVolatileRegisters> makePca9560();
std::shared_ptr<NonVolatileRegisters> makePca9561();

} // namespace emu
