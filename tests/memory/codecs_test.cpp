// The file codecs over byte buffers: exact output of the writers, round trips,
// and the malformed files every reader must refuse.
#include "common/memory/hex_text.h"
#include "common/memory/image_codecs.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>

using namespace memfile;

namespace {

// Seeded, so each seed gives the same image on every run. Each byte is the low eight bits of one
// draw.
Bytes randomImage(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(size);
    for (auto& x : b)
        x = static_cast<uint8_t>(gen());
    return b;
}

// A record line built independently of the writer: checksum = two's complement
// of the byte sum.
std::string record(uint8_t type, uint16_t address, const Bytes& data) {
    // The bytes are the count, the address high byte then low byte, the type, then the data, all
    // of which the checksum covers.
    Bytes all{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
              static_cast<uint8_t>(address & 0xFF), type};
    all.insert(all.end(), data.begin(), data.end());
    const unsigned sum = std::accumulate(all.begin(), all.end(), 0u);
    std::string line = ":";
    for (uint8_t b : all)
        line += hexByte(b);
    // Only the low byte of the sum matters. For the end record, 00+00+00+01 = 1 and 0x100-1 =
    // 0xFF. A low byte of 0 gives 0x100, which the cast turns into 0x00.
    return line + hexByte(static_cast<uint8_t>(0x100 - (sum & 0xFF))) + "\r\n";
}

// The end record: type 01 with no data, and a checksum of FF as traced in record.
const std::string kEnd = ":00000001FF\r\n";

} // namespace

// ---- Intel HEX writer

TEST(HexWriter, AllFFImageWritesOnlyTheEndRecord) {
    // No row of these images differs from FF, so there is no data record, whatever the size.
    for (std::size_t size : {16u, 4096u, 65536u})
        EXPECT_EQ(writeHex(Bytes(size, 0xFF)), ":00000001FF\r\n") << size;
}

// Only the row at 0x100 differs from FF, so exactly one data record comes before the end record:
// count 10, address 0100, type 00.
TEST(HexWriter, RecordsMatchThePublishedFormat) {
    // The textbook record: 16 bytes at 0x0100, checksum 0x40.
    Bytes image(0x200, 0xFF);
    const Bytes data{0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01,
                     0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01};
    std::copy(data.begin(), data.end(), image.begin() + 0x100);
    EXPECT_EQ(writeHex(image), ":10010000214601360121470136007EFE09D2190140\r\n" + kEnd);
}

// Each changed byte lands in the record of its 16-byte row, written at the row's start. 0x0005
// goes to the row at 0x0000 as byte 5, 0x1230 to 0x1230 as byte 0, and 0xFFFF to 0xFFF0 as byte
// 15. Records come out in address order.
TEST(HexWriter, EveryRowThatIsNotAllFFIsOneRecordOf16Bytes) {
    Bytes image(65536, 0xFF);
    image[0x0005] = 0x00;
    image[0xFFFF] = 0x12;
    image[0x1230] = 0xFE;
    const std::string text = writeHex(image);
    Bytes row(16, 0xFF);
    Bytes r0 = row, r1 = row, r2 = row;
    r0[5] = 0x00;
    r1[0] = 0xFE;
    r2[15] = 0x12;
    EXPECT_EQ(text, record(0, 0x0000, r0) + record(0, 0x1230, r1) + record(0, 0xFFF0, r2) + kEnd);
    // The last row of a 64 KB image.
    EXPECT_NE(text.find(":10FFF000"), std::string::npos);
}

// Addresses in a record are only 16 bits. Before the record for 0x10020, a type-04 record sets the
// upper half to 0x0001 (checksum 0x100-7 = 0xF9), and the data record itself carries 0x0020. No
// type-04 record comes before the first data record, whose base is zero.
TEST(HexWriter, ImagesAbove64KGetExtendedLinearAddressRecords) {
    Bytes image(0x20000, 0xFF);
    image[0x10] = 0x01;
    image[0x10020] = 0x02;
    Bytes r0(16, 0xFF), r1(16, 0xFF);
    r0[0] = 0x01;
    r1[0] = 0x02;
    EXPECT_EQ(writeHex(image),
              record(0, 0x0010, r0) + ":020000040001F9\r\n" + record(0, 0x0020, r1) + kEnd);
}

// writeHexStream hands its text to the callback in pieces. Joined together they must equal the
// whole of writeHex's text for an image of three 64 KB slices with the middle one erased.
TEST(HexWriter, StreamedTextIsTheSameText) {
    Bytes image = randomImage(0x30000, 9);
    std::fill_n(image.begin() + 0x10000, 0x10000, 0xFF); // a whole 64 KB slice erased
    std::string streamed;
    int pieces = 0;
    writeHexStream(image, [&](std::string_view piece) {
        streamed += piece;
        ++pieces;
    });
    EXPECT_EQ(streamed, writeHex(image));
    // One piece a 64 KB slice holding a record, and the end record.
    EXPECT_EQ(pieces, 3);
}

// ---- Intel HEX reader

TEST(HexReader, ReadsTheTextbookRecordAndLeavesTheRestAtFF) {
    // Bytes outside every record are FF. The record covers 0x100 through 0x10F, so 0x0FF and 0x110
    // stay FF.
    const auto r = readHex(":10010000214601360121470136007EFE09D2190140\r\n" + kEnd, 0x200);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value()[0x100], 0x21);
    EXPECT_EQ(r.value()[0x10F], 0x01);
    EXPECT_EQ(r.value()[0x0FF], 0xFF);
    EXPECT_EQ(r.value()[0x110], 0xFF);
}

// Each text places a single 0x5A. The test checks it at address and counts size-1 FF bytes, so
// nothing else may be written.
struct GoodHex {
    const char* name;
    std::string text;
    std::size_t size;
    std::size_t address; // where the first data byte lands
};

class HexReaderGood : public ::testing::TestWithParam<GoodHex> {};

TEST_P(HexReaderGood, PlacesTheData) {
    const auto r = readHex(GetParam().text, GetParam().size);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value()[GetParam().address], 0x5A);
    EXPECT_EQ(std::count(r.value().begin(), r.value().end(), 0xFF),
              static_cast<long>(GetParam().size) - 1);
}

// Segment base 0x1000 is multiplied by 16, giving 0x10000, so 0x10 lands at 0x10010 like linear
// base 1. Record types 03 and 05 are skipped. Anything after the end record is ignored, as is a
// missing final newline, a byte-order mark at the very start, and blanks or tabs after the
// checksum or after the carriage return.
INSTANTIATE_TEST_SUITE_P(
    Records, HexReaderGood,
    ::testing::Values(
        GoodHex{"plain", record(0, 0x0123, {0x5A}) + kEnd, 4096, 0x123},
        GoodHex{"lfOnly",
                ":01012300"
                "5A"
                "81\n:00000001FF\n",
                4096, 0x123},
        GoodHex{"lowerCase", ":010123005a81\r\n:00000001ff\r\n", 4096, 0x123},
        GoodHex{"linearBaseZero", ":020000040000FA\r\n" + record(0, 0x10, {0x5A}) + kEnd, 4096,
                0x10},
        GoodHex{"linearBaseOne", ":020000040001F9\r\n" + record(0, 0x10, {0x5A}) + kEnd, 0x20000,
                0x10010},
        GoodHex{"segmentBase", ":020000021000EC\r\n" + record(0, 0x10, {0x5A}) + kEnd, 0x20000,
                0x10010},
        GoodHex{"startRecordsIgnored",
                ":0400000300003800C1\r\n:04000005000000CD2A\r\n" + record(0, 7, {0x5A}) + kEnd, 16,
                7},
        GoodHex{"linesAfterTheEndIgnored", record(0, 3, {0x5A}) + kEnd + "garbage\r\n\r\n", 16, 3},
        GoodHex{"noNewlineAtTheEnd", record(0, 3, {0x5A}) + ":00000001FF", 16, 3},
        GoodHex{"byteOrderMark", "\xEF\xBB\xBF" + record(0, 3, {0x5A}) + kEnd, 16, 3},
        GoodHex{"trailingBlanks",
                ":010003005AA2  \r\n"
                ":00000001FF\t \r\n",
                16, 3},
        GoodHex{"blanksAfterTheCarriageReturn", ":010003005AA2\r \n:00000001FF \n", 16, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// kind is the ErrorKind the reader must give for this text.
struct BadFile {
    const char* name;
    std::string text;
    std::size_t size;
    ErrorKind kind;
};

class HexReaderBad : public ::testing::TestWithParam<BadFile> {};

// A refusal must carry a non-empty message as well as the right kind.
TEST_P(HexReaderBad, IsRefusedWithItsReason) {
    const auto r = readHex(GetParam().text, GetParam().size);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, GetParam().kind);
    EXPECT_FALSE(r.error().message.empty());
}

// A valid four-byte data record at address 0 with no end record, so it is refused on its own and
// accepted only when kEnd follows.
const std::string kGood = record(0, 0, {1, 2, 3, 4});

// Format errors give InvalidHex; addresses outside the image give InvalidHexAddress. badChecksum
// has F1 where the sum 0x0E calls for 0x100-0x0E = 0xF2. 0x1000 is one past a 4096-byte image, and
// 0x0FF8+16 runs 8 bytes past it. A linear base of 1 places data at 0x10000, outside 64 KB. A
// blank line, a leading blank, or a byte-order mark anywhere but the start is refused.
INSTANTIATE_TEST_SUITE_P(
    Malformed, HexReaderBad,
    ::testing::Values(
        BadFile{"truncatedNoEnd", kGood, 4096, ErrorKind::InvalidHex},
        BadFile{"onlyALineEnd", "\r\n", 4096, ErrorKind::InvalidHex},
        BadFile{"blanksOnly", "  \t\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"blankBeforeTheColon", " " + kGood + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"byteOrderMarkOnTheSecondLine", kGood + "\xEF\xBB\xBF" + kEnd, 4096,
                ErrorKind::InvalidHex},
        BadFile{"lineTooLong", ":00000001FF" + std::string(20000, ' ') + "\r\n", 4096,
                ErrorKind::InvalidHex},
        BadFile{"truncatedLine", kGood.substr(0, 12) + "\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"blankLine", kGood + "\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"noColon", "1" + kGood.substr(1) + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"badChecksum", ":0400000001020304F1\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"notHex", ":04000000010203G4F2\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"countTooLong", ":05000000010203040000\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"oddLength", ":0400000001020304F20\r\n" + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"unknownType", record(6, 0, {1}) + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"endWithData", record(1, 0, {1}), 4096, ErrorKind::InvalidHex},
        BadFile{"shortLinearRecord", record(4, 0, {1}) + kEnd, 4096, ErrorKind::InvalidHex},
        BadFile{"addressBeyond", record(0, 0x1000, {1}) + kEnd, 4096, ErrorKind::InvalidHexAddress},
        BadFile{"dataRunsPastTheEnd", record(0, 0x0FF8, Bytes(16, 0)) + kEnd, 4096,
                ErrorKind::InvalidHexAddress},
        BadFile{"linearBaseBeyond", ":020000040001F9\r\n" + record(0, 0, {1}) + kEnd, 65536,
                ErrorKind::InvalidHexAddress}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty text, or a byte-order mark alone, needs no end record and gives the all-FF image. Yet
// kGood without kEnd is refused.
TEST(HexReader, AnEmptyTextIsTheAllFFImage) {
    for (const std::string& text : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const auto r = readHex(text, 4096);
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(r.value(), Bytes(4096, 0xFF));
    }
}

// Every text, good or bad, gives the same result whole and fed in pieces of
// any size, so a line split between two reads of a file reads as one.
TEST(HexReader, PiecesOfAnySizeReadAsTheWhole) {
    // The 0x40 bytes of FF make four whole rows the writer leaves out, so the reader must restore
    // them as FF.
    Bytes image = randomImage(0x20000, 11);
    std::fill_n(image.begin() + 0x100, 0x40, 0xFF);
    // Good and bad texts, including lines thousands of characters long, so that the pieces below
    // split lines, checksums and long blank runs at many points.
    const std::vector<std::string> texts{
        "\xEF\xBB\xBF" + writeHex(image),
        writeHex(image).substr(0, 5000),                                      // no end record
        kGood + ":0400000001020304F1\r\n" + kEnd,                             // bad checksum
        record(0, 0, {1, 2}) + "   \t\r\n" + kEnd,                            // blank line
        ":00000001FF" + std::string(16400, ' ') + "\r\n" + record(0, 0, {1}), // too long
        ":00000001FF" + std::string(16000, ' ') + "\r\n",
    };
    for (const std::string& text : texts) {
        const auto whole = readHex(text, image.size());
        // A full data record line is 1+8+32+2 characters plus CR LF, that is 45. So step 45 cuts
        // at line ends of such records, while 44 cuts between the first line's CR and LF. Step 1
        // cuts between every pair of characters.
        for (std::size_t step : {1u, 2u, 3u, 7u, 44u, 45u, 4096u, 16385u}) {
            HexReader reader(image.size());
            // Feeding stops as soon as feed returns false, so a reader that has failed is given
            // nothing more before finish.
            for (std::size_t at = 0; at < text.size(); at += step)
                if (!reader.feed(std::string_view(text).substr(at, step))) break;
            const auto pieces = reader.finish();
            // The pieces must agree with the whole text: both succeed with the same image, or both
            // fail with the same message.
            ASSERT_EQ(pieces.ok(), whole.ok()) << step;
            if (whole)
                EXPECT_EQ(pieces.value(), whole.value()) << step;
            else
                EXPECT_EQ(pieces.error().message, whole.error().message) << step;
        }
    }
    // The byte-order-mark text reads back as the original image, so the comparisons above compared
    // a real image and not a failure.
    const auto first = readHex(texts[0], image.size());
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(first.value(), image);
}

// 0x40000 spans four 64 KB slices, so its text needs linear address records. 16 bytes is a single
// row.
TEST(HexReader, WriterOutputReadsBackForEverySize) {
    for (std::size_t size : {16u, 2048u, 4096u, 65536u, 0x40000u}) {
        Bytes image = randomImage(size, static_cast<unsigned>(size));
        // Some all-FF rows, left out by the writer, come back as FF.
        std::fill_n(image.begin() + static_cast<long>((size / 32) * 16), 16, 0xFF);
        const auto r = readHex(writeHex(image), size);
        ASSERT_TRUE(r) << size << ": " << r.error().message;
        EXPECT_EQ(r.value(), image) << size;
    }
}

// ---- Raw binary

TEST(Bin, WholeShortAndLongFiles) {
    // readBin returns an image the size of current. A file of the same size replaces it, a shorter
    // one overwrites only its own length, and a longer one is cut to current's size.
    const Bytes image = randomImage(4096, 1);
    EXPECT_EQ(readBin(image, Bytes(4096, 0)), image);

    const Bytes current(16, 0x11);
    const Bytes shortFile{1, 2, 3};
    const Bytes loaded = readBin(shortFile, current);
    EXPECT_EQ(loaded, (Bytes{1, 2, 3, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                             0x11, 0x11, 0x11}));
    const Bytes longFile = randomImage(64, 2);
    EXPECT_EQ(readBin(longFile, current), Bytes(longFile.begin(), longFile.begin() + 16));
}

// ---- Grid text

TEST(Csv, WritesOneLinePerRowOfTwoDigitFields) {
    // One line per 16-byte row, with two uppercase digits per field, commas between fields and CR
    // LF at the end. Byte 17 is row 1, column 1.
    Bytes image(32, 0xFF);
    image[0] = 0x0A;
    image[17] = 0x5B;
    EXPECT_EQ(writeCsv(image), "0A,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF\r\n"
                               "FF,5B,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF\r\n");
}

// One-digit fields and a bare LF are accepted. A file of one row changes bytes 0 to 15 only; byte
// 16 keeps current's 0x33.
TEST(Csv, RoundTripAndFewerRowsKeepTheRest) {
    const Bytes image = randomImage(2048, 3);
    const auto r = readCsv(writeCsv(image), Bytes(2048, 0));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value(), image);

    const Bytes current(48, 0x33);
    const auto one = readCsv("1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,10\n", current);
    ASSERT_TRUE(one) << one.error().message;
    EXPECT_EQ(one.value()[15], 0x10);
    EXPECT_EQ(one.value()[16], 0x33);
}

class CsvReaderBad : public ::testing::TestWithParam<BadFile> {};

// Every CSV refusal has the kind InvalidFile, whatever the cause.
TEST_P(CsvReaderBad, IsRefused) {
    const auto r = readCsv(GetParam().text, Bytes(GetParam().size, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::InvalidFile);
    EXPECT_FALSE(r.error().message.empty());
}

const std::string kRow = "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F\r\n";

// Unlike readHex, an empty text is refused. Cutting 5 characters (",0F\r\n") leaves 15 fields.
// "100" does not fit in a byte. Three rows exceed the 2 rows of a 32-byte image. A blank line
// between rows is refused.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CsvReaderBad,
    ::testing::Values(BadFile{"empty", "", 32, ErrorKind::InvalidFile},
                      BadFile{"fifteenFields", kRow.substr(0, kRow.size() - 5) + "\r\n", 32,
                              ErrorKind::InvalidFile},
                      BadFile{"seventeenFields", kRow.substr(0, kRow.size() - 2) + ",00\r\n", 32,
                              ErrorKind::InvalidFile},
                      BadFile{"notHex", "G0" + kRow.substr(2), 32, ErrorKind::InvalidFile},
                      BadFile{"notAByte", "100" + kRow.substr(2), 32, ErrorKind::InvalidFile},
                      BadFile{"emptyField", "," + kRow.substr(2), 32, ErrorKind::InvalidFile},
                      BadFile{"moreRowsThanTheDevice", kRow + kRow + kRow, 32,
                              ErrorKind::InvalidFile},
                      BadFile{"blankLineInside", kRow + "\r\n" + kRow, 32, ErrorKind::InvalidFile}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- .mem, two-byte-address layout

TEST(MemLarge, HeaderFieldsAreLittleEndianWords) {
    // A 26-byte header precedes the image. Bytes 0 to 17 are zero, then four little-endian words:
    // the address, written as 0xA4 for 0xA5 with the low bit cleared, the write time 10, the size
    // 0x1000, and the page size 64.
    const Bytes image = randomImage(4096, 4);
    const Bytes file = writeMemLarge(image, MemSettings{0xA5, 10, 64});
    ASSERT_EQ(file.size(), 26u + 4096u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), Bytes(18, 0));
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 26),
              (Bytes{0xA4, 0x00, 10, 0x00, 0x00, 0x10, 64, 0x00}));
    EXPECT_EQ(Bytes(file.begin() + 26, file.end()), image);
}

TEST(MemLarge, SixtyFourKilobytesWriteFFFFAndLoadWithoutTheBiggerFlag) {
    // 65536 does not fit in the 16-bit size word, so FFFF is written. It reads back as the full
    // 65536 without biggerThanDevice, while a 32 KB device gets the flag and the first half of the
    // data.
    const Bytes image = randomImage(65536, 5);
    const Bytes file = writeMemLarge(image, MemSettings{0xA2, 5, 16});
    ASSERT_EQ(file.size(), 65562u);
    EXPECT_EQ(file[22], 0xFF);
    EXPECT_EQ(file[23], 0xFF);

    const auto same = readMemLarge(file, Bytes(65536, 0));
    ASSERT_TRUE(same) << same.error().message;
    EXPECT_FALSE(same.value().biggerThanDevice);
    EXPECT_EQ(same.value().image, image);
    EXPECT_EQ(same.value().settings.slaveAddress, 0xA2);
    EXPECT_EQ(same.value().settings.writeTime, 5);
    EXPECT_EQ(same.value().settings.pageSize, 16);

    const auto half = readMemLarge(file, Bytes(32768, 0));
    ASSERT_TRUE(half);
    EXPECT_TRUE(half.value().biggerThanDevice);
    EXPECT_EQ(half.value().image, Bytes(image.begin(), image.begin() + 32768));
}

// The file's 4096 bytes fill the start of a 16384-byte image. The remaining 12288 bytes keep
// current's 0x77.
TEST(MemLarge, SmallerFileFillsItsOwnRowsOnly) {
    const Bytes image = randomImage(4096, 6);
    const auto r = readMemLarge(writeMemLarge(image, {}), Bytes(16384, 0x77));
    ASSERT_TRUE(r);
    EXPECT_EQ(Bytes(r.value().image.begin(), r.value().image.begin() + 4096), image);
    EXPECT_EQ(Bytes(r.value().image.begin() + 4096, r.value().image.end()), Bytes(12288, 0x77));
}

struct BadMem {
    const char* name;
    Bytes file;
};

// Takes its own copy, so shared files such as kLarge stay unchanged. at() throws on an offset past
// the end.
Bytes withByte(Bytes b, std::size_t offset, uint8_t value) {
    b.at(offset) = value;
    return b;
}

// A valid two-byte-address file of 4096 bytes of 0x12, which the refused and settings cases alter
// byte by byte.
const Bytes kLarge = writeMemLarge(Bytes(4096, 0x12), MemSettings{0xA0, 10, 16});

class MemLargeBad : public ::testing::TestWithParam<BadMem> {};

TEST_P(MemLargeBad, IsRefused) {
    const auto r = readMemLarge(GetParam().file, Bytes(4096, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::InvalidFile);
    EXPECT_FALSE(r.error().message.empty());
}

// A header one byte short, data one byte short, a size of 0, or a size of 15 (less than a 16-byte
// row) is refused.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MemLargeBad,
    ::testing::Values(BadMem{"empty", {}},
                      BadMem{"shorterThanHeader", Bytes(kLarge.begin(), kLarge.begin() + 25)},
                      BadMem{"truncatedData", Bytes(kLarge.begin(), kLarge.end() - 1)},
                      BadMem{"sizeZero", withByte(withByte(kLarge, 22, 0), 23, 0)},
                      BadMem{"sizeBelowOneRow", withByte(withByte(kLarge, 22, 15), 23, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// What the header holds is taken as stored; the panel caps what its controls
// cannot show.
TEST(MemLarge, SettingsAreTakenAsStored) {
    // offset is the header byte changed to value; the last three fields are the settings expected
    // back.
    struct Case {
        std::size_t offset;
        uint8_t value;
        uint8_t address;
        uint16_t writeTime;
        uint16_t pageSize;
    };
    // Bytes 20 and 21 are the write time word, so 0xFF at 21 gives 0xFF0A. Write times 0 and 101
    // come back as they are. Byte 19 is ignored for the address. 0xA7 at 18 is kept with its low
    // bit set, unlike the writer. Byte 25 at 1 makes the page size 0x0110.
    const Case cases[] = {
        {20, 0, 0xA0, 0, 16},         {20, 100, 0xA0, 100, 16}, {20, 101, 0xA0, 101, 16},
        {21, 0xFF, 0xA0, 0xFF0A, 16}, {19, 0x01, 0xA0, 10, 16}, {19, 0xFF, 0xA0, 10, 16},
        {18, 0xA7, 0xA7, 10, 16},     {24, 7, 0xA0, 10, 7},     {25, 1, 0xA0, 10, 0x0110},
    };
    for (const Case& c : cases) {
        const auto r = readMemLarge(withByte(kLarge, c.offset, c.value), Bytes(4096, 0));
        ASSERT_TRUE(r) << c.offset << ": " << r.error().message;
        EXPECT_EQ(r.value().image, Bytes(4096, 0x12));
        EXPECT_EQ(r.value().settings.slaveAddress, c.address) << c.offset;
        EXPECT_EQ(r.value().settings.writeTime, c.writeTime) << c.offset;
        EXPECT_EQ(r.value().settings.pageSize, c.pageSize) << c.offset;
    }
    // Bytes 0-17 are nobody's business.
    Bytes file = kLarge;
    // Nothing in bytes 0 to 17 is checked, so filling them with 'x' still loads.
    std::fill_n(file.begin(), 18, 'x');
    EXPECT_TRUE(readMemLarge(file, Bytes(4096, 0)));
}

TEST(MemLarge, ASizeOfPartRowsLoadsTheWholeRowsOnly) {
    Bytes file = writeMemLarge(randomImage(4096, 8), {});
    // A size of 40 bytes is two whole rows plus half a row.
    file[22] = 40; // 2.5 rows
    file[23] = 0;
    const auto r = readMemLarge(file, Bytes(4096, 0x77));
    ASSERT_TRUE(r) << r.error().message;
    // Only the two whole rows, 32 bytes, are loaded. The remaining 4064 bytes keep current's 0x77.
    EXPECT_EQ(Bytes(r.value().image.begin(), r.value().image.begin() + 32),
              Bytes(file.begin() + 26, file.begin() + 58));
    EXPECT_EQ(Bytes(r.value().image.begin() + 32, r.value().image.end()), Bytes(4064, 0x77));
}

// ---- .mem, one-byte-address layout

TEST(MemSmall, SignatureAndLengthForEverySize) {
    // The 18-character signature names the size in three characters, with 1024 and 2048 written as
    // 1KB and 2KB.
    const std::vector<std::pair<std::size_t, std::string>> sizes{
        {16, "TavrenoxSmallEE016"},  {128, "TavrenoxSmallEE128"},  {256, "TavrenoxSmallEE256"},
        {512, "TavrenoxSmallEE512"}, {1024, "TavrenoxSmallEE1KB"}, {2048, "TavrenoxSmallEE2KB"}};
    // A 24-byte header: 18 bytes of signature, then the address, page size, write time low byte, a
    // zero, and the little-endian length.
    for (const auto& [size, signature] : sizes) {
        const Bytes image = randomImage(size, static_cast<unsigned>(size));
        const Bytes file = writeMemSmall(image, MemSettings{0xA4, 10, 16});
        ASSERT_EQ(file.size(), 24 + size);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 18), signature);
        EXPECT_EQ(file[18], 0xA4);
        EXPECT_EQ(file[19], 16);
        EXPECT_EQ(file[20], 10);
        EXPECT_EQ(file[21], 0);
        EXPECT_EQ(file[22] | (file[23] << 8), static_cast<int>(size));
        const auto r = readMemSmall(file, Bytes(size, 0));
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(r.value().image, image);
        EXPECT_EQ(r.value().settings.slaveAddress, 0xA4);
        EXPECT_EQ(r.value().settings.pageSize, 16);
        EXPECT_EQ(r.value().settings.writeTime, 10);
    }
}

// A stored page size of 0 reads as 8. A 2048-byte file loaded into a 512-byte device keeps only
// its first 512 bytes. A 16-byte file in a 128-byte device leaves bytes 16 on at current's 9.
TEST(MemSmall, PageSizeZeroReadsAsEightAndLargerFilesFillTheDevice) {
    const Bytes image = randomImage(2048, 7);
    const Bytes file = writeMemSmall(image, MemSettings{0xA8, 0, 0});
    const auto r = readMemSmall(file, Bytes(512, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().settings.pageSize, 8);
    EXPECT_EQ(r.value().image, Bytes(image.begin(), image.begin() + 512));

    const auto bigger = readMemSmall(writeMemSmall(Bytes(16, 1), {}), Bytes(128, 9));
    ASSERT_TRUE(bigger);
    EXPECT_EQ(bigger.value().image[15], 1);
    EXPECT_EQ(bigger.value().image[16], 9);
}

// A valid one-byte-address file of 256 bytes of 0x34 with page size 8, which the refused and
// signature cases alter.
const Bytes kSmall = writeMemSmall(Bytes(256, 0x34), MemSettings{0xA0, 10, 8});

class MemSmallBad : public ::testing::TestWithParam<BadMem> {};

TEST_P(MemSmallBad, IsRefused) {
    const auto r = readMemSmall(GetParam().file, Bytes(256, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::InvalidFile);
    EXPECT_FALSE(r.error().message.empty());
}

// Byte 23 at 0x02 turns the length 0x0100 into 0x0200, that is 512, more than the 256 data bytes
// the file holds.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MemSmallBad,
    ::testing::Values(BadMem{"empty", {}},
                      BadMem{"shorterThanHeader", Bytes(kSmall.begin(), kSmall.begin() + 23)},
                      BadMem{"truncatedData", Bytes(kSmall.begin(), kSmall.end() - 1)},
                      BadMem{"lengthZero", withByte(withByte(kSmall, 22, 0), 23, 0)},
                      BadMem{"lengthAboveTheFile", withByte(kSmall, 23, 0x02)}),
    [](const auto& info) { return std::string(info.param.name); });

// The signature is not read: a file of another program or size loads by its
// length word.
TEST(MemSmall, ForeignSignaturesLoadByTheirLength) {
    // Signatures of another program, an unknown size, a size of 056, or all zeros still load the
    // 256 bytes the length word gives.
    Bytes foreign = kSmall;
    std::copy_n("SomeoneElsesFile!!", 18, foreign.begin());
    const std::vector<std::pair<const char*, Bytes>> files{
        {"foreign", foreign},
        {"unknownSize", withByte(kSmall, 17, '7')},
        {"otherSize", withByte(kSmall, 15, '0')}, // "...EE056"
        {"allZero",
         [] {
             Bytes b = kSmall;
             std::fill_n(b.begin(), 18, 0);
             return b;
         }()},
    };
    for (const auto& [name, file] : files) {
        const auto r = readMemSmall(file, Bytes(256, 0));
        ASSERT_TRUE(r) << name << ": " << r.error().message;
        EXPECT_EQ(r.value().image, Bytes(256, 0x34)) << name;
        EXPECT_EQ(r.value().settings.writeTime, 10) << name;
    }
    // A length smaller than the signature says loads that many bytes.
    const auto shorter =
        readMemSmall(withByte(withByte(kSmall, 22, 0x80), 23, 0), Bytes(256, 0x55));
    // The length 0x80 loads 128 bytes. The other 128 keep current's 0x55.
    ASSERT_TRUE(shorter) << shorter.error().message;
    EXPECT_EQ(Bytes(shorter.value().image.begin(), shorter.value().image.begin() + 0x80),
              Bytes(0x80, 0x34));
    EXPECT_EQ(Bytes(shorter.value().image.begin() + 0x80, shorter.value().image.end()),
              Bytes(0x80, 0x55));
}

TEST(MemSmall, SettingsAreTakenAsStored) {
    struct Case {
        std::size_t offset;
        uint8_t value;
        uint16_t writeTime;
        uint16_t pageSize;
    };
    // Byte 21 is the high byte of the write time, so 0xFF gives 0xFF0A. A page size of 0 reads as
    // 8, while 1, 7, 64 and 255 come back as stored.
    const Case cases[] = {
        {20, 0, 0, 8},  {20, 100, 100, 8}, {20, 101, 101, 8}, {21, 0xFF, 0xFF0A, 8}, {19, 0, 10, 8},
        {19, 1, 10, 1}, {19, 64, 10, 64},  {19, 7, 10, 7},    {19, 0xFF, 10, 0xFF},
    };
    for (const Case& c : cases) {
        const auto r = readMemSmall(withByte(kSmall, c.offset, c.value), Bytes(256, 0));
        ASSERT_TRUE(r) << c.offset << ": " << r.error().message;
        EXPECT_EQ(r.value().settings.writeTime, c.writeTime) << c.offset << "=" << int(c.value);
        EXPECT_EQ(r.value().settings.pageSize, c.pageSize) << c.offset << "=" << int(c.value);
    }
    // The other layout's file reads by this layout's fields.
    const auto large = readMemSmall(kLarge, Bytes(256, 0));
    // kLarge's data starts at 26, but this layout reads from 24. So image[0] and image[1] are
    // kLarge's page size word, 16 and 0, and image[2] is the first 0x12. Its size word 0x1000 is
    // cut to the 256-byte device.
    ASSERT_TRUE(large) << large.error().message;
    EXPECT_EQ(large.value().image[2], 0x12);
}
