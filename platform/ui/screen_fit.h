#pragma once
// Where top-level windows open on the screen: within its available area (the
// part not taken by panels and docks).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// A window's place: where its frame's top-left corner goes (what move() takes
// for a top-level window) and the size of the window inside its frame.
struct WindowPlace {
    QPoint frameTopLeft;
    QSize size;
    bool operator==(const WindowPlace&) const = default;
};

// A window of `wanted` size, or smaller where `area` less the `frame` around
// it is smaller, its frame centred in the area: on an area smaller than the
// wanted size with its frame, the frame starts at the area's corner.
WindowPlace placeInArea(const QRect& area, QSize wanted, const QMargins& frame);

// The room a window manager's title bar and borders take around a window,
// before it is shown (the real frame is known only afterwards).
QMargins frameRoom(const QWidget* window);

// Sizes and moves a window to its placeInArea() in the available area of its
// screen, with frameRoom() around it, so that its frame and everything in it
// start in view. Call before it is first shown.
void placeWithinScreen(QWidget* window, QSize wanted);

// Centres a window on the available area of its parent's screen (its own
// when it has no parent). Call before it is first shown.
void centreOnScreen(QWidget* window);

} // namespace ui
