// The SPI expert mode's own menus in the main window's menu bar while it is
// the current child, the main window's own menus back when it is not.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/menu_bar_probe.h"

#include "platform/ui/panel_menus.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

const QStringList kOwnMenus{"&File", "&Device", "&Options", "&Window", "&About"};

class SpiMenuMerge : public SpiExpertFixture {
  protected:
    QStringList titles() const { return menu_probe::visibleTitles(*window); }
    QMenu* firstMenu() const { return menu_probe::firstMenu(*window); }
    int menuBars() const { return menu_probe::visibleMenuBars(*window); }
};

TEST_F(SpiMenuMerge, TheExpertModesMenusStandInTheMainMenuBarWhileItIsCurrent) {
    QMdiSubWindow* expert =
        form->parentWidget() ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    ASSERT_NE(expert, nullptr);
    ASSERT_TRUE(expert->isMaximized());
    EXPECT_EQ(titles(),
              (QStringList{"&File", "&Edit", "&Device", "&Options", "&Window", "&About"}));
    EXPECT_EQ(firstMenu(), form->File1);
    EXPECT_EQ(firstMenu()->actions().value(0)->text(), "New");
    EXPECT_EQ(menuBars(), 1);
    EXPECT_TRUE(form->findChildren<QMenuBar*>().isEmpty());

    // Another child at the front: the main window's own menus.
    QMdiSubWindow* other = window->mdiArea->addSubWindow(new QWidget);
    other->show();
    window->mdiArea->setActiveSubWindow(other);
    EXPECT_EQ(titles(), kOwnMenus);
    EXPECT_EQ(firstMenu(), window->File1);

    window->mdiArea->setActiveSubWindow(expert);
    EXPECT_EQ(firstMenu(), form->File1);

    // Closed: its menus go with it.
    form->mnuClose->trigger();
    flushDeletes();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(titles(), kOwnMenus);
    EXPECT_EQ(firstMenu(), window->File1);
    form = nullptr;
}

} // namespace
