// Commands of the SPI memory panels that the adapter did not answer whole:
// Write Byte whose two-byte acknowledgement came back cut or not at all, and
// the instruction buttons (WREN, WRDI, WRSR, RDSR, bulk erase) whose reply
// never came, came back empty or cut, whose frame did not go out, or whose
// adapter went after the frame. Each shows the failed transfer; once the
// adapter answers again, the same click shows no failure.

#include "tests/spi/memory_fixture.h"

#include "common/memory/hex_text.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_views.h"
#include "spi/panels/instruction_set.h"
#include "spi/panels/spi_memory_panel.h"
#include "tests/emulator/emulated_device.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <string>

using serevo::TSpiMemoryPanel;

namespace {

struct WriteOnePanel {
    const char* name;
    const char* item;
    std::size_t chipSize;
    uint32_t address;
    Bytes frame; // the byte write with the value 0xA5
};

void PrintTo(const WriteOnePanel& c, std::ostream* os) {
    *os << c.name;
}

class CutWriteOneAcknowledgement : public SpiMemoryFixture,
                                   public ::testing::WithParamInterface<WriteOnePanel> {};

TEST_P(CutWriteOneAcknowledgement, ShowsTheFailedTransfer) {
    const WriteOnePanel& c = GetParam();
    const auto chip = attach(emu::spiEeprom(c.chipSize, 16));
    auto* panel = openPanel<TSpiMemoryPanel>(c.item);
    ASSERT_NE(panel, nullptr);
    panel->stgMemory->setCurrentAddress(c.address);
    panel->image()->set(c.address, 0xA5);

    const std::pair<const char*, std::function<void()>> faults[] = {
        {"no acknowledgement", [&] { adapter->dropNextReply(); }},
        {"an empty one", [&] { adapter->cutNextReplyTo(0x63, 0); }},
    };
    for (const auto& [name, arm] : faults) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(name) + (round ? ", again" : ""));
            adapter->clearLog();
            window->ResetWarning();
            arm();
            click(panel->btnWriteOne);
            EXPECT_EQ(adapter->frames(), std::vector<Bytes>{c.frame});
            EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
            elapseMs(10); // the write cycle the chip may have begun
        }
    }
    // One byte of it, the least the adapter answers, and two are answers.
    for (const auto shape :
         {emu::Adapter::AnswerShape::Least, emu::Adapter::AnswerShape::Longest}) {
        chip->set(c.address, 0x00);
        adapter->setAnswerShape(shape);
        adapter->clearLog();
        click(panel->btnWriteOne);
        EXPECT_EQ(adapter->frames(), std::vector<Bytes>{c.frame});
        EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
        elapseMs(10);
        EXPECT_EQ(chip->at(c.address), 0xA5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, CutWriteOneAcknowledgement,
    ::testing::Values(
        WriteOnePanel{"TwoByte8Kx8",
                      "mnu8Kx8",
                      8192,
                      0x1234,
                      {0x01, 0x63, 0x00, 0x04, 0x06, 0x02, 0x12, 0x34, 0xA5}},
        WriteOnePanel{
            "Small4K", "mnu4K", 512, 0x1F3, {0x01, 0x63, 0x00, 0x03, 0x06, 0x0A, 0xF3, 0xA5}},
        WriteOnePanel{"ThreeByte1M",
                      "mnu128k",
                      131072,
                      0x12345,
                      {0x01, 0x63, 0x00, 0x05, 0x06, 0x02, 0x01, 0x23, 0x45, 0xA5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The instruction buttons

struct Instruction {
    const char* name;
    std::function<QPushButton*(serevo::InstructionSet&)> button;
    std::size_t replyBytes;  // of the transfer the fault hits
    std::size_t failedFrame; // the frame the fault hits
    std::size_t framesSent;  // when it fails there
    std::size_t frames;      // when all goes well
};

void PrintTo(const Instruction& c, std::ostream* os) {
    *os << c.name;
}

struct InstructionFault {
    const char* name;
    std::function<void(emu::Adapter&, const Instruction&)> arm;
    bool gone; // the adapter went: plugged in again afterwards
};

const InstructionFault kInstructionFaults[] = {
    {"no reply", [](emu::Adapter& a, const Instruction&) { a.dropNextReply(); }, false},
    {"an empty reply", [](emu::Adapter& a, const Instruction&) { a.cutNextReply(0); }, false},
    {"a cut reply",
     [](emu::Adapter& a, const Instruction& c) {
         a.cutNextReply(static_cast<uint32_t>(c.replyBytes - 1));
     },
     false},
    {"a frame cut", [](emu::Adapter& a, const Instruction&) { a.acceptOnlyNextOut(3); }, false},
    {"the adapter gone after the frame",
     [](emu::Adapter& a, const Instruction&) { a.detachAfterNextFrame(); }, true},
};

class UnansweredInstruction : public SpiMemoryFixture,
                              public ::testing::WithParamInterface<Instruction> {};

TEST_P(UnansweredInstruction, ShowsTheFailedTransfer) {
    const Instruction& c = GetParam();
    const auto chip = attach(emu::spiEeprom(131072, 256));
    auto* panel = openPanel<TSpiMemoryPanel>("mnu128k");
    ASSERT_NE(panel, nullptr);
    serevo::InstructionSet& set = *panel->instructions;
    QPushButton* button = c.button(set);
    ASSERT_NE(button, nullptr);

    for (const InstructionFault& f : kInstructionFaults) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(f.name) + (round ? ", again" : ""));
            adapter->clearLog();
            responder.clear();
            window->ResetWarning();
            set.edtRDSR_Data->setText(QStringLiteral("33"));
            f.arm(*adapter, c);
            adapter->delayFaults(static_cast<uint32_t>(c.failedFrame));
            click(button);
            EXPECT_EQ(adapter->frames().size(), c.framesSent);
            EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
            EXPECT_EQ(set.edtRDSR_Data->text(), "33") << "no status register read";
            adapter->clearFaults();
            if (f.gone) {
                settle();
                emu::plug(adapter);
                settle();
            }
        }
    }

    // Answered: nothing shown, not even the failure before it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "answered again" : "answered");
        adapter->clearLog();
        window->ErrorMessage(255);
        set.edtRDSR_Data->setText(QStringLiteral("33"));
        click(button);
        EXPECT_EQ(adapter->frames().size(), c.frames);
        EXPECT_EQ(shown(), QString());
        if (button == set.btnReadRDSR) {
            EXPECT_EQ(set.edtRDSR_Data->text(),
                      QString::fromStdString(memfile::hexByte(chip->status())));
        }
        elapseMs(100); // the write cycle or erase the chip may have begun
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, UnansweredInstruction,
    ::testing::Values(
        Instruction{"Wren", [](auto& s) { return s.btnWriteWREN; }, 1, 0, 1, 1},
        Instruction{"Wrdi", [](auto& s) { return s.btnWriteWRDI; }, 1, 0, 1, 1},
        Instruction{"Wrsr", [](auto& s) { return s.btnWriteWRSR; }, 1, 0, 1, 1},
        Instruction{"Rdsr", [](auto& s) { return s.btnReadRDSR; }, 2, 0, 1, 1},
        // The erase waits for its write enable's answer.
        Instruction{"BulkEraseWriteEnable", [](auto& s) { return s.btnWriteBE; }, 1, 0, 1, 2},
        Instruction{"BulkEraseErase", [](auto& s) { return s.btnWriteBE; }, 1, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
