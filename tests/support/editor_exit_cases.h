#pragma once
// Ending the program or closing the expert window while the message editor or
// the sequence editor is open on an edit it has not taken, the same in both
// programs: the editor closes first, as its Close Editor or OK does, so that
// "Save changes?" and the file saved cover the edit; an editor that cannot
// take a cell keeps every window open, and no editor stays on screen for a
// window that has gone. Written once over each way of closing
// (editor_exit_paths.h); each
// program instantiates the cases with editorExitWays<P>, where its fixture P
// gives what editor_table_cases.h lists and also:
//   QString dataOf(int m)
//   void afterClose()                 deletions run, a closed window forgotten
//   QWidget* expertWindow()           the expert window now open, or null
//   QMdiArea* mdiArea()
//   static QByteArray savedLine(const char* data, const char* notes)
//                                     message 2's line in the file, as edited here
//   static QString spoilByteCell()    puts into the open editor's byte cells
//                                     what it cannot write; the message shown
//   QWidget* openOtherPanel()         a panel beside the expert window
//   static QAction* exitOf(QWidget* panel)
//   expert::SequenceEditor* sequenceEditor()
//   QLineEdit* sequenceField()        the window's sequence text
//   void reopenExpert()               the Device menu's expert mode again

#include "common/expert/editor_rules.h"
#include "common/expert/message_editor_base.h"
#include "common/expert/sequence_editor.h"
#include "tests/support/editor_exit_paths.h"
#include "tests/support/exit_steps.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

// Program P's fixture, closing its expert window the way W.
template <class P, EditorExitWay W> class ClosingBy : public P {
  public:
    static constexpr EditorExitWay kWay = W;
};

template <class P>
using editorExitWays = ::testing::Types<
    ClosingBy<P, EditorExitWay::MainExit>, ClosingBy<P, EditorExitWay::MainCloseBox>,
    ClosingBy<P, EditorExitWay::ExpertExit>, ClosingBy<P, EditorExitWay::PanelExit>,
    ClosingBy<P, EditorExitWay::ExpertCloseBox>, ClosingBy<P, EditorExitWay::ExpertClose>,
    ClosingBy<P, EditorExitWay::ExpertCloseAll>>;

template <typename T> class EditorExit : public T {
  protected:
    static constexpr const EditorExitPath& way() { return pathOf(T::kWay); }

    void SetUp() override {
        T::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        panel = this->openOtherPanel();
        ASSERT_NE(panel.data(), nullptr);
        ASSERT_NE(panel.data(), this->expertWindow());
        ASSERT_EQ(children(), 2);
    }

    int children() const { return static_cast<int>(this->mdiArea()->subWindowList().size()); }

    // Opens the editor on message 2 with two byte cells and types the notes.
    void openTypingNotes(const char* notes) {
        this->openEditorOn(2);
        if (::testing::Test::HasFatalFailure()) return;
        expert::MessageEditorBase* e = this->editor();
        while (e->spnBytes->value() < 2)
            QTest::keyClick(e->spnBytes, Qt::Key_Up);
        QLineEdit* edit = this->notesEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(notes));
        ASSERT_EQ(edit->text(), QString::fromLatin1(notes));
    }

    // Then the digits into the byte cells from the first: the last cell's
    // editor is still open, its digits not yet taken.
    void typeInEditor(const EditorEdit& edit) {
        openTypingNotes(edit.notes);
        if (::testing::Test::HasFatalFailure()) return;
        this->typeCells(this->editor()->grdWrite, 0, QString::fromLatin1(edit.digits));
        ASSERT_NE(this->cellEditor(this->editor()->grdWrite), nullptr);
    }

    void close() {
        switch (T::kWay) {
        case EditorExitWay::MainExit:
            this->mainExit();
            break;
        case EditorExitWay::MainCloseBox:
            this->mainWindow()->close();
            break;
        case EditorExitWay::ExpertExit:
            this->command("mnuExit")->trigger();
            break;
        case EditorExitWay::PanelExit:
            this->exitOf(panel)->trigger();
            break;
        case EditorExitWay::ExpertCloseBox:
            this->expertWindow()->parentWidget()->close();
            break;
        case EditorExitWay::ExpertClose:
            this->command("mnuClose")->trigger();
            break;
        case EditorExitWay::ExpertCloseAll:
            this->command("mnuCloseAll")->trigger();
            break;
        }
        this->afterClose();
    }

    std::string row2() const {
        return (this->dataOf(2) + QStringLiteral(" | ") + this->notesOf(2)).toStdString();
    }

    QByteArray closeSavingTo(const QString& name) {
        const QString file = this->path(name);
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Yes);
        this->responder.queueFile(file);
        close();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
        EXPECT_EQ(this->responder.unusedAnswers(), 0);
        return fileBytes(file);
    }

    // The expert window and its editor are gone; the program only when the way ends it.
    void expectClosed() {
        EXPECT_FALSE(this->expertOpen());
        EXPECT_EQ(this->editor(), nullptr);
        EXPECT_FALSE(sequenceShown());
        EXPECT_EQ(this->mainWindow()->isVisible(), !way().endsProgram);
    }

    bool sequenceShown() { return this->sequenceEditor() && this->sequenceEditor()->isVisible(); }

    // Opens the sequence editor and types the cells from the first, each
    // taken with Return, empties those after them that show an item, then
    // types `pending` into the next cell and leaves its editor open.
    void typeSequence(const QStringList& cells, const QString& pending) {
        QTest::mouseDClick(this->sequenceField(), Qt::LeftButton);
        expert::SequenceEditor* seq = this->sequenceEditor();
        ASSERT_NE(seq, nullptr);
        ASSERT_TRUE(seq->isVisible());
        QTableWidget* grid = seq->grdSequencer;
        for (int c = 0; c < cells.size(); ++c)
            this->typeCell(grid, c, cells[c]);
        for (int c = static_cast<int>(cells.size()) + 1; c < grid->columnCount(); ++c)
            if (grid->item(0, c) && !grid->item(0, c)->text().isEmpty())
                this->typeCell(grid, c, QString());
        this->openCell(grid, static_cast<int>(cells.size()));
        auto* editor = qobject_cast<QLineEdit*>(this->cellEditor(grid));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, pending);
        ASSERT_EQ(editor->text(), pending);
    }

    QStringList sequenceCells(int count) {
        QStringList cells;
        for (int c = 0; c < count; ++c) {
            const QTableWidgetItem* item = this->sequenceEditor()->grdSequencer->item(0, c);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    QPointer<QWidget> panel;
};

TYPED_TEST_SUITE_P(EditorExit);

// Cancel, twice, each time after a new edit: the question is asked once, the
// edit already in the table as it is asked, and every window stays. Then Yes
// saves the third edit.
TYPED_TEST_P(EditorExit, TheOpenEditorsEditIsAskedAboutAndSaved) {
    const EditorExitPath& p = this->way();
    const EditorEdit edits[] = {
        {"first", "5A1", "5A,01"}, {"second", "5B2", "5B,02"}, {"third", "5C3", "5C,03"}};
    for (int round = 0; round < 2; ++round) {
        const EditorEdit& edit = edits[round];
        const std::string name = "Cancel " + std::to_string(round + 1);
        this->typeInEditor(edit);
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        std::string asked;
        this->responder.queueAnswer(ui::Answer::Cancel, [&] { asked = this->row2(); });
        this->close();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << name;
        const std::string written = std::string(edit.data) + " | " + edit.notes;
        EXPECT_EQ(asked, written) << name;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_EQ(this->row2(), written) << name;
        EXPECT_TRUE(this->changedMark()) << name;
        ASSERT_NE(this->editor(), nullptr) << name;
        EXPECT_FALSE(this->editor()->isVisible()) << name;
        EXPECT_EQ(this->panel.isNull(), !p.panelStays) << name;
    }

    this->typeInEditor(edits[2]);
    if (this->HasFatalFailure()) return;
    const QByteArray saved = this->closeSavingTo(QStringLiteral("saved.txt"));
    EXPECT_TRUE(saved.contains(this->savedLine("5C,03", "third"))) << saved.toStdString();
    this->expectClosed();
}

// A cell the editor cannot write: its message, once, and no window closes,
// although a question would be answered No. Mended, the cell is saved.
TYPED_TEST_P(EditorExit, ACellTheEditorRefusesKeepsEveryWindow) {
    const EditorExitPath& p = this->way();
    this->openTypingNotes("kept");
    if (this->HasFatalFailure()) return;
    const QString refused = this->spoilByteCell();
    ASSERT_NE(this->cellEditor(this->editor()->grdWrite), nullptr);
    this->responder.clear();
    this->responder.setDefaultAnswer(ui::Answer::No);
    EXPECT_TRUE(loopGoesOnAfter([this] { this->close(); }));
    EXPECT_EQ(this->responder.messageTexts(), QStringList{refused});
    EXPECT_TRUE(this->mainWindow()->isVisible());
    ASSERT_TRUE(this->expertOpen());
    ASSERT_NE(this->editor(), nullptr);
    EXPECT_TRUE(this->editor()->isVisible());
    EXPECT_EQ(this->notesEdit()->text(), "kept");
    EXPECT_EQ(this->row2(), " | ");
    EXPECT_EQ(this->panel.isNull(), !p.panelStays);
    EXPECT_EQ(this->children(), p.panelStays ? 2 : 1);

    this->typeCells(this->editor()->grdWrite, 0, QStringLiteral("221"));
    const QByteArray saved = this->closeSavingTo(QStringLiteral("fixed.txt"));
    EXPECT_TRUE(saved.contains(this->savedLine("22,01", "kept"))) << saved.toStdString();
    EXPECT_FALSE(this->expertOpen());
    EXPECT_EQ(this->mainWindow()->isVisible(), !p.endsProgram);
}

// A Save while the editor is open holds the table without the edit the editor
// has not taken: closing the window then asks again, and Yes saves the edit.
TYPED_TEST_P(EditorExit, AnEditNotTakenAtASaveIsAskedAbout) {
    this->typeInEditor({"pending", "5D4", "5D,04"});
    if (this->HasFatalFailure()) return;
    const QString early = this->path(QStringLiteral("early.txt"));
    this->responder.clear();
    this->responder.queueFile(early);
    this->command("mnuSave")->trigger();
    ASSERT_FALSE(this->changedMark());
    ASSERT_FALSE(fileBytes(early).contains("pending")) << fileBytes(early).toStdString();

    const QByteArray saved = this->closeSavingTo(QStringLiteral("late.txt"));
    EXPECT_TRUE(saved.contains(this->savedLine("5D,04", "pending"))) << saved.toStdString();
    this->expectClosed();
}

// An editor open on a saved message, with nothing typed, changes nothing: the
// window closes without a question.
TYPED_TEST_P(EditorExit, AnEditorThatChangesNothingAfterASaveAsksNothing) {
    this->setNotes(2, QStringLiteral("old"));
    this->openEditorOn(2);
    if (this->HasFatalFailure()) return;
    this->responder.clear();
    this->responder.queueFile(this->path(QStringLiteral("kept.txt")));
    this->command("mnuSave")->trigger();
    ASSERT_FALSE(this->changedMark());
    this->responder.clear();
    this->responder.setStrictMessages(true);
    this->close();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{});
    this->expectClosed();
}

// An editor closed before the window has written its message: closing does
// not write it again over what the table has held since.
TYPED_TEST_P(EditorExit, AClosedEditorWritesNothingAtTheClose) {
    this->setNotes(2, QStringLiteral("old"));
    ASSERT_NE(this->editor(), nullptr);
    ASSERT_FALSE(this->editor()->isVisible());
    ASSERT_EQ(this->dataOf(2), "5A");
    this->selectMessage(2);
    this->command("mnuClear")->trigger();
    ASSERT_EQ(this->dataOf(2), "");
    const QByteArray saved = this->closeSavingTo(QStringLiteral("cleared.txt"));
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains("5A")) << saved.toStdString();
    EXPECT_FALSE(this->expertOpen());
}

// The sequence editor open with cells typed and not stored (two taken with
// Return, the third still in its cell editor): the close stores them as OK
// does before "Save changes?", which Cancel answers, twice, each time after
// new cells: the question is asked once with the window's sequence as typed,
// the editor has gone and every window stays. Then Yes saves the third
// sequence, and the editor goes with the window.
TYPED_TEST_P(EditorExit, TheSequenceEditorsCellsAreAskedAboutAndSaved) {
    const EditorExitPath& p = this->way();
    const QStringList typed[] = {{"9", "2"}, {"2", "9"}, {"4", "5"}};
    for (int round = 0; round < 2; ++round) {
        const std::string name = "Cancel " + std::to_string(round + 1);
        this->typeSequence(typed[round], QStringLiteral("3"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        QString asked;
        bool shownWhileAsked = true;
        this->responder.queueAnswer(ui::Answer::Cancel, [&] {
            asked = this->sequenceField()->text();
            shownWhileAsked = this->sequenceShown();
        });
        this->close();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << name;
        const QString stored = QStringLiteral("0%1,0%2,03").arg(typed[round][0], typed[round][1]);
        EXPECT_EQ(asked, stored) << name;
        EXPECT_FALSE(shownWhileAsked) << name;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_EQ(this->sequenceField()->text(), stored) << name;
        EXPECT_TRUE(this->changedMark()) << name;
        EXPECT_FALSE(this->sequenceShown()) << name;
        EXPECT_EQ(this->panel.isNull(), !p.panelStays) << name;
    }

    this->typeSequence(typed[2], QStringLiteral("3"));
    if (this->HasFatalFailure()) return;
    const QByteArray saved = this->closeSavingTo(QStringLiteral("sequence.txt"));
    EXPECT_TRUE(saved.endsWith("Sequence:04,05,03\r\n")) << saved.toStdString();
    this->expectClosed();
}

// No drops the typed cells with the window, and the editor goes with it: it
// never stays on screen offering an OK that stores nowhere. Where the program
// goes on, the expert mode opened again holds its first sequence, unchanged,
// and the same close drops new cells again.
TYPED_TEST_P(EditorExit, NoDropsTheSequenceEditorsCellsWithItsWindow) {
    const EditorExitPath& p = this->way();
    const QString initial = this->sequenceField()->text();
    const QString file = this->path(QStringLiteral("untouched.txt"));
    const int rounds = p.endsProgram ? 1 : 2;
    for (int round = 1; round <= rounds; ++round) {
        const std::string name = "round " + std::to_string(round);
        this->typeSequence({QStringLiteral("9"), QStringLiteral("2")}, QStringLiteral("7"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::No);
        this->close();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << name;
        EXPECT_TRUE(this->responder.fileDialogs().empty()) << name;
        this->expectClosed();
        EXPECT_FALSE(QFile::exists(file)) << name;
        if (p.endsProgram) return;
        this->reopenExpert();
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_EQ(this->sequenceField()->text(), initial) << name;
        EXPECT_FALSE(this->changedMark()) << name;
        EXPECT_FALSE(this->sequenceShown()) << name;
    }
}

// A number above 64 in the sequence editor: its message, once, and no window
// closes, although a question would be answered No; the editor keeps its
// cells. Twice. Mended, the sequence is saved.
TYPED_TEST_P(EditorExit, ASequenceTheEditorRefusesKeepsEveryWindow) {
    const EditorExitPath& p = this->way();
    this->typeSequence({QStringLiteral("12")}, QStringLiteral("65"));
    if (this->HasFatalFailure()) return;
    const QString before = this->sequenceField()->text();
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "round " + std::to_string(round);
        this->responder.clear();
        this->responder.setDefaultAnswer(ui::Answer::No);
        EXPECT_TRUE(loopGoesOnAfter([this] { this->close(); })) << name;
        EXPECT_EQ(this->responder.messageTexts(),
                  QStringList{QString::fromLatin1(expert::kSequenceTooLarge)})
            << name;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        ASSERT_TRUE(this->sequenceShown()) << name;
        EXPECT_EQ(this->sequenceCells(3), (QStringList{"12", "65", ""})) << name;
        EXPECT_EQ(this->sequenceField()->text(), before) << name;
        EXPECT_EQ(this->panel.isNull(), !p.panelStays) << name;
        EXPECT_EQ(this->children(), p.panelStays ? 2 : 1) << name;
    }
    this->responder.setDefaultAnswer(std::nullopt);
    this->typeCell(this->sequenceEditor()->grdSequencer, 1, QStringLiteral("6"));
    const QByteArray saved = this->closeSavingTo(QStringLiteral("mended.txt"));
    EXPECT_TRUE(saved.endsWith("Sequence:12,06\r\n")) << saved.toStdString();
    EXPECT_FALSE(this->expertOpen());
    EXPECT_FALSE(this->sequenceShown());
    EXPECT_EQ(this->mainWindow()->isVisible(), !p.endsProgram);
}

REGISTER_TYPED_TEST_SUITE_P(
    EditorExit, TheOpenEditorsEditIsAskedAboutAndSaved, ACellTheEditorRefusesKeepsEveryWindow,
    AnEditNotTakenAtASaveIsAskedAbout, AnEditorThatChangesNothingAfterASaveAsksNothing,
    AClosedEditorWritesNothingAtTheClose, TheSequenceEditorsCellsAreAskedAboutAndSaved,
    NoDropsTheSequenceEditorsCellsWithItsWindow, ASequenceTheEditorRefusesKeepsEveryWindow);
