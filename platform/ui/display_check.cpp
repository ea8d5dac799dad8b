#include "platform/ui/display_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace ui {
namespace {

bool isSet(const EnvironmentReader& env, const char* name) {
    const char* value = env(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::string missingDisplay(const std::string& platform, const EnvironmentReader& env) {
    // Qt's own choice is X11, or Wayland in a Wayland session: either will do.
    std::string_view rest = platform.empty() ? std::string_view("xcb;wayland") : platform;
    std::vector<const char*> lacking;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        const char* needed = name == "xcb"                 ? "DISPLAY"
                             : name.starts_with("wayland") ? "WAYLAND_DISPLAY"
                                                           : nullptr;
        if (!needed || isSet(env, needed)) return {};
        if (std::find(lacking.begin(), lacking.end(), std::string_view(needed)) == lacking.end())
            lacking.push_back(needed);
    }
    if (lacking.empty()) return {};
    if (lacking.size() == 1) return std::string(lacking[0]) + " is not set";
    return std::string("neither ") + lacking[0] + " nor " + lacking[1] + " is set";
}

std::string askedPlatform(int argc, char** argv, const EnvironmentReader& env) {
    for (int i = argc - 2; i >= 1; --i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform") return argv[i + 1];
    }
    const char* variable = env("QT_QPA_PLATFORM");
    return variable ? variable : "";
}

bool displayAvailable(const char* program, int argc, char** argv) {
    const EnvironmentReader env = [](const char* name) { return std::getenv(name); };
    const std::string missing = missingDisplay(askedPlatform(argc, argv, env), env);
    if (missing.empty()) return true;
    std::fprintf(stderr,
                 "%s: cannot show its window: there is no display (%s); start it in a "
                 "graphical session, or under xvfb-run\n",
                 program, missing.c_str());
    return false;
}

} // namespace ui
