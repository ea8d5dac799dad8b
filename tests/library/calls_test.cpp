// Every export against one fake adapter on the real USB path: the exact bytes
// on the wire, the results, the limits and short replies. Runs under
// umockdev-wrapper; without it every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/spi_memory_slave.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/emulator/word_address_memory.h"
#include "tests/library/client_symbols.h"
#include "tests/library/dovrel_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using dovrel_test::Api;

// The revision the fake adapter reports; SetUpTestSuite waits until the library reads this value
// back, and the FirmwareRevision case expects it as its result.
constexpr uint8_t kRevision = 0x27;

// A register chip whose 32 power-on bytes count up from 0x80, so register n reads 0x80 + n:
// ReadByte of register 5 expects 0x85, ReadArray from 0x10 expects 0x90 to 0x93, and a fresh
// chip's first byte is 0x80.
std::shared_ptr<emu::RegisterFileSlave> registers() {
    emu::RegisterFileLayout layout;
    layout.powerOn.resize(32);
    std::iota(layout.powerOn.begin(), layout.powerOn.end(), uint8_t{0x80});
    return std::make_shared<emu::RegisterFileSlave>(layout);
}

// One adapter with an I2C register chip at 0xA0, a second at 0x40/0x42, a
// memory with two-byte sub-addresses at 0xA2, a chip at the 10-bit address
// 0x2A5 and an SPI memory; scratch chips at 0x46, 0xA4 and 0x1B3 for the
// longest writes. The library is loaded once for all cases.
class DovrelCalls : public testing::Test {
  protected:
    // gtest calls this before the first case of each suite on this fixture. Outside umockdev it
    // returns at once and leaves every pointer empty; SetUp then skips each case, and
    // TearDownTestSuite copes with the empty pointers.
    static void SetUpTestSuite() {
        if (!emu::UmockdevBridge::inMockEnvironment()) return;
        adapter = std::make_unique<emu::Adapter>(0x2004, u"0042");
        adapter->setFirmwareRevision(kRevision);
        chip = registers();
        // Slaves are attached by 7-bit address, while the cases give 8-bit wire addresses: 0x50
        // answers at 0xA0/0xA1, 0x20 at 0x40, 0x21 at 0x42, 0x22 at 0x44/0x45 (ReceiveByte) and
        // 0x23 at 0x46.
        adapter->attachSlave(0x50, chip);
        first = registers();
        second = registers();
        adapter->attachSlave(0x20, first);
        adapter->attachSlave(0x21, second);
        adapter->attachSlave(0x22, registers());
        // Scratch chips for the long writes, so that no other case sees them.
        adapter->attachSlave(0x23, registers());
        // Scratch memory at 0x52, seen on the wire as 0xA4/0xA5, zero-filled and taking two-byte
        // sub-addresses; the I2CReadArrayDB, I2CWriteArrayDB and I2CWriteRepRead limit cases use
        // it.
        adapter->attachSlave(0x52, std::make_shared<emu::WordAddressMemory>(0x1000, 0x00));
        // Ten-bit scratch chip: 0x1B3 goes on the wire as 0xF2 (0xF0 with the high address bits 1
        // shifted left once), followed by the low byte 0xB3.
        adapter->attachTenBitSlave(0x1B3, registers());
        // Zero-filled, so ReadArrayDB reads 0x00 0x00 and the read in WriteRepReadTwoPackets finds
        // 0x00; WritesReachTheChips checks its last two bytes.
        memory = std::make_shared<emu::WordAddressMemory>(0x1000, 0x00);
        adapter->attachSlave(0x51, memory);
        tenBit = registers();
        adapter->attachTenBitSlave(0x2A5, tenBit);
        emu::SpiMemoryLayout layout;
        spi = std::make_shared<emu::SpiMemorySlave>(layout);
        // Each byte holds the low byte of its index, so a read from address 0x20 returns 0x20,
        // 0x21, 0x22, as WriteRead expects.
        for (std::size_t i = 0; i < spi->size(); ++i)
            spi->set(i, static_cast<uint8_t>(i));
        adapter->attachSpiSlave(spi);
        // The bridge takes bus 1 by default. plug()'s result is not checked here, but a device
        // that did not appear fails SetUp's check for exactly one device.
        bridge = std::make_unique<emu::UmockdevBridge>(*adapter);
        bridge->plug();
        library = std::make_unique<dovrel_test::Library>();
        // On a failed load the suite stays without a library; SetUp's assertion then fails every
        // case instead of calling through it.
        if (!library->load()) return;
        // The device may be reported again right after it appeared (its add
        // event and the first scan); wait until the link has settled on it.
        const Api& a = library->api();
        // Messages are off while the link settles, so that calls that fail before the device has
        // settled print nothing; they are switched back on below and again in each SetUp.
        a.ShowDLLErrorMessages(0);
        // Polls until exactly one device is listed and its revision reads back as kRevision, which
        // shows the link is on the newly plugged device.
        dovrel_test::eventually(
            [&] { return a.GetNumberOfDevices() == 1 && a.GetFirmwareRevision() == kRevision; });
        a.ShowDLLErrorMessages(1);
    }
    // Shuts the library down only if it loaded, then frees the library, the bridge and the adapter
    // in that order; the bridge calls the adapter, so it must go first.
    static void TearDownTestSuite() {
        if (library && library->loaded()) (*library)->ShutdownProcedure();
        library.reset();
        bridge.reset();
        adapter.reset();
    }
    // Runs before each case. The switch goes back to 1 because DovrelLimits sets it to 0 and 2,
    // and the log and faults are cleared so that a case sees only its own frames and no cut or
    // forced reply left by another case's prepare.
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        ASSERT_TRUE(library && library->loaded());
        ASSERT_EQ(api().GetNumberOfDevices(), 1);
        api().ShowDLLErrorMessages(1);
        adapter->clearLog();
        adapter->clearFaults();
    }
    // TearDown also runs after a skip, when no adapter exists. The streamed problems.front() is
    // evaluated only when the expectation fails, that is, when the list is not empty.
    void TearDown() override {
        if (adapter) {
            const auto problems = adapter->problems();
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        EXPECT_EQ(dovrel_test::clientSymbolCalls(), 0);
    }
    static const Api& api() { return library->api(); }

    // Static, so a suite's cases share the adapter, chips and library, and what one case leaves in
    // a chip is what the next one finds; some cases depend on running in their listed order.
    static inline std::unique_ptr<emu::Adapter> adapter;
    static inline std::unique_ptr<emu::UmockdevBridge> bridge;
    static inline std::unique_ptr<dovrel_test::Library> library;
    static inline std::shared_ptr<emu::RegisterFileSlave> chip, first, second, tenBit;
    static inline std::shared_ptr<emu::WordAddressMemory> memory;
    static inline std::shared_ptr<emu::SpiMemorySlave> spi;
};

// One call: what goes on the wire, what it returns, what it leaves in its
// read buffer.
struct Call {
    // Also the case's name in gtest, through each instantiation's name generator, so it must be
    // unique within its suite and use only letters, digits and underscores.
    const char* name;
    // Gets the Api and a 600-byte buffer prefilled with 0xEE, and returns the export's result
    // widened to int64_t.
    std::function<int64_t(const Api&, Bytes& buffer)> run;
    // Every frame the adapter logged during the call, in order, each one starting with its packet
    // count; empty means nothing went to the adapter.
    std::vector<Bytes> wire;
    int64_t result;
    Bytes buffer = {}; // expected buffer content, when not empty
    // Runs on the adapter before the call, to set inputs or clock counts, or to cut or force the
    // next reply.
    std::function<void(emu::Adapter&)> prepare = {};
    // Bytes the call writes into its buffer when the expectation above does
    // not list them all.
    std::size_t written = 0;
    // Lets gtest print a parameter by its name instead of its bytes.
    friend void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }
};

class DovrelCallTable : public DovrelCalls, public testing::WithParamInterface<Call> {};

// Runs one Call: prepares the adapter, runs the export with stderr captured, then compares the
// logged frames, the result, the buffer's expected head and the first byte past the data.
TEST_P(DovrelCallTable, SendsTheFrameAndReturnsTheResult) {
    const Call& call = GetParam();
    if (call.prepare) call.prepare(*adapter);
    // 600 bytes exceed the largest read here (500, in ReadStop), so the index checked behind the
    // data stays inside the buffer.
    Bytes buffer(600, 0xEE);
    std::string messages;
    int64_t result = 0;
    // Everything the call prints on stderr is captured and must be empty.
    messages = dovrel_test::capturedStderr([&] { result = call.run(api(), buffer); });
    EXPECT_EQ(adapter->frames(), call.wire);
    EXPECT_EQ(result, call.result);
    if (!call.buffer.empty()) {
        // Only the first call.buffer.size() bytes are compared. When written is set as well, as in
        // ReadArray256 with two expected bytes and written 256, the check behind the data looks at
        // index 256.
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(call.buffer.size())),
                  call.buffer);
    }
    // Nothing is written behind the data.
    EXPECT_EQ(buffer[std::max(call.buffer.size(), call.written)], 0xEE);
    // Even the failed and refused calls of ShortReplies and NullPointers must print nothing,
    // although the switch is 1.
    EXPECT_EQ(messages, "");
}

// Joins byte vectors in order, to build a frame from its header, payload and trailer.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// count bytes of data: 0x03 (a register, an address byte, the SPI memory's
// READ opcode, so that nothing is changed on the SPI side), then zeros.
Bytes payload(std::size_t count) {
    Bytes data(count, 0x00);
    if (count) data[0] = 0x03;
    return data;
}

// Frames here start with the packet count and a code byte; 16-bit counts go high byte first.
// SetI2CFrequency takes kHz, sends two counts kept between 4 and 255, and returns 8000000 over
// their sum: 100 gives 40 + 40 and 100000, 10 gives 255 + 255 and 8000000 / 510 = 15686, and 2000
// stays at 4 + 4. SetI2CFrequency_DC raises 1 and 2 to 4. GetI2CFrequency returns the same
// quotient in thousands: 20 + 20 gives 200, and 0 + 0 gives 0.
INSTANTIATE_TEST_SUITE_P(
    I2c, DovrelCallTable,
    testing::Values(
        Call{"WriteByte",
             [](const Api& a, Bytes&) { return a.I2CWriteByte(0xA1, 0x03, 0x77); },
             {{1, 0x00, 0x00, 0x02, 0xA0, 0x03, 0x77}},
             0},
        Call{"SendByte", [](const Api& a, Bytes&) { return a.I2CSendByte(0xA1, 0x05); },
             {{1, 0x00, 0x00, 0x01, 0xA0, 0x05}},
             0},
        Call{"SendByteNack", [](const Api& a, Bytes&) { return a.I2CSendByte(0x30, 0x05); },
             {{1, 0x00, 0x00, 0x01, 0x30, 0x05}},
             1},
        Call{"ReceiveByte", [](const Api& a, Bytes& b) { return a.I2CReceiveByte(0x45, b.data()); },
             {{1, 0x20, 0x00, 0x01, 0x45}},
             0,
             {0x80}},
        Call{"ReadByte",
             [](const Api& a, Bytes& b) { return a.I2CReadByte(0xA0, 0x05, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x05}},
             0,
             {0x85}},
        Call{"ReadArray",
             [](const Api& a, Bytes& b) { return a.I2CReadArray(0xA1, 0x10, 4, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x04, 0xA0, 0xA1, 0x10}},
             0,
             {0x90, 0x91, 0x92, 0x93}},
        Call{"ReadArray256",
             [](const Api& a, Bytes& b) { return a.I2CReadArray(0xA0, 0x00, 256, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x01, 0x00, 0xA0, 0xA1, 0x00}},
             0,
             {0x80, 0x81},
             {},
             256},
        Call{"ReadArrayDB",
             [](const Api& a, Bytes& b) {
                 // Register-read frame as the cases show it: code 0x40, write count 2 (the
                 // sub-address bytes 0x01 0x23), read count 2, the write and read addresses 0xA2
                 // and 0xA3, then the sub-address. The memory returns zeros from 0x0123.
                 return a.I2CReadArrayDB(0xA2, 0x01, 0x23, 2, b.data());
             },
             {{1, 0x40, 0x00, 0x02, 0x00, 0x02, 0xA2, 0xA3, 0x01, 0x23}},
             0,
             {0x00, 0x00}},
        Call{"WriteRepRead",
             [](const Api& a, Bytes& b) {
                 const uint8_t reg = 0x02;
                 // Write count 1 and read count 2 to 0xA0/0xA1, the same frame ReadArray would
                 // send; the read goes on past register 2 into register 3.
                 return a.I2CWriteRepRead(0xA1, 1, &reg, 2, b.data());
             },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x02, 0xA0, 0xA1, 0x02}},
             0,
             {0x82, 0x77}}, // register 3 as WriteByte above left it
        // 57 write bytes make a 65-byte frame: two packets.
        Call{"WriteRepReadTwoPackets",
             [](const Api& a, Bytes& b) {
                 // The two zero bytes set the memory's pointer to 0, the 55 bytes of 0x11 land at
                 // addresses 0 to 54, and the read after the repeated START goes on at 55, which
                 // is still 0x00 from the fill.
                 const Bytes data = cat({{0x00, 0x00}, Bytes(55, 0x11)});
                 return a.I2CWriteRepRead(0xA2, 57, data.data(), 1, b.data());
             },
             {cat({{2, 0x40, 0x00, 0x39, 0x00, 0x01, 0xA2, 0xA3, 0x00, 0x00}, Bytes(55, 0x11)})},
             0,
             {0x00}},
        Call{"ReadStop",
             [](const Api& a, Bytes& b) { return a.I2CRead(0xA0, 500, b.data(), 1); },
             {{1, 0x20, 0x01, 0xF4, 0xA1}},
             0,
             {},
             {},
             500},
        Call{"ReadNoStop", [](const Api& a, Bytes& b) { return a.I2CRead(0xA1, 2, b.data(), 0); },
             {{1, 0x21, 0x00, 0x02, 0xA1}},
             0,
             {},
             {},
             2},
        Call{"TenBitReadArray",
             [](const Api& a, Bytes& b) { return a.I2C10ReadArray(0x2A5, 0x00, 2, b.data()); },
             {{1, 0x40, 0x00, 0x02, 0x00, 0x02, 0xF4, 0xF5, 0xA5, 0x00}},
             0,
             {0x80, 0x81}},
        Call{"Write",
             [](const Api& a, Bytes&) {
                 const uint8_t data[] = {0x04, 0x09};
                 // The address goes out with its low bit cleared (0xA1 becomes 0xA0); the last
                 // argument 1 selects code 0x00, while WriteNoStop's 0 selects 0x01.
                 return a.I2CWrite(0xA1, 2, data, 1);
             },
             {{1, 0x00, 0x00, 0x02, 0xA0, 0x04, 0x09}},
             0},
        Call{"WriteNoStop",
             [](const Api& a, Bytes&) {
                 const uint8_t data[] = {0x04};
                 return a.I2CWrite(0xA0, 1, data, 0);
             },
             {{1, 0x01, 0x00, 0x01, 0xA0, 0x04}},
             0},
        Call{"WriteArray",
             [](const Api& a, Bytes&) {
                 const uint8_t data[] = {1, 2, 3};
                 // The count sent is 4: the register byte 0x10 and the three data bytes.
                 return a.I2CWriteArray(0xA0, 0x10, 3, data);
             },
             {{1, 0x00, 0x00, 0x04, 0xA0, 0x10, 1, 2, 3}},
             0},
        Call{"WriteArrayDB",
             [](const Api& a, Bytes&) {
                 const uint8_t data[] = {0xAB, 0xCD};
                 // 0xA3 goes out as 0xA2, and the count 4 covers the sub-address 0x01 0x23 and
                 // both data bytes, which the memory stores at 0x0123 and 0x0124.
                 return a.I2CWriteArrayDB(0xA3, 0x01, 0x23, 2, data);
             },
             {{1, 0x00, 0x00, 0x04, 0xA2, 0x01, 0x23, 0xAB, 0xCD}},
             0},
        Call{"WriteRepWrite",
             [](const Api& a, Bytes&) {
                 const uint8_t one[] = {1, 2};
                 const uint8_t two[] = {3};
                 // Write-then-write frame: code 0x30, then for each part its 16-bit count, its
                 // address and its bytes; here 2 bytes go to 0x40 and 1 byte to 0x42.
                 return a.I2CWriteRepWrite(0x40, 2, one, 0x42, 1, two);
             },
             {{1, 0x30, 0x00, 0x02, 0x40, 0x01, 0x02, 0x00, 0x01, 0x42, 0x03}},
             0},
        // 50 + 7 bytes make a 65-byte frame: two packets.
        Call{"WriteRepWriteTwoPackets",
             [](const Api& a, Bytes&) {
                 const Bytes one(50, 0x01);
                 const Bytes two(7, 0x02);
                 // 0x41 and 0x43 go out as 0x40 and 0x42. The frame is 1 + 1 + 2 + 1 + 50 + 2 + 1
                 // + 7 = 65 bytes.
                 return a.I2CWriteRepWrite(0x41, 50, one.data(), 0x43, 7, two.data());
             },
             {cat({{2, 0x30, 0x00, 50, 0x40}, Bytes(50, 0x01), {0x00, 7, 0x42}, Bytes(7, 0x02)})},
             0},
        Call{"TenBitWriteArray",
             [](const Api& a, Bytes&) {
                 const uint8_t data[] = {0x77};
                 // Ten-bit addressing as in I2C: 0x2A5's high bits 2 give the first byte 0xF0 | 2
                 // << 1 = 0xF4, and its low byte 0xA5 follows as data, so the count 3 covers 0xA5,
                 // register 0x09 and the value.
                 return a.I2C10WriteArray(0x2A5, 0x09, 1, data);
             },
             {{1, 0x00, 0x00, 0x03, 0xF4, 0xA5, 0x09, 0x77}},
             0},
        Call{"Frequency100", [](const Api& a, Bytes&) { return a.SetI2CFrequency(100); },
             {{1, 0x90, 40, 40}},
             100000},
        Call{"Frequency400", [](const Api& a, Bytes&) { return a.SetI2CFrequency(400); },
             {{1, 0x90, 10, 10}},
             400000},
        Call{"Frequency1000", [](const Api& a, Bytes&) { return a.SetI2CFrequency(1000); },
             {{1, 0x90, 4, 4}},
             1000000},
        Call{"Frequency2000", [](const Api& a, Bytes&) { return a.SetI2CFrequency(2000); },
             {{1, 0x90, 4, 4}},
             1000000},
        Call{"Frequency10", [](const Api& a, Bytes&) { return a.SetI2CFrequency(10); },
             {{1, 0x90, 255, 255}},
             15686},
        Call{"FrequencyDCRaised", [](const Api& a, Bytes&) { return a.SetI2CFrequency_DC(1, 2); },
             {{1, 0x90, 4, 4}},
             1000000},
        // Above 255 the count is limited, so the result is the clock sent.
        Call{"FrequencyDCLimited",
             [](const Api& a, Bytes&) { return a.SetI2CFrequency_DC(300, 45); },
             {{1, 0x90, 255, 45}},
             8000000 / 300},
        Call{"GetFrequency",
             [](const Api& a, Bytes&) { return a.GetI2CFrequency(); },
             {{1, 0xF7}},
             200,
             {},
             [](emu::Adapter& ad) { ad.setClockCounts(20, 20); }},
        Call{"GetFrequencyZeroCounts", [](const Api& a, Bytes&) { return a.GetI2CFrequency(); },
             {{1, 0xF7}},
             0,
             {},
             [](emu::Adapter& ad) { ad.setClockCounts(0, 0); }},
        Call{"IgnoreAck", [](const Api& a, Bytes&) { return a.I2CIgnoreAck(1); },
             {{1, 0x43, 0x01}},
             0},
        Call{"GetIgnoreAck",
             [](const Api& a, Bytes&) { return a.I2CGetIgnoreAck(); },
             {{1, 0x44}},
             1,
             {},
             [](emu::Adapter& ad) { ad.setIgnoreAck(true); }},
        Call{"IgnoreAckOff", [](const Api& a, Bytes&) { return a.I2CIgnoreAck(0); },
             {{1, 0x43, 0x00}},
             0},
        // Counts of 0 send nothing.
        Call{"WriteCountZero", [](const Api& a, Bytes& b) { return a.I2CWrite(0xA0, 0, b.data(), 1); },
             {},
             0},
        Call{"ReadCountZero", [](const Api& a, Bytes& b) { return a.I2CRead(0xA0, 0, b.data(), 1); },
             {},
             0}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// SPI_SetFrequency sends 0 to 3 for 4000, 1000, 250 and 125, taking the fastest step not above the
// request and 125 below that: 6000 and 4000 give 4000, 3999 gives 1000, and 100 gives 125.
// SPI_Configure moves bits 0 and 1 to bits 2 and 3 and bit 4 to bit 5, and drops the rest: 0x13
// gives 0x2C, and 0xE9 gives 0x04. The enable and disable exports send one code byte and return 1.
INSTANTIATE_TEST_SUITE_P(
    Spi, DovrelCallTable,
    testing::Values(
        Call{"Generic",
             [](const Api& a, Bytes& b) {
                 const uint8_t out[] = {0x03, 0x10, 0x00};
                 // Code 0x61 and count 3, then the bytes out. The first two bytes clocked in,
                 // during the opcode and the address, are 0xFF; the third is 0x10, the fill's
                 // value at address 0x10. The result is 0xFF here as in GenericCut and
                 // GenericCountZero, so only the buffer tells them apart.
                 return a.SPI_Generic(3, out, b.data());
             },
             {{1, 0x61, 0x00, 0x03, 0x03, 0x10, 0x00}},
             0xFF,
             {0xFF, 0xFF, 0x10}},
        Call{"GenericId",
             [](const Api& a, Bytes& b) {
                 const uint8_t out[] = {0x9F, 0x00, 0x00};
                 // After opcode 0x9F two more bytes are clocked; the expected 0x20 0x20 are what
                 // the emulated memory answers.
                 return a.SPI_Generic(3, out, b.data());
             },
             {{1, 0x61, 0x00, 0x03, 0x9F, 0x00, 0x00}},
             0xFF,
             {0xFF, 0x20, 0x20}},
        Call{"GenericCountZero",
             [](const Api& a, Bytes& b) { return a.SPI_Generic(0, b.data(), b.data()); },
             {},
             255},
        Call{"Write",
             [](const Api& a, Bytes&) {
                 const uint8_t out[] = {0x06};
                 // SPI_Write answers 1 on success; SpiWriteNoReply below gives 0.
                 return a.SPI_Write(1, out);
             },
             {{1, 0x60, 0x00, 0x01, 0x06}},
             1},
        Call{"WriteRead",
             [](const Api& a, Bytes& b) {
                 const uint8_t out[] = {0x03, 0x20};
                 // Write count 2, read count 3, then the two bytes out (READ at 0x20); the reply
                 // brings 0x20, 0x21 and 0x22 from the index fill.
                 return a.SPI_WriteRead(2, 3, out, b.data());
             },
             {{1, 0x62, 0x00, 0x02, 0x00, 0x03, 0x03, 0x20}},
             0,
             {0x20, 0x21, 0x22}},
        Call{"WriteRead256",
             [](const Api& a, Bytes& b) {
                 const uint8_t out[] = {0x03, 0x00};
                 // A read count of 256 goes out as 0x01 0x00; the data start at address 0, and the
                 // buffer is checked up to index 256.
                 return a.SPI_WriteRead(2, 256, out, b.data());
             },
             {{1, 0x62, 0x00, 0x02, 0x01, 0x00, 0x03, 0x00}},
             0,
             {0x00, 0x01, 0x02},
             {},
             256},
        Call{"WriteWithOpcode",
             [](const Api& a, Bytes&) {
                 const uint8_t out[] = {0x06, 0x02, 0x00, 0x55};
                 // The count sent, 3, leaves out the opcode although all four bytes follow it; the
                 // same holds at the packet boundary, where 60 bytes go out with count 59.
                 return a.SPI_WriteWithOC(4, out);
             },
             {{1, 0x63, 0x00, 0x03, 0x06, 0x02, 0x00, 0x55}},
             0},
        Call{"WriteWithOpcodeCountZero",
             [](const Api& a, Bytes& b) { return a.SPI_WriteWithOC(0, b.data()); },
             {},
             255},
        Call{"Frequency6000",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(6000); },
             {{1, 0x64, 0}},
             4000},
        Call{"Frequency3999",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(3999); },
             {{1, 0x64, 1}},
             1000},
        Call{"Frequency4000",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(4000); },
             {{1, 0x64, 0}},
             4000},
        Call{"Frequency1000",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(1000); },
             {{1, 0x64, 1}},
             1000},
        Call{"Frequency250",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(250); },
             {{1, 0x64, 2}},
             250},
        Call{"Frequency100",
             [](const Api& a, Bytes&) { return a.SPI_SetFrequency(100); },
             {{1, 0x64, 3}},
             125},
        Call{"ConfigureMode3Bit4",
             [](const Api& a, Bytes&) { return a.SPI_Configure(0x13); },
             {{1, 0x65, 0x2C}},
             0},
        Call{"ConfigureOtherBitsDropped",
             [](const Api& a, Bytes&) { return a.SPI_Configure(0xE9); },
             {{1, 0x65, 0x04}},
             0},
        Call{"DisableSpi", [](const Api& a, Bytes&) { return a.Disable_SPI(); }, {{1, 0x88}}, 1},
        Call{"EnableSpi", [](const Api& a, Bytes&) { return a.Enable_SPI(); }, {{1, 0x89}}, 1},
        Call{"DisableI2c", [](const Api& a, Bytes&) { return a.Disable_I2C(); }, {{1, 0x8C}}, 1},
        Call{"EnableI2c", [](const Api& a, Bytes&) { return a.Enable_I2C(); }, {{1, 0x8D}}, 1}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// Configure_SPI_GPIO returns the adapter's answer byte, while GPIO_SPI_Configure sends the same
// 0x85 frame and returns 1. GPIO_SPI_Write places its bits within 0x3C: 0x05 goes out as 0x28, and
// 0xFF as 0x3C. The I2C lines are bits 2 and 3: 3 goes out as 0x0C, and an input of 0x08 reads as
// 2. Write_IO sends 0x87 for 7 and 0x86 for 0. The supplies return -1 on and off. In
// HardwareInfo500kHz, 500 is kept as its low byte 244. Get_DLL_Version sends no frame.
INSTANTIATE_TEST_SUITE_P(
    LinesSuppliesQueries, DovrelCallTable,
    testing::Values(
        Call{"ConfigureSpiGpio",
             [](const Api& a, Bytes&) { return a.Configure_SPI_GPIO(0x3C); },
             {{1, 0x85, 0x3C}},
             0x3C},
        // The same 0 as when no reply came (ConfigureSpiGpioNoReply): dovrel.h
        // says the result cannot tell them apart.
        Call{"ConfigureSpiGpioAnswersZero",
             [](const Api& a, Bytes&) { return a.Configure_SPI_GPIO(0x00); },
             {{1, 0x85, 0x00}},
             0},
        Call{"SpiGpioConfigure",
             [](const Api& a, Bytes&) { return a.GPIO_SPI_Configure(0x07); },
             {{1, 0x85, 0x07}},
             1},
        Call{"SpiGpioWrite",
             [](const Api& a, Bytes&) { return a.GPIO_SPI_Write(0x05); },
             {{1, 0x8A, 0x28}},
             1},
        Call{"SpiGpioWriteAll",
             [](const Api& a, Bytes&) { return a.GPIO_SPI_Write(0xFF); },
             {{1, 0x8A, 0x3C}},
             1},
        Call{"SpiGpioRead",
             [](const Api& a, Bytes&) { return a.GPIO_SPI_Read(); },
             {{1, 0x8B}},
             0x09,
             {},
             [](emu::Adapter& ad) { ad.setSpiGpioInput(0x24); }},
        Call{"I2cGpioWrite",
             [](const Api& a, Bytes&) { return a.GPIO_I2C_Write(3); },
             {{1, 0x8E, 0x0C}},
             1},
        Call{"I2cGpioRead",
             [](const Api& a, Bytes&) { return a.GPIO_I2C_Read(); },
             {{1, 0x8F}},
             2,
             {},
             [](emu::Adapter& ad) { ad.setI2cGpioInput(0x08); }},
        Call{"ReadIo",
             [](const Api& a, Bytes&) { return a.Read_IO(); },
             {{1, 0x83}},
             1,
             {},
             [](emu::Adapter& ad) { ad.setTriggerInputHigh(true); }},
        Call{"WriteIoHigh", [](const Api& a, Bytes&) { return a.Write_IO(7); }, {{1, 0x87}}, 1},
        Call{"WriteIoLow", [](const Api& a, Bytes&) { return a.Write_IO(0); }, {{1, 0x86}}, 1},
        Call{"Supply3On",
             [](const Api& a, Bytes&) { return a.Enable3VOutputPower(1); },
             {{1, 0x71}},
             -1},
        Call{"Supply3Off",
             [](const Api& a, Bytes&) { return a.Enable3VOutputPower(0); },
             {{1, 0x70}},
             -1},
        Call{"Supply5On",
             [](const Api& a, Bytes&) { return a.Enable5VOutputPower(1); },
             {{1, 0x75}},
             -1},
        Call{"Supply5Off",
             [](const Api& a, Bytes&) { return a.Enable5VOutputPower(0); },
             {{1, 0x74}},
             -1},
        Call{"FirmwareRevision",
             [](const Api& a, Bytes&) { return a.GetFirmwareRevision(); },
             {{1, 0xF0}},
             kRevision},
        Call{"HardwareInfo",
             [](const Api& a, Bytes& b) { return a.GetHardwareInfo(b.data()); },
             {{1, 0xF7}},
             0,
             {50, 1, 1},
             [](emu::Adapter& ad) { ad.setClockCounts(40, 40); }},
        Call{"HardwareInfo500kHz",
             [](const Api& a, Bytes& b) { return a.GetHardwareInfo(b.data()); },
             {{1, 0xF7}},
             0,
             {244, 1, 1},
             [](emu::Adapter& ad) { ad.setClockCounts(4, 4); }},
        Call{"HardwareInfoZeroCounts",
             [](const Api& a, Bytes& b) { return a.GetHardwareInfo(b.data()); },
             {{1, 0xF7}},
             0,
             {0, 1, 1},
             [](emu::Adapter& ad) { ad.setClockCounts(0, 0); }},
        Call{"Version", [](const Api& a, Bytes&) { return a.Get_DLL_Version(); }, {}, 0x8300}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// Every export that reads from or writes into a caller's buffer, given NULL
// for it with a count above 0 (or with no count): refused with 255 (0 for
// GetSerialNumbers, whose result is a count), nothing sent, nothing said.
// With a count of 0 the pointer is not used: the frame goes out as usual.
const uint8_t kData[] = {0x03, 0x10, 0x00, 0x00};

// Exports with two pointers get one case for each, as WriteRepReadBuffer and WriteRepReadData do,
// so each pointer's check is seen alone.
INSTANTIATE_TEST_SUITE_P(
    NullPointers, DovrelCallTable,
    testing::Values(
        Call{"SerialNumbers",
             [](const Api& a, Bytes&) { return a.GetSerialNumbers(nullptr); },
             {},
             0},
        Call{"ReceiveByte",
             [](const Api& a, Bytes&) { return a.I2CReceiveByte(0x45, nullptr); },
             {},
             255},
        Call{"ReadByte",
             [](const Api& a, Bytes&) { return a.I2CReadByte(0xA0, 5, nullptr); },
             {},
             255},
        Call{"ReadArray",
             [](const Api& a, Bytes&) { return a.I2CReadArray(0xA0, 0x10, 4, nullptr); },
             {},
             255},
        Call{"ReadArrayDB",
             [](const Api& a, Bytes&) { return a.I2CReadArrayDB(0xA2, 0, 0, 4, nullptr); },
             {},
             255},
        Call{"WriteRepReadBuffer",
             [](const Api& a, Bytes&) { return a.I2CWriteRepRead(0xA0, 1, kData, 2, nullptr); },
             {},
             255},
        Call{
            "WriteRepReadData",
            [](const Api& a, Bytes& b) { return a.I2CWriteRepRead(0xA0, 1, nullptr, 2, b.data()); },
            {},
            255},
        Call{"Read", [](const Api& a, Bytes&) { return a.I2CRead(0xA0, 4, nullptr, 1); }, {}, 255},
        Call{"TenBitReadArray",
             [](const Api& a, Bytes&) { return a.I2C10ReadArray(0x2A5, 0, 4, nullptr); },
             {},
             255},
        Call{
            "Write", [](const Api& a, Bytes&) { return a.I2CWrite(0xA0, 4, nullptr, 1); }, {}, 255},
        Call{"WriteArray",
             [](const Api& a, Bytes&) { return a.I2CWriteArray(0xA0, 0x10, 4, nullptr); },
             {},
             255},
        Call{"WriteArrayDB",
             [](const Api& a, Bytes&) { return a.I2CWriteArrayDB(0xA2, 0, 0, 4, nullptr); },
             {},
             255},
        Call{"WriteRepWriteFirst",
             [](const Api& a, Bytes&) {
                 // Only the first data pointer is null, and the counts 2 and 1 are within the
                 // limit, so the refusal comes from the pointer.
                 return a.I2CWriteRepWrite(0x40, 2, nullptr, 0x42, 1, kData);
             },
             {},
             255},
        Call{"WriteRepWriteSecond",
             [](const Api& a, Bytes&) {
                 return a.I2CWriteRepWrite(0x40, 2, kData, 0x42, 1, nullptr);
             },
             {},
             255},
        Call{"TenBitWriteArray",
             [](const Api& a, Bytes&) { return a.I2C10WriteArray(0x2A5, 0, 4, nullptr); },
             {},
             255},
        Call{"SpiGenericRead",
             [](const Api& a, Bytes&) { return a.SPI_Generic(3, kData, nullptr); },
             {},
             255},
        Call{"SpiGenericWrite",
             [](const Api& a, Bytes& b) { return a.SPI_Generic(3, nullptr, b.data()); },
             {},
             255},
        Call{"SpiWrite", [](const Api& a, Bytes&) { return a.SPI_Write(3, nullptr); }, {}, 255},
        Call{"SpiWriteReadRead",
             [](const Api& a, Bytes&) { return a.SPI_WriteRead(2, 3, kData, nullptr); },
             {},
             255},
        Call{"SpiWriteReadWrite",
             [](const Api& a, Bytes& b) { return a.SPI_WriteRead(2, 3, nullptr, b.data()); },
             {},
             255},
        Call{"SpiWriteWithOpcode",
             [](const Api& a, Bytes&) { return a.SPI_WriteWithOC(4, nullptr); },
             {},
             255},
        Call{"HardwareInfo",
             [](const Api& a, Bytes&) { return a.GetHardwareInfo(nullptr); },
             {},
             255},
        // A count of 0: nothing to read or write through the pointer.
        Call{"ReadArrayCountZero",
             [](const Api& a, Bytes&) { return a.I2CReadArray(0xA0, 0x10, 0, nullptr); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x00, 0xA0, 0xA1, 0x10}},
             0},
        Call{"WriteRepReadCountZero",
             [](const Api& a, Bytes&) { return a.I2CWriteRepRead(0xA0, 0, nullptr, 0, nullptr); },
             {{1, 0x40, 0x00, 0x00, 0x00, 0x00, 0xA0, 0xA1}},
             0},
        Call{"WriteArrayCountZero",
             [](const Api& a, Bytes&) { return a.I2CWriteArray(0xA0, 0x10, 0, nullptr); },
             {{1, 0x00, 0x00, 0x01, 0xA0, 0x10}},
             0},
        Call{"WriteCountZero",
             [](const Api& a, Bytes&) { return a.I2CWrite(0xA0, 0, nullptr, 1); },
             {},
             0}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// A frame of exactly 64 bytes is one packet, one of 65 bytes two: the adapter
// waits for as many packets as the first byte announces.
INSTANTIATE_TEST_SUITE_P(
    PacketBoundary, DovrelCallTable,
    testing::Values(
        Call{"I2cWrite59",
             [](const Api& a, Bytes&) { return a.I2CWrite(0x46, 59, payload(59).data(), 1); },
             {cat({{1, 0x00, 0x00, 59, 0x46}, payload(59)})},
             0},
        Call{"I2cWrite60",
             [](const Api& a, Bytes&) { return a.I2CWrite(0x46, 60, payload(60).data(), 1); },
             {cat({{2, 0x00, 0x00, 60, 0x46}, payload(60)})},
             0},
        Call{"I2cWriteArray58",
             [](const Api& a, Bytes&) {
                 // The packet byte, code, two count bytes and the address make 5 bytes; with the
                 // register and 58 data bytes that is 64, one packet. The count field 59 includes
                 // the register.
                 return a.I2CWriteArray(0x46, 0x01, 58, payload(58).data());
             },
             {cat({{1, 0x00, 0x00, 59, 0x46, 0x01}, payload(58)})},
             0},
        Call{"I2cWriteArray59",
             [](const Api& a, Bytes&) {
                 // One more data byte gives 65 bytes, two packets and count 60.
                 return a.I2CWriteArray(0x46, 0x01, 59, payload(59).data());
             },
             {cat({{2, 0x00, 0x00, 60, 0x46, 0x01}, payload(59)})},
             0},
        Call{"SpiGeneric60",
             [](const Api& a, Bytes& b) { return a.SPI_Generic(60, payload(60).data(), b.data()); },
             {cat({{1, 0x61, 0x00, 60}, payload(60)})},
             0xFF,
             {},
             {},
             60},
        Call{"SpiGeneric61",
             [](const Api& a, Bytes& b) { return a.SPI_Generic(61, payload(61).data(), b.data()); },
             {cat({{2, 0x61, 0x00, 61}, payload(61)})},
             0xFF,
             {},
             {},
             61},
        Call{"SpiWrite60",
             [](const Api& a, Bytes&) { return a.SPI_Write(60, payload(60).data()); },
             {cat({{1, 0x60, 0x00, 60}, payload(60)})},
             1},
        Call{"SpiWrite61",
             [](const Api& a, Bytes&) { return a.SPI_Write(61, payload(61).data()); },
             {cat({{2, 0x60, 0x00, 61}, payload(61)})},
             1},
        Call{"SpiWriteRead58",
             [](const Api& a, Bytes& b) {
                 // The packet byte, the code, two 16-bit counts and 58 bytes make 64.
                 return a.SPI_WriteRead(58, 1, payload(58).data(), b.data());
             },
             {cat({{1, 0x62, 0x00, 58, 0x00, 0x01}, payload(58)})},
             0,
             {},
             {},
             1},
        Call{"SpiWriteRead59",
             [](const Api& a, Bytes& b) {
                 // 59 bytes make 65 and two packets.
                 return a.SPI_WriteRead(59, 1, payload(59).data(), b.data());
             },
             {cat({{2, 0x62, 0x00, 59, 0x00, 0x01}, payload(59)})},
             0,
             {},
             {},
             1},
        Call{"SpiWriteWithOpcode60",
             [](const Api& a, Bytes&) { return a.SPI_WriteWithOC(60, payload(60).data()); },
             {cat({{1, 0x63, 0x00, 59}, payload(60)})},
             0},
        Call{"SpiWriteWithOpcode61",
             [](const Api& a, Bytes&) { return a.SPI_WriteWithOC(61, payload(61).data()); },
             {cat({{2, 0x63, 0x00, 60}, payload(61)})},
             0}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// A reply that did not all come: the failure value, never a stale byte or the
// first bytes that came, and the caller's buffer is not written.
INSTANTIATE_TEST_SUITE_P(
    ShortReplies, DovrelCallTable,
    testing::Values(
        Call{"ReadByteNoReply",
             [](const Api& a, Bytes& b) { return a.I2CReadByte(0xA0, 0x05, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x05}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }},
        Call{"ReadByteStatusOnly",
             [](const Api& a, Bytes& b) { return a.I2CReadByte(0xA0, 0x05, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x05}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(1); }},
        Call{"ReadArrayCut",
             [](const Api& a, Bytes& b) { return a.I2CReadArray(0xA0, 0x10, 4, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x04, 0xA0, 0xA1, 0x10}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(3); }},
        Call{"WriteByteNoReply",
             [](const Api& a, Bytes&) { return a.I2CWriteByte(0xA0, 0x03, 0x83); },
             {{1, 0x00, 0x00, 0x02, 0xA0, 0x03, 0x83}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }},
        // The bytes behind a refusal are no data: the buffer keeps what it held.
        Call{"ForcedStatus",
             [](const Api& a, Bytes& b) { return a.I2CReadArray(0xA0, 0x10, 2, b.data()); },
             {{1, 0x40, 0x00, 0x01, 0x00, 0x02, 0xA0, 0xA1, 0x10}},
             8,
             {0xEE, 0xEE},
             [](emu::Adapter& ad) { ad.forceNextStatus(8); }},
        Call{"HardwareInfoCut",
             [](const Api& a, Bytes& b) { return a.GetHardwareInfo(b.data()); },
             {{1, 0xF7}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(3); }},
        Call{"FrequencyNoReply",
             [](const Api& a, Bytes&) { return a.GetI2CFrequency(); },
             {{1, 0xF7}},
             0,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(1); }},
        Call{"GenericCut",
             [](const Api& a, Bytes& b) {
                 // The reply is cut to two bytes: the buffer stays untouched (checked at index 0),
                 // and the result is 0xFF as on success.
                 const uint8_t out[] = {0x03, 0x10, 0x00};
                 return a.SPI_Generic(3, out, b.data());
             },
             {{1, 0x61, 0x00, 0x03, 0x03, 0x10, 0x00}},
             0xFF,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(2); }},
        Call{"GenericNoReply",
             [](const Api& a, Bytes& b) {
                 // The same 255 as GenericCut's 0xFF; only the buffer, still 0xEE at index 0,
                 // differs from a full reply.
                 const uint8_t out[] = {0x03, 0x10, 0x00};
                 return a.SPI_Generic(3, out, b.data());
             },
             {{1, 0x61, 0x00, 0x03, 0x03, 0x10, 0x00}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }},
        Call{"WriteReadCut",
             [](const Api& a, Bytes& b) {
                 // A cut reply leaves the buffer untouched and gives 255, while a full WriteRead
                 // answers 0.
                 const uint8_t out[] = {0x03, 0x20};
                 return a.SPI_WriteRead(2, 3, out, b.data());
             },
             {{1, 0x62, 0x00, 0x02, 0x00, 0x03, 0x03, 0x20}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(2); }},
        Call{"SpiWriteNoReply",
             [](const Api& a, Bytes&) {
                 // With no reply SPI_Write returns 0, not the 255 of the reads; the failure value
                 // differs from export to export.
                 const uint8_t out[] = {0x04};
                 return a.SPI_Write(1, out);
             },
             {{1, 0x60, 0x00, 0x01, 0x04}},
             0,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }},
        Call{"ConfigureSpiGpioNoReply",
             [](const Api& a, Bytes&) { return a.Configure_SPI_GPIO(0x3C); },
             {{1, 0x85, 0x3C}},
             0,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }},
        Call{"RevisionNoReply",
             [](const Api& a, Bytes&) { return a.GetFirmwareRevision(); },
             {{1, 0xF0}},
             255,
             {},
             [](emu::Adapter& ad) { ad.cutNextReply(0); }}),
    [](const testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// Counts over a limit: 10, nothing on the wire, and the message while the
// switch is 1.
struct Limit {
    const char* name;
    std::function<int64_t(const Api&, Bytes& buffer)> run;
    // The exact stderr text expected while the switch is 1: three lines naming the limit and the
    // export.
    const char* text;
    friend void PrintTo(const Limit& c, std::ostream* os) { *os << c.name; }
};

class DovrelLimits : public DovrelCalls, public testing::WithParamInterface<Limit> {};

// The same call three times, with the switch at 1, 0 and 2: 10 each time, the message only the
// first time, and across all three no frame and no write into the buffer.
TEST_P(DovrelLimits, AnswerTenSendNothingAndShowTheMessageWhileOn) {
    const Limit& c = GetParam();
    // 70000 bytes are more than the largest count handed in, which is 65535 in WriteRepWriteWrap.
    Bytes buffer(70000, 0xEE);
    int64_t result = 0;
    EXPECT_EQ(dovrel_test::capturedStderr([&] { result = c.run(api(), buffer); }), c.text);
    EXPECT_EQ(result, 10);
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(dovrel_test::capturedStderr([&] { result = c.run(api(), buffer); }), "");
    EXPECT_EQ(result, 10);
    // Any other value than 1 keeps them off too.
    api().ShowDLLErrorMessages(2);
    EXPECT_EQ(dovrel_test::capturedStderr([&] { result = c.run(api(), buffer); }), "");
    // frames() holds the frames of all three calls, since the log is cleared only in SetUp.
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(buffer[0], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DovrelLimits,
    testing::Values(
        Limit{"ReadArray257",
              [](const Api& a, Bytes& b) { return a.I2CReadArray(0xA0, 0, 257, b.data()); },
              "Maximum bytes is limited to\n256 in the I2CReadArray function.\n"
              "Transmission aborted.\n"},
        Limit{"ReadArrayDB257",
              [](const Api& a, Bytes& b) { return a.I2CReadArrayDB(0xA0, 0, 0, 257, b.data()); },
              "Maximum bytes is limited to\n256 in the I2CReadArrayDB function.\n"
              "Transmission aborted.\n"},
        Limit{"WriteRepReadWrite257",
              [](const Api& a, Bytes& b) {
                  // A write count of 257 with a valid read count; the read goes to offset 300,
                  // away from the byte checked at index 0.
                  return a.I2CWriteRepRead(0xA0, 257, b.data(), 1, b.data() + 300);
              },
              "Maximum bytes is limited to\n256 in the I2CWriteRepRead function.\n"
              "Transmission aborted.\n"},
        Limit{"WriteRepReadRead257",
              [](const Api& a, Bytes& b) {
                  // Now the read count is over the limit; the message is the same.
                  return a.I2CWriteRepRead(0xA0, 1, b.data(), 257, b.data() + 300);
              },
              "Maximum bytes is limited to\n256 in the I2CWriteRepRead function.\n"
              "Transmission aborted.\n"},
        Limit{"Read501", [](const Api& a, Bytes& b) { return a.I2CRead(0xA0, 501, b.data(), 1); },
              "Maximum bytes is limited to\n500 in the I2CRead function.\n"
              "Transmission aborted.\n"},
        Limit{"TenBitRead257",
              [](const Api& a, Bytes& b) { return a.I2C10ReadArray(0x2A5, 0, 257, b.data()); },
              "Maximum bytes is limited to\n256 in the I2C10ReadArray function.\n"
              "Transmission aborted.\n"},
        Limit{"TenBitReadNegative",
              [](const Api& a, Bytes& b) { return a.I2C10ReadArray(0x2A5, 0, -1, b.data()); },
              "Maximum bytes is limited to\n256 in the I2C10ReadArray function.\n"
              "Transmission aborted.\n"},
        Limit{"Write501", [](const Api& a, Bytes& b) { return a.I2CWrite(0xA0, 501, b.data(), 1); },
              "Maximum bytes is limited to\n500 in the I2CWrite function.\n"
              "Transmission aborted.\n"},
        Limit{"WriteArray501",
              [](const Api& a, Bytes& b) { return a.I2CWriteArray(0xA0, 0, 501, b.data()); },
              "Maximum bytes is limited to\n500 in the I2CWriteArray function.\n"
              "Transmission aborted.\n"},
        Limit{"WriteArrayDB257",
              [](const Api& a, Bytes& b) { return a.I2CWriteArrayDB(0xA0, 0, 0, 257, b.data()); },
              "Maximum bytes is limited to\n256 in the I2CWriteArrayDB function.\n"
              "Transmission aborted.\n"},
        Limit{"WriteRepWrite501",
              [](const Api& a, Bytes& b) {
                  // 400 + 101 = 501: each count alone is within 500, and only their sum is
                  // refused.
                  return a.I2CWriteRepWrite(0x40, 400, b.data(), 0x42, 101, b.data());
              },
              "Maximum bytes is limited to\n500 in the I2CWriteRepWrite function.\n"
              "Transmission aborted.\n"},
        // 65535 + 1 wraps to 0 in 16 bits; the sum must not.
        Limit{"WriteRepWriteWrap",
              [](const Api& a, Bytes& b) {
                  // The 70000-byte buffer is larger than the 65535 bytes named here.
                  return a.I2CWriteRepWrite(0x40, 65535, b.data(), 0x42, 1, b.data());
              },
              "Maximum bytes is limited to\n500 in the I2CWriteRepWrite function.\n"
              "Transmission aborted.\n"},
        Limit{"TenBitWrite257",
              [](const Api& a, Bytes& b) { return a.I2C10WriteArray(0x2A5, 0, 257, b.data()); },
              "Maximum bytes is limited to\n256 in the I2C10WriteArray function.\n"
              "Transmission aborted.\n"},
        Limit{"TenBitWriteNegative",
              [](const Api& a, Bytes& b) { return a.I2C10WriteArray(0x2A5, 0, -5, b.data()); },
              "Maximum bytes is limited to\n256 in the I2C10WriteArray function.\n"
              "Transmission aborted.\n"},
        Limit{"SpiGeneric501",
              [](const Api& a, Bytes& b) { return a.SPI_Generic(501, b.data(), b.data()); },
              "Maximum bytes is limited to\n500 in the SPI_Generic function.\n"
              "Transmission aborted.\n"},
        Limit{"SpiWrite501", [](const Api& a, Bytes& b) { return a.SPI_Write(501, b.data()); },
              "Maximum bytes is limited to\n500 in the SPI_Write function.\n"
              "Transmission aborted.\n"},
        Limit{"SpiWriteReadRead501",
              [](const Api& a, Bytes& b) { return a.SPI_WriteRead(2, 501, b.data(), b.data()); },
              "Maximum bytes is limited to\n500 in the SPI_WriteRead function.\n"
              "Transmission aborted.\n"},
        Limit{"SpiWriteReadWrite501",
              [](const Api& a, Bytes& b) { return a.SPI_WriteRead(501, 2, b.data(), b.data()); },
              "Maximum bytes is limited to\n500 in the SPI_WriteRead function.\n"
              "Transmission aborted.\n"},
        Limit{"SpiWriteWithOC501",
              [](const Api& a, Bytes& b) { return a.SPI_WriteWithOC(501, b.data()); },
              "Maximum bytes is limited to\n500 in the SPI_WriteWithOC function.\n"
              "Transmission aborted.\n"}),
    [](const testing::TestParamInfo<Limit>& info) { return std::string(info.param.name); });

// Every export with a count limit takes the limit itself (the frame with that
// count goes out and the adapter's answer is the result) and refuses one more.
struct CountLimit {
    const char* name; // the export, as its message names it
    // The largest count the export takes; limit + 1 must be refused.
    uint32_t limit;
    // Calls the export with the given count, cast to the export's count type.
    std::function<int64_t(const Api&, uint32_t count, Bytes& buffer)> run;
    std::function<Bytes(uint32_t count)> frame; // the frame sent for count
    int64_t result;                             // at the limit
    std::size_t written = 0;                    // bytes the call puts into its buffer at the limit
    friend void PrintTo(const CountLimit& c, std::ostream* os) { *os << c.name; }
};

class DovrelCountLimits : public DovrelCalls, public testing::WithParamInterface<CountLimit> {};

// A 16-bit count as sent, high byte first: 500 gives 0x01 0xF4, and 256 gives 0x01 0x00.
Bytes counted(uint32_t count) {
    return {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)};
}
// Packets of 64 bytes, rounded up: 64 bytes make 1, 65 make 2, and 505 make 8.
uint8_t packets(std::size_t frameLength) {
    return static_cast<uint8_t>((frameLength + 63) / 64);
}
// A frame whose first byte is its packet count.
Bytes framed(Bytes rest) {
    // rest.size() + 1 because the packet byte is part of the frame it counts: I2CWrite at 500 has
    // 504 bytes after it, 505 in all, so 8 packets.
    rest.insert(rest.begin(), packets(rest.size() + 1));
    return rest;
}

// At the limit the call must print nothing, send exactly the frame built by c.frame and return
// c.result; then limit + 1 on a refilled buffer must print the message naming c.limit and c.name,
// return 10 and send nothing.
TEST_P(DovrelCountLimits, TheLimitGoesOutAndOneMoreIsRefused) {
    const CountLimit& c = GetParam();
    Bytes buffer(1200, 0xEE);
    int64_t result = 0;
    EXPECT_EQ(dovrel_test::capturedStderr([&] { result = c.run(api(), c.limit, buffer); }), "");
    EXPECT_EQ(adapter->frames(), std::vector<Bytes>{c.frame(c.limit)});
    EXPECT_EQ(result, c.result);
    if (c.written) {
        // Shows that the last byte the call should write was filled.
        EXPECT_NE(buffer[c.written - 1], 0xEE);
    }
    EXPECT_EQ(buffer[c.written], 0xEE);

    // Drops the first call's frames and refills the buffer, so that the refused call is judged
    // alone.
    adapter->clearLog();
    buffer.assign(buffer.size(), 0xEE);
    const std::string text =
        dovrel_test::capturedStderr([&] { result = c.run(api(), c.limit + 1, buffer); });
    // The message names the export as CountLimit::name spells it, so name must hold the export's
    // exact name and not a case name.
    EXPECT_EQ(text, "Maximum bytes is limited to\n" + std::to_string(c.limit) + " in the " +
                        c.name + " function.\nTransmission aborted.\n");
    EXPECT_EQ(result, 10);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(buffer[0], 0xEE);
}

// A read count adds no bytes to the frame, so the frames of the read limits stay one packet, while
// those of the write limits are built with framed().
INSTANTIATE_TEST_SUITE_P(
    Exports, DovrelCountLimits,
    testing::Values(
        CountLimit{"I2CReadArray", 256,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.I2CReadArray(0x46, 0x00, uint16_t(n), b.data());
                   },
                   [](uint32_t n) {
                       // Write count 1 (the register), read count n, addresses 0x46/0x47 and
                       // register 0x00.
                       return cat({{1, 0x40, 0x00, 0x01}, counted(n), {0x46, 0x47, 0x00}});
                   },
                   0, 256},
        CountLimit{"I2CReadArrayDB", 256,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.I2CReadArrayDB(0xA4, 0x01, 0x00, uint16_t(n), b.data());
                   },
                   [](uint32_t n) {
                       // Write count 2 for the two sub-address bytes 0x01 0x00.
                       return cat({{1, 0x40, 0x00, 0x02}, counted(n), {0xA4, 0xA5, 0x01, 0x00}});
                   },
                   0, 256},
        CountLimit{
            "I2CWriteRepRead", 256,
            [](const Api& a, uint32_t n, Bytes& b) {
                // payload(n) starts with 0x03, so the memory's address becomes 0x0300 and the
                // remaining zeros are stored from there; one byte is read back.
                return a.I2CWriteRepRead(0xA4, uint16_t(n), payload(n).data(), 1, b.data());
            },
            [](uint32_t n) {
                return framed(cat({{0x40}, counted(n), {0x00, 0x01, 0xA4, 0xA5}, payload(n)}));
            },
            0, 1},
        // The read count has the same limit: the reply buffer holds a status and 256 bytes.
        CountLimit{"I2CWriteRepRead", 256,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       // payload(2) is 0x03 0x00, which sets the memory's address to 0x0300; 256
                       // bytes are read from there.
                       return a.I2CWriteRepRead(0xA4, 2, payload(2).data(), uint16_t(n), b.data());
                   },
                   [](uint32_t n) {
                       return cat({{1, 0x40, 0x00, 0x02}, counted(n), {0xA4, 0xA5, 0x03, 0x00}});
                   },
                   0, 256},
        CountLimit{"I2CRead", 500,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.I2CRead(0x46, uint16_t(n), b.data(), 1);
                   },
                   [](uint32_t n) {
                       // 0x20 is the code of a read with STOP; 0x46 goes out as 0x47.
                       return cat({{1, 0x20}, counted(n), {0x47}});
                   },
                   0, 500},
        CountLimit{"I2C10ReadArray", 256,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.I2C10ReadArray(0x1B3, 0x00, int32_t(n), b.data());
                   },
                   [](uint32_t n) {
                       // 0x1B3 gives 0xF2/0xF3; the write count 2 covers the low byte 0xB3 and
                       // register 0.
                       return cat({{1, 0x40, 0x00, 0x02}, counted(n), {0xF2, 0xF3, 0xB3, 0x00}});
                   },
                   0, 256},
        CountLimit{"I2CWrite", 500,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.I2CWrite(0x46, uint16_t(n), payload(n).data(), 1);
                   },
                   [](uint32_t n) {
                       return framed(cat({{0x00}, counted(n), {0x46}, payload(n)}));
                   },
                   0},
        CountLimit{"I2CWriteArray", 500,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.I2CWriteArray(0x46, 0x02, uint16_t(n), payload(n).data());
                   },
                   [](uint32_t n) {
                       // The count sent is n + 1 for the register byte 0x02; the limit of 500 is
                       // on n alone.
                       return framed(cat({{0x00}, counted(n + 1), {0x46, 0x02}, payload(n)}));
                   },
                   0},
        CountLimit{"I2CWriteArrayDB", 256,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.I2CWriteArrayDB(0xA4, 0x02, 0x00, uint16_t(n), payload(n).data());
                   },
                   [](uint32_t n) {
                       // n + 2 for the two sub-address bytes 0x02 0x00.
                       return framed(cat({{0x00}, counted(n + 2), {0xA4, 0x02, 0x00}, payload(n)}));
                   },
                   0},
        // The limit is on the sum of both counts.
        CountLimit{"I2CWriteRepWrite", 500,
                   [](const Api& a, uint32_t n, Bytes&) {
                       // Splits the count as n − 1 and 1, so the sum is n: 499 + 1 is taken, and
                       // 500 + 1 is refused.
                       return a.I2CWriteRepWrite(0x46, uint16_t(n - 1), payload(n - 1).data(), 0x46,
                                                 1, payload(1).data());
                   },
                   [](uint32_t n) {
                       return framed(cat({{0x30},
                                          counted(n - 1),
                                          {0x46},
                                          payload(n - 1),
                                          counted(1),
                                          {0x46},
                                          payload(1)}));
                   },
                   0},
        CountLimit{"I2C10WriteArray", 256,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.I2C10WriteArray(0x1B3, 0x00, int32_t(n), payload(n).data());
                   },
                   [](uint32_t n) {
                       // n + 2 counts the low address byte 0xB3 and the register.
                       return framed(cat({{0x00}, counted(n + 2), {0xF2, 0xB3, 0x00}, payload(n)}));
                   },
                   0},
        CountLimit{"SPI_Generic", 500,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.SPI_Generic(uint16_t(n), payload(n).data(), b.data());
                   },
                   [](uint32_t n) {
                       return framed(cat({{0x61}, counted(n), payload(n)}));
                   },
                   0xFF, 500},
        CountLimit{"SPI_Write", 500,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.SPI_Write(uint16_t(n), payload(n).data());
                   },
                   [](uint32_t n) {
                       return framed(cat({{0x60}, counted(n), payload(n)}));
                   },
                   1},
        CountLimit{"SPI_WriteRead", 500,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.SPI_WriteRead(uint16_t(n), 1, payload(n).data(), b.data());
                   },
                   [](uint32_t n) {
                       // Write count n, read count 1, then the n bytes; one byte is read back.
                       return framed(cat({{0x62}, counted(n), counted(1), payload(n)}));
                   },
                   0, 1},
        CountLimit{"SPI_WriteRead", 500,
                   [](const Api& a, uint32_t n, Bytes& b) {
                       return a.SPI_WriteRead(2, uint16_t(n), payload(2).data(), b.data());
                   },
                   [](uint32_t n) {
                       // Two bytes go out and only the read count grows, so the frame stays one
                       // packet.
                       return cat({{1, 0x62}, counted(2), counted(n), payload(2)});
                   },
                   0, 500},
        CountLimit{"SPI_WriteWithOC", 500,
                   [](const Api& a, uint32_t n, Bytes&) {
                       return a.SPI_WriteWithOC(uint16_t(n), payload(n).data());
                   },
                   [](uint32_t n) {
                       // The count field is n − 1 although all n bytes follow, as in
                       // WriteWithOpcode.
                       return framed(cat({{0x63}, counted(n - 1), payload(n)}));
                   },
                   0}),
    [](const testing::TestParamInfo<CountLimit>& info) {
        // The index makes the names unique: I2CWriteRepRead and SPI_WriteRead each appear twice,
        // once for each count.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// The data really reach the chips (not only the right bytes on the wire).
TEST_F(DovrelCalls, WritesReachTheChips) {
    const uint8_t word[] = {0x5A, 0xA5};
    // Sub-address 0x0FFE: the two bytes land on the memory's last two addresses, 0xFFE and 0xFFF,
    // of its 0x1000.
    EXPECT_EQ(api().I2CWriteArrayDB(0xA2, 0x0F, 0xFE, 2, word), 0);
    EXPECT_EQ(memory->at(0xFFE), 0x5A);
    EXPECT_EQ(memory->at(0xFFF), 0xA5);
    const uint8_t value = 0x3C;
    // Register 7 of the ten-bit chip, read back through the chip itself and through the library.
    EXPECT_EQ(api().I2C10WriteArray(0x2A5, 0x07, 1, &value), 0);
    EXPECT_EQ(tenBit->stored(7), 0x3C);
    uint8_t back = 0;
    EXPECT_EQ(api().I2C10ReadArray(0x2A5, 0x07, 1, &back), 0);
    EXPECT_EQ(back, 0x3C);
    const uint8_t page[] = {0x06, 0x02, 0x40, 0xDE, 0xAD};
    // The five bytes go out as one transfer; the checks find the two bytes after 0x02 0x40 stored
    // at 0x40 and 0x41.
    EXPECT_EQ(api().SPI_WriteWithOC(5, page), 0);
    EXPECT_EQ(spi->at(0x40), 0xDE);
    EXPECT_EQ(spi->at(0x41), 0xAD);
    // -1 is the result both ways; the adapter's supply state shows whether the call took effect.
    EXPECT_EQ(api().Enable3VOutputPower(1), -1);
    EXPECT_TRUE(adapter->supply3V3On());
    EXPECT_EQ(api().Enable3VOutputPower(0), -1);
    EXPECT_FALSE(adapter->supply3V3On());
}

} // namespace
