#pragma once
// The notes edit both expert modes' message editors share: it takes what one
// line of a message file can carry, at most 244 characters of the file's code
// page and no line break, and drops the rest as it is typed or pasted, leaving
// the cursor after what it kept and Undo and Redo at work.

class QLineEdit;
class QString;

// Each case sets a text and a cursor, types (keys, input method) or pastes
// (Ctrl+V, context menu, drop) once, checks the text and the cursor, then
// types "X", which must land at that cursor (or, in a full edit, not at all).
// The edit is left empty.
void checkNotesEditing(QLineEdit* notes);

// Each case sets a text and a cursor or selection, then types and pastes
// (with Ctrl+V, from the context menu, by a drop), checking the text after
// each step; then Ctrl+Z takes back each step that changed the text, one at a
// time, down to the text set, and Ctrl+Y brings each back. The edit is left
// empty.
void checkNotesUndo(QLineEdit* notes);

// Drags text onto the edit from a source that offers a copy or a move and
// proposes a move: onto a full edit it is refused and changes nothing, cut by
// the maximum it is answered as a copy, taken whole as a move. A drop is one
// undo step of its own between typing. The edit is left empty.
void checkNotesDrops(QLineEdit* notes);

// Selects the note the edit holds with Ctrl+A, pastes an over-long text with a
// line break over it and presses Ctrl+Z: checks that the note is back exactly
// and returns it.
QString replaceTheNoteAndUndo(QLineEdit* notes);

// Pastes the longest note the edit takes (243 characters of the code page
// and a "Z", with line breaks between them and more text behind) and types
// one character more; checks that exactly that note is kept and returns it.
QString fillTheLongestNotes(QLineEdit* notes);
