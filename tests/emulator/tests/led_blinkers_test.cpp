// The LED blinker models on the emulated bus: auto-increment by bit 4 with the
// wrap to register 0, read-only inputs, power-on values.

#include "tests/emulator/chips/led_blinkers.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Selects the register by writing it, then reads count bytes after a repeated start from the chip
// at 0x60; the status is not checked, so a failed read shows up as 0xFF bytes in the result.
std::vector<uint8_t> readFrom(emu::I2cBus& bus, uint8_t subaddress, std::size_t count) {
    const std::array<uint8_t, 1> pointer{subaddress};
    return bus.writeRead(0x60, pointer, 0x60, count, false).data;
}

TEST(LedBlinkerModelTest, PowerOnValuesAndRegisterCounts) {
    // Each row pairs a factory with its expected power-on registers; the row length must equal the
    // chip's register count.
    const std::tuple<const char*, std::shared_ptr<emu::RegisterFileSlave>, std::vector<uint8_t>>
        cases[] = {
            {"PCA9530", emu::makePca9530(), {0xFF, 0x00, 0x80, 0x00, 0x80, 0x00}},
            {"PCA9531", emu::makePca9531(), {0xFF, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00}},
            {"PCA9551", emu::makePca9551(), {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0x55, 0x55}},
            {"PCA9533", emu::makePca9533(), {0xFF, 0x00, 0x80, 0x00, 0x80, 0x00}},
            {"PCA9553", emu::makePca9553(), {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0x55}},
            {"PCA9550", emu::makePca9550(), {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xF5}},
            {"PCA9532",
             emu::makePca9532(),
             {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
            {"PCA9552",
             emu::makePca9552(),
             {0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0x80, 0x55, 0x55, 0x55, 0x55}},
        };
    for (const auto& [name, chip, values] : cases) {
        ASSERT_EQ(chip->size(), values.size()) << name;
        // Starts at 1, so register 0 is never compared with a power-on value; the wrap test shows
        // it reads the pins set by setPins.
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_EQ(chip->stored(i), values[i]) << name << " register " << i;
    }
}

TEST(LedBlinkerModelTest, AutoIncrementWrapsToTheInputRegister) {
    emu::I2cBus bus;
    auto chip = emu::makePca9531();
    bus.attach(0x60, chip);
    chip->setPins(0, 0xA5);
    // 0x11 has bit 4 set with pointer 1, so the six data bytes land in registers 1 to 6.
    const std::array<uint8_t, 7> all{0x11, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    bus.write(0x60, all, true, false);
    // Seven bytes from 0x11 run through registers 1 to 6 and then wrap to register 0, which shows
    // the pins as 0xA5.
    EXPECT_EQ(readFrom(bus, 0x11, 7),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xA5}));
    // Without bit 4 the pointer stays.
    EXPECT_EQ(readFrom(bus, 0x02, 2), (std::vector<uint8_t>{0x02, 0x02}));
    // The input register takes no write.
    const std::array<uint8_t, 2> input{0x00, 0x12};
    // A write to register 0 is acked by the bus but leaves the pin value 0xA5 in place.
    bus.write(0x60, input, true, false);
    EXPECT_EQ(chip->value(0), 0xA5);
}

TEST(LedBlinkerModelTest, SixteenLedsWrapFromLs3ToBothInputs) {
    emu::I2cBus bus;
    auto chip = emu::makePca9532();
    bus.attach(0x60, chip);
    chip->setPins(0, 0x0F);
    chip->setPins(1, 0xF0);
    // Register 9 is the last one (LS3), so a read from 0x19 (bit 4 plus register 9) returns it and
    // then wraps to both input registers, 0x0F and 0xF0.
    chip->set(9, 0x3C);
    EXPECT_EQ(readFrom(bus, 0x19, 3), (std::vector<uint8_t>{0x3C, 0x0F, 0xF0}));
}

} // namespace
