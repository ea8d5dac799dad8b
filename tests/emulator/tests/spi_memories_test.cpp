// The SPI memory models behind the emulated adapter, driven by the adapter's
// SPI commands: status register, write enable, page wrap, the busy write
// cycle on virtual time, block protection, address bit 8 in the opcode, and
// the flash's programming, erases and identification.

#include "tests/emulator/adapter.h"
#include "tests/emulator/chips/spi_memories.h"
#include "tests/emulator/tests/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace emu {
namespace {

using test::Bytes;
using test::transact;

// Converts milliseconds into the units that `elapse` takes.
constexpr uint64_t kMs = 1'000'000;

// Rounds a frame's length up to 64-byte packets, so 64 gives 1 and 65 gives 2.
uint8_t packets(std::size_t length) {
    return static_cast<uint8_t>((length + 63) / 64);
}

class SpiChip : public testing::Test {
  protected:
    // Builds a new chip for each call, so loops that call `use` per case start from a fresh
    // memory.
    void use(SpiMemoryLayout layout) {
        chip = makeSpiMemory(std::move(layout));
        adapter.attachSpiSlave(chip);
    }
    // One chip-select frame of count bytes starting with mosi (cmdSPITransfer).
    Bytes clock(const Bytes& mosi, std::size_t count) {
        // The byte count goes out big-endian and may exceed `mosi.size()`. Byte 0 is patched to
        // the packet count once the whole frame is known, and a failed transact yields an empty
        // reply.
        Bytes frame{0, 0x61, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
        frame.insert(frame.end(), mosi.begin(), mosi.end());
        frame[0] = packets(frame.size());
        return transact(adapter, frame).value_or(Bytes{});
    }
    Bytes clock(const Bytes& mosi) { return clock(mosi, mosi.size()); }
    // The status byte is the second byte clocked back, after the opcode.
    uint8_t status() { return clock({0x05, 0xFF}).at(1); }
    void enable() { clock({0x06}); }
    // Write enable, then the write in a frame of its own (cmdSPIWriteWithOC).
    void writeWithEnable(const Bytes& bytes) {
        // The count covers only `bytes`, not the 0x06 write enable that comes first.
        Bytes frame{0, 0x63, static_cast<uint8_t>(bytes.size() >> 8),
                    static_cast<uint8_t>(bytes.size()), 0x06};
        frame.insert(frame.end(), bytes.begin(), bytes.end());
        frame[0] = packets(frame.size());
        ASSERT_EQ(transact(adapter, frame), (Bytes{0, 0}));
    }
    void elapseMs(uint64_t ms) {
        // Advancing time through the adapter's SPI bus is what ends busy write and erase cycles.
        adapter.withSpiBus([ms](SpiBus& bus) { bus.elapse(ms * kMs); });
    }

    Adapter adapter{0x2001, u"0001"};
    std::shared_ptr<SpiMemorySlave> chip;
};

TEST_F(SpiChip, EepromStatusRegisterFollowsWriteEnableAndStatusWrites) {
    use(spiEeprom(8192));
    EXPECT_EQ(status(), 0x00);
    enable();
    EXPECT_EQ(status(), 0x02) << "WEL";
    clock({0x04});
    EXPECT_EQ(status(), 0x00) << "WRDI clears WEL";
    // WRSR without WEL does nothing; with it only WPEN, BP1 and BP0 take.
    clock({0x01, 0xFF});
    EXPECT_EQ(status(), 0x00);
    enable();
    clock({0x01, 0xFF});
    EXPECT_EQ(chip->status() & 0x01, 0x01) << "a status write is a write cycle";
    elapseMs(5);
    // The status write took effect only after its 5 ms cycle: 0x80 | 0x08 | 0x04 = 0x8C, with all
    // other bits dropped.
    EXPECT_EQ(status(), 0x8C);
    EXPECT_EQ(chip->writeCycles(), 1);
}

TEST_F(SpiChip, EepromWriteWrapsInsideItsPageAndReadsRunOn) {
    use(spiEeprom(4096, 32));
    // Page size 32: bytes go to 0x1E and 0x1F, then wrap to 0x00 and 0x01.
    writeWithEnable({0x02, 0x00, 0x1E, 1, 2, 3, 4});
    elapseMs(5);
    EXPECT_EQ(chip->at(0x1E), 1);
    EXPECT_EQ(chip->at(0x1F), 2);
    EXPECT_EQ(chip->at(0x00), 3) << "past the page's end the address wraps to its start";
    EXPECT_EQ(chip->at(0x01), 4);
    // 0x20, the next page's first byte, stays erased, which confirms the wrap.
    EXPECT_EQ(chip->at(0x20), 0xFF);
    // A read runs on across the page.
    EXPECT_EQ(transact(adapter, {1, 0x62, 0, 3, 0, 3, 0x03, 0x00, 0x1F}), (Bytes{2, 0xFF, 0xFF}));
    // Without write enable nothing is stored and no cycle starts.
    clock({0x02, 0x00, 0x40, 0x55});
    // The write without WEL left 0x40 erased and started no second cycle.
    EXPECT_EQ(chip->at(0x40), 0xFF);
    EXPECT_EQ(chip->writeCycles(), 1);
}

TEST_F(SpiChip, EepromIsBusyForItsWriteCycleOnVirtualTime) {
    use(spiEeprom(256, 16, 5 * kMs));
    writeWithEnable({0x02, 0x10, 0xAB});
    EXPECT_TRUE(chip->busy());
    EXPECT_EQ(status() & 0x03, 0x01) << "WIP set, WEL cleared by the write";
    // While busy every command but the status read is ignored.
    EXPECT_EQ(clock({0x03, 0x10}, 3), (Bytes{0xFF, 0xFF, 0xFF}));
    // The enable is ignored too, so WEL stays clear, and `busyRefusals` counts this command and
    // the read.
    enable();
    EXPECT_EQ(status() & 0x02, 0);
    EXPECT_EQ(chip->busyRefusals(), 2);
    elapseMs(4);
    EXPECT_TRUE(chip->busy());
    // The cycle is 5 ms, so 4 ms leaves the chip busy and the fifth ends it.
    elapseMs(1);
    EXPECT_FALSE(chip->busy());
    EXPECT_EQ(status(), 0x00);
    // The first two bytes clock out while the opcode and address go in, so the stored byte arrives
    // third.
    EXPECT_EQ(clock({0x03, 0x10}, 3), (Bytes{0xFF, 0xFF, 0xAB}));
}

TEST_F(SpiChip, EepromBlockProtectGuardsTheUpperPart) {
    struct Case {
        uint8_t bp;
        std::size_t protectedFrom;
    };
    // BP 0x04 protects the top quarter from 768, 0x08 the top half from 512, and 0x0C all of the
    // 1024 bytes.
    for (const Case c : {Case{0x00, 1024}, Case{0x04, 768}, Case{0x08, 512}, Case{0x0C, 0}}) {
        SCOPED_TRACE(c.bp);
        // A write time of 0 means no time has to elapse between the writes in the loop.
        use(spiEeprom(1024, 16, 0));
        enable();
        clock({0x01, c.bp});
        EXPECT_EQ(chip->protectedFrom(), c.protectedFrom);
        for (const std::size_t address :
             {std::size_t{0}, std::size_t{767}, std::size_t{768}, std::size_t{1023}}) {
            writeWithEnable(
                {0x02, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), 0x5A});
            EXPECT_EQ(chip->at(address), address < c.protectedFrom ? 0x5A : 0xFF) << address;
        }
    }
}

TEST_F(SpiChip, The512BytePartTakesAddressBit8FromTheOpcode) {
    use(spiEeprom(512, 16, 0));
    ASSERT_EQ(chip->layout().addressBytes, 1u);
    // 0x0A is 0x02 with bit 0x08 set, so it carries A8 and the single address byte 0x20 becomes
    // 0x120.
    writeWithEnable({0x0A, 0x20, 0x11, 0x22}); // WRITE with A8 set: 0x120
    writeWithEnable({0x02, 0x20, 0x33});       // 0x020
    EXPECT_EQ(chip->at(0x120), 0x11);
    EXPECT_EQ(chip->at(0x121), 0x22);
    EXPECT_EQ(chip->at(0x020), 0x33);
    // 0x0B is the read opcode 0x03 with the same bit, so it reads 0x120 and 0x121.
    EXPECT_EQ(clock({0x0B, 0x20}, 4), (Bytes{0xFF, 0xFF, 0x11, 0x22}));
    EXPECT_EQ(clock({0x03, 0x20}, 3), (Bytes{0xFF, 0xFF, 0x33}));
}

TEST_F(SpiChip, EepromAddressWidthsBySize) {
    struct Case {
        std::size_t size, addressBytes;
    };
    for (const Case c : {Case{16, 1}, Case{256, 1}, Case{512, 1}, Case{1024, 2}, Case{65536, 2},
                         Case{131072, 3}, Case{1048576, 3}}) {
        SCOPED_TRACE(c.size);
        // One address byte up to 512 bytes, two up to 65536, three above that. 512 is the only
        // size that takes bit 8 from the opcode.
        EXPECT_EQ(spiEeprom(c.size).addressBytes, c.addressBytes);
        EXPECT_EQ(spiEeprom(c.size).opcodeAddressBit8, c.size == 512);
    }
}

TEST_F(SpiChip, FlashAnswersItsJedecIdentification) {
    use(spiFlash(16 * 1024 * 1024));
    EXPECT_EQ(clock({0x9F}, 4), (Bytes{0xFF, 0x5A, 0x40, 0x18}));
    use(spiFlash(2 * 1024 * 1024));
    // Only the last identification byte changes between the two sizes.
    EXPECT_EQ(clock({0x9F}, 4), (Bytes{0xFF, 0x5A, 0x40, 0x15}));
}

TEST_F(SpiChip, FlashProgrammingOnlyClearsBits) {
    use(spiFlash(2 * 1024 * 1024));
    writeWithEnable({0x02, 0x01, 0x00, 0x00, 0xF0, 0x0F});
    EXPECT_EQ(status() & 0x01, 0x01) << "page program busy";
    elapseMs(1);
    EXPECT_EQ(chip->at(0x10000), 0xF0);
    writeWithEnable({0x02, 0x01, 0x00, 0x00, 0x3C, 0xFF});
    elapseMs(1);
    // Programming ANDs new bits into old ones, so bits can only go from 1 to 0.
    EXPECT_EQ(chip->at(0x10000), 0x30) << "0xF0 & 0x3C";
    EXPECT_EQ(chip->at(0x10001), 0x0F) << "programming 0xFF changes nothing";
    // A page is 256 bytes: the last byte of a page wraps to its start.
    writeWithEnable({0x02, 0x00, 0x00, 0xFF, 0x11, 0x22});
    // Starting at 0xFF, the second byte wraps to 0x00 of the same 256-byte page, and 0x100 stays
    // erased.
    elapseMs(1);
    EXPECT_EQ(chip->at(0xFF), 0x11);
    EXPECT_EQ(chip->at(0x00), 0x22);
    EXPECT_EQ(chip->at(0x100), 0xFF);
}

TEST_F(SpiChip, FlashErasesTheirBlockAndStayBusyForTheirTime) {
    struct Case {
        uint8_t opcode;
        bool withAddress;
        std::size_t first, last; // the erased range
        uint64_t busyMs;
    };
    // The four times pair with the cases' `busyMs` values 40, 150 and 2000.
    const SpiFlashTimes times{1 * kMs, 40 * kMs, 150 * kMs, 2000 * kMs};
    // Address 0x013ABC lies in the 4 KiB range 0x13000..0x13FFF and the 64 KiB range
    // 0x10000..0x1FFFF. The two address-less opcodes clear all 2 MiB.
    const Case cases[] = {{0x20, true, 0x13000, 0x13FFF, 40},
                          {0xD8, true, 0x10000, 0x1FFFF, 150},
                          {0xC7, false, 0, 0x1FFFFF, 2000},
                          {0x60, false, 0, 0x1FFFFF, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        use(spiFlash(2 * 1024 * 1024, times));
        // Zeroing markers on both sides of each range makes an erase show up as 0xFF.
        for (const std::size_t a :
             {std::size_t{0}, std::size_t{0x12FFF}, std::size_t{0x13000}, std::size_t{0x13ABC},
              std::size_t{0x14000}, std::size_t{0x1FFFFF}})
            chip->set(a, 0x00);
        // Without write enable an erase does nothing.
        Bytes erase{c.opcode};
        if (c.withAddress) erase.insert(erase.end(), {0x01, 0x3A, 0xBC});
        clock(erase);
        EXPECT_EQ(chip->at(0x13ABC), 0x00);
        enable();
        clock(erase);
        EXPECT_TRUE(chip->busy());
        // One millisecond short of the erase time the chip is still busy, and the last millisecond
        // finishes it.
        elapseMs(c.busyMs - 1);
        EXPECT_EQ(status() & 0x01, 0x01);
        elapseMs(1);
        EXPECT_EQ(status(), 0x00) << "done, WEL cleared";
        for (const std::size_t a :
             {std::size_t{0}, std::size_t{0x12FFF}, std::size_t{0x13000}, std::size_t{0x13ABC},
              std::size_t{0x14000}, std::size_t{0x1FFFFF}}) {
            const bool erased = a >= c.first && a <= c.last;
            EXPECT_EQ(chip->at(a), erased ? 0xFF : 0x00) << std::hex << a;
        }
    }
}

} // namespace
} // namespace emu
