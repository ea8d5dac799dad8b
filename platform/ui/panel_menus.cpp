#include "platform/ui/panel_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace ui {

PanelMenus::PanelMenus(QWidget* panel) : QObject(panel), panel_(panel) {}

QMenu* PanelMenus::addFileMenu(const QString& title) {
    file_ = new QMenu(title, panel_);
    return file_;
}

QMenu* PanelMenus::addMenu(const QString& title) {
    auto* menu = new QMenu(title, panel_);
    others_.append(menu);
    return menu;
}

QList<QMenu*> PanelMenus::menus() const {
    QList<QMenu*> all;
    if (file_) all.append(file_);
    for (const QPointer<QMenu>& m : others_)
        if (m) all.append(m);
    return all;
}

PanelMenus* PanelMenus::of(const QWidget* panel) {
    return panel ? panel->findChild<PanelMenus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

namespace {

// Follows the area's current child: the child, not the active one, so that a
// message box or another program taking the focus changes nothing.
class MenuMerge : public QObject {
  public:
    MenuMerge(QMenuBar* bar, QMenu* file, QMdiArea* area)
        : QObject(bar), bar_(bar), file_(file), area_(area) {
        connect(area, &QMdiArea::subWindowActivated, this, &MenuMerge::follow);
        follow();
    }

  private:
    void follow() {
        if (!file_) return; // the main window is going
        const QMdiSubWindow* current = area_ ? area_->currentSubWindow() : nullptr;
        const PanelMenus* menus = current ? PanelMenus::of(current->widget()) : nullptr;
        if (menus == shown_) return;
        putBack();
        if (menus) show(*menus);
    }

    void show(const PanelMenus& menus) {
        shown_ = &menus;
        // The panel's menus go with it; the next current child is known
        // once its window has gone.
        gone_ = connect(&menus, &QObject::destroyed, this, [this] {
            putBack();
            QMetaObject::invokeMethod(this, &MenuMerge::follow, Qt::QueuedConnection);
        });
        QAction* const own = file_->menuAction();
        const QList<QAction*> items = bar_->actions();
        const qsizetype at = items.indexOf(own);
        QAction* const next = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        for (QMenu* m : menus.menus()) {
            bar_->insertAction(next, m->menuAction());
            added_.append(m->menuAction());
        }
        // Removed, not hidden: a hidden item would still claim Alt+F.
        if (menus.fileMenu()) bar_->removeAction(own);
    }

    void putBack() {
        disconnect(gone_);
        shown_ = nullptr;
        for (const QPointer<QAction>& a : std::as_const(added_))
            if (a) bar_->removeAction(a);
        added_.clear();
        if (file_ && !bar_->actions().contains(file_->menuAction()))
            bar_->insertAction(bar_->actions().value(0, nullptr), file_->menuAction());
    }

    QMenuBar* bar_;
    QPointer<QMenu> file_;
    QPointer<QMdiArea> area_;
    const PanelMenus* shown_ = nullptr;
    QMetaObject::Connection gone_;
    QList<QPointer<QAction>> added_;
};

} // namespace

void mergeChildMenus(QMenuBar* bar, QMenu* file, QMdiArea* area) {
    new MenuMerge(bar, file, area);
}

} // namespace ui
