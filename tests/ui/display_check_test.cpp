// Whether a program can show its window where it was started, told before
// Qt's windowing plugin would abort it.
#include "platform/ui/display_check.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct DisplayCase {
    const char* platform;
    const char* display;              // nullptr: not set
    const char* waylandDisplay;       // nullptr: not set
    const char* missing;              // "" when a window can be shown
    const char* unanswered = nullptr; // the one X display that takes no connection
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << (*c.platform ? c.platform : "Qt's choice");
    *os << (c.display ? *c.display ? ", DISPLAY" : ", DISPLAY empty" : ", no DISPLAY");
    *os << (c.waylandDisplay ? *c.waylandDisplay ? ", WAYLAND_DISPLAY" : ", WAYLAND_DISPLAY empty"
                             : ", no WAYLAND_DISPLAY");
    if (c.unanswered) *os << ", " << c.unanswered << " unanswered";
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
    std::vector<std::string> probed;
    const auto answers = [&](const std::string& display) {
        probed.push_back(display);
        return !c.unanswered || display != c.unanswered;
    };
    EXPECT_EQ(ui::missingDisplay(c.platform, environment(set), answers), c.missing);
    // Only the X display is asked, and only once.
    EXPECT_LE(probed.size(), 1u);
    for (const std::string& display : probed)
        EXPECT_EQ(display, c.display);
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
        DisplayCase{"minimal", nullptr, nullptr, ""},
        // DISPLAY naming a display that takes no connection.
        DisplayCase{"", ":987", nullptr, "DISPLAY names :987, which cannot be reached", ":987"},
        DisplayCase{"xcb", "localhost:10.0", nullptr,
                    "DISPLAY names localhost:10.0, which cannot be reached", "localhost:10.0"},
        DisplayCase{"xcb;xcb", ":987", nullptr, "DISPLAY names :987, which cannot be reached",
                    ":987"},
        DisplayCase{"wayland;xcb", ":987", nullptr, "DISPLAY names :987, which cannot be reached",
                    ":987"},
        // Another display that will do, or a plugin that needs none.
        DisplayCase{"", ":987", "wayland-0", "", ":987"},
        DisplayCase{"xcb;offscreen", ":987", nullptr, "", ":987"},
        DisplayCase{"offscreen", ":987", nullptr, "", ":987"},
        DisplayCase{"wayland", ":987", "wayland-0", "", ":987"}));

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

TEST(AskedDisplay, TheLastDisplayArgument) {
    char program[] = "Serevo";
    char flag[] = "-display";
    char longFlag[] = "--display";
    char first[] = ":1";
    char second[] = "host:2.0";
    char* none[] = {program};
    EXPECT_EQ(ui::askedDisplay(1, none), nullptr);
    char* one[] = {program, flag, first};
    EXPECT_STREQ(ui::askedDisplay(3, one), ":1");
    char* two[] = {program, flag, first, longFlag, second};
    EXPECT_STREQ(ui::askedDisplay(5, two), "host:2.0");
    char* dangling[] = {program, flag};
    EXPECT_EQ(ui::askedDisplay(2, dangling), nullptr);
}

// A stand-in X server on a TCP port of this host: display number N is port
// 6000 + N. It greets a client as a server that takes it, greets it with a
// refusal, or takes the connection and never says a word.
class StandInServer {
  public:
    enum class Greeting { Takes, Refuses, Silent };

    explicit StandInServer(Greeting greeting) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        if (greeting != Greeting::Silent)
            serving_ = std::thread([this, greeting] { serve(greeting); });
    }
    ~StandInServer() {
        if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
        if (serving_.joinable()) serving_.join();
        if (listener_ >= 0) close(listener_);
    }
    // The DISPLAY value that reaches it; nullopt when no port at or above
    // 6000 was given.
    std::optional<std::string> display() const {
        if (port_ < 6000) return std::nullopt;
        return "127.0.0.1:" + std::to_string(port_ - 6000);
    }

  private:
    void serve(Greeting greeting) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        // As a server does, the reply only after the client's setup request:
        // 12 bytes, then its authorisation's name and data, each padded to 4.
        std::array<uint8_t, 12> request{};
        if (!readAll(client, request.data(), request.size())) {
            close(client);
            return;
        }
        const auto padded = [](unsigned n) { return (n + 3) / 4 * 4; };
        std::vector<uint8_t> authorisation(padded(request[6] | request[7] << 8) +
                                           padded(request[8] | request[9] << 8));
        if (!readAll(client, authorisation.data(), authorisation.size())) {
            close(client);
            return;
        }
        // The setup reply in the client's byte order (this host's).
        std::vector<uint8_t> reply;
        if (greeting == Greeting::Takes) {
            // Success, protocol 11.0, 8 words of fixed setup, no screens.
            reply = {1, 0, 11, 0, 0, 0, 8, 0};
            const std::array<uint8_t, 32> setup{0,    0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                                                0x1F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
            reply.insert(reply.end(), setup.begin(), setup.end());
        } else {
            // Failed, with its reason (8 bytes: 2 words).
            reply = {0, 8, 11, 0, 0, 0, 2, 0, 'r', 'e', 'f', 'u', 's', 'e', 'd', '.'};
        }
        (void)!write(client, reply.data(), reply.size());
        // Until the client goes.
        char sink[256];
        while (read(client, sink, sizeof sink) > 0) {
        }
        close(client);
    }

    static bool readAll(int fd, uint8_t* into, std::size_t size) {
        while (size > 0) {
            const ssize_t got = read(fd, into, size);
            if (got <= 0) return false;
            into += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread serving_;
};

TEST(XDisplayProbe, AServerThatTakesTheConnectionAnswers) {
    StandInServer server(StandInServer::Greeting::Takes);
    const auto display = server.display();
    if (!display) GTEST_SKIP() << "no port at or above 6000 to stand in on";
    EXPECT_TRUE(ui::xDisplayAnswers(*display, std::chrono::seconds(60)));
}

TEST(XDisplayProbe, AServerThatRefusesTheConnectionDoesNotAnswerAndSaysNothing) {
    StandInServer server(StandInServer::Greeting::Refuses);
    const auto display = server.display();
    if (!display) GTEST_SKIP() << "no port at or above 6000 to stand in on";
    testing::internal::CaptureStderr();
    const bool answered = ui::xDisplayAnswers(*display, std::chrono::seconds(60));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(answered);
}

TEST(XDisplayProbe, NoServerThereDoesNotAnswer) {
    EXPECT_FALSE(ui::xDisplayAnswers(":987", std::chrono::seconds(60)));
    std::optional<std::string> closed;
    {
        StandInServer gone(StandInServer::Greeting::Silent);
        closed = gone.display();
    }
    if (closed) EXPECT_FALSE(ui::xDisplayAnswers(*closed, std::chrono::seconds(60))) << *closed;
}

// A host that takes the connection and never greets holds the check no
// longer than its bound.
TEST(XDisplayProbe, AServerThatNeverGreetsIsGivenUpAtTheBound) {
    StandInServer server(StandInServer::Greeting::Silent);
    const auto display = server.display();
    if (!display) GTEST_SKIP() << "no port at or above 6000 to stand in on";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ui::xDisplayAnswers(*display, std::chrono::milliseconds(200)));
    // Generous: the bound, plus a busy machine's start of the child.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The check as the programs make it, from the environment and the command
// line, against the stand-in server.
class DisplayAvailable : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            if (const char* value = std::getenv(name)) saved_[name] = value;
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    void TearDown() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            const auto it = saved_.find(name);
            if (it == saved_.end())
                unsetenv(name);
            else
                setenv(name, it->second.c_str(), 1);
        }
    }
    std::map<std::string, std::string> saved_;
};

TEST_F(DisplayAvailable, TheDisplayNamedTakesTheConnection) {
    StandInServer server(StandInServer::Greeting::Takes);
    const auto display = server.display();
    if (!display) GTEST_SKIP() << "no port at or above 6000 to stand in on";
    setenv("DISPLAY", display->c_str(), 1);
    char program[] = "Lintara";
    char* argv[] = {program, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ui::displayAvailable("Lintara", 1, argv));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DisplayAvailable, ADisplayArgumentComesBeforeDisplay) {
    StandInServer server(StandInServer::Greeting::Takes);
    const auto display = server.display();
    if (!display) GTEST_SKIP() << "no port at or above 6000 to stand in on";
    char program[] = "Serevo";
    char flag[] = "-display";
    std::string reachable = *display;
    char unreachable[] = ":987";

    setenv("DISPLAY", ":987", 1);
    char* toTheServer[] = {program, flag, reachable.data(), nullptr};
    EXPECT_TRUE(ui::displayAvailable("Serevo", 3, toTheServer));

    setenv("DISPLAY", display->c_str(), 1);
    char* elsewhere[] = {program, flag, unreachable, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ui::displayAvailable("Serevo", 3, elsewhere));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Serevo: cannot show its window: there is no display (DISPLAY names :987, which "
              "cannot be reached); start it in a graphical session, or under xvfb-run\n");
}

} // namespace
