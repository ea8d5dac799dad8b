// The two grids as the user sees and edits them.
#include "tests/memory/panel_fixture.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

// 4096 bytes in 16 columns make 256 rows. Row headers are the row number in hex without padding
// (0, 12, FF). A fresh image shows FF in every hex cell and "." in the ASCII grid. The device-size
// label is in decimal.
TEST_F(PanelTest, NewPanelShowsFFAndDotsWithLabelsAndHeaders) {
    MemoryPanel* p = open(twoByteStyle(4096));
    auto* hex = p->stgMemory->gridModel();
    auto* text = p->stgText->gridModel();
    EXPECT_EQ(hex->rowCount(), 256);
    EXPECT_EQ(hex->columnCount(), 16);
    EXPECT_EQ(text->rowCount(), 256);
    EXPECT_EQ(cell(p->stgMemory, 0), "FF");
    EXPECT_EQ(cell(p->stgMemory, 4095), "FF");
    EXPECT_EQ(cell(p->stgText, 4095), ".");
    EXPECT_EQ(hex->headerData(0, Qt::Vertical).toString(), "0");
    EXPECT_EQ(hex->headerData(0x12, Qt::Vertical).toString(), "12");
    EXPECT_EQ(hex->headerData(255, Qt::Vertical).toString(), "FF");
    EXPECT_EQ(hex->headerData(0xC, Qt::Horizontal).toString(), "C");
    EXPECT_EQ(text->headerData(0xF, Qt::Horizontal).toString(), "F");
    EXPECT_TRUE(p->stgText->verticalHeader()->isHidden());
    EXPECT_EQ(p->lblDeviceSize->text(), "4096");
}

// 65536 / 16 = 4096 rows, so the last row header is 4095 = FFF.
TEST_F(PanelTest, SixtyFourKilobyteRowLabelsGoToFFF) {
    MemoryPanel* p = open(twoByteStyle(65536));
    EXPECT_EQ(p->stgMemory->gridModel()->rowCount(), 4096);
    EXPECT_EQ(p->stgMemory->gridModel()->headerData(4095, Qt::Vertical).toString(), "FFF");
}

// 'A' (0x41) shows as itself. 0x7F shows as ".", while 0x20 shows as a space, so space counts as
// printable and 0x7F does not.
TEST_F(PanelTest, CellTextsFollowTheImage) {
    MemoryPanel* p = open(oneByteStyle(16));
    p->image()->set(3, 'A');
    p->image()->set(4, 0x7F);
    p->image()->set(5, 0x20);
    EXPECT_EQ(cell(p->stgMemory, 3), "41");
    EXPECT_EQ(cell(p->stgText, 3), "A");
    EXPECT_EQ(cell(p->stgMemory, 4), "7F");
    EXPECT_EQ(cell(p->stgText, 4), ".");
    EXPECT_EQ(cell(p->stgText, 5), " ");
}

// Keys typed into a hex cell, and the text expected there after Tab.
struct Typed {
    const char* keys;
    const char* shown;
};

class HexTyping : public PanelTest, public ::testing::WithParamInterface<Typed> {};

// The cell starts at 00, so the empty case showing FF proves that an emptied cell becomes FF
// rather than keeping its old value. With no keys, F2 opens the editor, its text is removed, and
// Tab commits.
TEST_P(HexTyping, PadsOnLeavingTheCell) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->image()->set(0x21, 0x00);
    clickCell(p->stgMemory, 0x21);
    if (QString(GetParam().keys).isEmpty()) {
        press(p->stgMemory, Qt::Key_F2);
        ASSERT_NE(p->stgMemory->cellEditor(), nullptr);
        p->stgMemory->cellEditor()->selectAll();
        press(p->stgMemory, Qt::Key_Backspace);
    } else {
        type(p->stgMemory, GetParam().keys);
    }
    press(p->stgMemory, Qt::Key_Tab);
    EXPECT_EQ(cell(p->stgMemory, 0x21), GetParam().shown);
    EXPECT_TRUE(p->changed());
}

// A single digit is padded on the left ("7" to "07", "c" to "0C") and shown upper case. Only the
// first two of "123" are kept.
INSTANTIATE_TEST_SUITE_P(Cases, HexTyping,
                         ::testing::Values(Typed{"7", "07"}, Typed{"", "FF"}, Typed{"4a", "4A"},
                                           Typed{"c", "0C"}, Typed{"123", "12"}));

// After one digit the ASCII cell still shows "." for FF. After the second digit, 0x41 shows as 'A'
// even though the editor is still open.
TEST_F(PanelTest, TwoTypedDigitsShowInTheAsciiGridBeforeLeaving) {
    MemoryPanel* p = open(twoByteStyle(4096));
    clickCell(p->stgMemory, 0x40);
    type(p->stgMemory, "4");
    EXPECT_EQ(cell(p->stgText, 0x40), ".");
    type(p->stgMemory, "1");
    EXPECT_NE(p->stgMemory->cellEditor(), nullptr);
    EXPECT_EQ(cell(p->stgText, 0x40), "A");
}

// Non-hex keys in the hex grid open no editor, and they leave the byte and the changed mark alone.
// The copy-start edit drops G and z. The address box keeps "a4" as typed, lower case.
TEST_F(PanelTest, KeyFilterDropsNonHexKeysOutsideTheAsciiGrid) {
    MemoryPanel* p = open(twoByteStyle(4096));
    clickCell(p->stgMemory, 0);
    type(p->stgMemory, "Gz");
    EXPECT_EQ(p->stgMemory->cellEditor(), nullptr);
    EXPECT_EQ(p->image()->at(0), 0xFF);
    EXPECT_FALSE(p->changed());

    p->edtCopyStart->clear();
    QTest::keyClicks(p->edtCopyStart, "1Gz2");
    EXPECT_EQ(p->edtCopyStart->text(), "12");

    p->cmbAddress->lineEdit()->clear();
    QTest::keyClicks(p->cmbAddress->lineEdit(), "zG");
    EXPECT_EQ(p->cmbAddress->lineEdit()->text(), "");
    QTest::keyClicks(p->cmbAddress->lineEdit(), "a4");
    EXPECT_EQ(p->cmbAddress->lineEdit()->text(), "a4");
}

// Any character typed in the ASCII grid is stored as its code, including 'G' (0x47), which the hex
// grid refuses. 'z' becomes 0x7A.
TEST_F(PanelTest, AsciiGridTakesAnyCharacterIntoTheHexCell) {
    MemoryPanel* p = open(twoByteStyle(4096));
    clickCell(p->stgText, 0x10);
    type(p->stgText, "A");
    EXPECT_EQ(cell(p->stgMemory, 0x10), "41");
    EXPECT_EQ(cell(p->stgText, 0x10), "A");
    clickCell(p->stgText, 0x11);
    type(p->stgText, "z");
    EXPECT_EQ(cell(p->stgMemory, 0x11), "7A");
    clickCell(p->stgText, 0x12);
    type(p->stgText, "G");
    EXPECT_EQ(cell(p->stgMemory, 0x12), "47");
    // Backspace, Tab and Enter leave the hex cell alone.
    clickCell(p->stgText, 0x13);
    // Backspace and Return leave the byte at FF.
    press(p->stgText, Qt::Key_Backspace);
    press(p->stgText, Qt::Key_Return);
    EXPECT_EQ(cell(p->stgMemory, 0x13), "FF");
    // Typed characters are edits like any other: closing must ask.
    EXPECT_TRUE(p->changed());
}

// Typing goes to the clicked panel only. Cell 5 ends as 0x79, the code of 'y', the last key typed,
// and the newer panel's byte stays FF.
TEST_F(PanelTest, AsciiTypingWorksInTheOlderOfTwoPanels) {
    MemoryPanel* older = open(twoByteStyle(4096));
    MemoryPanel* newer = open(twoByteStyle(4096));
    clickCell(older->stgText, 5);
    type(older->stgText, "xy");
    EXPECT_EQ(cell(older->stgMemory, 5), "79");
    EXPECT_EQ(newer->image()->at(5), 0xFF);
}

// Panel width, size in bytes, and the label expected for address 0x12C.
struct LabelCase {
    bool twoByte;
    int size;
    const char* label;
};

class AddressLabel : public PanelTest, public ::testing::WithParamInterface<LabelCase> {};

// Address 0x12C is row 0x12, column 0xC. The two-byte style pads the label to four hex digits and
// the one-byte style to three. A click in either grid also moves the other grid's cursor.
TEST_P(AddressLabel, ShowsTheClickedCellsAddress) {
    const MemoryPanelStyle style =
        GetParam().twoByte ? twoByteStyle(GetParam().size) : oneByteStyle(GetParam().size);
    MemoryPanel* p = open(style);
    // Row labelled 12, column headed C.
    clickCell(p->stgMemory, 0x12C);
    EXPECT_EQ(p->lblWordAddress->text(), GetParam().label);
    EXPECT_EQ(p->wordAddress(), 0x12Cu);
    EXPECT_EQ(MemoryGridModel::address(p->stgText->currentIndex()), 0x12Cu);

    clickCell(p->stgText, 0x31);
    EXPECT_EQ(p->lblWordAddress->text(), GetParam().twoByte ? "0031" : "031");
    EXPECT_EQ(MemoryGridModel::address(p->stgMemory->currentIndex()), 0x31u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressLabel,
                         ::testing::Values(LabelCase{true, 4096, "012C"},
                                           LabelCase{false, 512, "12C"}));

// With hexClickSelectsText off, the label follows the hex click to 0x45 while the ASCII cursor
// stays at 0x20.
TEST_F(PanelTest, HexClickLeavesTheAsciiCursorWhenTheStyleSaysSo) {
    MemoryPanelStyle style = twoByteStyle(4096);
    style.hexClickSelectsText = false;
    MemoryPanel* p = open(style);
    clickCell(p->stgText, 0x20);
    clickCell(p->stgMemory, 0x45);
    EXPECT_EQ(p->lblWordAddress->text(), "0045");
    EXPECT_EQ(MemoryGridModel::address(p->stgText->currentIndex()), 0x20u);
}

// 65536 bytes give 4096 rows, enough to scroll to 1000. Scrolling either grid moves the other to
// the same value.
TEST_F(PanelTest, GridsScrollTogether) {
    MemoryPanel* p = open(twoByteStyle(65536));
    p->stgMemory->verticalScrollBar()->setValue(1000);
    EXPECT_EQ(p->stgText->verticalScrollBar()->value(), 1000);
    p->stgText->verticalScrollBar()->setValue(20);
    EXPECT_EQ(p->stgMemory->verticalScrollBar()->value(), 20);
    EXPECT_EQ(p->stgMemory->rowAt(0), p->stgText->rowAt(0));
}

// Each panel has its own changed mark, and opening another panel of the same kind leaves the first
// one's mark set.
TEST_F(PanelTest, EachPanelKeepsItsOwnChangedMark) {
    MemoryPanel* first = open(twoByteStyle(4096));
    MemoryPanel* second = open(twoByteStyle(4096));
    clickCell(first->stgMemory, 0);
    type(first->stgMemory, "1");
    EXPECT_TRUE(first->changed());
    EXPECT_FALSE(second->changed());
    // A third panel of the kind does not drop the first one's mark.
    open(twoByteStyle(4096));
    EXPECT_TRUE(first->changed());
}

// The panel is activated through its sub-window, its parent widget. The host's reset counter must
// rise, and the status text is emptied.
TEST_F(PanelTest, ActivatingAPanelClearsTheStatusMessage) {
    MemoryPanel* first = open(twoByteStyle(4096));
    open(twoByteStyle(4096));
    host->bar->setItemText(MemoryHost::sbMessage, "old");
    const int before = host->resets;
    host->area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_GT(host->resets, before);
    EXPECT_EQ(message(), "");
}
