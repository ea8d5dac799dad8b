#include "platform/ui/quit_refusal.h"

#include "platform/ui/modal_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

bool isQuitRequest(const QObject* watched, const QEvent* event) {
    return event->type() == QEvent::Quit && watched == QCoreApplication::instance();
}

} // namespace

QuitRefusal::QuitRefusal() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool QuitRefusal::eventFilter(QObject* watched, QEvent* event) {
    if (!isQuitRequest(watched, event)) return false;
    event->ignore();
    return true;
}

QuitThroughWindow::QuitThroughWindow(QWidget* mainWindow)
    : QObject(mainWindow), window_(mainWindow) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool QuitThroughWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!isQuitRequest(watched, event)) return false;
    // The main window has gone: the program is ending, Qt closes the rest.
    if (!window_ || !window_->isVisible()) return false;
    // The main window's close under way answers it. A modal box open answers
    // first: closing the windows under it would leave the code that opened it
    // running on in a window that has gone.
    if (closing_ || modalDepth() > 0) {
        event->ignore();
        return true;
    }
    closing_ = true;
    const QPointer<QuitThroughWindow> self(this);
    const bool closed = window_->close();
    if (self) closing_ = false;
    if (closed) return false;
    event->ignore();
    return true;
}

} // namespace ui
