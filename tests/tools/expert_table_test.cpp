// The expert mode's table: opening the window, the row commands with the frames
// that move with their rows, the "Save changes?" questions, the message file
// through Open and Save, and the two editors.
#include "tests/tools/expert_fixture.h"

#include "common/adapter/status.h"
#include "common/expert/text_file.h"
#include "i2c/core/device_menu.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "i2c/tools/universal_iii.h"
#include "tests/support/notes_edit_cases.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using Bytes = std::vector<uint8_t>;

namespace {

// Returns an empty string when the file cannot be opened, so a missing or unwritable file makes
// the exact-content checks below fail instead of throwing; the bytes are returned as written, CRLF
// line ends included.
std::string readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

} // namespace

// Tables here are addressed by message number from 1; the grid may show fewer rows than the 64
// stored frames, and the helpers below read one or the other.
class ExpertTableTest : public ExpertFixture {
  protected:
    // Row r holds a write of the byte r to A0 with r ms pause, so each frame names its row.
    void numberRows(int rows) {
        // When r passes the last grid row, the last row is selected and Add Row inserts a new row
        // after it, so numberRows(9) on the fresh 8-row grid grows it to 9. The data is r as two
        // upper-case hex digits: r = 10 gives "0A".
        for (int r = 1; r <= rows; ++r) {
            if (r > form->grid()->rows()) {
                selectRow(form->grid()->rows());
                click(form->btnAddRow);
            }
            editRow(r, {QStringLiteral("A0"),
                        false,
                        true,
                        QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper(),
                        r,
                        {}});
        }
    }
    // Byte 5 of a stored frame is the first data byte (byte 4 is the address, as frame1 in the
    // Save test shows), so after numberRows this tells which original row's data now sits in slot
    // m.
    int tag(int m) const { return form->I2C_Message_Data(m)[5]; }
    // Counts the grid's rows only, not the 64 frame slots behind them.
    int rows() const { return form->grid()->rows(); }
};

// A fresh window has 8 rows, each numbered, marked ST and backed by an empty record.
TEST_F(ExpertTableTest, TheDeviceMenuOpensOneWindow) {
    EXPECT_EQ(form->windowTitle(), "I²C Expert Mode");
    EXPECT_EQ(form->subWindow()->windowTitle(), "I²C Expert Mode");
    // Asking the Device menu again returns the same form and leaves one child window.
    EXPECT_EQ(openExpert(), form);
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(rows(), 8);
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(text(r, MessageGrid::colMsg), QString::number(r));
        EXPECT_EQ(text(r, MessageGrid::colStart), "ST");
        EXPECT_EQ(form->I2C_Message_Data(r), expert::MessageRecord{});
    }
    const QStringList headings = {"Msg #", "Start", "Address",          "R/W",
                                  "Data",  "Stop?", "Additional Delay", "Notes"};
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(form->grid()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    // Qt's model index is zero-based here, so this checks the centring of the Additional Delay
    // column on the first row.
    EXPECT_EQ(
        form->grid()->data(form->grid()->index(0, MessageGrid::colDelay), Qt::TextAlignmentRole),
        int(Qt::AlignCenter));
    // The untouched label shows two digits ("00"), while a selection shows the bare number ("3"),
    // as the next test expects; both forms are pinned.
    EXPECT_EQ(form->edtRow->text(), "Active Msg. = 00");
    EXPECT_EQ(form->lblSending->text(), "Idle");
    EXPECT_FALSE(MessagesChanged);
}

TEST_F(ExpertTableTest, SelectingARowMakesItActive) {
    // Selecting and moving with the Down key update ActiveMessage and the label, but neither
    // counts as a change.
    selectRow(3);
    EXPECT_EQ(ActiveMessage, 3u);
    EXPECT_EQ(form->edtRow->text(), "Active Msg. = 3");
    QTest::keyClick(form->grdData, Qt::Key_Down);
    EXPECT_EQ(form->edtRow->text(), "Active Msg. = 4");
    EXPECT_FALSE(MessagesChanged);
}

TEST_F(ExpertTableTest, InsertRowMovesTheFramesBehindIt) {
    numberRows(3);
    // Cleared so that only the insertion is measured.
    MessagesChanged = false;
    selectRow(2);
    // Add Row inserts after the selected row 2: the new row 3 is empty in both grid and frame, the
    // old row 3 (tag 3, data "03") moves to 4, and the Msg # column is renumbered.
    click(form->btnAddRow);
    ASSERT_EQ(rows(), 9);
    EXPECT_EQ(tag(2), 2);
    EXPECT_EQ(form->I2C_Message_Data(3), expert::MessageRecord{});
    EXPECT_EQ(text(3, MessageGrid::colAddress), "");
    EXPECT_EQ(text(3, MessageGrid::colMsg), "3");
    EXPECT_EQ(tag(4), 3);
    EXPECT_EQ(text(4, MessageGrid::colData), "03");
    EXPECT_EQ(text(4, MessageGrid::colMsg), "4");
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, InsertRowStopsAt64) {
    // Starting from 8 rows this makes 56 clicks, reaching 64.
    for (int i = rows(); i < 64; ++i)
        click(form->btnAddRow);
    ASSERT_EQ(rows(), 64);
    MessagesChanged = false;
    // The click past 64 is refused silently: no row and no change mark.
    click(form->btnAddRow);
    EXPECT_EQ(rows(), 64);
    EXPECT_FALSE(MessagesChanged);
}

TEST_F(ExpertTableTest, DeleteRowMovesTheFramesBehindItUp) {
    numberRows(4);
    selectRow(2);
    // Deleting row 2 of rows tagged 1 to 4 shifts tags 3 and 4 up to slots 2 and 3; the grid drops
    // from 8 to 7 rows and slot 8 is left empty.
    click(form->btnDeleteRow);
    ASSERT_EQ(rows(), 7);
    EXPECT_EQ(tag(2), 3);
    EXPECT_EQ(tag(3), 4);
    EXPECT_EQ(text(3, MessageGrid::colData), "04");
    EXPECT_EQ(form->I2C_Message_Data(8), expert::MessageRecord{});
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, DeleteRowKeepsTheLastRowAndRow64Of64) {
    for (int i = 1; i < 8; ++i)
        click(form->btnDeleteRow);
    ASSERT_EQ(rows(), 1);
    MessagesChanged = false;
    // With one row left, Delete Row does nothing and marks nothing.
    click(form->btnDeleteRow);
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(MessagesChanged);

    for (int i = 1; i < 64; ++i)
        click(form->btnAddRow);
    // Rows 63 and 64 get distinct data so that deleting 64 can be shown not to disturb 63.
    editRow(63, {QStringLiteral("A0"), false, true, QStringLiteral("63"), 0, {}});
    editRow(64, {QStringLiteral("A0"), false, true, QStringLiteral("64"), 0, {}});
    const Bytes frame63 = stored(63, 7);
    selectRow(64);
    // Deleting the last of 64 rows clears slot 64 and leaves the frame of row 63 byte for byte.
    click(form->btnDeleteRow);
    EXPECT_EQ(rows(), 63);
    EXPECT_EQ(stored(63, 7), frame63);
    EXPECT_EQ(form->I2C_Message_Data(64), expert::MessageRecord{});
}

TEST_F(ExpertTableTest, ClearActsOnTheCurrentRow) {
    numberRows(8);
    // The user picks row 8 and deletes it: the current row is now 7, while the
    // row last clicked was 8.
    selectRow(8);
    click(form->btnDeleteRow);
    ASSERT_EQ(form->currentRow(), 7);
    ASSERT_EQ(ActiveMessage, 8u);
    MessagesChanged = false;
    // Clear takes currentRow() (7), not ActiveMessage (8). It empties every column but Start and
    // Msg #, and the frame, and leaves row 6 as it was. Clear does not set MessagesChanged.
    click(form->btnClearRow);
    for (const int c : {MessageGrid::colAddress, MessageGrid::colRW, MessageGrid::colData,
                        MessageGrid::colStop, MessageGrid::colDelay, MessageGrid::colNotes})
        EXPECT_EQ(text(7, c), "") << c;
    EXPECT_EQ(form->I2C_Message_Data(7), expert::MessageRecord{});
    EXPECT_EQ(tag(6), 6);
    EXPECT_FALSE(MessagesChanged);
}

TEST_F(ExpertTableTest, CopyAndPasteCarryTextsAndFrame) {
    editRow(1, {QStringLiteral("A2"), true, false, QStringLiteral("FFFF"), 12,
                QStringLiteral("two bytes")});
    selectRow(1);
    // Copy fills MessageClipboard with the row's texts, Address and Comments among them.
    click(form->btnCopy);
    EXPECT_EQ(MessageClipboard.Address, "A2");
    EXPECT_EQ(MessageClipboard.Comments, "two bytes");
    MessagesChanged = false;
    selectRow(4);
    // Paste writes every column from Address to Notes and rebuilds the frame. The frame {1, 0x21,
    // 0, 2, 0xA3} is a read of two bytes from A2 with Stop No: the address byte gains its read bit
    // (A2 becomes A3), byte 3 is the count, and across these tests byte 1 is 0x20 for a read, with
    // 0x01 added when Stop is No.
    click(form->btnPaste);
    for (int c = MessageGrid::colAddress; c <= MessageGrid::colNotes; ++c)
        EXPECT_EQ(text(4, c), text(1, c)) << c;
    EXPECT_EQ(form->I2C_Message_Data(4), form->I2C_Message_Data(1));
    EXPECT_EQ(stored(4, 5), Bytes({1, 0x21, 0, 2, 0xA3}));
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, PasteTakesHexOnlyAndChangesNothingElse) {
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("11"), 0, {}});
    const Bytes before = stored(2, 8);
    // The clipboard holds an address that is not hex, so the paste must be refused as a whole.
    MessageClipboard = {QStringLiteral("S0"),  QStringLiteral("Write"), QStringLiteral("00"),
                        QStringLiteral("Yes"), QStringLiteral("0"),     QString()};
    MessagesChanged = false;
    selectRow(2);
    // The refusal shows one message naming the bad text; the address, the first 8 stored bytes and
    // the change mark are all untouched.
    click(form->btnPaste);
    EXPECT_EQ(responder.messageTexts(), QStringList({"'S0' is not a valid hexadecimal number."}));
    EXPECT_EQ(text(2, MessageGrid::colAddress), "A0");
    EXPECT_EQ(stored(2, 8), before);
    EXPECT_FALSE(MessagesChanged);
}

TEST_F(ExpertTableTest, CompactRemovesEmptyRowsWithTheirFrames) {
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("02"), 0, {}});
    editRow(5, {QStringLiteral("A0"), false, true, QStringLiteral("05"), 0, {}});
    MessagesChanged = false;
    // Compact drops every empty row and its frame: rows 2 and 5 become 1 and 2, the grid shrinks
    // to 2 rows rather than back to 8, and slot 5 is cleared.
    click(form->btnCompress);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(tag(1), 2);
    EXPECT_EQ(tag(2), 5);
    EXPECT_EQ(text(2, MessageGrid::colMsg), "2");
    EXPECT_EQ(form->I2C_Message_Data(5), expert::MessageRecord{});
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, RowCommandsFromTheMenuKeys) {
    numberRows(2);
    selectRow(1);
    // Ctrl+Insert inserts an empty row after row 1, pushing tag 2 down to row 3; the new row
    // becomes current, so the following Ctrl+Delete removes it and tag 2 is back at row 2.
    QTest::keyClick(form->grdData, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(rows(), 9);
    EXPECT_EQ(tag(3), 2);
    QTest::keyClick(form->grdData, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(tag(2), 2);
    // After a delete the row above is current, as in the Clear test above, so Shift+Delete clears
    // row 1.
    QTest::keyClick(form->grdData, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(form->I2C_Message_Data(1), expert::MessageRecord{});
    selectRow(2);
    // Ctrl+C and Ctrl+V copy row 2 into row 5, frame included.
    QTest::keyClick(form->grdData, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(MessageClipboard.DataString, "02");
    selectRow(5);
    QTest::keyClick(form->grdData, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tag(5), 2);
}

// ---- "Save changes?"

TEST_F(ExpertTableTest, NewAsksWhileChangedAndCancelKeepsEverything) {
    // Rows and a sequence make the table changed, so New asks "Save changes?" with Yes, No and
    // Cancel; Cancel keeps rows, frames and the mark.
    numberRows(2);
    typeSequence({"2"});
    responder.queueAnswer(ui::Answer::Cancel);
    click(form->btnNew);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].text, "Save changes?");
    EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(tag(2), 2);
    EXPECT_EQ(text(1, MessageGrid::colData), "01");
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, NewWithNoResetsAndStillCountsAsChanged) {
    // Nine rows so that the reset back to 8 rows can be seen.
    numberRows(9);
    typeSequence({"2"});
    responder.queueAnswer(ui::Answer::No);
    // No clears all 64 frames and returns the grid to 8 rows, yet the sequence text and
    // SequencerArray stay, and MessagesChanged stays set.
    click(form->btnNew);
    EXPECT_EQ(rows(), 8);
    for (int m = 1; m <= 64; ++m)
        EXPECT_EQ(form->I2C_Message_Data(m), expert::MessageRecord{}) << m;
    EXPECT_EQ(text(1, MessageGrid::colAddress), "");
    EXPECT_EQ(form->edtSequence->text(), "02");
    EXPECT_EQ(form->SequencerArray[1], 2u);
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, NewWithYesSavesFirst) {
    numberRows(1);
    responder.queueAnswer(ui::Answer::Yes);
    // Yes leads to a save dialog, answered here with the file path. The saved line shows the row
    // format: address, R/W, Stop, delay, then the data bytes.
    responder.queueFile(path("new.txt"));
    click(form->btnNew);
    EXPECT_NE(readFile(path("new.txt")).find("A0,Write,Yes,1,01\r\n"), std::string::npos);
    EXPECT_EQ(text(1, MessageGrid::colAddress), "");
    // After the save the caption is the file name and the mark is cleared, then New empties the
    // table.
    EXPECT_FALSE(MessagesChanged);
    EXPECT_EQ(form->windowTitle(), "new.txt");
    // Unchanged, New puts the caption back.
    click(form->btnNew);
    EXPECT_EQ(form->windowTitle(), "I²C Expert Mode");
}

TEST_F(ExpertTableTest, AYesWhoseSaveIsCancelledLosesNothing) {
    numberRows(1);
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    // Cancelling the save dialog after Yes stops New: row 1 and the mark stay.
    click(form->btnNew);
    EXPECT_EQ(tag(1), 1);
    EXPECT_TRUE(MessagesChanged);

    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    // The same holds for closing the window: it is still frmMessage after pending deletes run.
    form->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmMessage, form);
}

TEST_F(ExpertTableTest, ClosingAsksWhileChanged) {
    numberRows(1);
    responder.queueAnswer(ui::Answer::Cancel);
    // Cancel keeps the window open; the question offered Yes, No and Cancel.
    click(form->btnClose);
    flushDeletes();
    ASSERT_EQ(frmMessage, form);
    EXPECT_EQ(responder.messages().back().buttons, ui::Buttons::YesNoCancel);
    responder.queueAnswer(ui::Answer::No);
    // Close All with No discards the changes and deletes the window.
    window->mnuCloseAllClick();
    flushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(childCount(), 0);
    // The window this pointed to is gone.
    form = nullptr;
}

TEST_F(ExpertTableTest, ClosingUnchangedAsksNothing) {
    // With nothing changed, Close deletes the window without a single message.
    click(form->btnClose);
    flushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_TRUE(responder.messages().empty());
    form = nullptr;
}

// ---- Save and Open

TEST_F(ExpertTableTest, SaveThenOpenGivesTheSameTable) {
    // Row 1 is a two-byte write with a note; row 2 a three-byte read without Stop and a 5 ms
    // delay.
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("0010"), 0,
                QStringLiteral("set pointer")});
    editRow(2, {QStringLiteral("A0"), true, false, QStringLiteral("FFFFFF"), 5, {}});
    typeSequence({"1", "2"});
    responder.queueFile(path("table.txt"));
    click(form->btnSave);
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const ui::FileDialogSetup setup = responder.fileDialogs()[0].setup;
    // Save's filter spells "Text files" and Open's below "Text Files"; both strings are checked
    // exactly.
    EXPECT_EQ(setup.filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(setup.defaultExt, "txt");
    EXPECT_TRUE(setup.askBeforeReplace);
    // The file is a header line, one line per non-empty row with bytes comma-separated and an
    // optional ",Comments: " note, and a last "Sequence:" line of two-digit numbers, all with CRLF
    // line ends.
    EXPECT_EQ(
        readFile(path("table.txt")),
        expert::joinLines({"Expert Mode Data File", "A0,Write,Yes,0,00,10,Comments: set pointer",
                           "A0,Read,No,5,FF,FF,FF", "Sequence:01,02"}));
    EXPECT_FALSE(MessagesChanged);
    EXPECT_EQ(form->windowTitle(), "table.txt");

    const Bytes frame1 = stored(1, 7);
    const Bytes frame2 = stored(2, 5);
    // New (no question, the table was just saved) plus a new sequence, so Open must replace both.
    click(form->btnNew);
    typeSequence({"3"});
    MessagesChanged = false;
    responder.queueFile(path("table.txt"));
    // Open restores notes, grid data, frames byte for byte, the sequence and the caption, and
    // leaves the mark clear.
    click(form->btnOpen);
    const ui::FileDialogSetup opened = responder.fileDialogs().back().setup;
    EXPECT_EQ(opened.title, "Open data file");
    EXPECT_EQ(opened.filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(opened.defaultExt, "txt");
    // The six empty rows were not written.
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(text(1, MessageGrid::colNotes), "set pointer");
    EXPECT_EQ(text(2, MessageGrid::colData), "FF,FF,FF");
    EXPECT_EQ(stored(1, 7), frame1);
    EXPECT_EQ(stored(2, 5), frame2);
    // A write frame carries its data after the address: one packet, flags 0, count 2, A0, then 00
    // 10. A read frame ends at the address A1 and carries no data.
    EXPECT_EQ(frame1, Bytes({1, 0, 0, 2, 0xA0, 0, 0x10}));
    EXPECT_EQ(frame2, Bytes({1, 0x21, 0, 3, 0xA1}));
    EXPECT_EQ(form->edtSequence->text(), "01,02");
    EXPECT_EQ(form->SequencerArray[1], 1u);
    EXPECT_EQ(form->SequencerArray[2], 2u);
    EXPECT_EQ(form->windowTitle(), "table.txt");
    EXPECT_FALSE(MessagesChanged);
    // Any prompt that no queued answer served would be listed here.
    EXPECT_TRUE(responder.unexpected().isEmpty())
        << responder.unexpected().join("; ").toStdString();
}

TEST_F(ExpertTableTest, ASequenceOverEmptyRowsSendsTheSameMessagesAfterSaveAndOpen) {
    // Only rows 2 and 5 are filled, and the sequence 5, 2, 5 points at grid rows.
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("0022"), 0, {}});
    editRow(5, {QStringLiteral("A0"), false, true, QStringLiteral("0055"), 0, {}});
    typeSequence({"5", "2", "5"});
    // Clears the adapter log, runs the sequence and returns only the frames it sent.
    const auto sentBySequence = [this] {
        adapter->clearLog();
        click(form->btnSequence);
        return frames();
    };
    const std::vector<Bytes> before = sentBySequence();
    ASSERT_EQ(before.size(), 3u);
    responder.queueFile(path("gaps.txt"));
    click(form->btnSave);
    EXPECT_EQ(readFile(path("gaps.txt")),
              expert::joinLines({"Expert Mode Data File", "A0,Write,Yes,0,00,22",
                                 "A0,Write,Yes,0,00,55", "Sequence:02,01,02"}));
    responder.queueFile(path("gaps.txt"));
    // Reopened, the same sequence sends the same three frames.
    click(form->btnOpen);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(sentBySequence(), before);
}

TEST_F(ExpertTableTest, OpenClearsEveryFrameItDoesNotFill) {
    numberRows(8);
    MessagesChanged = false;
    // A "//" line and an empty line are skipped; the second message is a write without Stop,
    // stored as {1, 0x01}.
    writeFile(path("two.txt"), "Expert Mode Data File\r\nA0,Write,Yes,0,AA\r\n"
                               "// skipped\r\n\r\nA0,Write,No,0,BB\r\n");
    responder.queueFile(path("two.txt"));
    click(form->btnOpen);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(tag(1), 0xAA);
    EXPECT_EQ(stored(2, 2), Bytes({1, 0x01}));
    // Slots 3 to 64 were all filled by numberRows(8); Open empties each one it does not load.
    for (int m = 3; m <= 64; ++m)
        EXPECT_EQ(form->I2C_Message_Data(m), expert::MessageRecord{}) << m;
}

TEST_F(ExpertTableTest, OpenAsksToSaveWithYesAndNo) {
    numberRows(1);
    // Open asks with Yes and No only, unlike New and Close; No followed by a cancelled file dialog
    // changes nothing.
    responder.queueAnswer(ui::Answer::No);
    responder.queueFileCancel();
    click(form->btnOpen);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(tag(1), 1);
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, ABadHeaderShowsStatus72AndChangesNothing) {
    numberRows(2);
    typeSequence({"2"});
    // A header other than the expert mode's is refused with the stInvalidTextFile status text.
    writeFile(path("other.txt"), "SPI Data File 2\r\n10,9F\r\nSequence:01\r\n");
    responder.queueAnswer(ui::Answer::No);
    responder.queueFile(path("other.txt"));
    click(form->btnOpen);
    EXPECT_EQ(shownStatus(), statusText(stInvalidTextFile));
    // Rows, frames, sequence, caption and mark stay as before the refused Open.
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(tag(2), 2);
    EXPECT_EQ(form->edtSequence->text(), "02");
    EXPECT_EQ(form->windowTitle(), "I²C Expert Mode");
    EXPECT_TRUE(MessagesChanged);
}

TEST_F(ExpertTableTest, AMalformedFileIsRefusedWhole) {
    numberRows(2);
    typeSequence({"2"});
    // Cleared so Open asks no "Save changes?" and the only messages are the refusals.
    MessagesChanged = false;
    writeFile(path("bad.txt"), "Expert Mode Data File\r\nA0,Write,Yes,0,01\r\nSequence:01\r\n"
                               "A0,Write,Yes,0,0G\r\n");
    responder.queueFile(path("bad.txt"));
    click(form->btnOpen);
    EXPECT_EQ(responder.messageTexts(),
              QStringList({"Line 4: '0G' is not a valid hexadecimal number."}));
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(tag(1), 1);
    EXPECT_EQ(tag(2), 2);
    EXPECT_EQ(form->edtSequence->text(), "02");
    EXPECT_EQ(form->windowTitle(), "I²C Expert Mode");

    // A file that does not exist adds a second message and again loads nothing.
    responder.queueFile(path("missing.txt"));
    click(form->btnOpen);
    EXPECT_EQ(responder.messages().size(), 2u);
    EXPECT_EQ(tag(1), 1);
}

TEST_F(ExpertTableTest, AFailedSaveKeepsTheChangedMark) {
    numberRows(1);
    // The folder does not exist, so the save fails with one message, and the mark and the original
    // caption remain.
    responder.queueFile(path("no/such/folder/t.txt"));
    click(form->btnSave);
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(MessagesChanged);
    EXPECT_EQ(form->windowTitle(), "I²C Expert Mode");
}

// ---- The message editor

TEST_F(ExpertTableTest, TheEditorOnAnEmptyRow) {
    selectRow(3);
    // Opening the editor on an empty row sets MessagesChanged at once and fills defaults: A0,
    // Write, Stop Yes, delay 0, one byte FF.
    doubleClickRow(3);
    ASSERT_NE(frmEditor, nullptr);
    EXPECT_TRUE(MessagesChanged);
    EXPECT_EQ(frmEditor->windowTitle(), "Message Editor - Msg # 3");
    EXPECT_EQ(EditRow, 3);
    EXPECT_EQ(frmEditor->edtAddress->text(), "A0");
    EXPECT_EQ(frmEditor->cmbRW->currentText(), "Write");
    EXPECT_EQ(frmEditor->cmbStop->currentText(), "Yes");
    EXPECT_EQ(frmEditor->edtDelay->value(), 0);
    EXPECT_EQ(frmEditor->spnBytes->value(), 1);
    ASSERT_EQ(frmEditor->grdWrite->columnCount(), 1);
    EXPECT_EQ(frmEditor->grdWrite->item(0, 0)->text(), "FF");
    // Closing the editor writes those defaults back: grid text "FF", delay "0", and the frame of a
    // one-byte write of FF to A0.
    click(frmEditor->btnClose);
    EXPECT_EQ(text(3, MessageGrid::colData), "FF");
    EXPECT_EQ(text(3, MessageGrid::colDelay), "0");
    EXPECT_EQ(stored(3, 6), Bytes({1, 0, 0, 1, 0xA0, 0xFF}));
}

TEST_F(ExpertTableTest, AHexKeyOpensTheEditorAndIsNotPassedOn) {
    editRow(2, {QStringLiteral("A4"), false, true, QStringLiteral("1234"), 9, {}});
    selectRow(2);
    // A hex letter on the grid opens the editor on the current row without typing itself anywhere,
    // and the editor loads the row: data "1234" splits into cells 12 and 34.
    QTest::keyClick(form->grdData, Qt::Key_B);
    ASSERT_NE(frmEditor, nullptr);
    EXPECT_TRUE(frmEditor->isVisible());
    EXPECT_EQ(frmEditor->edtAddress->text(), "A4");
    EXPECT_EQ(frmEditor->grdWrite->item(0, 1)->text(), "34");
    EXPECT_EQ(frmEditor->edtDelay->value(), 9);
    click(frmEditor->btnClose);
    // The keypad's 7 is not one of the editor's keys, nor is Ctrl+F.
    QTest::keyClick(form->grdData, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(form->grdData, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(frmEditor->isVisible());
    // Keypad 1 opens the editor, unlike keypad 7 and Ctrl+F just above.
    QTest::keyClick(form->grdData, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_TRUE(frmEditor->isVisible());
}

TEST_F(ExpertTableTest, EditorCellsArePaddedAndTheSpinAddsFF) {
    selectRow(1);
    doubleClickRow(1);
    // Each Up adds one cell preset to FF with a 1-based header, so two presses give three cells.
    QTest::keyClick(frmEditor->spnBytes, Qt::Key_Up);
    QTest::keyClick(frmEditor->spnBytes, Qt::Key_Up);
    ASSERT_EQ(frmEditor->grdWrite->columnCount(), 3);
    EXPECT_EQ(frmEditor->grdWrite->item(0, 2)->text(), "FF");
    EXPECT_EQ(frmEditor->grdWrite->horizontalHeaderItem(2)->text(), "3");
    // A single digit is padded to two ("a" becomes "0A") and an empty cell becomes "00".
    typeCell(frmEditor->grdWrite, 0, QStringLiteral("a"));
    EXPECT_EQ(frmEditor->grdWrite->item(0, 0)->text(), "0A");
    typeCell(frmEditor->grdWrite, 1, QString());
    EXPECT_EQ(frmEditor->grdWrite->item(0, 1)->text(), "00");
    // Down drops the third cell, so only two bytes are written on close.
    QTest::keyClick(frmEditor->spnBytes, Qt::Key_Down);
    typeInto(frmEditor->edtAddress, QStringLiteral("e"));
    // The address is padded when the field loses focus.
    leave(frmEditor->edtAddress);
    EXPECT_EQ(frmEditor->edtAddress->text(), "0E");
    click(frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colData), "0A,00");
    EXPECT_EQ(stored(1, 7), Bytes({1, 0, 0, 2, 0x0E, 0x0A, 0x00}));
}

TEST_F(ExpertTableTest, TheEditorTakesHexOnly) {
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("11"), 0, {}});
    const Bytes before = stored(1, 8);
    selectRow(1);
    doubleClickRow(1);
    // S passes the key filter, other letters do not.
    typeInto(frmEditor->edtAddress, QStringLiteral("SxQ"));
    EXPECT_EQ(frmEditor->edtAddress->text(), "S");
    typeCells(frmEditor->grdWrite, 0, QStringLiteral("2S"));
    // The address is checked before the cells: "S" padded to "0S" is reported first, the editor
    // stays open, and the row and frame are unchanged.
    click(frmEditor->btnClose);
    EXPECT_EQ(responder.messageTexts(), QStringList({"'0S' is not a valid hexadecimal number."}));
    EXPECT_TRUE(frmEditor->isVisible());
    EXPECT_EQ(text(1, MessageGrid::colAddress), "A0");
    EXPECT_EQ(text(1, MessageGrid::colData), "11");
    EXPECT_EQ(stored(1, 8), before);

    typeInto(frmEditor->edtAddress, QStringLiteral("A2"));
    click(frmEditor->btnClose);
    // Only once the address is valid is the cell "2S" reported; with "22" the close succeeds and
    // the frame is written.
    EXPECT_EQ(responder.messageTexts().last(), "'2S' is not a valid hexadecimal number.");
    typeCells(frmEditor->grdWrite, 0, QStringLiteral("22"));
    click(frmEditor->btnClose);
    EXPECT_FALSE(frmEditor->isVisible());
    EXPECT_EQ(stored(1, 6), Bytes({1, 0, 0, 1, 0xA2, 0x22}));
}

TEST_F(ExpertTableTest, ALineBreakPastedIntoTheNotesNeverReachesTheFile) {
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("0010"), 0, {}});
    editRow(2, {QStringLiteral("A0"), true, true, QStringLiteral("FFFF"), 0, {}});
    selectRow(1);
    doubleClickRow(1);
    QLineEdit* notes = frmEditor->edtNotes;
    // The pasted CR and LF are dropped and the two halves join.
    paste(notes, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(notes->text(), "firstsecond");
    // Typed: no break either (Return does not go into the notes).
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->text(), "firstsecond");
    click(frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), "firstsecond");

    // Clears the adapter log, sends every row and returns the frames sent.
    const auto sendAll = [this] {
        adapter->clearLog();
        click(form->btnSendAll);
        return frames();
    };
    const std::vector<Bytes> before = sendAll();
    ASSERT_EQ(before.size(), 2u);
    responder.queueFile(path("notes.txt"));
    click(form->btnSave);
    // The note stays on its own line; row 2's data is taken from the grid text, and an empty
    // sequence still writes "Sequence:".
    EXPECT_EQ(readFile(path("notes.txt")),
              expert::joinLines(
                  {"Expert Mode Data File", "A0,Write,Yes,0,00,10,Comments: firstsecond",
                   "A0,Read,Yes,0," + text(2, MessageGrid::colData).toStdString(), "Sequence:"}));
    click(form->btnNew);
    responder.queueFile(path("notes.txt"));
    click(form->btnOpen);
    // Reopening raises no message and sends the same two frames as before the save.
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(text(1, MessageGrid::colNotes), "firstsecond");
    EXPECT_EQ(sendAll(), before);
}

TEST_F(ExpertTableTest, TheNotesTakeOnlyWhatTheFileCanHold) {
    selectRow(1);
    doubleClickRow(1);
    QLineEdit* notes = frmEditor->edtNotes;
    // Typed or pasted, characters Windows-1252 has no code for are dropped.
    typeChars(notes, QStringLiteral("50 \u03A9 \u2192 ok"));
    // Each dropped character leaves the spaces around it, hence "50   ok".
    EXPECT_EQ(notes->text(), "50   ok");
    notes->clear();
    paste(notes, QStringLiteral("Gr\u00FC\u00DFe 5 \u20AC \u2264 6"));
    // Only the inequality sign is dropped; the umlaut, the sharp s and the euro sign have codes in
    // Windows-1252 and are kept.
    const QString kept = QStringLiteral("Gr\u00FC\u00DFe 5 \u20AC  6");
    EXPECT_EQ(notes->text(), kept);
    click(frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), kept);

    responder.queueFile(path("code.txt"));
    // The kept note survives a save, a New and an Open unchanged.
    click(form->btnSave);
    click(form->btnNew);
    responder.queueFile(path("code.txt"));
    click(form->btnOpen);
    EXPECT_EQ(text(1, MessageGrid::colNotes), kept);
}

TEST_F(ExpertTableTest, TheNotesEditKeepsTheCursorAfterWhatItTakes) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(frmEditor, nullptr);
    // The shared cases in notes_edit_cases run against the editor's notes field.
    checkNotesEditing(frmEditor->edtNotes);
}

TEST_F(ExpertTableTest, ADropOntoTheNotesIsAnsweredByWhatTheyTake) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(frmEditor, nullptr);
    // Drops are checked by the shared cases as well.
    checkNotesDrops(frmEditor->edtNotes);
}

TEST_F(ExpertTableTest, UndoAndRedoTakeBackEachStepInTheNotes) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(frmEditor, nullptr);
    // Undo and redo are checked by the shared cases as well.
    checkNotesUndo(frmEditor->edtNotes);
}

TEST_F(ExpertTableTest, ANoteBroughtBackWithUndoIsTheOneWritten) {
    // Only the notes are set; the other fields of Edit keep their defaults.
    Edit first;
    first.notes = QStringLiteral("first note");
    editRow(1, first);
    Edit second;
    second.notes = QStringLiteral("second note");
    editRow(2, second);
    selectRow(1);
    doubleClickRow(1);
    // The undo brings back the note the row held, and closing writes it, leaving row 1 as it was.
    EXPECT_EQ(replaceTheNoteAndUndo(frmEditor->edtNotes), "first note");
    click(frmEditor->btnClose);
    EXPECT_FALSE(frmEditor->isVisible());
    EXPECT_EQ(text(1, MessageGrid::colNotes), "first note");
    // Opened on another message, the editor has nothing of the last one to undo.
    selectRow(2);
    doubleClickRow(2);
    // The editor reopened on row 2 starts a fresh undo history: undo leaves "second note", and row
    // 1 is untouched.
    undo(frmEditor->edtNotes);
    EXPECT_EQ(frmEditor->edtNotes->text(), "second note");
    click(frmEditor->btnClose);
    EXPECT_EQ(text(2, MessageGrid::colNotes), "second note");
    EXPECT_EQ(text(1, MessageGrid::colNotes), "first note");
}

TEST_F(ExpertTableTest, TheLongestNotesTheEditTakesAreSavedAndReopen) {
    selectRow(1);
    doubleClickRow(1);
    // Returns the longest text the notes field accepts, which is what the row then holds.
    const QString longest = fillTheLongestNotes(frmEditor->edtNotes);
    click(frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), longest);

    responder.queueFile(path("longest.txt"));
    click(form->btnSave);
    // The note is saved after ",Comments: " converted by utf8ToAnsi and ends the line with CRLF.
    EXPECT_NE(readFile(path("longest.txt"))
                  .find(",Comments: " + expert::utf8ToAnsi(longest.toStdString()) + "\r\n"),
              std::string::npos);
    click(form->btnNew);
    responder.queueFile(path("longest.txt"));
    // Reopened without messages, the longest note comes back in the grid and in the editor.
    click(form->btnOpen);
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(text(1, MessageGrid::colNotes), longest);
    selectRow(1);
    doubleClickRow(1);
    EXPECT_EQ(frmEditor->edtNotes->text(), longest);
}

TEST_F(ExpertTableTest, SixtyBytesAreTwoPacketsForAWriteAndOneForARead) {
    // Sixty bytes written as 120 hex digits.
    const QString bytes = QStringLiteral("AB").repeated(60);
    editRow(1, {QStringLiteral("A0"), false, true, bytes, 0, {}});
    // Byte 0 counts packets: a 60-byte write needs 2, while the read below needs 1, with the read
    // flag 0x20 and address A1.
    EXPECT_EQ(stored(1, 4), Bytes({2, 0, 0, 60}));
    editRow(1, {QStringLiteral("A0"), true, true, bytes, 0, {}});
    EXPECT_EQ(stored(1, 5), Bytes({1, 0x20, 0, 60, 0xA1}));
}

TEST_F(ExpertTableTest, TheEditorGoesWithItsWindow) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(frmEditor, nullptr);
    responder.setDefaultAnswer(ui::Answer::No);
    // Closing the expert window with No deletes its message editor too, leaving frmEditor null.
    form->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(frmEditor, nullptr);
    // A new expert window opens its own editor on row 2.
    form = openExpert();
    ASSERT_NE(form, nullptr);
    selectRow(2);
    doubleClickRow(2);
    ASSERT_NE(frmEditor, nullptr);
    EXPECT_EQ(frmEditor->windowTitle(), "Message Editor - Msg # 2");
}

TEST_F(ExpertTableTest, AnEditorWhoseRowWasDeletedWritesNothing) {
    selectRow(8);
    doubleClickRow(8);
    ASSERT_EQ(EditRow, 8);
    // Row 8 is deleted while the editor still holds EditRow 8.
    click(form->btnDeleteRow);
    ASSERT_EQ(rows(), 7);
    // Closing that editor hides it and writes nothing: no row comes back, slot 8 stays empty and
    // row 7 stays blank.
    click(frmEditor->btnClose);
    EXPECT_FALSE(frmEditor->isVisible());
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(form->I2C_Message_Data(8), expert::MessageRecord{});
    EXPECT_EQ(text(7, MessageGrid::colAddress), "");
}

// ---- The sequence editor

TEST_F(ExpertTableTest, SequenceEditorDropsEmptyAndZeroCells) {
    // Empty and "0" cells are dropped, leaving two items; SequencerArray counts from 1.
    typeSequence({"5", "", "0", "7"});
    EXPECT_FALSE(frmSequenceEditor->isVisible());
    EXPECT_EQ(form->edtSequence->text(), "05,07");
    EXPECT_EQ(form->SequenceLength, 2u);
    EXPECT_EQ(form->SequencerArray[1], 5u);
    EXPECT_EQ(form->SequencerArray[2], 7u);
}

TEST_F(ExpertTableTest, SequenceEditorRefusesNumbersAbove64) {
    typeSequence({"12", "64"});
    ASSERT_EQ(form->edtSequence->text(), "12,64");
    // Double-clicking the sequence field opens the sequence editor with the stored items.
    QTest::mouseDClick(form->edtSequence, Qt::LeftButton);
    // It shows the stored items.
    EXPECT_EQ(frmSequenceEditor->grdSequencer->item(0, 1)->text(), "64");
    // 65 is refused with a message containing a CR, the editor stays open and the sequence stays
    // "12,64".
    typeCell(frmSequenceEditor->grdSequencer, 2, QStringLiteral("65"));
    click(frmSequenceEditor->btnClose);
    EXPECT_EQ(responder.messageTexts(), QStringList({"The maximum Msg #\ris 64 in the Sequencer"}));
    EXPECT_TRUE(frmSequenceEditor->isVisible());
    EXPECT_EQ(form->edtSequence->text(), "12,64");
    EXPECT_EQ(form->SequenceLength, 2u);
    // Only digits reach a cell, two at most.
    typeCell(frmSequenceEditor->grdSequencer, 2, QStringLiteral("x123"));
    EXPECT_EQ(frmSequenceEditor->grdSequencer->item(0, 2)->text(), "12");
    click(frmSequenceEditor->btnClose);
    // The cell now reads "12", so closing appends it.
    EXPECT_EQ(form->edtSequence->text(), "12,64,12");
}

TEST_F(ExpertTableTest, SequenceEditorGoesWithItsWindow) {
    typeSequence({"1"});
    QTest::mouseDClick(form->edtSequence, Qt::LeftButton);
    // Held in a local so the editor can still be checked after the expert window has gone.
    TfrmSequenceEditor* editor = frmSequenceEditor;
    ASSERT_TRUE(editor->isVisible());
    // The sequence stored counts as a change.
    responder.setDefaultAnswer(ui::Answer::No);
    // The stored sequence marks the table changed, so Close asks once and No closes it.
    click(form->btnClose);
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    flushDeletes();
    ASSERT_EQ(frmMessage, nullptr);
    form = nullptr;
    // No OK is left on screen to store into a window that has gone.
    EXPECT_FALSE(editor->isVisible());
}
