/*
 * Exercises the emulated USB adapter through its bulk and control entry points. It covers which
 * pipe pair each product ID uses, the serial string descriptor, state queries answered without the
 * bus, I2C frames routed to register-file slaves, the single pending reply, logging of malformed
 * frames, and senders on two threads. Every frame starts with a packet count, then a command byte.
 * The send, receive and transact helpers come from test_support.
 */
#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/tests/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <ostream>
#include <thread>

namespace emu {
namespace {

using test::Bytes;
using test::receive;
using test::send;
using test::transact;

// --- pipes, identity, serial descriptor ------------------------------------

struct PipeCase {
    // PrintTo lets gtest print the product ID in hex in failure messages instead of raw bytes.
    friend void PrintTo(const PipeCase& c, std::ostream* os) { *os << std::hex << c.productId; }
    uint16_t productId;
    uint8_t out;
    uint8_t in;
};

class EmuPipeTest : public testing::TestWithParam<PipeCase> {};

// A frame on the wrong OUT pipe must be refused with nothing accepted and nothing logged. A bulkIn
// on the wrong IN pipe must leave the pending reply in place.
TEST_P(EmuPipeTest, ProductIdPicksThePipePair) {
    const PipeCase c = GetParam();
    Adapter adapter(c.productId);
    EXPECT_EQ(adapter.outEndpoint(), c.out);
    EXPECT_EQ(adapter.inEndpoint(), c.in);

    const uint8_t frame[] = {1, 0xF0};
    uint32_t accepted = 99;
    // Picks whichever of the two OUT endpoints this product does not use.
    const uint8_t otherOut = c.out == 0x03 ? 0x02 : 0x03;
    EXPECT_EQ(adapter.bulkOut(otherOut, frame, 2, &accepted), DK_TRANSFER_FAILED);
    EXPECT_EQ(accepted, 0u);
    EXPECT_TRUE(adapter.frames().empty());

    ASSERT_EQ(adapter.bulkOut(c.out, frame, 2, &accepted), DK_OK);
    EXPECT_EQ(accepted, 2u);
    std::array<uint8_t, 2> reply{};
    uint32_t delivered = 99;
    // IN endpoints are the OUT number with the USB direction bit 0x80 set.
    EXPECT_EQ(adapter.bulkIn(static_cast<uint8_t>(otherOut | 0x80), reply.data(), 2, &delivered),
              DK_TRANSFER_FAILED);
    EXPECT_EQ(delivered, 0u);
    // The wrong pipe did not take the reply away.
    EXPECT_EQ(adapter.bulkIn(c.in, reply.data(), 2, &delivered), DK_OK);
    EXPECT_EQ(delivered, 2u);
}

// Product IDs 0x2004, 0x2003, 0x2009 and 0x200C use 0x03/0x83; the rest use 0x02/0x82.
INSTANTIATE_TEST_SUITE_P(Products, EmuPipeTest,
                         testing::Values(PipeCase{0x2004, 0x03, 0x83}, PipeCase{0x2003, 0x03, 0x83},
                                         PipeCase{0x2009, 0x03, 0x83}, PipeCase{0x200C, 0x03, 0x83},
                                         PipeCase{0x1000, 0x02, 0x82}, PipeCase{0x2001, 0x02, 0x82},
                                         PipeCase{0xF297, 0x02, 0x82}, PipeCase{0xF298, 0x02, 0x82},
                                         PipeCase{0xF299, 0x02, 0x82}));

// Arguments are product ID, serial string and vendor ID; the serial sits at string index 3.
TEST(EmuAdapterInfo, DescribesTheDevice) {
    const Adapter adapter(0x2004, u"0001", 0x18E4);
    const DkDeviceInfo info = adapter.info();
    EXPECT_EQ(info.idVendor, 0x18E4);
    EXPECT_EQ(info.idProduct, 0x2004);
    EXPECT_EQ(info.iSerialNumber, 3);
    EXPECT_EQ(info.activeInterfaceCount, 1u);
    EXPECT_EQ(info.activeInterfaces[0].interfaceNumber, 0);
    EXPECT_EQ(info.activeInterfaces[0].numEndpoints, 2);
}

struct ControlCase {
    friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string serial;
    std::array<uint8_t, 8> setup;
    uint32_t bufferLength;
    uint32_t status;
    Bytes expected;
};

class EmuControlTest : public testing::TestWithParam<ControlCase> {};

// The buffer is trimmed to the delivered length, so only bytes the adapter wrote are compared.
TEST_P(EmuControlTest, AnswersStringRequests) {
    const ControlCase& c = GetParam();
    Adapter adapter(0x2004, c.serial);
    Bytes buffer(c.bufferLength, 0xEE);
    uint32_t delivered = 99;
    EXPECT_EQ(adapter.control(c.setup.data(), buffer.data(), c.bufferLength, &delivered), c.status);
    buffer.resize(delivered);
    EXPECT_EQ(buffer, c.expected);
}

// The setup packets are standard USB GET_DESCRIPTOR requests: 0x80, 0x06, string index, type 3,
// language 0x0409, then wLength. The first reply byte keeps the full descriptor length even when
// wLength or the buffer cuts the reply. For example, seven characters give 2 + 14 = 0x10, but only
// 10 bytes arrive. Characters are UTF-16LE, so U+0141 sends 0x41 0x01. Index 0 lists language
// 0x0409. Other indices, the device descriptor and a vendor-type request all fail.
INSTANTIATE_TEST_SUITE_P(
    Requests, EmuControlTest,
    testing::Values(ControlCase{"Serial",
                                u"0001",
                                {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00},
                                10,
                                DK_OK,
                                {0x0A, 0x03, '0', 0, '0', 0, '0', 0, '1', 0}},
                    ControlCase{"HighUnitsKeepBothBytes",
                                u"\u0141B9z",
                                {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00},
                                10,
                                DK_OK,
                                {0x0A, 0x03, 0x41, 0x01, 'B', 0, '9', 0, 'z', 0}},
                    ControlCase{"CutToWLength",
                                u"0001",
                                {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x04, 0x00},
                                10,
                                DK_OK,
                                {0x0A, 0x03, '0', 0}},
                    ControlCase{"CutToBuffer",
                                u"0001",
                                {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0xFF, 0x00},
                                3,
                                DK_OK,
                                {0x0A, 0x03, '0'}},
                    ControlCase{"LongerSerialCutToTen",
                                u"ABCDEFG",
                                {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00},
                                64,
                                DK_OK,
                                {0x10, 0x03, 'A', 0, 'B', 0, 'C', 0, 'D', 0}},
                    ControlCase{"Languages",
                                u"0001",
                                {0x80, 0x06, 0x00, 0x03, 0x00, 0x00, 0xFF, 0x00},
                                255,
                                DK_OK,
                                {0x04, 0x03, 0x09, 0x04}},
                    ControlCase{"OtherStringIndex",
                                u"0001",
                                {0x80, 0x06, 0x02, 0x03, 0x09, 0x04, 0x0A, 0x00},
                                10,
                                DK_TRANSFER_FAILED,
                                {}},
                    ControlCase{"DeviceDescriptor",
                                u"0001",
                                {0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00},
                                18,
                                DK_TRANSFER_FAILED,
                                {}},
                    ControlCase{"VendorRequest",
                                u"0001",
                                {0xC0, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00},
                                10,
                                DK_TRANSFER_FAILED,
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- commands without the bus ----------------------------------------------

struct QueryCase {
    friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<Bytes> before; // frames sent first (their replies are read and dropped)
    Bytes query;
    std::optional<Bytes> reply;
};

class EmuQueryTest : public testing::TestWithParam<QueryCase> {};

// The frames in before set up state. A nullopt reply means the command queues no reply at all, and
// a well-formed query must log no problem.
TEST_P(EmuQueryTest, RepliesFromState) {
    const QueryCase& c = GetParam();
    Adapter adapter;
    for (const Bytes& frame : c.before) {
        ASSERT_EQ(send(adapter, frame).status, DK_OK);
        receive(adapter);
    }
    EXPECT_EQ(transact(adapter, c.query), c.reply);
    EXPECT_TRUE(adapter.problems().empty());
}

// The hardware info reply is SCL high ticks, SCL low ticks (default 40 each), a byte that is 0
// while 3.3 V is on, a byte that is 0 while 5 V is on, and a trailing 0. Opcode 0x71/0x70 switches
// 3.3 V on and off, 0x75/0x74 does the same for 5 V, 0x43 sets ignore-ack, 0x44 reads it back,
// 0x83 reads the trigger input, 0x86/0x87 drive the trigger output, and 0x90 takes the two SCL
// tick counts.
INSTANTIATE_TEST_SUITE_P(
    Commands, EmuQueryTest,
    testing::Values(QueryCase{"FirmwareRevision", {}, {1, 0xF0}, Bytes{0x1A, 0}},
                    QueryCase{"HardwareInfoDefaults", {}, {1, 0xF7}, Bytes{40, 40, 1, 1, 0}},
                    QueryCase{"FrequencyShowsInHardwareInfo",
                              {{1, 0x90, 0x0A, 0x14}},
                              {1, 0xF7},
                              Bytes{0x0A, 0x14, 1, 1, 0}},
                    QueryCase{"ThreeVoltOn", {{1, 0x71}}, {1, 0xF7}, Bytes{40, 40, 0, 1, 0}},
                    QueryCase{"FiveVoltOn", {{1, 0x75}}, {1, 0xF7}, Bytes{40, 40, 1, 0, 0}},
                    QueryCase{"BothOnThenThreeOff",
                              {{1, 0x71}, {1, 0x75}, {1, 0x70}},
                              {1, 0xF7},
                              Bytes{40, 40, 1, 0, 0}},
                    QueryCase{"BothOnThenFiveOff",
                              {{1, 0x71}, {1, 0x75}, {1, 0x74}},
                              {1, 0xF7},
                              Bytes{40, 40, 0, 1, 0}},
                    QueryCase{"IgnoreAckOff", {}, {1, 0x44}, Bytes{0, 0}},
                    QueryCase{"IgnoreAckSet", {}, {1, 0x43, 1}, Bytes{0}},
                    QueryCase{"IgnoreAckOn", {{1, 0x43, 1}}, {1, 0x44}, Bytes{1, 0}},
                    QueryCase{
                        "IgnoreAckOnThenOff", {{1, 0x43, 1}, {1, 0x43, 0}}, {1, 0x44}, Bytes{0, 0}},
                    QueryCase{"TriggerInputLow", {}, {1, 0x83}, Bytes{0}},
                    QueryCase{"ThreeVoltOffHasNoReply", {}, {1, 0x70}, std::nullopt},
                    QueryCase{"ThreeVoltOnHasNoReply", {}, {1, 0x71}, std::nullopt},
                    QueryCase{"FiveVoltOffHasNoReply", {}, {1, 0x74}, std::nullopt},
                    QueryCase{"FiveVoltOnHasNoReply", {}, {1, 0x75}, std::nullopt},
                    QueryCase{"TriggerLowHasNoReply", {}, {1, 0x86}, std::nullopt},
                    QueryCase{"TriggerHighHasNoReply", {}, {1, 0x87}, std::nullopt},
                    QueryCase{"FrequencyHasNoReply", {}, {1, 0x90, 20, 20}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmuAdapterState, CommandsChangeWhatTestsReadBack) {
    Adapter adapter;
    EXPECT_FALSE(adapter.supply3V3On());
    EXPECT_FALSE(adapter.supply5VOn());
    send(adapter, {1, 0x71});
    send(adapter, {1, 0x75});
    EXPECT_TRUE(adapter.supply3V3On());
    EXPECT_TRUE(adapter.supply5VOn());

    EXPECT_FALSE(adapter.triggerOutputHigh());
    send(adapter, {1, 0x87});
    EXPECT_TRUE(adapter.triggerOutputHigh());
    send(adapter, {1, 0x86});
    EXPECT_FALSE(adapter.triggerOutputHigh());

    // 3 high ticks plus 5 low ticks at 125 ns each gives the 1000 ns checked below.
    send(adapter, {1, 0x90, 3, 5});
    EXPECT_EQ(adapter.sclHigh(), 3);
    EXPECT_EQ(adapter.sclLow(), 5);
    // 8 ticks of 125 ns: one SCL period.
    EXPECT_EQ(adapter.bus().bitTimeNs(), 1000u);

    // A value of 7 also turns ignore-ack on, not only 1.
    send(adapter, {1, 0x43, 7});
    EXPECT_TRUE(adapter.ignoreAck());
}

// State set from the test side shows up in the adapter's own query replies.
TEST(EmuAdapterState, TestsSetWhatQueriesReport) {
    Adapter adapter;
    adapter.setTriggerInputHigh(true);
    EXPECT_EQ(transact(adapter, {1, 0x83}), Bytes{1});
    adapter.setFirmwareRevision(0x25);
    EXPECT_EQ(transact(adapter, {1, 0xF0}), (Bytes{0x25, 0}));
    adapter.setIgnoreAck(true);
    EXPECT_EQ(transact(adapter, {1, 0x44}), (Bytes{1, 0}));
}

// --- I2C transfers ----------------------------------------------------------

std::shared_ptr<RegisterFileSlave> countingRegisters(std::size_t count) {
    RegisterFileLayout layout;
    layout.powerOn.resize(count);
    // Register i powers on holding i, so an untouched register reads back its own number and shows
    // whether a write landed.
    std::iota(layout.powerOn.begin(), layout.powerOn.end(), uint8_t{0});
    return std::make_shared<RegisterFileSlave>(layout);
}

// A slave that NACKs every data byte after the register byte.
class NackingSlave : public I2cSlave {
  public:
    Ack start(bool) override {
        first_ = true;
        return Ack::Ack;
    }
    // std::exchange returns the old flag and clears it, so only the first byte (the register
    // number) after each START is ACKed.
    Ack write(uint8_t) override { return std::exchange(first_, false) ? Ack::Ack : Ack::Nack; }
    uint8_t read(bool) override { return 0x5A; }
    void stop() override {}

  private:
    bool first_ = true;
};

// Frames use 8-bit address bytes, the 7-bit address shifted left plus the read bit. 0xC0 is the
// LED slave at 0x60, 0x40/0x41 the expander at 0x20, 0xA0/0xA1 the memory at 0x50, 0x60/0x61 the
// NACKing slave at 0x30, and 0xE0/0xE1 the empty address 0x70.
class EmuTransferTest : public testing::Test {
  protected:
    EmuTransferTest() {
        adapter.attachSlave(0x60, led);
        adapter.attachSlave(0x20, expander);
        adapter.attachSlave(0x50, memory);
        adapter.attachSlave(0x30, std::make_shared<NackingSlave>());
    }
    Adapter adapter;
    std::shared_ptr<RegisterFileSlave> led = countingRegisters(16);
    std::shared_ptr<RegisterFileSlave> expander = countingRegisters(8);
    std::shared_ptr<RegisterFileSlave> memory = countingRegisters(256);
};

TEST_F(EmuTransferTest, WriteByteReachesTheRegister) {
    // Command 0x00 is a write with STOP: a two-byte count 2, the address byte 0xC0, then register
    // 2 and the data 0x55. The reply is a single status byte, 0 for success.
    EXPECT_EQ(transact(adapter, {0x01, 0x00, 0x00, 0x02, 0xC0, 0x02, 0x55}), Bytes{0x00});
    EXPECT_EQ(led->stored(2), 0x55);
    EXPECT_EQ(led->stored(3), 3); // only one data byte was counted
}

TEST_F(EmuTransferTest, ReadByteAnswersStatusThenData) {
    expander->set(0, 0xC3);
    // Command 0x40 is write-then-read: a write count and a read count, both address bytes, then
    // the write bytes. The reply is the status followed by the read data.
    EXPECT_EQ(transact(adapter, {0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x00}),
              (Bytes{0x00, 0xC3}));
}

TEST_F(EmuTransferTest, LongReadAnswersEveryByte) {
    // A read count of 0x012C is 300 bytes starting at register 0x10. The register pointer wraps,
    // so byte i is (0x10 + i) % 256.
    const std::optional<Bytes> reply =
        transact(adapter, {0x01, 0x40, 0x00, 0x01, 0x01, 0x2C, 0xA0, 0xA1, 0x10});
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 301u);
    EXPECT_EQ((*reply)[0], 0x00);
    for (std::size_t i = 0; i < 300; ++i)
        ASSERT_EQ((*reply)[1 + i], (0x10 + i) % 256) << i;
}

TEST_F(EmuTransferTest, FrameOfSixtyFiveBytesHasTwoPackets) {
    // A block write of 59: count 59, address, 59 bytes and the spare byte.
    Bytes frame{2, 0x00, 0x00, 59, 0xA0, 0x00};
    for (uint8_t i = 0; i < 59; ++i)
        frame.push_back(static_cast<uint8_t>(0x80 + i));
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(transact(adapter, frame), Bytes{0x00});
    EXPECT_EQ(memory->stored(0), 0x80);
    EXPECT_EQ(memory->stored(57), 0x80 + 57);
    // The spare byte lies outside the count.
    EXPECT_EQ(memory->stored(58), 58);

    // The same 65 bytes declared as one packet are refused: no reply and one logged problem.
    frame[0] = 1;
    EXPECT_EQ(transact(adapter, frame), std::nullopt);
    EXPECT_EQ(adapter.problems().size(), 1u);
}

TEST_F(EmuTransferTest, SpareByteAfterAReadFrameIsIgnored) {
    expander->set(4, 0x77);
    // Reads registers 4 and 5, the second still holding its power-on value 5. The trailing 0xEE is
    // dropped without a problem.
    EXPECT_EQ(transact(adapter, {1, 0x40, 0, 1, 0, 2, 0x40, 0x41, 0x04, 0xEE}),
              (Bytes{0, 0x77, 5}));
    EXPECT_TRUE(adapter.problems().empty());
}

struct I2cCase {
    friend void PrintTo(const I2cCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool ignoreAck;
    Bytes frame;
    Bytes reply;
};

// Combines the slave fixture with a parameter, so every case runs against the same four slaves.
class EmuI2cStatusTest : public EmuTransferTest, public testing::WithParamInterface<I2cCase> {};

TEST_P(EmuI2cStatusTest, Replies) {
    const I2cCase& c = GetParam();
    adapter.setIgnoreAck(c.ignoreAck);
    EXPECT_EQ(transact(adapter, c.frame), c.reply);
    EXPECT_TRUE(adapter.problems().empty());
}

// A missing slave keeps the reply at its full length (1 + read count) with the
// data bytes 0xFF, so a fixed-length read still finds the status first.
INSTANTIATE_TEST_SUITE_P(
    Frames, EmuI2cStatusTest,
    testing::Values(
        I2cCase{"WriteNoSlave", false, {1, 0x00, 0, 2, 0xE0, 1, 2}, {1}},
        I2cCase{"WriteNoStopNoSlave", false, {1, 0x01, 0, 1, 0xE0, 1}, {1}},
        I2cCase{"ReadNoSlave", false, {1, 0x20, 0, 3, 0xE1}, {1, 0xFF, 0xFF, 0xFF}},
        I2cCase{"WriteReadNoSlave", false, {1, 0x40, 0, 1, 0, 2, 0xE0, 0xE1, 0}, {1, 0xFF, 0xFF}},
        I2cCase{"WriteReadOtherReadAddressMissing",
                false,
                {1, 0x40, 0, 1, 0, 1, 0x40, 0xE1, 0},
                {1, 0xFF}},
        I2cCase{"DataNack", false, {1, 0x00, 0, 3, 0x60, 0, 1, 2}, {2}},
        I2cCase{"WriteReadDataNack", false, {1, 0x40, 0, 2, 0, 1, 0x60, 0x61, 0, 1}, {2, 0xFF}},
        I2cCase{"ReadPlain", false, {1, 0x20, 0, 2, 0x41}, {0, 0, 1}},
        I2cCase{"ReadNoStop", false, {1, 0x21, 0, 1, 0x41}, {0, 0}},
        I2cCase{"ReadZeroBytes", false, {1, 0x20, 0, 0, 0x41}, {0}},
        I2cCase{"WriteOnlyAddress", false, {1, 0x00, 0, 0, 0x40}, {0}},
        I2cCase{"IgnoreAckNoSlaveWrite", true, {1, 0x00, 0, 2, 0xE0, 1, 2}, {0}},
        I2cCase{"IgnoreAckNoSlaveRead", true, {1, 0x20, 0, 2, 0xE1}, {0, 0xFF, 0xFF}},
        I2cCase{"IgnoreAckDataNack", true, {1, 0x00, 0, 3, 0x60, 0, 1, 2}, {0}},
        I2cCase{
            "IgnoreAckDataNackThenRead", true, {1, 0x40, 0, 2, 0, 1, 0x60, 0x61, 0, 1}, {0, 0x5A}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmuTransferTest, IgnoreAckLetsTheWholeWriteThrough) {
    adapter.attachSlave(0x30, led); // replace the NACKing slave: writes must all land
    adapter.setIgnoreAck(true);
    // With the NACKing slave replaced, the write of 0xAA and 0xBB at register 5 reaches registers
    // 5 and 6 with status 0.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 3, 0x60, 5, 0xAA, 0xBB}), Bytes{0});
    EXPECT_EQ(led->stored(5), 0xAA);
    EXPECT_EQ(led->stored(6), 0xBB);
}

TEST_F(EmuTransferTest, WriteAddressBitZeroIsNotTheDirection) {
    // Block writes pass the address with bit 0 as the caller left it.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 2, 0xC1, 7, 0x99}), Bytes{0});
    EXPECT_EQ(led->stored(7), 0x99);
}

TEST_F(EmuTransferTest, WriteNoStopThenReadKeepsThePointer) {
    // A write without STOP carries only the register byte 0x42. The later read starts there and
    // returns 0x42 and 0x43.
    EXPECT_EQ(transact(adapter, {1, 0x01, 0, 1, 0xA0, 0x42}), Bytes{0});
    EXPECT_EQ(transact(adapter, {1, 0x20, 0, 2, 0xA1}), (Bytes{0, 0x42, 0x43}));
}

TEST_F(EmuTransferTest, TransfersAdvanceVirtualTime) {
    const uint64_t before = adapter.bus().nowNs();
    transact(adapter, {1, 0x00, 0, 2, 0xC0, 2, 0x55}); // 3 bytes on the bus
    // The three bus bytes are address, register and data, at 9 bit times each. A bit time is the
    // default 40 + 40 ticks of 125 ns, which is 10000 ns.
    EXPECT_EQ(adapter.bus().nowNs() - before, 3u * 9 * 10000);
}

// --- reply handling ---------------------------------------------------------

TEST(EmuReplyTest, OneReplyIsPendingAndANewFrameDiscardsIt) {
    // Only the newest reply is kept: the 0xF7 reply replaces the pending 0xF0 one.
    Adapter adapter;
    adapter.setFirmwareRevision(0x31);
    send(adapter, {1, 0xF0});
    send(adapter, {1, 0xF7});
    EXPECT_EQ(receive(adapter).bytes, (Bytes{40, 40, 1, 1, 0}));
    EXPECT_EQ(receive(adapter).status, DK_TIMEOUT);

    send(adapter, {1, 0xF0});
    send(adapter, {1, 0x71}); // no reply of its own, but the old one is gone
    const test::Received none = receive(adapter);
    EXPECT_EQ(none.status, DK_TIMEOUT);
    EXPECT_TRUE(none.bytes.empty());
}

TEST(EmuReplyTest, ShortReadTakesThePrefixAndConsumesTheReply) {
    Adapter adapter;
    send(adapter, {1, 0xF7});
    // A two-byte read of the five-byte reply gives its first two bytes and removes the rest.
    EXPECT_EQ(receive(adapter, 2).bytes, (Bytes{40, 40}));
    EXPECT_EQ(receive(adapter).status, DK_TIMEOUT);

    send(adapter, {1, 0x00, 0, 0, 0xE0});
    // Asking for more than the one-byte write status still succeeds and delivers just that byte.
    const test::Received longer = receive(adapter, 2); // the host asks 2 for a write
    EXPECT_EQ(longer.status, DK_OK);
    EXPECT_EQ(longer.bytes, Bytes{1});
}

TEST(EmuReplyTest, NoReplyYetIsATimeoutWithNothingDelivered) {
    Adapter adapter;
    std::array<uint8_t, 4> buffer{};
    uint32_t delivered = 77;
    // Nothing has been sent, so no reply is pending and delivered is reset from 77 to 0.
    EXPECT_EQ(adapter.bulkIn(0x83, buffer.data(), 4, &delivered), DK_TIMEOUT);
    EXPECT_EQ(delivered, 0u);
}

TEST(EmuReplyTest, NullBuffersAreRefused) {
    Adapter adapter;
    uint32_t count = 5;
    // The count output is zeroed even when the call is refused.
    EXPECT_EQ(adapter.bulkOut(0x03, nullptr, 4, &count), DK_INVALID_PARAMETER);
    EXPECT_EQ(count, 0u);
    send(adapter, {1, 0xF0});
    EXPECT_EQ(adapter.bulkIn(0x83, nullptr, 2, &count), DK_INVALID_PARAMETER);
    EXPECT_EQ(adapter.control(nullptr, nullptr, 0, &count), DK_INVALID_PARAMETER);
}

// --- malformed frames -------------------------------------------------------

struct MalformedCase {
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Bytes frame;
};

class EmuMalformedTest : public testing::TestWithParam<MalformedCase> {};

// bulkOut still accepts a malformed frame in full and logs it with exactly one problem. The frame
// discards the pending 0xF0 reply and leaves every slave register at its power-on value.
TEST_P(EmuMalformedTest, IsLoggedAndAnsweredWithNothing) {
    const MalformedCase& c = GetParam();
    Adapter adapter;
    const auto slave = countingRegisters(8);
    adapter.attachSlave(0x60, slave);
    send(adapter, {1, 0xF0}); // a reply the malformed frame must discard

    const test::Sent sent = send(adapter, c.frame);
    EXPECT_EQ(sent.status, DK_OK);
    EXPECT_EQ(sent.accepted, c.frame.size());
    EXPECT_EQ(receive(adapter).status, DK_TIMEOUT);
    EXPECT_EQ(adapter.problems().size(), 1u);
    ASSERT_EQ(adapter.frames().size(), 2u);
    EXPECT_EQ(adapter.frames()[1], c.frame);
    for (uint8_t reg = 0; reg < 8; ++reg)
        EXPECT_EQ(slave->stored(reg), reg);
    // The adapter carries on.
    EXPECT_EQ(transact(adapter, {1, 0xF0}), (Bytes{0x1A, 0}));
}

// Builds 65 bytes: a 5-byte header with write count 60, then the register byte and 59 data bytes,
// all 0x11.
Bytes longFrame(uint8_t packets) {
    Bytes frame{packets, 0x00, 0, 60, 0xC0};
    frame.resize(65, 0x11);
    return frame;
}

// Covers a frame too short to hold a command, packet counts that do not match the frame length,
// unknown commands (0x10 included), and counts larger than the data that follows.
INSTANTIATE_TEST_SUITE_P(
    Frames, EmuMalformedTest,
    testing::Values(MalformedCase{"Empty", {}}, MalformedCase{"OnlyPacketCount", {1}},
                    MalformedCase{"PacketCountZero", {0, 0xF0}},
                    MalformedCase{"PacketCountTwoForShortFrame", {2, 0xF0}},
                    MalformedCase{"PacketCountOneForSixtyFive", longFrame(1)},
                    MalformedCase{"UnknownCommand", {1, 0x55}},
                    MalformedCase{"SpiCommandUnknownHere", {1, 0x10, 0, 0}},
                    MalformedCase{"WriteWithoutCount", {1, 0x00, 0}},
                    MalformedCase{"WriteWithoutAddress", {1, 0x00, 0, 1}},
                    MalformedCase{"WriteCountBeyondData", {1, 0x00, 0, 3, 0xC0, 2, 0x55}},
                    MalformedCase{"WriteHugeCount", {1, 0x00, 0xFF, 0xFF, 0xC0, 2, 0x55}},
                    MalformedCase{"ReadWithoutAddress", {1, 0x20, 0, 1}},
                    MalformedCase{"ReadNoStopWithoutAddress", {1, 0x21, 0, 1}},
                    MalformedCase{"WriteReadWithoutReadAddress", {1, 0x40, 0, 1, 0, 1, 0xC0}},
                    MalformedCase{"WriteReadWriteBytesMissing",
                                  {1, 0x40, 0, 2, 0, 1, 0xC0, 0xC1, 0}},
                    MalformedCase{"IgnoreAckWithoutValue", {1, 0x43}},
                    MalformedCase{"FrequencyWithOneValue", {1, 0x90, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmuFrameLog, KeepsEveryFrameInOrderUntilCleared) {
    Adapter adapter;
    // Only 0x99, an unknown command, counts as a problem; all four frames are still logged.
    const std::vector<Bytes> sent{{1, 0x71}, {1, 0xF0}, {1, 0x99}, {1, 0x90, 20, 30}};
    for (const Bytes& frame : sent)
        send(adapter, frame);
    EXPECT_EQ(adapter.frames(), sent);
    EXPECT_EQ(adapter.problems().size(), 1u);
    adapter.clearLog();
    EXPECT_TRUE(adapter.frames().empty());
    EXPECT_TRUE(adapter.problems().empty());
}

TEST(EmuAdapterThreads, FramesFromTwoThreadsAllArrive) {
    Adapter adapter;
    const auto left = countingRegisters(4);
    const auto right = countingRegisters(4);
    adapter.attachSlave(0x10, left);
    adapter.attachSlave(0x11, right);
    constexpr int kRounds = 300;
    // Each thread writes register 1 of its own slave: 0x20 is 0x10 and 0x22 is 0x11. It reads the
    // reply and polls a state getter between frames.
    const auto hammer = [&](uint8_t addressByte) {
        for (int i = 0; i < kRounds; ++i) {
            send(adapter, {1, 0x00, 0, 2, addressByte, 1, static_cast<uint8_t>(i)});
            receive(adapter);
            adapter.triggerInputHigh();
        }
    };
    std::thread first(hammer, uint8_t{0x20});
    std::thread second(hammer, uint8_t{0x22});
    first.join();
    second.join();
    EXPECT_EQ(adapter.frames().size(), 2u * kRounds);
    // Each thread's frames arrive in order, so register 1 ends at the last value written, 299 &
    // 0xFF = 43.
    EXPECT_EQ(left->stored(1), (kRounds - 1) & 0xFF);
    EXPECT_EQ(right->stored(1), (kRounds - 1) & 0xFF);
}

} // namespace
} // namespace emu
