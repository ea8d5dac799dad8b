// The top-level windows on a real X server (the xcb platform): their titles
// as the window manager reads them, the I2C Frequency dialog staying open
// when the window manager asks it to close, and the main window staying while
// a panel keeps unsaved edits. Runs under xvfb-run; skipped on any other
// platform.
#include "tests/support/link_fixture.h"
#include "tests/support/window_wait.h"
#include "tests/support/x11_window.h"

#include "common/dialogs/about_box.h"
#include "common/dialogs/warning.h"
#include "common/memory/memory_image.h"
#include "i2c/core/bitrate.h"
#include "i2c/core/device_menu.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <memory>
#include <string>

namespace {

using x11_test::askToClose;
using x11_test::shownTitle;

class OnX11 : public LinkFixture {
  protected:
    void SetUp() override {
        if (!x11_test::onX11()) GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        LinkFixture::SetUp();
        window = startLintara();
        window->ShowWarning = true;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), window_wait::kMs));
        settle();
    }
};

TEST_F(OnX11, EveryTitleIsExactlyItsOwn) {
    EXPECT_EQ(shownTitle(window.get()), "Lintara (64-bit)");

    window->BitRateClick();
    ASSERT_NE(frmBitrate, nullptr);
    EXPECT_EQ(shownTitle(frmBitrate), "I²C Frequency");
    frmBitrate->btnOKClick();

    std::string about;
    responder.queueDialog(1, [&](QDialog& d) { about = shownTitle(&d); });
    window->AboutItem->trigger();
    EXPECT_EQ(about, "About Lintara");

    plugAdapter(u"0001");
    std::string warning;
    responder.queueDialog(2, [&](QDialog& d) { warning = shownTitle(&d); });
    window->mnu3VPower->trigger();
    EXPECT_EQ(warning, "Warning !");
}

TEST_F(OnX11, TheFrequencyDialogStaysWhenTheWindowManagerClosesIt) {
    window->BitRateClick();
    TfrmBitrate* dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, window_wait::kMs));
    // A plain window asked after it shows when the request has been handled.
    QWidget probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe, window_wait::kMs));

    askToClose(dialog);
    askToClose(&probe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.isVisible(); }, window_wait::kMs));
    EXPECT_EQ(frmBitrate, dialog);
    EXPECT_TRUE(dialog->isVisible());

    // The main window closing takes it along.
    window->close();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(OnX11, TheCloseBoxLeavesTheProgramRunningWhenAPanelKeepsItsEdits) {
    QAction* item = device_menu::action(window->mnuDeviceMenu, QStringLiteral("mnu4Kx8"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    const QPointer<TMemoryChipPanel> panel = qobject_cast<TMemoryChipPanel*>(sub->widget());
    ASSERT_NE(panel, nullptr);
    panel->image()->set(0, 0x12);
    panel->setChanged(true);

    responder.queueAnswer(ui::Answer::Cancel);
    askToClose(window.get());
    // A plain window asked after it shows when the request has been handled.
    QWidget probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe, window_wait::kMs));
    askToClose(&probe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.isVisible(); }, window_wait::kMs));

    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->image()->at(0), 0x12);
    EXPECT_TRUE(panel->changed());

    // Answered No, the same close box ends the program.
    responder.queueAnswer(ui::Answer::No);
    askToClose(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, window_wait::kMs));
}

} // namespace
