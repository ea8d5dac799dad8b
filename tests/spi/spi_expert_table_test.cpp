// The SPI expert mode's table commands, its message editor and its file
// commands, as a user drives them.
#include "common/expert/message_table.h"
#include "common/expert/text_file.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/spi_message.h"
#include "spi/tools/universal_iii.h"
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/notes_edit_cases.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

using serevo::MessageGrid;

namespace {

std::vector<uint8_t> head(const expert::MessageRecord& r, std::size_t n) {
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Yields an empty array when the file cannot be opened, so a missing file reads as holding nothing
// and later contains() or endsWith() checks on it fail instead of erroring.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A fresh window holds eight messages, each a MOSI row followed by its MISO row: 16 rows, with
// message 2 starting on row 3. Its message number spans both rows, and nothing counts as changed
// yet.
TEST_F(SpiExpertFixture, NewWindowShowsEightMessagePairs) {
    EXPECT_EQ(form->windowTitle(), "SPI Expert Mode");
    EXPECT_EQ(form->grdData->model()->rowCount(), 16);
    EXPECT_EQ(text(3, MessageGrid::colMsg), "2");
    EXPECT_EQ(text(3, MessageGrid::colIO), "MOSI");
    EXPECT_EQ(text(4, MessageGrid::colIO), "MISO");
    EXPECT_EQ(form->grdData->rowSpan(2, MessageGrid::colMsg), 2);
    EXPECT_EQ(form->edtSequence->text(), "01,02,03,04,05,06,07,08,09,10");
    EXPECT_EQ(form->edtRow->text(), "Active Msg. = 1");
    EXPECT_EQ(form->lblSending->text(), "Idle");
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO4 ?");
    EXPECT_FALSE(serevo::DataChanged);
}

// Row 6 is the MISO row of message 3, yet the editor writes to its MOSI row 5. Data, delay and
// notes land there, the MISO row stays empty, and the frame carries count 2 followed by 0A,0B.
TEST_F(SpiExpertFixture, EditorOnTheMisoRowEditsItsMessage) {
    editMessage(6, QStringLiteral("0A0B"), 12, QStringLiteral("three"));
    EXPECT_EQ(text(5, MessageGrid::colData), "0A,0B");
    EXPECT_EQ(text(5, MessageGrid::colDelay), "12");
    EXPECT_EQ(text(5, MessageGrid::colNotes), "three");
    EXPECT_EQ(text(6, MessageGrid::colData), QString());
    EXPECT_EQ(head(form->I2C_Message_Data(3), 6),
              (std::vector<uint8_t>{1, 0x61, 0, 2, 0x0A, 0x0B}));
    EXPECT_TRUE(serevo::DataChanged);
}

// Walks one message through the editor: the default cell, a larger byte count, one-digit padding,
// a smaller count before closing, and the notes filter.
TEST_F(SpiExpertFixture, EditorCellRules) {
    // An empty message opens with one byte FF and closes as 0xFF with delay 0.
    selectRow(1);
    doubleClickRow(1);
    serevo::TfrmEditor* e = serevo::frmEditor;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Message Editor - Msg # 1");
    EXPECT_EQ(e->spnBytes->value(), 1);
    EXPECT_EQ(e->grdWrite->item(0, 0)->text(), "FF");
    // Raising the count adds cells reading FF; one digit a becomes 0A.
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    EXPECT_EQ(e->grdWrite->columnCount(), 3);
    EXPECT_EQ(e->grdWrite->item(0, 2)->text(), "FF");
    typeCell(e->grdWrite, 0, QStringLiteral("a"));
    EXPECT_EQ(e->grdWrite->item(0, 0)->text(), "0A");
    // Lowering to 1 and closing stores only the first byte.
    QTest::keyClick(e->spnBytes, Qt::Key_Down);
    QTest::keyClick(e->spnBytes, Qt::Key_Down);
    // With the count back at 1, the two FF cells are dropped on close. The frame becomes count 1
    // with 0A as its only data byte, and the empty delay is stored as 0.
    click(e->btnClose);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(text(1, MessageGrid::colData), "0A");
    EXPECT_EQ(text(1, MessageGrid::colDelay), "0");
    EXPECT_EQ(head(form->I2C_Message_Data(1), 5), (std::vector<uint8_t>{1, 0x61, 0, 1, 0x0A}));
    // Notes that would make the file line a comment cannot be typed.
    selectRow(1);
    // Reopened on the same message, the check needs only that the text lacks "//" after typing,
    // whatever else of the input it kept.
    doubleClickRow(1);
    QTest::keyClicks(e->edtComments, QStringLiteral("see //x"));
    EXPECT_EQ(e->edtComments->text().contains(QStringLiteral("//")), false);
    click(e->btnClose);
}

TEST_F(SpiExpertFixture, EditorBytesTakeHexDigitsOnly) {
    selectRow(1);
    doubleClickRow(1);
    serevo::TfrmEditor* e = serevo::frmEditor;
    ASSERT_NE(e, nullptr);
    // S and s are no hex digits: they never reach the cell.
    typeCell(e->grdWrite, 0, QStringLiteral("sS5"));
    EXPECT_EQ(e->grdWrite->item(0, 0)->text(), "05");
    // A non-hex character typed alone into a cell already holding 05 leaves the cell as it was; it
    // does not clear it.
    typeCell(e->grdWrite, 0, QStringLiteral("S"));
    EXPECT_EQ(e->grdWrite->item(0, 0)->text(), "05");
    click(e->btnClose);
    EXPECT_FALSE(e->isVisible());
    // Neither the refused keys nor closing raise a message box.
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(text(1, MessageGrid::colData), "05");
}

TEST_F(SpiExpertFixture, AnEmptiedByteIs00WhenLeftForAnotherColumnAndFFWhenValidated) {
    selectRow(1);
    doubleClickRow(1);
    serevo::TfrmEditor* e = serevo::frmEditor;
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    ASSERT_EQ(e->grdWrite->columnCount(), 3);
    // Opens the cell's editor, clears it with select-all and Backspace, and returns it. A null
    // return means the cell editor was no QLineEdit; the EXPECT has already recorded that, so the
    // caller only has to stop.
    const auto emptyCell = [&](int column) {
        openCell(e->grdWrite, column);
        auto* editor = qobject_cast<QLineEdit*>(cellEditor(e->grdWrite));
        EXPECT_NE(editor, nullptr);
        if (!editor) return static_cast<QLineEdit*>(nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        return editor;
    };
    // Each case names the way the emptied cell is left, which column it is in, and what the cell
    // must show afterwards. Moving to another column commits 00, while Return commits FF.
    const struct {
        const char* how;
        int column;
        std::function<void(QLineEdit*)> leave;
        const char* shown;
    } ways[] = {
        {"Tab to the next column", 0, [](QLineEdit* ed) { QTest::keyClick(ed, Qt::Key_Tab); },
         "00"},
        {"Shift+Tab to the column before", 1,
         [](QLineEdit* ed) { QTest::keyClick(ed, Qt::Key_Backtab, Qt::ShiftModifier); }, "00"},
        {"a click on another column", 2,
         [&](QLineEdit*) {
             // While column 2 is being edited, a click on the centre of column 0's cell ends that
             // edit by moving away from it.
             const QRect other = e->grdWrite->visualRect(e->grdWrite->model()->index(0, 0));
             QTest::mouseClick(e->grdWrite->viewport(), Qt::LeftButton, {}, other.center());
         },
         "00"},
        {"Return", 1, [](QLineEdit* ed) { QTest::keyClick(ed, Qt::Key_Return); }, "FF"},
    };
    // Each case first puts 12 into its column. A cell that shows 00 or FF afterwards can then only
    // have got it by being emptied and left.
    for (const auto& way : ways) {
        e->grdWrite->item(0, way.column)->setText(QStringLiteral("12"));
        QLineEdit* editor = emptyCell(way.column);
        ASSERT_NE(editor, nullptr) << way.how;
        way.leave(editor);
        // Lets queued events run so the editor's commit reaches the item before the item is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(e->grdWrite->item(0, way.column)->text(), way.shown) << way.how;
    }
    // Closing validates every cell: an emptied one is stored as FF.
    emptyCell(2);
    click(e->btnClose);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(text(1, MessageGrid::colData), "00,FF,FF");
    EXPECT_EQ(head(form->I2C_Message_Data(1), 7),
              (std::vector<uint8_t>{1, 0x61, 0, 3, 0x00, 0xFF, 0xFF}));
}

TEST_F(SpiExpertFixture, EditorGoesWithTheTool) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    // Opening the editor counts as a change, which is not to be saved.
    responder.queueAnswer(ui::Answer::No);
    // The expert window is the only subwindow, so closing all subwindows ends the tool. The queued
    // No answers the save question the opened editor caused.
    window->mdiArea->closeAllSubWindows();
    flushDeletes();
    // Both pointers are cleared, so the editor does not outlive the window whose messages it
    // edits.
    EXPECT_EQ(serevo::frmEditor, nullptr);
    EXPECT_EQ(serevo::frmMessage, nullptr);
}

TEST_F(SpiExpertFixture, InsertDeleteAndCompactKeepMessagesWithTheirMisoRows) {
    // Messages 1 to 3 get the single bytes 01, 02 and 03 on their MOSI rows 1, 3 and 5.
    for (int m = 1; m <= 3; ++m)
        editMessage(2 * m - 1, QStringLiteral("0%1").arg(m));
    selectRow(5);
    // Sending message 3 fills its MISO row 6 with FF. The checks after the insert use this to see
    // that a MISO row moves with its message.
    click(form->btnSendOne);
    ASSERT_EQ(text(6, MessageGrid::colData), "FF");
    selectRow(3); // message 2
    // The new empty message goes in after message 2, as message 3. Rows 5 and 6 are blank and its
    // frame count is 0, while the old message 3 moves down to rows 7 and 8 as message 4, still
    // holding 03 and FF.
    click(form->btnAddRow);
    EXPECT_EQ(form->grdData->model()->rowCount(), 18);
    EXPECT_EQ(text(5, MessageGrid::colData), QString());
    EXPECT_EQ(form->I2C_Message_Data(3)[3], 0);
    EXPECT_EQ(text(7, MessageGrid::colData), "03");
    EXPECT_EQ(text(8, MessageGrid::colData), "FF");
    EXPECT_EQ(form->I2C_Message_Data(4)[4], 0x03);
    EXPECT_EQ(text(7, MessageGrid::colMsg), "4");
    EXPECT_EQ(form->grdData->rowSpan(6, MessageGrid::colMsg), 2);

    // Delete the last message: the one before it becomes active.
    selectRow(17);
    // Nine messages fill 18 rows. Deleting the ninth leaves 16 rows with message 8 active.
    click(form->btnDeleteRow);
    EXPECT_EQ(form->grdData->model()->rowCount(), 16);
    EXPECT_EQ(form->RowPointer, 8u);

    // Compact keeps messages whose MOSI row holds anything.
    click(form->btnCompress);
    // Of the eight messages only the first three hold bytes, so six rows remain. 03 ends up on row
    // 5, and message 1 becomes active.
    EXPECT_EQ(form->grdData->model()->rowCount(), 6);
    EXPECT_EQ(text(5, MessageGrid::colData), "03");
    EXPECT_EQ(form->RowPointer, 1u);
    // Down to one message, delete does nothing.
    for (int i = 0; i < 3; ++i)
        click(form->btnDeleteRow);
    // Three messages minus two deletions leave one. The third click is refused, so two rows
    // remain.
    EXPECT_EQ(form->grdData->model()->rowCount(), 2);
}

TEST_F(SpiExpertFixture, InsertRefusedAt64Messages) {
    // The table starts at eight messages, and 60 inserts would make 68. Inserts stop at 64
    // messages, which is 128 rows.
    for (int i = 0; i < 60; ++i)
        click(form->btnAddRow);
    EXPECT_EQ(form->grdData->model()->rowCount(), 128);
}

TEST_F(SpiExpertFixture, ClearOnTheMisoRowEmptiesItAndTheFrame) {
    editMessage(1, QStringLiteral("9F00"));
    selectRow(1);
    // Sending message 1 fills its MISO row, which the clear below empties. DataChanged is reset
    // first, so only the clear can set it.
    click(form->btnSendOne);
    serevo::DataChanged = false;
    selectRow(2);
    // Clearing with the MISO row selected empties that row and the message's frame. The MOSI row
    // still shows 9F,00, and none of this counts as a change.
    click(form->btnClearRow);
    EXPECT_EQ(text(2, MessageGrid::colData), QString());
    EXPECT_EQ(text(1, MessageGrid::colData), "9F,00");
    EXPECT_EQ(form->I2C_Message_Data(1), expert::MessageRecord{});
    EXPECT_FALSE(serevo::DataChanged);
    adapter->clearLog();
    click(form->btnSendOne);
    // With its frame empty, Send One puts nothing on the adapter, even though the MOSI row still
    // shows bytes.
    EXPECT_TRUE(transfers().empty());
}

TEST_F(SpiExpertFixture, CopyAndPasteRows) {
    editMessage(1, QStringLiteral("9F000000"), 7, QStringLiteral("id"));
    selectRow(1);
    // Sending message 1 fills MISO row 2. That answer is what the copy and paste below must carry
    // over.
    click(form->btnSendOne);
    // A MISO row pasted makes its bytes the MOSI bytes of the message.
    selectRow(2);
    click(form->btnCopy);
    selectRow(3);
    // Pasting onto row 3 gives message 2 those four bytes as MOSI data, so its frame count is 4.
    click(form->btnPaste);
    EXPECT_EQ(text(3, MessageGrid::colData), "FF,5A,40,15");
    EXPECT_EQ(head(form->I2C_Message_Data(2), 8),
              (std::vector<uint8_t>{1, 0x61, 0, 4, 0xFF, 0x5A, 0x40, 0x15}));
    // Its empty Delay is no number: Send All sends it and then stops there.
    adapter->clearLog();
    responder.clear();
    // Message 1 (delay 7) and message 2 both go out, which makes two transfers. Message 2's empty
    // delay then raises the conversion message.
    click(form->btnSendAll);
    EXPECT_EQ(transfers().size(), 2u);
    EXPECT_EQ(responder.messageTexts(), QStringList{"'' is not a valid integer value."});
    EXPECT_NE(form->lblSending->text(), "Done");
    // An empty clipboard row empties the MOSI row and its frame.
    serevo::RowClipboard = {};
    selectRow(3);
    // An empty clipboard row leaves row 3 blank and sets message 2's frame count to 0.
    click(form->btnPaste);
    EXPECT_EQ(text(3, MessageGrid::colData), QString());
    EXPECT_EQ(form->I2C_Message_Data(2)[3], 0);
}

TEST_F(SpiExpertFixture, SaveAndOpenRoundTrip) {
    editMessage(1, QStringLiteral("9F000000"), 10, QStringLiteral("ID"));
    editMessage(3, QStringLiteral("06"));
    editMessage(5, QStringLiteral("0500"), 2);
    // After compacting, three messages remain, so the file holds three message pairs.
    click(form->btnCompress);
    selectRow(1);
    // Send All fills the MISO rows so the file carries the answers as well.
    click(form->btnSendAll);
    form->edtSequence->setText(QStringLiteral("03,01"));
    const QString file = path(QStringLiteral("table.txt"));
    responder.queueFile(file);
    // Saving clears DataChanged and names the window after the file.
    click(form->btnSave);
    EXPECT_FALSE(serevo::DataChanged);
    EXPECT_EQ(form->windowTitle(), "table.txt");
    const QByteArray written = readFile(file);
    // After the "SPI Data File 2" header, each message writes a MOSI line of delay, bytes and
    // "Comments: " with the notes. A MISO line with an empty delay follows it. Every line ends in
    // CR LF, and the sequence line comes last.
    EXPECT_TRUE(
        written.startsWith("SPI Data File 2\r\n10,9F,00,00,00,Comments: ID\r\n,FF,5A,40,15\r\n"));
    EXPECT_TRUE(written.endsWith("Sequence:03,01\r\n"));

    // New brings back eight empty messages and the sequence is then altered, so the open below
    // must restore both from the file.
    click(form->btnNew);
    EXPECT_EQ(form->grdData->model()->rowCount(), 16);
    form->edtSequence->setText(QStringLiteral("01"));
    responder.queueFile(file);
    click(form->btnOpen);
    // Three messages load as six rows.
    EXPECT_EQ(form->grdData->model()->rowCount(), 6);
    EXPECT_EQ(text(2, MessageGrid::colData), "FF,5A,40,15");
    // The status register read after the write enable of message 2.
    EXPECT_EQ(text(6, MessageGrid::colData), "FF,02");
    // Message 3 comes back with bytes 05,00, so its frame count is 2.
    EXPECT_EQ(head(form->I2C_Message_Data(3), 6), (std::vector<uint8_t>{1, 0x61, 0, 2, 5, 0}));
    // Only three messages were loaded, so message 4's frame count is 0.
    EXPECT_EQ(form->I2C_Message_Data(4)[3], 0);
    EXPECT_EQ(form->edtSequence->text(), "03,01");
    EXPECT_EQ(form->windowTitle(), "table.txt");
}

TEST_F(SpiExpertFixture, BadFilesLeaveTheTableAsItWas) {
    editMessage(1, QStringLiteral("06"));
    serevo::DataChanged = false;
    const QString wrongHeader = path(QStringLiteral("wrong.txt"));
    // A first line other than "SPI Data File 2" refuses the file with a red status, and the title
    // stays as it was.
    writeFile(wrongHeader, "Expert Mode Data File\r\n0,06\r\n");
    responder.queueFile(wrongHeader);
    click(form->btnOpen);
    EXPECT_EQ(shown(), statusText("clRed", "Invalid Text File"));
    EXPECT_EQ(form->windowTitle(), "SPI Expert Mode");

    const QString badData = path(QStringLiteral("bad.txt"));
    writeFile(badData, "SPI Data File 2\r\n0,01\r\n,\r\n0,0Z\r\n,\r\nSequence:02\r\n");
    responder.clear();
    responder.queueFile(badData);
    click(form->btnOpen);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(responder.messageTexts()[0].startsWith("Line 4: "));
    EXPECT_EQ(form->grdData->model()->rowCount(), 16);
    EXPECT_EQ(text(1, MessageGrid::colData), "06");
    EXPECT_EQ(form->I2C_Message_Data(1)[4], 0x06);
    EXPECT_EQ(form->edtSequence->text(), "01,02,03,04,05,06,07,08,09,10");
    EXPECT_EQ(form->windowTitle(), "SPI Expert Mode");
}

TEST_F(SpiExpertFixture, UnsavedChangesAreAskedForOnClose) {
    editMessage(1, QStringLiteral("06"));
    // New answered No empties the table but it still counts as changed.
    responder.queueAnswer(ui::Answer::No);
    click(form->btnNew);
    EXPECT_EQ(text(1, MessageGrid::colData), QString());
    EXPECT_TRUE(serevo::DataChanged);
    responder.clear();
    responder.queueAnswer(ui::Answer::Cancel);
    // Cancel asks once and keeps the window open.
    click(form->btnClose);
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    ASSERT_NE(serevo::frmMessage, nullptr);
    // Yes with the save dialog cancelled keeps the window and the table.
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    click(form->btnClose);
    ASSERT_NE(serevo::frmMessage, nullptr);
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    // No closes the window. Since the clear, only that one question was asked.
    click(form->btnClose);
    flushDeletes();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
}

// Every way of closing the window asks while the table is changed: Yes saves
// and closes, No closes, Cancel keeps the window with its table and stops
// Close All and Exit.
TEST_F(SpiExpertFixture, EveryClosePathAsksAboutUnsavedChanges) {
    // Each path closes the expert window in a different way. closesProgram marks Exit, the only
    // path that also hides the main window.
    const struct {
        const char* name;
        std::function<void(serevo::TfrmMessage*)> close;
        bool closesProgram;
    } paths[] = {
        {"close box", [](serevo::TfrmMessage* f) { f->parentWidget()->close(); }, false},
        {"Close All", [](serevo::TfrmMessage* f) { f->mnuCloseAll->trigger(); }, false},
        {"Exit", [](serevo::TfrmMessage* f) { f->mnuExit->trigger(); }, true},
    };
    // Three paths times three answers give nine runs. A run whose window was closed reopens it
    // first, so every run starts with message 1 edited to 9F,00.
    for (const auto& p : paths) {
        for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
            const std::string name =
                std::string(p.name) + " / " + ui::toString(answer).toStdString();
            window->show();
            if (!serevo::frmMessage) form = openExpert();
            ASSERT_NE(form, nullptr) << name;
            editMessage(1, QStringLiteral("9F00"));
            ASSERT_TRUE(serevo::DataChanged) << name;
            const QString file = path(QStringLiteral("closing.txt"));
            // The file is removed first, so its presence after a run can only come from that run's
            // save.
            QFile::remove(file);
            responder.clear();
            responder.queueAnswer(answer);
            if (answer == ui::Answer::Yes) responder.queueFile(file);
            p.close(form);
            flushDeletes();
            // Exactly one question is asked, with Yes, No and Cancel. Every queued answer is used,
            // including the file name queued for Yes.
            ASSERT_EQ(responder.messages().size(), 1u) << name;
            EXPECT_EQ(responder.messages()[0].text, "Save changes?") << name;
            EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNoCancel) << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            if (answer == ui::Answer::Cancel) {
                ASSERT_EQ(serevo::frmMessage, form) << name;
                EXPECT_TRUE(serevo::DataChanged) << name;
                EXPECT_EQ(text(1, MessageGrid::colData), "9F,00") << name;
                EXPECT_TRUE(window->isVisible()) << name;
                EXPECT_FALSE(QFile::exists(file)) << name;
            } else {
                EXPECT_EQ(serevo::frmMessage, nullptr) << name;
                EXPECT_EQ(window->isVisible(), !p.closesProgram) << name;
                // Message 1's saved MOSI line has delay 0 and bytes 9F,00. Such a file exists only
                // when the answer was Yes.
                EXPECT_EQ(readFile(file).contains("\r\n0,9F,00\r\n"), answer == ui::Answer::Yes)
                    << name;
                // The closed window's pointer is dropped, so the next run reopens the window.
                form = nullptr;
            }
        }
    }
}

TEST_F(SpiExpertFixture, CloseRightAfterOpeningAsksNothing) {
    // The window was never edited, so closing it raises no question.
    click(form->btnClose);
    flushDeletes();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(SpiExpertFixture, AFileSequenceLongerThanTheEditorsIsTakenWhole) {
    QStringList items;
    for (int i = 0; i < 80; ++i)
        items << QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0'));
    const QString sequence = items.join(QLatin1Char(','));
    const QString file = path(QStringLiteral("long.txt"));
    // A one-message file whose sequence line holds all 80 items.
    writeFile(file, "SPI Data File 2\r\n0,05\r\n,\r\nSequence:" + sequence.toLatin1() + "\r\n");
    responder.queueFile(file);
    click(form->btnOpen);
    EXPECT_EQ(form->edtSequence->text(), sequence);
    // Items 00 and 65 to 79 name no message; message 1 goes out once.
    adapter->clearLog();
    click(form->btnSequence);
    EXPECT_EQ(transfers().size(), 1u);
    // The label names the last item, 79, even though that item names no message.
    EXPECT_EQ(form->lblSending->text(), "Sending Msg # 79");
}

TEST_F(SpiExpertFixture, TheSequenceEditorKeepsEveryItemOfALongFileSequence) {
    // 85 items, as many as a file's sequence line holds: more than the
    // editor's 64 cells.
    QStringList items;
    for (int i = 0; i < 85; ++i)
        items << QStringLiteral("%1").arg(i % 64 + 1, 2, 10, QLatin1Char('0'));
    const QString sequence = items.join(QLatin1Char(','));
    const QString file = path(QStringLiteral("long.txt"));
    writeFile(file, "SPI Data File 2\r\n0,05\r\n,\r\nSequence:" + sequence.toLatin1() + "\r\n");
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_EQ(form->edtSequence->text(), sequence);

    // Opened and closed without a change.
    typeSequence({});
    ASSERT_NE(serevo::frmSequenceEditor, nullptr);
    EXPECT_FALSE(serevo::frmSequenceEditor->isVisible());
    EXPECT_EQ(form->edtSequence->text(), sequence);
    QTableWidget* cells = serevo::frmSequenceEditor->grdSequencer;
    // The editor widens to 85 columns to hold every item rather than cutting the sequence to 64.
    ASSERT_EQ(cells->columnCount(), 85);
    EXPECT_EQ(cells->horizontalHeaderItem(84)->text(), "85");
    EXPECT_EQ(cells->item(0, 84)->text(), "21");

    const QString saved = path(QStringLiteral("saved.txt"));
    responder.queueFile(saved);
    click(form->btnSave);
    // Saving writes all 85 items on the sequence line, and reopening the file restores them.
    EXPECT_TRUE(readFile(saved).endsWith("Sequence:" + sequence.toLatin1() + "\r\n"));
    click(form->btnNew);
    form->edtSequence->setText(QStringLiteral("01"));
    responder.queueFile(saved);
    click(form->btnOpen);
    EXPECT_EQ(form->edtSequence->text(), sequence);

    // A shorter sequence shows in the 64 cells again; a change is stored.
    form->edtSequence->setText(QStringLiteral("03,01"));
    // With the two-item sequence the editor is back to 64 columns. Typing 2 into the first cell
    // turns it into 02,01.
    typeSequence({QStringLiteral("2")});
    EXPECT_EQ(cells->columnCount(), 64);
    EXPECT_EQ(form->edtSequence->text(), "02,01");
}

TEST_F(SpiExpertFixture, ALineBreakPastedIntoTheNotesNeverReachesTheFile) {
    editMessage(1, QStringLiteral("9F000000"));
    editMessage(3, QStringLiteral("05"));
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    QLineEdit* notes = serevo::frmEditor->edtComments;
    // CR and LF are dropped from pasted text, and the two parts join.
    paste(notes, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(notes->text(), "firstsecond");
    // Typed: no break either (Return does not go into the notes).
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->text(), "firstsecond");
    click(serevo::frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), "firstsecond");

    // Clears the adapter log, sends all messages and returns what reached the adapter.
    const auto sendAll = [this] {
        adapter->clearLog();
        click(form->btnSendAll);
        return transfers();
    };
    const std::vector<Bytes> before = sendAll();
    ASSERT_EQ(before.size(), 2u);
    const QString file = path(QStringLiteral("notes.txt"));
    responder.queueFile(file);
    click(form->btnSave);
    click(form->btnNew);
    responder.queueFile(file);
    click(form->btnOpen);
    EXPECT_EQ(text(1, MessageGrid::colNotes), "firstsecond");
    // Reopened from the file, the notes are the same and the two messages send the same bytes as
    // before.
    EXPECT_EQ(sendAll(), before);
}

TEST_F(SpiExpertFixture, TheNotesTakeOnlyWhatTheFileCanHold) {
    editMessage(1, QStringLiteral("06"));
    selectRow(1);
    doubleClickRow(1);
    QLineEdit* notes = serevo::frmEditor->edtComments;
    // Typed or pasted, characters Windows-1252 has no code for are dropped.
    typeChars(notes, QStringLiteral("50 \u03A9 \u2192 ok"));
    // Ω and → are dropped but the spaces around them stay, which leaves three spaces between 50
    // and ok.
    EXPECT_EQ(notes->text(), "50   ok");
    notes->clear();
    paste(notes, QStringLiteral("Gr\u00FC\u00DFe 5 \u20AC \u2264 6"));
    // ü, ß and € exist in Windows-1252 and stay. ≤ is dropped, which leaves two spaces before 6.
    const QString kept = QStringLiteral("Gr\u00FC\u00DFe 5 \u20AC  6");
    EXPECT_EQ(notes->text(), kept);
    // "//" still makes no note: the line would be a comment.
    paste(notes, QStringLiteral("a//b"));
    // A paste containing // is refused whole, not just its slashes.
    EXPECT_EQ(notes->text(), kept);
    click(serevo::frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), kept);

    const QString file = path(QStringLiteral("code.txt"));
    responder.queueFile(file);
    click(form->btnSave);
    click(form->btnNew);
    responder.queueFile(file);
    click(form->btnOpen);
    // Written through Windows-1252 and reopened, the kept characters come back unchanged.
    EXPECT_EQ(text(1, MessageGrid::colNotes), kept);
}

TEST_F(SpiExpertFixture, TheNotesEditKeepsTheCursorAfterWhatItTakes) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    // Runs the shared cursor-position cases from the notes test support on this editor's notes
    // field.
    checkNotesEditing(serevo::frmEditor->edtComments);
}

TEST_F(SpiExpertFixture, ADropOntoTheNotesIsAnsweredByWhatTheyTake) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    checkNotesDrops(serevo::frmEditor->edtComments);
}

TEST_F(SpiExpertFixture, UndoAndRedoTakeBackEachStepInTheNotes) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    checkNotesUndo(serevo::frmEditor->edtComments);
}

TEST_F(SpiExpertFixture, ANoteBroughtBackWithUndoIsTheOneWritten) {
    editMessage(1, QStringLiteral("06"), 0, QStringLiteral("first note"));
    editMessage(3, QStringLiteral("05"), 0, QStringLiteral("second note"));
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    // Replacing the note and undoing brings back the note the message was written with. Closing
    // then keeps that note.
    EXPECT_EQ(replaceTheNoteAndUndo(serevo::frmEditor->edtComments), "first note");
    click(serevo::frmEditor->btnClose);
    EXPECT_FALSE(serevo::frmEditor->isVisible());
    EXPECT_EQ(text(1, MessageGrid::colNotes), "first note");
    // Opened on another message, the editor has nothing of the last one to undo.
    selectRow(3);
    doubleClickRow(3);
    // Undo right after opening on message 2 finds nothing from message 1's session and leaves the
    // note as loaded.
    undo(serevo::frmEditor->edtComments);
    EXPECT_EQ(serevo::frmEditor->edtComments->text(), "second note");
    click(serevo::frmEditor->btnClose);
    EXPECT_EQ(text(3, MessageGrid::colNotes), "second note");
    EXPECT_EQ(text(1, MessageGrid::colNotes), "first note");
}

TEST_F(SpiExpertFixture, AnotherCommentMarkIsRefusedWholeAndUndoStays) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    QLineEdit* notes = serevo::frmEditor->edtComments;
    // The notes end in one slash, so any input that starts with a slash would form //.
    typeChars(notes, QStringLiteral("see /"));
    // Paste and drop both refuse each input, because dropping the CR LF still leaves a slash next
    // to the existing one.
    for (const QString& input : {QStringLiteral("/x"), QStringLiteral("\r\n/x")}) {
        SCOPED_TRACE(input.toStdString());
        paste(notes, input);
        EXPECT_EQ(notes->text(), "see /");
        drop(notes, input);
        EXPECT_EQ(notes->text(), "see /");
    }
    typeChars(notes, QStringLiteral("/"));
    EXPECT_EQ(notes->text(), "see /");
    // The refused inputs left no undo steps. A single undo empties the field, and redo restores
    // "see /".
    undo(notes);
    EXPECT_EQ(notes->text(), "");
    redo(notes);
    EXPECT_EQ(notes->text(), "see /");
}

TEST_F(SpiExpertFixture, TheLongestNotesTheEditTakesAreSavedAndReopen) {
    editMessage(1, QStringLiteral("06"));
    selectRow(1);
    doubleClickRow(1);
    // Fills the field with the longest text it takes and returns that text.
    const QString longest = fillTheLongestNotes(serevo::frmEditor->edtComments);
    click(serevo::frmEditor->btnClose);
    EXPECT_EQ(text(1, MessageGrid::colNotes), longest);

    const QString file = path(QStringLiteral("longest.txt"));
    responder.queueFile(file);
    click(form->btnSave);
    // The expected line converts the notes with utf8ToAnsi, the same byte form in which the file
    // holds them.
    const QByteArray line =
        "0,06,Comments: " + QByteArray::fromStdString(expert::utf8ToAnsi(longest.toStdString())) +
        "\r\n";
    EXPECT_TRUE(readFile(file).contains(line));
    click(form->btnNew);
    responder.queueFile(file);
    click(form->btnOpen);
    // The longest notes read back without any message box.
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(text(1, MessageGrid::colNotes), longest);
    EXPECT_EQ(text(1, MessageGrid::colData), "06");
    selectRow(1);
    doubleClickRow(1);
    EXPECT_EQ(serevo::frmEditor->edtComments->text(), longest);
}

TEST_F(SpiExpertFixture, WhichRowCommandsCountAsAChange) {
    editMessage(1, QStringLiteral("9F"));
    editMessage(3, QStringLiteral("06"));
    // Each command is paired with whether it must set DataChanged. The two clear commands must not
    // set it.
    const struct {
        const char* name;
        QToolButton* button;
        bool changes;
    } commands[] = {{"Insert Row", form->btnAddRow, true},
                    {"Delete Row", form->btnDeleteRow, true},
                    {"Copy Row", form->btnCopy, true},
                    {"Paste Row", form->btnPaste, true},
                    {"Compact Rows", form->btnCompress, true},
                    {"Clear current message", form->btnClearRow, false},
                    {"Clear MISO rows", form->btnClearMISO, false}};
    for (const auto& c : commands) {
        selectRow(1);
        // The flag is reset before each click so it reflects only that command. The commands run
        // one after another on the same table.
        serevo::DataChanged = false;
        click(c.button);
        EXPECT_EQ(serevo::DataChanged, c.changes) << c.name;
    }
}

TEST_F(SpiExpertFixture, ClearMisoEmptiesTheMisoRowsAndNothingElse) {
    editMessage(1, QStringLiteral("9F000000"), 10, QStringLiteral("id"));
    editMessage(3, QStringLiteral("0500"), 2, QStringLiteral("status"));
    click(form->btnSendAll);
    ASSERT_EQ(text(2, MessageGrid::colData), "FF,5A,40,15");
    ASSERT_EQ(text(4, MessageGrid::colData), "FF,00");
    // A MISO row's delay and notes, as a file can bring them.
    expert::Message first = form->grid()->table().message(1);
    first.cells[spiexpert::cMisoDelay] = "1";
    first.cells[spiexpert::cMisoNotes] = "answer";
    form->grid()->set(1, first);
    const auto frame1 = form->I2C_Message_Data(1);
    const auto frame2 = form->I2C_Message_Data(2);
    const QString sequence = form->edtSequence->text();
    selectRow(3);
    // Clear MISO empties data, delay and notes on MISO rows 2 and 4. It leaves the MOSI rows, the
    // frames, the row count and the sequence as they were, and message 2, selected through row 3,
    // stays active.
    click(form->btnClearMISO);
    for (const int row : {2, 4})
        for (const int column :
             {MessageGrid::colData, MessageGrid::colDelay, MessageGrid::colNotes})
            EXPECT_EQ(text(row, column), QString()) << row << "/" << column;
    EXPECT_EQ(text(1, MessageGrid::colData), "9F,00,00,00");
    EXPECT_EQ(text(1, MessageGrid::colDelay), "10");
    EXPECT_EQ(text(1, MessageGrid::colNotes), "id");
    EXPECT_EQ(text(3, MessageGrid::colData), "05,00");
    EXPECT_EQ(text(3, MessageGrid::colDelay), "2");
    EXPECT_EQ(text(3, MessageGrid::colNotes), "status");
    EXPECT_EQ(form->I2C_Message_Data(1), frame1);
    EXPECT_EQ(form->I2C_Message_Data(2), frame2);
    EXPECT_EQ(form->grdData->model()->rowCount(), 16);
    EXPECT_EQ(form->edtSequence->text(), sequence);
    EXPECT_EQ(form->RowPointer, 2u);
}

TEST_F(SpiExpertFixture, NewOnAnUnchangedTableNamesTheToolAgain) {
    editMessage(1, QStringLiteral("06"));
    const QString file = path(QStringLiteral("named.txt"));
    responder.queueFile(file);
    click(form->btnSave);
    ASSERT_EQ(form->windowTitle(), "named.txt");
    responder.clear();
    // Once saved, the table counts as unchanged, so New asks nothing and gives the window back the
    // tool's title.
    click(form->btnNew);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(form->windowTitle(), "SPI Expert Mode");
    EXPECT_EQ(text(1, MessageGrid::colData), QString());
    EXPECT_FALSE(serevo::DataChanged);
}

TEST_F(SpiExpertFixture, OpenAsksYesOrNoAboutUnsavedChanges) {
    editMessage(1, QStringLiteral("06"));
    responder.queueAnswer(ui::Answer::No);
    responder.queueFileCancel();
    // Open asks with Yes and No only. No followed by a cancelled file dialog leaves the table as
    // it was.
    click(form->btnOpen);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].text, "Save changes?");
    EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNo);
    // New and Close offer Cancel as well.
    responder.clear();
    responder.queueAnswer(ui::Answer::Cancel);
    // Cancel from New leaves message 1's 06 in place.
    click(form->btnNew);
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(text(1, MessageGrid::colData), "06");
}
