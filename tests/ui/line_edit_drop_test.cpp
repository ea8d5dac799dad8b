// Text dragged onto one of our line edits that cut or filter what they take is
// answered by what the edit took: a move only when it took all of it, a copy
// when it took part, a refusal that changes nothing when it took nothing, so
// that a source deleting what it moved never loses text.

#include "common/dialogs/goto.h"
#include "common/expert/text_file.h"
#include "platform/widgets/filtered_line_edit.h"
#include "platform/widgets/hex_edit.h"
#include "tests/support/drop_steps.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The notes edit of both expert modes: one line of the code page, 244 at most.
QString notesFilter(const QString& text) {
    return QString::fromStdString(expert::lineText(text.toStdString()));
}

QString filler(int length) {
    return QStringLiteral("0123456789").repeated(25).left(length);
}

enum class Kind { Notes, Hex, GoTo };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Notes:
        return "notes edit";
    case Kind::Hex:
        return "hex edit";
    case Kind::GoTo:
        return "Go To dialog's hex edit";
    }
    return "";
}

// An edit of the kind, in a window of its own that `owner` keeps.
QLineEdit* make(Kind kind, std::unique_ptr<QWidget>& owner) {
    QLineEdit* edit = nullptr;
    switch (kind) {
    case Kind::Notes:
        edit = new widgets::FilteredLineEdit(notesFilter, nullptr);
        edit->setMaxLength(244);
        owner.reset(edit);
        break;
    case Kind::Hex: {
        auto* hex = new widgets::HexEdit;
        hex->setMaxLength(2);
        edit = hex;
        owner.reset(edit);
        break;
    }
    case Kind::GoTo: {
        auto* dialog = new TfrmGoTo;
        edit = dialog->edtHex; // 4 digits at most
        owner.reset(dialog);
        break;
    }
    }
    owner->resize(320, owner->sizeHint().height());
    owner->show();
    return edit;
}

// Where the edit's cursor shows; painting first brings its scrolling up to date.
QPoint cursorPoint(QLineEdit* edit) {
    edit->repaint();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

struct DropCase {
    const char* name;
    Kind kind;
    QString start;
    int at; // where the text is dropped; a refused one at the start, away from the cursor
    QString offered;
    Qt::DropActions actions; // the source proposes a move
    Qt::DropAction answer;   // Qt::IgnoreAction: refused
    QString text;            // what the edit then holds
};

const DropCase kCases[] = {
    {"taken whole", Kind::Notes, "abcd", 2, "XY", kCopyOrMove, Qt::MoveAction, "abXYcd"},
    {"cut by the maximum", Kind::Notes, filler(242), 242, "XYZ", kCopyOrMove, Qt::CopyAction,
     filler(242) + "XY"},
    {"a line break filtered", Kind::Notes, "abcd", 2, "1\r\n2", kCopyOrMove, Qt::CopyAction,
     "ab12cd"},
    {"a character without a code filtered", Kind::Notes, "abcd", 4, "\u03A9e", kCopyOrMove,
     Qt::CopyAction, "abcde"},
    {"onto a full edit", Kind::Notes, filler(244), 0, "X", kCopyOrMove, Qt::IgnoreAction,
     filler(244)},
    {"all filtered", Kind::Notes, "abcd", 0, "\r\n\u03A9", kCopyOrMove, Qt::IgnoreAction, "abcd"},
    {"filtered in part, the source moving only", Kind::Notes, "abcd", 0, "1\r\n2", Qt::MoveAction,
     Qt::IgnoreAction, "abcd"},
    {"taken whole, moving only", Kind::Notes, "abcd", 2, "XY", Qt::MoveAction, Qt::MoveAction,
     "abXYcd"},

    {"taken whole", Kind::Hex, "1", 1, "A", kCopyOrMove, Qt::MoveAction, "1A"},
    {"cut by the maximum", Kind::Hex, "1", 1, "23", kCopyOrMove, Qt::CopyAction, "12"},
    {"onto a full edit", Kind::Hex, "12", 0, "3", kCopyOrMove, Qt::IgnoreAction, "12"},
    {"no hex digit", Kind::Hex, "1", 0, "G", kCopyOrMove, Qt::IgnoreAction, "1"},
    {"cut by the maximum to its hex digit", Kind::Hex, "1", 1, "2-", kCopyOrMove, Qt::CopyAction,
     "12"},
    {"cut by the maximum, the source moving only", Kind::Hex, "1", 1, "23", Qt::MoveAction,
     Qt::IgnoreAction, "1"},

    {"taken whole", Kind::GoTo, "12", 2, "3", kCopyOrMove, Qt::MoveAction, "123"},
    {"cut by the maximum", Kind::GoTo, "12", 2, "345", kCopyOrMove, Qt::CopyAction, "1234"},
    {"onto a full edit", Kind::GoTo, "1234", 0, "5", kCopyOrMove, Qt::IgnoreAction, "1234"},
    {"no hex digit", Kind::GoTo, "12", 0, "G", kCopyOrMove, Qt::IgnoreAction, "12"},
    {"a hex digit and another character", Kind::GoTo, "12", 0, "3-", kCopyOrMove, Qt::IgnoreAction,
     "12"},
};

TEST(LineEditDropTest, ADropIsAnsweredByWhatTheEditTakes) {
    for (const DropCase& c : kCases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + ", " + c.name);
        std::unique_ptr<QWidget> owner;
        QLineEdit* edit = make(c.kind, owner);
        // The start text as one step to undo, and a step to redo.
        edit->insert(c.start);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(edit->text().toStdString(), c.start.toStdString());
        ASSERT_TRUE(edit->isRedoAvailable());

        const bool refused = c.answer == Qt::IgnoreAction;
        QPoint at;
        if (refused) {
            // Away from the cursor, where Qt's own drop would move it, clearing the selection.
            edit->setCursorPosition(0);
            edit->repaint();
            edit->setSelection(0, 1);
            edit->repaint();
            at = QPoint(2, edit->height() / 2);
            ASSERT_EQ(edit->cursorPositionAt(at), 0);
        } else {
            edit->setCursorPosition(c.at);
            at = cursorPoint(edit);
            ASSERT_EQ(edit->cursorPositionAt(at), c.at);
        }
        const int cursor = edit->cursorPosition();

        const DropAnswer answer = dragAndDrop(edit, at, c.offered, c.actions, Qt::ShiftModifier);
        EXPECT_EQ(answer.accepted, !refused);
        EXPECT_EQ(answer.action, c.answer);
        EXPECT_EQ(edit->text().toStdString(), c.text.toStdString());
        if (!refused) continue;

        // Nothing of the edit changed.
        EXPECT_EQ(edit->cursorPosition(), cursor);
        EXPECT_EQ(edit->selectionStart(), 0);
        EXPECT_EQ(edit->selectedText(), c.start.left(1));
        EXPECT_TRUE(edit->isRedoAvailable());
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), c.start.chopped(1).toStdString());
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), "");
    }
}

TEST(LineEditDropTest, ACopyTakenWholeStaysACopy) {
    for (const Kind kind : {Kind::Notes, Kind::Hex, Kind::GoTo}) {
        SCOPED_TRACE(nameOf(kind));
        std::unique_ptr<QWidget> owner;
        QLineEdit* edit = make(kind, owner);
        const DropAnswer answer = dragAndDrop(edit, cursorPoint(edit), QStringLiteral("1"),
                                              kCopyOrMove, Qt::ControlModifier);
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(answer.action, Qt::CopyAction);
        EXPECT_EQ(edit->text(), "1");
    }
}

} // namespace
