// The library-only commands, the SPI commands, 10-bit addressing and the
// two-byte sub-address memory, driven through the adapter's USB side.

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/spi_memory_slave.h"
#include "tests/emulator/tests/test_support.h"
#include "tests/emulator/word_address_memory.h"

#include <gtest/gtest.h>

#include <memory>

namespace emu {
namespace {

using test::Bytes;
using test::transact;

// Builds a register file of count registers, all zero at power-on, for tests that only need
// something to store and return bytes.
std::shared_ptr<RegisterFileSlave> registers(std::size_t count) {
    RegisterFileLayout layout;
    layout.powerOn.assign(count, 0);
    return std::make_shared<RegisterFileSlave>(layout);
}

TEST(EmuWriteRepWrite, WritesBothSlavesWithARepeatedStart) {
    Adapter adapter;
    const auto first = registers(8);
    const auto second = registers(8);
    adapter.attachSlave(0x20, first);
    adapter.attachSlave(0x21, second);
    // After the packet count and command byte, each slave has a block: a two-byte count, the 8-bit
    // address byte (0x40 for 0x20, 0x42 for 0x21), then that many data bytes, here a register and
    // a value; a reply of 0 means both writes were acknowledged.
    const auto reply = transact(adapter, {1, 0x30, 0, 2, 0x40, 1, 0x11, 0, 2, 0x42, 3, 0x33});
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, Bytes{0});
    EXPECT_EQ(first->stored(1), 0x11);
    EXPECT_EQ(second->stored(3), 0x33);
}

TEST(EmuWriteRepWrite, ReportsTheNackOfEitherSlaveAndRejectsShortFrames) {
    Adapter adapter;
    adapter.attachSlave(0x20, registers(4));
    // 0x50 (slave 0x21) has no chip here, so the reply is 1 whether the NACK falls in the first
    // block or the second.
    EXPECT_EQ(transact(adapter, {1, 0x30, 0, 1, 0x40, 0, 0, 1, 0x50, 0}), Bytes{1});
    EXPECT_EQ(transact(adapter, {1, 0x30, 0, 1, 0x50, 0, 0, 1, 0x40, 0}), Bytes{1});
    // The second block is one byte short of its count.
    EXPECT_EQ(transact(adapter, {1, 0x30, 0, 1, 0x40, 0, 0, 2, 0x40, 0}), std::nullopt);
    // Only the malformed frame is expected to be logged as a problem.
    EXPECT_FALSE(adapter.problems().empty());
}

TEST(EmuTenBit, WriteThenRepeatedStartReadReachesTheSlave) {
    Adapter adapter;
    const auto chip = registers(16);
    chip->set(5, 0x5A);
    chip->set(6, 0x6B);
    ASSERT_TRUE(adapter.attachTenBitSlave(0x2A5, chip));
    // H = F0 | (2 << 1) = F4; then A5, the register byte.
    EXPECT_EQ(transact(adapter, {1, 0x40, 0, 2, 0, 2, 0xF4, 0xF5, 0xA5, 5}),
              (Bytes{0, 0x5A, 0x6B}));
    // The same ten-bit address through the write command puts 0x77 in register 9.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 3, 0xF4, 0xA5, 9, 0x77}), Bytes{0});
    EXPECT_EQ(chip->stored(9), 0x77);
    // Another low byte: nobody answers the second address byte.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 3, 0xF4, 0xA6, 9, 0x77}), Bytes{2});
    // A read of 11110xx1 with no write before it is not acknowledged.
    EXPECT_EQ(transact(adapter, {1, 0x20, 0, 1, 0xF5}), (Bytes{1, 0xFF}));
}

TEST(EmuWordAddressMemory, TwoByteSubaddressSelectsTheCell) {
    Adapter adapter;
    // A memory of 0x1000 cells, addressed by two sub-address bytes with the high byte first.
    const auto memory = std::make_shared<WordAddressMemory>(0x1000);
    adapter.attachSlave(0x50, memory);
    // Sub-address 0x01 0x23 selects 0x123, and the second data byte goes on to 0x124.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 4, 0xA0, 0x01, 0x23, 0xAB, 0xCD}), Bytes{0});
    EXPECT_EQ(memory->at(0x123), 0xAB);
    EXPECT_EQ(memory->at(0x124), 0xCD);
    // This frame has a write count of 2 and a read count of 3; the read runs 0x123, 0x124, then
    // 0x125, which was never written and reads 0xFF.
    EXPECT_EQ(transact(adapter, {1, 0x40, 0, 2, 0, 3, 0xA0, 0xA1, 0x01, 0x23}),
              (Bytes{0, 0xAB, 0xCD, 0xFF}));
    // The address wraps at the end of the memory.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 4, 0xA0, 0x0F, 0xFF, 1, 2}), Bytes{0});
    // Writing from 0xFFF puts the first byte in the last cell and the second byte in cell 0.
    EXPECT_EQ(memory->at(0xFFF), 1);
    EXPECT_EQ(memory->at(0), 2);
}

class EmuSpi : public testing::Test {
  protected:
    // SetUp gives every test a new 256-byte memory with a one-byte address and 16-byte pages,
    // attached as the adapter's SPI slave.
    void SetUp() override {
        SpiMemoryLayout layout;
        layout.size = 256;
        layout.addressBytes = 1;
        layout.pageSize = 16;
        memory = std::make_shared<SpiMemorySlave>(layout);
        adapter.attachSpiSlave(memory);
    }
    Adapter adapter;
    std::shared_ptr<SpiMemorySlave> memory;
};

TEST_F(EmuSpi, WriteWithOpcodeProgramsAndTransferReadsBack) {
    // Write enable alone, then WRITE 0x20 with two bytes.
    EXPECT_EQ(transact(adapter, {1, 0x63, 0, 4, 0x06, 0x02, 0x20, 0x55, 0x66}), (Bytes{0, 0}));
    EXPECT_EQ(memory->at(0x20), 0x55);
    EXPECT_EQ(memory->at(0x21), 0x66);
    // The write enable is cleared again once the WRITE has run, so the next write needs its own
    // 0x06.
    EXPECT_FALSE(memory->writeEnabled());
    // Transfer: READ 0x20 supplied, five bytes clocked; data from index 2.
    EXPECT_EQ(transact(adapter, {1, 0x61, 0, 5, 0x03, 0x20}),
              (Bytes{0xFF, 0xFF, 0x55, 0x66, 0xFF}));
    // Write-then-read: only the bytes read come back.
    EXPECT_EQ(transact(adapter, {1, 0x62, 0, 2, 0, 2, 0x03, 0x20}), (Bytes{0x55, 0x66}));
}

TEST_F(EmuSpi, WriteNeedsWriteEnableAndAnswersOneByte) {
    // Without a write enable the WRITE is still answered with 0 but the cell keeps its erased
    // value, 0xFF.
    EXPECT_EQ(transact(adapter, {1, 0x60, 0, 3, 0x02, 0x10, 0x99}), Bytes{0});
    EXPECT_EQ(memory->at(0x10), 0xFF);
    EXPECT_EQ(transact(adapter, {1, 0x60, 0, 1, 0x06}), Bytes{0});
    EXPECT_TRUE(memory->writeEnabled());
    // Opcode 0x05 is clocked with one more byte, and the memory's answer, 0x02, comes back in that
    // second byte.
    EXPECT_EQ(transact(adapter, {1, 0x61, 0, 2, 0x05}), (Bytes{0xFF, 0x02}));
    EXPECT_EQ(transact(adapter, {1, 0x60, 0, 3, 0x02, 0x10, 0x99}), Bytes{0});
    EXPECT_EQ(memory->at(0x10), 0x99);
    // Every opcode received is recorded in order, including the first WRITE that was ignored.
    EXPECT_EQ(memory->opcodes(), (Bytes{0x02, 0x06, 0x05, 0x02}));
}

TEST_F(EmuSpi, ConfigurationAndClockCodes) {
    // Setting the configuration byte gets no reply; reading it back returns the byte followed by
    // 0.
    EXPECT_EQ(transact(adapter, {1, 0x65, 0xDD}), std::nullopt);
    EXPECT_EQ(transact(adapter, {1, 0x66}), (Bytes{0xDD, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x64, 2}), std::nullopt);
    EXPECT_EQ(adapter.spiClockCode(), 2);
    // After clock code 2 the first byte of the configuration reply reads 0xDE instead of 0xDD.
    EXPECT_EQ(transact(adapter, {1, 0x66}), (Bytes{0xDE, 0}));
    // 6 MHz has no value in the clock field.
    EXPECT_EQ(transact(adapter, {1, 0x64, 4}), std::nullopt);
    // Code 4 is stored and reported by spiClockCode, but the configuration reply keeps 0xDE.
    EXPECT_EQ(adapter.spiClockCode(), 4);
    EXPECT_EQ(transact(adapter, {1, 0x66}), (Bytes{0xDE, 0}));
}

TEST_F(EmuSpi, MalformedFramesAreLoggedNotRun) {
    // More MOSI bytes than clocked, a count the frame does not hold, a wrong
    // packet count.
    EXPECT_EQ(transact(adapter, {1, 0x61, 0, 1, 0x03, 0x20}), std::nullopt);
    EXPECT_EQ(transact(adapter, {1, 0x60, 0, 3, 0x06}), std::nullopt);
    EXPECT_EQ(transact(adapter, {1, 0x62, 0, 2, 0}), std::nullopt);
    EXPECT_EQ(transact(adapter, {2, 0x60, 0, 1, 0x06}), std::nullopt);
    // Each of the four frames adds one problem, and none reached the memory, so no opcode was
    // recorded.
    EXPECT_EQ(adapter.problems().size(), 4u);
    EXPECT_TRUE(memory->opcodes().empty());
}

TEST(EmuLibraryCommands, GpioLinesSwitchesAndConfiguration) {
    Adapter adapter;
    // Only the configuration command echoes its byte; the output, enable and disable commands send
    // no reply.
    EXPECT_EQ(transact(adapter, {1, 0x85, 0x3C}), Bytes{0x3C});
    EXPECT_EQ(adapter.spiGpioConfiguration(), 0x3C);
    EXPECT_EQ(transact(adapter, {1, 0x8A, 0x28}), std::nullopt);
    EXPECT_EQ(adapter.spiGpioOutput(), 0x28);
    EXPECT_EQ(transact(adapter, {1, 0x8E, 0x0C}), std::nullopt);
    EXPECT_EQ(adapter.i2cGpioOutput(), 0x0C);
    // Inputs are set from the test side and come back on the two read commands.
    adapter.setSpiGpioInput(0x24);
    adapter.setI2cGpioInput(0x08);
    EXPECT_EQ(transact(adapter, {1, 0x8B}), Bytes{0x24});
    EXPECT_EQ(transact(adapter, {1, 0x8F}), Bytes{0x08});
    EXPECT_EQ(transact(adapter, {1, 0x88}), std::nullopt);
    EXPECT_FALSE(adapter.spiEnabled());
    EXPECT_EQ(transact(adapter, {1, 0x89}), std::nullopt);
    EXPECT_TRUE(adapter.spiEnabled());
    EXPECT_EQ(transact(adapter, {1, 0x8C}), std::nullopt);
    EXPECT_FALSE(adapter.i2cEnabled());
    EXPECT_EQ(transact(adapter, {1, 0x8D}), std::nullopt);
    EXPECT_TRUE(adapter.i2cEnabled());
    // None of these commands is expected to log a problem.
    EXPECT_TRUE(adapter.problems().empty());
}

} // namespace
} // namespace emu
