// The expander models on the emulated bus.

#include "tests/emulator/chips/io_expanders.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Sends the register pointer to 0x20 and reads count bytes back in one writeRead call, returning
// only the data.
std::vector<uint8_t> readRegs(emu::I2cBus& bus, uint8_t reg, std::size_t count) {
    const std::array<uint8_t, 1> pointer{reg};
    return bus.writeRead(0x20, pointer, 0x20, count, false).data;
}

// Registers 1 to 3 at power-on. stored(i + 1) is used because values[0] is register 1. The PCA9556
// differs from the other two in registers 1 and 2.
TEST(IoExpanderModelTest, PowerOnValues) {
    const std::tuple<const char*, std::shared_ptr<emu::IoExpander>, std::vector<uint8_t>> cases[] =
        {
            {"PCA9554", emu::makePca9554(), {0xFF, 0x00, 0xFF}},
            {"PCA9536", emu::makePca9536(), {0xFF, 0x00, 0xFF}},
            {"PCA9556", emu::makePca9556(), {0x00, 0xF0, 0xFF}},
        };
    for (const auto& [name, chip, values] : cases)
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(chip->stored(i + 1), values[i]) << name << " register " << i + 1;
}

// Worked through: the pins give 0xA0, and configuration 0xF0 makes the upper nibble input, so that
// nibble reads 0xA. Polarity 0x80 inverts bit 7, turning 0xA into 0x2. The lower nibble is output
// and reads the output register's 0xF. Together that is 0x2F.
TEST(IoExpanderModelTest, InputsFollowPinsOrOutputsThroughThePolarity) {
    emu::I2cBus bus;
    auto chip = emu::makePca9554();
    bus.attach(0x20, chip);
    chip->setPortPins(0, 0xA0);
    const std::array<uint8_t, 4> setup{1, 0x0F}; // outputs 0x0F
    // The setup array has four elements, but only its first two bytes, register 1 and 0x0F, are
    // sent.
    bus.write(0x20, std::span(setup).first(2), true, false);
    const std::array<uint8_t, 2> config{3, 0xF0}; // upper nibble input
    bus.write(0x20, config, true, false);
    const std::array<uint8_t, 2> polarity{2, 0x80};
    bus.write(0x20, polarity, true, false);
    EXPECT_EQ(readRegs(bus, 0, 1), std::vector<uint8_t>{0x2F});
    // The pointer stays: two bytes read the same register.
    EXPECT_EQ(readRegs(bus, 3, 2), (std::vector<uint8_t>{0xF0, 0xF0}));
    // The input register takes no writes.
    const std::array<uint8_t, 2> input{0, 0x00};
    // A write of 0x00 to register 0 is ignored, so the read below is unchanged.
    bus.write(0x20, input, true, false);
    EXPECT_EQ(readRegs(bus, 0, 1), std::vector<uint8_t>{0x2F});
}

// The PCA9536 has four pins. Pins 0x05 read 0xF5, with the four unused upper bits read as ones.
TEST(IoExpanderModelTest, FourBitInputsReadOnesAbove) {
    auto chip = emu::makePca9536();
    chip->setPortPins(0, 0x05);
    EXPECT_EQ(chip->inputValue(0), 0xF5);
}

// PCA9555 registers come in pairs, and an auto-incrementing pointer steps to the pair's other
// register and back. A read of three from register 0 gives 0x12, 0x34, 0x12, and a read of two
// from 7 gives 7 then 6.
TEST(IoExpanderModelTest, SixteenBitPairsStepInsideThePair) {
    emu::I2cBus bus;
    auto chip = emu::makePca9555();
    bus.attach(0x20, chip);
    chip->setPortPins(0, 0x12);
    chip->setPortPins(1, 0x34);
    EXPECT_EQ(readRegs(bus, 0, 3), (std::vector<uint8_t>{0x12, 0x34, 0x12}));
    const std::array<uint8_t, 3> pair{6, 0x00, 0x0F};
    // Register 6 then 0x00, register 7 then 0x0F: a two-byte write stays inside the 6/7 pair.
    bus.write(0x20, pair, true, false);
    EXPECT_EQ(chip->stored(6), 0x00);
    EXPECT_EQ(chip->stored(7), 0x0F);
    EXPECT_EQ(readRegs(bus, 7, 2), (std::vector<uint8_t>{0x0F, 0x00}));
    // Port 0 all outputs now: its input shows the output register.
    EXPECT_EQ(chip->inputValue(0), 0xFF);
}

} // namespace
