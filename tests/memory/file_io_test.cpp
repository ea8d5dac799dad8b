// Reading only reads, piece by piece; saving replaces a file only when the write
// succeeded.
#include "common/memory/file_io.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <sys/stat.h>

using namespace memfile;
namespace fs = std::filesystem;

namespace {

class FileIo : public ::testing::Test {
  protected:
    fs::path path(const char* name) const { return fs::path(dir.path().toStdString()) / name; }
    static void put(const fs::path& p, const std::string& data) {
        std::ofstream(p, std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    QTemporaryDir dir;
};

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
