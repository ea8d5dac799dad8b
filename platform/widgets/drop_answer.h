#pragma once
// A line edit answers a text dragged onto it by what it takes of it. QLineEdit
// answers every text drop with the action the source proposes, also one that
// its maximum length cuts or whose insertion its validator reverts: a source
// that deletes what it moved would lose the text the edit did not take.
// Here a drop the edit takes whole keeps the proposed action; one it takes in
// part is answered as a copy, and refused where the source offers no copy, so
// that the source keeps its text; one it takes nothing of is refused before
// the edit sees it, so its text, cursor, selection, Undo and Redo stay. The
// drag over the edit shows the same answer. The edit's own drag and drop
// handling (a subclass's included) inserts as before.

#include <QString>

#include <functional>

class QLineEdit;

namespace widgets {

// What of a text an edit lets in before its maximum length and validator see
// it; it may only drop characters.
using TextFilter = std::function<QString(const QString&)>;

// Makes the edit answer each text drag and drop by what it takes; `filter` is
// the edit's own, where it has one. Once per edit; the edit has no input mask.
void answerDropsByTake(QLineEdit* edit, TextFilter filter = {});

// How many characters of `text` the edit takes inserted at `at`, as QLineEdit
// inserts: cut at the maximum length, none where the validator refuses the
// result (it then reverts the whole insertion).
qsizetype takenAt(const QLineEdit& edit, int at, const QString& text);

} // namespace widgets
