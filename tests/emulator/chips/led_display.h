#pragma once
// Model of the SAA1064 four-digit LED display driver. A write carries the
// sub-address (bits 2:0) and then data from there with auto-increment, which
// wraps from 7 to 0: 0 control, 1 to 4 digit 1 to 4, 5 to 7 take nothing.
// A read gives the status byte, whose bit 7 is the power-reset flag: set at
// power-up, cleared when a read of it ends.

#include "tests/emulator/i2c_bus.h"

#include <array>
#include <cstdint>

namespace emu {

class Saa1064 : public I2cSlave {
  public:
    static constexpr uint8_t kPowerReset = 0x80;

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override;

    uint8_t control() const { return registers_[0]; }
    // digit: 1 to 4.
    uint8_t digit(int digit) const { return registers_[static_cast<std::size_t>(digit)]; }
    uint8_t pointer() const { return pointer_; }
    // A power failure: registers clear and the flag is set again.
    void powerUp();
    // The next status byte read (a read clears it, as it does the flag).
    void setStatus(uint8_t status) { status_ = status; }

  private:
    std::array<uint8_t, 8> registers_{};
    uint8_t pointer_ = 0;
    bool expectSubaddress_ = false;
    bool reading_ = false;
    bool statusRead_ = false;
    uint8_t status_ = kPowerReset;
};

} // namespace emu
