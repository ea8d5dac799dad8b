#include "platform/ui/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ui {
namespace {

QRect availableArea(const QWidget* window) {
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen* screen = anchor->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void resizeWithinScreen(QWidget* window, QSize wanted) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) {
        window->resize(wanted);
        return;
    }
    // The frame is not known before the window manager has shown the window.
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room = area.size() - QSize(2 * border, title + 2 * border);
    window->resize(wanted.boundedTo(room));
}

void centreOnScreen(QWidget* window) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    window->adjustSize();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(area.center());
    // move() also tells the dialog not to centre itself on its parent.
    window->move(frame.topLeft());
}

} // namespace ui
