#include "platform/ui/mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

QMdiSubWindow* addMdiChild(QMdiArea* area, QWidget* panel, bool maximized) {
    QMdiSubWindow* child = area->addSubWindow(panel);
    // Closing releases the panel once the current event has been handled.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(panel->windowTitle());
    if (maximized) {
        child->showMaximized();
    } else {
        child->adjustSize();
        child->show();
    }
    child->raise();
    area->setActiveSubWindow(child);
    return child;
}

void minimizeAll(QMdiArea* area) {
    const QList<QMdiSubWindow*> children = area->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->showMinimized();
}

bool closeAll(QMdiArea* area) {
    const QList<QMdiSubWindow*> children = area->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->close();
    return area->subWindowList().isEmpty();
}

} // namespace ui
