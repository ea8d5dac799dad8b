/*
 * Emulates constant-current LED drivers as a register file whose layout is computed from the
 * channel count. The chip's own fault bits live in MODE2 and in the error-flag registers at the
 * end of the file. setLedError and setOverTemperature write the file directly and keep MODE2's
 * error bit set exactly while some error flag is nonzero. A bus write to MODE2 keeps those status
 * bits and strips CLRERR; when CLRERR is set it also zeroes all error flags and counts the clear.
 */
#include "tests/emulator/chips/current_led_drivers.h"

namespace emu {

namespace {

constexpr std::size_t kMode2 = 0x01;
constexpr uint8_t kOverTemp = 0x80;
constexpr uint8_t kError = 0x40;
constexpr uint8_t kClearError = 0x10;

RegisterFileLayout layoutOf(int channels, bool gradation) {
    const auto c = static_cast<std::size_t>(channels);
    // Example for 16 channels: GRPPWM at 6, IREF at 24, OFFSET at 63, 74 registers. For 24
    // channels: 8, 34, 58 and 71 registers.
    const std::size_t grppwm = 2 + c / 4;
    const std::size_t iref = grppwm + 2 + c;
    const std::size_t offset = iref + c + (gradation ? 23 : 0);
    RegisterFileLayout layout;
    layout.powerOn.assign(offset + 1 + 4 + 2 + c / 4, 0x00);
    layout.powerOn[0] = 0x89;
    layout.powerOn[1] = gradation ? 0x01 : 0x05;
    for (std::size_t g = 0; g < c / 4; ++g)
        layout.powerOn[2 + g] = 0xAA;
    layout.powerOn[grppwm] = 0xFF;
    if (gradation) {
        // LEDs 0-3 in gradation group 0, 4-7 in group 1 and so on.
        layout.powerOn[0x3B] = 0x55;
        layout.powerOn[0x3C] = 0xAA;
        layout.powerOn[0x3D] = 0xFF;
    }
    layout.powerOn[offset] = 0x08;
    const uint8_t sub = gradation ? 0xEC : 0xEE;
    layout.powerOn[offset + 1] = sub;
    layout.powerOn[offset + 2] = sub;
    layout.powerOn[offset + 3] = sub;
    layout.powerOn[offset + 4] = 0xE0;
    for (std::size_t x = 0; x < c / 4; ++x)
        layout.readOnly.push_back(offset + 7 + x);
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x7F;
    return layout;
}

} // namespace

CurrentLedDriver::CurrentLedDriver(int channels, bool gradation)
    : RegisterFileSlave(layoutOf(channels, gradation)), channels_(channels) {}

void CurrentLedDriver::setLedError(int led, int field) {
    const std::size_t reg = eflag(led / 4);
    const int shift = 2 * (led % 4);
    set(reg, static_cast<uint8_t>((stored(reg) & ~(3 << shift)) | ((field & 3) << shift)));
    bool any = false;
    // The error bit is recomputed from every flag, so it drops only once all of them are 0.
    for (int x = 0; x < channels_ / 4; ++x)
        any = any || stored(eflag(x)) != 0;
    set(kMode2, static_cast<uint8_t>(any ? stored(kMode2) | kError : stored(kMode2) & ~kError));
}

void CurrentLedDriver::setOverTemperature(bool on) {
    set(kMode2,
        static_cast<uint8_t>(on ? stored(kMode2) | kOverTemp : stored(kMode2) & ~kOverTemp));
}

void CurrentLedDriver::writeRegister(std::size_t reg, uint8_t value) {
    if (reg != kMode2) {
        RegisterFileSlave::writeRegister(reg, value);
        return;
    }
    // Status bits come from the stored value and never from the written byte.
    uint8_t status = stored(kMode2) & (kOverTemp | kError);
    if (value & kClearError) {
        ++clears_;
        for (int x = 0; x < channels_ / 4; ++x)
            set(eflag(x), 0);
        status &= static_cast<uint8_t>(~kError);
    }
    // CLRERR is masked out, so it always reads 0.
    RegisterFileSlave::writeRegister(
        reg, static_cast<uint8_t>((value & ~(kOverTemp | kError | kClearError)) | status));
}

std::shared_ptr<CurrentLedDriver> makePca9955a() {
    return std::make_shared<CurrentLedDriver>(16, true);
}

std::shared_ptr<CurrentLedDriver> makePca9956a() {
    return std::make_shared<CurrentLedDriver>(24, false);
}

} // namespace emu
