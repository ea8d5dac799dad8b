#pragma once
// A panel's own menus, shown in the main window's menu bar while the panel's
// MDI child is the current one: the panel's File menu takes the place of the
// main window's File menu, its other menus stand right after it. When another
// child comes to the front, or the panel goes, the main window's own menus
// come back. A panel shows no menu bar of its own.

#include <QList>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace ui {

class PanelMenus : public QObject {
    Q_OBJECT
  public:
    // Owned by the panel, as its menus are.
    explicit PanelMenus(QWidget* panel);

    // The menu that stands in for the main window's File menu (one a panel).
    QMenu* addFileMenu(const QString& title);
    // A menu beside it, in the order added.
    QMenu* addMenu(const QString& title);

    QMenu* fileMenu() const { return file_; }
    // Every menu, File first.
    QList<QMenu*> menus() const;

    // The menus of a panel; null when it has none.
    static PanelMenus* of(const QWidget* panel);

  private:
    QWidget* panel_;
    QPointer<QMenu> file_;
    QList<QPointer<QMenu>> others_;
};

// Keeps `bar` showing the menus of `area`'s current child in place of `file`,
// the main window's File menu (the first of the bar). Set up once by each
// main window.
void mergeChildMenus(QMenuBar* bar, QMenu* file, QMdiArea* area);

} // namespace ui
