// The quasi-bidirectional and 40-bit expander models on the bus.

#include "tests/emulator/chips/forty_bit_expanders.h"
#include "tests/emulator/chips/quasi_expanders.h"
#include "tests/emulator/i2c_bus.h"
#include "tests/emulator/reserved_addresses.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;

// The read returns latch AND pins: latch 0xF0 and pins 0x3F give 0x30, while the latch itself
// still reads back 0xF0.
TEST(QuasiExpanderModelTest, ALatchWrittenReadsBackAndedWithThePins) {
    I2cBus bus;
    auto chip = makePca9670();
    bus.attach(0x20, chip);
    EXPECT_EQ(bus.read(0x20, 1, true, false).data, Bytes{0xFF});
    const std::array<uint8_t, 1> value{0xF0};
    bus.write(0x20, value, true, false);
    chip->setPins(0, 0x3F); // the outside pulls P7 and P6 low
    EXPECT_EQ(chip->latch(0), 0xF0);
    EXPECT_EQ(bus.read(0x20, 1, true, false).data, Bytes{0x30});
}

TEST(QuasiExpanderModelTest, SixteenBitPortsAlternatePortZeroFirst) {
    I2cBus bus;
    auto chip = makePca9671();
    bus.attach(0x20, chip);
    const std::array<uint8_t, 3> three{0x11, 0x22, 0x33};
    // Bytes alternate ports 0, 1, 0, so the third byte 0x33 replaces 0x11 in port 0 and port 1
    // keeps 0x22.
    bus.write(0x20, three, true, false);
    EXPECT_EQ(chip->latch(0), 0x33);
    EXPECT_EQ(chip->latch(1), 0x22);
    // Every transaction starts at port 0 again.
    const std::array<uint8_t, 1> one{0x44};
    bus.write(0x20, one, true, false);
    EXPECT_EQ(chip->latch(0), 0x44);
    EXPECT_EQ(chip->latch(1), 0x22);
    chip->setPins(1, 0x0F);
    // Three read bytes also alternate ports: 0x44, then port 1's latch 0x22 AND its pins 0x0F =
    // 0x02, then port 0 again.
    EXPECT_EQ(bus.read(0x20, 3, true, false).data, (Bytes{0x44, 0x02, 0x44}));
}

// Sends one register byte and reads count bytes in a single combined transaction, always at
// address 0x20.
Bytes readRegs(I2cBus& bus, uint8_t reg, std::size_t count) {
    const std::array<uint8_t, 1> pointer{reg};
    return bus.writeRead(0x20, pointer, 0x20, count, false).data;
}

TEST(BankExpanderModelTest, PowerOnValuesAndAutoIncrementInsideAKind) {
    I2cBus bus;
    auto chip = makePca9698();
    bus.attach(0x20, chip);
    // Six registers from 0x98 and four from 0xA8 are read straight after attaching, so these are
    // the power-on values.
    EXPECT_EQ(readRegs(bus, 0x98, 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(readRegs(bus, 0xA8, 4), (Bytes{0xFF, 0x80, 0x02, 0xFF}));
    const std::array<uint8_t, 7> block{0x88, 1, 2, 3, 4, 5, 6};
    // Register byte 0x88 carries the auto-increment flag. Values 1..5 fill the five banks of one
    // kind, and the sixth value, 6, comes back to bank 0.
    bus.write(0x20, block, true, false);
    // The sixth value wrapped to bank 0 of the same kind.
    EXPECT_EQ(readRegs(bus, 0x88, 5), (Bytes{6, 2, 3, 4, 5}));
    // Index 0x0D, just past the five banks written from 0x08, stays 0, so the block write did not
    // spill into the next kind.
    EXPECT_EQ(chip->stored(0x0D), 0x00);
    // Without the flag the pointer stays.
    EXPECT_EQ(readRegs(bus, 0x09, 2), (Bytes{2, 2}));
}

TEST(BankExpanderModelTest, InputsFollowPinsOrOutputsAndReadingClearsTheInterrupt) {
    I2cBus bus;
    auto chip = makePca9698();
    bus.attach(0x20, chip);
    const std::array<uint8_t, 3> setup{0x1A, 0x0F, 0x00}; // bank 2: upper nibble output
    // Only the first two bytes are sent: register 0x1A gets 0x0F.
    bus.write(0x20, std::span(setup).first(2), true, false);
    const std::array<uint8_t, 2> out{0x0A, 0xA0};
    bus.write(0x20, out, true, false);
    const std::array<uint8_t, 2> unmask{0x22, 0x00};
    bus.write(0x20, unmask, true, false);
    // Bank 2 pins 0x05 fill the input nibble, while the output nibble shows the latched 0xA, so
    // the read gives 0xA5.
    chip->setBankPins(2, 0x05);
    EXPECT_TRUE(chip->interruptPending());
    EXPECT_EQ(readRegs(bus, 0x02, 1), Bytes{0xA5});
    EXPECT_FALSE(chip->interruptPending());
    // A change on an output pin or a masked one raises nothing.
    chip->setBankPins(2, 0xF5);
    // Only bank 2's mask register 0x22 was cleared, so bank 3 stays masked and its pin change sets
    // no interrupt.
    chip->setBankPins(3, 0x00);
    EXPECT_FALSE(chip->interruptPending());
}

TEST(BankExpanderModelTest, TheOlderPartsHaveNoConfigurationIdOrGeneralCall) {
    I2cBus bus;
    auto chip = makePca9505();
    bus.attach(0x20, chip);
    // PCA9505 has 0x25 registers and an empty device ID, and with no chip answering, the general
    // call address is NACKed.
    EXPECT_EQ(chip->size(), 0x25u);
    EXPECT_TRUE(chip->deviceId().empty());
    const std::array<uint8_t, 1> reset{kSoftwareReset};
    EXPECT_EQ(bus.write(kGeneralCallAddress, reset, true, false).status, kStatusAddressNack);
    auto full = makePca9698();
    bus.attach(0x21, full);
    // Once a PCA9698 is attached, the same general call is acknowledged and register 0x08 drops
    // from 0x55 back to 0x00.
    full->set(0x08, 0x55);
    EXPECT_EQ(bus.write(kGeneralCallAddress, reset, true, false).status, kStatusOk);
    EXPECT_EQ(full->stored(0x08), 0x00);
}

} // namespace
} // namespace emu
