#pragma once
// Puts a panel into an MDI child window of the main window's area: the child
// frees itself when closed, carries the panel's title and comes to the front.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace ui {

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* panel, bool maximized = false);

} // namespace ui
