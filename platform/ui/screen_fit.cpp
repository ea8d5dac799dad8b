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
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen* screen = anchor->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Room for the title bar and frame a window manager adds around a window. The
// style's frame width is a widget's, thinner than most window managers' border.
QSize frameRoom(const QWidget* window) {
    const int border = std::max(window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth), 4);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {2 * border, title + 2 * border};
}

// Centres a window of its present size and a frame of `room` around it in the
// area. move() places the frame, so it starts inside the area wherever the
// platform would have put the window.
void centreIn(QWidget* window, const QRect& area, QSize room = {}) {
    QRect frame(QPoint(), window->size() + room);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace

void placeWithinScreen(QWidget* window, QSize wanted) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        window->resize(wanted);
        return;
    }
    // The frame is not known before the window manager has shown the window.
    const QSize room = frameRoom(window);
    window->resize(wanted.boundedTo(area.size() - room));
    centreIn(window, area, room);
}

void centreOnScreen(QWidget* window) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    window->adjustSize();
    // move() also tells the dialog not to centre itself on its parent.
    centreIn(window, area);
}

} // namespace ui
