/*
 * Builds every LED blinker from one layout: input registers first, then PSC0, PWM0, PSC1, PWM1 and
 * the LED selectors. The factories pass only the input count, the prescaler power-on value and the
 * selector bytes.
 */
#include "tests/emulator/chips/led_blinkers.h"

#include <vector>

namespace emu {

namespace {

// inputs: 1 or 2 input registers; then PSC0, PWM0, PSC1, PWM1 and the selectors.
std::shared_ptr<RegisterFileSlave> blinker(std::size_t inputs, uint8_t prescaler,
                                           std::vector<uint8_t> selectors) {
    RegisterFileLayout layout;
    layout.powerOn.assign(inputs, 0xFF);
    // With two inputs, as on the PCA9532, PSC0 lands at 2, PWM1 at 5 and LS0-LS3 at 6-9, so ten
    // registers in all.
    layout.powerOn.insert(layout.powerOn.end(), {prescaler, 0x80, prescaler, 0x80});
    layout.powerOn.insert(layout.powerOn.end(), selectors.begin(), selectors.end());
    layout.pointerRule = PointerRule::Wrap;
    layout.autoIncrementFlag = 0x10;
    layout.registerMask = 0x0F;
    for (std::size_t i = 0; i < inputs; ++i)
        layout.inputs.push_back({i, std::nullopt});
    return std::make_shared<RegisterFileSlave>(std::move(layout));
}

} // namespace

std::shared_ptr<RegisterFileSlave> makePca9530() {
    return blinker(1, 0x00, {0x00});
}
std::shared_ptr<RegisterFileSlave> makePca9531() {
    return blinker(1, 0x00, {0x00, 0x00});
}
std::shared_ptr<RegisterFileSlave> makePca9532() {
    return blinker(2, 0x00, {0x00, 0x00, 0x00, 0x00});
}
std::shared_ptr<RegisterFileSlave> makePca9533() {
    return blinker(1, 0x00, {0x00});
}
std::shared_ptr<RegisterFileSlave> makePca9550() {
    return blinker(1, 0xFF, {0xF5});
}
std::shared_ptr<RegisterFileSlave> makePca9551() {
    return blinker(1, 0xFF, {0x55, 0x55});
}
std::shared_ptr<RegisterFileSlave> makePca9552() {
    return blinker(2, 0xFF, {0x55, 0x55, 0x55, 0x55});
}
std::shared_ptr<RegisterFileSlave> makePca9553() {
    return blinker(1, 0xFF, {0x55});
}

} // namespace emu
