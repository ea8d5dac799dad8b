/*
 * Models the SAA1064 as a plain I2cSlave with its own sub-address pointer and a status byte.
 * start() records the direction. write() takes the first byte as the sub-address and stores the
 * later ones. stop() clears the status only after a read that actually returned a byte.
 */
#include "tests/emulator/chips/led_display.h"

namespace emu {

namespace {

constexpr uint8_t kSubaddressBits = 0x07;
constexpr uint8_t kDigits = 4;

} // namespace

Ack Saa1064::start(bool read) {
    reading_ = read;
    expectSubaddress_ = !read;
    return Ack::Ack;
}

Ack Saa1064::write(uint8_t byte) {
    if (expectSubaddress_) {
        expectSubaddress_ = false;
        pointer_ = byte & kSubaddressBits;
        return Ack::Ack;
    }
    // Sub-addresses 5 to 7 exist only as steps of the pointer.
    if (pointer_ <= kDigits) registers_[pointer_] = byte;
    // Example: sub-address 6 followed by three data bytes drops the first two (6 and 7) and stores
    // the third in the control register.
    pointer_ = (pointer_ + 1) & kSubaddressBits;
    return Ack::Ack;
}

uint8_t Saa1064::read(bool) {
    statusRead_ = true;
    return status_;
}

void Saa1064::stop() {
    // A read addressed but never clocked keeps the flag.
    if (reading_ && statusRead_) status_ = 0;
    reading_ = false;
    statusRead_ = false;
    expectSubaddress_ = false;
}

void Saa1064::powerUp() {
    registers_.fill(0);
    pointer_ = 0;
    status_ = kPowerReset;
}

} // namespace emu
