#pragma once
// The Window menu's list of the open MDI children: behind the menu's own items
// a separator and one item per child, in the order they were opened; the
// active child's item is checked and choosing an item brings its child to the
// front. The list is made anew each time the menu opens.

class QMdiArea;
class QMenu;

namespace ui {

void attachWindowList(QMenu* menu, QMdiArea* area);

} // namespace ui
