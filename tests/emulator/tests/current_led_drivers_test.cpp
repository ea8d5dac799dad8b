/*
 * Checks the two constant-current LED driver models at a single bus address. The checks cover
 * their register counts and power-on values, a 28-byte block transfer with the increment flag, and
 * the error flags. The flags are set from the test side, refuse bus writes and are cleared by the
 * CLRERR bit in MODE2.
 */
#include "tests/emulator/chips/current_led_drivers.h"

#include <gtest/gtest.h>

#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x01; // 8-bit 0x02

// The 0x9955 model has 0x4A registers and the 0x9956 model has 0x47. Each table pairs a register
// index with its expected power-on byte. eflag(0) is 0x46 on the first chip and 0x41 on the
// second.
TEST(CurrentLedDriverTest, SizesAndPowerOnValuesOfBothChips) {
    const auto a = makePca9955a();
    const auto b = makePca9956a();
    ASSERT_EQ(a->size(), 0x4Au);
    ASSERT_EQ(b->size(), 0x47u);
    const std::pair<std::size_t, uint8_t> valuesA[] = {
        {0x00, 0x89}, {0x01, 0x01}, {0x02, 0xAA}, {0x05, 0xAA}, {0x06, 0xFF}, {0x3A, 0x00},
        {0x3B, 0x55}, {0x3C, 0xAA}, {0x3D, 0xFF}, {0x3F, 0x08}, {0x40, 0xEC}, {0x43, 0xE0}};
    for (const auto& [reg, value] : valuesA)
        EXPECT_EQ(a->stored(reg), value) << reg;
    const std::pair<std::size_t, uint8_t> valuesB[] = {{0x01, 0x05}, {0x07, 0xAA}, {0x08, 0xFF},
                                                       {0x3A, 0x08}, {0x3B, 0xEE}, {0x3E, 0xE0}};
    for (const auto& [reg, value] : valuesB)
        EXPECT_EQ(b->stored(reg), value) << reg;
    EXPECT_EQ(a->eflag(0), 0x46u);
    EXPECT_EQ(b->eflag(0), 0x41u);
}

// 0xA8 is the 0x80 flag on register 0x28. The 28 data bytes therefore fill 0x28 through 0x43, and
// the last one, 0x10 + 27 = 0x2B, lands in 0x43. A read from the same pointer returns them in
// order.
TEST(CurrentLedDriverTest, BlockTransfersFromAnyRegisterWithTheIncrementFlag) {
    I2cBus bus;
    const auto chip = makePca9955a();
    bus.attach(kAddress, chip);
    Bytes frame{0xA8};
    for (int i = 0; i < 28; ++i)
        frame.push_back(static_cast<uint8_t>(0x10 + i));
    ASSERT_EQ(bus.write(kAddress, frame, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(0x28), 0x10);
    EXPECT_EQ(chip->stored(0x43), 0x10 + 27);
    const I2cResult r = bus.writeRead(kAddress, Bytes{0xA8}, kAddress, 28, false);
    ASSERT_EQ(r.status, kStatusOk);
    EXPECT_EQ(Bytes(frame.begin() + 1, frame.end()), r.data);
}

TEST(CurrentLedDriverTest, ErrorFlagsAreReadOnlyAndClrerrClearsThemOnce) {
    I2cBus bus;
    const auto chip = makePca9956a();
    bus.attach(kAddress, chip);
    // The expected flag bytes fit four LEDs per flag register at two bits each, starting at
    // eflag(0) = 0x41. LED 5 gives 0x41 + 1 = 0x42 with code 2 << 2 = 0x08, and LED 23 gives 0x41
    // + 5 = 0x46 with code 1 << 6 = 0x40.
    chip->setLedError(5, 2);
    chip->setLedError(23, 1);
    chip->setOverTemperature(true);
    EXPECT_EQ(chip->value(0x42), 0x08);
    EXPECT_EQ(chip->value(0x46), 0x40);
    // MODE2 powers on as 0x05. With the errors and the over-temperature set, it reads 0x05 | 0x40
    // | 0x80 = 0xC5.
    EXPECT_EQ(chip->value(0x01), 0xC5);
    // Writing the flags or MODE2's status bits changes nothing of them.
    ASSERT_EQ(bus.write(kAddress, Bytes{0x42, 0x00}, true, false).status, kStatusOk);
    ASSERT_EQ(bus.write(kAddress, Bytes{0x01, 0x05}, true, false).status, kStatusOk);
    EXPECT_EQ(chip->value(0x42), 0x08);
    EXPECT_EQ(chip->value(0x01), 0xC5);
    // CLRERR clears the flags and the error bit; it does not stay set itself.
    ASSERT_EQ(bus.write(kAddress, Bytes{0x01, 0x15}, true, false).status, kStatusOk);
    EXPECT_EQ(chip->clears(), 1);
    EXPECT_EQ(chip->value(0x42), 0x00);
    EXPECT_EQ(chip->value(0x46), 0x00);
    // Only the error bit 0x40 goes. 0x80 stays, since the over-temperature set earlier is still
    // on.
    EXPECT_EQ(chip->value(0x01), 0x85);
}

} // namespace
} // namespace emu
