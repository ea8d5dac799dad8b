// The SPI EEPROM panels against the emulator's SPI EEPROMs: the frames on the
// wire, program / read / verify round trips for every size of the Device
// menu, what a page larger than the chip's or a write time shorter than its
// write cycle does to Verify, a failed read, a byte read or write tried again
// after a cut reply, the instruction buttons, the three-byte panel's progress
// bar and the .mem settings.

#include "tests/spi/memory_fixture.h"

#include "common/memory/hex_text.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_views.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/sa3_eeprom.h"
#include "spi/panels/small_ee.h"
#include "tests/emulator/spi_bus.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

using serevo::Tfrm3saEEPROM;
using serevo::TfrmEEPROM;
using serevo::TfrmSmallEE;
using serevo::TSpiMemoryPanel;

namespace {

// attach puts an emulated SPI EEPROM on the adapter's bus and returns it, open makes a panel from
// a Device menu item by name, and framesOf picks the logged frames of one command byte.
class EepromPanels : public SpiMemoryFixture {
  protected:
    // Writes a pattern with the panel, reads it into a second panel of the
    // same item and verifies; the chip then holds the pattern.
    void roundTrip(const char* item, std::size_t size, std::size_t chipPage, int pageIndex,
                   std::size_t addressBytes) {
        SCOPED_TRACE(item);
        // The case's pageIndex chooses the panel's page size to match the chip's page, chipPage.
        const auto chip = attach(emu::spiEeprom(size, chipPage, 5'000'000));
        auto* panel = qobject_cast<TSpiMemoryPanel*>(open(item));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lblDeviceSize->text(), QString::number(size));
        panel->cmbPageSize->setCurrentIndex(pageIndex);
        // busyRefusals() of 0 below shows this write time let every page reach the chip after its
        // previous write cycle had ended.
        panel->spnCycleTime->setValue(5);
        const auto bytes = pattern(size, static_cast<unsigned>(size));
        setImage(panel, bytes);
        click(panel->btnWrite);
        EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
        EXPECT_EQ(bytesOf(*chip), bytes);
        EXPECT_EQ(chip->busyRefusals(), 0);

        // A second panel of the same item starts without the written image, so what it shows after
        // Read must come from the chip.
        auto* fresh = qobject_cast<TSpiMemoryPanel*>(open(item));
        ASSERT_NE(fresh, nullptr);
        click(fresh->btnRead);
        EXPECT_EQ(imageOf(fresh), bytes);
        // Read All asks in 256-byte blocks, one 0x62 frame each, each frame being 7 bytes plus the
        // address bytes. For mnu8K that is 1024 / 256 = 4 frames of 9 bytes.
        const auto reads = framesOf(0x62);
        ASSERT_EQ(reads.size(), size / 256);
        EXPECT_EQ(reads.back().size(), 7 + addressBytes);
        click(fresh->btnVerify);
        EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        EXPECT_TRUE(adapter->problems().empty());
    }
};

// Every non-separator action of the menu must be enabled, so each item opens a panel.
TEST_F(EepromPanels, EveryMemoryItemIsBound) {
    for (const QAction* a : window->mnuEEPROMFlash->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
}

// pageIndex indexes the panel's page-size list. In the two-byte panel, index 1 is 16 bytes and
// each step doubles it, up to 256 at index 5.
struct SizeCase {
    const char* item;
    std::size_t size;
    std::size_t chipPage;
    int pageIndex;
};

class TwoByteSizes : public EepromPanels, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TwoByteSizes, ProgramReadAndVerify) {
    const SizeCase& c = GetParam();
    roundTrip(c.item, c.size, c.chipPage, c.pageIndex, 2);
}

// Sizes from 1024 to 65536 bytes with two address bytes, each with a chip page that the panel's
// list can match.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TwoByteSizes,
    ::testing::Values(SizeCase{"mnu8K", 1024, 16, 1}, SizeCase{"mnu16K", 2048, 32, 2},
                      SizeCase{"mnu4Kx8", 4096, 32, 2}, SizeCase{"mnu8Kx8", 8192, 32, 2},
                      SizeCase{"mnu16Kx8", 16384, 64, 3}, SizeCase{"mnu32Kx8", 32768, 64, 3},
                      SizeCase{"mnu64Kx8", 65536, 128, 4}));

class ThreeByteSizes : public EepromPanels, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ThreeByteSizes, ProgramReadAndVerify) {
    const SizeCase& c = GetParam();
    roundTrip(c.item, c.size, c.chipPage, c.pageIndex, 3);
}

// Sizes from 128 KiB to 1 MiB with three address bytes; index 4 is 256 in this panel's list.
INSTANTIATE_TEST_SUITE_P(Sizes, ThreeByteSizes,
                         ::testing::Values(SizeCase{"mnu128k", 131072, 256, 4},
                                           SizeCase{"mnu256k", 262144, 256, 4},
                                           SizeCase{"mnu512k", 524288, 256, 4},
                                           SizeCase{"mnu1M", 1048576, 256, 4}));

TEST_F(EepromPanels, TwoByteFramesOnTheWire) {
    attach(emu::spiEeprom(1024, 16, 5'000'000));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "1024 Byte (8192 bit) EEPROM");
    EXPECT_EQ(panel->cmbPageSize->currentText(), "16");
    EXPECT_EQ(panel->spnCycleTime->value(), 5);
    const auto bytes = pattern(1024);
    setImage(panel, bytes);
    click(panel->btnWrite);
    // With 16-byte pages, the 1024 bytes go out as 64 page frames of 24 bytes: an 8-byte header,
    // then the data.
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 64u);
    for (const Bytes& f : pages)
        EXPECT_EQ(f.size(), 24u);
    // Page 3 starts at 3 x 16 = 0x30. Bytes 2 and 3 give 0x0013 = 19, the count of what follows
    // the 0x06: the 0x02, two address bytes and 16 data bytes.
    EXPECT_EQ(pages[3], concat({0x01, 0x63, 0x00, 0x13, 0x06, 0x02, 0x00, 0x30},
                               Bytes(bytes.begin() + 0x30, bytes.begin() + 0x40)));
    // One wait of the write time, 5, after each page.
    EXPECT_EQ(waits, std::vector<uint32_t>(64, 5));
    EXPECT_EQ(window->pnlStatusBar->progressPosition(), 100);
    // The widths go back after the write.
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbMessage), 220);
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);

    adapter->clearLog();
    click(panel->btnRead);
    const auto reads = framesOf(0x62);
    // Bytes 4 and 5 give the length, 0x0100 = 256. Block b starts at b x 256, so its high address
    // byte is b.
    ASSERT_EQ(reads.size(), 4u);
    for (uint8_t b = 0; b < 4; ++b)
        EXPECT_EQ(reads[b], (Bytes{0x01, 0x62, 0x00, 0x03, 0x01, 0x00, 0x03, b, 0x00}));
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
}

TEST_F(EepromPanels, PageOf256AndAnotherWriteEnable) {
    attach(emu::spiEeprom(2048, 256));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu16K"));
    ASSERT_NE(panel, nullptr);
    // Index 5 is 256 bytes, so 2048 bytes go out as 8 pages of 264 = 8 + 256 bytes. The count
    // 0x0103 = 259 covers the opcode, two address bytes and 256 data bytes.
    panel->cmbPageSize->setCurrentIndex(5);
    // The write-enable field feeds byte 4 of every page frame, which now reads 0x0C instead of
    // 0x06.
    panel->instructions->edtWREN->setText("0C");
    click(panel->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 8u);
    EXPECT_EQ(pages[0].size(), 264u);
    EXPECT_EQ(Bytes(pages[1].begin(), pages[1].begin() + 8),
              (Bytes{0x05, 0x63, 0x01, 0x03, 0x0C, 0x02, 0x01, 0x00}));
}

TEST_F(EepromPanels, ByteOperationsAndStatusRegister) {
    const auto chip = attach(emu::spiEeprom(8192, 32));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8Kx8"));
    ASSERT_NE(panel, nullptr);
    // The label shows the grid's current address as four hex digits.
    EXPECT_EQ(panel->lblWordAddress->text(), "0000");
    panel->stgMemory->setCurrentAddress(0x1234);
    EXPECT_EQ(panel->lblWordAddress->text(), "1234");
    panel->image()->set(0x1234, 0xAB);
    click(panel->btnWriteOne);
    // A single-byte write is a page frame with a count of 4: opcode, two address bytes and the
    // byte itself.
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x63, 0x00, 0x04, 0x06, 0x02, 0x12, 0x34, 0xAB}));
    EXPECT_EQ(chip->at(0x1234), 0xAB);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));

    elapseMs(10); // the write cycle
    chip->set(0x0FFF, 0x42);
    panel->stgMemory->setCurrentAddress(0x0FFF);
    click(panel->btnReadOne);
    // A single-byte read asks for length 0x0001, with 0x0FFF in the two address bytes.
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x62, 0x00, 0x03, 0x00, 0x01, 0x03, 0x0F, 0xFF}));
    EXPECT_EQ(panel->image()->at(0x0FFF), 0x42);

    serevo::InstructionSet* set = panel->instructions;
    click(set->btnWriteWREN);
    // Commands that expect nothing back go out as 0x60 frames. The status read goes as a 0x61
    // frame whose count, 2, includes the 0xFF after the 0x05.
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x01, 0x06}));
    set->edtWRSRdata->setText("8C");
    click(set->btnWriteWRSR);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x02, 0x01, 0x8C}));
    click(set->btnReadRDSR);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x61, 0x00, 0x02, 0x05, 0xFF}));
    // The field shows the chip's status register as one hex byte.
    EXPECT_EQ(set->edtRDSR_Data->text(), QString::fromStdString(memfile::hexByte(chip->status())));
    click(set->btnWriteWRDI);
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x60, 0x00, 0x01, 0x04}));
    EXPECT_FALSE(chip->writeEnabled());
}

struct FaultCase {
    const char* name;
    std::size_t chipPage;
    int pageIndex; // of the panel
    int writeTime;
    // The first address whose byte differs from the written pattern.
    uint32_t firstBad;
};

class VerifyCatches : public EepromPanels, public ::testing::WithParamInterface<FaultCase> {};

// A page larger than the chip's wraps inside the chip's page; a write time
// shorter than its write cycle finds the chip busy for the next page. Verify
// stops at the first byte that did not land.
TEST_P(VerifyCatches, TheFirstByteThatDidNotLand) {
    const FaultCase& c = GetParam();
    attach(emu::spiEeprom(1024, c.chipPage, 5'000'000));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_NE(panel, nullptr);
    panel->cmbPageSize->setCurrentIndex(c.pageIndex);
    panel->spnCycleTime->setValue(c.writeTime);
    const auto bytes = pattern(1024, 7);
    setImage(panel, bytes);
    click(panel->btnWrite);
    elapseMs(10); // the last write cycle
    click(panel->btnVerify);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    const QString text = responder.messageTexts().front();
    // The message gives the address in upper-case hex, padded to at least two digits and followed
    // by a carriage return. It ends with the value the image expected there.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Device failed Verify at Address 0x") +
                                QString::number(c.firstBad, 16).toUpper().rightJustified(2, '0') +
                                "\r"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Expected value=0x") +
                              QString::fromStdString(memfile::hexByte(bytes[c.firstBad]))))
        << text.toStdString();
    EXPECT_EQ(shown(), status("clRed", "Verification Error"));
    EXPECT_TRUE(panel->stgMemory->isEnabled()) << "the grid comes back after the error box";
}

// PageTooLarge: 32-byte panel pages on 16-byte chip pages wrap, so bytes 16 to 31 of each page
// land on offsets 0 to 15 and address 0 is the first wrong one. WriteTimeTooShort: with a write
// time of 1 the chip is still busy when the page at 0x10 arrives, so 0x10 is first.
INSTANTIATE_TEST_SUITE_P(Faults, VerifyCatches,
                         ::testing::Values(FaultCase{"PageTooLarge", 16, 2, 5, 0x00},
                                           FaultCase{"WriteTimeTooShort", 16, 1, 1, 0x10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply shorter than asked is no data: the grid keeps what it had and no
// success is shown.
TEST_F(EepromPanels, AShortReadReplyFillsNothing) {
    const auto chip = attach(emu::spiEeprom(1024, 16));
    // The chip holds 0x11 everywhere, so any byte that reached the grid would show.
    for (std::size_t a = 0; a < 1024; ++a)
        chip->set(a, 0x11);
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_NE(panel, nullptr);
    // The first block gets only 100 of its 256 bytes back. The grid keeps 0xFF everywhere, the bar
    // turns red, and Read All asks for no further block.
    adapter->cutNextReplyTo(0x62, 100);
    click(panel->btnRead);
    EXPECT_EQ(imageOf(panel), std::vector<uint8_t>(1024, 0xFF));
    EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
    EXPECT_EQ(framesOf(0x62).size(), 1u) << "Read All stops at the failed block";

    // Read Byte with an empty reply leaves its cell at 0xFF as well.
    adapter->cutNextReplyTo(0x62, 0);
    panel->stgMemory->setCurrentAddress(5);
    click(panel->btnReadOne);
    EXPECT_EQ(panel->image()->at(5), 0xFF);

    auto* three = qobject_cast<Tfrm3saEEPROM*>(open("mnu128k"));
    ASSERT_NE(three, nullptr);
    // The three-byte panel's Verify gets a reply one byte short of a block. It reports the
    // hardware error and gives the grid back.
    adapter->cutNextReplyTo(0x62, 255);
    click(three->btnVerify);
    EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
    EXPECT_TRUE(three->stgMemory->isEnabled());
}

// A byte read or write whose reply was cut shows the failure; the retry that
// works leaves no failure on the bar: the two-byte panel's Read Byte empties
// it, the others show their success.
struct ByteRetryCase {
    const char* item;
    std::size_t size;
    uint32_t address;
    uint8_t readCommand;
    const char* readFailed; // what a read whose reply was cut shows
    const char* readShown;  // colour and text after a read that worked; empty: none
    const char* readText;
};

class ByteRetry : public EepromPanels, public ::testing::WithParamInterface<ByteRetryCase> {};

TEST_P(ByteRetry, AWorkingRetryLeavesNoEarlierFailure) {
    const ByteRetryCase& c = GetParam();
    const auto chip = attach(emu::spiEeprom(c.size, 16));
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    // An empty readShown means a working read leaves the bar empty.
    const QString readWorked = *c.readShown ? status(c.readShown, c.readText) : QString();
    panel->stgMemory->setCurrentAddress(c.address);
    chip->set(c.address, 0x5A);

    // The first Read Byte gets an empty reply: the bar shows the panel's failure text and the cell
    // stays 0xFF.
    adapter->cutNextReplyTo(c.readCommand, 0);
    click(panel->btnReadOne);
    EXPECT_EQ(shown(), status("clRed", c.readFailed));
    EXPECT_EQ(panel->image()->at(c.address), 0xFF);
    // Two working reads in a row, one frame each. Each brings 0x5A into the cell and leaves the
    // bar with the panel's success, or empty for mnu8K.
    for (int i = 0; i < 2; ++i) {
        adapter->clearLog();
        click(panel->btnReadOne);
        EXPECT_EQ(framesOf(c.readCommand).size(), 1u);
        EXPECT_EQ(panel->image()->at(c.address), 0x5A);
        EXPECT_EQ(shown(), readWorked) << "read " << i;
    }

    panel->image()->set(c.address, 0xA5);
    // The write's reply is cut, but its frame reached the chip, so a wait follows before retrying.
    adapter->cutNextReplyTo(0x63, 0);
    click(panel->btnWriteOne);
    EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
    elapseMs(20); // the write cycle of the frame that went out
    // Waiting 20 between writes keeps busyRefusals at 0, and the chip ends with 0xA5.
    for (int i = 0; i < 2; ++i) {
        click(panel->btnWriteOne);
        EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete")) << "write " << i;
        elapseMs(20);
    }
    EXPECT_EQ(chip->at(c.address), 0xA5);
    EXPECT_EQ(chip->busyRefusals(), 0);
}

// The two-byte panel reads with 0x62 and empties the bar. The small panel reads with 0x61. The
// three-byte panel has its own failure and success texts.
INSTANTIATE_TEST_SUITE_P(
    Panels, ByteRetry,
    ::testing::Values(ByteRetryCase{"mnu8K", 1024, 0x3F0, 0x62, "Hardware Not Detected", "", ""},
                      ByteRetryCase{"mnu4K", 512, 0x1F3, 0x61, "Hardware Not Detected", "clGreen",
                                    "SPI Transmission Complete"},
                      ByteRetryCase{"mnu128k", 131072, 0x1FFF0, 0x62, "No Hardware Connected",
                                    "clGreen", "Transmission successful"}),
    [](const auto& info) { return std::string(info.param.item); });

TEST_F(EepromPanels, NoAdapterGivesTheWidthsAndTheGuardBack) {
    attach(emu::spiEeprom(1024, 16));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_NE(panel, nullptr);
    // The first page frame is cut to three bytes, and Write All stops after it.
    adapter->acceptOnlyNextOutOf(0x63, 3);
    click(panel->btnWrite);
    EXPECT_EQ(framesOf(0x63).size(), 1u) << "no page after the one that did not go out";
    EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbMessage), 220);
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);
    EXPECT_TRUE(panel->stgMemory->isEnabled());
    // The panel is no longer busy, so the next Write All is not refused.
    EXPECT_FALSE(panel->busy());
    // Clears recorded messages and frames so the second run is counted alone.
    responder.clear();
    adapter->clearLog();
    click(panel->btnWrite);
    EXPECT_EQ(framesOf(0x63).size(), 64u) << "Write All runs again";
}

TEST_F(EepromPanels, SmallPanelBlocksCarryAddressBit8InTheOpcode) {
    // This panel's default write time is 10, where the two-byte panel starts at 5.
    const auto chip = attach(emu::spiEeprom(512, 16, 5'000'000));
    auto* panel = qobject_cast<TfrmSmallEE*>(open("mnu4K"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "512 Byte (4096 bit) EEPROM");
    EXPECT_EQ(panel->cmbPageSize->currentText(), "16");
    EXPECT_EQ(panel->spnCycleTime->value(), 10);
    panel->instructions->edtWREN->setText("0C"); // pages still go out with 06
    const auto bytes = pattern(512, 3);
    setImage(panel, bytes);
    click(panel->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 32u);
    // The 512 bytes go out as 32 pages of 16, with one address byte each. Pages 16 to 31 cover
    // 0x100 to 0x1FF and carry 0x0A = 0x02 | 0x08 instead of 0x02. For page 17, byte 5 is 0x0A and
    // byte 6 is (17 % 16) x 16 = 0x10.
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(pages[i][4], 0x06);
        EXPECT_EQ(pages[i][5], i < 16 ? 0x02 : 0x0A) << i;
        EXPECT_EQ(pages[i][6], static_cast<uint8_t>((i % 16) * 16)) << i;
    }
    // Page 2's count is 0x0012 = 18: opcode, one address byte and 16 data bytes.
    EXPECT_EQ(Bytes(pages[2].begin(), pages[2].begin() + 7),
              (Bytes{0x01, 0x63, 0x00, 0x12, 0x06, 0x02, 0x20}));
    EXPECT_EQ(bytesOf(*chip), bytes);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));

    auto* fresh = qobject_cast<TfrmSmallEE*>(open("mnu4K"));
    click(fresh->btnRead);
    // Read All reads each 256-byte half in one 0x61 frame, with 0x03 for the lower half and 0x0B =
    // 0x03 | 0x08 for the upper.
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x61, 0x01, 0x02, 0x03, 0x00},
                                                     {0x01, 0x61, 0x01, 0x02, 0x0B, 0x00}}));
    EXPECT_EQ(imageOf(fresh), bytes);
    click(fresh->btnVerify);
    EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));

    adapter->clearLog();
    fresh->stgMemory->setCurrentAddress(0x1F3);
    click(fresh->btnReadOne);
    // Read Byte at 0x1F3 sends 0x0B and the low address byte 0xF3.
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x61, 0x00, 0x03, 0x0B, 0xF3}));
    fresh->stgMemory->setCurrentAddress(0x100);
    fresh->image()->set(0x100, 0x77);
    click(fresh->btnWriteOne);
    // Write Byte at 0x100 sends 0x0A and the low address byte 0x00.
    EXPECT_EQ(lastFrame(*adapter), (Bytes{0x01, 0x63, 0x00, 0x03, 0x06, 0x0A, 0x00, 0x77}));
    elapseMs(10);

    // A difference in the upper block is reported at its full address.
    chip->set(0x105, static_cast<uint8_t>(bytes[0x105] ^ 0xFF));
    click(fresh->btnVerify);
    ASSERT_FALSE(responder.messageTexts().isEmpty());
    EXPECT_TRUE(
        responder.messageTexts().back().startsWith("Device failed Verify at Address 0x105"));
    EXPECT_EQ(shown(), status("clRed", "Verification Error"));
}

TEST_F(EepromPanels, SmallPanelOfSixteenBytesWithLargerPagesWritesNothing) {
    attach(emu::spiEeprom(16, 16));
    auto* panel = qobject_cast<TfrmSmallEE*>(open("mnu16B"));
    ASSERT_NE(panel, nullptr);
    // Index 3 is a 64-byte page, larger than the whole 16-byte chip. No page frame is sent, yet
    // the bar shows success.
    panel->cmbPageSize->setCurrentIndex(3);
    click(panel->btnWrite);
    EXPECT_TRUE(framesOf(0x63).empty());
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
}

TEST_F(EepromPanels, ThreeByteFramesAndBulkErase) {
    const auto chip = attach(emu::spiEeprom(1048576, 256));
    auto* panel = qobject_cast<Tfrm3saEEPROM*>(open("mnu1M"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "1M Byte (8M bit)");
    // This panel has no text column beside the grid.
    EXPECT_FALSE(panel->stgText->isVisible());
    panel->stgMemory->setCurrentAddress(0x12345);
    panel->image()->set(0x12345, 0xAB);
    click(panel->btnWriteOne);
    // Three address bytes raise the count to 5.
    EXPECT_EQ(lastFrame(*adapter),
              (Bytes{0x01, 0x63, 0x00, 0x05, 0x06, 0x02, 0x01, 0x23, 0x45, 0xAB}));
    EXPECT_EQ(chip->at(0x12345), 0xAB);

    elapseMs(10);
    chip->set(0xFFFFF, 0x3C);
    panel->stgMemory->setCurrentAddress(0xFFFFF);
    click(panel->btnReadOne);
    // 0xFFFFF, the last address of 1 MiB, fills the three address bytes as 0x0F, 0xFF, 0xFF.
    EXPECT_EQ(lastFrame(*adapter),
              (Bytes{0x01, 0x62, 0x00, 0x04, 0x00, 0x01, 0x03, 0x0F, 0xFF, 0xFF}));
    EXPECT_EQ(panel->image()->at(0xFFFFF), 0x3C);
    EXPECT_EQ(shown(), status("clGreen", "Transmission successful"));

    adapter->clearLog();
    // 1 MiB / 256 = 4096 page frames of 265 = 9 + 256 bytes, with page 1 at address 0x000100.
    panel->cmbPageSize->setCurrentIndex(4);
    panel->spnCycleTime->setValue(0);
    click(panel->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 4096u);
    EXPECT_EQ(pages[1].size(), 265u);
    EXPECT_EQ(Bytes(pages[1].begin(), pages[1].begin() + 9),
              (Bytes{0x05, 0x63, 0x01, 0x04, 0x06, 0x02, 0x00, 0x01, 0x00}));

    adapter->clearLog();
    // Bulk erase sends write enable, then 0xC7, each as its own 0x60 frame.
    click(panel->instructions->btnWriteBE);
    EXPECT_EQ(adapter->frames(),
              (std::vector<Bytes>{{0x01, 0x60, 0x00, 0x01, 0x06}, {0x01, 0x60, 0x00, 0x01, 0xC7}}));
}

// The progress bar's position and the widths of sbMessage and sbProgress.
struct BarSeen {
    int position, message, progress;
    // Defaulted equality lets a whole snapshot be compared in one assertion.
    bool operator==(const BarSeen&) const = default;
};

// Gives gtest a readable form of a snapshot when an assertion on it fails.
void PrintTo(const BarSeen& b, std::ostream* os) {
    *os << "bar at " << b.position << ", widths " << b.message << " / " << b.progress;
}

// Read All of the three-byte panel shows its progress in the bar that takes
// sbMessage's place: at 0 when the first block is asked for, at b x 100 div
// (blocks - 1) once block b is in, 100 with the last; then the widths go back
// and the status reads "Transmission successful".
TEST_F(EepromPanels, ThreeByteReadAllMovesTheBarToTheEndAndSaysSo) {
    // The chip is built here so it can be wrapped in a watch before going on the bus. The fill a ^
    // (a >> 8) makes neighbouring blocks differ.
    const auto chip = emu::makeSpiMemory(emu::spiEeprom(131072, 256));
    for (std::size_t a = 0; a < chip->size(); ++a)
        chip->set(a, static_cast<uint8_t>(a ^ (a >> 8)));
    ui::StatusBar* bar = window->pnlStatusBar;
    std::vector<BarSeen> seen;
    // The callback records the bar's position and both widths; the size check below shows it runs
    // once per block.
    adapter->attachSpiSlave(std::make_shared<emu::SpiSelectWatch>(chip, [&] {
        seen.push_back({bar->progressPosition(), bar->itemWidth(serevo::TfrmMain::sbMessage),
                        bar->itemWidth(serevo::TfrmMain::sbProgress)});
    }));
    auto* panel = qobject_cast<Tfrm3saEEPROM*>(open("mnu128k"));
    ASSERT_NE(panel, nullptr);
    // The bar is empty before the read, so the final text is the read's own.
    ASSERT_EQ(shown(), QString());
    click(panel->btnRead);

    constexpr int kBlocks = 512;
    // 131072 / 256 = 512 blocks. During each block, sbMessage has width 0 and sbProgress 220, and
    // the position is the one set after the block before. For block 256 that is 255 x 100 / 511 =
    // 49.
    ASSERT_EQ(seen.size(), std::size_t(kBlocks));
    for (int b = 0; b < kBlocks; ++b) {
        const int before = b == 0 ? 0 : (b - 1) * 100 / (kBlocks - 1);
        ASSERT_EQ(seen[std::size_t(b)], (BarSeen{before, 0, 220})) << "block " << b;
    }
    // After the last block the bar reaches 100 and both widths go back.
    EXPECT_EQ(bar->progressPosition(), 100);
    EXPECT_EQ(bar->itemWidth(serevo::TfrmMain::sbMessage), 220);
    EXPECT_EQ(bar->itemWidth(serevo::TfrmMain::sbProgress), 0);
    EXPECT_EQ(shown(), status("clGreen", "Transmission successful"));
    EXPECT_EQ(imageOf(panel), bytesOf(*chip));
}

TEST_F(EepromPanels, MemFileKeepsOnlyAPageSizeOfTheList) {
    attach(emu::spiEeprom(1024, 16));
    auto* panel = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_NE(panel, nullptr);
    QTemporaryDir dir;
    // The .mem file carries the page size and write time along with the image.
    const QString good = dir.filePath("good.mem");
    panel->cmbPageSize->setCurrentIndex(3); // 64
    panel->spnCycleTime->setValue(12);
    const auto bytes = pattern(1024, 9);
    setImage(panel, bytes);
    ASSERT_TRUE(panel->saveToFile(good, MemFileKind::Mem));

    auto* other = qobject_cast<TfrmEEPROM*>(open("mnu8K"));
    ASSERT_TRUE(other->loadFile(good, MemFileKind::Mem));
    EXPECT_EQ(other->cmbPageSize->currentText(), "64");
    EXPECT_EQ(other->spnCycleTime->value(), 12);
    EXPECT_EQ(imageOf(other), bytes);

    // A page-size word of 48 is not in the list: the selection stays.
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Offset 24 holds the page size as a little-endian word; 0x0030 is 48.
    file.seek(24);
    file.write(QByteArray("\x30\x00", 2));
    file.close();
    // Set to 16 first, so the test can see it stays.
    other->cmbPageSize->setCurrentIndex(1);
    ASSERT_TRUE(other->loadFile(good, MemFileKind::Mem));
    EXPECT_EQ(other->cmbPageSize->currentText(), "16");

    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(EepromPanels, SmallMemFileKeepsPageSizeAndWriteTime) {
    auto* panel = qobject_cast<TfrmSmallEE*>(open("mnu1K"));
    ASSERT_NE(panel, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("small.mem");
    panel->cmbPageSize->setCurrentIndex(3); // 64
    panel->spnCycleTime->setValue(7);
    const auto bytes = pattern(128, 4);
    setImage(panel, bytes);
    ASSERT_TRUE(panel->saveToFile(path, MemFileKind::Mem));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // 152 bytes: the 128-byte image plus 24 more, starting with a text header that ends with the
    // size, 128.
    EXPECT_EQ(saved.size(), 152);
    EXPECT_TRUE(saved.startsWith("TavrenoxSmallEE128"));

    auto* other = qobject_cast<TfrmSmallEE*>(open("mnu1K"));
    ASSERT_TRUE(other->loadFile(path, MemFileKind::Mem));
    EXPECT_EQ(other->cmbPageSize->currentText(), "64");
    EXPECT_EQ(other->spnCycleTime->value(), 7);
    EXPECT_EQ(imageOf(other), bytes);

    // A page-size byte the list does not hold (128) leaves the selection alone.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Offset 19 holds the page-size byte, here overwritten with 0x80, which is 128.
    file.seek(19);
    file.write(QByteArray("\x80", 1));
    file.close();
    // Index 0 is 8 bytes; loading the file must leave it selected.
    other->cmbPageSize->setCurrentIndex(0);
    ASSERT_TRUE(other->loadFile(path, MemFileKind::Mem));
    EXPECT_EQ(other->cmbPageSize->currentText(), "8");
}

} // namespace
