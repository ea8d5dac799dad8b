// The main window as it opens on a screen: its first size, panels that open
// in view in the MDI area (scrolling to those larger than it), the Window
// menu's list of the open panels.
#include "tests/support/link_fixture.h"

#include "i2c/core/device_menu.h"
#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "platform/ui/mdi_child.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

class WindowView : public LinkFixture {
  protected:
    // The window is set to 1024x700 and events are processed so the MDI viewport has its settled
    // size before any test measures it or compares a panel against it.
    void SetUp() override {
        LinkFixture::SetUp();
        openWindow();
        window->resize(1024, 700);
        QCoreApplication::processEvents();
    }
    // Closing all panels and flushing deferred deletes before the base teardown destroys the
    // sub-windows while the main window still exists.
    void TearDown() override {
        if (window) {
            window->mnuCloseAllClick();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        LinkFixture::TearDown();
    }
    // Returns nullptr when the device menu has no item of that name. Otherwise it returns the
    // active sub-window after the trigger, which is taken to be the panel just opened.
    QMdiSubWindow* open(const char* item) {
        QAction* action = device_menu::action(window->mnuDeviceMenu, QString::fromLatin1(item));
        if (!action) return nullptr;
        action->trigger();
        QCoreApplication::processEvents();
        return window->mdiArea->activeSubWindow();
    }
    // Opens the Window menu from the menu bar, as a user clicks it.
    QList<QAction*> windowMenu() {
        QMenuBar* bar = window->menuBar();
        // The entries are read after a real click, so they are whatever opening the menu produces.
        // Hiding it afterwards lets the next call open it again.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(window->Window1->menuAction()).center());
        QCoreApplication::processEvents();
        QList<QAction*> items = window->Window1->actions();
        window->Window1->hide();
        return items;
    }
    // In the viewport's own coordinates, so its top-left is always 0,0.
    QRect viewport() const { return window->mdiArea->viewport()->rect(); }
    // Where a widget of a child lies in the viewport's coordinates.
    QRect inViewport(const QWidget* widget) const {
        return QRect(widget->mapTo(window->mdiArea->viewport(), QPoint(0, 0)), widget->size());
    }
};

// Traces for a 400x300 child in 1000x600 with a step of 20: n open gives 20n,20n while it fits. At
// 15 open it gives 300,300 and the bottom touches 600 exactly. At 16 it gives 320+300=620, so it
// wraps to 0,0. A 980x580 child fits once at 20,20. A 990x590 child at 20 reaches 1010, so it
// stays at 0,0.
TEST(ChildPosition, CascadesWhileItFitsThenStartsOver) {
    const QSize viewport(1000, 600);
    struct Case {
        QSize child;
        int open;
        QPoint expected;
    };
    const Case cases[] = {
        {{400, 300}, 0, {0, 0}},      {{400, 300}, 1, {20, 20}}, {{400, 300}, 3, {60, 60}},
        {{400, 300}, 15, {300, 300}}, {{400, 300}, 16, {0, 0}},  {{400, 300}, 17, {20, 20}},
        {{1100, 300}, 2, {0, 0}},     {{400, 760}, 1, {0, 0}},   {{990, 590}, 1, {0, 0}},
        {{1000, 600}, 0, {0, 0}},     {{980, 580}, 1, {20, 20}}, {{980, 580}, 2, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::childPosition(viewport, c.child, c.open, 20), c.expected)
            << c.child.width() << "x" << c.child.height() << ", " << c.open << " open";
}

TEST_F(WindowView, TheFirstSizeFitsTheScreen) {
    // A fresh window that the fixture has not resized shows the size the window picks for itself.
    TfrmMain fresh;
    const QRect available = fresh.screen()->availableGeometry();
    EXPECT_LE(fresh.width(), available.width());
    EXPECT_LE(fresh.height(), available.height());
    // As large as asked for where the screen has the room.
    EXPECT_TRUE(fresh.width() == 1100 || fresh.width() > available.width() - 40) << fresh.width();
    EXPECT_TRUE(fresh.height() == 760 || fresh.height() > available.height() - 80)
        << fresh.height();
}

TEST_F(WindowView, APanelLargerThanTheAreaOpensAtItsCornerAndEveryControlCanBeScrolledTo) {
    QMdiSubWindow* child = open("mnuPCA9555");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(frmPCA9555, nullptr);
    QMdiArea* area = window->mdiArea;
    // Guards against a passing run that scrolled nothing because the panel happened to fit.
    ASSERT_TRUE(child->width() > viewport().width() || child->height() > viewport().height())
        << "the panel fits; this test wants one larger than the area";
    EXPECT_EQ(child->pos(), QPoint(0, 0));
    EXPECT_TRUE(viewport().contains(inViewport(frmPCA9555->cmbAddress)));

    QScrollBar* across = area->horizontalScrollBar();
    QScrollBar* down = area->verticalScrollBar();
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);
    const QList<QWidget*> controls = frmPCA9555->findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* control : controls) {
        // Only controls a user can reach with focus are checked, and widgets inside a line edit
        // are skipped.
        if (!control->isVisibleTo(frmPCA9555) || !control->focusPolicy() ||
            qobject_cast<QLineEdit*>(control->parentWidget()))
            continue;
        // Scroll just far enough for its far corner, as a user drags the bars.
        const QRect at = inViewport(control).translated(across->value(), down->value());
        // The max keeps the bar at 0 when the far corner is already in view. Each control sets
        // both bars afresh, so earlier controls can scroll back.
        across->setValue(std::max(0, at.right() + 1 - viewport().width()));
        down->setValue(std::max(0, at.bottom() + 1 - viewport().height()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(viewport().contains(inViewport(control)))
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " at " << inViewport(control).x() << "," << inViewport(control).y();
        ++checked;
    }
    // Makes sure the loop really walked many controls and not an empty or filtered-out list.
    EXPECT_GT(checked, 20);
}

TEST_F(WindowView, PanelsThatFitOpenCascadedInView) {
    const auto panel = [](QSize size) {
        auto* widget = new QWidget;
        widget->setMinimumSize(size);
        return widget;
    };
    QMdiSubWindow* first = ui::addMdiChild(window->mdiArea, panel({300, 200}));
    QMdiSubWindow* second = ui::addMdiChild(window->mdiArea, panel({300, 200}));
    QMdiSubWindow* third = ui::addMdiChild(window->mdiArea, panel({300, 200}));
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_GT(second->x(), 0);
    EXPECT_EQ(second->pos(), QPoint(second->x(), second->x()));
    // Cascading uses a single equal step on both axes: the second panel sits at d,d and the third
    // at 2d,2d.
    EXPECT_EQ(third->pos(), 2 * second->pos());
    for (QMdiSubWindow* child : {first, second, third})
        EXPECT_TRUE(viewport().contains(child->geometry()));
    EXPECT_EQ(window->mdiArea->activeSubWindow(), third);

    // One larger than the area opens at the corner, whatever is open.
    QMdiSubWindow* large = ui::addMdiChild(window->mdiArea, panel({1400, 300}));
    EXPECT_EQ(large->pos(), QPoint(0, 0));
    // A maximum above zero shows the area became scrollable, so the wide panel's off-screen part
    // can be reached.
    EXPECT_GT(window->mdiArea->horizontalScrollBar()->maximum(), 0);
}

TEST_F(WindowView, TheWindowMenuListsTheOpenPanelsAndBringsTheChosenOneToTheFront) {
    QList<QAction*> items = windowMenu();
    // With no panels open, only the three fixed entries remain, including cascade and minimise.
    ASSERT_EQ(items.size(), 3) << "nothing open, nothing listed";

    QMdiSubWindow* first = open("mnuPCA9536");
    QMdiSubWindow* second = open("mnuPCA9554");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    items = windowMenu();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], window->WindowCascadeItem);
    EXPECT_EQ(items[2], window->WindowMinimizeItem);
    EXPECT_TRUE(items[3]->isSeparator());
    // Each open panel is listed in opening order as an accelerator number followed by its title.
    EXPECT_EQ(items[4]->text(), "&1 " + first->windowTitle());
    EXPECT_EQ(items[5]->text(), "&2 " + second->windowTitle());
    EXPECT_FALSE(items[4]->isChecked());
    EXPECT_TRUE(items[5]->isChecked()) << "the active panel";

    items[4]->trigger();
    EXPECT_EQ(window->mdiArea->activeSubWindow(), first);
    items = windowMenu();
    EXPECT_TRUE(items[4]->isChecked());
    EXPECT_FALSE(items[5]->isChecked());

    // A minimised panel comes back when chosen.
    window->WindowMinimizeItem->trigger();
    items = windowMenu();
    items[5]->trigger();
    EXPECT_EQ(window->mdiArea->activeSubWindow(), second);
    EXPECT_FALSE(second->isMinimized());

    // A closed one is gone from the list.
    first->close();
    // The closed sub-window is deleted through a deferred delete, so it must be flushed before the
    // menu is rebuilt. The second panel then becomes entry &1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    items = windowMenu();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4]->text(), "&1 " + second->windowTitle());
}

} // namespace
