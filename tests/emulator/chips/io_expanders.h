#pragma once
// Models of the register I/O expanders: input, output, polarity inversion and
// configuration registers (one set per port) behind a register pointer.
//   - 8-bit (PCA9534/38/54/54A): registers 0-3, the pointer stays where set.
//   - 4-bit (PCA9536/37): the same with pins 3-0 only; the unused input bits
//     read 1.
//   - PCA9556/57: as the 8-bit ones, output 00 and polarity F0 at power-on.
//   - 16-bit (PCA9535/39/55): registers 0-7 in pairs, the pointer moves to the
//     other register of its pair.
// An input register shows, bit by bit, the pin a test set (input pins) or the
// output register (output pins), XOR the polarity register.

#include "tests/emulator/register_file_slave.h"

#include <cstdint>
#include <memory>

namespace emu {

class IoExpander : public RegisterFileSlave {
  public:
    struct Port {
        std::size_t input, output, polarity, config;
    };

    IoExpander(RegisterFileLayout layout, std::vector<Port> ports, uint8_t pinMask);

    // The pins of a port (0 or 1) as the outside world drives them.
    void setPortPins(std::size_t port, uint8_t pins);
    // What the input register of the port reads now.
    uint8_t inputValue(std::size_t port) const;
    // An input register's pins are its port's; it reads as inputValue().
    void setPins(std::size_t reg, uint8_t pins) override;
    uint8_t value(std::size_t reg) const override;

  private:
    const Port* portOf(std::size_t inputReg) const;

    std::vector<Port> ports_;
    std::vector<uint8_t> pins_;
    uint8_t pinMask_;
};

std::shared_ptr<IoExpander> makePca9554();
std::shared_ptr<IoExpander> makePca9536();
std::shared_ptr<IoExpander> makePca9556();
std::shared_ptr<IoExpander> makePca9555();

} // namespace emu
