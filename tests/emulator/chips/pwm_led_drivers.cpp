/*
 * Builds the register layouts of the PWM LED driver family and models the family's software-reset
 * slave. pwmLedDriverLayout sizes and presets the register array from the channel count, and each
 * make function wraps one such layout in a RegisterFileSlave. LedSoftwareReset gathers one
 * transaction's bytes and, at stop, puts every still-living driver passed to listen() back to
 * power-on.
 */
#include "tests/emulator/chips/pwm_led_drivers.h"

namespace emu {

RegisterFileLayout pwmLedDriverLayout(int channels, bool chase) {
    RegisterFileLayout layout;
    const auto c = static_cast<std::size_t>(channels);
    // Register counts: 4 channels give 2+4+2+0+1+4 = 13 registers, and 24 channels with chase give
    // 2+24+2+1+6+4 = 39.
    layout.powerOn.assign(2 + c + 2 + (chase ? 1 : 0) + c / 4 + 4, 0x00);
    layout.powerOn[0] = 0x91;     // auto-increment, SLEEP, ALLCALL
    layout.powerOn[1] = 0x05;     // OUTDRV, OUTNE 01
    layout.powerOn[2 + c] = 0xFF; // GRPPWM
    // The last four registers are SUBADR1-3 and ALLCALLADR.
    const std::size_t sub = layout.powerOn.size() - 4;
    layout.powerOn[sub] = 0xE2;
    layout.powerOn[sub + 1] = 0xE4;
    layout.powerOn[sub + 2] = 0xE8;
    layout.powerOn[sub + 3] = 0xE0;
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x7F;
    return layout;
}

std::shared_ptr<RegisterFileSlave> makePca9633() {
    return std::make_shared<RegisterFileSlave>(pwmLedDriverLayout(4, false));
}
std::shared_ptr<RegisterFileSlave> makePca9634() {
    return std::make_shared<RegisterFileSlave>(pwmLedDriverLayout(8, false));
}
std::shared_ptr<RegisterFileSlave> makePca9635() {
    return std::make_shared<RegisterFileSlave>(pwmLedDriverLayout(16, false));
}
std::shared_ptr<RegisterFileSlave> makePca9626() {
    return std::make_shared<RegisterFileSlave>(pwmLedDriverLayout(24, true));
}

Ack LedSoftwareReset::start(bool read) {
    bytes_.clear();
    return read ? Ack::Nack : Ack::Ack;
}

Ack LedSoftwareReset::write(uint8_t byte) {
    bytes_.push_back(byte);
    // Only the two bytes of the reset call are taken.
    static constexpr uint8_t kCall[] = {0xA5, 0x5A};
    // This is the index of the byte just taken. A third or later byte is nacked but still kept, so
    // stop sees a wrong length and does no reset.
    const std::size_t i = bytes_.size() - 1;
    return i < 2 && byte == kCall[i] ? Ack::Ack : Ack::Nack;
}

void LedSoftwareReset::stop() {
    if (bytes_ == std::vector<uint8_t>{0xA5, 0x5A}) {
        ++resets_;
        // Drivers that were already destroyed are skipped.
        for (const auto& weak : drivers_)
            if (const auto driver = weak.lock()) driver->powerOnReset();
    }
    bytes_.clear();
}

} // namespace emu
