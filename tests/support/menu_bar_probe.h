#pragma once
// What the user sees of a main window's menus: the titles in its menu bar,
// its first menu and how many menu bars show inside it.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace menu_probe {

inline QStringList visibleTitles(const QMainWindow& window) {
    QStringList titles;
    for (const QAction* a : window.menuBar()->actions())
        if (a->isVisible()) titles << a->text();
    return titles;
}

inline QMenu* firstMenu(const QMainWindow& window) {
    return window.menuBar()->actions().value(0)->menu();
}

// The menu bars shown in the window, its own included.
inline int visibleMenuBars(const QMainWindow& window) {
    int n = 0;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (bar->isVisibleTo(&window)) ++n;
    return n;
}

} // namespace menu_probe
