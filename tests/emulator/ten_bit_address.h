#pragma once
// 10-bit addressing on the emulated I2C bus. A 10-bit slave answers the first
// address byte 11110xx0 (7-bit 0x78 to 0x7B) followed by the low address byte;
// a repeated START with 11110xx1 then reads from the slave addressed last.
// The router sits on the bus at the 7-bit address of the first byte and hands
// the transaction on to the slave the second byte names.

#include "tests/emulator/i2c_bus.h"

#include <cstdint>
#include <map>
#include <memory>

namespace emu {

class TenBitRouter : public I2cSlave {
  public:
    explicit TenBitRouter(uint8_t highBits) : highBits_(highBits & 3) {}

    void attach(uint8_t low, std::shared_ptr<I2cSlave> slave) { slaves_[low] = std::move(slave); }

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override;
    void elapse(uint64_t nanoseconds) override;

  private:
    const uint8_t highBits_;
    std::map<uint8_t, std::shared_ptr<I2cSlave>> slaves_;
    I2cSlave* selected_ = nullptr; // addressed by the last write's second byte
    bool expectLowByte_ = false;
};

// Puts slave on the bus at the 10-bit address (masked to 10 bits), adding the
// router for its high bits when there is none. False for a null slave or when
// another kind of slave holds the router's 7-bit address.
bool attachTenBit(I2cBus& bus, uint16_t address10, std::shared_ptr<I2cSlave> slave);

} // namespace emu
