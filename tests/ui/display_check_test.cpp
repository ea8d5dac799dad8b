// Whether a program can show its window where it was started, told before
// Qt's windowing plugin would abort it.
#include "platform/ui/display_check.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

struct DisplayCase {
    const char* platform;
    const char* display;        // nullptr: not set
    const char* waylandDisplay; // nullptr: not set
    const char* missing;        // "" when a window can be shown
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << (*c.platform ? c.platform : "Qt's choice");
    *os << (c.display ? *c.display ? ", DISPLAY" : ", DISPLAY empty" : ", no DISPLAY");
    *os << (c.waylandDisplay ? *c.waylandDisplay ? ", WAYLAND_DISPLAY" : ", WAYLAND_DISPLAY empty"
                             : ", no WAYLAND_DISPLAY");
}

class DisplayCheck : public ::testing::TestWithParam<DisplayCase> {};

ui::EnvironmentReader environment(const std::map<std::string, const char*>& set) {
    return [set](const char* name) -> const char* {
        const auto it = set.find(name);
        return it == set.end() ? nullptr : it->second;
    };
}

TEST_P(DisplayCheck, SaysWhatIsMissing) {
    const DisplayCase& c = GetParam();
    std::map<std::string, const char*> set;
    if (c.display) set["DISPLAY"] = c.display;
    if (c.waylandDisplay) set["WAYLAND_DISPLAY"] = c.waylandDisplay;
    EXPECT_EQ(ui::missingDisplay(c.platform, environment(set)), c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, DisplayCheck,
    ::testing::Values(
        // Qt's own choice takes either display.
        DisplayCase{"", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        DisplayCase{"", "", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        DisplayCase{"", ":0", nullptr, ""}, DisplayCase{"", nullptr, "wayland-0", ""},
        // Asked for by name, with options.
        DisplayCase{"xcb", nullptr, "wayland-0", "DISPLAY is not set"},
        DisplayCase{"xcb", ":1", nullptr, ""},
        DisplayCase{"wayland", ":0", nullptr, "WAYLAND_DISPLAY is not set"},
        DisplayCase{"wayland-egl", nullptr, "wayland-1", ""},
        DisplayCase{"xcb:nograb", "", nullptr, "DISPLAY is not set"},
        // A list: any one of them will do.
        DisplayCase{"wayland;xcb", nullptr, nullptr, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        DisplayCase{"wayland;xcb", ":0", nullptr, ""},
        DisplayCase{"xcb;offscreen", nullptr, nullptr, ""},
        // Plugins that need no desktop.
        DisplayCase{"offscreen", nullptr, nullptr, ""},
        DisplayCase{"offscreen:configfile=/tmp/screens.json", nullptr, nullptr, ""},
        DisplayCase{"vnc", nullptr, nullptr, ""}, DisplayCase{"linuxfb", nullptr, nullptr, ""},
        DisplayCase{"minimal", nullptr, nullptr, ""}));

TEST(AskedPlatform, TheLastArgumentBeforeTheEnvironment) {
    const auto env = environment({{"QT_QPA_PLATFORM", "offscreen"}});
    char program[] = "Lintara";
    char flag[] = "-platform";
    char longFlag[] = "--platform";
    char xcb[] = "xcb";
    char vnc[] = "vnc";
    char other[] = "-style";
    char* none[] = {program};
    EXPECT_EQ(ui::askedPlatform(1, none, env), "offscreen");
    EXPECT_EQ(ui::askedPlatform(1, none, environment({})), "");
    char* one[] = {program, flag, xcb};
    EXPECT_EQ(ui::askedPlatform(3, one, env), "xcb");
    char* two[] = {program, flag, xcb, longFlag, vnc};
    EXPECT_EQ(ui::askedPlatform(5, two, env), "vnc");
    // A flag with no value after it asks for nothing.
    char* dangling[] = {program, other, xcb, flag};
    EXPECT_EQ(ui::askedPlatform(4, dangling, env), "offscreen");
}

} // namespace
