// The SAA1064 model on the emulated bus: sub-address with auto-increment and
// its wrap, the five registers, the power-reset flag that a read clears.

#include "tests/emulator/chips/led_display.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr uint8_t kAddress7 = 0x38; // 0x70 as an 8-bit address

struct Saa1064ModelTest : ::testing::Test {
    Saa1064ModelTest() { bus.attach(kAddress7, chip); }
    void write(std::initializer_list<uint8_t> bytes) {
        const std::vector<uint8_t> b(bytes);
        ASSERT_EQ(bus.write(kAddress7, b, true, false).status, emu::kStatusOk);
    }
    emu::I2cBus bus;
    std::shared_ptr<emu::Saa1064> chip = std::make_shared<emu::Saa1064>();
};

TEST_F(Saa1064ModelTest, ABlockFromRegisterZeroFillsControlAndDigits) {
    write({0x00, 0x17, 0x3F, 0x06, 0x5B, 0x4F});
    EXPECT_EQ(chip->control(), 0x17);
    EXPECT_EQ(chip->digit(1), 0x3F);
    EXPECT_EQ(chip->digit(2), 0x06);
    EXPECT_EQ(chip->digit(3), 0x5B);
    EXPECT_EQ(chip->digit(4), 0x4F);
    EXPECT_EQ(chip->pointer(), 5);
}

TEST_F(Saa1064ModelTest, OneRegisterAndTheWrapPastTheSpareSubaddresses) {
    write({0x02, 0x80});
    EXPECT_EQ(chip->digit(2), 0x80);
    EXPECT_EQ(chip->digit(1), 0x00);
    // Only bits 2:0 choose the register; from 4 the pointer runs 5, 6, 7, 0.
    write({0xFC, 0x11, 0xAA, 0xBB, 0xCC, 0x22});
    EXPECT_EQ(chip->digit(4), 0x11);
    EXPECT_EQ(chip->control(), 0x22);
    EXPECT_EQ(chip->digit(1), 0x00);
}

TEST_F(Saa1064ModelTest, TheFirstStatusReadShowsThePowerResetAndClearsIt) {
    EXPECT_EQ(bus.read(kAddress7, 1, true, false).data, std::vector<uint8_t>{0x80});
    EXPECT_EQ(bus.read(kAddress7, 1, true, false).data, std::vector<uint8_t>{0x00});
    write({0x00, 0x47});
    chip->powerUp();
    EXPECT_EQ(chip->control(), 0x00);
    EXPECT_EQ(bus.read(kAddress7, 1, true, false).data, std::vector<uint8_t>{0x80});
}

} // namespace
