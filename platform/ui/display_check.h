#pragma once
// Whether a program can show a window where it was started. Without a display
// (a remote shell, a server), or with DISPLAY naming one that no longer
// answers (a stale DISPLAY in a terminal multiplexer, an ssh -X whose
// forwarding is gone), Qt's windowing plugin aborts the program with a
// message about reinstalling it; the programs say what is wrong instead.

#include <chrono>
#include <functional>
#include <string>

namespace ui {

// Reads an environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// Whether the X display named by a DISPLAY value takes a connection.
using DisplayProbe = std::function<bool(const std::string& display)>;

// Why no window can be shown, or "" when one can (as far as can be told
// before Qt loads its windowing plugin). `platform` is the plugin asked for
// on the command line or by QT_QPA_PLATFORM ("" for Qt's own choice): "xcb"
// needs DISPLAY naming a display that `answers`, a Wayland one
// WAYLAND_DISPLAY, Qt's own choice either; several may be listed
// ("wayland;xcb"), each with options after a ':'. The plugins that draw
// without a desktop (offscreen, vnc, linuxfb, ...) need neither.
std::string missingDisplay(const std::string& platform, const EnvironmentReader& env,
                           const DisplayProbe& answers);

// The plugin asked for: the last -platform (or --platform) argument, else
// QT_QPA_PLATFORM.
std::string askedPlatform(int argc, char** argv, const EnvironmentReader& env);

// The display asked for on the command line: the last -display (or
// --display) argument, which Qt's X plugin takes before DISPLAY; nullptr
// when there is none.
const char* askedDisplay(int argc, char** argv);

// Connects to the X display as Qt's plugin would (its socket, then the
// server's greeting and the authorisation), in a child process given at most
// `bound`: a display behind a host that never answers counts as not there.
bool xDisplayAnswers(const std::string& display, std::chrono::milliseconds bound);

// How long start-up waits for the X display to take the connection.
inline constexpr std::chrono::milliseconds kDisplayBound{5000};

// Call first thing in main(), before any thread starts: when there is no
// display, writes one line, "PROGRAM: cannot show its window: ...", on
// standard error and returns false; the program then ends with a failure.
bool displayAvailable(const char* program, int argc, char** argv);

} // namespace ui
