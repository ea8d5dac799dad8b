// A replaced file keeps its access list and extended attributes; where one
// cannot be kept the save is refused and the old file stays.
#include "common/memory/file_io.h"
#include "tests/memory/failing_writes.h"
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

class FileAttributes : public ::testing::Test {
  protected:
    void TearDown() override {
        memory_test::setAttributesOfPartFiles(memory_test::SettingAttributes::Works);
    }
    fs::path path(const char* name) const { return fs::path(dir.path().toStdString()) / name; }
    static void put(const fs::path& p, const std::string& data) {
        std::ofstream(p, std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t namesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path("")), fs::directory_iterator()));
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
    QTemporaryDir dir;
};

} // namespace

// Both kept byte for byte, the permissions as before (the group bits the
// list's mask), through every writer, twice: the named user may still write.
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
    // And nobody's own save keeps it too, in a folder open to all.
    const auto error = saveFile(f, Bytes{'b', 'y', ' ', 'n'});
    disarm();
    EXPECT_FALSE(error) << error->message;
    EXPECT_EQ(contents(f), "by n");
    EXPECT_EQ(attributesOf(f), before);
    EXPECT_EQ(modeOf(f) & 07777, mode & 07777);
}

// A file without an access list gets none from its folder's default for new
// files: the replaced file is as open as it was; a new file takes the
// folder's default as ever.
TEST_F(FileAttributes, AReplacedFileTakesNoAccessListFromItsFolder) {
    const fs::path folder = path("shared");
    fs::create_directory(folder);
    const fs::path f = folder / "plain.bin";
    put(f, "old");
    ::chmod(f.c_str(), 0644);
    const std::string folderDefault =
        aclBytes({{kOwner, 7}, {kUser, 7, kNobody}, {kOwningGroup, 5}, {kMask, 7}, {kOthers, 5}});
    if (!setAttribute(folder, "system.posix_acl_default", folderDefault))
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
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
