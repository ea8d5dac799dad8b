#pragma once
// The message editor beside the table under it, the same in both programs'
// expert modes: whichever way the editor closes, a message it writes that
// differs from its row marks the table changed, and one that does not leaves
// the mark as it was; a table command that changes which message a row holds
// first closes the editor as its Close Editor does, so the editor never writes
// into another message; a quit request while the editor refuses a cell is
// refused. Written once; each program instantiates the cases with its fixture
// P, which gives:
//   void openEditorOn(int m)          clicks message m's row, double-clicks it
//   expert::MessageEditorBase* editor()
//   QLineEdit* notesEdit()
//   void setNotes(int m, const QString& notes)   a whole edit, closed with its button
//   QString notesOf(int m)
//   int messageCount()
//   void selectMessage(int m)
//   QWidget* tableView()              where the keys that open the editor go
//   QAction* command(const char* name)           the expert window's menu commands
//   bool& changedMark()
//   void mainExit()                   the main window's File > Exit, deletions run
//   bool expertOpen()
//   QWidget* mainWindow()
// and the fixtures' responder, path() and flushDeletes().

#include "common/expert/message_editor_base.h"
#include "tests/support/editor_exit_paths.h"
#include "tests/support/exit_steps.h"
#include "tests/support/table_save_steps.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The ways a user closes the editor by itself.
enum class EditorClose { Button, CloseBox, Escape };

inline const char* nameOf(EditorClose way) {
    switch (way) {
    case EditorClose::Button:
        return "Close Editor";
    case EditorClose::CloseBox:
        return "the editor's close box";
    case EditorClose::Escape:
        return "Esc";
    }
    return "";
}

inline constexpr EditorClose kEditorCloses[] = {EditorClose::Button, EditorClose::CloseBox,
                                                EditorClose::Escape};

inline constexpr const char* kNotHex = "'2G' is not a valid hexadecimal number.";

// Counts the close requests a window is sent.
class CloseRequests : public QObject {
  public:
    explicit CloseRequests(QObject* window) { window->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++count;
        return false;
    }
};

template <typename P> class EditorTable : public TableSaveSteps<P> {
  protected:
    void closeEditor(EditorClose way) {
        expert::MessageEditorBase* e = this->editor();
        ASSERT_NE(e, nullptr);
        switch (way) {
        case EditorClose::Button:
            QTest::mouseClick(e->btnClose, Qt::LeftButton);
            break;
        case EditorClose::CloseBox:
            e->close();
            break;
        case EditorClose::Escape:
            QTest::keyClick(this->notesEdit(), Qt::Key_Escape);
            break;
        }
    }

    bool editorShown() { return this->editor() && this->editor()->isVisible(); }

    // Opens the editor on message m and replaces its notes by typing.
    void typeNotesOn(int m, const QString& notes) {
        this->openEditorOn(m);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(editorShown());
        QLineEdit* edit = this->notesEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, notes);
        ASSERT_EQ(edit->text(), notes);
    }

    // The editor open on message 2 with the notes "kept" typed and a byte
    // cell it cannot write: its close shows kNotHex and stays.
    void openRefusingEditor() {
        typeNotesOn(2, QStringLiteral("kept"));
        if (::testing::Test::HasFatalFailure()) return;
        QTableWidget* cells = this->editor()->grdWrite;
        ASSERT_NE(cells->item(0, 0), nullptr);
        cells->item(0, 0)->setText(QStringLiteral("2G"));
    }

    // The main window's File > Exit, "Save changes?" answered Yes and the
    // file named: what the file then holds.
    QByteArray exitSavingTo(const QString& name) {
        const QString file = this->path(name);
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Yes);
        this->responder.queueFile(file);
        this->mainExit();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
        return fileBytes(file);
    }

    QStringList notesColumn() {
        QStringList notes;
        for (int m = 1; m <= this->messageCount(); ++m)
            notes << this->notesOf(m);
        return notes;
    }

    // A new table whose messages 2 and 3 hold the notes "two" and "three".
    void startTable() {
        this->responder.clear();
        this->responder.setDefaultAnswer(ui::Answer::No);
        this->command("mnuNew")->trigger();
        this->setNotes(2, QStringLiteral("two"));
        this->setNotes(3, QStringLiteral("three"));
        ASSERT_FALSE(editorShown());
        ASSERT_EQ(this->messageCount(), 8);
        ASSERT_EQ(notesColumn().mid(0, 4), (QStringList{"", "two", "three", ""}));
    }
};

TYPED_TEST_SUITE_P(EditorTable);

// Opening the editor marks the table changed, by a double-click and by a
// hex-digit key in the table, though its message is then closed unchanged:
// Exit asks.
TYPED_TEST_P(EditorTable, OpeningTheEditorMarksTheTable) {
    this->setNotes(2, QStringLiteral("two"));
    int round = 0;
    for (const bool byKey : {false, true, false, true}) {
        const std::string name =
            std::string(byKey ? "key" : "double-click") + ", round " + std::to_string(++round);
        this->saveTo(this->path(QStringLiteral("opened%1.txt").arg(round)));
        if (this->HasFatalFailure()) return;
        if (byKey) {
            this->selectMessage(2);
            QTest::keyClick(this->tableView(), Qt::Key_5);
        } else {
            this->openEditorOn(2);
            if (this->HasFatalFailure()) return;
        }
        ASSERT_TRUE(this->editorShown()) << name;
        EXPECT_TRUE(this->changedMark()) << name;
        this->closeEditor(EditorClose::Button);
        EXPECT_TRUE(this->changedMark()) << name;
    }
    this->responder.clear();
    this->responder.queueAnswer(ui::Answer::Cancel);
    this->mainExit();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(this->expertOpen());
}

// Save while the editor is open, then the editor's own close: the edit counts
// as a change, so Exit asks; each way of closing in turn, then Yes saves it.
TYPED_TEST_P(EditorTable, TheEditorsOwnCloseAfterASaveIsAskedAbout) {
    int round = 0;
    for (const EditorClose way : kEditorCloses) {
        const std::string name = nameOf(way);
        const QString note = QStringLiteral("note %1").arg(++round);
        const QString early = this->path(QStringLiteral("early%1.txt").arg(round));
        this->typeNotesOn(2, note);
        if (this->HasFatalFailure()) return;
        this->saveTo(early);
        if (this->HasFatalFailure()) return;
        this->closeEditor(way);
        EXPECT_FALSE(this->editorShown()) << name;
        EXPECT_EQ(this->notesOf(2), note) << name;
        EXPECT_TRUE(this->changedMark()) << name;
        EXPECT_FALSE(fileBytes(early).contains(note.toLatin1())) << name;

        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Cancel);
        this->mainExit();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << name;
        ASSERT_TRUE(this->expertOpen()) << name;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << name;
    }
    const QByteArray saved = this->exitSavingTo(QStringLiteral("late.txt"));
    EXPECT_TRUE(saved.contains("Comments: note 3\r\n")) << saved.toStdString();
    EXPECT_FALSE(this->expertOpen());
    EXPECT_FALSE(this->mainWindow()->isVisible());
}

// An editor that writes its message back unchanged neither marks the table
// nor clears a mark: after a change it keeps the question, after a Save (its
// own close or the Exit's) nothing is asked.
TYPED_TEST_P(EditorTable, AnUnchangedEditorLeavesTheMarkAsItWas) {
    this->setNotes(1, QStringLiteral("changed"));
    for (const EditorClose way : kEditorCloses) {
        this->openEditorOn(2);
        if (this->HasFatalFailure()) return;
        this->closeEditor(way);
        EXPECT_FALSE(this->editorShown()) << nameOf(way);
        EXPECT_TRUE(this->changedMark()) << nameOf(way) << " cleared the mark";
    }
    this->responder.clear();
    this->responder.queueAnswer(ui::Answer::Cancel);
    this->mainExit();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
    ASSERT_TRUE(this->expertOpen());

    int round = 0;
    for (const EditorClose way : kEditorCloses) {
        this->openEditorOn(2);
        if (this->HasFatalFailure()) return;
        this->saveTo(this->path(QStringLiteral("saved%1.txt").arg(++round)));
        if (this->HasFatalFailure()) return;
        this->closeEditor(way);
        EXPECT_FALSE(this->changedMark()) << nameOf(way) << " marked an unchanged message";
    }
    this->openEditorOn(2);
    if (this->HasFatalFailure()) return;
    this->saveTo(this->path(QStringLiteral("last.txt")));
    if (this->HasFatalFailure()) return;
    this->responder.clear();
    this->responder.setStrictMessages(true);
    this->mainExit();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{});
    EXPECT_FALSE(this->expertOpen());
    EXPECT_FALSE(this->mainWindow()->isVisible());
}

// One table command under an open editor on message 2 ("two" edited to
// "edited"); the notes the table then holds, and what the command asks.
struct RowCommand {
    const char* name;
    const char* action;
    int select;        // the message selected before the command
    int messages;      // the table then holds, of the 8 it started with
    QStringList notes; // of its first messages
    QStringList asked;
};

inline std::vector<RowCommand> rowCommands() {
    const QStringList none;
    const QStringList save{"Save changes?"};
    return {
        {"Delete Row at the editor's message", "mnuDelete", 2, 7, {"", "three", "", ""}, none},
        {"Delete Row above it", "mnuDelete", 1, 7, {"edited", "three", "", ""}, none},
        {"Delete Row below it", "mnuDelete", 3, 7, {"", "edited", "", ""}, none},
        {"Insert Row above it", "mnuInsert", 1, 9, {"", "", "edited", "three"}, none},
        {"Insert Row at it", "mnuInsert", 2, 9, {"", "edited", "", "three"}, none},
        {"Insert Row below it", "mnuInsert", 3, 9, {"", "edited", "three", "", ""}, none},
        {"Paste Row above it", "mnuPaste", 1, 8, {"three", "edited", "three", ""}, none},
        {"Paste Row over it", "mnuPaste", 2, 8, {"", "three", "three", ""}, none},
        {"Paste Row below it", "mnuPaste", 4, 8, {"", "edited", "three", "three"}, none},
        {"Clear current message at it", "mnuClear", 2, 8, {"", "", "three", ""}, none},
        {"Clear current message below it", "mnuClear", 3, 8, {"", "edited", "", ""}, none},
        {"Compact Rows", "mnuCompact", 2, 2, {"edited", "three"}, none},
        {"New answered No", "mnuNew", 2, 8, {"", "", "", ""}, save},
    };
}

// Each command first closes the editor as Close Editor does: the edit lands
// in its own message and counts as a change (the table was saved with the
// editor open), then the command acts; pressing Close Editor afterwards (were
// it still open) changes no other message. Twice over.
TYPED_TEST_P(EditorTable, ARowCommandFirstClosesTheEditor) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (const RowCommand& c : rowCommands()) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            this->startTable();
            if (this->HasFatalFailure()) return;
            this->selectMessage(3);
            this->command("mnuCopy")->trigger();
            this->typeNotesOn(2, QStringLiteral("edited"));
            if (this->HasFatalFailure()) return;
            this->saveTo(this->path(QStringLiteral("before.txt")));
            if (this->HasFatalFailure()) return;
            this->selectMessage(c.select);
            this->responder.clear();
            this->responder.setDefaultAnswer(ui::Answer::No);
            this->command(c.action)->trigger();
            EXPECT_EQ(this->responder.messageTexts(), c.asked) << name;
            EXPECT_FALSE(this->editorShown()) << name;
            if (this->editorShown()) this->closeEditor(EditorClose::Button);
            EXPECT_EQ(this->notesColumn().mid(0, static_cast<int>(c.notes.size())), c.notes)
                << name;
            EXPECT_EQ(this->messageCount(), c.messages) << name;
            EXPECT_TRUE(this->changedMark()) << name;
        }
    }
}

// Open, answered No to the old table, with the editor open: the edit stays in
// the old table, the file read holds none of it and counts as unchanged, so
// Exit asks nothing. Twice over.
TYPED_TEST_P(EditorTable, OpenFirstClosesTheEditor) {
    const QString file = this->path(QStringLiteral("opened.txt"));
    this->setNotes(1, QStringLiteral("from the file"));
    this->saveTo(file);
    if (this->HasFatalFailure()) return;
    const QByteArray bytes = fileBytes(file);
    for (int pass = 1; pass <= 2; ++pass) {
        this->startTable();
        if (this->HasFatalFailure()) return;
        this->typeNotesOn(2, QStringLiteral("edited"));
        if (this->HasFatalFailure()) return;
        this->responder.clear();
        this->responder.setDefaultAnswer(ui::Answer::No);
        this->responder.queueFile(file);
        this->command("mnuOpen")->trigger();
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"}) << pass;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << pass;
        EXPECT_FALSE(this->editorShown()) << pass;
        EXPECT_EQ(this->notesOf(1), "from the file") << pass;
        EXPECT_FALSE(this->notesColumn().contains(QStringLiteral("edited"))) << pass;
        EXPECT_FALSE(this->changedMark()) << pass;
    }
    EXPECT_EQ(fileBytes(file), bytes);
    this->responder.clear();
    this->responder.setStrictMessages(true);
    this->mainExit();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{});
    EXPECT_FALSE(this->expertOpen());
}

// An editor that cannot write a cell stops the command: its message once, the
// command does nothing, the editor keeps its text. Twice over.
TYPED_TEST_P(EditorTable, ARefusingEditorStopsTheRowCommand) {
    this->startTable();
    if (this->HasFatalFailure()) return;
    this->openRefusingEditor();
    if (this->HasFatalFailure()) return;
    const QStringList notes = this->notesColumn();
    const char* const actions[] = {"mnuDelete",  "mnuInsert", "mnuPaste", "mnuClear",
                                   "mnuCompact", "mnuNew",    "mnuOpen"};
    for (int pass = 1; pass <= 2; ++pass) {
        for (const char* action : actions) {
            const std::string name = std::string(action) + ", pass " + std::to_string(pass);
            this->selectMessage(2);
            this->responder.clear();
            this->responder.setDefaultAnswer(ui::Answer::No);
            this->command(action)->trigger();
            EXPECT_EQ(this->responder.messageTexts(), QStringList{kNotHex}) << name;
            EXPECT_TRUE(this->responder.fileDialogs().empty()) << name;
            EXPECT_TRUE(this->editorShown()) << name;
            EXPECT_EQ(this->notesEdit()->text(), "kept") << name;
            EXPECT_EQ(this->notesColumn(), notes) << name;
        }
    }
}

// A quit request while the editor shows why it cannot close: refused, the
// editor stays with its text and the program goes on, twice. Mended, a quit
// request alone ends the program after "Save changes?", the edit in the table.
TYPED_TEST_P(EditorTable, AQuitDuringTheEditorsRefusalIsRefused) {
    this->openRefusingEditor();
    if (this->HasFatalFailure()) return;
    const auto quit = [] { QCoreApplication::quit(); };
    expert::MessageEditorBase* e = this->editor();
    for (int round = 1; round <= 2; ++round) {
        // Meanwhile the editor has written nothing: a window closing then
        // (as the quit's Exit would) must not take its close as done.
        bool closedMeanwhile = true;
        const CloseRequests mainClosed(this->mainWindow());
        this->responder.clear();
        this->responder.queueAnswer(ui::Answer::Ok, [&] {
            closedMeanwhile = expert::closeEditorOf(e->parentWidget(), e);
            quit();
        });
        EXPECT_TRUE(loopGoesOnAfter([this] { this->closeEditor(EditorClose::Button); })) << round;
        this->flushDeletes();
        EXPECT_FALSE(closedMeanwhile) << round;
        EXPECT_EQ(mainClosed.count, 0) << round << ": the quit request went on to the windows";
        EXPECT_EQ(this->responder.messageTexts(), QStringList{kNotHex}) << round;
        EXPECT_EQ(this->responder.unusedAnswers(), 0) << round;
        ASSERT_TRUE(this->expertOpen()) << round;
        EXPECT_TRUE(this->mainWindow()->isVisible()) << round;
        ASSERT_TRUE(this->editorShown()) << round;
        EXPECT_EQ(this->notesEdit()->text(), "kept") << round;
        EXPECT_EQ(this->notesOf(2), "") << round;
    }
    this->editor()->grdWrite->item(0, 0)->setText(QStringLiteral("22"));
    const QString file = this->path(QStringLiteral("quit.txt"));
    QString asked;
    this->responder.clear();
    this->responder.queueAnswer(ui::Answer::Yes, [&] { asked = this->notesOf(2); });
    this->responder.queueFile(file);
    EXPECT_TRUE(loopEndsAfter(quit));
    this->flushDeletes();
    EXPECT_EQ(this->responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_EQ(asked, "kept");
    EXPECT_TRUE(fileBytes(file).contains("Comments: kept\r\n")) << fileBytes(file).toStdString();
    EXPECT_FALSE(this->expertOpen());
}

REGISTER_TYPED_TEST_SUITE_P(EditorTable, OpeningTheEditorMarksTheTable,
                            TheEditorsOwnCloseAfterASaveIsAskedAbout,
                            AnUnchangedEditorLeavesTheMarkAsItWas, ARowCommandFirstClosesTheEditor,
                            OpenFirstClosesTheEditor, ARefusingEditorStopsTheRowCommand,
                            AQuitDuringTheEditorsRefusalIsRefused);
