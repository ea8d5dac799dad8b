/*
 * Decides, before Qt starts, whether the requested platform plugins have a display to use, so that
 * a program can print one line and stop. The platform is the last -platform argument, else
 * QT_QPA_PLATFORM, and a -display argument takes the place of DISPLAY through a wrapping
 * environment reader. missingDisplay walks the semicolon-separated list: a set WAYLAND_DISPLAY is
 * taken as enough, while an X display is probed by connecting from a child process killed at a
 * time bound. A plugin it does not know ends the check with no complaint.
 */
#include "platform/ui/display_check.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ui {
namespace {

bool isSet(const EnvironmentReader& env, const char* name) {
    const char* value = env(name);
    // An empty value counts as unset.
    return value != nullptr && *value != '\0';
}

// The value after the last `-NAME` or `--NAME` argument, or nullptr.
const char* lastArgument(int argc, char** argv, std::string_view name) {
    // Starts at argc - 2 because the last argument has no value after it; scanning backwards makes
    // the last occurrence win, e.g. "-platform xcb --platform wayland" gives "wayland".
    for (int i = argc - 2; i >= 1; --i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--"))
            arg.remove_prefix(2);
        else if (arg.starts_with('-'))
            arg.remove_prefix(1);
        else
            continue;
        if (arg == name) return argv[i + 1];
    }
    return nullptr;
}

} // namespace

std::string missingDisplay(const std::string& platform, const EnvironmentReader& env,
                           const DisplayProbe& answers) {
    // Qt's own choice is X11, or Wayland in a Wayland session: either will do.
    std::string_view rest = platform.empty() ? std::string_view("xcb;wayland") : platform;
    std::vector<const char*> lacking;
    std::string unreachable; // the X display that did not answer
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Options after a colon are dropped, e.g. "wayland:opt" is read as "wayland".
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        const bool x11 = name == "xcb";
        const char* needed = x11                           ? "DISPLAY"
                             : name.starts_with("wayland") ? "WAYLAND_DISPLAY"
                                                           : nullptr;
        // A plugin other than xcb or wayland* may need no display, so nothing is reported.
        if (!needed) return {};
        if (isSet(env, needed)) {
            if (!x11) return {};
            const std::string display = env(needed);
            // A display listed twice is probed only once.
            if (display == unreachable) continue;
            if (answers(display)) return {};
            // Remembered, but a later entry may still succeed and return empty.
            unreachable = display;
            continue;
        }
        // Deduplicated, so "xcb;xcb" reports DISPLAY once.
        if (std::find(lacking.begin(), lacking.end(), std::string_view(needed)) == lacking.end())
            lacking.push_back(needed);
    }
    // A display that was probed and failed is reported ahead of any unset variable.
    if (!unreachable.empty()) return "DISPLAY names " + unreachable + ", which cannot be reached";
    if (lacking.empty()) return {};
    if (lacking.size() == 1) return std::string(lacking[0]) + " is not set";
    // Only DISPLAY and WAYLAND_DISPLAY can be lacking, so two names are the most.
    return std::string("neither ") + lacking[0] + " nor " + lacking[1] + " is set";
}

std::string askedPlatform(int argc, char** argv, const EnvironmentReader& env) {
    if (const char* argument = lastArgument(argc, argv, "platform")) return argument;
    const char* variable = env("QT_QPA_PLATFORM");
    return variable ? variable : "";
}

const char* askedDisplay(int argc, char** argv) {
    return lastArgument(argc, argv, "display");
}

bool xDisplayAnswers(const std::string& display, std::chrono::milliseconds bound) {
    // A child process makes the connection, so that one stuck on a host that
    // never answers is ended at the bound and leaves nothing behind.
    int answer[2];
    // When the probe cannot run, true lets Qt try and report on its own.
    if (pipe2(answer, O_CLOEXEC) != 0) return true; // cannot tell: Qt will
    const pid_t child = fork();
    if (child < 0) {
        close(answer[0]);
        close(answer[1]);
        return true;
    }
    if (child == 0) {
        close(answer[0]);
        // A server that refuses says why on the connection; the program's
        // own line says it instead.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        // 'y' only when the connection has no error.
        const char took = xcb_connection_has_error(connection) ? 'n' : 'y';
        (void)!write(answer[1], &took, 1);
        // _exit skips the atexit handlers and stdio buffers the child inherited from the parent.
        _exit(0);
    }
    close(answer[1]);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    pollfd readable{.fd = answer[0], .events = POLLIN, .revents = 0};
    int ready = 0;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed after each EINTR and clamped at zero, since a negative
        // time-out would make poll wait forever.
        ready = poll(&readable, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    char took = 'n';
    // Readable with no byte means the child closed the pipe without writing, which counts as 'n'.
    if (ready > 0 && read(answer[0], &took, 1) != 1) took = 'n';
    close(answer[0]);
    // Killed only when time ran out or poll failed; waitpid then reaps the child either way, so no
    // zombie is left.
    if (ready <= 0) kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return took == 'y';
}

bool displayAvailable(const char* program, int argc, char** argv) {
    // Qt's X plugin takes a -display argument before DISPLAY.
    const char* displayArgument = askedDisplay(argc, argv);
    const EnvironmentReader env = [displayArgument](const char* name) -> const char* {
        // DISPLAY reads as the -display argument when one was given; other names go to the real
        // environment.
        if (displayArgument && std::string_view(name) == "DISPLAY") return displayArgument;
        return std::getenv(name);
    };
    const std::string missing =
        missingDisplay(askedPlatform(argc, argv, env), env, [](const std::string& display) {
            return xDisplayAnswers(display, kDisplayBound);
        });
    if (missing.empty()) return true;
    std::fprintf(stderr,
                 "%s: cannot show its window: there is no display (%s); start it in a "
                 "graphical session, or under xvfb-run\n",
                 program, missing.c_str());
    return false;
}

} // namespace ui
