// What goes wrong on the wire: a page larger than the chip's, a write time
// shorter than the chip's, NACKs, replies that did not all arrive, frames that
// did not go out, an empty address box.
#include "tests/panels_memory/memory_fixture.h"

#include "common/memory/hex_text.h"
#include "common/memory/memory_image.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Builds the exact text the panel is expected to show for a verify mismatch, with the address
// through hexText at width 2, the two bytes through hexByte, and the three parts joined by
// carriage returns.
QString verifyMessage(std::size_t address, uint8_t read, uint8_t correct) {
    return QString::fromStdString("Device failed Verify at Address 0x" +
                                  memfile::hexText(uint32_t(address), 2) + "\rRead value=0x" +
                                  memfile::hexByte(read) + "\rCorrect value=0x" +
                                  memfile::hexByte(correct));
}

// One case: the menu item that opens the panel, the emulated chip, the index picked in the panel's
// page size box, the page size that entry stands for (panelPage), and the chip's own page
// (chipPage).
struct PageCase {
    const char* item;
    emu::MemoryChipSpec chip;
    int pageIndex; // panel page size entry
    std::size_t panelPage;
    std::size_t chipPage;
};

TEST_F(MemoryFixture, PageLargerThanTheChipsFailsVerifyAtTheFirstOverwrittenByte) {
    const PageCase cases[] = {
        {"mnu4Kx8", emu::largeEeprom(4096, 16), 4, 64, 16},
        {"mnu2K", emu::smallEeprom(256, 8), 2, 16, 8},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Removes the chip left at 7-bit address 0x50 (0xA0 on the wire) by the previous case, so
        // that the only chip there is the one attached next.
        adapter->bus().detach(0x50);
        auto chip = attach(c.chip);
        TMemoryChipPanel* panel = open(c.item);
        pick(panel->cmbPageSize, c.pageIndex);
        // Each byte holds the low 8 bits of its own address. The byte that turns up at address 0
        // therefore tells which part of the first frame was written last.
        std::vector<uint8_t> image(c.chip.size);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(i);
        setImage(panel, image);
        click(panel->btnWrite);
        // The chip takes every frame; it only wraps inside its page.
        EXPECT_EQ(shownStatus(), statusText(0));
        // Lets the chip's write cycle run out before the verify reads it.
        elapseMs(50);
        responder.clear();
        click(panel->btnVerify);
        // The last chip page of the first frame landed on address 0.
        const uint8_t landed = uint8_t(c.panelPage - c.chipPage);
        EXPECT_EQ(responder.messageTexts(), QStringList{verifyMessage(0, landed, 0)});
        EXPECT_EQ(shownStatus(), statusText(153));
    }
}

TEST_F(MemoryFixture, WriteTimeShorterThanTheChipsStopsWriteAllAndFailsVerify) {
    // page is the first address of the second panel page. That page is the one refused while the
    // chip is still busy, so verify fails first at this address.
    struct Case {
        const char* item;
        emu::MemoryChipSpec chip;
        std::size_t page;
    };
    const Case cases[] = {
        {"mnu4Kx8", emu::largeEeprom(4096, 32, 5'000'000), 16},
        {"mnu16K", emu::smallEeprom(2048, 16, 5'000'000), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Detaches every address from 0x50 to 0x57, because the chips of other cases may answer on
        // more than one of them.
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        auto chip = attach(c.chip);
        TMemoryChipPanel* panel = open(c.item);
        panel->spnWriteCycle->setValue(2);
        const std::vector<uint8_t> image = pattern(c.chip.size, 7);
        // The refused page still holds the chip's 0xFF. The test needs the image to differ there,
        // or verify would find no mismatch at c.page.
        ASSERT_NE(image[c.page], 0xFF);
        setImage(panel, image);
        adapter->clearLog();
        click(panel->btnWrite);
        // The second page finds the chip still busy: not acknowledged, and the end.
        EXPECT_EQ(frames().size(), 2u);
        EXPECT_EQ(shownStatus(), statusText(1));
        EXPECT_GT(chip->busyRefusals(), 0);
        elapseMs(50);
        responder.clear();
        click(panel->btnVerify);
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{verifyMessage(c.page, 0xFF, image[c.page])});
        EXPECT_EQ(shownStatus(), statusText(153));

        // With the chip's own write time the same image goes through.
        panel->spnWriteCycle->setValue(5);
        click(panel->btnWrite);
        EXPECT_EQ(shownStatus(), statusText(0));
        EXPECT_EQ(bytesOf(*chip), image);
        elapseMs(50);
    }
}

TEST_F(MemoryFixture, ReadAllStopsAtTheFirstFailingBlockAndKeepsItsRows) {
    struct Case {
        const char* item;
        emu::MemoryChipSpec chip;
        uint8_t step;
        bool split;
        std::size_t goodBlocks;
        std::size_t blockSize;
    };
    // Only part of each chip answers: the 2 KB part's upper four blocks, the
    // split part's upper half are missing.
    const Case cases[] = {
        {"mnu16K", emu::smallEeprom(1024), 2, false, 4, 256},
        {"mnuRAM_16K_bit", emu::smallRam(1024), 2, false, 4, 256},
        {"mnu64Kx8", emu::largeEeprom(32768), 8, true, 128, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        auto chip = attach(c.chip, 0xA0, c.step);
        const std::vector<uint8_t> content = pattern(c.chip.size, 3);
        chip->fill(content);
        TMemoryChipPanel* panel = open(c.item);
        // In the split case the panel must be in split mode before the read, or it would address
        // only the first device.
        if (c.split) click(panel->chbSplit);
        adapter->clearLog();
        click(panel->btnRead);
        EXPECT_EQ(frames().size(), c.goodBlocks + 1);
        EXPECT_EQ(shownStatus(), statusText(1));
        const auto image = imageOf(panel);
        const std::size_t good = c.goodBlocks * c.blockSize;
        // Rows read before the failure stay in the image, and everything after them keeps its
        // initial 0xFF.
        EXPECT_TRUE(std::equal(content.begin(), content.begin() + good, image.begin()));
        EXPECT_TRUE(
            std::all_of(image.begin() + good, image.end(), [](uint8_t b) { return b == 0xFF; }));
        EXPECT_EQ(window->pnlStatusBar->itemWidth(0), 250);
    }
}

TEST_F(MemoryFixture, AReplyThatDidNotAllArriveIsAFailureNeverData) {
    auto chip = attach(emu::largeEeprom(4096));
    chip->fill(pattern(4096, 5));
    TMemoryChipPanel* panel = open("mnu4Kx8");
    struct Fault {
        std::function<void()> inject;
        int messages; // the link's own message for a read that brought nothing
    };
    // A reply cut to 200 bytes or to 1 byte brings no link message. A dropped reply brings exactly
    // one.
    const Fault faults[] = {
        {[&] { adapter->cutNextReply(200); }, 0},
        {[&] { adapter->cutNextReply(1); }, 0},
        {[&] { adapter->dropNextReply(); }, 1},
    };
    for (const Fault& f : faults) {
        responder.clear();
        adapter->clearLog();
        f.inject();
        click(panel->btnRead);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_EQ(shownStatus(), statusText(255));
        EXPECT_EQ(imageOf(panel), std::vector<uint8_t>(4096, 0xFF));
        EXPECT_EQ(responder.messageTexts().size(), f.messages);

        // The same image as the chip: a cut block is still not verified.
        setImage(panel, bytesOf(*chip));
        responder.clear();
        adapter->clearLog();
        f.inject();
        click(panel->btnVerify);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_EQ(shownStatus(), statusText(255));
        // Resets the image to all 0xFF so that the next fault's read check is not met by bytes
        // loaded here.
        setImage(panel, std::vector<uint8_t>(4096, 0xFF));
    }
}

TEST_F(MemoryFixture, VerifyShowsTheAdaptersStatusAndComparesNothingThen) {
    // The only chip is at 0xA2, so the A0 picked in each panel gets no answer.
    attach(emu::largeEeprom(4096), 0xA2);
    for (const char* item : {"mnu4Kx8", "mnuRAM_32K_bit", "mnu2K", "mnuRAM_2K_bit"}) {
        SCOPED_TRACE(item);
        TMemoryChipPanel* panel = open(item);
        pick(panel->cmbAddress, 0); // nobody at A0
        responder.clear();
        adapter->clearLog();
        click(panel->btnVerify);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        // Status 1 comes from the adapter, and no mismatch message follows, because nothing was
        // compared.
        EXPECT_EQ(shownStatus(), statusText(1));
    }
}

TEST_F(MemoryFixture, WriteAllEndsAtAFrameNotSentWholeOrANack) {
    for (const char* item : {"mnu4Kx8", "mnuRAM_32K_bit", "mnu16K", "mnuRAM_16K_bit"}) {
        SCOPED_TRACE(item);
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        // Items with two-byte addresses get a 4 KB RAM and the others a 2 KB RAM. Either is large
        // enough for the write to reach its first frame.
        const bool large = QByteArray(item).contains("Kx8") || QByteArray(item).contains("32K");
        attach(large ? emu::largeRam(4096) : emu::smallRam(2048));
        TMemoryChipPanel* panel = open(item);
        pick(panel->cmbAddress, 0);
        adapter->clearLog();
        waits.clear();
        // Only 5 bytes of the next frame go out, so the first page is not sent whole. The write
        // ends at once, with no write-cycle wait recorded.
        adapter->acceptOnlyNextOut(5);
        click(panel->btnWrite);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_EQ(shownStatus(), statusText(255));
        EXPECT_TRUE(waits.empty());
        // A page that did not go out is not counted on the bar.
        EXPECT_EQ(window->pnlStatusBar->progressPosition(), 0);

        adapter->clearLog();
        // Forces the adapter to report status 2 for the next frame. The write then stops at once
        // and shows that status.
        adapter->forceNextStatus(2);
        click(panel->btnWrite);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_EQ(shownStatus(), statusText(2));
        EXPECT_EQ(window->pnlStatusBar->itemWidth(1), 0);
    }
}

// An adapter that takes a page and never answers has not written it: the
// write ends there with 255, never with a success.
TEST_F(MemoryFixture, WriteAllWithoutAReplyIsAFailure) {
    for (const char* item : {"mnu4Kx8", "mnuRAM_32K_bit", "mnu16K", "mnuRAM_16K_bit"}) {
        for (const uint32_t before : {0u, 2u}) {
            SCOPED_TRACE(std::string(item) + " after " + std::to_string(before) + " pages");
            for (uint8_t a = 0x50; a < 0x58; ++a)
                adapter->bus().detach(a);
            const bool large = QByteArray(item).contains("Kx8") || QByteArray(item).contains("32K");
            attach(large ? emu::largeRam(4096) : emu::smallRam(2048));
            TMemoryChipPanel* panel = open(item);
            pick(panel->cmbAddress, 0);
            adapter->clearLog();
            responder.clear();
            adapter->dropNextReply();
            // The dropped reply comes after `before` pages have gone through, so before + 1 frames
            // are sent in all.
            adapter->delayFaults(before);
            click(panel->btnWrite);
            EXPECT_EQ(frames().size(), before + 1);
            EXPECT_EQ(shownStatus(), statusText(255));
            EXPECT_EQ(window->pnlStatusBar->itemWidth(1), 0);
            // Clears the faults and closes the panel before the next iteration opens its own, so
            // that no unused fault carries over to it.
            adapter->clearFaults();
            panel->parentWidget()->close();
            flushDeletes();
        }
    }
}

TEST_F(MemoryFixture, ByteReadWithoutItsDataLeavesTheCell) {
    auto chip = attach(emu::smallRam(256));
    chip->set(0, 0x42);
    TMemoryChipPanel* panel = open("mnuRAM_2K_bit");
    pick(panel->cmbAddress, 0);
    // Only one byte of the reply arrives, so the cell keeps 0xFF. The second read, without a
    // fault, shows that the fault applied to that one reply only.
    adapter->cutNextReply(1);
    click(panel->btnReadOne);
    EXPECT_EQ(panel->image()->at(0), 0xFF);
    EXPECT_EQ(shownStatus(), statusText(255));
    click(panel->btnReadOne);
    EXPECT_EQ(panel->image()->at(0), 0x42);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(MemoryFixture, AnEmptyAddressBoxStopsBeforeAnythingIsSent) {
    TMemoryChipPanel* panel = open("mnu4K");
    panel->cmbAddress->lineEdit()->clear();
    for (QPushButton* b :
         {panel->btnRead, panel->btnWrite, panel->btnReadOne, panel->btnWriteOne, panel->btnVerify})
        click(b);
    EXPECT_TRUE(frames().empty());
    // Each of the five buttons shows its own message, and none of them sends a frame.
    EXPECT_EQ(responder.messageTexts().size(), 5);
    EXPECT_EQ(responder.messageTexts().front(), "'' is not a valid hexadecimal number.");
}

TEST_F(MemoryFixture, SplitModeReadsTheUpperHalfFromTheSecondAddress) {
    auto chip = attach(emu::splitEeprom(), 0xA4, 8);
    chip->fill(pattern(65536, 9));
    TMemoryChipPanel* panel = open("mnu64Kx8");
    click(panel->chbSplit);
    // Index 2 is A4, where the split chip answers. Its second half answers at 0xA4 + 8 = 0xAC.
    pick(panel->cmbAddress, 2);
    click(panel->btnRead);
    EXPECT_EQ(imageOf(panel), bytesOf(*chip));
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 256u);
    // Frame 127 reads the last block of the lower half from 0xA4. Frame 128 moves to 0xAC.
    EXPECT_EQ(sent[127][6], 0xA4);
    EXPECT_EQ(sent[128][6], 0xAC);
    // The upper half is addressed from zero again. Frame 128 (image address 0x8000) sends high
    // byte 0x00, and frame 255 (image address 0xFF00) sends 0x7F.
    EXPECT_EQ(sent[128][8], 0x00);
    EXPECT_EQ(sent[255][8], 0x7F);
}

} // namespace
