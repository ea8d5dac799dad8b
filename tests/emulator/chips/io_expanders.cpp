/*
 * Adds outside pin levels to a register-file slave: each Port names its input, output, polarity
 * and configuration registers. Reading an input register does not use the stored byte. value()
 * works it out at each read from the pins, output and configuration, XOR polarity, and then forces
 * the bits outside pinMask to 1. The factories differ only in power-on values, pin mask, pointer
 * rule and port pairing.
 */
#include "tests/emulator/chips/io_expanders.h"

#include <utility>

namespace emu {

IoExpander::IoExpander(RegisterFileLayout layout, std::vector<Port> ports, uint8_t pinMask)
    : RegisterFileSlave(std::move(layout)), ports_(std::move(ports)), pins_(ports_.size(), 0xFF),
      pinMask_(pinMask) {}

void IoExpander::setPortPins(std::size_t port, uint8_t pins) {
    if (port < pins_.size()) pins_[port] = pins;
}

uint8_t IoExpander::inputValue(std::size_t port) const {
    if (port >= ports_.size()) return 0xFF;
    const Port& p = ports_[port];
    const uint8_t config = stored(p.config);
    // Input pins follow the outside, output pins their own driver.
    const uint8_t level =
        static_cast<uint8_t>((pins_[port] & config) | (stored(p.output) & ~config));
    const uint8_t value = level ^ stored(p.polarity);
    // Example: pins 0xA5, output 0x3C and config 0xF0 give 0xA0 | 0x0C = 0xAC; polarity 0x01 gives
    // 0xAD; pinMask 0x0F gives 0x0D | 0xF0 = 0xFD.
    return static_cast<uint8_t>((value & pinMask_) | ~pinMask_);
}

// Linear search by input register number; any other register gives null, so callers fall back to
// the plain register file.
const IoExpander::Port* IoExpander::portOf(std::size_t inputReg) const {
    for (const Port& p : ports_)
        if (p.input == inputReg) return &p;
    return nullptr;
}

void IoExpander::setPins(std::size_t reg, uint8_t pins) {
    if (const Port* p = portOf(reg)) setPortPins(static_cast<std::size_t>(p - ports_.data()), pins);
}

uint8_t IoExpander::value(std::size_t reg) const {
    if (const Port* p = portOf(reg)) return inputValue(static_cast<std::size_t>(p - ports_.data()));
    return RegisterFileSlave::value(reg);
}

namespace {

RegisterFileLayout fourRegisters(uint8_t output, uint8_t polarity) {
    RegisterFileLayout layout;
    layout.powerOn = {0xFF, output, polarity, 0xFF};
    layout.pointerRule = PointerRule::Stay;
    layout.registerMask = 0x03;
    // Register 0 is the input register and takes no writes; configuration 0xFF makes every pin an
    // input at power-on.
    layout.readOnly = {0};
    return layout;
}

} // namespace

std::shared_ptr<IoExpander> makePca9554() {
    return std::make_shared<IoExpander>(fourRegisters(0xFF, 0x00),
                                        std::vector<IoExpander::Port>{{0, 1, 2, 3}}, 0xFF);
}

std::shared_ptr<IoExpander> makePca9536() {
    return std::make_shared<IoExpander>(fourRegisters(0xFF, 0x00),
                                        std::vector<IoExpander::Port>{{0, 1, 2, 3}}, 0x0F);
}

std::shared_ptr<IoExpander> makePca9556() {
    return std::make_shared<IoExpander>(fourRegisters(0x00, 0xF0),
                                        std::vector<IoExpander::Port>{{0, 1, 2, 3}}, 0xFF);
}

std::shared_ptr<IoExpander> makePca9555() {
    RegisterFileLayout layout;
    layout.powerOn = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
    layout.pointerRule = PointerRule::WrapInBlock;
    layout.blockSize = 2;
    layout.registerMask = 0x07;
    layout.readOnly = {0, 1};
    return std::make_shared<IoExpander>(
        std::move(layout), std::vector<IoExpander::Port>{{0, 2, 4, 6}, {1, 3, 5, 7}}, 0xFF);
}

} // namespace emu
