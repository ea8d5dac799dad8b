// Text dragged onto one of our line edits that cut or filter what they take is
// answered by what the edit took: a move only when it took all of it, a copy
// when it took part, a refusal that changes nothing when it took nothing, so
// that a source deleting what it moved never loses text. Every edit that
// answers so is a row here: a new one joins with its row.

#include "common/dialogs/goto.h"
#include "common/expert/text_file.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"
#include "i2c/core/bitrate.h"
#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "platform/ui/scripted_responder.h"
#include "platform/widgets/cell_delegate.h"
#include "platform/widgets/filtered_line_edit.h"
#include "platform/widgets/hex_edit.h"
#include "tests/support/drop_steps.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The notes edit of both expert modes: one line of the code page, 244 at most.
QString notesFilter(const QString& text) {
    return QString::fromStdString(expert::lineText(text.toStdString()));
}

QString filler(int length) {
    return QStringLiteral("0123456789").repeated(25).left(length);
}

constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

struct DropCase {
    const char* name;
    QString start;
    int cursor; // where the edit's cursor is, with a character selected where the drop is refused
    int at;     // where the text is dropped: away from the cursor
    QString offered;
    Qt::DropActions actions; // the source proposes a move
    Qt::DropAction answer;   // Qt::IgnoreAction: refused
    QString text;            // what the edit then holds
};

// An edit of ours, made as its window makes it, in a window of its own that
// `owner` keeps; null when it could not be opened.
using MakeEdit = QLineEdit* (*)(std::unique_ptr<QWidget>& owner);

struct EditRow {
    const char* name;
    MakeEdit make;
    // At least one taken whole, one in part and one not at all.
    std::vector<DropCase> cases;
};

void showWindow(QWidget* window) {
    window->resize(320, window->sizeHint().height());
    window->show();
    // Only an exposed edit paints, which scrolls it to its cursor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

template <typename Dialog> Dialog* shownDialog(std::unique_ptr<QWidget>& owner, Dialog* dialog) {
    owner.reset(dialog);
    showWindow(dialog);
    return dialog;
}

// The memory panels' hex grid with its cell at 0 opened for editing.
QLineEdit* memoryCellEditor(std::unique_ptr<QWidget>& owner) {
    auto* view = new MemoryGridView;
    owner.reset(view);
    auto* image = new MemoryImage(MemoryGridModel::kColumns, view);
    auto* model = new MemoryGridModel(image, MemoryGridModel::Kind::Hex, view);
    view->setGridModel(model);
    showWindow(view);
    view->edit(model->indexOf(0));
    return view->cellEditor();
}

// A grid of cells edited in place, as the sequencer's message numbers are,
// with its first cell opened for editing.
QLineEdit* tableCellEditor(std::unique_ptr<QWidget>& owner) {
    widgets::CellEditing numbers;
    numbers.keys = widgets::KeySet::Digits;
    QTableWidget* grid = widgets::cellRow(nullptr, QStringLiteral("grdCells"), 1, 30, numbers);
    owner.reset(grid);
    showWindow(grid);
    // Given the focus when shown, the grid opens its current cell itself.
    if (auto* open = grid->findChild<QLineEdit*>()) return open;
    grid->edit(grid->model()->index(0, 0));
    return grid->findChild<QLineEdit*>();
}

// The memory panels' address and range edits answer the same way; they are
// tested inside their panels (tests/panels_memory).
const EditRow kEdits[] = {
    {"notes edit",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         auto* edit = new widgets::FilteredLineEdit(notesFilter, nullptr);
         edit->setMaxLength(244);
         owner.reset(edit);
         showWindow(edit);
         return edit;
     },
     {
         {"taken whole", "abcd", 4, 2, "XY", kCopyOrMove, Qt::MoveAction, "abXYcd"},
         {"cut by the maximum", filler(242), 232, 242, "XYZ", kCopyOrMove, Qt::CopyAction,
          filler(242) + "XY"},
         {"a line break filtered", "abcd", 0, 2, "1\r\n2", kCopyOrMove, Qt::CopyAction, "ab12cd"},
         {"a character without a code filtered", "abcd", 1, 4, "\u03A9e", kCopyOrMove,
          Qt::CopyAction, "abcde"},
         {"onto a full edit", filler(244), 244, 238, "X", kCopyOrMove, Qt::IgnoreAction,
          filler(244)},
         {"all filtered", "abcd", 4, 0, "\r\n\u03A9", kCopyOrMove, Qt::IgnoreAction, "abcd"},
         {"filtered in part, the source moving only", "abcd", 4, 0, "1\r\n2", Qt::MoveAction,
          Qt::IgnoreAction, "abcd"},
         {"taken whole, moving only", "abcd", 0, 2, "XY", Qt::MoveAction, Qt::MoveAction, "abXYcd"},
     }},
    {"hex edit",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         auto* edit = new widgets::HexEdit;
         edit->setMaxLength(2);
         owner.reset(edit);
         showWindow(edit);
         return edit;
     },
     {
         {"taken whole", "1", 1, 0, "A", kCopyOrMove, Qt::MoveAction, "A1"},
         {"cut by the maximum", "1", 0, 1, "23", kCopyOrMove, Qt::CopyAction, "12"},
         {"onto a full edit", "12", 2, 0, "3", kCopyOrMove, Qt::IgnoreAction, "12"},
         {"no hex digit", "1", 1, 0, "G", kCopyOrMove, Qt::IgnoreAction, "1"},
         {"cut by the maximum to its hex digit", "1", 0, 1, "2-", kCopyOrMove, Qt::CopyAction,
          "12"},
         {"cut by the maximum, the source moving only", "1", 0, 1, "23", Qt::MoveAction,
          Qt::IgnoreAction, "1"},
     }},
    {"Go To dialog's hex edit",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmGoTo)->edtHex; // 4 digits at most
     },
     {
         {"taken whole", "12", 0, 2, "3", kCopyOrMove, Qt::MoveAction, "123"},
         {"cut by the maximum", "12", 0, 2, "345", kCopyOrMove, Qt::CopyAction, "1234"},
         {"onto a full edit", "1234", 4, 0, "5", kCopyOrMove, Qt::IgnoreAction, "1234"},
         {"no hex digit", "12", 2, 0, "G", kCopyOrMove, Qt::IgnoreAction, "12"},
         {"a hex digit and another character", "12", 2, 0, "3-", kCopyOrMove, Qt::IgnoreAction,
          "12"},
     }},
    {"Go To dialog's decimal edit",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmGoTo)->edtDecimal; // 5 digits at most
     },
     {
         {"taken whole", "12", 2, 0, "34", kCopyOrMove, Qt::MoveAction, "3412"},
         {"cut by the maximum", "123", 3, 0, "456", kCopyOrMove, Qt::CopyAction, "45123"},
         {"a digit and a letter", "12", 2, 0, "3x", kCopyOrMove, Qt::IgnoreAction, "12"},
     }},
    {"memory grid's cell editor",
     memoryCellEditor, // 2 hex digits at most
     {
         {"taken whole", "1", 1, 0, "2", kCopyOrMove, Qt::MoveAction, "21"},
         {"cut by the maximum", "1", 1, 0, "23", kCopyOrMove, Qt::CopyAction, "21"},
         {"no hex digit", "1", 1, 0, "G", kCopyOrMove, Qt::IgnoreAction, "1"},
     }},
    {"table cells' editor",
     tableCellEditor, // 2 digits at most
     {
         {"taken whole", "1", 1, 0, "2", kCopyOrMove, Qt::MoveAction, "21"},
         {"cut by the maximum", "1", 1, 0, "23", kCopyOrMove, Qt::CopyAction, "21"},
         {"no digit", "1", 1, 0, "A", kCopyOrMove, Qt::IgnoreAction, "1"},
     }},
    // A minus sign is taken at the start only: what the edit takes depends on
    // where the text is dropped.
    {"I2C frequency edit",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmBitrate)->edtFrequency; // 4 characters at most
     },
     {
         {"a sign at the start", "100", 3, 0, "-", kCopyOrMove, Qt::MoveAction, "-100"},
         {"a sign at the start, cut by the maximum", "100", 3, 0, "-12", kCopyOrMove,
          Qt::CopyAction, "-100"},
         {"a sign at the end", "100", 0, 3, "-", kCopyOrMove, Qt::IgnoreAction, "100"},
     }},
    {"Edit Current Device's name",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmDefine(nullptr))->edtName; // 20 characters at most
     },
     {
         {"taken whole", "abcd", 4, 0, "XY", kCopyOrMove, Qt::MoveAction, "XYabcd"},
         {"cut by the maximum", filler(18), 18, 0, "XYZ", kCopyOrMove, Qt::CopyAction,
          "XY" + filler(18)},
         {"onto a full edit", filler(20), 20, 0, "X", kCopyOrMove, Qt::IgnoreAction, filler(20)},
     }},
    // Every text it holds is a count of 1 to 256, as anything else is refused
    // with a message.
    {"Edit Current Device's register count",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmDefine(nullptr))->edtSpin; // 3 characters at most
     },
     {
         {"taken whole", "1", 1, 0, "2", kCopyOrMove, Qt::MoveAction, "21"},
         {"cut by the maximum", "12", 2, 0, "11", kCopyOrMove, Qt::CopyAction, "112"},
         {"onto a full edit", "256", 3, 0, "1", kCopyOrMove, Qt::IgnoreAction, "256"},
     }},
    {"register description",
     [](std::unique_ptr<QWidget>& owner) -> QLineEdit* {
         return shownDialog(owner, new TfrmEditCell(0, nullptr))
             ->edtDescription; // 40 characters at most
     },
     {
         {"taken whole", "abcd", 4, 0, "XY", kCopyOrMove, Qt::MoveAction, "XYabcd"},
         // A long text shows scrolled to the cursor at its end.
         {"cut by the maximum", filler(38), 38, 10, "XYZ", kCopyOrMove, Qt::CopyAction,
          filler(38).insert(10, "XY")},
         {"onto a full edit", filler(40), 40, 20, "X", kCopyOrMove, Qt::IgnoreAction, filler(40)},
     }},
};

// The edit of a row, emptied, with nothing to undo.
QLineEdit* emptyEdit(const EditRow& row, std::unique_ptr<QWidget>& owner) {
    QLineEdit* edit = row.make(owner);
    if (edit) edit->clear();
    return edit;
}

// A point over the edit, as it is scrolled now, where a drop inserts at `at`.
std::optional<QPoint> pointAt(QLineEdit* edit, int at) {
    // Painting brings the edit's scrolling up to date.
    edit->repaint();
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt({x, y}) == at) return QPoint(x, y);
    return std::nullopt;
}

// Where the edit's cursor shows.
QPoint cursorPoint(QLineEdit* edit) {
    edit->repaint();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

TEST(LineEditDropTest, EveryEditHasADropTakenWholeInPartAndNotAtAll) {
    for (const EditRow& row : kEdits) {
        SCOPED_TRACE(row.name);
        std::vector<Qt::DropAction> answers;
        for (const DropCase& c : row.cases)
            answers.push_back(c.answer);
        for (const Qt::DropAction answer : {Qt::MoveAction, Qt::CopyAction, Qt::IgnoreAction})
            EXPECT_NE(std::find(answers.begin(), answers.end(), answer), answers.end()) << answer;
    }
}

TEST(LineEditDropTest, ADropIsAnsweredByWhatTheEditTakesWhereItIsDropped) {
    // A message would mean a text the edit should never have held.
    ui::ScriptedResponder responder;
    responder.setStrictMessages(true);
    for (const EditRow& row : kEdits)
        for (const DropCase& c : row.cases) {
            SCOPED_TRACE(std::string(row.name) + ", " + c.name);
            ASSERT_NE(c.cursor, c.at);
            std::unique_ptr<QWidget> owner;
            QLineEdit* edit = emptyEdit(row, owner);
            ASSERT_NE(edit, nullptr);
            // The start text as one step to undo, and a step to redo.
            edit->insert(c.start);
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(edit->text().toStdString(), c.start.toStdString());
            ASSERT_TRUE(edit->isRedoAvailable());
            // Scrolled to the cursor at the end, as the edit shows it.
            edit->repaint();

            const bool refused = c.answer == Qt::IgnoreAction;
            if (refused) {
                // A character selected at the cursor: Qt's own drop would
                // move the cursor to the drop point, clearing the selection.
                if (c.cursor < c.start.size())
                    edit->setSelection(c.cursor + 1, -1);
                else
                    edit->setSelection(c.cursor - 1, 1);
                ASSERT_TRUE(edit->hasSelectedText());
            } else {
                edit->setCursorPosition(c.cursor);
            }
            ASSERT_EQ(edit->cursorPosition(), c.cursor);
            const int selectionStart = edit->selectionStart();
            const QString selected = edit->selectedText();
            const std::optional<QPoint> at = pointAt(edit, c.at);
            ASSERT_TRUE(at.has_value()) << "no point drops at " << c.at;

            const DropAnswer answer =
                dragAndDrop(edit, *at, c.offered, c.actions, Qt::ShiftModifier);
            EXPECT_EQ(answer.accepted, !refused);
            EXPECT_EQ(answer.action, c.answer);
            EXPECT_EQ(edit->text().toStdString(), c.text.toStdString());
            if (!refused) continue;

            // Nothing of the edit changed.
            EXPECT_EQ(edit->cursorPosition(), c.cursor);
            EXPECT_EQ(edit->selectionStart(), selectionStart);
            EXPECT_EQ(edit->selectedText().toStdString(), selected.toStdString());
            EXPECT_TRUE(edit->isRedoAvailable());
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(edit->text().toStdString(), c.start.chopped(1).toStdString());
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit->text().toStdString(), "");
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join(" | ").toStdString();
}

TEST(LineEditDropTest, ACopyTakenWholeStaysACopy) {
    for (const EditRow& row : kEdits) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> owner;
        QLineEdit* edit = emptyEdit(row, owner);
        ASSERT_NE(edit, nullptr);
        const DropAnswer answer = dragAndDrop(edit, cursorPoint(edit), QStringLiteral("1"),
                                              kCopyOrMove, Qt::ControlModifier);
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(answer.action, Qt::CopyAction);
        EXPECT_EQ(edit->text(), "1");
    }
}

} // namespace
