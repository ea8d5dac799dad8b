// Serevo's windows on a real X server (the xcb platform): their titles as the
// window manager reads them are their captions exactly, with nothing of the
// program's name added. Runs under xvfb-run; skipped on any other platform.
#include "tests/spi/serevo_fixture.h"
#include "tests/support/expert_steps.h"
#include "tests/support/window_wait.h"
#include "tests/support/x11_window.h"

#include "spi/core/spi_config.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include "platform/ui/menu_items.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

namespace {

using x11_test::shownTitle;

// Fixture that starts Serevo the way the program itself does, with one emulated adapter plugged in
// before start-up, and waits for the main window to be exposed on the X server so its title can be
// read.
class SerevoOnX11 : public SerevoFixture, protected ExpertSteps {
  protected:
    // Skipping before the base SetUp leaves nothing of the fixture set up off X11, which is why
    // TearDown checks that a window exists.
    void SetUp() override {
        if (!x11_test::onX11()) GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        SerevoFixture::SetUp();
        adapter = std::make_shared<emu::Adapter>(0x2001, u"0001");
        // Kept in adapters as well, so the bench tracks this adapter like the ones plugAdapter
        // makes.
        adapters.push_back(adapter);
        emu::plug(adapter);
        // The program's own start-up, which names the application.
        window = serevo::startSerevo();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), window_wait::kMs));
        settle();
    }
    // Closing the subwindows before flushDeletes lets their deferred deletions run while the
    // fixture still stands.
    void TearDown() override {
        if (window) window->mdiArea->closeAllSubWindows();
        flushDeletes();
        SerevoFixture::TearDown();
    }
    std::shared_ptr<emu::Adapter> adapter;
};

// Each window is opened and its title compared exactly with its caption, so any program name
// appended to a title fails the check.
TEST_F(SerevoOnX11, EveryTitleIsExactlyItsOwn) {
    EXPECT_EQ(shownTitle(window.get()), "Serevo");

    // Double-clicking the frequency panel opens the configuration dialog; Cancel closes it again
    // before the next window.
    window->pnlStatusBarPanelDblClick(serevo::TfrmMain::sbFrequency);
    ASSERT_NE(serevo::frmConfig, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(serevo::frmConfig, window_wait::kMs));
    EXPECT_EQ(shownTitle(serevo::frmConfig), "SPI Configuration");
    serevo::frmConfig->btnCancel->click();

    // ShowWarning makes the power item raise a warning box; the responder reads that box's title
    // while it is up and then answers it.
    window->ShowWarning = true;
    std::string warning;
    responder.queueDialog(0, [&](QDialog& d) { warning = shownTitle(&d); });
    window->mnu3VPower->trigger();
    EXPECT_EQ(warning, "Warning !");

    // The expert item is looked up only after bindExpertMenu, since the lookup goes by its object
    // name.
    serevo::bindExpertMenu(*window);
    QAction* expert = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnuExpert"));
    ASSERT_NE(expert, nullptr);
    expert->trigger();
    ASSERT_NE(serevo::frmMessage, nullptr);
    // A click on the row's data cell comes first; the double-click that follows then opens the
    // message editor for that row.
    clickCell(serevo::frmMessage->grdData, 2, serevo::MessageGrid::colData);
    doubleClickCell(serevo::frmMessage->grdData, 2, serevo::MessageGrid::colData);
    ASSERT_NE(serevo::frmEditor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(serevo::frmEditor, window_wait::kMs));
    EXPECT_EQ(shownTitle(serevo::frmEditor), "Message Editor - Msg # 1");
    serevo::frmEditor->btnClose->click();
}

} // namespace
