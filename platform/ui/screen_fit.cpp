/*
 * Works out where a top-level window opens and how large it may be. availableArea picks the screen
 * of the parent's top-level window, or of the window itself when it has no parent, and falls back
 * to the primary screen. placeInArea shrinks the wanted size to fit that area less an estimated
 * frame, then centres the framed rectangle. placeWithinScreen resizes and moves the window, while
 * centreOnScreen only moves it and leaves out frame room.
 */
#include "platform/ui/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

QRect availableArea(const QWidget* window) {
    // A dialog follows its parent's top-level window, so it opens on the screen the parent is on.
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen* screen = anchor->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

WindowPlace placeInArea(const QRect& area, QSize wanted, const QMargins& frame) {
    const QSize room(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Example: area 800x600 at (0,0), wanted 1000x500, frame 4/28/4/4 gives room 8x32, so the size
    // becomes 792x500. expandedTo keeps it at zero or above when the frame alone is larger than
    // the area.
    const QSize size = wanted.boundedTo(area.size() - room).expandedTo(QSize(0, 0));
    QRect outer(QPoint(), size + room);
    // Continuing the example, the outer 800x532 centred on (399,299) puts the frame's top-left at
    // (0,34).
    outer.moveCenter(area.center());
    return {outer.topLeft(), size};
}

// The style's frame width is a widget's, thinner than most window managers'
// border.
QMargins frameRoom(const QWidget* window) {
    const int border = std::max(window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth), 4);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Only the top margin carries the title bar, on top of the same border as the other sides.
    return {border, title + border, border, border};
}

void placeWithinScreen(QWidget* window, QSize wanted) {
    const QRect area = availableArea(window);
    // With no screen to measure, the window only gets its wanted size and is left where it is.
    if (area.isEmpty()) {
        window->resize(wanted);
        return;
    }
    const WindowPlace place = placeInArea(area, wanted, frameRoom(window));
    window->resize(place.size);
    window->move(place.frameTopLeft);
}

void centreOnScreen(QWidget* window) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    // adjustSize first lets size() reflect the layout's hint before it is centred; the empty
    // margins centre the window itself.
    window->adjustSize();
    // move() also tells the dialog not to centre itself on its parent.
    window->move(placeInArea(area, window->size(), {}).frameTopLeft);
}

} // namespace ui
