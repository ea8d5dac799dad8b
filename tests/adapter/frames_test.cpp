/*
 * Tests the adapter's byte-level helpers by comparing their output with exact expected values.
 * They cover the frames built for I2C byte and array transfers and simple commands, the number of
 * 64-byte packets a frame takes, and the text and colour for each status value. They also cover
 * the pipe pair chosen from a product id and the serial number taken from a USB string descriptor.
 * A change to any frame layout shows up as a failing byte.
 */
#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "common/adapter/status.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any container with begin and end into a vector, so fixed-size frames compare with vector
// literals.
template <typename C> Bytes bytes(const C& c) {
    return Bytes(c.begin(), c.end());
}

TEST(Frames, FixedFramesCarryTheirExactBytes) {
    // The write-byte frame sends address 0xC1 as 0xC0, while the array write at 586 keeps it as
    // given.
    EXPECT_EQ(bytes(frames::i2cWriteByte(0xC1, 0x02, 0x55)),
              (Bytes{0x01, 0x00, 0x00, 0x02, 0xC0, 0x02, 0x55}));
    // Both 0x40 and 0x41 give the pair 0x40, 0x41, so the low address bit does not change a read
    // frame.
    EXPECT_EQ(bytes(frames::i2cReadByte(0x40, 0x00)),
              (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x00}));
    EXPECT_EQ(bytes(frames::i2cReadByte(0x41, 0x07)),
              (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x07}));
    // The count 300 goes out high byte first as 0x01, 0x2C (0x012C = 300).
    EXPECT_EQ(bytes(frames::i2cReadArray(0xA0, 0x10, 300)),
              (Bytes{0x01, 0x40, 0x00, 0x01, 0x01, 0x2C, 0xA0, 0xA1, 0x10}));
    EXPECT_EQ(bytes(frames::setI2CFrequency(20, 60)), (Bytes{0x01, 0x90, 20, 60}));
    EXPECT_EQ(bytes(frames::ignoreAck(true)), (Bytes{0x01, 0x43, 0x01}));
    EXPECT_EQ(bytes(frames::simple(cmdGetHardwareInfo)), (Bytes{0x01, 0xF7}));
}

TEST(Frames, WriteArrayLayoutAndPacketCount) {
    struct Case {
        uint16_t numBytes;
        size_t frameLength;
        uint8_t packetCount;
    };
    // A frame is six bytes longer than its data, and byte 0 counts its 64-byte packets. For
    // example, 58 bytes make a 64-byte frame in one packet, 59 bytes make 65 bytes in two, and 495
    // bytes make 501 in eight.
    const Case cases[] = {{1, 7, 1},     {14, 20, 1},   {58, 64, 1},   {59, 65, 2},
                          {122, 128, 2}, {123, 129, 3}, {257, 263, 5}, {495, 501, 8}};
    const Bytes data(600, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numBytes);
        const Bytes frame = frames::i2cWriteArray(0xC1, 0x80, c.numBytes, data);
        ASSERT_EQ(frame.size(), c.frameLength);
        EXPECT_EQ(frame[0], c.packetCount);
        EXPECT_EQ(frame[0], frames::packetCount(static_cast<uint32_t>(frame.size())));
        EXPECT_EQ(frame[1], 0x00);
        EXPECT_EQ(frame[2], c.numBytes >> 8);
        EXPECT_EQ(frame[3], c.numBytes & 0xFF);
        EXPECT_EQ(frame[4], 0xC1) << "the address goes out as given";
        EXPECT_EQ(frame[5], 0x80);
    }
}

TEST(Frames, WriteArrayCopiesTheCallersBytesInOrder) {
    const Bytes data{0x11, 0x22, 0x33};
    EXPECT_EQ(frames::i2cWriteArray(0xC0, 0x02, 3, data),
              (Bytes{0x01, 0x00, 0x00, 0x03, 0xC0, 0x02, 0x11, 0x22, 0x33}));
}

TEST(Frames, WriteArrayRefusesWhatDoesNotFit) {
    const Bytes data(600, 0);
    // 496 is one more than the largest count the layout cases accept.
    EXPECT_TRUE(frames::i2cWriteArray(0xC0, 0, 496, data).empty());
    EXPECT_TRUE(frames::i2cWriteArray(0xC0, 0, 0xFFFF, data).empty());
    EXPECT_TRUE(frames::i2cWriteArray(0xC0, 0, 10, Bytes(9, 0)).empty())
        << "a buffer shorter than the count is never read past";
}

TEST(Frames, PacketCountIsTheNumberOf64BytePackets) {
    // The count is the length divided by 64, rounded up: 64 gives 1, 65 gives 2 and 129 gives 3.
    const std::pair<uint32_t, uint8_t> cases[] = {{2, 1},   {64, 1},  {65, 2},
                                                  {128, 2}, {129, 3}, {501, 8}};
    for (auto [length, packets] : cases)
        EXPECT_EQ(frames::packetCount(length), packets) << length;
}

TEST(StatusTexts, EveryListedValueHasItsTextAndColour) {
    struct Case {
        uint8_t status;
        const char* colour;
        const char* text;
    };
    // Texts are compared exactly, including the leading and trailing spaces some of them carry.
    const Case cases[] = {
        {0, "clGreen", "Transmission successful"},
        {1, "clRed", "Address not acknowledged"},
        {2, "clRed", "Data not acknowledged"},
        {3, "clRed", "Read acknowledge corrupted"},
        {4, "clRed", "SCL/SDA stuck low"},
        {7, "clRed", "Arbitration Lost"},
        {8, "clRed", "I²C Time-Out"},
        {9, "clRed", "I²C Time-Out with no START"},
        {11, "clRed", "Message sent with no Ack"},
        {64, "clWhite", "Write and Verify Successful"},
        {65, "clGreen", "Verification Successful"},
        {72, "clRed", "Invalid Text File"},
        {80, "clGreen", " Data sent to GPIO "},
        {81, "clGreen", " GPIO Configured "},
        {82, "clGreen", " Data received from GPIO "},
        {96, "clGreen", " Slave Mode "},
        {97, "clGreen", " Master Mode "},
        {98, "clGreen", " Slave Mode - Idle "},
        {99, "clGreen", " Slave Size Set Successfully "},
        {100, "clGreen", " Slave Buffer Initialized "},
        {101, "clGreen", " Slave Read Complete "},
        {114, "clRed", "Device Driver not running"},
        {117, "clRed", "System Registry Error"},
        {128, "clRed", "Unsupported Function"},
        {153, "clRed", "Verification Error"},
        {170, "clRed", "No Hardware Connected"},
        {255, "clRed", "Hardware Not Detected"},
    };
    for (const Case& c : cases) {
        const StatusText t = i2cStatusText(c.status);
        EXPECT_EQ(t.colour, c.colour) << int(c.status);
        EXPECT_EQ(t.text, c.text) << int(c.status);
    }
}

TEST(StatusTexts, UnlistedValuesAreUnspecifiedErrorsInRed) {
    // The values picked sit next to listed ones, so a range that is too wide would show here.
    for (int status : {5, 6, 10, 12, 63, 66, 129, 169, 171, 254}) {
        const StatusText t = i2cStatusText(static_cast<uint8_t>(status));
        EXPECT_EQ(t.text, "Unspecified error") << status;
        EXPECT_EQ(t.colour, "clRed") << status;
    }
}

TEST(AdapterLink, PipePairFollowsTheProductId) {
    struct Case {
        uint32_t product;
        uint32_t out;
        uint32_t in;
    };
    // Each in pipe is its out pipe with 0x80 set. Ids not in a known group expect the preset 7 and
    // 0x87, so for those cases writing 7 and leaving the pair unchanged look the same.
    const Case cases[] = {{0x1000, 2, 0x82}, {0x2001, 2, 0x82}, {0x2003, 3, 0x83},
                          {0x2004, 3, 0x83}, {0x2009, 3, 0x83}, {0x200C, 3, 0x83},
                          {0xF297, 2, 0x82}, {0xF298, 2, 0x82}, {0xF299, 2, 0x82},
                          {0x2002, 7, 0x87}, {0x200A, 7, 0x87}, {0x200B, 7, 0x87},
                          {0x0FFF, 7, 0x87}};
    for (const Case& c : cases) {
        uint32_t out = 7, in = 0x87; // "unchanged" shows as these
        adapter::pipesForProduct(c.product, out, in);
        EXPECT_EQ(out, c.out) << std::hex << c.product;
        EXPECT_EQ(in, c.in) << std::hex << c.product;
    }
}

TEST(AdapterLink, SerialTakesTheLowByteOfEachCharacter) {
    // The descriptor holds a length byte and a type byte, then two bytes per character. Only the
    // low byte is kept, so '0', 0x01 reads as '0'.
    const uint8_t descriptor[10] = {0x0A, 0x03, '0', 0x01, '0', 0x00, '4', 0xFF, '2', 0x00};
    EXPECT_EQ(adapter::serialFromDescriptor(descriptor, 10), QStringLiteral("0042"));
    // A length of 6 covers the two header bytes and two characters, which gives "00".
    EXPECT_EQ(adapter::serialFromDescriptor(descriptor, 6), QStringLiteral("00"))
        << "only characters that arrived";
    EXPECT_EQ(adapter::serialFromDescriptor(descriptor, 0), QString());
}

} // namespace
