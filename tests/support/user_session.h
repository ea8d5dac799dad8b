#pragma once
// What a user's session of a program shows, for the programs started as a
// child process of a test (tests/support/user_session.cpp): a session runs
// the program's own start and end with nothing of the tests' set-up (its
// settings where the user's are, its real windows), closes each modal window
// as the user would and says on standard output what it showed, one line
// each.

#include <QString>

class QAction;

namespace user_session {

// Says a line on standard output.
void say(const QString& line);

// From now on, every modal window is closed as Esc closes it, once open:
// "file dialog TITLE" or "message TEXT" is said for each. Addresses the
// program opens are said as "opened ADDRESS" instead of going to a browser.
void closeEveryModal();

// Clicks `item` (say "no item NAME" when it is missing or disabled).
void click(QAction* item, const char* name);

} // namespace user_session
