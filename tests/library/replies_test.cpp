// Every export that reads a reply succeeds only when the whole reply came
// back: cut short at each length, not there at all, or with the adapter gone
// after the frame, the call gives its failure value and leaves its buffer as
// it was. One fake adapter on the real USB path, the library loaded once.
// Runs under umockdev-wrapper; without it every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/emulator/word_address_memory.h"
#include "tests/library/client_symbols.h"
#include "tests/library/dovrel_client.h"
#include "tests/library/export_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using dovrel_test::Api;
using dovrel_test::Export;
using dovrel_test::Shape;

// Answers each byte with the byte clocked out, so that a transfer's first
// byte in is not 0xFF, which would read as the failure value.
class EchoChip : public emu::SpiSlave {
  public:
    void select() override {}
    uint8_t exchange(uint8_t mosi) override { return mosi; }
    void deselect() override {}
};

std::shared_ptr<emu::RegisterFileSlave> registers() {
    emu::RegisterFileLayout layout;
    layout.powerOn.assign(16, 0x5A);
    return std::make_shared<emu::RegisterFileSlave>(layout);
}

// The chips the export table addresses.
class DovrelReplies : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!emu::UmockdevBridge::inMockEnvironment()) return;
        adapter = std::make_unique<emu::Adapter>(0x2004, u"0017");
        adapter->attachSlave(0x50, registers());
        adapter->attachSlave(0x20, registers());
        adapter->attachSlave(0x21, registers());
        adapter->attachSlave(0x51, std::make_shared<emu::WordAddressMemory>(0x1000, 0x00));
        adapter->attachTenBitSlave(0x2A5, registers());
        adapter->attachSpiSlave(std::make_shared<EchoChip>());
        bridge = std::make_unique<emu::UmockdevBridge>(*adapter);
        bridge->plug();
        library = std::make_unique<dovrel_test::Library>();
        if (!library->load()) return;
        library->api().ShowDLLErrorMessages(0);
        // The device may be reported again right after it appeared (its add
        // event and the first scan); wait until the link has settled on it.
        dovrel_test::eventually([] {
            return library->api().GetNumberOfDevices() == 1 &&
                   library->api().GetFirmwareRevision() == adapter->firmwareRevision();
        });
    }
    static void TearDownTestSuite() {
        if (library && library->loaded()) (*library)->ShutdownProcedure();
        library.reset();
        bridge.reset();
        adapter.reset();
    }
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        ASSERT_TRUE(library && library->loaded());
        ASSERT_EQ(api().GetNumberOfDevices(), 1);
        adapter->clearFaults();
        adapter->setRefusalsWithStatusAlone(false);
        adapter->setAnswerShape(emu::Adapter::AnswerShape::Longest);
    }
    void TearDown() override {
        adapter->reattach();
        const auto problems = adapter->problems();
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_EQ(dovrel_test::clientSymbolCalls(), 0);
    }
    static const Api& api() { return library->api(); }

    // One call after arm() set a fault up: the failure value, the buffer as
    // it was, and the frame did go out.
    static void failsAfter(const Export& e, const std::string& fault,
                           const std::function<void()>& arm) {
        SCOPED_TRACE(fault);
        adapter->clearLog();
        arm();
        Bytes buffer(16, 0xEE);
        EXPECT_EQ(e.call(api(), buffer.data()), e.cut);
        EXPECT_EQ(buffer, Bytes(16, 0xEE));
        EXPECT_EQ(adapter->frames().size(), 1u);
        adapter->reattach();
    }

    static inline std::unique_ptr<emu::Adapter> adapter;
    static inline std::unique_ptr<emu::UmockdevBridge> bridge;
    static inline std::unique_ptr<dovrel_test::Library> library;
};

class DovrelReplyTable : public DovrelReplies, public testing::WithParamInterface<Export> {};

TEST_P(DovrelReplyTable, SucceedOnlyWithTheWholeReply) {
    const Export& e = GetParam();
    // The whole reply: a result that is not the failure value, and the data.
    Bytes buffer(16, 0xEE);
    EXPECT_NE(e.call(api(), buffer.data()), e.cut);
    if (e.written) {
        EXPECT_NE(Bytes(buffer.begin(), buffer.begin() + e.written), Bytes(e.written, 0xEE));
    }
    EXPECT_EQ(buffer[e.written], 0xEE);

    for (uint32_t bytes = 0; bytes < e.reply; ++bytes)
        failsAfter(e, "reply cut to " + std::to_string(bytes) + " bytes",
                   [bytes] { adapter->cutNextReply(bytes); });
    failsAfter(e, "adapter gone after the frame", [] { adapter->detachAfterNextFrame(); });
}

std::vector<Export> withReply() {
    std::vector<Export> rows;
    for (const Export& e : dovrel_test::kExports)
        if (e.shape != Shape::NoReply) rows.push_back(e);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Exports, DovrelReplyTable, testing::ValuesIn(withReply()),
                         [](const testing::TestParamInfo<Export>& info) {
                             return std::string(info.param.name);
                         });

// The statuses with which the adapter refuses a transfer.
const uint8_t kRefusals[] = {1, 2, 3, 4, 7, 8, 9, 11};

class DovrelRefusalTable : public DovrelReplies, public testing::WithParamInterface<Export> {};

// A refusal is the adapter's answer however much of its reply came: with the
// read bytes behind it, with its status byte alone, or cut anywhere between,
// the call returns the status as the adapter sent it and leaves the buffer as
// it was. A success still needs its whole reply (see the reply table).
TEST_P(DovrelRefusalTable, AStatusThatIsNotZeroIsReturnedAsItCame) {
    const Export& e = GetParam();
    for (const uint8_t status : kRefusals) {
        for (const bool alone : {false, true}) {
            SCOPED_TRACE("status " + std::to_string(status) +
                         (alone ? ", answered alone" : ", with the read bytes"));
            adapter->setRefusalsWithStatusAlone(alone);
            adapter->clearLog();
            adapter->forceNextStatus(status);
            Bytes buffer(16, 0xEE);
            EXPECT_EQ(e.call(api(), buffer.data()), status);
            EXPECT_EQ(buffer, Bytes(16, 0xEE));
            EXPECT_EQ(adapter->frames().size(), 1u);
        }
        adapter->setRefusalsWithStatusAlone(false);
        for (uint32_t bytes = 1; bytes < e.reply; ++bytes) {
            SCOPED_TRACE("status " + std::to_string(status) + " cut to " + std::to_string(bytes));
            adapter->forceNextStatus(status);
            adapter->cutNextReply(bytes);
            Bytes buffer(16, 0xEE);
            EXPECT_EQ(e.call(api(), buffer.data()), status);
            EXPECT_EQ(buffer, Bytes(16, 0xEE));
        }
    }
    // Answering refusals alone leaves a success's data in place.
    adapter->setRefusalsWithStatusAlone(true);
    Bytes buffer(16, 0xEE);
    EXPECT_EQ(e.call(api(), buffer.data()), 0);
    if (e.written) {
        EXPECT_NE(Bytes(buffer.begin(), buffer.begin() + e.written), Bytes(e.written, 0xEE));
    }
}

std::vector<Export> withStatus() {
    std::vector<Export> rows;
    for (const Export& e : dovrel_test::kExports)
        if (dovrel_test::beginsWithStatus(e.shape)) rows.push_back(e);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Exports, DovrelRefusalTable, testing::ValuesIn(withStatus()),
                         [](const testing::TestParamInfo<Export>& info) {
                             return std::string(info.param.name);
                         });

// A client scanning the bus: an address nobody answers reads 1, whichever
// way the adapter answers the refusal, and tells an empty address from a gone
// adapter (255).
TEST_F(DovrelReplies, AnAbsentSlaveReadsAddressNotAcknowledgedInBothShapes) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "answered alone" : "with the read bytes");
        adapter->setRefusalsWithStatusAlone(alone);
        Bytes buffer(16, 0xEE);
        EXPECT_EQ(api().I2CReadArray(0xE0, 0, 4, buffer.data()), 1);
        EXPECT_EQ(api().I2CReadByte(0xE0, 0, buffer.data()), 1);
        EXPECT_EQ(api().I2CReceiveByte(0xE0, buffer.data()), 1);
        EXPECT_EQ(api().I2CRead(0xE0, 4, buffer.data(), 1), 1);
        EXPECT_EQ(api().I2C10ReadArray(0x1A5, 0, 4, buffer.data()), 1);
        EXPECT_EQ(api().I2CWriteByte(0xE0, 0, 1), 1);
        EXPECT_EQ(buffer, Bytes(16, 0xEE));
        // The address of a chip that is there reads as before.
        ASSERT_EQ(api().I2CWriteArray(0xA0, 0, 4, dovrel_test::kExportData), 0);
        EXPECT_EQ(api().I2CReadArray(0xA0, 0, 4, buffer.data()), 0);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{1, 2, 3, 4}));
    }
    adapter->detachAfterNextFrame();
    EXPECT_EQ(api().I2CReadArray(0xE0, 0, 4, nullptr), 255);
}

// The queries and the acknowledgement whose length the firmware chooses,
// answered with the least bytes their command carries, with the longest
// answer, and empty, twice each: the first two give the adapter's answer, an
// empty one the failure value with the buffer as it was.
TEST_F(DovrelReplies, QueriesAndAcknowledgementsCountInBothShapesAndNotEmpty) {
    using Shape = emu::Adapter::AnswerShape;
    adapter->setFirmwareRevision(0x19);
    adapter->setIgnoreAck(true);
    adapter->setClockCounts(13, 14);
    const struct {
        const char* name;
        uint8_t command;
        std::function<int64_t(Bytes&)> call;
        int64_t answer; // the result when the reply counts
        Bytes written;  // what it puts into the buffer then
        int64_t empty;  // the result of an empty reply
    } rows[] = {
        {"GetFirmwareRevision",
         0xF0,
         [](Bytes&) { return api().GetFirmwareRevision(); },
         0x19,
         {},
         255},
        {"I2CGetIgnoreAck", 0x44, [](Bytes&) { return api().I2CGetIgnoreAck(); }, 1, {}, 255},
        // 4000 / 27 = 148; both supplies off (1).
        {"GetHardwareInfo",
         0xF7,
         [](Bytes& b) { return api().GetHardwareInfo(b.data()); },
         0,
         {148, 1, 1},
         255},
        {"GetI2CFrequency", 0xF7, [](Bytes&) { return api().GetI2CFrequency(); }, 296, {}, 0},
        {"SPI_WriteWithOC",
         0x63,
         [](Bytes&) { return api().SPI_WriteWithOC(4, dovrel_test::kExportData); },
         0,
         {},
         255},
    };
    for (const auto& row : rows)
        for (const char* answer : {"longest", "least", "empty"})
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(std::string(row.name) + ", " + answer + ", round " +
                             std::to_string(round));
                const bool empty = std::string(answer) == "empty";
                adapter->setAnswerShape(std::string(answer) == "least" ? Shape::Least
                                                                       : Shape::Longest);
                if (empty) adapter->cutNextReplyTo(row.command, 0);
                Bytes buffer(8, 0xEE);
                EXPECT_EQ(row.call(buffer), empty ? row.empty : row.answer);
                Bytes expected = empty ? Bytes{} : row.written;
                expected.resize(8, 0xEE);
                EXPECT_EQ(buffer, expected);
            }
    adapter->setClockCounts(40, 40);
    adapter->setIgnoreAck(false);
    adapter->setFirmwareRevision(0x1A);
}

// No reply at all: the transfer waits out its time-out (4 seconds each), so
// one export of each shape; the library takes it as the empty reply above.
TEST_F(DovrelReplies, NoReplyAtAllFailsForEveryShape) {
    for (const char* name : {"I2CReadArray", "I2CIgnoreAck", "GetI2CFrequency", "SPI_Generic"}) {
        for (const Export& e : dovrel_test::kExports)
            if (std::string(e.name) == name) failsAfter(e, name, [] { adapter->dropNextReply(); });
    }
}

} // namespace
