#pragma once
// Where top-level windows open on the screen: within its available area (the
// part not taken by panels and docks).

#include <QSize>

class QWidget;

namespace ui {

// Sizes a window to `wanted`, or smaller where the screen's available area
// (less room for the window's title bar and frame) is smaller, and centres it
// there, so that its frame and everything in it start in view. Call before it
// is first shown.
void placeWithinScreen(QWidget* window, QSize wanted);

// Centres a window on the available area of its parent's screen (its own
// when it has no parent). Call before it is first shown.
void centreOnScreen(QWidget* window);

} // namespace ui
