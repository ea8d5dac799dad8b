// Saves where users share files. A teammate's file, which a new file could
// not take the place of, is written in place, and its old bytes are never
// lost: a full disk or a quota refuses before any byte changes, a write
// failing midway puts them back (in memory, or from a private copy where the
// file is large), and only where that fails too is the file said to be
// damaged. Two such saves at once leave one whole. A link in a folder that
// is sticky and writable by all is followed only where the system would.
#include "common/memory/file_io.h"
#include "common/memory/in_place_write.h"
#include "common/memory/qt_path.h"
#include "tests/memory/file_folder.h"
#include "tests/support/in_place_faults.h"
#include "tests/support/save_faults.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <barrier>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;

// `size` bytes that differ from their neighbours and from another `seed`'s.
std::string pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

const save_faults::SaveFault& teammatesRow() {
    for (const save_faults::SaveFault& row : save_faults::attributeRows())
        if (std::string(row.name) == "aTeammatesFileInATeamFolder") return row;
    throw std::logic_error("no row of a teammate's file");
}

class InPlaceSave : public FileFolder {
  protected:
    void SetUp() override {
        if (const std::string cannot = save_faults::cannotMake(teammatesRow()); !cannot.empty())
            GTEST_SKIP() << cannot;
        save_faults::openToOthers(dir.path());
    }
    // A teammate's file in a team folder (daemon's, mode 0664, in the
    // saver's group, with a user attribute and a second name).
    QString makeTeammates(const std::string& old) {
        const QString target = dir.filePath(QStringLiteral("team/shared.bin"));
        teammatesRow().prepare(target, QByteArray::fromStdString(old));
        return target;
    }
    // Puts `bytes` into the file itself, as the superuser.
    static void rewrite(const QString& target, const std::string& bytes) {
        const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    // The saver's save of `data` into `target`.
    static std::optional<Error> saveAsTheSaver(const QString& target, const std::string& data) {
        save_faults::Disarm disarm;
        EXPECT_EQ(save_faults::actAsTheSaver(disarm), "");
        auto error = saveFile(pathOf(target), [&data](const TextSink& sink) { sink(data); });
        disarm();
        return error;
    }
};

} // namespace

// Each failure of the write in place, twice in a row: the save says why, and
// the file is as it was (bytes, length, inode, names, owner, group, mode,
// attribute), nothing beside it. A full disk or a quota refuses before any
// byte reaches the file; a write that fails midway, a sync or a change of
// length that fails after the data is in, had changed it. Old files at the
// most kept in memory and one byte past it.
TEST_F(InPlaceSave, AFailingWriteLeavesTheOldBytes) {
    constexpr std::size_t kLarge = kKeptInMemory + 4096; // kept in a private copy
    struct Case {
        const char* name;
        std::size_t oldSize;
        std::size_t newSize;
        in_place_faults::Fault fault;
        std::size_t after; // bytes written before the fault
        int error;
        const char* why;
    };
    using in_place_faults::Fault;
    const Case cases[] = {
        {"aFullDisk", 3, 4096, Fault::NoRoom, 0, ENOSPC, "No space left on device"},
        {"aQuota", 3, 4096, Fault::NoRoom, 0, EDQUOT, "Disk quota exceeded"},
        {"aLargeFileOnAFullDisk", kLarge, kLarge + 4096, Fault::NoRoom, 0, ENOSPC,
         "No space left on device"},
        {"failingMidwayShorter", 1000, 64, Fault::FailsOnceAfter, 10, EIO, "Input/output error"},
        {"failingMidwayLonger", 64, 5000, Fault::FailsOnceAfter, 1000, ENOSPC,
         "No space left on device"},
        {"aLargeFileFailingMidway", kLarge, 300000, Fault::FailsOnceAfter, 100000, EIO,
         "Input/output error"},
        {"aLargeFileFailingPastTheOldEnd", kLarge, kLarge + 600000, Fault::FailsOnceAfter,
         kLarge + 1000, ENOSPC, "No space left on device"},
        {"aFileAtTheMemoryLimitFailingMidway", kKeptInMemory, 300000, Fault::FailsOnceAfter, 100000,
         EIO, "Input/output error"},
        {"aFileOneBytePastItFailingMidway", kKeptInMemory + 1, 300000, Fault::FailsOnceAfter,
         100000, EIO, "Input/output error"},
        {"aSyncFailing", 1000, 5000, Fault::SyncFailsOnce, 0, EIO, "Input/output error"},
        {"aLargeFileSyncFailing", kLarge, 5000, Fault::SyncFailsOnce, 0, EIO, "Input/output error"},
        {"theLengthFailing", 1000, 64, Fault::TruncateFailsOnce, 0, EIO, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = pattern(c.oldSize, 1);
        const QString target = makeTeammates(old);
        const save_faults::OnDisk before = save_faults::onDisk(target);
        ASSERT_EQ(before.bytes.size(), static_cast<qsizetype>(c.oldSize));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const auto disarm =
                in_place_faults::arm(target.toStdString(), c.fault, c.after, c.error);
            const auto error = saveAsTheSaver(target, pattern(c.newSize, 2));
            const int writes = in_place_faults::writesTo();
            disarm();
            ASSERT_TRUE(error);
            EXPECT_EQ(QString::fromStdString(error->message),
                      save_faults::cannotWrite(target, c.why));
            EXPECT_EQ(save_faults::onDisk(target), before);
            if (c.fault == Fault::NoRoom) {
                EXPECT_EQ(writes, 0) << "the file changed before its room was claimed";
            } else {
                EXPECT_GE(writes, 2) << "the write did not fail midway";
            }
        }
        fs::remove_all(pathOf(dir.filePath(QStringLiteral("team"))));
    }
}

// Where the old bytes cannot be put back either, the save says plainly that
// the file is damaged; the file is the teammate's still, nothing beside it.
TEST_F(InPlaceSave, OldBytesThatCannotBePutBackAreSaidToBeLost) {
    for (const std::size_t size : {std::size_t{1000}, kKeptInMemory + 4096}) {
        SCOPED_TRACE(size);
        const QString target = makeTeammates(pattern(size, 1));
        const save_faults::OnDisk before = save_faults::onDisk(target);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            rewrite(target, pattern(size, 1));
            const auto disarm = in_place_faults::arm(target.toStdString(),
                                                     in_place_faults::Fault::FailsAfter, 10, EIO);
            const auto error = saveAsTheSaver(target, pattern(2000, 2));
            disarm();
            ASSERT_TRUE(error);
            EXPECT_EQ(QString::fromStdString(error->message),
                      save_faults::cannotWrite(
                          target, "Input/output error; the file is damaged: its old contents "
                                  "could not be written back (Input/output error)"));
            const save_faults::OnDisk now = save_faults::onDisk(target);
            EXPECT_NE(now.bytes, before.bytes);
            EXPECT_EQ(now.inode, before.inode);
            EXPECT_EQ(now.owner, before.owner);
            EXPECT_EQ(now.folder, before.folder);
        }
        fs::remove_all(pathOf(dir.filePath(QStringLiteral("team"))));
    }
}

// Two saves of one teammate's file at once, each in place: one waits for the
// other, so the file holds one of them whole, never a mix; eight times.
TEST_F(InPlaceSave, TwoSavesAtOnceLeaveOneWhole) {
    const QString target = makeTeammates("old");
    const save_faults::OnDisk before = save_faults::onDisk(target);
    const std::string first = pattern(3 * 1024 * 1024, 3);
    const std::string second = pattern(2 * 1024 * 1024 + 17, 4);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Both have produced their data before either writes the file.
        std::barrier produced(2);
        std::optional<Error> errors[2];
        const auto save = [&](const std::string& data, std::optional<Error>& error) {
            save_faults::Disarm disarm;
            EXPECT_EQ(save_faults::actAsTheSaver(disarm), "");
            error = saveFile(pathOf(target), [&](const TextSink& sink) {
                sink(data);
                produced.arrive_and_wait();
            });
            disarm();
        };
        std::thread one(save, std::cref(first), std::ref(errors[0]));
        std::thread two(save, std::cref(second), std::ref(errors[1]));
        one.join();
        two.join();
        EXPECT_FALSE(errors[0]) << errors[0]->message;
        EXPECT_FALSE(errors[1]) << errors[1]->message;
        const save_faults::OnDisk now = save_faults::onDisk(target);
        const std::string bytes = now.bytes.toStdString();
        EXPECT_TRUE(bytes == first || bytes == second) << "a mix of " << bytes.size() << " bytes";
        EXPECT_EQ(now.inode, before.inode);
        EXPECT_EQ(now.folder, before.folder);
    }
}

// A link named "report.bin" to the saver's private file, in a folder that is
// sticky and writable by all or in an ordinary one open to all. Another
// user's link in the sticky folder (or a chain through one) is refused as
// the system refuses to follow it, and the file it names is untouched; the
// saver's own link there, the folder owner's, and another user's link in an
// ordinary folder are followed as before. Twice each; the check before a
// save says the same.
TEST_F(InPlaceSave, ALinkInAStickyFolderIsFollowedOnlyWhereTheSystemWould) {
    const fs::path home = pathOf(dir.filePath(QStringLiteral("home")));
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    const fs::path notes = home / "notes.bin";
    struct Link {
        const char* name;
        mode_t folderMode;
        uid_t owner;     // of "report.bin"
        bool throughHop; // report.bin (the saver's) -> hop.bin (owner's) -> notes
        bool followed;
    };
    const Link links[] = {
        {"anotherUsersLinkInAStickyFolder", 01777, kDaemon, false, false},
        {"aChainThroughAnotherUsersLink", 01777, kDaemon, true, false},
        {"theSaversOwnLinkThere", 01777, kNobody, false, true},
        {"theFolderOwnersLinkThere", 01777, 0, false, true},
        {"anotherUsersLinkInAnOrdinaryFolder", 0777, kDaemon, false, true},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.name);
        const fs::path folder = path("shared");
        fs::remove_all(folder);
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), l.folderMode), 0);
        put(notes, "private");
        ASSERT_EQ(::chown(notes.c_str(), kNobody, kNobody), 0);
        const fs::path report = folder / "report.bin";
        const fs::path hop = folder / "hop.bin";
        fs::create_symlink(notes, l.throughHop ? hop : report);
        ASSERT_EQ(::lchown((l.throughHop ? hop : report).c_str(), l.owner, l.owner), 0);
        if (l.throughHop) {
            fs::create_symlink(hop, report);
            ASSERT_EQ(::lchown(report.c_str(), kNobody, kNobody), 0);
        }
        for (const char* data : {"new", "newer"}) {
            SCOPED_TRACE(data);
            struct stat before {};
            ASSERT_EQ(::stat(notes.c_str(), &before), 0);
            save_faults::Disarm disarm;
            ASSERT_EQ(save_faults::actAsOrdinaryUser(disarm), "");
            const auto check = checkSaveTarget(report);
            const auto error = saveFile(report, [data](const TextSink& sink) { sink(data); });
            disarm();
            struct stat now {};
            ASSERT_EQ(::stat(notes.c_str(), &now), 0);
            if (l.followed) {
                EXPECT_FALSE(check) << check->message;
                EXPECT_FALSE(error) << error->message;
                EXPECT_EQ(contents(notes), data);
            } else {
                const std::string refused = "Cannot write \"report.bin\": Permission denied";
                ASSERT_TRUE(check);
                EXPECT_EQ(check->message, refused);
                ASSERT_TRUE(error);
                EXPECT_EQ(error->message, refused);
                EXPECT_EQ(contents(notes), "private");
                EXPECT_EQ(now.st_ino, before.st_ino);
            }
            EXPECT_EQ(now.st_uid, kNobody);
            EXPECT_TRUE(fs::is_symlink(report));
            EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
        }
    }
}

// A named pipe, a link or a folder put in a teammate's file's place while the
// data is produced is not written in place: refused with the one line, the
// node kept and never waited on, nothing beside it.
TEST_F(InPlaceSave, ANodePutInTheFilesPlaceMeanwhileIsKept) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        mode_t type;
        const char* why;
    };
    const Case cases[] = {
        {"aPipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }, S_IFIFO,
         "not a plain file"},
        {"aLink", [](const fs::path& f) { fs::create_symlink("second name", f); }, S_IFLNK,
         "not a plain file"},
        {"aFolder", [](const fs::path& f) { fs::create_directory(f); }, S_IFDIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = makeTeammates("old");
        const fs::path file = pathOf(target);
        const std::size_t names = save_faults::onDisk(target).folder.size();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            std::error_code ec;
            save_faults::Disarm disarm;
            ASSERT_EQ(save_faults::actAsTheSaver(disarm), "");
            const auto error = saveFile(file, [&](const TextSink& sink) {
                sink("new");
                fs::remove(file, ec);
                c.make(file);
            });
            disarm();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message, std::string("Cannot write \"shared.bin\": ") + c.why);
            struct stat st {};
            ASSERT_EQ(::lstat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.type);
            EXPECT_EQ(contents(file.parent_path() / "second name"), "old");
            EXPECT_EQ(save_faults::onDisk(target).folder.size(), names);
            fs::remove(file, ec);
            ::link((file.parent_path() / "second name").c_str(), file.c_str());
        }
        fs::remove_all(pathOf(dir.filePath(QStringLiteral("team"))));
    }
}
