#pragma once
// The sequence editor beside the expert window, the same in both programs: an
// OK that stores a sequence other than the window's marks the table changed,
// so Exit asks and Yes saves it; an OK that stores the same sequence leaves
// the mark as it was; the editor never stores into a table other than the one
// it showed (a file opened, a new window after the old closed) and stores into
// the one it shows; New keeps the sequence and the cells typed for it; the
// window's close takes the cells typed and the editor goes with the window.
// Written once; each program instantiates the cases with its fixture P, which
// gives what editor_table_cases.h lists and also:
//   expert::SequenceEditor* sequenceEditor()
//   QLineEdit* sequenceField()        the window's sequence text
//   void afterClose()                 deletions run, a closed window forgotten
//   void reopenExpert()               the Device menu's expert mode again
// and the fixtures' responder, path(), typeCell(), openCell() and cellEditor().

#include "common/expert/editor_rules.h"
#include "common/expert/sequence_editor.h"
#include "tests/support/editor_exit_paths.h"
#include "tests/support/table_save_steps.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

template <typename P> class SequenceEditorTable : public TableSaveSteps<P> {
  protected:
    expert::SequenceEditor* seq() { return this->sequenceEditor(); }
    bool seqShown() { return seq() && seq()->isVisible(); }
    QString sequence() { return this->sequenceField()->text(); }

    void openSequenceEditor() {
        QTest::mouseDClick(this->sequenceField(), Qt::LeftButton);
        ASSERT_NE(seq(), nullptr);
        ASSERT_TRUE(seq()->isVisible());
    }

    // Types the cells from the first into the open editor, each taken with
    // Return, then `pending` into the next cell, its editor left open.
    void typeSequenceCells(const QStringList& cells, const QString& pending = {}) {
        QTableWidget* grid = seq()->grdSequencer;
        for (int c = 0; c < cells.size(); ++c)
            this->typeCell(grid, c, cells[c]);
        if (pending.isEmpty()) return;
        this->openCell(grid, static_cast<int>(cells.size()));
        QWidget* editor = this->cellEditor(grid);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, pending);
    }

    void pressOk() { QTest::mouseClick(seq()->btnClose, Qt::LeftButton); }

    // File > Exit with the table changed, "Save changes?" answered Yes into a
    // new file: what the file holds (the window is gone with the program).
    QByteArray exitSavingTable() {
        const QString last = this->path(QStringLiteral("last.txt"));
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Yes);
        this->responder.queueFile(last);
        this->mainExit();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
        EXPECT_FALSE(this->expertOpen());
        return fileBytes(last);
    }

    // Opens the editor, types the cells, empties those after them that show
    // an item and presses OK: the sequence is these items alone.
    void storeSequence(const QStringList& cells) {
        openSequenceEditor();
        if (::testing::Test::HasFatalFailure()) return;
        typeOnly(cells);
        pressOk();
        EXPECT_FALSE(seqShown());
    }

    // Types the cells into the open editor and empties those after them that
    // show an item.
    void typeOnly(const QStringList& cells) {
        typeSequenceCells(cells);
        QTableWidget* grid = seq()->grdSequencer;
        for (int c = static_cast<int>(cells.size()); c < grid->columnCount(); ++c)
            if (grid->item(0, c) && !grid->item(0, c)->text().isEmpty())
                this->typeCell(grid, c, QString());
    }

    // Opens the editor and presses OK, nothing typed.
    void storeUnchanged() {
        openSequenceEditor();
        if (::testing::Test::HasFatalFailure()) return;
        pressOk();
        EXPECT_FALSE(seqShown());
    }

    QStringList shownCells(int count) {
        QStringList cells;
        for (int c = 0; c < count; ++c) {
            const QTableWidgetItem* item = seq()->grdSequencer->item(0, c);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    void exitAskingNothing() {
        this->responder.clear();
        this->responder.setStrictMessages(true);
        this->mainExit();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{});
        EXPECT_FALSE(this->expertOpen());
    }
};

TYPED_TEST_SUITE_P(SequenceEditorTable);

// A sequence changed after a Save: Exit asks, Cancel keeps every window, and
// Yes saves the sequence last stored. Twice over before the Yes.
TYPED_TEST_P(SequenceEditorTable, AChangedSequenceIsAskedAboutAndSaved) {
    const QString first = this->path(QStringLiteral("first.txt"));
    this->storeSequence({"1", "2"});
    ASSERT_EQ(this->sequence(), "01,02");
    this->saveTo(first);
    if (this->HasFatalFailure()) return;
    for (const char* item : {"3", "4"}) {
        const std::string name = std::string("first item ") + item;
        this->storeSequence({QString::fromLatin1(item), "2"});
        EXPECT_EQ(this->sequence(), QStringLiteral("0%1,02").arg(QLatin1String(item))) << name;
        EXPECT_TRUE(this->changedMark()) << name;
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Cancel);
        this->mainExit();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
    }
    const QByteArray saved = this->exitSavingTable();
    EXPECT_TRUE(saved.endsWith("Sequence:04,02\r\n")) << saved.toStdString();
    EXPECT_TRUE(fileBytes(first).endsWith("Sequence:01,02\r\n")) << fileBytes(first).toStdString();
}

// An OK that stores the sequence the window holds (nothing typed, or the same
// items typed anew) neither marks the table nor clears a mark.
TYPED_TEST_P(SequenceEditorTable, AnUnchangedSequenceLeavesTheMarkAsItWas) {
    this->storeSequence({"1", "2"});
    this->saveTo(this->path(QStringLiteral("saved.txt")));
    if (this->HasFatalFailure()) return;
    // Nothing typed, or the same items typed anew.
    const auto store = [this](const QStringList& cells) {
        if (cells.isEmpty())
            this->storeUnchanged();
        else
            this->storeSequence(cells);
        return cells.join(',').toStdString();
    };
    for (const QStringList& cells : {QStringList{}, QStringList{"01", "2"}, QStringList{}}) {
        const std::string name = store(cells);
        EXPECT_EQ(this->sequence(), "01,02") << name;
        EXPECT_FALSE(this->changedMark()) << name;
    }
    this->setNotes(1, QStringLiteral("changed"));
    ASSERT_TRUE(this->changedMark());
    for (const QStringList& cells : {QStringList{}, QStringList{"1", "02"}}) {
        const std::string name = store(cells);
        EXPECT_EQ(this->sequence(), "01,02") << name;
        EXPECT_TRUE(this->changedMark()) << name << " cleared the mark";
    }
}

// File > Open while the editor is open with cells typed and not stored (the
// last still in its cell editor): Open takes them first, as OK does, so that
// "Save changes?" asks about them. No drops them with the table and the
// editor shows the file's sequence, whose OK leaves it and the mark as they
// were; Yes saves them first; an Open cancelled keeps them stored in the
// window, which counts as changed, the editor still showing them. Each twice.
TYPED_TEST_P(SequenceEditorTable, AFileOpenedUnderTheEditorAsksAboutItsCells) {
    enum class Way { No, Yes, OpenCancelled };
    const QString file = this->path(QStringLiteral("five.txt"));
    const QString nine = this->path(QStringLiteral("nine.txt"));
    const QString saved = this->path(QStringLiteral("typed.txt"));
    this->storeSequence({"5", "6"});
    this->saveTo(file);
    if (this->HasFatalFailure()) return;
    int round = 0;
    for (const Way way :
         {Way::No, Way::Yes, Way::OpenCancelled, Way::No, Way::Yes, Way::OpenCancelled}) {
        const std::string name = std::string(way == Way::No    ? "No"
                                             : way == Way::Yes ? "Yes"
                                                               : "open cancelled") +
                                 ", round " + std::to_string(++round);
        // The window's sequence differs from the file's, unchanged since saved.
        this->storeSequence({"9"});
        this->saveTo(nine);
        if (this->HasFatalFailure()) return;
        ASSERT_EQ(this->sequence(), "09") << name;
        QFile::remove(saved);

        this->openSequenceEditor();
        if (this->HasFatalFailure()) return;
        this->typeSequenceCells({"1", "2"}, QStringLiteral("7"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        this->responder.setStrictMessages(true);
        this->responder.queueAnswer(way == Way::Yes ? ui::Answer::Yes : ui::Answer::No);
        if (way == Way::Yes) this->responder.queueFile(saved);
        if (way == Way::OpenCancelled)
            this->responder.queueFileCancel();
        else
            this->responder.queueFile(file);
        this->command("mnuOpen")->trigger();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << name;
        EXPECT_TRUE(this->responder.unexpected().isEmpty()) << name;
        this->responder.setStrictMessages(false);
        EXPECT_TRUE(fileBytes(nine).endsWith("Sequence:09\r\n")) << name;
        if (way == Way::Yes)
            EXPECT_TRUE(fileBytes(saved).endsWith("Sequence:01,02,07\r\n")) << name;
        else
            EXPECT_FALSE(QFile::exists(saved)) << name;
        ASSERT_TRUE(this->seqShown()) << name;
        EXPECT_EQ(this->cellEditor(this->seq()->grdSequencer), nullptr) << name;
        if (way == Way::OpenCancelled) {
            EXPECT_EQ(this->sequence(), "01,02,07") << name;
            EXPECT_EQ(this->shownCells(4), (QStringList{"1", "2", "7", ""})) << name;
            EXPECT_TRUE(this->changedMark()) << name;
            this->pressOk();
            EXPECT_EQ(this->sequence(), "01,02,07") << name;
            EXPECT_TRUE(this->changedMark()) << name;
            continue;
        }
        EXPECT_EQ(this->sequence(), "05,06") << name;
        EXPECT_EQ(this->shownCells(3), (QStringList{"05", "06", ""})) << name;
        EXPECT_FALSE(this->changedMark()) << name;
        this->pressOk();
        EXPECT_FALSE(this->seqShown()) << name;
        EXPECT_EQ(this->sequence(), "05,06") << name;
        EXPECT_FALSE(this->changedMark()) << name;
    }
    // The last Open cancelled: the cells it took are what Exit saves.
    const QByteArray last = this->exitSavingTable();
    EXPECT_TRUE(last.endsWith("Sequence:01,02,07\r\n")) << last.toStdString();
}

// A number above 64 typed into the open editor: Open stops at the editor's
// message, before its question and its file dialog; the editor keeps the
// cells on screen and the window its sequence. Twice.
TYPED_TEST_P(SequenceEditorTable, OpenStopsAtANumberTheEditorRefuses) {
    this->storeSequence({"5"});
    this->saveTo(this->path(QStringLiteral("five.txt")));
    if (this->HasFatalFailure()) return;
    this->openSequenceEditor();
    if (this->HasFatalFailure()) return;
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        this->typeSequenceCells({"1"}, QStringLiteral("65"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        this->responder.setStrictMessages(true);
        this->responder.queueAnswer(ui::Answer::Ok);
        this->command("mnuOpen")->trigger();
        EXPECT_EQ(this->responder.messageTexts(),
                  QStringList{QString::fromLatin1(expert::kSequenceTooLarge)})
            << name;
        EXPECT_TRUE(this->responder.fileDialogs().empty()) << name;
        EXPECT_TRUE(this->responder.unexpected().isEmpty()) << name;
        this->responder.setStrictMessages(false);
        ASSERT_TRUE(this->seqShown()) << name;
        EXPECT_EQ(this->shownCells(3), (QStringList{"1", "65", ""})) << name;
        EXPECT_EQ(this->sequence(), "05") << name;
        EXPECT_FALSE(this->changedMark()) << name;
    }
    this->typeSequenceCells({"2", ""});
    this->pressOk();
    EXPECT_EQ(this->sequence(), "02") << "the editor stores what it shows";
    const QByteArray saved = this->exitSavingTable();
    EXPECT_TRUE(saved.endsWith("Sequence:02\r\n")) << saved.toStdString();
}

// New keeps the sequence, and with it the cells typed into the open editor
// and not stored (the last still in its cell editor): the editor still shows
// them, and its OK stores them into the window, whose table then counts as
// changed. With the table unchanged (nothing asked) and changed (New answered
// No), each twice over.
TYPED_TEST_P(SequenceEditorTable, NewLeavesTheEditorsTypedCells) {
    const QString file = this->path(QStringLiteral("five.txt"));
    int round = 0;
    for (const bool changedFirst : {false, true, false, true}) {
        const std::string name = std::string(changedFirst ? "changed" : "unchanged") + ", round " +
                                 std::to_string(++round);
        this->storeSequence({"5", "6"});
        this->saveTo(file);
        if (this->HasFatalFailure()) return;
        if (changedFirst) this->setNotes(1, QStringLiteral("changed"));
        ASSERT_EQ(this->changedMark(), changedFirst) << name;

        this->openSequenceEditor();
        if (this->HasFatalFailure()) return;
        this->typeSequenceCells({"1", "2"}, QStringLiteral("7"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        this->responder.setDefaultAnswer(ui::Answer::No);
        this->command("mnuNew")->trigger();
        EXPECT_EQ(this->responder.messageTexts(),
                  changedFirst ? QStringList{"Save changes?"} : QStringList{})
            << name;
        EXPECT_EQ(this->sequence(), "05,06") << name;
        ASSERT_TRUE(this->seqShown()) << name;
        EXPECT_EQ(this->shownCells(2), (QStringList{"1", "2"})) << name;
        this->pressOk();
        EXPECT_FALSE(this->seqShown()) << name;
        EXPECT_EQ(this->sequence(), "01,02,07") << name;
        EXPECT_TRUE(this->changedMark()) << name;
    }
    const QByteArray saved = this->exitSavingTable();
    EXPECT_TRUE(saved.endsWith("Sequence:01,02,07\r\n")) << saved.toStdString();
}

// The editor open with a cell typed while its window closes: the close takes
// the cell as OK does, so "Save changes?" asks about it, and the editor goes
// with the window; answered No, nothing of it stays. Opened again, the expert
// window holds its first sequence, unchanged, and no editor shows. Twice over.
TYPED_TEST_P(SequenceEditorTable, TheEditorGoesWithItsWindow) {
    const QString initial = this->sequence();
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        this->openSequenceEditor();
        if (this->HasFatalFailure()) return;
        this->typeOnly({"9"});
        this->responder.clear();
        QString asked;
        this->responder.queueAnswer(ui::Answer::No, [&] { asked = this->sequence(); });
        this->command("mnuClose")->trigger();
        this->afterClose();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(asked, "09") << name;
        ASSERT_FALSE(this->expertOpen()) << name;
        EXPECT_FALSE(this->seqShown()) << name;

        this->reopenExpert();
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_EQ(this->sequence(), initial) << name;
        EXPECT_FALSE(this->seqShown()) << name;
        EXPECT_FALSE(this->changedMark()) << name;
    }
    this->exitAskingNothing();
}

// The editor hidden by its window's close, opened on the window that follows,
// stores the cells typed then into that window, which then counts as
// changed; Exit asks and Yes saves them. Twice over.
TYPED_TEST_P(SequenceEditorTable, TheEditorStoresIntoTheWindowThatFollows) {
    const QStringList typed[] = {{"3", "4"}, {"4", "3"}};
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        const QStringList& cells = typed[pass - 1];
        this->openSequenceEditor();
        if (this->HasFatalFailure()) return;
        this->typeSequenceCells({"9"});
        this->responder.clear();
        this->responder.setDefaultAnswer(ui::Answer::No);
        this->command("mnuClose")->trigger();
        this->afterClose();
        ASSERT_FALSE(this->expertOpen()) << name;
        ASSERT_FALSE(this->seqShown()) << name;

        this->reopenExpert();
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_FALSE(this->changedMark()) << name;
        this->storeSequence(cells);
        const QString stored = QStringLiteral("0%1,0%2").arg(cells[0], cells[1]);
        EXPECT_EQ(this->sequence(), stored) << name;
        EXPECT_TRUE(this->changedMark()) << name;
    }
    const QByteArray saved = this->exitSavingTable();
    EXPECT_TRUE(saved.endsWith("Sequence:04,03\r\n")) << saved.toStdString();
}

REGISTER_TYPED_TEST_SUITE_P(SequenceEditorTable, AChangedSequenceIsAskedAboutAndSaved,
                            AnUnchangedSequenceLeavesTheMarkAsItWas,
                            AFileOpenedUnderTheEditorAsksAboutItsCells,
                            OpenStopsAtANumberTheEditorRefuses, NewLeavesTheEditorsTypedCells,
                            TheEditorGoesWithItsWindow, TheEditorStoresIntoTheWindowThatFollows);
