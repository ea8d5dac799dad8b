#pragma once
// What the window manager of a real X server (the xcb platform) reads of the
// program's windows and sends them, for the tests that run under xvfb-run.

#include <string>

class QWidget;

namespace x11_test {

// True on the xcb platform with a connection to the server.
bool onX11();
// The title the window manager shows: the window's _NET_WM_NAME (UTF-8).
std::string shownTitle(const QWidget* widget);
// What the window manager sends when the user closes a window from its frame.
void askToClose(const QWidget* widget);
// Another program takes the keyboard: no window of this one has it.
void focusAnotherProgram();
// The user clicks the window afterwards: it has the keyboard again.
void focusBack(const QWidget* widget);

} // namespace x11_test
