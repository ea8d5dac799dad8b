/*
 * Runs one set of bus tests over four PWM LED driver chips through a parameter table, where each
 * row gives a chip's factory, its register count and two register indices. `powerOn` turns a row
 * into the expected power-on register image, and both parameterized tests compare against it. The
 * first test reads every register as one block and runs past the last one. The second writes every
 * register as one block and then undoes it with a two-byte sequence sent to a `LedSoftwareReset`
 * that listens to the chip. A last, unparameterized test checks that a register byte without 0x80
 * keeps the pointer in place.
 */
#include "tests/emulator/chips/pwm_led_drivers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x60; // 8-bit 0xC0

// One row of the parameter table: `count` is the number of registers, and `grppwm` and `subadr1`
// are register indices where `powerOn` places non-zero bytes.
struct Chip {
    const char* name;
    std::function<std::shared_ptr<RegisterFileSlave>()> make;
    std::size_t count;
    std::size_t grppwm;
    std::size_t subadr1;
};

// In every row subadr1 + 3 equals count - 1, so the four bytes from `subadr1` always end at the
// last register; for PCA9633 that is 0x09 + 3 = 12 with count 13.
const Chip kChips[] = {
    {"PCA9633", makePca9633, 13, 0x06, 0x09},
    {"PCA9634", makePca9634, 18, 0x0A, 0x0E},
    {"PCA9635", makePca9635, 28, 0x12, 0x18},
    {"PCA9626", makePca9626, 39, 0x1A, 0x23},
};

// Lets gtest show a failing parameter by its chip name instead of dumping the struct's bytes.
void PrintTo(const Chip& c, std::ostream* os) {
    *os << c.name;
}

class PwmLedDriverTest : public ::testing::TestWithParam<Chip> {};

// Every register starts at zero except registers 0 and 1, the `grppwm` register and four
// consecutive registers from `subadr1`; both tests index this image by register number.
Bytes powerOn(const Chip& c) {
    Bytes expected(c.count, 0);
    expected[0] = 0x91;
    expected[1] = 0x05;
    expected[c.grppwm] = 0xFF;
    expected[c.subadr1] = 0xE2;
    expected[c.subadr1 + 1] = 0xE4;
    expected[c.subadr1 + 2] = 0xE8;
    expected[c.subadr1 + 3] = 0xE0;
    return expected;
}

TEST_P(PwmLedDriverTest, ABlockReadFrom0x80StepsThroughEveryRegisterAndWraps) {
    const Chip& c = GetParam();
    I2cBus bus;
    bus.attach(kAddress, c.make());
    const Bytes select{0x80};
    Bytes expected = powerOn(c);
    expected.push_back(0x91); // back to MODE1
    // Reading count + 1 bytes forces one read past the last register, so the final byte shows
    // whether the pointer wrapped to register 0 or stopped.
    const I2cResult r = bus.writeRead(kAddress, select, kAddress, c.count + 1, false);
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.data, expected);
}

TEST_P(PwmLedDriverTest, ABlockWriteFillsEveryRegisterAndAResetCallRestoresThem) {
    const Chip& c = GetParam();
    I2cBus bus;
    const auto chip = c.make();
    // The reset object learns which chip to restore through `listen`, and it is attached at its
    // own 7-bit address so writes there reach it rather than the chip.
    auto reset = std::make_shared<LedSoftwareReset>();
    reset->listen(chip);
    bus.attach(kAddress, chip);
    bus.attach(LedSoftwareReset::kAddress7, reset);
    Bytes frame{0x80};
    // 0x30 + i gives each register a distinct value; the largest, for 39 registers, is 0x56 and
    // still fits a byte.
    for (std::size_t i = 0; i < c.count; ++i)
        frame.push_back(static_cast<uint8_t>(0x30 + i));
    ASSERT_EQ(bus.write(kAddress, frame, true, false).status, kStatusOk);
    for (std::size_t i = 0; i < c.count; ++i)
        EXPECT_EQ(chip->stored(i), 0x30 + i) << i;

    // A wrong second byte is refused and resets nothing.
    EXPECT_EQ(bus.write(LedSoftwareReset::kAddress7, Bytes{0xA5, 0x55}, true, false).status,
              kStatusDataNack);
    // Register 0 still holds the written 0x30, so the refused sequence changed nothing.
    EXPECT_EQ(chip->stored(0), 0x30);
    ASSERT_EQ(bus.write(LedSoftwareReset::kAddress7, Bytes{0xA5, 0x5A}, true, false).status,
              kStatusOk);
    // The refused sequence is not counted, only the accepted one.
    EXPECT_EQ(reset->resets(), 1);
    for (std::size_t i = 0; i < c.count; ++i)
        EXPECT_EQ(chip->stored(i), powerOn(c)[i]) << i;
}

// The lambda names each instantiation after its chip, so a failure reads as
// Family/PwmLedDriverTest.Name/PCA9633.
INSTANTIATE_TEST_SUITE_P(Family, PwmLedDriverTest, ::testing::ValuesIn(kChips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PwmLedDriver, WithoutTheFlagThePointerStaysOnItsRegister) {
    I2cBus bus;
    const auto chip = makePca9634();
    bus.attach(kAddress, chip);
    // Register byte 0x02 lacks 0x80, so both data bytes land in register 2 and 0x22 overwrites
    // 0x11.
    ASSERT_EQ(bus.write(kAddress, Bytes{0x02, 0x11, 0x22}, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(2), 0x22);
    // Register 3 is zero at power-on for PCA9634, so zero here means the pointer never reached it.
    EXPECT_EQ(chip->stored(3), 0x00);
}

} // namespace
} // namespace emu
