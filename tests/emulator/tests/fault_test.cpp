/*
 * Arms the adapter's fault hooks and checks that each one hits the intended frame and only once.
 * The hooks are forced transfer status, a partial OUT, a cut or dropped reply, detaching, and
 * delays before a fault. Every test drives a register-file slave at 0x60 whose four registers
 * power on as 0x10 to 0x13, so a register still at 0x12 shows that the frame never reached the
 * chip. Other checks cover refusals answered with the status byte alone, the longest and least
 * answer shapes, and held string requests.
 */
#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/tests/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

namespace emu {
namespace {

using test::Bytes;
using test::receive;
using test::send;
using test::transact;

// Replies are a status byte, 0 on success, followed by any read bytes. 0xC0 and 0xC1 are slave
// 0x60 shifted left with the write or read bit.
const Bytes kWriteReg2{1, 0x00, 0, 2, 0xC0, 2, 0x55};      // 0x55 into register 2
const Bytes kReadReg2{1, 0x40, 0, 1, 0, 2, 0xC0, 0xC1, 2}; // registers 2 and 3
const Bytes kFirmware{1, 0xF0};

class EmuFaultTest : public testing::Test {
  protected:
    // Registers 2 and 3 power on as 0x12 and 0x13, which the read checks below expect.
    EmuFaultTest() {
        RegisterFileLayout layout;
        layout.powerOn = {0x10, 0x11, 0x12, 0x13};
        slave = std::make_shared<RegisterFileSlave>(layout);
        adapter.attachSlave(0x60, slave);
    }
    Adapter adapter;
    std::shared_ptr<RegisterFileSlave> slave;
};

struct ForcedCase {
    friend void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    uint8_t status;
    Bytes frame;
    Bytes reply;
};

class EmuForcedStatusTest : public EmuFaultTest, public testing::WithParamInterface<ForcedCase> {};

TEST_P(EmuForcedStatusTest, ReplacesTheNextTransferOnly) {
    const ForcedCase& c = GetParam();
    adapter.forceNextStatus(c.status);
    // A forced status replaces the real outcome, and a read still carries one 0xFF per byte asked.
    // PlainRead asks for one byte, so it gets {8, 0xFF}.
    EXPECT_EQ(transact(adapter, c.frame), c.reply);
    // The transfer did not reach the chip.
    EXPECT_EQ(slave->stored(2), 0x12);
    // One-shot: the next transfer is normal.
    EXPECT_EQ(transact(adapter, kWriteReg2), Bytes{0});
    EXPECT_EQ(slave->stored(2), 0x55);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, EmuForcedStatusTest,
    testing::Values(ForcedCase{"WriteAddressNack", 1, kWriteReg2, {1}},
                    ForcedCase{"WriteDataNack", 2, kWriteReg2, {2}},
                    ForcedCase{"ReadArbitrationLost", 7, kReadReg2, {7, 0xFF, 0xFF}},
                    ForcedCase{"PlainRead", 8, {1, 0x20, 0, 1, 0xC1}, {8, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmuFaultTest, ForcedStatusWaitsForAnI2cTransfer) {
    adapter.forceNextStatus(4);
    // Neither the firmware query nor command 0x44 is an I2C transfer, so both pass untouched. The
    // forced 4 lands on the read.
    EXPECT_EQ(transact(adapter, kFirmware), (Bytes{0x1A, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x44}), (Bytes{0, 0}));
    EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{4, 0xFF, 0xFF}));
}

TEST_F(EmuFaultTest, PartialOutStallsAndTheFrameIsNotRun) {
    // A reply is left pending here so the test can show that the cut frame discards it.
    send(adapter, kFirmware); // pending reply the cut frame discards
    adapter.acceptOnlyNextOut(3);
    const test::Sent sent = send(adapter, kWriteReg2);
    // Only three bytes go in, so the transfer times out and the frame is never run.
    EXPECT_EQ(sent.status, DK_TIMEOUT);
    EXPECT_EQ(sent.accepted, 3u);
    EXPECT_EQ(slave->stored(2), 0x12);
    EXPECT_EQ(receive(adapter).status, DK_TIMEOUT);
    ASSERT_EQ(adapter.frames().size(), 2u);
    // The log keeps the three bytes that were taken as a frame of its own, and one problem is
    // recorded.
    EXPECT_EQ(adapter.frames()[1], (Bytes{1, 0x00, 0}));
    EXPECT_EQ(adapter.problems().size(), 1u);

    // The limit is one-shot, so the same frame then goes in whole and runs.
    const test::Sent again = send(adapter, kWriteReg2);
    EXPECT_EQ(again.status, DK_OK);
    EXPECT_EQ(again.accepted, 7u);
    EXPECT_EQ(slave->stored(2), 0x55);
}

TEST_F(EmuFaultTest, PartialOutOfNothing) {
    adapter.acceptOnlyNextOut(0);
    const test::Sent sent = send(adapter, kWriteReg2);
    EXPECT_EQ(sent.status, DK_TIMEOUT);
    EXPECT_EQ(sent.accepted, 0u);
    EXPECT_EQ(slave->stored(2), 0x12);
}

TEST_F(EmuFaultTest, PartialOutLongerThanTheFrameTakesItWhole) {
    // A limit of 100 is above the frame's 7 bytes, so the whole frame is taken and run.
    adapter.acceptOnlyNextOut(100);
    const test::Sent sent = send(adapter, kWriteReg2);
    EXPECT_EQ(sent.status, DK_OK);
    EXPECT_EQ(sent.accepted, 7u);
    EXPECT_EQ(slave->stored(2), 0x55);
}

struct CutCase {
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    uint32_t keep;
    Bytes frame;
    Bytes reply;
};

class EmuShortReplyTest : public EmuFaultTest, public testing::WithParamInterface<CutCase> {};

TEST_P(EmuShortReplyTest, CutsTheNextReplyOnly) {
    const CutCase& c = GetParam();
    adapter.cutNextReply(c.keep);
    // {1, 0x71} produces no reply, so the cut waits for the next frame that has one.
    send(adapter, {1, 0x71}); // no reply: the fault waits
    // keep is the number of bytes left at the front of the reply. 1 leaves the status, 2 leaves
    // the status and register 2, 0 leaves nothing, and 9 is longer than the firmware reply, so
    // that reply stays whole.
    EXPECT_EQ(transact(adapter, c.frame), c.reply);
    EXPECT_EQ(transact(adapter, kFirmware), (Bytes{0x1A, 0}));
}

INSTANTIATE_TEST_SUITE_P(Replies, EmuShortReplyTest,
                         testing::Values(CutCase{"ReadToStatus", 1, kReadReg2, {0}},
                                         CutCase{"ReadToTwo", 2, kReadReg2, {0, 0x12}},
                                         CutCase{"ReadToNothing", 0, kReadReg2, {}},
                                         CutCase{"HardwareInfo", 3, {1, 0xF7}, {40, 40, 0}},
                                         CutCase{"LongerThanReply", 9, kFirmware, {0x1A, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmuFaultTest, APartialOutForOneCommandWaitsForThatCommand) {
    // The partial OUT waits for a frame carrying command 0x64. The frame with command 0x65 is
    // taken whole.
    adapter.acceptOnlyNextOutOf(0x64, 2);
    EXPECT_EQ(send(adapter, {1, 0x65, 0xD4}).accepted, 3u);
    EXPECT_EQ(send(adapter, {1, 0x64, 0x02}).accepted, 2u);
    // Two bytes leave out the 0x02 argument, so the SPI clock code stays at 0.
    EXPECT_EQ(adapter.spiClockCode(), 0) << "the cut frame did not run";
    // The next 0x64 frame is taken whole, and its argument sets the code to 2.
    EXPECT_EQ(send(adapter, {1, 0x64, 0x02}).accepted, 3u) << "used once";
    EXPECT_EQ(adapter.spiClockCode(), 2);
}

TEST_F(EmuFaultTest, ACutForOneCommandWaitsForThatCommand) {
    adapter.cutNextReplyTo(0x66, 0);
    // The 0xF7 and firmware replies come through whole, because the cut waits for command 0x66.
    EXPECT_EQ(transact(adapter, {1, 0xF7}), (Bytes{40, 40, 1, 1, 0}));
    EXPECT_EQ(transact(adapter, kFirmware), (Bytes{0x1A, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x66}), Bytes{});
    EXPECT_EQ(transact(adapter, {1, 0x66}), (Bytes{0, 0})) << "used once";
}

TEST_F(EmuFaultTest, NoReplyRunsTheCommandButLeavesNothing) {
    // The drop waits for a command that has a reply, so the 0x90 frame below passes it by.
    adapter.dropNextReply();
    send(adapter, {1, 0x90, 10, 10}); // has no reply: the fault waits
    const test::Sent sent = send(adapter, kWriteReg2);
    EXPECT_EQ(sent.status, DK_OK);
    // The write still runs on the chip, and only its {0} reply is lost.
    EXPECT_EQ(slave->stored(2), 0x55);
    const test::Received none = receive(adapter);
    EXPECT_EQ(none.status, DK_TIMEOUT);
    EXPECT_TRUE(none.bytes.empty());
    EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x55, 0x13}));
}

TEST_F(EmuFaultTest, DelayedFaultsHitTheFrameAfterTheDelay) {
    adapter.dropNextReply();
    adapter.acceptOnlyNextOut(3);
    // Both armed faults hold off for two frames, which run normally. The second one writes 0x55
    // into register 2.
    adapter.delayFaults(2);
    EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x12, 0x13}));
    EXPECT_EQ(transact(adapter, kWriteReg2), (Bytes{0}));
    // The third frame is cut, and the reply drop waits for a command that has one.
    const test::Sent cut = send(adapter, kReadReg2);
    EXPECT_EQ(cut.status, DK_TIMEOUT);
    EXPECT_EQ(cut.accepted, 3u);
    send(adapter, kReadReg2);
    // This read ran, but the drop left its reply empty. The next read then sees the 0x55 written
    // by the second frame.
    EXPECT_TRUE(receive(adapter).bytes.empty());
    EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x55, 0x13}));
}

TEST_F(EmuFaultTest, DetachBetweenWriteAndRead) {
    int unplugs = 0;
    bool presentInHook = true;
    // The hook runs outside the adapter's lock: asking the adapter from it must
    // not deadlock.
    adapter.setUnplugHook([&] {
        ++unplugs;
        presentInHook = adapter.present();
    });
    adapter.detachAfterNextFrame();
    EXPECT_EQ(send(adapter, kFirmware).status, DK_OK); // the fault waits for a frame: this one
    EXPECT_EQ(unplugs, 1);
    EXPECT_FALSE(presentInHook);
    EXPECT_FALSE(adapter.present());
    // The pending firmware reply is not delivered. The receive reports the device as gone.
    EXPECT_EQ(receive(adapter).status, DK_DEVICE_GONE);

    const test::Sent sent = send(adapter, kWriteReg2);
    EXPECT_EQ(sent.status, DK_DEVICE_GONE);
    EXPECT_EQ(sent.accepted, 0u);
    EXPECT_EQ(slave->stored(2), 0x12);
    const std::array<uint8_t, 8> setup{0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
    std::array<uint8_t, 10> buffer{};
    uint32_t delivered = 5;
    // A control transfer on a gone adapter sets delivered to 0, overwriting the 5 it held.
    EXPECT_EQ(adapter.control(setup.data(), buffer.data(), 10, &delivered), DK_DEVICE_GONE);
    EXPECT_EQ(delivered, 0u);

    // The unplug hook runs only on the change from present to gone.
    adapter.detach(); // already gone: no second notice
    EXPECT_EQ(unplugs, 1);

    adapter.reattach();
    EXPECT_TRUE(adapter.present());
    // After reattach, the same frame is taken and runs normally.
    EXPECT_EQ(transact(adapter, kWriteReg2), Bytes{0});
}

TEST_F(EmuFaultTest, DetachedFrameStillReachedTheChip) {
    adapter.detachAfterNextFrame();
    EXPECT_EQ(send(adapter, kWriteReg2).status, DK_OK);
    // The frame that triggers the detach is still run, so register 2 changes, and only its reply
    // is lost.
    EXPECT_EQ(slave->stored(2), 0x55);
    EXPECT_EQ(receive(adapter).status, DK_DEVICE_GONE);
}

TEST_F(EmuFaultTest, ADelayedDetachWaitsForItsFrame) {
    int unplugs = 0;
    adapter.setUnplugHook([&] { ++unplugs; });
    for (const uint32_t delay : {1u, 3u}) {
        SCOPED_TRACE(delay);
        // The first round ends detached, so each round starts with reattach, and the fault must be
        // armed after it.
        adapter.reattach();
        unplugs = 0;
        adapter.detachAfterNextFrame();
        adapter.delayFaults(delay);
        for (uint32_t f = 0; f < delay; ++f) {
            // Each frame inside the delay runs normally and leaves the adapter present.
            EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x12, 0x13})) << "frame " << f;
            EXPECT_TRUE(adapter.present()) << "frame " << f;
        }
        EXPECT_EQ(unplugs, 0);
        // The frame after the delay still runs, then the adapter goes.
        EXPECT_EQ(send(adapter, kWriteReg2).status, DK_OK);
        EXPECT_EQ(slave->stored(2), 0x55);
        EXPECT_EQ(unplugs, 1);
        EXPECT_FALSE(adapter.present());
        EXPECT_EQ(receive(adapter).status, DK_DEVICE_GONE);
        // Register 2 goes back to its power-on 0x12, so the next round's reads again expect {0,
        // 0x12, 0x13}.
        slave->set(2, 0x12);
    }
}

TEST_F(EmuFaultTest, ClearFaultsDisarmsEverything) {
    // Five different faults are armed and then all disarmed together by clearFaults.
    adapter.forceNextStatus(2);
    adapter.acceptOnlyNextOut(1);
    adapter.cutNextReply(0);
    adapter.dropNextReply();
    adapter.detachAfterNextFrame();
    adapter.clearFaults();
    EXPECT_EQ(send(adapter, kWriteReg2).accepted, 7u);
    EXPECT_EQ(receive(adapter).bytes, Bytes{0});
    EXPECT_TRUE(adapter.present());
}

// Some firmware answers a refused transfer with its status byte alone: the
// read bytes behind it are left off, a success keeps them, and the usual
// shape comes back when the setting is off.
TEST_F(EmuFaultTest, RefusalsWithStatusAloneLeaveTheReadBytesOff) {
    // This reads from 0xE0/0xE1, an address with no slave, so the transfer ends with status 1.
    const Bytes readNoSlave{1, 0x40, 0, 1, 0, 2, 0xE0, 0xE1, 0};
    adapter.setRefusalsWithStatusAlone(true);
    EXPECT_EQ(transact(adapter, readNoSlave), Bytes{1});
    EXPECT_EQ(transact(adapter, {1, 0x20, 0, 3, 0xE1}), Bytes{1});
    // A forced refusal takes the same short shape as a real one.
    adapter.forceNextStatus(8);
    EXPECT_EQ(transact(adapter, kReadReg2), Bytes{8});
    // A refused write is {1} in either mode, since it carries no read bytes.
    EXPECT_EQ(transact(adapter, {1, 0x00, 0, 1, 0xE0, 1}), Bytes{1});
    // A successful read keeps its data even while the setting is on.
    EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x12, 0x13}));
    adapter.setRefusalsWithStatusAlone(false);
    EXPECT_EQ(transact(adapter, readNoSlave), (Bytes{1, 0xFF, 0xFF}));
}

// The replies whose length the firmware chooses come in two shapes: the
// longest any host reads, and the least their command carries. The shape
// holds until it is set back; other replies keep theirs.
TEST_F(EmuFaultTest, AnswersComeInTheirLongestOrTheirLeastShape) {
    // The revision, ignore-ack flag and clock counts are set so that the bytes they produce can be
    // told apart in the replies: 0x19, 1 for 0x44, and 13, 14 for 0xF7.
    adapter.setFirmwareRevision(0x19);
    adapter.setIgnoreAck(true);
    adapter.setClockCounts(13, 14);
    adapter.setAnswerShape(Adapter::AnswerShape::Least);
    // Two rounds show that the Least shape holds until it is set back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The Least shape drops the trailing zero bytes that the Longest shape below adds. For
        // example, the firmware reply is {0x19} here and {0x19, 0} there, and 0xF7 gives four
        // bytes against five.
        EXPECT_EQ(transact(adapter, kFirmware), Bytes{0x19});
        EXPECT_EQ(transact(adapter, {1, 0x44}), Bytes{1});
        EXPECT_EQ(transact(adapter, {1, 0xF7}), (Bytes{13, 14, 1, 1}));
        EXPECT_EQ(transact(adapter, {1, 0x66}), Bytes{0});
        EXPECT_EQ(transact(adapter, {1, 0x63, 0, 1, 0x06, 0x02}), Bytes{0});
        EXPECT_EQ(transact(adapter, {1, 0x43, 1}), Bytes{0});
        // A read's reply keeps its length whatever the shape.
        EXPECT_EQ(transact(adapter, kReadReg2), (Bytes{0, 0x12, 0x13}));
    }
    adapter.setAnswerShape(Adapter::AnswerShape::Longest);
    EXPECT_EQ(transact(adapter, kFirmware), (Bytes{0x19, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x44}), (Bytes{1, 0}));
    EXPECT_EQ(transact(adapter, {1, 0xF7}), (Bytes{13, 14, 1, 1, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x66}), (Bytes{0, 0}));
    EXPECT_EQ(transact(adapter, {1, 0x63, 0, 1, 0x06, 0x02}), (Bytes{0, 0}));
    // 0x43 answers {0} in both shapes, and longestAnswer reports 0 for it.
    EXPECT_EQ(transact(adapter, {1, 0x43, 1}), Bytes{0});
    adapter.clearLog();
    transact(adapter, {1, 0x44});
    ASSERT_EQ(adapter.reads().size(), 1u);
    EXPECT_EQ(adapter.reads()[0].command, 0x44);
    // The log records each reply-bearing command with the number of bytes the host asked for.
    EXPECT_GT(adapter.reads()[0].asked, 0u);
    EXPECT_EQ(Adapter::longestAnswer(0xF0), 2u);
    EXPECT_EQ(Adapter::longestAnswer(0xF7), 5u);
    EXPECT_EQ(Adapter::longestAnswer(0x43), 0u);
}

// A held string request waits (asked again, as the host does) and is logged
// once, when it is answered.
TEST_F(EmuFaultTest, AHeldStringRequestWaitsUntilTheHoldEnds) {
    const uint8_t setup[8] = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
    Bytes buffer(10, 0xEE);
    uint32_t delivered = 99;
    adapter.holdStringRequests(true);
    // Holding does not mark a request held until one is asked for.
    EXPECT_FALSE(adapter.stringRequestHeld());
    for (int asked = 0; asked < 3; ++asked) {
        // Each held ask times out with nothing delivered and is not logged, so repeated asks add
        // no entries.
        EXPECT_EQ(adapter.control(setup, buffer.data(), 10, &delivered), DK_TIMEOUT);
        EXPECT_EQ(delivered, 0u);
        EXPECT_TRUE(adapter.stringRequestHeld());
    }
    EXPECT_TRUE(adapter.controlRequests().empty());
    // Bulk transfers go on meanwhile.
    EXPECT_EQ(transact(adapter, kFirmware), (Bytes{0x1A, 0}));
    adapter.holdStringRequests(false);
    EXPECT_EQ(adapter.control(setup, buffer.data(), 10, &delivered), DK_OK);
    EXPECT_EQ(delivered, 10u);
    EXPECT_FALSE(adapter.stringRequestHeld());
    // Once released, the request is answered with all 10 bytes and logged once.
    EXPECT_EQ(adapter.controlRequests().size(), 1u);
}

} // namespace
} // namespace emu
