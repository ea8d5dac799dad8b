// The SPI command layer of the main window against the emulated adapter and
// its SPI memories: the frames on the wire, where the reply lands, the
// results, and what a frame that did not go out, a missing or short reply,
// no adapter and an oversized request give.

#include "tests/spi/bytes.h"
#include "tests/spi/serevo_fixture.h"

#include "tests/emulator/chips/spi_memories.h"

#include <array>
#include <functional>

namespace {

class Primitives : public SerevoFixture {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        adapter = openWithAdapter();
    }
    // A chip on the adapter's SPI bus, its bytes numbered from `from`.
    std::shared_ptr<emu::SpiMemorySlave> attach(emu::SpiMemoryLayout layout) {
        layout.writeCycleNs = 0;
        auto chip = emu::makeSpiMemory(std::move(layout));
        for (std::size_t a = 0; a < chip->size(); ++a)
            chip->set(a, static_cast<uint8_t>(a * 7 + (a >> 8)));
        adapter->attachSpiSlave(chip);
        return chip;
    }
    Bytes chipBytes(const emu::SpiMemorySlave& chip, std::size_t from, std::size_t n) {
        Bytes b;
        for (std::size_t i = 0; i < n; ++i)
            b.push_back(chip.at(from + i));
        return b;
    }
    void expectWellFormed() { EXPECT_TRUE(adapter->problems().empty()); }

    std::shared_ptr<emu::Adapter> adapter;
};

TEST_F(Primitives, WriteSendsTheBytesAndCountsTheReply) {
    const auto chip = attach(emu::spiEeprom(8192));
    EXPECT_EQ(window->SPI_Write(1, Bytes{0x06}), 1) << "one reply byte, not its value";
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x01, 0x06}));
    EXPECT_TRUE(chip->writeEnabled());
    EXPECT_EQ(window->SPI_Write(2, Bytes{0x01, 0x8C}), 1);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x02, 0x01, 0x8C}));
    EXPECT_EQ(chip->status(), 0x8C);
    // Only the first nBytes go out.
    EXPECT_EQ(window->SPI_Write(1, Bytes{0x04, 0x99}), 1);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x01, 0x04}));
    EXPECT_TRUE(itemText(serevo::TfrmMain::sbMessage).isEmpty()) << "SPI_Write shows nothing";
    expectWellFormed();
}

TEST_F(Primitives, WriteByteWithOpcodeShowsTransmissionComplete) {
    const auto chip = attach(emu::spiEeprom(256));
    std::array<uint8_t, 2> receive{0xEE, 0xEE};
    EXPECT_EQ(window->SPI_WriteByteOC(0x06, 0x02, 0x20, 0x5A, receive), 74);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x63, 0x00, 0x03, 0x06, 0x02, 0x20, 0x5A}));
    EXPECT_EQ(chip->at(0x20), 0x5A);
    EXPECT_EQ(receive, (std::array<uint8_t, 2>{0, 0})) << "the acknowledgement";
    EXPECT_EQ(itemText(serevo::TfrmMain::sbMessage),
              statusText("clGreen", "SPI Transmission Complete"));
    expectWellFormed();
}

TEST_F(Primitives, WriteArrayWithOpcodeSendsAPage) {
    const auto chip = attach(emu::spiEeprom(256, 16));
    std::array<uint8_t, 2> receive{};
    const Bytes page = counting(16, 0xA0);
    EXPECT_EQ(window->SPI_WriteArrayOC(0x06, 0x02, 0x20, 16, page, receive), 23);
    EXPECT_EQ(lastFrame(*adapter), concat({0x01, 0x63, 0x00, 0x12, 0x06, 0x02, 0x20}, page));
    EXPECT_EQ(chipBytes(*chip, 0x20, 16), page);
    EXPECT_EQ(itemText(serevo::TfrmMain::sbMessage),
              statusText("clGreen", "SPI Transmission Complete"));
    // The two-byte-address panel's byte write: address high byte as the
    // subaddress, then the low byte and the value.
    const auto eeprom = attach(emu::spiEeprom(8192));
    EXPECT_EQ(window->SPI_WriteArrayOC(0x06, 0x02, 0x12, 2, Bytes{0x34, 0x77}, receive), 9);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x63, 0x00, 0x04, 0x06, 0x02, 0x12, 0x34, 0x77}));
    EXPECT_EQ(eeprom->at(0x1234), 0x77);
    expectWellFormed();
}

TEST_F(Primitives, ReadArrayPutsTheDataAfterTheTwoClockedBytes) {
    const auto chip = attach(emu::spiEeprom(256));
    Bytes receive(258, 0xEE);
    EXPECT_EQ(window->SPI_ReadArray(0x03, 0x00, 256, receive), 0);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x61, 0x01, 0x02, 0x03, 0x00}));
    EXPECT_EQ(Bytes(receive.begin() + 2, receive.end()), chipBytes(*chip, 0, 256));
    // One byte at an address.
    std::array<uint8_t, 3> one{};
    EXPECT_EQ(window->SPI_ReadArray(0x03, 0x41, 1, one), 0);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x61, 0x00, 0x03, 0x03, 0x41}));
    EXPECT_EQ(one[2], chip->at(0x41));
    expectWellFormed();
}

TEST_F(Primitives, ReadArrayWithTwoAddressBytes) {
    const auto chip = attach(emu::spiEeprom(8192));
    Bytes receive(256, 0xEE);
    EXPECT_EQ(window->SPI_ReadArrayDB(0x03, 0x12, 0x00, 2, 256, receive), 9);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x62, 0x00, 0x03, 0x01, 0x00, 0x03, 0x12, 0x00}));
    EXPECT_EQ(receive, chipBytes(*chip, 0x1200, 256)) << "data from index 0";
    expectWellFormed();
}

TEST_F(Primitives, ReadArrayWithThreeAddressBytes) {
    const auto chip = attach(emu::spiFlash(2 * 1024 * 1024));
    Bytes receive(256, 0xEE);
    EXPECT_EQ(window->SPI_ReadArrayTB(0x03, 0x10203, 3, 256, receive), 0);
    EXPECT_EQ(lastFrame(*adapter),
              (Bytes{0x01, 0x62, 0x00, 0x04, 0x01, 0x00, 0x03, 0x01, 0x02, 0x03}));
    EXPECT_EQ(receive, chipBytes(*chip, 0x10203, 256));
    std::array<uint8_t, 1> one{};
    EXPECT_EQ(window->SPI_ReadArrayTB(0x03, 0x1FFFFF, 3, 1, one), 0);
    EXPECT_EQ(one[0], chip->at(0x1FFFFF));
    expectWellFormed();
}

// One primitive called the way a panel calls it, with the results it gives
// when the frame does not go out, when no reply comes and when the reply
// falls short.
struct Call {
    const char* name;
    std::function<uint8_t(serevo::TfrmMain&, std::span<uint8_t>)> run;
    uint8_t notSent;     // with 3 bytes of the frame taken
    uint8_t noReply;     // the frame went out, nothing answered
    uint8_t statusShown; // 255 for the writes with opcode, 0 = nothing shown
};

std::vector<Call> calls() {
    return {
        {"SPI_Write", [](auto& w, auto) { return w.SPI_Write(1, Bytes{0x06}); }, 255, 0, 0},
        {"SPI_WriteByteOC",
         [](auto& w, auto buffer) { return w.SPI_WriteByteOC(6, 2, 0x10, 0x55, buffer); }, 255, 255,
         255},
        {"SPI_WriteArrayOC",
         [](auto& w, auto buffer) {
             return w.SPI_WriteArrayOC(6, 2, 0x10, 4, Bytes{1, 2, 3, 4}, buffer);
         },
         3, 0, 255},
        {"SPI_ReadArray", [](auto& w, auto buffer) { return w.SPI_ReadArray(3, 0, 16, buffer); },
         255, 255, 0},
        {"SPI_ReadArrayDB",
         [](auto& w, auto buffer) { return w.SPI_ReadArrayDB(3, 0, 0, 2, 16, buffer); }, 3, 0, 0},
        {"SPI_ReadArrayTB",
         [](auto& w, auto buffer) { return w.SPI_ReadArrayTB(3, 0, 3, 16, buffer); }, 170, 170, 0},
    };
}

class FailingPrimitives : public Primitives {
  protected:
    // The call on a fresh buffer, with the message item and the recorded
    // messages cleared first.
    uint8_t run(const Call& c) {
        window->ResetWarning();
        responder.clear();
        buffer.assign(32, 0xEE);
        return c.run(*window, buffer);
    }
    // The writes with opcode show 255 and put it in the buffer; the others
    // leave the display to their callers.
    void expectFailureShown(const Call& c) {
        if (c.statusShown) {
            EXPECT_EQ(buffer[0], 255);
            EXPECT_EQ(itemText(serevo::TfrmMain::sbMessage),
                      statusText("clRed", "Hardware Not Detected"));
        } else {
            EXPECT_TRUE(itemText(serevo::TfrmMain::sbMessage).isEmpty());
        }
    }
    Bytes buffer;
};

TEST_F(FailingPrimitives, AFrameThatDidNotGoOutLeavesTheReplyUnread) {
    attach(emu::spiEeprom(8192));
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.name);
        adapter->acceptOnlyNextOut(3);
        EXPECT_EQ(run(c), c.notSent);
        // Only the write's own message: the IN pipe was not read.
        ASSERT_EQ(responder.messageTexts().size(), 1);
        EXPECT_TRUE(
            responder.messageTexts().front().startsWith("WDU_Transfer() failed: error 0x20000015"));
        expectFailureShown(c);
    }
}

TEST_F(FailingPrimitives, AMissingReplyIsAFailureNeverASuccess) {
    attach(emu::spiEeprom(8192));
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.name);
        adapter->dropNextReply();
        EXPECT_EQ(run(c), c.noReply);
        EXPECT_EQ(responder.messageTexts().size(), 1) << "the read's time-out";
        expectFailureShown(c);
    }
}

// A reply one byte short is no reply; for the writes with opcode, whose
// acknowledgement counts from its first byte, an empty one: the write is not
// known to be done.
TEST_F(FailingPrimitives, AShortReplyIsAFailure) {
    attach(emu::spiEeprom(8192));
    for (const Call& c : calls()) {
        if (std::string_view(c.name) == "SPI_Write") continue; // its one byte is all it reads
        SCOPED_TRACE(c.name);
        adapter->cutNextReply(c.statusShown ? 0 : 1);
        EXPECT_EQ(run(c), c.noReply);
        expectFailureShown(c);
    }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(FailingPrimitives, WithoutAnAdapterEveryPrimitiveFails) {
    unplugAdapter(adapter);
    ASSERT_EQ(hDevice, nullptr);
    for (const Call& c : calls()) {
        SCOPED_TRACE(c.name);
        const uint8_t result = run(c);
        EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
        // What "not sent" gives with nothing sent at all.
        EXPECT_EQ(result, c.notSent == 3 ? 0 : c.notSent);
    }
}

TEST_F(Primitives, OversizedRequestsAreRefusedBeforeAnythingIsSent) {
    const Bytes data(300, 0x11);
    std::array<uint8_t, 2> ack{};
    Bytes big(70000);
    // The largest frames the window sends are 255 bytes long.
    EXPECT_EQ(window->SPI_Write(251, data), 1);
    EXPECT_EQ(lastFrame(*adapter).size(), 255u);
    EXPECT_EQ(lastFrame(*adapter)[0], 4);
    EXPECT_EQ(window->SPI_WriteArrayOC(6, 2, 0, 248, data, ack), 255) << "N + 7 = 255";
    EXPECT_EQ(lastFrame(*adapter).size(), 255u);
    adapter->clearLog();

    EXPECT_EQ(window->SPI_Write(252, data), 255);
    EXPECT_EQ(window->SPI_Write(4, Bytes{1, 2}), 255) << "fewer bytes than asked";
    EXPECT_EQ(window->SPI_WriteArrayOC(6, 2, 0, 249, data, ack), 0);
    EXPECT_EQ(ack[0], 255);
    EXPECT_EQ(itemText(serevo::TfrmMain::sbMessage), statusText("clRed", "Hardware Not Detected"));
    EXPECT_EQ(window->SPI_ReadArray(3, 0, 0xFFFE, big), 255) << "N + 2 would wrap the count";
    EXPECT_EQ(window->SPI_ReadArray(3, 0, 16, std::span(big).first(17)), 255) << "buffer short";
    EXPECT_EQ(window->SPI_ReadArrayDB(3, 0, 0, 3, 16, big), 0) << "more address bytes than sent";
    EXPECT_EQ(window->SPI_ReadArrayDB(3, 0, 0, 2, 256, std::span(big).first(255)), 0);
    EXPECT_EQ(window->SPI_ReadArrayTB(3, 0, 4, 16, big), 170);
    EXPECT_EQ(window->SPI_ReadArrayTB(3, 0, 3, 256, std::span(big).first(255)), 170);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
