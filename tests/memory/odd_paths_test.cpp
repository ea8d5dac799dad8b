// Names that are no plain file: a named pipe, a device node, a socket and a
// folder, each directly and through a link. Every save refuses them before it
// writes anything and never opens them; every reader refuses them without
// opening them, and nothing waits on a pipe.
#include "common/memory/file_io.h"
#include "tests/memory/failing_writes.h"
#include "tests/support/odd_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

// A folder in the file's place, or behind a link there: refused as the odd
// paths are, with its own reason.
odd_paths::OddPath folder(bool linked) {
    odd_paths::OddPath odd;
    odd.name = linked ? "aLinkToAFolder" : "aFolder";
    odd.cannotMake = [] { return std::string(); };
    odd.make = [linked](const QString& target) {
        const QString node = linked ? odd_paths::nodeBeside(target) : target;
        EXPECT_TRUE(QDir().mkpath(node));
        if (linked) {
            EXPECT_EQ(::symlink(QFile::encodeName(QFileInfo(node).fileName()).constData(),
                                QFile::encodeName(target).constData()),
                      0);
        }
        return node;
    };
    return odd;
}

// One row: the path, and what the user is told of it.
struct OddRow {
    odd_paths::OddPath odd;
    const char* why;
    friend void PrintTo(const OddRow& row, std::ostream* os) { *os << row.odd.name; }
};

std::vector<OddRow> oddRows() {
    std::vector<OddRow> rows;
    for (const odd_paths::OddPath& odd : odd_paths::oddPaths())
        rows.push_back({odd, "not a plain file"});
    rows.push_back({folder(false), "Is a directory"});
    rows.push_back({folder(true), "Is a directory"});
    return rows;
}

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

class OddPaths : public ::testing::TestWithParam<OddRow> {
  protected:
    void TearDown() override { memory_test::noteOpens(false); }
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }

  private:
    QTemporaryDir dir_;
};

// Each call, twice in a row: refused with the reason, the node and its folder
// as they were, the node never opened, nothing waiting on it.
TEST_P(OddPaths, AreRefusedUnopenedAndKept) {
    const OddRow& row = GetParam();
    if (const std::string cannot = row.odd.cannotMake(); !cannot.empty()) GTEST_SKIP() << cannot;
    const fs::path target = path("odd.bin");
    const fs::path node = row.odd.make(QString::fromStdString(target.string())).toStdString();
    const fs::path link = target; // a link when the node is beside it
    const std::string name = target.filename().string();
    const std::string cannotWrite = "Cannot write \"" + name + "\": " + row.why;
    const std::string cannotOpen = "Cannot open \"" + name + "\": " + row.why;
    const Node before = nodeAt(node, link);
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
            if (row.odd.pipe) {
                // A call that waits on the pipe gets its other end, late.
                odd_paths::PipeWatchdog watchdog(QString::fromStdString(node.string()));
                call();
                ASSERT_FALSE(watchdog.stop()) << "it waited on the pipe";
            } else {
                call();
            }
            for (const std::string& opened : memory_test::takeOpenedNames()) {
                EXPECT_NE(opened, node.string()) << "it opened the node";
                EXPECT_NE(opened, link.string()) << "it opened the node";
            }
            EXPECT_EQ(nodeAt(node, link), before);
        }
    }
    EXPECT_FALSE(taken);
}

INSTANTIATE_TEST_SUITE_P(Nodes, OddPaths, ::testing::ValuesIn(oddRows()),
                         [](const auto& info) { return std::string(info.param.odd.name); });

} // namespace
