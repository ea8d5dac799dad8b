// The top-level windows on a real X server (the xcb platform): their titles
// as the window manager reads them, the I2C Frequency dialog staying open
// when the window manager asks it to close, and the main window staying while
// a panel keeps unsaved edits. Runs under xvfb-run; skipped on any other
// platform.
#include "tests/support/link_fixture.h"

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

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    const auto cookie = xcb_intern_atom(connection(), 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The title the window manager shows: the window's _NET_WM_NAME (UTF-8).
std::string shownTitle(const QWidget* widget) {
    xcb_flush(connection());
    const auto cookie =
        xcb_get_property(connection(), 0, static_cast<xcb_window_t>(widget->winId()),
                         atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(), cookie, nullptr), &std::free);
    if (!reply) return "<no reply>";
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// What the window manager sends when the user closes a window from its frame.
void askToClose(const QWidget* widget) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(widget->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

class OnX11 : public LinkFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || !connection())
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        LinkFixture::SetUp();
        window = startLintara();
        window->ShowWarning = true;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // A plain window asked after it shows when the request has been handled.
    QWidget probe;
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));

    askToClose(dialog);
    askToClose(&probe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.isVisible(); }, 5000));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    askToClose(&probe);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.isVisible(); }, 5000));

    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->image()->at(0), 0x12);
    EXPECT_TRUE(panel->changed());

    // Answered No, the same close box ends the program.
    responder.queueAnswer(ui::Answer::No);
    askToClose(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

} // namespace
