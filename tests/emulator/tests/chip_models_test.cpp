// The register-list expanders, switches, multiplexers, master selector and
// non-volatile register chips on the emulated bus.

#include "tests/emulator/chips/bus_switches.h"
#include "tests/emulator/chips/non_volatile.h"
#include "tests/emulator/chips/register_lists.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Bytes = std::vector<uint8_t>;

// Sends the single pointer byte and reads count bytes in one combined write-read at the same
// address. Only the data comes back, so a refused transfer shows up as wrong or missing bytes
// rather than a status.
Bytes readFrom(emu::I2cBus& bus, uint8_t address, uint8_t reg, std::size_t count) {
    const std::array<uint8_t, 1> pointer{reg};
    return bus.writeRead(address, pointer, address, count, false).data;
}

// Register r is set to 0x10 + r for r from 1 to 6. 0x86 is the increment flag 0x80 on register 6,
// so the four reads are register 6 (0x16), register 7 (0x00), a wrap to register 0 and then
// register 1 (0x11).
TEST(ChipModelTest, Pca9574FlagWrapsFromSevenToZeroAndWithoutItThePointerStays) {
    emu::I2cBus bus;
    auto chip = emu::makePca9574();
    bus.attach(0x20, chip);
    for (uint8_t r = 1; r < 7; ++r)
        chip->set(r, static_cast<uint8_t>(0x10 + r));
    chip->setPins(0, 0x0F);
    // Register 0: pins 0F XOR polarity 11.
    EXPECT_EQ(readFrom(bus, 0x20, 0x86, 4), (Bytes{0x16, 0x00, 0x1E, 0x11}));
    // Without the flag, the pointer stays on register 3, so all three bytes are 0x13.
    EXPECT_EQ(readFrom(bus, 0x20, 0x03, 3), (Bytes{0x13, 0x13, 0x13}));
    // The 0x80 flag on register 5 walks the three data bytes over 5, 6 and 7. Register 7 refuses
    // its byte and keeps 0x00.
    const std::array<uint8_t, 4> block{0x85, 0xAA, 0xBB, 0xCC}; // 5, 6, 7 (read only)
    bus.write(0x20, block, true, false);
    EXPECT_EQ(chip->stored(5), 0xAA);
    EXPECT_EQ(chip->stored(6), 0xBB);
    EXPECT_EQ(chip->stored(7), 0x00);
}

// Register r holds r. Without the flag, 0x04 alternates between 4 and 5. With it, 0x8E runs 14, 15
// and then wraps to register 0, whose value is taken from the chip because it is computed, not
// stored.
TEST(ChipModelTest, Pca9575WithoutTheFlagStaysInsideThePair) {
    emu::I2cBus bus;
    auto chip = emu::makePca9575();
    bus.attach(0x20, chip);
    for (uint8_t r = 2; r < 16; ++r)
        chip->set(r, r);
    EXPECT_EQ(readFrom(bus, 0x20, 0x04, 4), (Bytes{4, 5, 4, 5}));
    EXPECT_EQ(readFrom(bus, 0x20, 0x8E, 3), (Bytes{14, 15, chip->value(0)}));
    // A flagless two-byte write to register 10 still fills both 10 and 11, because the pointer
    // toggles inside the pair.
    const std::array<uint8_t, 3> pair{0x0A, 0x55, 0x66};
    bus.write(0x20, pair, true, false);
    EXPECT_EQ(chip->stored(10), 0x55);
    EXPECT_EQ(chip->stored(11), 0x66);
}

TEST(ChipModelTest, Pca9502SubaddressesSelectTheGpioRegisters) {
    emu::I2cBus bus;
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    bus.attach(0x48, chip);
    const std::array<uint8_t, 2> direction{0x50, 0xF0}, state{0x58, 0x3C};
    bus.write(0x48, direction, true, false);
    bus.write(0x48, state, true, false);
    EXPECT_EQ(readFrom(bus, 0x48, 0x50, 1), Bytes{0xF0});
    EXPECT_EQ(readFrom(bus, 0x48, 0x58, 1), Bytes{0x3C});
    // Writing 0x09 to 0x70 brings 0x50 back to 0x00, and 0x70 then reads 0x01, not the byte
    // written.
    const std::array<uint8_t, 2> reset{0x70, 0x09};
    bus.write(0x48, reset, true, false);
    EXPECT_EQ(chip->value(0x50), 0x00);
    EXPECT_EQ(chip->value(0x70), 0x01);
}

TEST(ChipModelTest, ASwitchGatesItsDownstreamSlaves) {
    emu::I2cBus bus;
    auto sw = emu::makePca9545();
    bus.attach(0x70, sw);
    auto below = emu::makePca9574();
    // The slave at 0x20 is reached only through channel 2 of the switch, so it refuses its address
    // until bit 2 of the control byte is set.
    bus.attach(0x20, sw->behind(2, below));
    EXPECT_EQ(bus.read(0x20, 1, true, false).status, emu::kStatusAddressNack);
    // Of 0xF4, only 0x04 is kept. The high nibble carries interrupt flags, which the chip sets
    // itself.
    const std::array<uint8_t, 1> on{0xF4}; // the flag bits take no write
    bus.write(0x70, on, true, false);
    EXPECT_EQ(sw->control(), 0x04);
    EXPECT_EQ(bus.read(0x20, 1, true, false).status, emu::kStatusOk);
    sw->setInterrupt(3, true);
    // An interrupt on channel 3 sets bit 3 + 4 = 7, so the read is 0x80 | 0x04 = 0x84.
    EXPECT_EQ(bus.read(0x70, 1, true, false).data, Bytes{0x84});
}

TEST(ChipModelTest, AMultiplexerSwitchesOneChannelOn) {
    auto mux = emu::makePca9547();
    // 0x0B is the enable bit 0x08 plus channel 3. 0x03 lacks the enable bit, so no channel is on.
    mux->write(0x0B);
    EXPECT_TRUE(mux->channelOn(3));
    EXPECT_FALSE(mux->channelOn(0));
    mux->write(0x03);
    EXPECT_FALSE(mux->channelOn(3));
    auto mux2 = emu::makePca9542();
    // 0x06 turns on neither of this chip's channels 0 and 1.
    mux2->write(0x06);
    EXPECT_FALSE(mux2->channelOn(0));
    EXPECT_FALSE(mux2->channelOn(1));
}

TEST(ChipModelTest, TheMasterSelectorKeepsTheOtherMastersBits) {
    emu::I2cBus bus;
    auto chip = std::make_shared<emu::Pca9541>();
    bus.attach(0x70, chip);
    // The other master's bits, set to 0xFF, show through, so writing 0x05 reads back 0x8F.
    chip->setOtherMaster(0xFF);
    const std::array<uint8_t, 2> take{0x01, 0x05};
    bus.write(0x70, take, true, false);
    EXPECT_EQ(readFrom(bus, 0x70, 0x01, 1), Bytes{0x8F});
    const std::array<uint8_t, 2> status{0x02, 0xFF};
    // Register 2 refuses the 0xFF and stays 0x00.
    bus.write(0x70, status, true, false);
    EXPECT_EQ(chip->stored(2), 0x00);
}

TEST(ChipModelTest, NonVolatileValuesSurviveAPowerCycle) {
    emu::I2cBus bus;
    auto byte = emu::makePca9559();
    auto regs = emu::makePca9561();
    bus.attach(0x4C, byte);
    bus.attach(0x4D, regs);
    const std::array<uint8_t, 1> data{0xFF};
    bus.write(0x4C, data, true, false);
    // After a power cycle, the 0xFF written earlier reads back as 0x3F.
    byte->powerCycle();
    EXPECT_EQ(bus.read(0x4C, 1, true, false).data, Bytes{0x3F});
    const std::array<uint8_t, 3> ee{0x01, 0x11, 0x22};
    bus.write(0x4D, ee, true, false);
    const std::array<uint8_t, 1> command{0xF5};
    // A lone byte with no data behind it is taken as the command.
    bus.write(0x4D, command, true, false);
    EXPECT_EQ(regs->command(), 0xF5);
    regs->setMuxIn(0x1E);
    // A read after sub-address 0xFF returns the mux input, 0x1E, and leaves the command at 0xF5.
    EXPECT_EQ(readFrom(bus, 0x4D, 0xFF, 1), Bytes{0x1E});
    EXPECT_EQ(regs->command(), 0xF5); // a sub-address before a read is no command
    // The power cycle zeroes the command, but registers 1 and 2 keep 0x11 and 0x22.
    regs->powerCycle();
    EXPECT_EQ(regs->command(), 0x00);
    EXPECT_EQ(readFrom(bus, 0x4D, 0x01, 2), (Bytes{0x11, 0x22}));
}

} // namespace
