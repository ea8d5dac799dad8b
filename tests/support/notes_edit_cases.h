#pragma once
// The notes edit both expert modes' message editors share: it takes what one
// line of a message file can carry, at most 244 characters of the file's code
// page and no line break, and drops the rest as it is typed or pasted, leaving
// the cursor after what it kept.

class QLineEdit;
class QString;

// Each case sets a text and a cursor, types or pastes once, checks the text
// and the cursor, then types "X", which must land at that cursor (or, in a
// full edit, not at all). The edit is left empty.
void checkNotesEditing(QLineEdit* notes);

// Pastes the longest note the edit takes (243 characters of the code page
// and a "Z", with line breaks between them and more text behind) and types
// one character more; checks that exactly that note is kept and returns it.
QString fillTheLongestNotes(QLineEdit* notes);
