// The temperature-sensor models on the bus: register widths, read-only and
// write-only registers, writes through another register number, commands.
#include "tests/emulator/chips/temp_sensors.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(TempSensorModel, WordRegistersMostSignificantByteFirst) {
    emu::I2cBus bus;
    auto chip = emu::makePct2075();
    bus.attach(0x28, chip);
    chip->set(0, 0x1910);
    EXPECT_EQ(bus.writeRead(0x28, Bytes{0x00}, 0x28, 2, false).data, (Bytes{0x19, 0x10}));
    // Thyst keeps bits 15..7 only; the temperature register takes no write.
    bus.write(0x28, Bytes{0x02, 0x4B, 0x7F}, true, false);
    EXPECT_EQ(chip->value(2), 0x4B00);
    bus.write(0x28, Bytes{0x00, 0x00, 0x00}, true, false);
    EXPECT_EQ(chip->value(0), 0x1910);
    EXPECT_EQ(chip->refusedWrites(), 1);
    // Conf and Tidle are one byte.
    bus.write(0x28, Bytes{0x01, 0x1A}, true, false);
    EXPECT_EQ(bus.writeRead(0x28, Bytes{0x01}, 0x28, 1, false).data, (Bytes{0x1A}));
    bus.write(0x28, Bytes{0x04, 0xFF}, true, false);
    EXPECT_EQ(chip->value(4), 0x1F);
}

TEST(TempSensorModel, SeparateReadAndWriteNumbersAndCommands) {
    emu::I2cBus bus;
    auto chip = emu::makeNe1617();
    bus.attach(0x18, chip);
    bus.write(0x18, Bytes{0x0C, 0xC9}, true, false); // WILL
    EXPECT_EQ(bus.writeRead(0x18, Bytes{0x06}, 0x18, 1, false).data, (Bytes{0xC9}));
    // A write-only register reads as the pull-ups.
    EXPECT_EQ(bus.writeRead(0x18, Bytes{0x0C}, 0x18, 1, false).data, (Bytes{0xFF}));
    bus.write(0x18, Bytes{0x0F}, true, false);
    EXPECT_EQ(chip->commands(0x0F), 1);
    // A partial word write to the PCT2202 configuration is dropped.
    auto pct = emu::makePct2202();
    bus.attach(0x48, pct);
    bus.write(0x48, Bytes{0x01, 0x70}, true, false);
    EXPECT_EQ(pct->value(1), 0x60A0);
    bus.write(0x48, Bytes{0x01, 0x70, 0xB0}, true, false);
    EXPECT_EQ(pct->value(1), 0x70B0);
}

TEST(TempSensorModel, Se98AndSa56004Masks) {
    emu::I2cBus bus;
    auto se98 = emu::makeSe98();
    auto sa = emu::makeSa56004();
    bus.attach(0x18, se98);
    bus.attach(0x4C, sa);
    bus.write(0x18, Bytes{0x02, 0xFF, 0xFF}, true, false);
    EXPECT_EQ(se98->value(2), 0x1FFC);
    bus.write(0x4C, Bytes{0x0A, 0xFF}, true, false);
    EXPECT_EQ(sa->value(0x04), 0x0F);
    bus.write(0x4C, Bytes{0x13, 0x7F}, true, false);
    EXPECT_EQ(bus.writeRead(0x4C, Bytes{0x13}, 0x4C, 1, false).data, (Bytes{0x60}));
}

} // namespace
