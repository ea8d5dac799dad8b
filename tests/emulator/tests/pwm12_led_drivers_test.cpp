/*
 * Tests the Pca9685 model on a bus at 0x60. The fixture's readFrom selects a register, reads after
 * a repeated start and checks the status. Cases cover power-on values, MODE1 auto-increment and
 * its wrap from the last LED register to MODE1, the all-LED registers, reserved registers, and the
 * general-call software reset.
 */
#include "tests/emulator/chips/pwm12_led_drivers.h"
#include "tests/emulator/reserved_addresses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x60; // 8-bit 0xC0

class Pwm12LedDriverTest : public ::testing::Test {
  protected:
    Pwm12LedDriverTest() { bus.attach(kAddress, chip); }
    // A non-OK status fails the test but the data is still returned, so the caller's comparison
    // also reports the bytes.
    Bytes readFrom(uint8_t reg, std::size_t count) {
        const Bytes select{reg};
        const I2cResult r = bus.writeRead(kAddress, select, kAddress, count, false);
        EXPECT_EQ(r.status, kStatusOk);
        return r.data;
    }
    I2cBus bus;
    std::shared_ptr<Pca9685> chip = std::make_shared<Pca9685>();
};

TEST_F(Pwm12LedDriverTest, PowerOnValuesAndThePointerStaysWhileAutoIncrementIsOff) {
    // AI is off at power-on: every byte reads MODE1 again.
    EXPECT_EQ(readFrom(0x00, 3), (Bytes{0x11, 0x11, 0x11}));
    // Spot checks of power-on values in other places: 0xFE, the LED register 0x09 and 0x05.
    EXPECT_EQ(readFrom(0xFE, 1), (Bytes{0x1E}));
    EXPECT_EQ(readFrom(0x09, 1), (Bytes{0x10}));
    EXPECT_EQ(readFrom(0x05, 1), (Bytes{0xE0}));
    EXPECT_EQ(chip->stored(0xFD), 0x10);
}

TEST_F(Pwm12LedDriverTest, WithMode1AutoIncrementABlockStepsAndWrapsAfterTheLastLed) {
    const Bytes on{0x00, 0x31};
    // MODE1 = 0x31, which the test's name says turns on auto-increment.
    EXPECT_EQ(bus.write(kAddress, on, true, false).status, kStatusOk);
    Bytes block{0x42, 0x01, 0x02, 0x03, 0x04, 0x21};
    // 0x42 to 0x45 take the first four bytes; the fifth passes the last LED register and lands in
    // MODE1.
    EXPECT_EQ(bus.write(kAddress, block, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(0x42), 0x01);
    EXPECT_EQ(chip->stored(0x45), 0x04);
    EXPECT_EQ(chip->stored(0x00), 0x21); // wrapped to MODE1
    const Bytes read = readFrom(0x44, 3);
    // Reads wrap the same way: 0x44 and 0x45, then MODE1.
    EXPECT_EQ(read, (Bytes{0x03, 0x04, 0x21}));
}

TEST_F(Pwm12LedDriverTest, AllLedRegistersReachEveryLedAndReadAsZero) {
    const Bytes all{0xFC, 0x34};
    bus.write(kAddress, all, true, false);
    // One write to 0xFC reaches the same register of all 16 LEDs, at 0x08 + 4 × led, while 0xFC
    // itself reads back 0.
    for (std::size_t led = 0; led < 16; ++led)
        EXPECT_EQ(chip->stored(0x08 + 4 * led), 0x34) << led;
    EXPECT_EQ(readFrom(0xFC, 1), (Bytes{0x00}));
    // Reserved registers take nothing and read 0.
    const Bytes reserved{0x50, 0x77};
    bus.write(kAddress, reserved, true, false);
    EXPECT_EQ(chip->stored(0x50), 0x00);
}

TEST_F(Pwm12LedDriverTest, TheGeneralCallResetRestoresThePowerOnValues) {
    const Bytes change{0x0C, 0x23};
    bus.write(kAddress, change, true, false);
    ASSERT_EQ(chip->stored(0x0C), 0x23);
    // kSoftwareReset sent to the general call address puts every register back to its power-on
    // value and adds one to resets().
    const Bytes reset{kSoftwareReset};
    EXPECT_EQ(bus.write(kGeneralCallAddress, reset, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(0x0C), 0x00);
    EXPECT_EQ(chip->resets(), 1);
    // Another byte after the general call is taken and changes nothing.
    const Bytes other{0x04};
    EXPECT_EQ(bus.write(kGeneralCallAddress, other, true, false).status, kStatusOk);
    // Any other general call byte is acknowledged and does not count as a reset.
    EXPECT_EQ(chip->resets(), 1);
}

} // namespace
} // namespace emu
