/*
 * Tests the Pca9955 model on a plain I2cBus at 0x60. One block read with the auto-increment flag
 * checks every power-on value and the wrap back to MODE1; writes without the flag show the pointer
 * staying on its register; and the over-temperature state is shown to control bit 7 of MODE2
 * whatever a write puts there.
 */
#include "tests/emulator/chips/pca9955.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x60; // 8-bit 0xC0

TEST(Pca9955, ABlockReadFrom0x80ShowsThePowerOnValuesAndWraps) {
    I2cBus bus;
    bus.attach(kAddress, std::make_shared<Pca9955>());
    // Zero except for the registers set below, plus one extra byte, because the read asks for one
    // more than kRegisters to see the pointer wrap.
    Bytes expected(Pca9955::kRegisters, 0);
    expected[0x00] = 0x89;
    expected[0x01] = 0x05;
    expected[0x08] = 0xFF;
    expected[0x3A] = 0x08;
    expected[0x3B] = expected[0x3C] = expected[0x3D] = 0xEC;
    expected[0x3E] = 0xE0;
    expected.push_back(0x89); // back to MODE1
    const I2cResult r =
        bus.writeRead(kAddress, Bytes{0x80}, kAddress, Pca9955::kRegisters + 1, false);
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.data, expected);
}

TEST(Pca9955, WithoutTheFlagThePointerStaysOnItsRegister) {
    I2cBus bus;
    const auto chip = std::make_shared<Pca9955>();
    bus.attach(kAddress, chip);
    // Without the flag both data bytes go to 0x22, so 0x33 replaces 0x11 and 0x23 stays at 0.
    ASSERT_EQ(bus.write(kAddress, Bytes{0x22, 0x11, 0x33}, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(0x22), 0x33);
    EXPECT_EQ(chip->stored(0x23), 0x00);
    // 0xC2 is the flag plus 0x42; the flag is stripped from the pointer, so the byte lands in
    // 0x42.
    ASSERT_EQ(bus.write(kAddress, Bytes{0xC2, 0x44}, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(0x42), 0x44); // PWMALL, flag removed
}

TEST(Pca9955, OverTemperatureIsMode2Bit7AndAWriteCannotChangeIt) {
    I2cBus bus;
    const auto chip = std::make_shared<Pca9955>();
    bus.attach(kAddress, chip);
    const auto mode2 = [&] {
        const I2cResult r = bus.writeRead(kAddress, Bytes{0x01}, kAddress, 1, false);
        EXPECT_EQ(r.status, kStatusOk);
        // Returns 0 when no data came back, so an empty reply fails the comparison instead of
        // indexing an empty vector.
        return r.data.empty() ? uint8_t(0) : r.data[0];
    };
    EXPECT_EQ(mode2(), 0x05);
    chip->setOverTemperature(true);
    EXPECT_EQ(mode2(), 0x85);
    ASSERT_EQ(bus.write(kAddress, Bytes{0x01, 0x2D}, true, false).status, kStatusOk);
    // With over-temperature set, writing 0x2D reads as 0xAD: bit 7 comes from the chip state, the
    // other bits from the write.
    EXPECT_EQ(mode2(), 0xAD);
    chip->setOverTemperature(false);
    ASSERT_EQ(bus.write(kAddress, Bytes{0x01, 0xA5}, true, false).status, kStatusOk);
    // With it cleared, bit 7 of the written 0xA5 is dropped, both on the bus and in the stored
    // register.
    EXPECT_EQ(mode2(), 0x25);
    EXPECT_EQ(chip->stored(0x01), 0x25);
}

} // namespace
} // namespace emu
