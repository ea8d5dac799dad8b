// A replaced file keeps its access list and extended attributes; where one
// cannot be kept the save is refused and the old file stays. A file written
// in place keeps them as they are.
#include "common/memory/file_io.h"
#include "tests/memory/failing_writes.h"
#include "tests/memory/file_folder.h"
#include "tests/support/save_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kNobody = 65534;

// One entry of an access list as the system stores it: its kind, its
// permissions (4 read, 2 write, 1 execute) and the user or group it names.
struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id = 0xFFFFFFFF; // none
};
constexpr uint16_t kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20;

// The access list's stored bytes: version 2, then each entry, little-endian.
std::string aclBytes(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return bytes;
}

// rw for the owner and for nobody, r for the group, nothing for others.
const std::string kNobodyMayWrite =
    aclBytes({{kOwner, 6}, {kUser, 6, kNobody}, {kOwningGroup, 4}, {kMask, 6}, {kOthers, 0}});
const char* const kAccessList = "system.posix_acl_access";
// A folder's default for new files: nobody may do all, others read.
const std::string kFolderDefault =
    aclBytes({{kOwner, 7}, {kUser, 7, kNobody}, {kOwningGroup, 5}, {kMask, 7}, {kOthers, 5}});
// Any bytes, a zero among them.
const std::string kOrigin("bench 3\0rev B", 13);

using Attributes = std::map<std::string, std::string>;

Attributes attributesOf(const fs::path& p) {
    Attributes all;
    char names[4096];
    const ssize_t n = ::listxattr(p.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < n;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t size = ::getxattr(p.c_str(), name.c_str(), value, sizeof value);
        if (size >= 0) all[name] = std::string(value, static_cast<std::size_t>(size));
    }
    return all;
}

bool setAttribute(const fs::path& p, const char* name, const std::string& value) {
    return ::setxattr(p.c_str(), name, value.data(), value.size(), 0) == 0;
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode;
}

class FileAttributes : public FileFolder {
  protected:
    void TearDown() override {
        memory_test::setAttributesOfPartFiles(memory_test::SettingAttributes::Works);
        memory_test::failChmodOfPartFiles(false);
        memory_test::failListingAttributes(false);
        memory_test::withoutAttributes(false);
        memory_test::failRemovingAttributesOfPartFiles(false);
    }
    std::size_t namesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path("")), fs::directory_iterator()));
    }
    // A refused save left the file as it was, and nothing beside it.
    void expectKept(const fs::path& f, const std::string& text, const Attributes& before,
                    mode_t mode) const {
        EXPECT_EQ(contents(f), text);
        EXPECT_EQ(attributesOf(f), before);
        EXPECT_EQ(modeOf(f), mode);
        EXPECT_EQ(namesInFolder(), 1u);
    }
    // A file with an access list that lets nobody write, and an attribute of
    // the user's; empty, or why the file system here cannot hold them.
    std::string makeFileWithAccessList(const fs::path& f) {
        put(f, "old");
        ::chmod(f.c_str(), 0640);
        if (!setAttribute(f, kAccessList, kNobodyMayWrite))
            return std::string("no access lists here: ") + std::strerror(errno);
        if (!setAttribute(f, "user.origin", kOrigin))
            return std::string("no user attributes here: ") + std::strerror(errno);
        return {};
    }
    // A plain file `f` (0644) without an access list, in a folder whose
    // default hands new files one; empty, or why the file system here
    // cannot hold it.
    std::string makeFolderWithDefaultList(const fs::path& folder, const fs::path& f) {
        fs::create_directory(folder);
        put(f, "old");
        ::chmod(f.c_str(), 0644);
        if (!setAttribute(folder, "system.posix_acl_default", kFolderDefault))
            return std::string("no access lists here: ") + std::strerror(errno);
        return {};
    }
};

} // namespace

// Both kept byte for byte, the permissions as before (the group bits the
// list's mask), through every writer, twice: the named user may still write,
// though not replace the file, which would then be theirs.
TEST_F(FileAttributes, AReplacedFileKeepsItsAccessListAndAttributes) {
    const fs::path f = path("listed.bin");
    if (const std::string cannot = makeFileWithAccessList(f); !cannot.empty())
        GTEST_SKIP() << cannot;
    const Attributes before = attributesOf(f);
    ASSERT_EQ(before.at(kAccessList), kNobodyMayWrite);
    ASSERT_EQ(before.at("user.origin"), kOrigin);
    const mode_t mode = modeOf(f);
    ASSERT_EQ(mode & 07777, 0660u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_FALSE(saveFile(f, Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(contents(f), "new");
        EXPECT_EQ(attributesOf(f), before);
        EXPECT_EQ(modeOf(f), mode);
        ASSERT_FALSE(saveHex(f, Bytes(16, 0)));
        EXPECT_EQ(attributesOf(f), before);
        EXPECT_EQ(modeOf(f), mode);
        ASSERT_FALSE(saveFile(f, [](const TextSink& sink) { sink("text"); }));
        EXPECT_EQ(attributesOf(f), before);
        EXPECT_EQ(modeOf(f), mode);
        EXPECT_EQ(namesInFolder(), 1u);
    }
    // The access list still does what it did: nobody, named in it, may
    // write.
    ::chmod(path("").c_str(), 0777);
    save_faults::Disarm disarm;
    if (const std::string cannot = save_faults::actAsOrdinaryUser(disarm); !cannot.empty())
        GTEST_SKIP() << cannot;
    EXPECT_EQ(::faccessat(AT_FDCWD, f.c_str(), W_OK, AT_EACCESS), 0);
    // Nobody's save, in a folder open to all, writes the file in place: a
    // new file could not be the owner's. It stays the owner's, with its list
    // and attribute.
    struct stat old {};
    ::stat(f.c_str(), &old);
    const auto error = saveFile(f, Bytes{'b', 'y', ' ', 'n'});
    disarm();
    EXPECT_FALSE(error) << error->message;
    expectKept(f, "by n", before, mode);
    struct stat now {};
    ::stat(f.c_str(), &now);
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
}

// A file without an access list gets none from its folder's default for new
// files: the replaced file is as open as it was; a new file takes the
// folder's default as ever.
TEST_F(FileAttributes, AReplacedFileTakesNoAccessListFromItsFolder) {
    const fs::path folder = path("shared");
    const fs::path f = folder / "plain.bin";
    if (const std::string cannot = makeFolderWithDefaultList(folder, f); !cannot.empty())
        GTEST_SKIP() << cannot;
    ASSERT_FALSE(saveFile(f, Bytes{'n'}));
    EXPECT_EQ(attributesOf(f).count(kAccessList), 0u);
    EXPECT_EQ(modeOf(f) & 07777, 0644u);
    ASSERT_FALSE(saveFile(folder / "new.bin", Bytes{'n'}));
    EXPECT_EQ(attributesOf(folder / "new.bin").count(kAccessList), 1u);
}

// What the system will not carry over is named, the old file kept whole with
// its attributes, nothing beside it; twice in a row. The check before a save
// says the same where it can tell.
TEST_F(FileAttributes, AnAttributeThatCannotBeKeptRefusesTheSave) {
    const fs::path f = path("listed.bin");
    if (const std::string cannot = makeFileWithAccessList(f); !cannot.empty())
        GTEST_SKIP() << cannot;
    struct Case {
        const char* remove; // leaving one attribute, for a message of its own
        const char* why;
    };
    for (const Case& c :
         {Case{"user.origin", "its access list cannot be kept (Operation not permitted)"},
          Case{kAccessList, "its attribute \"user.origin\" cannot be kept (Operation not "
                            "permitted)"}}) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(makeFileWithAccessList(f).empty());
        ASSERT_EQ(::removexattr(f.c_str(), c.remove), 0);
        const Attributes attributes = attributesOf(f);
        const mode_t mode = modeOf(f);
        struct stat old {};
        ::stat(f.c_str(), &old);
        memory_test::setAttributesOfPartFiles(memory_test::SettingAttributes::Fails);
        for (int round = 0; round < 2; ++round) {
            const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind, ErrorKind::Io);
            EXPECT_EQ(error->message, std::string("Cannot write \"listed.bin\": ") + c.why);
            EXPECT_EQ(contents(f), "old");
            EXPECT_EQ(attributesOf(f), attributes);
            EXPECT_EQ(modeOf(f), mode);
            struct stat now {};
            ::stat(f.c_str(), &now);
            EXPECT_EQ(now.st_ino, old.st_ino);
            EXPECT_EQ(namesInFolder(), 1u);
        }
        memory_test::setAttributesOfPartFiles(memory_test::SettingAttributes::Works);
        ASSERT_EQ(::unlink(f.c_str()), 0);
    }
}

// Attributes the system cannot list cannot be kept: the save is refused
// before anything is written (the access list would be lost), the old file
// kept with them, nothing beside it; the check before a save says the same.
TEST_F(FileAttributes, AttributesThatCannotBeListedRefuseTheSave) {
    const fs::path f = path("listed.bin");
    if (const std::string cannot = makeFileWithAccessList(f); !cannot.empty())
        GTEST_SKIP() << cannot;
    const Attributes before = attributesOf(f);
    const mode_t mode = modeOf(f);
    const std::string message =
        "Cannot write \"listed.bin\": its extended attributes cannot be kept (Input/output "
        "error)";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        memory_test::failListingAttributes(true);
        const auto check = checkSaveTarget(f);
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        memory_test::failListingAttributes(false);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, ErrorKind::Io);
        EXPECT_EQ(error->message, message);
        ASSERT_TRUE(check);
        EXPECT_EQ(check->message, message);
        expectKept(f, "old", before, mode);
    }
}

// A file system without extended attributes has none to keep: a file there
// is replaced, and a new one made, as anywhere else, twice in a row, with
// the old file's mode.
TEST_F(FileAttributes, AFileSystemWithoutAttributesSavesAsBefore) {
    const fs::path f = path("plain.bin");
    put(f, "old");
    ::chmod(f.c_str(), 0640);
    memory_test::withoutAttributes(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(checkSaveTarget(f));
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        EXPECT_FALSE(error) << error->message;
        EXPECT_EQ(contents(f), "new");
        const auto hex = saveHex(f, Bytes(16, 0));
        EXPECT_FALSE(hex) << hex->message;
        EXPECT_EQ(modeOf(f) & 07777, 0640u);
        EXPECT_EQ(namesInFolder(), 1u);
    }
    const auto made = saveFile(path("new.bin"), Bytes{'n'});
    memory_test::withoutAttributes(false);
    EXPECT_FALSE(made) << made->message;
    EXPECT_EQ(contents(path("new.bin")), "n");
    EXPECT_EQ(namesInFolder(), 2u);
}

// The access list a folder's default hands the new file, where the old file
// had none, cannot be taken off again: the save is refused rather than
// leave the file open to whom the list names, the old file kept as it was
// (without a list), nothing beside it.
TEST_F(FileAttributes, AFoldersAccessListThatCannotBeRemovedRefusesTheSave) {
    const fs::path folder = path("shared");
    const fs::path f = folder / "plain.bin";
    if (const std::string cannot = makeFolderWithDefaultList(folder, f); !cannot.empty())
        GTEST_SKIP() << cannot;
    const Attributes before = attributesOf(f);
    ASSERT_EQ(before.count(kAccessList), 0u);
    memory_test::failRemovingAttributesOfPartFiles(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message,
                  "Cannot write \"plain.bin\": its access list cannot be kept (Operation not "
                  "permitted)");
        EXPECT_EQ(contents(f), "old");
        EXPECT_EQ(attributesOf(f), before);
        EXPECT_EQ(modeOf(f) & 07777, 0644u);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

// A file system without access lists (as some that FUSE mounts for all
// users with one owner) answers the removal of a list that is not there with
// EPERM to all but that owner: there is nothing to remove, so the save goes
// ahead, twice in a row, and the file gets no list.
TEST_F(FileAttributes, ARemovalRefusedWhereThereIsNoListSaves) {
    const fs::path f = path("plain.bin");
    put(f, "old");
    ::chmod(f.c_str(), 0644);
    memory_test::failRemovingAttributesOfPartFiles(true);
    for (const char* data : {"new", "newer"}) {
        SCOPED_TRACE(data);
        const auto error = saveFile(f, [data](const TextSink& sink) { sink(data); });
        EXPECT_FALSE(error) << error->message;
        EXPECT_EQ(contents(f), data);
        EXPECT_EQ(attributesOf(f).count(kAccessList), 0u);
        EXPECT_EQ(modeOf(f) & 07777, 0644u);
        EXPECT_EQ(namesInFolder(), 1u);
    }
}

// Refused, but the new file holds the value all the same (as a label the
// system gives every new file): kept, so the save goes ahead.
TEST_F(FileAttributes, AnAttributeTheNewFileHoldsAlreadyIsKept) {
    const fs::path f = path("listed.bin");
    if (const std::string cannot = makeFileWithAccessList(f); !cannot.empty())
        GTEST_SKIP() << cannot;
    const Attributes before = attributesOf(f);
    memory_test::setAttributesOfPartFiles(memory_test::SettingAttributes::FailsButHolds);
    EXPECT_FALSE(saveFile(f, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(contents(f), "new");
    EXPECT_EQ(attributesOf(f), before);
}

// An ordinary user who may write a file but not read it cannot read its
// attributes to keep them: refused before anything is written.
TEST_F(FileAttributes, AnAttributeTheUserCannotReadRefusesTheSave) {
    const fs::path f = path("write-only.bin");
    put(f, "old");
    if (!setAttribute(f, "user.origin", kOrigin))
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make the file another user's";
    ASSERT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0200), 0);
    save_faults::openToOthers(dir.path());
    const std::string message =
        "Cannot write \"write-only.bin\": its attribute \"user.origin\" cannot be kept "
        "(Permission denied)";
    for (int round = 0; round < 2; ++round) {
        save_faults::Disarm disarm;
        if (const std::string cannot = save_faults::actAsOrdinaryUser(disarm); !cannot.empty())
            GTEST_SKIP() << cannot;
        const auto check = checkSaveTarget(f);
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        disarm();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, ErrorKind::Io);
        EXPECT_EQ(error->message, message);
        ASSERT_TRUE(check);
        EXPECT_EQ(check->message, message);
        EXPECT_EQ(contents(f), "old");
        EXPECT_EQ(attributesOf(f).at("user.origin"), kOrigin);
        EXPECT_EQ(namesInFolder(), 1u);
    }
}

namespace {

// The hidden file a save is writing into `folder` now.
fs::path hiddenFileIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".part")) return entry.path();
    return {};
}

// Whether an ordinary user could open `file` for reading or for writing.
bool othersReach(const fs::path& file) {
    save_faults::Disarm disarm;
    EXPECT_EQ(save_faults::actAsOrdinaryUser(disarm), "");
    const bool reach = ::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0 ||
                       ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
    disarm();
    return reach;
}

} // namespace

// While the data is written the file that is to replace another is its
// user's alone: no named user of the old file's access list, no group, no
// other user and no named user of the folder's default may open it (and
// keep it open to read or change the data later). In place, it is as open
// as the old file was; a new file is made as any new file.
TEST_F(FileAttributes, TheNewFileIsTheUsersAloneWhileItsDataIsWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can take another user's place";
    save_faults::openToOthers(dir.path());
    const fs::path listed = path("listed.bin");
    if (const std::string cannot = makeFileWithAccessList(listed); !cannot.empty())
        GTEST_SKIP() << cannot;
    const fs::path shared = path("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0755);
    ASSERT_TRUE(setAttribute(shared, "system.posix_acl_default", kFolderDefault));
    const fs::path plain = shared / "plain.bin";
    put(plain, "old");
    ::chmod(plain.c_str(), 0644);
    ASSERT_EQ(attributesOf(plain).count(kAccessList), 1u);
    ASSERT_EQ(::removexattr(plain.c_str(), kAccessList), 0);
    ::chmod(plain.c_str(), 0644);

    for (const fs::path& f : {listed, plain}) {
        SCOPED_TRACE(f.filename().string());
        const Attributes before = attributesOf(f);
        const mode_t mode = modeOf(f);
        ASSERT_TRUE(othersReach(f));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            bool looked = false;
            const auto error = saveFile(f, [&](const TextSink& sink) {
                sink("new ");
                const fs::path hidden = hiddenFileIn(f.parent_path());
                ASSERT_FALSE(hidden.empty());
                EXPECT_EQ(modeOf(hidden) & 077, 0u);
                EXPECT_FALSE(othersReach(hidden));
                looked = true;
                sink("data");
            });
            EXPECT_FALSE(error) << error->message;
            EXPECT_TRUE(looked);
            EXPECT_EQ(memory_test::lastPartFileCreateMode(), 0600u);
            EXPECT_EQ(contents(f), "new data");
            EXPECT_EQ(attributesOf(f), before);
            EXPECT_EQ(modeOf(f), mode);
            EXPECT_TRUE(othersReach(f));
        }
    }
    ASSERT_FALSE(saveFile(shared / "new.bin", Bytes{'n'}));
    EXPECT_EQ(memory_test::lastPartFileCreateMode(), 0666u);
    EXPECT_EQ(attributesOf(shared / "new.bin").count(kAccessList), 1u);
}

// Where the system will not set the old file's mode on the new one, the save
// is refused rather than leave it less or more open than it was, the old
// file kept and nothing beside it; a file system that gives every file the
// old one's mode anyway saves.
TEST_F(FileAttributes, AModeThatCannotBeKeptRefusesTheSave) {
    const fs::path f = path("image.bin");
    put(f, "old");
    ::chmod(f.c_str(), 0644);
    memory_test::failChmodOfPartFiles(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message, "Cannot write \"image.bin\": Operation not permitted");
        EXPECT_EQ(contents(f), "old");
        EXPECT_EQ(modeOf(f) & 07777, 0644u);
        EXPECT_EQ(namesInFolder(), 1u);
    }
    ::chmod(f.c_str(), 0600);
    const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
    memory_test::failChmodOfPartFiles(false);
    EXPECT_FALSE(error) << error->message;
    EXPECT_EQ(contents(f), "new");
    EXPECT_EQ(modeOf(f) & 07777, 0600u);
}
