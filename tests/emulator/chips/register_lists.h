#pragma once
// Models of the register-list expanders:
//   - PCA9574: eight registers; bit 7 of the register byte turns
//     auto-increment on, wrapping from register 7 to 0; without it the pointer
//     stays. Register 0 shows the pins XOR the polarity register 1; register 7
//     (interrupt status) takes no writes.
//   - PCA9575: sixteen registers in port pairs; with the flag 0x80 the pointer
//     runs through all sixteen, without it it toggles inside the pair.
//     Registers 0 and 1 show the pins XOR the polarity registers 2 and 3.
//   - PCA9502 GPIO port: registers behind the sub-addresses 0x50 (direction),
//     0x58 (state), 0x60 (interrupt enable), 0x70 (control); a sub-address
//     selects register (byte >> 3) & 0x0F. Writing SReset (bit 3) of 0x70
//     resets the port's registers and the bit reads back 0.

#include "tests/emulator/register_file_slave.h"

#include <memory>

namespace emu {

std::shared_ptr<RegisterFileSlave> makePca9574();
std::shared_ptr<RegisterFileSlave> makePca9575();

class Pca9502Gpio : public I2cSlave {
  public:
    static constexpr uint8_t kDirection = 0x50, kState = 0x58, kInterrupt = 0x60, kControl = 0x70;

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override {}

    // The register behind a sub-address.
    uint8_t value(uint8_t subaddress) const { return regs_[index(subaddress)]; }
    void set(uint8_t subaddress, uint8_t value) { regs_[index(subaddress)] = value; }

  private:
    static std::size_t index(uint8_t subaddress) { return (subaddress >> 3) & 0x0F; }

    uint8_t regs_[16] = {};
    std::size_t pointer_ = 0;
    bool expectSubaddress_ = false;
};

} // namespace emu
