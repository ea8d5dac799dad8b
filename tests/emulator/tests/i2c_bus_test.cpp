/*
 * Tests the emulated I2C bus by attaching TracingSlave objects at 0x20 and 0x21 that append every
 * start, data byte, read and stop to one shared trace string, then comparing that trace and the
 * returned I2cResult against the sequence expected on the wire. The cases cover stops and held
 * slaves, repeated starts, NACK handling with and without ignoring acknowledgements, the 0xFF
 * padding of failed reads, attach and detach rules, virtual time at nine bit times per byte, and
 * the general call and Device ID reserved addresses. The fixture relies on member declaration
 * order: trace is built before a and b, which keep its address, and bus exists before the
 * constructor body attaches them.
 */
#include "tests/emulator/i2c_bus.h"
#include "tests/emulator/reserved_addresses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes what the bus does to it into a shared trace, e.g. "A:Sw A:W02 A:P".
class TracingSlave : public I2cSlave {
  public:
    // Keeps only a pointer to the trace, so the string must outlive the slave; the fixture
    // declares trace first for this reason.
    TracingSlave(std::string name, std::string* trace) : name_(std::move(name)), trace_(trace) {}

    // The direction shows as "Sr" or "Sw"; when nackAddress is set the slave refuses its address
    // and the bus is expected to send nothing more to it.
    Ack start(bool read) override {
        note(read ? "Sr" : "Sw");
        return nackAddress ? Ack::Nack : Ack::Ack;
    }
    Ack write(uint8_t byte) override {
        char text[8];
        std::snprintf(text, sizeof text, "W%02X", byte);
        note(text);
        // written counts data bytes over the slave's whole life and is pre-incremented, so it is
        // at least 1 at each comparison and nackOnByte 0 never matches; with nackOnByte 2 the
        // first byte is acked (written 1) and the second is NACKed (written 2).
        return ++written == nackOnByte ? Ack::Nack : Ack::Ack;
    }
    // "Ra" means the master acknowledges and wants more, "Rn" marks the last byte; once the queue
    // is empty each further read returns 0x00.
    uint8_t read(bool masterAcks) override {
        note(masterAcks ? "Ra" : "Rn");
        if (toRead.empty()) return 0x00;
        const uint8_t byte = toRead.front();
        toRead.pop_front();
        return byte;
    }
    void stop() override { note("P"); }
    // Sums every time slice the bus hands out, which lets the timing test check that slaves never
    // addressed are also kept up to date.
    void elapse(uint64_t nanoseconds) override { elapsed += nanoseconds; }

    bool nackAddress = false;
    int nackOnByte = 0; // 1-based data byte to NACK; 0 = none
    int written = 0;
    std::deque<uint8_t> toRead;
    uint64_t elapsed = 0;

  private:
    // A space goes in only between events, so a trace holding one event has no leading space and
    // an empty trace means the slave saw nothing.
    void note(const std::string& event) {
        if (!trace_->empty()) *trace_ += ' ';
        *trace_ += name_ + ':' + event;
    }
    std::string name_;
    std::string* trace_;
};

// Each test gets a fresh bus with A at 0x20 and B at 0x21, both writing to the same trace, so the
// order of events across slaves can be checked.
class EmuBusTest : public testing::Test {
  protected:
    EmuBusTest() {
        bus.attach(0x20, a);
        bus.attach(0x21, b);
    }
    std::string trace;
    std::shared_ptr<TracingSlave> a = std::make_shared<TracingSlave>("A", &trace);
    std::shared_ptr<TracingSlave> b = std::make_shared<TracingSlave>("B", &trace);
    I2cBus bus;
};

TEST_F(EmuBusTest, WriteWithStop) {
    const Bytes bytes{0x02, 0x55};
    // The last two arguments are stop and ignoreAck, in that order, as the NACK table shows; with
    // stop set the trace must end with "P".
    const I2cResult result = bus.write(0x20, bytes, true, false);
    EXPECT_EQ(result.status, kStatusOk);
    EXPECT_TRUE(result.data.empty());
    EXPECT_EQ(trace, "A:Sw A:W02 A:W55 A:P");
}

// Every read byte but the last is acknowledged ("Ra"), and the last gets "Rn" before the stop.
TEST_F(EmuBusTest, ReadAcksAllButTheLastByte) {
    a->toRead = {0x11, 0x22, 0x33};
    const I2cResult result = bus.read(0x20, 3, true, false);
    EXPECT_EQ(result.status, kStatusOk);
    EXPECT_EQ(result.data, (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ(trace, "A:Sr A:Ra A:Ra A:Rn A:P");
}

// Same address for both phases: the bus goes straight from the write to a new start with no "P"
// between them.
TEST_F(EmuBusTest, WriteReadUsesARepeatedStart) {
    a->toRead = {0x44};
    const Bytes bytes{0x07};
    const I2cResult result = bus.writeRead(0x20, bytes, 0x20, 1, false);
    EXPECT_EQ(result.data, Bytes{0x44});
    EXPECT_EQ(trace, "A:Sw A:W07 A:Sr A:Rn A:P");
}

// Different addresses: A gets its stop before B sees a start, so only one slave is ever
// mid-transfer.
TEST_F(EmuBusTest, WriteReadToAnotherAddressEndsTheFirstSlave) {
    const Bytes bytes{0x07};
    bus.writeRead(0x20, bytes, 0x21, 1, false);
    EXPECT_EQ(trace, "A:Sw A:W07 A:P B:Sr B:Rn B:P");
}

// Without a stop A stays held, and each later transfer to the same address is a repeated start
// ("Sr" with no "P" before it); only the final read, whose stop flag is set, ends with "P".
TEST_F(EmuBusTest, TransferWithoutStopHoldsTheSlaveForTheNextStart) {
    const Bytes bytes{0x03};
    bus.write(0x20, bytes, false, false);
    EXPECT_EQ(trace, "A:Sw A:W03");
    bus.read(0x20, 1, false, false);
    bus.read(0x20, 1, true, false);
    EXPECT_EQ(trace, "A:Sw A:W03 A:Sr A:Rn A:Sr A:Rn A:P");
}

// Addressing 0x50, where nothing is attached, first releases the held A with a stop; the missing
// address adds nothing to the trace and the result is an address NACK.
TEST_F(EmuBusTest, HeldSlaveEndsWhenAnotherIsAddressed) {
    const Bytes bytes{0x03};
    bus.write(0x20, bytes, false, false);
    const I2cResult missing = bus.read(0x50, 1, true, false);
    EXPECT_EQ(missing.status, kStatusAddressNack);
    EXPECT_EQ(trace, "A:Sw A:W03 A:P");
}

struct NackCase {
    // Gives gtest a readable name for each case in failure output instead of a byte dump.
    friend void PrintTo(const NackCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool missing;     // address nobody answers
    bool nackAddress; // slave NACKs its address
    int nackOnByte;
    bool ignoreAck;
    uint8_t status;
    std::string trace;
};

class EmuNackTest : public EmuBusTest, public testing::WithParamInterface<NackCase> {};

// c.missing sends to 0x40, where no slave is attached; otherwise A at 0x20 is set up to refuse its
// address or one data byte.
TEST_P(EmuNackTest, WriteOfThreeBytes) {
    const NackCase& c = GetParam();
    a->nackAddress = c.nackAddress;
    a->nackOnByte = c.nackOnByte;
    const Bytes bytes{1, 2, 3};
    const I2cResult result = bus.write(c.missing ? 0x40 : 0x20, bytes, true, c.ignoreAck);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(trace, c.trace);
}

// Read across, the rows expect this: a data NACK ends the write at that byte with a stop
// (SecondByteNack never sends 0x03), an address NACK leaves no "P" in the trace, and ignoreAck
// turns both into kStatusOk, with data bytes still sent after a data NACK but none after an
// address NACK.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmuNackTest,
    testing::Values(
        NackCase{"Missing", true, false, 0, false, kStatusAddressNack, ""},
        NackCase{"AddressNack", false, true, 0, false, kStatusAddressNack, "A:Sw"},
        NackCase{"SecondByteNack", false, false, 2, false, kStatusDataNack, "A:Sw A:W01 A:W02 A:P"},
        NackCase{"LastByteNack", false, false, 3, false, kStatusDataNack,
                 "A:Sw A:W01 A:W02 A:W03 A:P"},
        NackCase{"IgnoredDataNack", false, false, 1, true, kStatusOk, "A:Sw A:W01 A:W02 A:W03 A:P"},
        NackCase{"IgnoredAddressNackWritesNothing", false, true, 0, true, kStatusOk, "A:Sw"},
        NackCase{"IgnoredMissing", true, false, 0, true, kStatusOk, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed read still returns the requested count, here 4 bytes, each 0xFF; a data NACK in the
// write phase of writeRead stops the bus and skips the read phase, yet the reply is still 2 bytes
// of 0xFF.
TEST_F(EmuBusTest, FailedReadKeepsItsLengthWithPullUpBytes) {
    const I2cResult missing = bus.read(0x33, 4, true, false);
    EXPECT_EQ(missing.status, kStatusAddressNack);
    EXPECT_EQ(missing.data, Bytes(4, 0xFF));

    a->nackOnByte = 1;
    const Bytes bytes{9};
    const I2cResult nacked = bus.writeRead(0x20, bytes, 0x20, 2, false);
    EXPECT_EQ(nacked.status, kStatusDataNack);
    EXPECT_EQ(nacked.data, Bytes(2, 0xFF));
    EXPECT_EQ(trace, "A:Sw A:W09 A:P");
}

// attach returns false for 0x80, which is outside the 7-bit range, and for a null slave; neither
// changes the table, and after detach the address goes unanswered.
TEST_F(EmuBusTest, AttachRefusesTenBitAddressesAndNull) {
    EXPECT_FALSE(bus.attach(0x80, a));
    EXPECT_FALSE(bus.attach(0x10, nullptr));
    EXPECT_EQ(bus.slave(0x10), nullptr);
    EXPECT_EQ(bus.slave(0x20), a);
    bus.detach(0x20);
    EXPECT_EQ(bus.read(0x20, 1, true, false).status, kStatusAddressNack);
}

// Detaching A while it is held does not send it a stop, so the trace holds no "A:P" even after the
// bus moves on to B.
TEST_F(EmuBusTest, DetachingAHeldSlaveDoesNotStopIt) {
    const Bytes bytes{1};
    bus.write(0x20, bytes, false, false);
    bus.detach(0x20);
    bus.read(0x21, 1, true, false);
    EXPECT_EQ(trace, "A:Sw A:W01 B:Sr B:Rn B:P");
}

// Every byte, address bytes included, costs nine bit times, and the bus passes each slice to every
// attached slave, whether or not it was addressed.
TEST_F(EmuBusTest, VirtualTimeCountsNineBitsPerByte) {
    bus.setBitTimeNs(2500); // 400 kHz
    const Bytes bytes{1, 2};
    bus.write(0x20, bytes, true, false);        // address + 2
    bus.writeRead(0x20, bytes, 0x20, 4, false); // address + 2, address + 4
    // Eleven bytes in all (3 for the write, 3 and 5 for the two phases of writeRead), so 11 × 9 ×
    // 2500 = 247,500 ns.
    const uint64_t expected = (3 + 3 + 5) * 9 * 2500;
    EXPECT_EQ(bus.nowNs(), expected);
    EXPECT_EQ(a->elapsed, expected);
    EXPECT_EQ(b->elapsed, expected);
    bus.elapse(1000);
    EXPECT_EQ(b->elapsed, expected + 1000);
}

// A chip with a Device ID that obeys the general call.
class IdentifiedSlave : public TracingSlave {
  public:
    using TracingSlave::TracingSlave;
    // Opting in means the bus delivers general call bytes through generalCall instead of start and
    // write, so this slave's trace stays empty.
    bool answersGeneralCall() const override { return true; }
    Ack generalCall(uint8_t byte) override {
        calls.push_back(byte);
        return Ack::Ack;
    }
    // Three bytes returned to a Device ID read that names this slave's address.
    std::vector<uint8_t> deviceId() const override { return {0x00, 0x1C, 0x81}; }
    Bytes calls;
};

// Both IdentifiedSlaves receive the 0x06 byte, A and B get nothing, and a read from the general
// call address is refused.
TEST_F(EmuBusTest, TheGeneralCallReachesEverySlaveThatKnowsItAndOnlyThose) {
    auto c = std::make_shared<IdentifiedSlave>("C", &trace);
    auto d = std::make_shared<IdentifiedSlave>("D", &trace);
    bus.attach(0x30, c);
    bus.attach(0x31, d);
    const Bytes reset{0x06};
    EXPECT_EQ(bus.write(kGeneralCallAddress, reset, true, false).status, kStatusOk);
    EXPECT_EQ(c->calls, reset);
    EXPECT_EQ(d->calls, reset);
    EXPECT_EQ(trace, ""); // the others saw nothing
    EXPECT_EQ(bus.read(kGeneralCallAddress, 1, true, false).status, kStatusAddressNack);
}

TEST_F(EmuBusTest, NobodyAcknowledgesAGeneralCallNoSlaveKnows) {
    const Bytes reset{0x06};
    // Only A and B are attached and neither answers the general call, so the write is refused at
    // the address.
    EXPECT_EQ(bus.write(kGeneralCallAddress, reset, true, false).status, kStatusAddressNack);
}

TEST_F(EmuBusTest, ADeviceIdRequestReadsTheThreeBytesOfTheSlaveAddressed) {
    bus.attach(0x30, std::make_shared<IdentifiedSlave>("C", &trace));
    // The R/W bit of the address byte does not count.
    for (const uint8_t addressByte : {0x60, 0x61}) {
        // 0x60 and 0x61 both name the slave at 0x30 (0x30 shifted left by one, plus the R/W bit),
        // and both must give the same three bytes.
        const Bytes ask{addressByte};
        const I2cResult id = bus.writeRead(kDeviceIdAddress, ask, kDeviceIdAddress, 3, false);
        EXPECT_EQ(id.status, kStatusOk);
        EXPECT_EQ(id.data, (Bytes{0x00, 0x1C, 0x81}));
    }
    // The Device ID is read through deviceId(), not through start or read, so C's trace stays
    // empty.
    EXPECT_EQ(trace, "");
}

TEST_F(EmuBusTest, ADeviceIdRequestForAChipWithoutOneIsNotAcknowledged) {
    // 0x40 names A at 0x20, which is not an IdentifiedSlave, and 0x66 names 0x33, where nothing is
    // attached; both end in a data NACK with three 0xFF bytes, and the message prints the byte as
    // a number.
    for (const uint8_t addressByte : {0x40, 0x66}) { // a slave without an ID; nobody
        const Bytes ask{addressByte};
        const I2cResult id = bus.writeRead(kDeviceIdAddress, ask, kDeviceIdAddress, 3, false);
        EXPECT_EQ(id.status, kStatusDataNack) << int(addressByte);
        EXPECT_EQ(id.data, Bytes(3, 0xFF));
    }
}

} // namespace
} // namespace emu
