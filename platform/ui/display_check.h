#pragma once
// Whether a program can show a window where it was started. Without a display
// (a remote shell, a server) Qt's windowing plugin aborts the program with a
// message about reinstalling it; the programs say what is wrong instead.

#include <functional>
#include <string>

namespace ui {

// Reads an environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// Why no window can be shown, or "" when one can (as far as can be told
// before Qt loads its windowing plugin). `platform` is the plugin asked for
// on the command line or by QT_QPA_PLATFORM ("" for Qt's own choice): "xcb"
// needs DISPLAY, a Wayland one WAYLAND_DISPLAY, Qt's own choice either;
// several may be listed ("wayland;xcb"), each with options after a ':'.
// The plugins that draw without a desktop (offscreen, vnc, linuxfb, ...)
// need neither.
std::string missingDisplay(const std::string& platform, const EnvironmentReader& env);

// The plugin asked for: the last -platform (or --platform) argument, else
// QT_QPA_PLATFORM.
std::string askedPlatform(int argc, char** argv, const EnvironmentReader& env);

// Call first thing in main(): when there is no display, writes one line,
// "PROGRAM: cannot show its window: ...", on standard error and returns
// false; the program then ends with a failure.
bool displayAvailable(const char* program, int argc, char** argv);

} // namespace ui
