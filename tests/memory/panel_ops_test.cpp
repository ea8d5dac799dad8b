// The panel's buffer operations, verify report, progress display and transfer
// guard, driven through its buttons and menus.
#include "tests/memory/panel_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// A panel whose Read All only counts, to see the guard at work.
class CountingPanel : public MemoryPanel {
  public:
    using MemoryPanel::MemoryPanel;
    // Read All only counts its clicks, so a click that gets past the transfer guard shows up in
    // reads and no transfer runs.
    void btnReadClick() override { ++reads; }
    int reads = 0;
};

} // namespace

// A 16-byte image ends at 0x0F, so To 1F is refused. The box gives the size in decimal and in hex,
// the edit is set to the top address 00F, and byte 0 keeps its blank 0xFF.
TEST_F(PanelTest, FillWarnsWithTheSizeTextAndFixesTheToEdit) {
    MemoryPanel* p = open(oneByteStyle(16));
    p->edtFillFrom->setText("10");
    p->edtFillTo->setText("1F");
    QTest::mouseClick(p->btnFill, Qt::LeftButton);
    ASSERT_EQ(responder.messageTexts(),
              QStringList{"The \"To hex address\" must be less than\r16  (0x00F)"});
    EXPECT_EQ(p->edtFillTo->text(), "00F");
    EXPECT_EQ(p->image()->bytes()[0], 0xFF);

    // Clearing the responder lets the next check see only the box raised by From 5 after To 3.
    responder.clear();
    p->edtFillFrom->setText("5");
    p->edtFillTo->setText("3");
    QTest::mouseClick(p->btnFill, Qt::LeftButton);
    EXPECT_EQ(responder.messageTexts(),
              QStringList{"The \"From Address\"\rmust be less than\r\"To Address\""});
}

TEST_F(PanelTest, FillWritesTheValueOverTheRange) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->edtFillFrom->setText("0010");
    p->edtFillTo->setText("001F");
    // The one-digit fill value is accepted and padded to two digits in the edit.
    p->edtFillWith->setText("4");
    QTest::mouseClick(p->btnFill, Qt::LeftButton);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(p->edtFillWith->text(), "04");
    // Cells 0x0F and 0x20 sit just outside 0x10..0x1F and must stay FF, so both ends of the range
    // are inclusive and nothing spills past them.
    EXPECT_EQ(cell(p->stgMemory, 0x0F), "FF");
    EXPECT_EQ(cell(p->stgMemory, 0x10), "04");
    EXPECT_EQ(cell(p->stgMemory, 0x1F), "04");
    EXPECT_EQ(cell(p->stgMemory, 0x20), "FF");
    // The filled image exists only in the panel: closing must ask.
    EXPECT_TRUE(p->changed());
}

// An empty From edit must stop the fill with one error-icon box before any byte is written.
TEST_F(PanelTest, EmptyFillEditStopsWithAnErrorBox) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->edtFillFrom->clear();
    p->edtFillTo->setText("10");
    QTest::mouseClick(p->btnFill, Qt::LeftButton);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].icon, ui::Icon::Error);
    EXPECT_EQ(p->image()->bytes()[0], 0xFF);
}

TEST_F(PanelTest, CopyBlockCopiesOrWarns) {
    MemoryPanel* p = open(oneByteStyle(16));
    // Each byte is seeded with its own address, so a copied byte shows where it came from.
    for (int a = 0; a < 16; ++a)
        p->image()->set(a, static_cast<uint8_t>(a));
    p->edtCopyStart->setText("00");
    p->edtCopyEnd->setText("07");
    p->edtTargetStart->setText("09");
    // Copying 0x00..0x07 to 0x09 would end at 0x10, one past the last address 0x0F. It warns, and
    // cell 9 keeps its seed 09.
    QTest::mouseClick(p->btnCopy, Qt::LeftButton);
    ASSERT_EQ(responder.messageTexts(),
              QStringList{"Copied block extends beyond the maximum EEPROM address.\rEnding address "
                          "must be less than 0x00F"});
    EXPECT_EQ(cell(p->stgMemory, 9), "09");

    // Target 8 ends at 8 + 7 = 0x0F, exactly the last address, so the copy is accepted and the
    // message count stays at the one earlier warning.
    p->edtTargetStart->setText("8");
    QTest::mouseClick(p->btnCopy, Qt::LeftButton);
    EXPECT_EQ(responder.messageTexts().size(), 1);
    // The edits were reformatted before they were read.
    EXPECT_EQ(p->edtTargetStart->text(), "008");
    for (int a = 0; a < 8; ++a)
        EXPECT_EQ(p->image()->at(8 + a), a);
    // Byte 0, now at address 8, is not printable, so the text grid shows a dot there.
    EXPECT_EQ(cell(p->stgText, 8), ".");
}

TEST_F(PanelTest, CopyEditsReformatOnLeaving) {
    MemoryPanelStyle style = oneByteStyle(16);
    // With two digits set, leaving the edit pads "5" to "05", where the default style gives three
    // digits as in "008" above.
    style.copyEditDigits = 2;
    MemoryPanel* p = open(style);
    p->edtCopyStart->setFocus();
    p->edtCopyStart->setText("5");
    // Emitting editingFinished directly stands for the user leaving the edit.
    emit p->edtCopyStart->editingFinished();
    EXPECT_EQ(p->edtCopyStart->text(), "05");
}

TEST_F(PanelTest, CheckerboardsAlternateByRow) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->mnuCheckerboard->trigger();
    // A 4096-byte grid has 16 cells per row and so 256 rows. Rows alternate between starting with
    // 55 and AA, checked at the first and last column.
    for (std::size_t row = 0; row < 256; ++row) {
        ASSERT_EQ(cell(p->stgMemory, row * 16), row % 2 ? "AA" : "55") << row;
        ASSERT_EQ(cell(p->stgMemory, row * 16 + 15), row % 2 ? "AA" : "55") << row;
    }
    // 0x55 shows as 'U' in the text grid, while 0xAA shows as a dot.
    EXPECT_EQ(cell(p->stgText, 0), "U");
    EXPECT_EQ(cell(p->stgText, 16), ".");
    p->mnuInvCheckerboard->trigger();
    EXPECT_EQ(cell(p->stgMemory, 0), "AA");
    EXPECT_EQ(cell(p->stgMemory, 16), "55");
    EXPECT_TRUE(p->changed());

    // On a 16-byte one-byte panel, the checkerboard item leaves the image and its changed flag
    // untouched, and it carries the shorter caption.
    MemoryPanel* tiny = open(oneByteStyle(16));
    tiny->mnuCheckerboard->trigger();
    EXPECT_EQ(tiny->image()->bytes()[0], 0xFF);
    EXPECT_FALSE(tiny->changed()) << "an image left as it was has nothing to save";
    EXPECT_EQ(tiny->mnuCheckerboard->text(), "Checkerboard");
    EXPECT_EQ(p->mnuCheckerboard->text(), "Fill with Checkerboard Pattern");
}

// The typed digit sits in an open cell editor. Fill must commit it first, so 0x100, outside the
// filled range 0..0xF, ends as 03 and the editor is gone.
TEST_F(PanelTest, OperationsCommitACellBeingEdited) {
    MemoryPanel* p = open(twoByteStyle(4096));
    clickCell(p->stgMemory, 0x100);
    type(p->stgMemory, "3");
    ASSERT_NE(p->stgMemory->cellEditor(), nullptr);
    p->edtFillFrom->setText("0000");
    p->edtFillTo->setText("000F");
    p->edtFillWith->setText("00");
    p->btnFill->click();
    EXPECT_EQ(p->stgMemory->cellEditor(), nullptr);
    EXPECT_EQ(cell(p->stgMemory, 0x100), "03");
    EXPECT_EQ(p->image()->at(0x100), 0x03);

    // committedImage must already hold a value still in an open editor.
    clickCell(p->stgMemory, 0x200);
    type(p->stgMemory, "9");
    EXPECT_EQ(p->committedImage()[0x200], 0x09);
}

// On the blank image an all-FF read matches and returns 0. A mismatch returns 153 and reports the
// block start plus the offset: 0x100 + 0x0A = 0x10A.
TEST_F(PanelTest, VerifyComparisonReportsTheFirstDifference) {
    MemoryPanel* p = open(twoByteStyle(4096));
    std::vector<uint8_t> read(256, 0xFF);
    EXPECT_EQ(p->compareBlock(0x100, read), 0);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    read[0x0A] = 0x3C;
    EXPECT_EQ(p->compareBlock(0x100, read), 153);
    EXPECT_EQ(
        responder.messageTexts(),
        QStringList{"Device failed Verify at Address 0x10A\rRead value=0x3C\rCorrect value=0xFF"});
    // The host records 65 for a result of 0 and 153 unchanged.
    p->showVerifyResult(0);
    p->showVerifyResult(153);
    EXPECT_EQ(host->statuses, (std::vector<uint8_t>{65, 153}));
}

TEST_F(PanelTest, ProgressTakesTheMessagesPlaceWhileATransferRuns) {
    MemoryPanel* p = open(twoByteStyle(4096));
    // progressStart hides the message item and gives the progress item width 250 on a 0..100
    // scale; progressEnd swaps the widths back and passes its status to the host.
    p->progressStart();
    EXPECT_EQ(host->bar->itemWidth(MemoryHost::sbMessage), 0);
    EXPECT_EQ(host->bar->itemWidth(MemoryHost::sbProgress), 250);
    EXPECT_EQ(host->bar->progressMax(), 100);
    EXPECT_EQ(host->bar->progressPosition(), 0);
    // Position 40 on a maximum of 100 shows as 40 percent.
    p->progressPosition(40);
    EXPECT_EQ(host->bar->progressPercent(), 40);
    p->progressEnd(2);
    EXPECT_EQ(host->bar->itemWidth(MemoryHost::sbMessage), 250);
    EXPECT_EQ(host->bar->itemWidth(MemoryHost::sbProgress), 0);
    EXPECT_EQ(host->statuses, std::vector<uint8_t>{2});
}

TEST_F(PanelTest, TransferGuardIgnoresTransferButtonsAndClosing) {
    // In both styles, while a TransferGuard lives, Read All is ignored and the subwindow refuses
    // to close; only the two-byte style disables the grid. Once the guard's scope ends, the grid
    // is enabled and a click counts once.
    for (const bool twoByte : {true, false}) {
        auto* p = new CountingPanel(host.get(), twoByte ? twoByteStyle(4096) : oneByteStyle(256));
        host->area->addSubWindow(p)->show();
        {
            const MemoryPanel::TransferGuard guard(*p);
            QTest::mouseClick(p->btnRead, Qt::LeftButton);
            EXPECT_EQ(p->reads, 0);
            EXPECT_EQ(p->stgMemory->isEnabled(), !twoByte);
            EXPECT_FALSE(p->parentWidget()->close());
        }
        EXPECT_TRUE(p->stgMemory->isEnabled());
        QTest::mouseClick(p->btnRead, Qt::LeftButton);
        EXPECT_EQ(p->reads, 1);
    }
}

// Lists the File menu captions in order with separators skipped. Only the two-byte style creates a
// Go To item.
TEST_F(PanelTest, FileMenuHasTheFormsCaptions) {
    MemoryPanel* p = open(twoByteStyle(4096));
    QStringList captions;
    for (QAction* a : p->File1->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Open", "Save As...", "Close", "Close All", "E&xit"}));
    ASSERT_NE(p->mnuGoTo, nullptr);
    EXPECT_EQ(p->mnuGoTo->text(), "Go To Byte ...");
    EXPECT_EQ(open(oneByteStyle(16))->mnuGoTo, nullptr);
}

// Every edit of the image, whatever control made it, is asked about at close.
TEST_F(PanelTest, EveryKindOfEditAsksBeforeClosing) {
    struct Case {
        const char* name;
        std::function<void(MemoryPanel*)> edit;
    };
    // Each case edits a fresh 4096-byte panel through a different control, without raising any
    // box.
    const Case cases[] = {
        {"fill",
         [](MemoryPanel* p) {
             p->edtFillFrom->setText("0000");
             p->edtFillTo->setText("000F");
             p->edtFillWith->setText("12");
             QTest::mouseClick(p->btnFill, Qt::LeftButton);
         }},
        {"copy",
         [](MemoryPanel* p) {
             // The byte at 0x0000 is filled with 12 and the changed flag is cleared first, so only
             // the copy of that byte to 0x0100 can set the flag again.
             p->edtFillFrom->setText("0000");
             p->edtFillTo->setText("0000");
             p->edtFillWith->setText("12");
             QTest::mouseClick(p->btnFill, Qt::LeftButton);
             p->setChanged(false);
             p->edtCopyStart->setText("0000");
             p->edtCopyEnd->setText("0000");
             p->edtTargetStart->setText("0100");
             QTest::mouseClick(p->btnCopy, Qt::LeftButton);
         }},
        {"checkerboard", [](MemoryPanel* p) { p->mnuCheckerboard->trigger(); }},
        {"inverted checkerboard", [](MemoryPanel* p) { p->mnuInvCheckerboard->trigger(); }},
        {"ascii typing",
         [](MemoryPanel* p) {
             // Typing Q into text cell 3 edits the image through the ASCII view.
             clickCell(p->stgText, 3);
             type(p->stgText, "Q");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        MemoryPanel* p = open(twoByteStyle(4096));
        c.edit(p);
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        EXPECT_TRUE(p->changed());
        // Answering No to the save question lets the close go ahead unsaved, so the child count
        // drops by one.
        responder.queueAnswer(ui::Answer::No);
        const int before = host->childCount();
        p->mnuClose->trigger();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
        EXPECT_EQ(host->childCount(), before - 1);
    }
}
