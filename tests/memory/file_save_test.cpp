// What a save promises besides the data: a folder in the file's place is
// refused before anything is written, the rename is made to last, a hidden
// name already taken is passed over, an ordinary user keeps a group of their
// own and writes another user's file in place, and links are followed as far
// as the system follows them.
#include "common/memory/file_io.h"
#include "tests/memory/failing_writes.h"
#include "tests/memory/file_folder.h"
#include "tests/support/save_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

class FileSave : public FileFolder {
  protected:
    void TearDown() override {
        memory_test::watchFolderSyncs({});
        memory_test::failChownOfPartFiles(false);
    }
    static std::size_t namesIn(const fs::path& folder) {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    static struct stat statOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st;
    }
};

// Gives this thread back its supplementary groups.
class ThreadGroups {
  public:
    explicit ThreadGroups(std::vector<gid_t> groups) : groups_(std::move(groups)) {}
    ~ThreadGroups() { ::syscall(SYS_setgroups, groups_.size(), groups_.data()); }
    ThreadGroups(const ThreadGroups&) = delete;
    ThreadGroups& operator=(const ThreadGroups&) = delete;

  private:
    std::vector<gid_t> groups_;
};

} // namespace

// The refusal comes before the data: on a full disk it is still the folder
// that is named, not the disk, and nothing is left in or beside it.
TEST_F(FileSave, AFolderInTheFilesPlaceIsNamedOnAFullDisk) {
    fs::create_directory(path("image.bin"));
    for (int round = 0; round < 2; ++round) {
        const save_faults::Disarm disarm = save_faults::fillDiskAfter(8);
        const auto error = saveFile(path("image.bin"), Bytes(4096, 1));
        const auto hex = saveHex(path("image.bin"), Bytes(4096, 1));
        disarm();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, "Cannot write \"image.bin\": Is a directory");
        ASSERT_TRUE(hex);
        EXPECT_EQ(hex->message, "Cannot write \"image.bin\": Is a directory");
        EXPECT_TRUE(fs::is_empty(path("image.bin")));
        EXPECT_EQ(namesIn(path("")), 1u);
    }
}

// After the rename the folder that holds the file is synced, so that the new
// name survives a power cut: a sync of that folder happens while the name
// already holds the new file. Through a link, the folder of the file it names.
TEST_F(FileSave, TheFolderIsSyncedAfterTheRename) {
    fs::create_directory(path("real"));
    fs::create_directory(path("links"));
    put(path("real/file.bin"), "old");
    fs::create_symlink("../real/file.bin", path("links/file.bin"));
    const fs::path real = fs::canonical(path("real"));
    for (const char* name : {"real/file.bin", "links/file.bin", "real/new.bin"}) {
        SCOPED_TRACE(name);
        const fs::path file = real / fs::path(name).filename();
        memory_test::watchFolderSyncs(file.string());
        ASSERT_FALSE(saveFile(path(name), Bytes{'n', 'e', 'w'}));
        const std::vector<memory_test::FolderSync> syncs = memory_test::folderSyncs();
        memory_test::watchFolderSyncs({});
        const unsigned long long saved = statOf(file).st_ino;
        bool synced = false;
        for (const memory_test::FolderSync& sync : syncs)
            synced = synced || (sync.folder == real.string() && sync.watchedInode == saved);
        EXPECT_TRUE(synced) << syncs.size() << " folder syncs, none of " << real
                            << " after the rename";
    }
}

// The hidden name a save would take is already there (a file of someone
// else's): the save passes over it, and over the next ones, and leaves them.
TEST_F(FileSave, AHiddenNameAlreadyTakenTriesTheNext) {
    const fs::path f = path("taken.bin");
    put(f, "old");
    ASSERT_FALSE(saveFile(f, Bytes{'1'}));
    // ".taken.bin.<process>.<count>.part": the next save counts on.
    const std::string used = fs::path(memory_test::lastSyncedPartFile()).filename().string();
    const std::size_t end = used.rfind(".part");
    const std::size_t start = used.rfind('.', end - 1) + 1;
    ASSERT_NE(end, std::string::npos);
    const unsigned long count = std::stoul(used.substr(start, end - start));
    std::vector<fs::path> taken;
    for (unsigned long next = count + 1; next <= count + 3; ++next) {
        taken.push_back(path(used.substr(0, start) + std::to_string(next) + ".part"));
        put(taken.back(), "someone else's");
    }
    ASSERT_FALSE(saveFile(f, Bytes{'2'}));
    EXPECT_EQ(contents(f), "2");
    for (const fs::path& p : taken)
        EXPECT_EQ(contents(p), "someone else's") << p;
    EXPECT_EQ(namesIn(path("")), 1u + taken.size());
}

// An ordinary user's own file in a group of theirs saves by putting a new
// file in its place, which keeps that group; another user's file in that
// group, which the group may write, is written in place, for a new file
// could not be that user's: both stay whole, their owner's, nothing beside.
TEST_F(FileSave, AnOrdinaryUserReplacesTheirOwnAndWritesAnothersInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to other users";
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
    groups.resize(
        static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    gid_t theirs = kNobody;
    for (const gid_t g : groups)
        if (g != kNobody) theirs = g;
    // Without one, this thread alone is given group 0 for the test (the
    // system call itself: the C library's would give every thread it).
    const ThreadGroups restore(groups);
    if (theirs == kNobody) {
        const gid_t root = 0;
        if (::syscall(SYS_setgroups, 1, &root) != 0)
            GTEST_SKIP() << "this thread has no group besides nobody's own to keep, and may "
                            "not take one: "
                         << std::strerror(errno);
        theirs = root;
    }
    ::chmod(path("").c_str(), 0777);
    struct Owner {
        const char* file;
        uid_t owner;
        bool inPlace;
    };
    for (const Owner& o : {Owner{"nobodys.bin", kNobody, false}, Owner{"daemons.bin", 1, true}}) {
        SCOPED_TRACE(o.file);
        const fs::path f = path(o.file);
        put(f, "old");
        ASSERT_EQ(::chown(f.c_str(), o.owner, theirs), 0);
        ASSERT_EQ(::chmod(f.c_str(), 0666), 0);
        const std::size_t names = namesIn(path(""));
        for (const char* data : {"new", "newer"}) {
            const ino_t before = statOf(f).st_ino;
            save_faults::Disarm disarm;
            if (const std::string cannot = save_faults::actAsOrdinaryUser(disarm); !cannot.empty())
                GTEST_SKIP() << cannot;
            const auto error = saveFile(f, [data](const TextSink& sink) { sink(data); });
            disarm();
            ASSERT_FALSE(error) << error->message;
            EXPECT_EQ(contents(f), data);
            EXPECT_EQ(statOf(f).st_ino == before, o.inPlace);
            EXPECT_EQ(statOf(f).st_uid, o.owner);
            EXPECT_EQ(statOf(f).st_gid, theirs);
            EXPECT_EQ(statOf(f).st_mode & 07777, 0666u);
            EXPECT_EQ(namesIn(path("")), names);
        }
    }
}

// Where the system will not give the new file an owner and group, a file
// that has the ones the new file gets anyway (as on a file system whose
// files all have the same) is replaced; another user's file is written in
// place and stays theirs. Where it will, the superuser replaces that too.
TEST_F(FileSave, AnOwnerTheSystemWillNotGiveIsKeptInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to other users";
    const fs::path mine = path("mine.bin");
    const fs::path theirs = path("theirs.bin");
    put(mine, "old");
    put(theirs, "old");
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    const struct stat own = statOf(mine);
    const ino_t theirInode = statOf(theirs).st_ino;
    memory_test::failChownOfPartFiles(true);
    for (const char* data : {"new", "newer"}) {
        SCOPED_TRACE(data);
        const ino_t mineBefore = statOf(mine).st_ino;
        const auto saved = saveFile(mine, [data](const TextSink& sink) { sink(data); });
        const auto inPlace = saveFile(theirs, [data](const TextSink& sink) { sink(data); });
        EXPECT_FALSE(saved) << saved->message;
        EXPECT_EQ(contents(mine), data);
        EXPECT_NE(statOf(mine).st_ino, mineBefore);
        EXPECT_EQ(statOf(mine).st_uid, own.st_uid);
        EXPECT_EQ(statOf(mine).st_gid, own.st_gid);
        EXPECT_FALSE(inPlace) << inPlace->message;
        EXPECT_EQ(contents(theirs), data);
        EXPECT_EQ(statOf(theirs).st_ino, theirInode);
        EXPECT_EQ(statOf(theirs).st_uid, kNobody);
        EXPECT_EQ(statOf(theirs).st_gid, kNobody);
        EXPECT_EQ(namesIn(path("")), 2u);
    }
    memory_test::failChownOfPartFiles(false);
    EXPECT_FALSE(saveFile(theirs, Bytes{'n', 'e', 'w'}));
    EXPECT_NE(statOf(theirs).st_ino, theirInode);
    EXPECT_EQ(statOf(theirs).st_uid, kNobody);
    EXPECT_EQ(statOf(theirs).st_gid, kNobody);
}

// A chain of 40 links is followed to its file, as the system follows one; a
// 41st is refused as a loop, and nothing is written. Readers agree.
TEST_F(FileSave, LinksAreFollowedUpToForty) {
    put(path("file.bin"), "old");
    // link0 -> link1 -> ... -> link40 -> file.bin
    fs::create_symlink("file.bin", path("link40"));
    for (int i = 39; i >= 0; --i)
        fs::create_symlink("link" + std::to_string(i + 1), path("link" + std::to_string(i)));
    const std::size_t names = namesIn(path(""));

    EXPECT_FALSE(saveFile(path("link1"), Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(contents(path("file.bin")), "new");
    EXPECT_TRUE(fs::is_symlink(path("link1")));
    const auto read = readFile(path("link1"));
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read.value(), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(namesIn(path("")), names);

    const auto error = saveFile(path("link0"), Bytes{'4', '1'});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot write \"link0\": Too many levels of symbolic links");
    EXPECT_EQ(contents(path("file.bin")), "new");
    EXPECT_EQ(namesIn(path("")), names);
    const auto loop = readFile(path("link0"));
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error().message, "Cannot open \"link0\": Too many levels of symbolic links");
}

// A named pipe, a link or a folder put in the file's place while the data is
// written (or where there was no file yet) is not replaced: refused with the
// one line, the node kept, nothing beside it.
TEST_F(FileSave, ANodePutInTheFilesPlaceMeanwhileIsKept) {
    const fs::path f = path("image.bin");
    put(path("elsewhere.bin"), "elsewhere");
    struct Case {
        const char* name;
        bool oldFile;
        std::function<void()> make;
        mode_t type;
        const char* why;
    };
    const Case cases[] = {
        {"a pipe over a file", true, [&] { ::mkfifo(f.c_str(), 0644); }, S_IFIFO,
         "not a plain file"},
        {"a pipe where none was", false, [&] { ::mkfifo(f.c_str(), 0644); }, S_IFIFO,
         "not a plain file"},
        {"a link over a file", true, [&] { fs::create_symlink("elsewhere.bin", f); }, S_IFLNK,
         "not a plain file"},
        {"a folder over a file", true, [&] { fs::create_directory(f); }, S_IFDIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            std::error_code ec;
            fs::remove(f, ec);
            if (c.oldFile) put(f, "old");
            const auto error = saveFile(f, [&](const TextSink& sink) {
                sink("new");
                fs::remove(f, ec);
                c.make();
            });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message, std::string("Cannot write \"image.bin\": ") + c.why);
            struct stat st {};
            ASSERT_EQ(::lstat(f.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.type);
            EXPECT_EQ(contents(path("elsewhere.bin")), "elsewhere");
            EXPECT_EQ(namesIn(path("")), 2u);
        }
    }
}

// Whichever way a save ends, its hidden file goes: a producer that throws
// leaves the old file whole and nothing beside it.
TEST_F(FileSave, AProducerThatThrowsLeavesNothingBeside) {
    const fs::path f = path("image.bin");
    put(f, "old");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_THROW(saveFile(f,
                              [](const TextSink& sink) {
                                  sink("new");
                                  throw std::bad_alloc();
                              }),
                     std::bad_alloc);
        EXPECT_EQ(contents(f), "old");
        EXPECT_EQ(namesIn(path("")), 1u);
    }
}

// Another user's file the saver may write, however it is reached: in a
// folder open to all, through a link, with a second name, under the longest
// name the folder takes. Each is written in place, before which its data is
// produced whole, and stays its owner's, with its names; so is the saver's
// own file in a group not theirs. The saver's own file in their own group is
// replaced and stays theirs. In a folder open to all whose files only their
// owners may replace (sticky, as /tmp) another user's file is refused, as
// the system refuses it there, and stays whole.
TEST_F(FileSave, AnotherUsersFileIsWrittenInPlaceHoweverItIsReached) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to other users";
    constexpr uid_t kDaemon = 1;
    struct Place {
        const char* name;
        mode_t folderMode;
        std::string file; // in the folder "real"
        bool throughLink; // saved as "link.bin", which names the file
        bool secondName;  // the file is also "other.bin"
    };
    const std::string longest(NAME_MAX, 'n');
    const Place places[] = {
        {"aFolderOpenToAll", 0777, "theirs.bin", false, false},
        {"aStickyFolder", 01777, "theirs.bin", false, false},
        {"throughALink", 0777, "theirs.bin", true, false},
        {"withASecondName", 0777, "theirs.bin", false, true},
        {"theLongestName", 0777, longest, false, false},
    };
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
    groups.resize(
        static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    if (std::find(groups.begin(), groups.end(), kDaemon) != groups.end())
        GTEST_SKIP() << "the saver would be in daemon's group";
    enum class Saved { Replaced, InPlace, RefusedInASticky };
    struct Owner {
        uid_t owner;
        gid_t group;
        Saved saved;
    };
    const Owner owners[] = {{kDaemon, kDaemon, Saved::RefusedInASticky},
                            {kNobody, kDaemon, Saved::InPlace},
                            {kNobody, kNobody, Saved::Replaced}};
    ::chmod(path("").c_str(), 0777);
    for (const Place& p : places) {
        for (const auto& [owner, group, saved] : owners) {
            SCOPED_TRACE(testing::Message() << p.name << ", " << owner << ":" << group);
            fs::remove_all(path("real"));
            fs::remove(path("link.bin"));
            fs::create_directory(path("real"));
            ASSERT_EQ(::chmod(path("real").c_str(), p.folderMode), 0);
            const fs::path file = path("real") / p.file;
            put(file, "old");
            ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
            if (p.secondName) fs::create_hard_link(file, path("real") / "other.bin");
            if (p.throughLink) fs::create_symlink(file, path("link.bin"));
            const fs::path named = p.throughLink ? path("link.bin") : file;
            const bool sticky = (p.folderMode & S_ISVTX) != 0;
            const bool refused = saved == Saved::RefusedInASticky && sticky;
            const bool inPlace = saved != Saved::Replaced && !refused;
            const std::size_t names = namesIn(path("real"));
            for (const char* data : {"new", "newer", "n"}) {
                SCOPED_TRACE(data);
                const struct stat before = statOf(file);
                save_faults::Disarm disarm;
                if (const std::string cannot = save_faults::actAsOrdinaryUser(disarm);
                    !cannot.empty())
                    GTEST_SKIP() << cannot;
                bool produced = false;
                const auto error = saveFile(named, [&produced, data](const TextSink& sink) {
                    produced = true;
                    sink(data);
                });
                disarm();
                if (refused) {
                    ASSERT_TRUE(error);
                    EXPECT_EQ(error->message, "Cannot write \"" + named.filename().string() +
                                                  "\": Permission denied");
                    EXPECT_FALSE(produced) << "refused only after the data was produced";
                    EXPECT_EQ(contents(file), "old");
                } else {
                    ASSERT_FALSE(error) << error->message;
                    EXPECT_EQ(contents(file), data);
                }
                if (refused || inPlace) {
                    EXPECT_EQ(statOf(file).st_ino, before.st_ino);
                    EXPECT_EQ(statOf(file).st_nlink, before.st_nlink);
                    if (p.secondName) {
                        EXPECT_EQ(contents(path("real") / "other.bin"), contents(file));
                    }
                } else {
                    EXPECT_NE(statOf(file).st_ino, before.st_ino);
                }
                EXPECT_EQ(statOf(file).st_uid, owner);
                EXPECT_EQ(statOf(file).st_gid, group);
                EXPECT_EQ(statOf(file).st_mode & 07777, 0666u);
                EXPECT_EQ(namesIn(path("real")), names);
                if (p.throughLink) {
                    EXPECT_TRUE(fs::is_symlink(path("link.bin")));
                }
            }
        }
        // A new file there is the saver's, as any file they make.
        SCOPED_TRACE(testing::Message() << p.name << ", a new file");
        const fs::path made = path("real") / "new.bin";
        save_faults::Disarm disarm;
        if (const std::string cannot = save_faults::actAsOrdinaryUser(disarm); !cannot.empty())
            GTEST_SKIP() << cannot;
        const auto error = saveFile(made, Bytes{'n', 'e', 'w'});
        disarm();
        ASSERT_FALSE(error) << error->message;
        EXPECT_EQ(contents(made), "new");
        EXPECT_EQ(statOf(made).st_uid, kNobody);
    }
}

// The superuser's save of another user's file in a folder that is sticky and
// writable by all replaces it, as the system lets them, and the file stays
// that user's; the check before a save lets it through. Twice.
TEST_F(FileSave, TheSuperuserReplacesAnotherUsersFileInAStickyFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to other users";
    const fs::path folder = path("sticky");
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const fs::path file = folder / "theirs.bin";
    put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 1, 1), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    for (const char* data : {"new", "newer"}) {
        SCOPED_TRACE(data);
        const ino_t before = statOf(file).st_ino;
        const auto check = checkSaveTarget(file);
        EXPECT_FALSE(check) << check->message;
        const auto error = saveFile(file, [data](const TextSink& sink) { sink(data); });
        ASSERT_FALSE(error) << error->message;
        EXPECT_EQ(contents(file), data);
        EXPECT_NE(statOf(file).st_ino, before);
        EXPECT_EQ(statOf(file).st_uid, 1u);
        EXPECT_EQ(statOf(file).st_gid, 1u);
        EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);
        EXPECT_EQ(namesIn(folder), 1u);
    }
}
