/*
 * Describes two expanders as RegisterFileSlave layouts and models the PCA9502 GPIO port directly.
 * In Pca9502Gpio, the first byte of a write transaction selects a register by sub-address and
 * later bytes store to it. A read transaction keeps the pointer left by the last write, so a
 * register is read by writing its sub-address and then reading.
 */
#include "tests/emulator/chips/register_lists.h"

#include <utility>

namespace emu {

std::shared_ptr<RegisterFileSlave> makePca9574() {
    RegisterFileLayout layout;
    layout.powerOn = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00};
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x07;
    layout.readOnly = {7};
    // Register 0 shows the pins through polarity register 1.
    layout.inputs = {{0, 1}};
    return std::make_shared<RegisterFileSlave>(std::move(layout));
}

std::shared_ptr<RegisterFileSlave> makePca9575() {
    RegisterFileLayout layout;
    layout.powerOn = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                      0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x0F;
    layout.unflaggedRule = PointerRule::WrapInBlock;
    layout.blockSize = 2;
    layout.readOnly = {14, 15};
    layout.inputs = {{0, 2}, {1, 3}};
    return std::make_shared<RegisterFileSlave>(std::move(layout));
}

Ack Pca9502Gpio::start(bool read) {
    expectSubaddress_ = !read;
    return Ack::Ack;
}

Ack Pca9502Gpio::write(uint8_t byte) {
    if (expectSubaddress_) {
        expectSubaddress_ = false;
        // For example, 0x70 gives (0x70 >> 3) & 0x0F = 14, and 0x50 gives 10.
        pointer_ = index(byte);
        return Ack::Ack;
    }
    if (pointer_ == index(kControl)) {
        // A software reset clears the port and does not stay set.
        if (byte & 0x08) {
            for (const uint8_t r : {kDirection, kState, kInterrupt})
                regs_[index(r)] = 0;
        }
        // Only bit 0 is kept, so writing 0x09 resets the port and reads back 0x01.
        regs_[pointer_] = byte & 0x01;
        return Ack::Ack;
    }
    regs_[pointer_] = byte;
    return Ack::Ack;
}

uint8_t Pca9502Gpio::read(bool) {
    return regs_[pointer_];
}

} // namespace emu
