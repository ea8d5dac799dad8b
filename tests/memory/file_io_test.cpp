// Reading only reads, piece by piece; saving replaces a file only when the write
// succeeded.
#include "common/memory/file_io.h"
#include "common/memory/qt_path.h"
#include "tests/memory/failing_writes.h"
#include "tests/memory/file_folder.h"
#include "tests/support/save_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

// The file layer on files in a folder of the test's own.
class FileIo : public FileFolder {};

} // namespace

TEST_F(FileIo, ReadsWholeOrUpToALimitAndNeverWrites) {
    const fs::path f = path("f.bin");
    put(f, "0123456789");
    fs::permissions(f, fs::perms::owner_read);
    const auto all = readFile(f);
    ASSERT_TRUE(all) << all.error().message;
    EXPECT_EQ(all.value().size(), 10u);
    const auto head = readFile(f, 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(head.value(), (Bytes{'0', '1', '2', '3'}));
    EXPECT_EQ(contents(f), "0123456789");
}

TEST_F(FileIo, AFileLargerThanAPieceReadsWhole) {
    std::string data(700 * 1024, '\0');
    std::mt19937 gen(3);
    for (char& c : data)
        c = static_cast<char>(gen());
    put(path("big.bin"), data);
    const auto all = readFile(path("big.bin"));
    ASSERT_TRUE(all) << all.error().message;
    EXPECT_EQ(std::string(all.value().begin(), all.value().end()), data);
    const auto part = readFile(path("big.bin"), 300 * 1024 + 5);
    ASSERT_TRUE(part);
    EXPECT_EQ(std::string(part.value().begin(), part.value().end()),
              data.substr(0, 300 * 1024 + 5));
}

TEST_F(FileIo, AMissingFileCannotBeOpened) {
    const auto r = readFile("/nonexistent/dir/file.hex");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Open);
    EXPECT_NE(r.error().message.find("file.hex"), std::string::npos);
    const auto hex = loadHex("/nonexistent/dir/file.hex", 16);
    ASSERT_FALSE(hex);
    EXPECT_EQ(hex.error().kind, ErrorKind::Open);
}

// A HEX text several reads long, with lines split between reads.
TEST_F(FileIo, AHexFileLongerThanAPieceLoadsWhole) {
    Bytes image(1 << 20);
    std::mt19937 gen(5);
    for (auto& b : image)
        b = static_cast<uint8_t>(gen());
    ASSERT_FALSE(saveHex(path("image.hex"), image));
    EXPECT_EQ(contents(path("image.hex")), writeHex(image));
    const auto r = loadHex(path("image.hex"), image.size());
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value(), image);
}

TEST_F(FileIo, SaveReplacesAndKeepsThePermissions) {
    const fs::path f = path("out.bin");
    EXPECT_FALSE(saveFile(f, Bytes(8192, 1)));
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(saveFile(f, Bytes(4096, 2)));
    EXPECT_EQ(fs::file_size(f), 4096u);
    EXPECT_EQ(contents(f), std::string(4096, '\2'));
    EXPECT_EQ(fs::status(f).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1);
}

TEST_F(FileIo, SavingThroughALinkReplacesTheFileItNames) {
    put(path("real.hex"), "old");
    fs::create_symlink(path("real.hex"), path("link.hex"));
    EXPECT_FALSE(saveFile(path("link.hex"), Bytes{'n', 'e', 'w'}));
    EXPECT_TRUE(fs::is_symlink(path("link.hex")));
    EXPECT_EQ(contents(path("real.hex")), "new");
}

TEST_F(FileIo, AFailedSaveLeavesNothingBehind) {
    put(path("file"), "x");
    const fs::path bad = path("file") / "out.bin"; // a file is no folder
    const auto error = saveFile(bad, Bytes(16, 0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::Io);
    EXPECT_NE(error->message.find("out.bin"), std::string::npos);
    EXPECT_EQ(contents(path("file")), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1);
}

TEST_F(FileIo, AStreamedSaveIsItsPiecesInOrder) {
    EXPECT_FALSE(saveFile(path("t.txt"), [](const TextSink& sink) {
        sink("one,");
        sink("");
        sink("two");
    }));
    EXPECT_EQ(contents(path("t.txt")), "one,two");
}

// ---- What a save refuses, and what it writes where

namespace {

std::string why(const std::optional<Error>& error) {
    if (!error) return "(saved)";
    const std::size_t colon = error->message.rfind(": ");
    return colon == std::string::npos ? error->message : error->message.substr(colon + 2);
}

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

// A read-only file is kept whole, also for the superuser the system would let
// write it: same bytes, same file, nothing beside it.
TEST_F(FileIo, AReadOnlyFileIsRefusedAndKept) {
    const fs::path f = path("kept.hex");
    put(f, "old");
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const save_faults::OnDisk before = save_faults::onDisk(q(f));
    for (int round = 0; round < 2; ++round) {
        const auto error = saveFile(f, Bytes{'n', 'e', 'w'});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, ErrorKind::Io);
        EXPECT_EQ(error->message, "Cannot write \"kept.hex\": Permission denied");
        EXPECT_EQ(save_faults::onDisk(q(f)), before);
    }
    // Through a link the file it names is asked.
    fs::create_symlink(f, path("link.hex"));
    EXPECT_EQ(why(saveFile(path("link.hex"), Bytes{'n'})), "Permission denied");
    EXPECT_EQ(save_faults::onDisk(q(f)).bytes, "old");
}

// A row's file made in a folder open to others; a row that cannot be made
// here is skipped.
class SaveFaults : public FileIo, public ::testing::WithParamInterface<save_faults::SaveFault> {
  protected:
    void SetUp() override {
        if (const std::string cannot = save_faults::cannotMake(GetParam()); !cannot.empty())
            GTEST_SKIP() << cannot;
        save_faults::openToOthers(dir.path());
        GetParam().prepare(target, "old");
    }
    const QString target = dir.filePath("folder/file.bin");
};

// Each fault is refused as the user meets it, twice in a row, and leaves the
// old file as it was (the same file, nothing beside it).
TEST_P(SaveFaults, AreRefusedAndLeaveAll) {
    const save_faults::SaveFault& fault = GetParam();
    const save_faults::OnDisk before = save_faults::onDisk(target);
    for (int round = 0; round < 2; ++round) {
        save_faults::Disarm disarm;
        ASSERT_EQ(fault.arm(disarm), "");
        const auto error = saveFile(pathOf(target), Bytes(64, 1));
        disarm();
        ASSERT_TRUE(error);
        EXPECT_EQ(QString::fromStdString(error->message),
                  save_faults::cannotWrite(target, fault.why));
        EXPECT_EQ(save_faults::onDisk(target), before);
    }
    fault.restore(target);
    EXPECT_FALSE(saveFile(pathOf(target), Bytes(64, 1)));
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaults, ::testing::ValuesIn(save_faults::saveFaults()),
                         [](const auto& info) { return std::string(info.param.name); });

class KeptSaves : public SaveFaults {};

// Each row saves, twice in a row and once more shorter, and keeps who may
// use the file: its owner, group, mode, access list, attribute and names,
// its owner still reading it, nothing beside; a file a new one could not
// take the place of is written in place, any other is replaced.
TEST_P(KeptSaves, KeepWhoMayUseTheFile) {
    const save_faults::SaveFault& row = GetParam();
    const save_faults::OnDisk before = save_faults::onDisk(target);
    for (const char* data : {"new", "newer", "n"}) {
        const unsigned long long inode = save_faults::onDisk(target).inode;
        save_faults::Disarm disarm;
        ASSERT_EQ(row.arm(disarm), "");
        const auto error = saveFile(pathOf(target), Bytes(data, data + std::strlen(data)));
        disarm();
        save_faults::expectInPlace(target, inode, row.inPlace);
        EXPECT_FALSE(error) << error->message;
        EXPECT_EQ(save_faults::onDisk(target).bytes, data);
        save_faults::expectWhoMayUseKept(target, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, KeptSaves, ::testing::ValuesIn(save_faults::attributeRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Replacing a file keeps its owner and group: the superuser may give the new
// file another user's (an ordinary user's save that cannot is refused).
TEST_F(FileIo, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file another user's";
    const fs::path f = path("theirs.bin");
    put(f, "old");
    ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(saveFile(f, Bytes(16, 3)));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(contents(f), std::string(16, '\3'));
}

// The data reaches the disk before the new file takes the name: when the
// disk refuses it, the old file stays.
TEST_F(FileIo, ASyncThatFailsKeepsTheOldFile) {
    const fs::path f = path("synced.bin");
    put(f, "old");
    memory_test::failSyncingPartFiles(true);
    const auto error = saveFile(f, Bytes(4096, 1));
    memory_test::failSyncingPartFiles(false);
    EXPECT_EQ(why(error), "Input/output error");
    EXPECT_EQ(contents(f), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1);
}

// Every name the folder takes can be saved, up to its longest, in one or
// more bytes a character; a longer one is refused and leaves nothing.
TEST_F(FileIo, EveryNameTheFolderTakesSaves) {
    const long most = ::pathconf(dir.path().toLocal8Bit().constData(), _PC_NAME_MAX);
    ASSERT_GE(most, 255);
    std::vector<std::string> names;
    for (const std::size_t length : {5u, 200u, 240u, 241u, 242u, 250u, 254u, 255u})
        names.push_back(std::string(length - 4, 'n') + ".hex");
    std::string accents;
    while (accents.size() + 2 <= 255)
        accents += "\xC3\xA9"; // é, two bytes
    names.push_back(accents);
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        put(path(name.c_str()), "old");
        EXPECT_FALSE(saveFile(path(name.c_str()), Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(contents(path(name.c_str())), "new");
        fs::remove(path(name.c_str()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 0);
    const std::string tooLong(static_cast<std::size_t>(most) + 1, 'n');
    EXPECT_EQ(why(saveFile(path(tooLong.c_str()), Bytes{'x'})), "File name too long");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 0);
}

// The new file is written beside the target, under a hidden name that
// begins with the target's own, cut where it would be too long for the
// folder, and never inside a character.
TEST_F(FileIo, TheHiddenFileLiesBesideTheTarget) {
    std::string accents;
    while (accents.size() + 2 <= 255)
        accents += "\xC3\xA9"; // é, two bytes
    for (const std::string& name :
         {std::string("image.hex"), std::string(255, 'n'), accents, "n" + accents.substr(0, 252)}) {
        SCOPED_TRACE(name.size());
        ASSERT_FALSE(saveFile(path(name.c_str()), Bytes{'n', 'e', 'w'}));
        const fs::path hidden = memory_test::lastSyncedPartFile();
        EXPECT_EQ(hidden.parent_path(), fs::canonical(path("")));
        const std::string hiddenName = hidden.filename().string();
        EXPECT_LE(hiddenName.size(), 255u);
        ASSERT_GT(hiddenName.size(), 1u);
        EXPECT_EQ(hiddenName[0], '.');
        // "." + what is kept of the name + "." + number + "." + number + ".part"
        std::string kept = hiddenName.substr(1, hiddenName.size() - 1 - 5);
        for (int dots = 0; dots < 2; ++dots)
            kept.resize(kept.rfind('.'));
        EXPECT_GE(kept.size(), std::min<std::size_t>(name.size(), 200));
        EXPECT_TRUE(name.starts_with(kept));
        const QByteArray bytes = QByteArray::fromStdString(hiddenName);
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "not whole characters";
        fs::remove(path(name.c_str()));
    }
}

// Links are followed to the file they name at last, which is replaced in its
// own folder; the links stay links. A link to no file yet makes that file.
TEST_F(FileIo, LinksAreFollowedToTheirFile) {
    fs::create_directory(path("real"));
    fs::create_directory(path("links"));
    put(path("real") / "file.bin", "old");
    fs::create_symlink("../real/file.bin", path("links") / "first");
    fs::create_symlink("first", path("links") / "second");
    EXPECT_FALSE(saveFile(path("links") / "second", Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(contents(path("real") / "file.bin"), "new");
    EXPECT_TRUE(fs::is_symlink(path("links") / "first"));
    EXPECT_TRUE(fs::is_symlink(path("links") / "second"));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("links")), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 1);

    fs::create_symlink("../real/new.bin", path("links") / "dangling");
    EXPECT_FALSE(saveFile(path("links") / "dangling", Bytes{'m'}));
    EXPECT_EQ(contents(path("real") / "new.bin"), "m");
    EXPECT_TRUE(fs::is_symlink(path("links") / "dangling"));
}

// A link that loops is named for what it is, and nothing is written, neither
// beside it nor in the current folder.
TEST_F(FileIo, ALoopingLinkIsRefusedAndWritesNothing) {
    fs::create_directory(path("links"));
    fs::create_symlink("b.hex", path("links") / "a.hex");
    fs::create_symlink("a.hex", path("links") / "b.hex");
    fs::create_symlink("self.hex", path("links") / "self.hex");
    fs::create_directory(path("current"));
    const fs::path was = fs::current_path();
    fs::current_path(path("current"));
    const auto error = saveFile(path("links") / "a.hex", Bytes{'x'});
    const auto self = saveFile(path("links") / "self.hex", Bytes{'x'});
    fs::current_path(was);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Cannot write \"a.hex\": Too many levels of symbolic links");
    EXPECT_EQ(why(self), "Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_empty(path("current")));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("links")), fs::directory_iterator()), 3);
}

// A folder where the file should be is not written into.
TEST_F(FileIo, AFolderInTheFilesPlaceIsRefusedBeforeWriting) {
    fs::create_directory(path("image.bin"));
    EXPECT_EQ(why(saveFile(path("image.bin"), Bytes(16, 0))), "Is a directory");
    EXPECT_TRUE(fs::is_empty(path("image.bin")));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator()), 1);
}

// A plain file opens for reading, blocking as any other descriptor; a name
// that does not exist says so.
TEST_F(FileIo, APlainFileOpensBlocking) {
    put(path("plain.bin"), "data");
    fs::create_symlink("plain.bin", path("link.bin"));
    for (const char* name : {"plain.bin", "link.bin"}) {
        const Result<int> r = openPlainFile(path(name));
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(::fcntl(r.value(), F_GETFL) & O_NONBLOCK, 0);
        char buffer[8] = {};
        EXPECT_EQ(::read(r.value(), buffer, sizeof buffer), 4);
        EXPECT_EQ(std::string(buffer), "data");
        ::close(r.value());
    }
    const Result<int> missing = openPlainFile(path("missing.bin"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Open);
    EXPECT_EQ(missing.error().message, "Cannot open \"missing.bin\": No such file or directory");
}

// The checks before a save give what the save gives, and write nothing.
TEST_F(FileIo, CheckingASaveTargetAnswersAsTheSave) {
    put(path("plain.bin"), "old");
    put(path("kept.bin"), "old");
    fs::permissions(path("kept.bin"), fs::perms::owner_read);
    fs::create_symlink("self.bin", path("self.bin"));
    fs::create_directory(path("folder.bin"));
    for (const char* name : {"plain.bin", "new.bin", "kept.bin", "self.bin", "folder.bin"}) {
        // plain.bin is saved first, and holds "n" after.
        SCOPED_TRACE(name);
        const auto before = std::distance(fs::directory_iterator(path("")), {});
        const std::optional<Error> check = checkSaveTarget(path(name));
        EXPECT_EQ(std::distance(fs::directory_iterator(path("")), {}), before);
        EXPECT_EQ(contents(path("plain.bin")), name == std::string("plain.bin") ? "old" : "n");
        const std::optional<Error> save = saveFile(path(name), Bytes{'n'});
        ASSERT_EQ(check.has_value(), save.has_value());
        if (check) {
            EXPECT_EQ(check->kind, save->kind);
            EXPECT_EQ(check->message, save->message);
        }
    }
    EXPECT_EQ(why(checkSaveTarget(path("kept.bin"))), "Permission denied");
    EXPECT_EQ(why(checkSaveTarget(path("self.bin"))), "Too many levels of symbolic links");
    EXPECT_EQ(why(checkSaveTarget(path("folder.bin"))), "Is a directory");
}
