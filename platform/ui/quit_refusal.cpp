#include "platform/ui/quit_refusal.h"

#include <QCoreApplication>
#include <QEvent>

namespace ui {

QuitRefusal::QuitRefusal() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool QuitRefusal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
    event->ignore();
    return true;
}

} // namespace ui
