#pragma once
// Puts a panel into an MDI child window of the main window's area: the child
// frees itself when closed, carries the panel's title and comes to the front.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* panel, bool maximized = false);

// The Window menu's "Minimize All": every child, from the last to the first.
void minimizeAll(QMdiArea* area);
// Asks every child to close, from the last to the first. True when none is
// left; a child may refuse (unsaved data kept at the user's word).
bool closeAll(QMdiArea* area);

} // namespace ui
