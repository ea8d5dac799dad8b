// The SPI frames and configuration byte, the SPI program's status texts, its
// clock table and its pipe table, as pure code.

#include "common/adapter/spi_frames.h"
#include "common/adapter/status.h"
#include "spi/core/adapters.h"
#include "spi/core/spi_config.h"
#include "tests/spi/bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Copies any container with begin and end into Bytes, so the results of setFrequency, configure
// and frames::simple compare with Bytes literals.
template <typename C> Bytes bytes(const C& c) {
    return Bytes(c.begin(), c.end());
}

// Each frame reads as packet count, command byte, a 16-bit count with its high byte first, then
// the data: {0x06} becomes 0x01, 0x60, 0x00, 0x01, 0x06.
TEST(SpiFrames, EachCommandByteByByte) {
    EXPECT_EQ(spi_frames::write(Bytes{0x06}), (Bytes{0x01, 0x60, 0x00, 0x01, 0x06}));
    EXPECT_EQ(spi_frames::write(Bytes{0x01, 0x8C}), (Bytes{0x01, 0x60, 0x00, 0x02, 0x01, 0x8C}));
    // The read primitive supplies opcode and address and clocks N + 2 bytes.
    EXPECT_EQ(spi_frames::transfer(Bytes{0x03, 0x00}, 258),
              (Bytes{0x01, 0x61, 0x01, 0x02, 0x03, 0x00}));
    // writeRead carries two 16-bit counts ahead of the data, bytes written and then bytes read: 4
    // is 0x00 0x04 and 256 is 0x01 0x00.
    EXPECT_EQ(spi_frames::writeRead(Bytes{0x03, 0x01, 0x02, 0x03}, 4, 256),
              (Bytes{0x01, 0x62, 0x00, 0x04, 0x01, 0x00, 0x03, 0x01, 0x02, 0x03}));
    // The count may cover fewer of the bytes carried, never more.
    EXPECT_EQ(spi_frames::writeRead(Bytes{0x03, 0x01, 0x00}, 2, 1),
              (Bytes{0x01, 0x62, 0x00, 0x02, 0x00, 0x01, 0x03, 0x01, 0x00}));
    // The count of a write with opcode leaves the opcode byte out.
    EXPECT_EQ(spi_frames::writeWithOpcode(0x06, concat({0x02, 0x20}, counting(16, 0xA0))),
              concat({0x01, 0x63, 0x00, 0x12, 0x06, 0x02, 0x20}, counting(16, 0xA0)));
    // The setting frames carry their one argument byte with no count, and the configuration query
    // is the command byte alone.
    EXPECT_EQ(bytes(spi_frames::setFrequency(2)), (Bytes{0x01, 0x64, 0x02}));
    EXPECT_EQ(bytes(spi_frames::configure(0xD8)), (Bytes{0x01, 0x65, 0xD8}));
    EXPECT_EQ(bytes(frames::simple(cmdGetSPIConfig)), (Bytes{0x01, 0x66}));
}

// The first byte is the frame length rounded up to 64-byte packets. write adds four header bytes,
// so 61 data bytes make 65 bytes and two packets, while 60 make exactly 64 and stay at one.
TEST(SpiFrames, PacketCountIsThePacketsTheFrameFills) {
    // A frame of whole packets claims exactly those packets: the adapter would
    // wait for one more that never comes.
    struct Case {
        std::size_t data;
        std::size_t length;
        uint8_t packets;
    };
    for (const Case c : {Case{1, 5, 1}, Case{59, 63, 1}, Case{60, 64, 1}, Case{61, 65, 2},
                         Case{124, 128, 2}, Case{125, 129, 3}, Case{251, 255, 4}}) {
        SCOPED_TRACE(c.data);
        const Bytes f = spi_frames::write(counting(c.data));
        ASSERT_EQ(f.size(), c.length);
        EXPECT_EQ(f[0], c.packets);
    }
    // SPI_WriteArrayOC's frame: N + 7 bytes.
    EXPECT_EQ(spi_frames::writeWithOpcode(6, counting(59))[0], 1) << "64 bytes";
    EXPECT_EQ(spi_frames::writeWithOpcode(6, counting(60))[0], 2) << "65 bytes";
    // transfer carries its MOSI bytes after the same four-byte header: 124 give 128 bytes and two
    // packets, 125 give 129 and three.
    EXPECT_EQ(spi_frames::transfer(counting(124), 124)[0], 2) << "128 bytes";
    EXPECT_EQ(spi_frames::transfer(counting(125), 125)[0], 3) << "129 bytes";
}

// Every refusal returns an empty frame rather than a shortened one.
TEST(SpiFrames, CountsThatDoNotFitAreRefused) {
    // Counts are 16-bit: 0xFFFF is the largest clocked count accepted, and 0x10000 is refused.
    EXPECT_TRUE(spi_frames::transfer(Bytes{0x03, 0x00}, 0x10000).empty());
    EXPECT_FALSE(spi_frames::transfer(Bytes{0x03, 0x00}, 0xFFFF).empty());
    EXPECT_TRUE(spi_frames::transfer(Bytes{0x03, 0x00}, 1).empty())
        << "more MOSI bytes than clocked";
    // A transfer with no MOSI bytes at all is refused as well.
    EXPECT_TRUE(spi_frames::transfer(Bytes{}, 4).empty());
    // Like transfer, writeRead refuses a write count above the bytes it carries.
    EXPECT_TRUE(spi_frames::writeRead(Bytes{0x03, 0x00}, 3, 1).empty());
    EXPECT_TRUE(spi_frames::writeRead(Bytes{0x03}, 1, 0x10000).empty());
    EXPECT_TRUE(spi_frames::write(Bytes(0x10000, 0)).empty());
    EXPECT_TRUE(spi_frames::writeWithOpcode(6, Bytes(0x10000, 0)).empty());
}

// For every mode and clock code, bits 0xD0 stay set and 0x20 stays clear, and modeOf and
// clockCodeOf give back what went in, except that code 4 reads back as 0.
TEST(SpiConfiguration, ClockAndModeKeepToTheirOwnBits) {
    for (int mode = 0; mode < 4; ++mode) {
        for (const uint8_t code : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " clock " << int(code));
            const uint8_t b = spi_frames::configurationByte(mode, code);
            EXPECT_EQ(b & 0xD0, 0xD0);
            EXPECT_EQ(b & 0x20, 0);
            EXPECT_EQ(spi_frames::modeOf(b), mode);
            EXPECT_EQ(spi_frames::clockCodeOf(b), code == 4 ? 0 : code);
        }
    }
    // 125 kHz leaves the mode alone; mode 3 is 0xDC plus the clock field.
    EXPECT_EQ(spi_frames::configurationByte(0, spi_frames::clock125kHz), 0xD3);
    // The mode sits in bits 2-3 and the clock code in bits 0-1: mode 3 is 0x0C and 1 MHz is 1, so
    // 0xD0 | 0x0C | 1 = 0xDD.
    EXPECT_EQ(spi_frames::configurationByte(3, spi_frames::clock1MHz), 0xDD);
    // Mode 2 as 0x08 and 250 kHz as 2 give 0xD0 | 0x08 | 2 = 0xDA.
    EXPECT_EQ(spi_frames::configurationByte(2, spi_frames::clock250kHz), 0xDA);
    // A read-back of 0x0D: 1 MHz, mode 3.
    EXPECT_EQ(spi_frames::clockCodeOf(0x0D), spi_frames::clock1MHz);
    EXPECT_EQ(spi_frames::modeOf(0x0D), 3);
}

// Rows run from the fastest clock to the slowest; the status texts write KHz where the menu items
// write kHz.
TEST(SpiConfiguration, ClockTable) {
    const auto choices = serevo::clockChoices();
    ASSERT_EQ(choices.size(), 5u);
    const char* items[] = {"6 MHz", "4 MHz", "1 MHz", "250 kHz", "125 kHz"};
    const uint8_t codes[] = {4, 0, 1, 2, 3};
    const char* texts[] = {"6 MHz", "4 MHz", "1 MHz", "250 KHz", "125 KHz"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(choices[i].item, items[i]);
        EXPECT_EQ(choices[i].code, codes[i]);
        EXPECT_STREQ(choices[i].statusText, texts[i]);
    }
    // Read-back codes 0-3 select buttons 1-4; 6 MHz is never selected.
    for (uint8_t code = 0; code < 4; ++code)
        EXPECT_EQ(serevo::frequencyIndexOf(code), code + 1);
    // The 6 MHz code has no button index, and clockStatusText gives it only an empty string.
    EXPECT_EQ(serevo::frequencyIndexOf(4), std::nullopt);
    EXPECT_EQ(serevo::clockStatusText(2), QStringLiteral("250 KHz"));
    EXPECT_EQ(serevo::clockStatusText(4), QString());
}

// Walks all 256 codes: each code in the table must give its colour and text, and every other code
// no text at all; the count of 18 catches a row the loop never reached.
TEST(SerevoStatusTexts, TheTableAndNothingElse) {
    struct Row {
        uint8_t code;
        const char* colour;
        const char* text;
    };
    const Row table[] = {{0, "clGreen", "Transmission successful"},
                         {1, "clRed", "Address not acknowledged"},
                         {2, "clRed", "Data not acknowledged"},
                         {3, "clRed", "Read acknowledge corrupted"},
                         {4, "clRed", "SCL/SDA stuck low"},
                         {7, "clRed", "Arbitration Lost"},
                         {8, "clRed", "I²C Time-Out"},
                         {64, "clGreen", "Write and Verify Successful"},
                         {65, "clGreen", "Verification Successful"},
                         {72, "clRed", "Invalid Text File"},
                         {73, "clRed", "Verification not completed"},
                         {74, "clGreen", "SPI Transmission Complete"},
                         {114, "clRed", "Device Driver not running"},
                         {117, "clRed", "System Registry Error"},
                         {128, "clRed", "SCL stuck low"},
                         {153, "clRed", "Verification Error"},
                         {170, "clRed", "No Hardware Connected"},
                         {255, "clRed", "Hardware Not Detected"}};
    int rows = 0;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::optional<StatusText> t = spiStatusText(static_cast<uint8_t>(code));
        const Row* row = nullptr;
        for (const Row& r : table)
            if (r.code == code) row = &r;
        if (!row) {
            EXPECT_FALSE(t.has_value());
            continue;
        }
        ++rows;
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->colour, row->colour);
        EXPECT_EQ(t->text, row->text);
    }
    EXPECT_EQ(rows, 18);
}

// out and in are seeded with 7 and 0x87, which no table row yields, so a product that
// pipesForProduct leaves alone shows through unchanged.
TEST(SerevoPipes, ByProductAndOthersKeepThePair) {
    struct Case {
        uint32_t product, out, in;
    };
    const Case cases[] = {{0x1000, 2, 0x82},
                          {0x2001, 2, 0x82},
                          {0xF297, 2, 0x82},
                          {0xF298, 2, 0x82},
                          {0xF299, 2, 0x82},
                          {0x2003, 3, 0x83},
                          {0x2004, 3, 0x83},
                          {0x2005, 3, 0x83},
                          {0x200C, 3, 0x83},
                          // not in the table: the pair chosen before stays
                          {0x2002, 7, 0x87},
                          {0x2006, 7, 0x87},
                          {0x2009, 7, 0x87},
                          {0x0FFF, 7, 0x87}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.product);
        uint32_t out = 7;
        uint32_t in = 0x87;
        adapter::pipesForProduct(c.product, out, in, serevo::kSerevoPipes);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(in, c.in);
    }
}

} // namespace
