// Reading only reads; saving replaces a file only when the write succeeded.
#include "common/memory/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace memfile;

TEST(FileIo, ReadsWholeOrUpToALimitAndNeverWrites) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const auto all = readFile(path);
    ASSERT_TRUE(all) << all.error().message;
    EXPECT_EQ(all.value().size(), 10u);
    const auto head = readFile(path, 4);
    ASSERT_TRUE(head);
    EXPECT_EQ(head.value(), (Bytes{'0', '1', '2', '3'}));
}

TEST(FileIo, MissingFileIsAnIoError) {
    const auto r = readFile("/nonexistent/dir/file.hex");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Io);
    EXPECT_NE(r.error().message.find("file.hex"), std::string::npos);
}

TEST(FileIo, SaveReplacesAndAFailedSaveLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    EXPECT_FALSE(saveFile(path, Bytes(8192, 1)));
    EXPECT_FALSE(saveFile(path, Bytes(4096, 2)));
    EXPECT_EQ(QFileInfo(path).size(), 4096);

    const QString bad = dir.filePath("no/such/dir/out.bin");
    const auto error = saveFile(bad, Bytes(16, 0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ErrorKind::Io);
    EXPECT_FALSE(QFileInfo::exists(bad));
}
