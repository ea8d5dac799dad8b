// A panel's own menus in the main window's menu bar: the panel's File menu in
// place of the main window's, its other menus beside it, one menu bar; the
// main window's own menus back when another child comes to the front or the
// panel closes.
#include "tests/panels/panel_fixture.h"
#include "tests/support/menu_bar_probe.h"

#include "i2c/tools/universal_iii.h"
#include "platform/ui/panel_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

const QStringList kOwnMenus{"&File", "&Device", "Options", "&Window", "Help"};

class MenuMergeTest : public PanelFixture {
  protected:
    QStringList titles() const { return menu_probe::visibleTitles(*window); }
    QMenu* firstMenu() const { return menu_probe::firstMenu(*window); }
    QMdiSubWindow* current() const { return window->mdiArea->currentSubWindow(); }
    int menuBars() const { return menu_probe::visibleMenuBars(*window); }
};

TEST_F(MenuMergeTest, EachPanelsMenusStandInTheMainMenuBarWhileItIsCurrent) {
    const auto with = [](QStringList panel) {
        return panel + QStringList{"&Device", "Options", "&Window", "Help"};
    };
    const struct {
        const char* item;
        QStringList bar;
        const char* firstItem;
    } cases[] = {
        {"mnuExpert", with({"&File", "&Edit"}), "New"},
        {"UserDefinableDevice", with({"&File", "&Edit"}), "Define New Device"},
        {"mnuPCA9634", with({"&File"}), "Export Register Data"},
        {"mnuPCA9955", with({"&File"}), "Close"},
        {"mnuPCA9685", with({"&File"}), "Export Register Data"},
        {"mnuPCA9956A", with({"&File"}), "Export Register Data"},
        {"mnuSAA1064", with({"&File"}), "Open"},
        {"mnu16Byte", with({"&File", "&Edit"}), "Open"},
    };
    EXPECT_EQ(titles(), kOwnMenus);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        clickMenu(c.item);
        QMdiSubWindow* child = current();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(titles(), c.bar);
        ASSERT_NE(firstMenu(), window->File1);
        EXPECT_EQ(firstMenu(), ui::PanelMenus::of(child->widget())->fileMenu());
        EXPECT_EQ(firstMenu()->actions().value(0)->text(), c.firstItem);
        EXPECT_EQ(menuBars(), 1);
        EXPECT_TRUE(child->widget()->findChildren<QMenuBar*>().isEmpty());

        child->close();
        flushDeletes();
        EXPECT_EQ(titles(), kOwnMenus);
        EXPECT_EQ(firstMenu(), window->File1);
    }
}

TEST_F(MenuMergeTest, TheMenusFollowTheChildAtTheFront) {
    clickMenu("mnuExpert");
    QMdiSubWindow* expert = current();
    EXPECT_EQ(firstMenu(), frmMessage->File1);

    // A panel without menus of its own: the main window's.
    clickMenu("mnuPCA9555");
    EXPECT_EQ(titles(), kOwnMenus);
    EXPECT_EQ(firstMenu(), window->File1);

    clickMenu("mnuSAA1064");
    QMdiSubWindow* led = current();
    EXPECT_EQ(titles(), (QStringList{"&File", "&Device", "Options", "&Window", "Help"}));
    EXPECT_EQ(firstMenu(), ui::PanelMenus::of(led->widget())->fileMenu());
    // Maximised, it shows in the one menu bar there is.
    ASSERT_TRUE(led->isMaximized());
    EXPECT_EQ(menuBars(), 1);

    window->mdiArea->setActiveSubWindow(expert);
    EXPECT_EQ(titles(), (QStringList{"&File", "&Edit", "&Device", "Options", "&Window", "Help"}));
    EXPECT_EQ(firstMenu(), frmMessage->File1);
    // Alt+F opens the panel's File menu.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(frmMessage->File1->isVisible());
    EXPECT_FALSE(window->File1->isVisible());
    frmMessage->File1->hide();

    // The expert mode closes: the menus of the child that comes to the front.
    expert->close();
    flushDeletes();
    ASSERT_NE(current(), nullptr);
    const ui::PanelMenus* front = ui::PanelMenus::of(current()->widget());
    EXPECT_EQ(firstMenu(), front ? front->fileMenu() : window->File1);
    EXPECT_FALSE(titles().contains("&Edit"));

    window->mnuCloseAllClick();
    flushDeletes();
    EXPECT_EQ(titles(), kOwnMenus);
    EXPECT_EQ(firstMenu(), window->File1);
    EXPECT_EQ(menuBars(), 1);
}

} // namespace
