/*
 * Drives the expert window's editing widgets the way a user would, for tests: typing characters as
 * key events, pasting by shortcut, context menu, middle click or Shift+Ctrl+Insert, dropping text
 * by drag, committing input-method text, undo and redo, and typing into sequence grid cells. The
 * grid helpers find the open cell editor by looking for a visible line edit in the grid's
 * viewport, so openCell comes before any typing into a cell. fillSequence opens the sequence
 * editor by double-clicking its field, types each cell in column order and closes it. A helper
 * whose precondition fails ends at its gtest assertion.
 */
#include "tests/support/expert_steps.h"

#include "common/expert/sequence_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

void ExpertSteps::typeChars(QWidget* widget, const QString& text) {
    // Each code point goes out as its own key event with Key_unknown, so a character outside the
    // basic plane arrives whole, not as two surrogate halves.
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}

void ExpertSteps::paste(QWidget* widget, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void ExpertSteps::pasteFromMenu(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    const QPoint at = edit->rect().center();
    // A context menu event with the Keyboard reason opens the edit's own menu as a popup; the
    // Paste action is found by its text, and clicking it must close the popup.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

namespace {

// Where the edit's cursor shows; painting first brings its scrolling up to date.
QPoint cursorPoint(QLineEdit* edit) {
    edit->repaint();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

} // namespace

void ExpertSteps::middleClickPaste(QLineEdit* edit, const QString& text) {
    // Only a platform with a selection clipboard can run this step; elsewhere the assertion ends
    // it before anything is sent.
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    QTest::mouseClick(edit, Qt::MiddleButton, {}, cursorPoint(edit));
}

void ExpertSteps::pasteSelection(QWidget* widget, const QString& text) {
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    QTest::keyClick(widget, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
}

void ExpertSteps::drop(QLineEdit* edit, const QString& text) {
    dragAndDrop(edit, cursorPoint(edit), text);
}

DropAnswer ExpertSteps::moveDrop(QLineEdit* edit, const QString& text) {
    // Offers both copy and move with Shift held, and returns what dragAndDrop reports for the
    // drop.
    return dragAndDrop(edit, cursorPoint(edit), text, Qt::CopyAction | Qt::MoveAction,
                       Qt::ShiftModifier);
}

void ExpertSteps::commitChars(QWidget* widget, const QString& text) {
    // The text is inserted as an input method's finished composition, with no key events at all.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

void ExpertSteps::undo(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
}

void ExpertSteps::redo(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_Y, Qt::ControlModifier);
}

void ExpertSteps::writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString ExpertSteps::hexList(const std::vector<uint8_t>& bytes) {
    QStringList texts;
    for (const uint8_t b : bytes)
        texts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return texts.join(QLatin1Char(','));
}

QWidget* ExpertSteps::cellEditor(QTableWidget* grid) {
    // The first visible line edit in the viewport counts as the open editor; null means no cell is
    // being edited.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

void ExpertSteps::openCell(QTableWidget* grid, int column) {
    grid->setCurrentCell(0, column);
    // Moving onto a cell opens its editor; a cell already current is opened.
    if (!cellEditor(grid)) grid->edit(grid->currentIndex());
}

void ExpertSteps::typeCell(QTableWidget* grid, int column, const QString& text) {
    openCell(grid, column);
    QWidget* editor = cellEditor(grid);
    ASSERT_NE(editor, nullptr);
    // Selecting everything makes the typed text replace the cell's old content; empty text becomes
    // a Backspace that clears it.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
    // Return commits the editor's text to the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    QCoreApplication::processEvents();
}

void ExpertSteps::typeCells(QTableWidget* grid, int column, const QString& chars) {
    openCell(grid, column);
    for (const QChar c : chars) {
        // The editor is looked up again for each character, so typing follows whichever editor is
        // open after the previous keystroke; with none open, the step stops and names the
        // character.
        QWidget* editor = cellEditor(grid);
        ASSERT_NE(editor, nullptr) << "no cell editor for " << c.toLatin1();
        QTest::keyClicks(editor, QString(c));
    }
}

void ExpertSteps::clickCell(QTableView* view, int row, int column) {
    QApplication::setActiveWindow(view->window());
    // Rows are counted from 1 here: row 1 is the model's row 0.
    const QRect cell = view->visualRect(view->model()->index(row - 1, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void ExpertSteps::doubleClickCell(QTableView* view, int row, int column) {
    const QRect cell = view->visualRect(view->model()->index(row - 1, column));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void ExpertSteps::fillSequence(QLineEdit* field,
                               const std::function<expert::SequenceEditor*()>& editor,
                               const QStringList& cells) {
    QTest::mouseDClick(field, Qt::LeftButton);
    expert::SequenceEditor* e = editor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isVisible());
    // Cell c of the list goes into column c of the grid's first row.
    for (int c = 0; c < cells.size(); ++c)
        typeCell(e->grdSequencer, c, cells[c]);
    QTest::mouseClick(e->btnClose, Qt::LeftButton);
}
