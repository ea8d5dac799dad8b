// A panel's menus merged into a main window's menu bar, on a bare main
// window: the panel's File in place of the main File, its other menus after
// it in the order added, the main window's own back when the panel is no
// longer the current child or goes.
#include "platform/ui/panel_menus.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PanelMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = window.menuBar()->addMenu(QStringLiteral("&File"));
        window.menuBar()->addMenu(QStringLiteral("&Device"));
        window.menuBar()->addMenu(QStringLiteral("&Window"));
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        ui::mergeChildMenus(window.menuBar(), file, area);
        window.resize(800, 600);
        window.show();
    }

    // A panel in a child of its own; `menus` names its File menu (empty:
    // none) and the others.
    QMdiSubWindow* addPanel(const QString& fileTitle, const QStringList& others = {}) {
        auto* panel = new QWidget;
        auto* menus = new ui::PanelMenus(panel);
        if (!fileTitle.isEmpty()) menus->addFileMenu(fileTitle);
        for (const QString& t : others)
            menus->addMenu(t);
        QMdiSubWindow* child = area->addSubWindow(panel);
        child->show();
        area->setActiveSubWindow(child);
        return child;
    }
    QStringList titles() const {
        QStringList all;
        for (const QAction* a : window.menuBar()->actions())
            all << a->text();
        return all;
    }
    QMenu* first() const { return window.menuBar()->actions().value(0)->menu(); }
    static QMenu* fileOf(const QMdiSubWindow* child) {
        return ui::PanelMenus::of(child->widget())->fileMenu();
    }

    QMainWindow window;
    QMenu* file = nullptr;
    QMdiArea* area = nullptr;
};

TEST_F(PanelMenusTest, APanelsMenusStandInPlaceOfTheMainFileInTheOrderAdded) {
    QMdiSubWindow* child = addPanel(QStringLiteral("&File"), {"&Edit", "&View"});
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&View", "&Device", "&Window"}));
    EXPECT_EQ(first(), fileOf(child));
    EXPECT_FALSE(window.menuBar()->actions().contains(file->menuAction()));
    const QList<QMenu*> menus = ui::PanelMenus::of(child->widget())->menus();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0], fileOf(child));
    EXPECT_EQ(menus[1]->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(menus[2]->title(), QStringLiteral("&View"));
    // The panel owns them.
    for (QMenu* m : menus)
        EXPECT_EQ(m->parent(), child->widget());

    // A panel without a File of its own keeps the main one before its menus.
    addPanel(QString(), {"&Tools"});
    EXPECT_EQ(titles(), (QStringList{"&File", "&Tools", "&Device", "&Window"}));
    EXPECT_EQ(first(), file);

    // One without menus: the main window's own, in their places.
    auto* plain = area->addSubWindow(new QWidget);
    plain->show();
    area->setActiveSubWindow(plain);
    EXPECT_EQ(ui::PanelMenus::of(plain->widget()), nullptr);
    EXPECT_EQ(titles(), (QStringList{"&File", "&Device", "&Window"}));
    EXPECT_EQ(first(), file);

    area->setActiveSubWindow(child);
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&View", "&Device", "&Window"}));
}

TEST_F(PanelMenusTest, APanelThatGoesLeavesTheMenusOfTheChildAtTheFront) {
    QMdiSubWindow* const back = addPanel(QStringLiteral("&File"));
    QMdiSubWindow* const front = addPanel(QStringLiteral("&File"), {"&Edit"});
    ASSERT_EQ(first(), fileOf(front));

    // Its window goes without being closed first: the menus follow the
    // child that is current once it has gone.
    delete front;
    QApplication::processEvents();
    ASSERT_EQ(area->currentSubWindow(), back);
    EXPECT_EQ(first(), fileOf(back));
    EXPECT_EQ(titles(), (QStringList{"&File", "&Device", "&Window"}));

    delete back;
    QApplication::processEvents();
    EXPECT_EQ(first(), file);
    EXPECT_EQ(titles(), (QStringList{"&File", "&Device", "&Window"}));
}

TEST_F(PanelMenusTest, AMenuThePanelDeletedIsLeftOut) {
    QMdiSubWindow* child = addPanel(QStringLiteral("&File"), {"&Edit", "&View"});
    QMdiSubWindow* other = addPanel(QStringLiteral("&File"));
    delete ui::PanelMenus::of(child->widget())->menus().at(1);
    EXPECT_EQ(ui::PanelMenus::of(child->widget())->menus().size(), 2);
    area->setActiveSubWindow(child);
    EXPECT_EQ(titles(), (QStringList{"&File", "&View", "&Device", "&Window"}));
    area->setActiveSubWindow(other);
    EXPECT_EQ(first(), fileOf(other));
}

// Set up over an area that already has a current child: its menus at once.
TEST(PanelMenus, AChildCurrentBeforeTheSetUpShowsItsMenusAtOnce) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    auto* panel = new QWidget;
    QMenu* own = (new ui::PanelMenus(panel))->addFileMenu(QStringLiteral("&File"));
    area->setActiveSubWindow(area->addSubWindow(panel));
    window.show();
    ASSERT_NE(area->currentSubWindow(), nullptr);
    ui::mergeChildMenus(window.menuBar(), file, area);
    EXPECT_EQ(window.menuBar()->actions().value(0)->menu(), own);
}

// The main window's File menu goes first as the window closes: a child that
// comes to the front then changes nothing.
TEST_F(PanelMenusTest, NothingMovesOnceTheMainFileMenuHasGone) {
    QMdiSubWindow* back = addPanel(QStringLiteral("&File"));
    addPanel(QStringLiteral("&File"), {"&Edit"});
    const QStringList before = titles();
    delete file;
    area->setActiveSubWindow(back);
    QApplication::processEvents();
    EXPECT_EQ(titles(), before);
}

// A minimised main window has no active child, but the one it had is still
// the current one: the menus stay with it, and a panel closed meanwhile hands
// them to the child current after it, once its window has gone.
TEST_F(PanelMenusTest, WhileTheWindowIsMinimisedTheMenusFollowTheCurrentChild) {
    QMdiSubWindow* const back = addPanel(QStringLiteral("&File"));
    QMdiSubWindow* const front = addPanel(QStringLiteral("&File"), {"&Edit"});
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // Another window takes the keyboard, then the main window is minimised.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    window.showMinimized();
    QApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), nullptr);
    ASSERT_EQ(area->currentSubWindow(), front);
    EXPECT_EQ(first(), fileOf(front));
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&Device", "&Window"}));

    front->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(area->currentSubWindow(), back);
    EXPECT_EQ(first(), fileOf(back));
    EXPECT_EQ(titles(), (QStringList{"&File", "&Device", "&Window"}));

    window.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(first(), fileOf(back));
}

} // namespace
