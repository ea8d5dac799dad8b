// The memory chip models on a bare bus: page wrap, write-cycle busy time,
// block-select addresses, the split part, RAM without limits.
#include "tests/emulator/chips/i2c_memories.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kMs = 1'000'000;

struct Bus {
    emu::I2cBus bus;
    std::vector<uint8_t> read(uint8_t address7, std::vector<uint8_t> sub, std::size_t count) {
        return bus.writeRead(address7, sub, address7, count, false).data;
    }
    uint8_t write(uint8_t address7, std::vector<uint8_t> bytes) {
        return bus.write(address7, bytes, true, false).status;
    }
};

TEST(MemoryChipModel, PageWriteWrapsInsideItsPage) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::smallEeprom(256, 8, 5 * kMs));
    b.bus.attach(0x50, chip->block(0));
    // Ten bytes from 0x06: two fit before the page end, the rest wrap to 0x00
    // and the last two land on the first two again.
    EXPECT_EQ(b.write(0x50, {0x06, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), emu::kStatusOk);
    EXPECT_EQ(chip->at(0x06), 9);
    EXPECT_EQ(chip->at(0x07), 10);
    EXPECT_EQ(chip->at(0x00), 3);
    EXPECT_EQ(chip->at(0x01), 4);
    EXPECT_EQ(chip->at(0x05), 8);
    EXPECT_EQ(chip->at(0x08), 0xFF); // the next page is untouched
}

TEST(MemoryChipModel, RefusesEverythingDuringTheWriteCycle) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::largeEeprom(4096, 32, 5 * kMs));
    b.bus.attach(0x50, chip->block(0));
    ASSERT_EQ(b.write(0x50, {0x00, 0x10, 0xAB}), emu::kStatusOk);
    EXPECT_TRUE(chip->busy());
    EXPECT_EQ(b.write(0x50, {0x00, 0x20, 0xCD}), emu::kStatusAddressNack);
    EXPECT_EQ(b.bus.writeRead(0x50, std::vector<uint8_t>{0x00, 0x10}, 0x50, 1, false).status,
              emu::kStatusAddressNack);
    b.bus.elapse(5 * kMs);
    EXPECT_FALSE(chip->busy());
    EXPECT_EQ(b.read(0x50, {0x00, 0x10}, 1), std::vector<uint8_t>{0xAB});
    EXPECT_EQ(chip->at(0x20), 0xFF);
    EXPECT_EQ(chip->writeCycles(), 1);
    EXPECT_EQ(chip->busyRefusals(), 2);
}

TEST(MemoryChipModel, SettingTheAddressStartsNoWriteCycle) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::largeEeprom(8192));
    b.bus.attach(0x50, chip->block(0));
    chip->set(0x1234 % 8192, 0x42);
    EXPECT_EQ(b.read(0x50, {0x12, 0x34}, 1), std::vector<uint8_t>{0x42}); // high bits ignored
    EXPECT_FALSE(chip->busy());
    EXPECT_EQ(chip->writeCycles(), 0);
}

TEST(MemoryChipModel, BlockSelectPartsAnswerAtOneAddressPerBlock) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::smallEeprom(2048));
    ASSERT_EQ(chip->blocks(), 8u);
    for (std::size_t k = 0; k < 8; ++k)
        b.bus.attach(static_cast<uint8_t>(0x50 + k), chip->block(k));
    EXPECT_EQ(b.write(0x53, {0xF3, 0x77}), emu::kStatusOk);
    EXPECT_EQ(chip->at(3 * 256 + 0xF3), 0x77);
    b.bus.elapse(10 * kMs);
    // A read runs on inside its block and wraps there.
    chip->set(3 * 256, 0x11);
    EXPECT_EQ(b.read(0x53, {0xFF}, 2), (std::vector<uint8_t>{0xFF, 0x11}));
    // The chip is busy as a whole, whichever block was written.
    EXPECT_EQ(b.write(0x50, {0x00, 0x01}), emu::kStatusOk);
    EXPECT_EQ(b.write(0x57, {0x00, 0x01}), emu::kStatusAddressNack);
}

TEST(MemoryChipModel, SplitPartHasTwoHalvesAtSAndSWithBit3) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::splitEeprom());
    b.bus.attach(0x50, chip->block(0));
    b.bus.attach(0x54, chip->block(1));
    EXPECT_EQ(b.write(0x54, {0x1A, 0xBC, 0x5A}), emu::kStatusOk);
    EXPECT_EQ(chip->at(0x9ABC), 0x5A);
    b.bus.elapse(5 * kMs);
    // Within a half the address has 15 bits.
    EXPECT_EQ(b.read(0x54, {0x9A, 0xBC}, 1), std::vector<uint8_t>{0x5A});
    EXPECT_EQ(b.read(0x50, {0x1A, 0xBC}, 1), std::vector<uint8_t>{0xFF});
}

TEST(MemoryChipModel, RamHasNoPageLimitAndNoBusyTime) {
    Bus b;
    auto chip = emu::MemoryChip::make(emu::largeRam(4096));
    b.bus.attach(0x50, chip->block(0));
    std::vector<uint8_t> frame{0x0F, 0xFE};
    for (int i = 0; i < 300; ++i)
        frame.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(b.write(0x50, frame), emu::kStatusOk);
    EXPECT_FALSE(chip->busy());
    EXPECT_EQ(chip->at(0xFFE), 0);
    EXPECT_EQ(chip->at(0xFFF), 1);
    EXPECT_EQ(chip->at(0x000), 2); // wraps at the end of the memory
    EXPECT_EQ(chip->at(0x129), 43);
    EXPECT_EQ(b.write(0x50, {0x00, 0x00, 0x99}), emu::kStatusOk);
    EXPECT_EQ(chip->writeCycles(), 0);
}

} // namespace
