#pragma once
// Every reader of a program against paths that are no plain file (a named
// pipe, a device node, a socket; directly and through a link): the reader
// refuses each with its message at once, twice in a row, and the window
// keeps what it shows, its caption and its changed mark; nothing reaches
// the adapter and the path stays as it was.

#include "tests/support/odd_paths.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

class QAction;
class QWidget;
namespace ui {
class ScriptedResponder;
}

namespace open_faults {

// One reader of a window as the table drives it.
struct ReadingWindow {
    QWidget* window = nullptr; // what it shows is read from its controls
    // The command once, reading `file` (its open dialog, where it has one,
    // answered with it; a question before it answered No).
    std::function<void(const QString& file)> read;
    // The messages the command shows for `file`, in order.
    std::function<QStringList(const QString& file)> messages;
    // Its changed mark; empty where the reader keeps none.
    std::function<bool()> changed;
    // The frames the adapter received so far; empty where it does not matter.
    std::function<std::size_t()> frames;
};

// The message of a reader refusing `file`: "Cannot open "name": not a plain file".
QString notPlain(const QString& file);

// An expert mode window's File > Open: its "Save changes?" answered No, the
// open dialog with the file.
ReadingWindow expertMode(ui::ScriptedResponder& responder, QWidget* form, QAction* open,
                         std::function<bool()> changed);

// A memory panel whose File > Open reads through its open dialog, answered
// with the file and the filter at `filterIndex`. The small panels' .mem
// reader (`smallMem`) has its own word for any file it cannot open.
ReadingWindow memoryPanel(ui::ScriptedResponder& responder, QWidget* panel, QAction* open,
                          int filterIndex, bool smallMem);

// The table's rows: every reader with every odd path.
template <std::size_t N> auto rows(const char* const (&readers)[N]) {
    return ::testing::Combine(::testing::ValuesIn(readers),
                              ::testing::ValuesIn(odd_paths::oddPaths()));
}

// A table row's name: the reader's, then the path's.
template <class Info> std::string rowName(const Info& info) {
    return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// The odd path made at `file` (whatever the reader opened there before goes),
// then the reader run twice: each shows its messages and returns without
// waiting, and keeps the window, its mark, the adapter's log and the node.
void expectRefusedReadsKeepAll(ui::ScriptedResponder& responder, const ReadingWindow& reader,
                               const odd_paths::OddPath& odd, const QString& file);

} // namespace open_faults
