/*
 * Lets tests talk to the X server directly, through the xcb connection Qt already holds: they read
 * a window's title as the window manager sees it, send the close request a window frame sends, and
 * move the keyboard focus away and back. Atoms are looked up by name on each call, and every
 * request is flushed at once so the server acts before the test goes on.
 */
#include "tests/support/x11_window.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11_test {
namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Each call waits for the server's reply. A lookup with no reply gives XCB_ATOM_NONE, so the
// property read or client message that uses it names no atom.
xcb_atom_t atom(const char* name) {
    const auto cookie = xcb_intern_atom(connection(), 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

bool onX11() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") && connection();
}

std::string shownTitle(const QWidget* widget) {
    xcb_flush(connection());
    // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes of the title, and the
    // result is as many bytes as the reply holds.
    const auto cookie =
        xcb_get_property(connection(), 0, static_cast<xcb_window_t>(widget->winId()),
                         atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(), cookie, nullptr), &std::free);
    if (!reply) return "<no reply>";
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

void askToClose(const QWidget* widget) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(widget->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the event goes to the client that created the window, which is
    // this program itself, as when a window manager relays a close.
    xcb_send_event(connection(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

void focusAnotherProgram() {
    // The screen's root window stands for a window of another program.
    xcb_connection_t* const c = connection();
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, screen->root, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void focusBack(const QWidget* widget) {
    // At the server's time: a request of the program's own, stamped with
    // the time of its last event, would count as older than the move away.
    xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_POINTER_ROOT,
                        static_cast<xcb_window_t>(widget->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection());
}

} // namespace x11_test
