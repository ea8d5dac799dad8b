#pragma once
// What a user's session of a program shows, for the programs started as a
// child process of a test (tests/support/user_session.cpp): a session runs
// the program's own start and end with nothing of the tests' set-up (its
// settings where the user's are, its real windows), closes each modal window
// as the user would and says on standard output what it showed, one line
// each.

#include <QMdiArea>
#include <QMdiSubWindow>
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

// Clicks Open and Save As of the active window's memory panel, a `Panel`,
// twice each (say "no memory panel" when it holds none).
template <class Panel> void openAndSaveAsTwice(const QMdiArea* area) {
    QMdiSubWindow* const sub = area->activeSubWindow();
    auto* const panel = sub ? qobject_cast<Panel*>(sub->widget()) : nullptr;
    if (panel == nullptr) {
        say(QStringLiteral("no memory panel"));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        click(panel->mnuOpen, "Open");
        click(panel->mnuSaveAs, "Save As");
    }
}

} // namespace user_session
