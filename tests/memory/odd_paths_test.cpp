// Names that are no plain file: a named pipe, a device node, a socket and a
// folder, each directly and through a link. Every save refuses them before it
// writes anything and never opens them; every reader refuses them without
// opening them, and nothing waits on a pipe.
#include "common/memory/file_io.h"
#include "tests/memory/failing_writes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

std::string failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

std::string makePipe(const fs::path& p) {
    return ::mkfifo(p.c_str(), 0666) == 0 ? std::string() : failed("mkfifo");
}

// A character device with the null device's numbers, made in the test's own
// folder: were it ever opened, nothing would come of it.
std::string makeDeviceNode(const fs::path& p) {
    if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return {};
    return failed("a device node cannot be made here (mknod)");
}

std::string makeSocket(const fs::path& p) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (p.native().size() >= sizeof address.sun_path)
        return "the test's folder is too long a name for a socket";
    std::memcpy(address.sun_path, p.c_str(), p.native().size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed("socket");
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const std::string why = bound ? std::string() : failed("bind");
    ::close(fd); // the socket's name stays
    return why;
}

std::string makeFolder(const fs::path& p) {
    std::error_code ec;
    return fs::create_directory(p, ec) ? std::string() : "mkdir: " + ec.message();
}

struct OddKind {
    const char* name;
    std::string (*make)(const fs::path&); // empty, or why it cannot be made here
    const char* why;                      // what the user is told of it
    friend void PrintTo(const OddKind& kind, std::ostream* os) { *os << kind.name; }
};

const OddKind kOddKinds[] = {
    {"aPipe", makePipe, "not a plain file"},
    {"aDeviceNode", makeDeviceNode, "not a plain file"},
    {"aSocket", makeSocket, "not a plain file"},
    {"aFolder", makeFolder, "Is a directory"},
};

// Opens the other end of a pipe whenever a call has been under way longer
// than a generous bound: a read or save that waits on the pipe then ends, and
// the test fails instead of hanging the suite.
class PipeWatchdog {
  public:
    explicit PipeWatchdog(fs::path pipe) : pipe_(std::move(pipe)), thread_([this] { run(); }) {}
    ~PipeWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Runs `call` under watch; false when it had to be set free.
    bool watch(const std::function<void()>& call) {
        {
            const std::lock_guard lock(mutex_);
            ++started_;
            rescued_ = false;
        }
        changed_.notify_all();
        call();
        const std::lock_guard lock(mutex_);
        ++ended_;
        changed_.notify_all();
        return !rescued_;
    }

  private:
    static constexpr std::chrono::seconds kBound{20};

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return done_ || started_ != ended_; });
            if (done_) return;
            const int call = started_;
            if (changed_.wait_for(lock, kBound, [&] { return done_ || ended_ >= call; })) continue;
            rescued_ = true;
            lock.unlock();
            // Read and write at once: never waits, and frees a reader or a
            // writer waiting in open(); closing it ends their reads and writes.
            const int fd = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            lock.lock();
        }
    }

    const fs::path pipe_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    int ended_ = 0;
    bool rescued_ = false;
    bool done_ = false;
    std::thread thread_;
};

// What the test can tell of the node without opening it: what it is, and the
// names in its folder (and in it, for a folder).
struct Node {
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
    std::string linkTarget;
    std::vector<std::string> names;
    bool operator==(const Node&) const = default;
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Node nodeAt(const fs::path& node, const fs::path& link) {
    Node n;
    struct stat st {};
    if (::lstat(node.c_str(), &st) == 0) {
        n.mode = st.st_mode;
        n.inode = st.st_ino;
        n.device = st.st_rdev;
    }
    std::error_code ec;
    if (fs::is_symlink(link, ec)) n.linkTarget = fs::read_symlink(link).string();
    n.names = namesIn(node.parent_path());
    if (S_ISDIR(n.mode))
        for (const std::string& name : namesIn(node))
            n.names.push_back(node.filename().string() + "/" + name);
    return n;
}

class OddPaths : public ::testing::TestWithParam<std::tuple<OddKind, bool>> {
  protected:
    void SetUp() override { oldPipe_ = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override {
        std::signal(SIGPIPE, oldPipe_);
        memory_test::noteOpens(false);
    }
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }

  private:
    QTemporaryDir dir_;
    sighandler_t oldPipe_ = SIG_DFL;
};

// Each call, twice in a row: refused with the reason, the node and its folder
// as they were, the node never opened, nothing waiting on it.
TEST_P(OddPaths, AreRefusedUnopenedAndKept) {
    const auto& [kind, throughLink] = GetParam();
    const fs::path node = path("odd.bin");
    if (const std::string cannot = kind.make(node); !cannot.empty()) GTEST_SKIP() << cannot;
    const fs::path link = path("link.bin");
    if (throughLink) fs::create_symlink("odd.bin", link);
    const fs::path target = throughLink ? link : node;
    const std::string name = target.filename().string();
    const std::string cannotWrite = "Cannot write \"" + name + "\": " + kind.why;
    const std::string cannotOpen = "Cannot open \"" + name + "\": " + kind.why;
    const Node before = nodeAt(node, link);
    PipeWatchdog watchdog(node);
    const Bytes data(64, 0x5A);

    const auto expectError = [](const std::optional<Error>& error, ErrorKind kind,
                                const std::string& message) {
        ASSERT_TRUE(error) << "accepted";
        EXPECT_EQ(error->kind, kind);
        EXPECT_EQ(error->message, message);
    };
    bool taken = false;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"saveFile", [&] { expectError(saveFile(target, data), ErrorKind::Io, cannotWrite); }},
        {"saveFile streamed",
         [&] {
             expectError(saveFile(target, [](const TextSink& sink) { sink("text"); }),
                         ErrorKind::Io, cannotWrite);
         }},
        {"saveHex", [&] { expectError(saveHex(target, data), ErrorKind::Io, cannotWrite); }},
        {"checkSaveTarget",
         [&] { expectError(checkSaveTarget(target), ErrorKind::Io, cannotWrite); }},
        {"readFile",
         [&] {
             const auto r = readFile(target);
             expectError(r ? std::nullopt : std::optional(r.error()), ErrorKind::Open, cannotOpen);
         }},
        {"readFile with a limit",
         [&] {
             const auto r = readFile(target, 16);
             expectError(r ? std::nullopt : std::optional(r.error()), ErrorKind::Open, cannotOpen);
         }},
        {"loadHex",
         [&] {
             const auto r = loadHex(target, 256);
             expectError(r ? std::nullopt : std::optional(r.error()), ErrorKind::Open, cannotOpen);
         }},
        {"readPieces",
         [&] {
             expectError(readPieces(target,
                                    [&taken](ByteView) {
                                        taken = true;
                                        return true;
                                    }),
                         ErrorKind::Open, cannotOpen);
         }},
        {"openPlainFile",
         [&] {
             const Result<int> r = openPlainFile(target);
             if (r) ::close(r.value());
             expectError(r ? std::nullopt : std::optional(r.error()), ErrorKind::Open, cannotOpen);
         }},
    };
    memory_test::noteOpens(true);
    memory_test::takeOpenedNames();
    for (int round = 0; round < 2; ++round) {
        for (const auto& [what, call] : calls) {
            SCOPED_TRACE(std::string(what) + ", round " + std::to_string(round + 1));
            ASSERT_TRUE(watchdog.watch(call)) << "it waited on the pipe";
            for (const std::string& opened : memory_test::takeOpenedNames()) {
                EXPECT_NE(opened, node.string()) << "it opened the node";
                EXPECT_NE(opened, link.string()) << "it opened the node";
            }
            EXPECT_EQ(nodeAt(node, link), before);
        }
    }
    EXPECT_FALSE(taken);
}

INSTANTIATE_TEST_SUITE_P(Nodes, OddPaths,
                         ::testing::Combine(::testing::ValuesIn(kOddKinds), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ThroughALink" : "");
                         });

} // namespace
