#pragma once
// What a user does in either program's expert-mode windows: click a table
// row, type into a string grid's cells as their editors open, fill in the
// sequence editor.

#include "tests/support/drop_steps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace expert {
class SequenceEditor;
}

class ExpertSteps {
  protected:
    // A window's Send All, Send Sequence and Send Continuously buttons, by name.
    template <typename Form>
    static std::array<std::pair<const char*, QPushButton*>, 3> runButtons(const Form* form) {
        return {{{"Send All", form->btnSendAll},
                 {"Send Sequence", form->btnSequence},
                 {"Send Continuously", form->btnSendContinuous}}};
    }

    // Calls `run` with each of a window's Send All, Send Sequence and Send
    // Continuously buttons, twice each, traced by the button's name.
    template <typename Form>
    static void eachRunTwice(const Form* form, const std::function<void(QPushButton*)>& run) {
        for (const auto& [name, button] : runButtons(form))
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(name) + (round ? ", again" : ""));
                run(button);
            }
    }

    // The open cell editor of a string grid, or null.
    static QWidget* cellEditor(QTableWidget* grid);
    // Moves onto a cell of the first row and opens its editor.
    static void openCell(QTableWidget* grid, int column);
    // Replaces a cell's text and presses Return.
    static void typeCell(QTableWidget* grid, int column, const QString& text);
    // Types characters from a column on, one cell editor after the other, as
    // they open.
    static void typeCells(QTableWidget* grid, int column, const QString& chars);

    // Types each character of text as a key press carrying it, whatever
    // keyboard would make it (QTest's own typing takes Latin-1 only).
    static void typeChars(QWidget* widget, const QString& text);
    // Puts text on the clipboard and presses Ctrl+V.
    static void paste(QWidget* widget, const QString& text);
    // Puts text on the clipboard and clicks Paste in the edit's context menu.
    static void pasteFromMenu(QLineEdit* edit, const QString& text);
    // Where the system has a selection clipboard: puts text there and
    // middle-clicks the edit where its cursor shows, or presses Ctrl+Shift+Insert.
    static void middleClickPaste(QLineEdit* edit, const QString& text);
    static void pasteSelection(QWidget* widget, const QString& text);
    // Drags text from elsewhere onto the edit where its cursor shows and drops
    // it; the source offers a copy or a move and proposes a copy, or with
    // moveDrop a move. The drag shows the answer the drop gets.
    static void drop(QLineEdit* edit, const QString& text);
    static DropAnswer moveDrop(QLineEdit* edit, const QString& text);
    // An input method commits text, as a compose key or an on-screen keyboard does.
    static void commitChars(QWidget* widget, const QString& text);
    // Ctrl+Z and Ctrl+Y.
    static void undo(QWidget* widget);
    static void redo(QWidget* widget);

    // Clicks a table cell (row from 1), activating its window first as the
    // window manager does, so that keyboard shortcuts then reach the table.
    static void clickCell(QTableView* view, int row, int column);
    static void doubleClickCell(QTableView* view, int row, int column);

    // Bytes as a message table shows them: two upper-case hex digits each,
    // joined by ",".
    static QString hexList(const std::vector<uint8_t>& bytes);

    // Writes a file for the window's Open to read (a message file, say).
    static void writeFile(const QString& path, const QByteArray& bytes);

    // Double-clicks the sequence field, types the cells from the first into
    // the editor it opens and presses the editor's button.
    static void fillSequence(QLineEdit* field,
                             const std::function<expert::SequenceEditor*()>& editor,
                             const QStringList& cells);
};
