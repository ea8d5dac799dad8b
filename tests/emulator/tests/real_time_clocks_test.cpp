// The PCF8563 model on the bus: the pointer's wrap, unused bits, the flags
// that only a 0 clears, and the calendar running on virtual time.
#include "tests/emulator/chips/real_time_clocks.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint64_t kSecond = 1'000'000'000;

class Pcf8563Model : public ::testing::Test {
  protected:
    void SetUp() override { bus.attach(0x51, chip); }
    Bytes read(uint8_t reg, std::size_t count) {
        return bus.writeRead(0x51, Bytes{reg}, 0x51, count, false).data;
    }
    void write(Bytes bytes) { bus.write(0x51, bytes, true, false); }

    emu::I2cBus bus;
    std::shared_ptr<emu::Pcf8563> chip = emu::makePcf8563();
};

TEST_F(Pcf8563Model, PointerWrapsFromTheLastRegisterToTheFirst) {
    write({0x0E, 0x02, 0x7F, 0x08, 0x00});
    EXPECT_EQ(chip->stored(0x0E), 0x02);
    EXPECT_EQ(chip->stored(0x0F), 0x7F);
    EXPECT_EQ(chip->stored(0x00), 0x08);
    EXPECT_EQ(chip->stored(0x01), 0x00);
    EXPECT_EQ(read(0x0F, 3), (Bytes{0x7F, 0x08, 0x00}));
    EXPECT_EQ(read(0x00, 17).size(), 17u);
    EXPECT_EQ(chip->pointer(), 1u);
}

TEST_F(Pcf8563Model, UnusedBitsReadAsTheyStand) {
    chip->set(0x00, 0x08 | 0x47); // bits 6 and 2..0 are unused
    chip->set(0x04, 0xD5);        // hours 15 with both unused bits set
    EXPECT_EQ(read(0x00, 1), (Bytes{0x4F}));
    EXPECT_EQ(read(0x04, 1), (Bytes{0xD5}));
}

TEST_F(Pcf8563Model, FlagsClearOnlyByWritingZero) {
    chip->set(0x01, 0x0C); // AF and TF
    write({0x01, 0x1F});
    EXPECT_EQ(chip->stored(1), 0x1F);
    write({0x01, 0x17}); // AF cleared, TF kept
    EXPECT_EQ(chip->stored(1), 0x17);
    write({0x01, 0x00});
    EXPECT_EQ(chip->stored(1), 0x00);
    write({0x01, 0x0C}); // a 1 does not set a flag
    EXPECT_EQ(chip->stored(1), 0x00);
}

TEST_F(Pcf8563Model, CalendarRunsOnVirtualTime) {
    // 31 Dec 99, 23:59:58, Saturday, century bit set; VL and unused bits kept.
    write({0x02, 0xD8, 0x59, 0x23, 0x31, 0x06, 0x92, 0x99});
    bus.elapse(kSecond);
    EXPECT_EQ(read(0x02, 1), (Bytes{0xD9}));
    bus.elapse(kSecond);
    EXPECT_EQ(read(0x02, 7), (Bytes{0x80, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}));
    // February of a leap year has 29 days.
    write({0x02, 0x59, 0x59, 0x23, 0x28, 0x01, 0x02, 0x24});
    bus.elapse(kSecond);
    EXPECT_EQ(read(0x05, 3), (Bytes{0x29, 0x02, 0x02}));
    // STOP holds the clock.
    write({0x00, 0x28});
    bus.elapse(5 * kSecond);
    EXPECT_EQ(read(0x02, 1), (Bytes{0x00}));
}

TEST_F(Pcf8563Model, AlarmAndTimerSetTheirFlags) {
    write({0x02, 0x59, 0x29, 0x07, 0x15});
    write({0x09, 0x30, 0x80, 0x80, 0x80}); // minute alarm at 30
    bus.elapse(kSecond);
    EXPECT_EQ(chip->stored(1) & 0x08, 0x08);
    // Timer at 1 Hz from 3: TF after three seconds, then it starts again.
    write({0x01, 0x00});
    write({0x0E, 0x82, 0x03});
    bus.elapse(2 * kSecond);
    EXPECT_EQ(read(0x0F, 1), (Bytes{0x01}));
    EXPECT_EQ(chip->stored(1) & 0x04, 0x00);
    bus.elapse(kSecond);
    EXPECT_EQ(chip->stored(1) & 0x04, 0x04);
    EXPECT_EQ(chip->stored(0x0F), 0x03);
}

} // namespace
