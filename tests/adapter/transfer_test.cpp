// The main window's four I2C methods: the bytes on the wire, the replies they
// read and the status they show.
#include "tests/support/link_fixture.h"

#include "platform/ui/status_html.h"
#include "tests/emulator/register_file_slave.h"

#include <array>

namespace {

QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

using Bytes = std::vector<uint8_t>;

class Transfers : public LinkFixture {
  protected:
    // Every test starts with a window and one adapter. The log is cleared so lastFrame and frames
    // hold only the test's own traffic, not the attach queries.
    void SetUp() override {
        LinkFixture::SetUp();
        openWindow();
        adapter = plugAdapter(u"0001");
        adapter->clearLog();
    }
    std::shared_ptr<emu::Adapter> adapter;
};

// The address 0xC1 goes out as 0xC0, its low bit cleared. The value 0 comes back as the return and
// shows the green success text.
TEST_F(Transfers, WriteByteClearsTheReadBitAndShowsTheStatus) {
    adapter->forceNextStatus(0);
    EXPECT_EQ(window->I2CWriteByte(0xC1, 0x02, 0x55), 0);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x00, 0x00, 0x02, 0xC0, 0x02, 0x55}));
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clGreen", "Transmission successful"));
}

// Nothing answers at 0x90, so the adapter's status 1 is returned and shown as its text.
TEST_F(Transfers, AMissingSlaveShowsTheAdaptersStatus) {
    EXPECT_EQ(window->I2CWriteByte(0x90, 0x00, 0x00), 1);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Address not acknowledged"));
}

// The frame carries the count 1 as 0x00 0x01, then the write and read addresses 0x40 and 0x41 and
// the register. buffer[0] receives the status.
TEST_F(Transfers, ReadByteSendsItsFrameAndReturnsStatusAndData) {
    adapter->forceNextStatus(0);
    std::array<uint8_t, 2> buffer{0xEE, 0xEE};
    window->I2CReadByte(0x40, 0x00, buffer);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x00}));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clGreen", "Transmission successful"));
}

// A count of 300 goes out as 0x01 0x2C. The buffer needs 301 bytes: the status, then 300 data
// bytes.
TEST_F(Transfers, ReadArrayAsksForCountPlusOneBytes) {
    adapter->forceNextStatus(0);
    std::vector<uint8_t> buffer(301, 0xEE);
    window->I2CReadArray(0xA0, 0x10, 300, buffer);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x40, 0x00, 0x01, 0x01, 0x2C, 0xA0, 0xA1, 0x10}));
    EXPECT_EQ(buffer[0], 0);
}

// The slave attached at 0x20 answers the 0x40 write and 0x41 read addresses. Reading 3 registers
// from 1 gives status 0 then 0x22 0x33 0x44; 0x99 written to register 2 reads back.
TEST_F(Transfers, ReadsFromARegisterFileSlave) {
    emu::RegisterFileLayout layout;
    layout.powerOn = {0x11, 0x22, 0x33, 0x44};
    adapter->attachSlave(0x20, std::make_shared<emu::RegisterFileSlave>(layout));
    std::array<uint8_t, 4> buffer{};
    window->I2CReadArray(0x40, 0x01, 3, buffer);
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{0x00, 0x22, 0x33, 0x44}));
    EXPECT_EQ(window->I2CWriteByte(0x40, 0x02, 0x99), 0);
    std::array<uint8_t, 2> one{};
    window->I2CReadByte(0x41, 0x02, one);
    EXPECT_EQ(one, (std::array<uint8_t, 2>{0x00, 0x99}));
}

// A read that gets no reply overwrites the stale 0 with 255, and a write with no reply also
// returns 255.
TEST_F(Transfers, AReplyThatBringsNothingIsAFailure) {
    std::array<uint8_t, 2> buffer{0x00, 0x5A}; // a stale success from an earlier read
    adapter->dropNextReply();
    window->I2CReadByte(0x40, 0x00, buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));

    adapter->dropNextReply();
    EXPECT_EQ(window->I2CWriteByte(0x40, 0x00, 0x00), 255);
}

// Status 0 with fewer data bytes than asked (1 of 2, 10 of 17) counts as failure 255.
TEST_F(Transfers, ASuccessWhoseDataDidNotAllArriveIsAFailure) {
    adapter->forceNextStatus(0);
    adapter->cutNextReply(1);
    std::array<uint8_t, 2> buffer{0xEE, 0xEE};
    window->I2CReadByte(0x40, 0x00, buffer);
    EXPECT_EQ(buffer[0], 255);

    adapter->forceNextStatus(0);
    adapter->cutNextReply(10);
    std::vector<uint8_t> block(17, 0);
    window->I2CReadArray(0x40, 0x00, 16, block);
    EXPECT_EQ(block[0], 255);
}

// An error status survives a cut reply: the status 2 and its text are reported, not 255.
TEST_F(Transfers, AnErrorStatusIsShownEvenWhenTheDataWasCut) {
    adapter->forceNextStatus(2);
    adapter->cutNextReply(1);
    std::array<uint8_t, 2> buffer{};
    window->I2CReadByte(0x40, 0x00, buffer);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Data not acknowledged"));
}

// An address nobody answers shows the adapter's refusal, whether it sends the
// read bytes behind its status or its status byte alone.
TEST_F(Transfers, ARefusalIsShownWhicheverWayTheAdapterAnswersIt) {
    // ResetWarning between the two reads makes the second text come from the second read, not from
    // the first one left showing.
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "answered alone" : "with the read bytes");
        adapter->setRefusalsWithStatusAlone(alone);
        std::vector<uint8_t> block(17, 0xEE);
        window->I2CReadArray(0x90, 0x00, 16, block);
        EXPECT_EQ(block[0], 1);
        EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Address not acknowledged"));
        window->ResetWarning();
        std::array<uint8_t, 2> one{0xEE, 0xEE};
        window->I2CReadByte(0x91, 0x00, one);
        EXPECT_EQ(one[0], 1);
        EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Address not acknowledged"));
    }
}

// Count 16 needs 17 bytes, and the buffer holds only 4, so 255 is reported before any frame is
// sent.
TEST_F(Transfers, ReadArrayNeverWritesPastTheCallersBuffer) {
    std::vector<uint8_t> small(4, 0xEE);
    window->I2CReadArray(0x40, 0x00, 16, small);
    EXPECT_EQ(small[0], 255);
    EXPECT_TRUE(adapter->frames().empty())
        << "nothing is sent for a buffer that cannot hold the reply";
}

// The frame is the count plus 6 bytes (14 gives 20, 59 gives 65, 257 gives 263), and the method
// returns that frame length.
TEST_F(Transfers, WriteArrayFramesAndCounts) {
    const Bytes data(300, 0xA5);
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0x80, 14, data), 20);
    Bytes frame = lastFrame(*adapter);
    ASSERT_EQ(frame.size(), 20u);
    EXPECT_EQ(frame[0], 1);
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0x80, 59, data), 65);
    frame = lastFrame(*adapter);
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(frame[0], 2);
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0x80, 257, data), 263);
}

// 496 data bytes would make a 502-byte frame; nothing is sent and 0 is returned.
TEST_F(Transfers, WriteArrayOverTheFrameLimitSendsNothing) {
    const Bytes data(600, 0);
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0x80, 496, data), 0);
    EXPECT_TRUE(adapter->frames().empty());
}

// When the adapter takes only 4 bytes, the write byte returns 255 and raises one transfer message.
// The array write instead returns the 3 bytes accepted.
TEST_F(Transfers, APartlySentFrameIsStatus255) {
    adapter->acceptOnlyNextOut(4);
    EXPECT_EQ(window->I2CWriteByte(0xC0, 0x00, 0x00), 255);
    EXPECT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(
        responder.messageTexts().value(0).startsWith("WDU_Transfer() failed: error 0x20000015 ("));
    adapter->acceptOnlyNextOut(3);
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0x80, 14, Bytes(14, 0)), 3);
}

// ErrorMessage maps status values to text and colour, and ResetWarning empties the message item
// entirely.
TEST_F(Transfers, StatusValuesShowTheirTexts) {
    window->ErrorMessage(5);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Unspecified error"));
    window->ErrorMessage(64);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clWhite", "Write and Verify Successful"));
    window->ResetWarning();
    EXPECT_EQ(itemText(TfrmMain::sbMessage), QString());
}

class NoAdapter : public LinkFixture {};

// Each of the four methods reports the missing hardware and posts one message, so four identical
// messages are expected.
TEST_F(NoAdapter, EveryMethodSaysSoAndShowsHardwareNotDetected) {
    openWindow();
    std::array<uint8_t, 4> buffer{};
    EXPECT_EQ(window->I2CWriteByte(0xC0, 0, 0), 255);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));
    window->ResetWarning();
    window->I2CReadByte(0xC0, 0, buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));
    window->ResetWarning();
    window->I2CReadArray(0xC0, 0, 3, buffer);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));
    EXPECT_EQ(window->I2CWriteArray(0xC0, 0, 3, buffer), 0);
    EXPECT_EQ(responder.messageTexts(), QStringList(4, QStringLiteral("No Hardware connected")));
}

} // namespace
