// The Go To Byte dialog: one shared instance, the two edits in step, the
// maximum with its message, and OK moving the owner's cursor.
#include "tests/memory/panel_fixture.h"

#include "common/dialogs/goto.h"
#include "tests/support/goto_steps.h"

// Fixture for the shared dialog. dialog() returns null once the dialog has gone, which the OK and
// Cancel tests check after each click.
class GoToTest : public PanelTest {
  protected:
    void TearDown() override {
        // Whatever dialog a test leaves open is deleted before the panel fixture tears down, so no
        // test inherits one. When OK or Cancel has already released it, the pointer is null and
        // the delete does nothing.
        delete frmGoTo.data();
        PanelTest::TearDown();
    }
    TfrmGoTo* dialog() const { return frmGoTo.data(); }
};

// A second panel's trigger reuses the one open dialog and retargets it. The maximum is the size
// less one: 4096 gives 0x0FFF, shown with four digits.
TEST_F(GoToTest, OpensOnceModelessWithTheOwnersMaximum) {
    MemoryPanel* small = open(twoByteStyle(4096));
    small->mnuGoTo->trigger();
    ASSERT_NE(dialog(), nullptr);
    TfrmGoTo* first = dialog();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), "Go To Byte...");
    EXPECT_EQ(first->edtNote->text(), "Note: maximum address = 0x0FFF");
    EXPECT_EQ(first->owner(), small);

    MemoryPanel* big = open(twoByteStyle(65536));
    big->mnuGoTo->trigger();
    EXPECT_EQ(dialog(), first);
    // 65536 - 1 = 0xFFFF. Retargeting updates the owner, the maximum and the note.
    EXPECT_EQ(first->maxAddress(), 0xFFFF);
    EXPECT_EQ(first->owner(), big);
    // The note follows the new owner's maximum.
    EXPECT_EQ(first->edtNote->text(), "Note: maximum address = 0xFFFF");
}

TEST_F(GoToTest, ANewOwnersMaximumHoldsForWhatIsTyped) {
    MemoryPanel* larger = open(twoByteStyle(8192));
    MemoryPanel* smaller = open(twoByteStyle(4096));
    // The dialog is opened on the 8192-byte panel and then handed to the 4096-byte one. The helper
    // is given 4096, the smaller panel's size.
    expectTheNewOwnersMaximumHolds(responder, larger, smaller, 4096);
}

TEST_F(GoToTest, HexAboveTheMaximumIsClampedWithItsMessage) {
    open(twoByteStyle(4096))->mnuGoTo->trigger();
    // Hex "1000" is 4096, one past 4095. It is cut back to 0FFF, and the message gives the maximum
    // in hex because hex was typed.
    QTest::keyClicks(dialog()->edtHex, "1000");
    EXPECT_EQ(responder.messageTexts(), QStringList{"Maximum address = 0FFF"});
    EXPECT_EQ(dialog()->edtHex->text(), "0FFF");
    EXPECT_EQ(dialog()->edtDecimal->text(), "4095");
}

TEST_F(GoToTest, DecimalAboveTheMaximumIsClampedWithItsMessage) {
    open(twoByteStyle(8192))->mnuGoTo->trigger();
    // Decimal 9000 is over 8191 (8192 - 1, or 0x1FFF). The message gives the maximum in decimal,
    // and the hex edit follows as 1FFF.
    QTest::keyClicks(dialog()->edtDecimal, "9000");
    EXPECT_EQ(responder.messageTexts(), QStringList{"Maximum address = 8191"});
    EXPECT_EQ(dialog()->edtDecimal->text(), "8191");
    EXPECT_EQ(dialog()->edtHex->text(), "1FFF");
}

TEST_F(GoToTest, EditsStayInStepAndDropForeignKeys) {
    open(twoByteStyle(4096))->mnuGoTo->trigger();
    // The decimal edit drops 'a' and 'x' and keeps 3, 0, 0. The result, 300, is 0x12C, which the
    // hex edit pads to four digits.
    QTest::keyClicks(dialog()->edtDecimal, "3a0x0");
    EXPECT_EQ(dialog()->edtDecimal->text(), "300");
    EXPECT_EQ(dialog()->edtHex->text(), "012C");
    dialog()->edtHex->clear();
    // The hex edit takes 'a' and shows it upper case, and drops 'G'. 0xA mirrors as 10.
    QTest::keyClicks(dialog()->edtHex, "aG");
    EXPECT_EQ(dialog()->edtHex->text(), "A");
    EXPECT_EQ(dialog()->edtDecimal->text(), "10");
    // Emptying the hex edit shows "0" in decimal. Emptying the decimal edit leaves hex empty
    // instead.
    QTest::keyClick(dialog()->edtHex, Qt::Key_Backspace);
    EXPECT_EQ(dialog()->edtDecimal->text(), "0");
    dialog()->edtDecimal->selectAll();
    QTest::keyClick(dialog()->edtDecimal, Qt::Key_Backspace);
    EXPECT_EQ(dialog()->edtHex->text(), "");
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(GoToTest, OkMovesTheOwnersCursorAndLeavesTheLabel) {
    MemoryPanel* eeprom = open(twoByteStyle(4096));
    MemoryPanel* ram = open(twoByteStyle(4096));
    ram->mnuGoTo->trigger();
    // 300 = 0x12C. With 16 columns, that is row 0x12, column 0xC.
    QTest::keyClicks(dialog()->edtDecimal, "300");
    QTest::mouseClick(dialog()->btnOK, Qt::LeftButton);
    // Row labelled 12, column C; the ASCII grid follows.
    EXPECT_EQ(ram->stgMemory->currentIndex().row(), 0x12);
    EXPECT_EQ(ram->stgMemory->currentIndex().column(), 0xC);
    EXPECT_EQ(MemoryGridModel::address(ram->stgText->currentIndex()), 300u);
    // Go To leaves the word-address label as it was. The other panel's cursor stays at address 0.
    EXPECT_EQ(ram->lblWordAddress->text(), "000");
    EXPECT_EQ(MemoryGridModel::address(eeprom->stgMemory->currentIndex()), 0u);
    EXPECT_EQ(eeprom->lblWordAddress->text(), "000");
    // OK releases the dialog, so the next trigger builds a new one.
    EXPECT_EQ(dialog(), nullptr);

    // The next one is fresh, with empty edits.
    ram->mnuGoTo->trigger();
    EXPECT_EQ(dialog()->edtHex->text(), "");
    EXPECT_EQ(dialog()->edtDecimal->text(), "");
}

TEST_F(GoToTest, OkScrollsBothGridsToTheAddress) {
    MemoryPanel* p = open(twoByteStyle(65536));
    p->mnuGoTo->trigger();
    QTest::keyClicks(dialog()->edtHex, "F000");
    QTest::mouseClick(dialog()->btnOK, Qt::LeftButton);
    // 0xF000 / 16 = row 0xF00. That row must lie between the first and last visible rows, and the
    // ASCII grid must show the same top row.
    const int row = 0xF00;
    EXPECT_LE(p->stgMemory->rowAt(0), row);
    EXPECT_GE(p->stgMemory->rowAt(p->stgMemory->viewport()->height() - 1), row);
    EXPECT_EQ(p->stgText->rowAt(0), p->stgMemory->rowAt(0));
}

TEST_F(GoToTest, OkWithAnEmptyDecimalKeepsTheDialog) {
    open(twoByteStyle(4096))->mnuGoTo->trigger();
    // OK with nothing typed gives exactly one message and keeps the dialog open.
    QTest::mouseClick(dialog()->btnOK, Qt::LeftButton);
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(GoToTest, CancelReleasesAndAClosedOwnerIsLeftAlone) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->mnuGoTo->trigger();
    QTest::mouseClick(dialog()->btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);

    p->mnuGoTo->trigger();
    QTest::keyClicks(dialog()->edtDecimal, "16");
    // The owner is closed while the dialog is still open.
    p->mnuClose->trigger();
    host->childCount(); // the panel is gone now
    // OK with the owner gone still releases the dialog.
    QTest::mouseClick(dialog()->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog(), nullptr);
}
