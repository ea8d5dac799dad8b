// The SPI expert mode's frames and message file, without a window: packet
// counts, the file's lines, a round trip, and files refused whole.
#include "common/expert/editor_rules.h"
#include "spi/tools/spi_data_file.h"
#include "spi/tools/spi_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spiexpert::readSpiFile;
using spiexpert::SpiDocument;

// Byte i is i*7 cut to eight bits, so byte 40 is 280 - 256 = 24; because each byte is known from
// its index, a test can check any byte of the frame.
std::string bytesText(std::size_t n) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7);
    return expert::dataText(b);
}

// std::get throws bad_variant_access when the result holds a ReadError, so callers first assert
// that errorOf gives "".
const SpiDocument& docOf(const expert::ReadResult<SpiDocument>& r) {
    return std::get<SpiDocument>(r);
}

// A result holding a document gives the empty string, so comparing with "" tests for success.
std::string errorOf(const expert::ReadResult<SpiDocument>& r) {
    const auto* e = std::get_if<expert::ReadError>(&r);
    return e ? e->message : std::string();
}

} // namespace

// A record is the packet count, 0x61, 0, the byte count, then the bytes from index 4. The counts
// fit a first packet of 60 data bytes and 64 for each later one: 124 = 60 + 64 is the longest
// two-packet frame, and 125 begins a third.
TEST(SpiMessage, PacketCountFollowsTheFrameLength) {
    for (const auto& [n, packets] :
         {std::pair{1, 1}, {60, 1}, {61, 2}, {124, 2}, {125, 3}, {129, 3}}) {
        const auto built = spiexpert::recordFromText(bytesText(static_cast<std::size_t>(n)));
        ASSERT_TRUE(built.error.empty()) << n;
        EXPECT_EQ(built.record[0], packets) << n;
        EXPECT_EQ(built.record[1], 0x61);
        EXPECT_EQ(built.record[2], 0);
        EXPECT_EQ(built.record[3], n);
        // For n = 129 the last byte is 128*7 = 896, and 896 - 768 = 128, so 0x80.
        EXPECT_EQ(built.record[4 + n - 1], static_cast<uint8_t>((n - 1) * 7));
    }
}

// 129 bytes is the longest frame, so 130 is refused. "0G" is not a hex pair, so the text is
// refused even though "9F" is good.
TEST(SpiMessage, EmptyTextIsAnEmptyMessageAndTooManyBytesAreRefused) {
    EXPECT_EQ(spiexpert::recordFromText("").record, expert::MessageRecord{});
    EXPECT_FALSE(spiexpert::recordFromText(bytesText(130)).error.empty());
    EXPECT_FALSE(spiexpert::recordFromText("9F,0G").error.empty());
}

// Each message is written as a MOSI line (delay, data, then "Comments:" and the notes) and a MISO
// line that starts with a comma. The second message has no record but is still written as "0,06",
// so the writer takes its text from the cells.
TEST(SpiDataFile, WritesTheLinesOfTheExample) {
    expert::MessageTable table(spiexpert::kCellCount, 2);
    expert::Message first = table.emptyMessage();
    // The cells are data, delay, notes, MISO data, and the MISO line's first field and notes;
    // these last two are empty here, so the MISO line is just ",FF,EF,40,18".
    first.cells = {"9F,00,00,00", "10", "ID", "FF,EF,40,18", "", ""};
    first.record = spiexpert::recordFromText(first.cells[0]).record;
    expert::Message second = table.emptyMessage();
    second.cells = {"06", "0", "", "", "", ""};
    ASSERT_TRUE(table.set(1, first));
    ASSERT_TRUE(table.set(2, second));
    EXPECT_EQ(spiexpert::writeSpiFile(table, "01,02"),
              "SPI Data File 2\r\n10,9F,00,00,00,Comments: ID\r\n,FF,EF,40,18\r\n0,06\r\n,\r\n"
              "Sequence:01,02\r\n");
}

// The rows cover the longest frame (129 bytes), a delay of 60000, and notes with characters
// outside ASCII.
TEST(SpiDataFile, RoundTripKeepsRowsFramesMisoTextsAndSequence) {
    expert::MessageTable table(spiexpert::kCellCount, 3);
    const std::vector<std::vector<std::string>> cells = {
        {"9F,00,00,00", "10", "Read ID", "FF,5A,40,14", "", ""},
        {bytesText(129), "60000", "long", "", "", ""},
        {"05,FF", "0", "Ünïcode €", "FF,00", "", ""}};
    for (int m = 1; m <= 3; ++m) {
        expert::Message msg = table.emptyMessage();
        msg.cells = cells[static_cast<std::size_t>(m - 1)];
        msg.record = spiexpert::recordFromText(msg.cells[0]).record;
        ASSERT_TRUE(table.set(m, msg));
    }
    // The sequence text is written and read back unchanged; "03,01" need not be in row order.
    const auto back = readSpiFile(spiexpert::writeSpiFile(table, "03,01"));
    ASSERT_EQ(errorOf(back), "");
    const SpiDocument& doc = docOf(back);
    ASSERT_EQ(doc.messages.size(), 3u);
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(doc.messages[static_cast<std::size_t>(m - 1)].cells, table.message(m).cells);
        EXPECT_EQ(doc.messages[static_cast<std::size_t>(m - 1)].record, table.record(m));
    }
    EXPECT_EQ(doc.messages[1].record[0], 3); // 129 bytes: three packets
    EXPECT_EQ(doc.sequence, "03,01");
}

TEST(SpiDataFile, ALineBreakInNotesIsNeverWritten) {
    // Whatever put it there, a break would move every later row down a line.
    expert::MessageTable table(spiexpert::kCellCount, 2);
    expert::Message first = table.emptyMessage();
    // The MISO notes cell holds only "\r". Once the break is dropped it is empty, so the MISO line
    // gets no "Comments:" field.
    first.cells = {"9F,00", "0", "first\r\nsecond", "FF,EF", "", "\r"};
    first.record = spiexpert::recordFromText(first.cells[0]).record;
    expert::Message second = table.emptyMessage();
    second.cells = {"06", "0", "", "", "", ""};
    second.record = spiexpert::recordFromText(second.cells[0]).record;
    ASSERT_TRUE(table.set(1, first));
    ASSERT_TRUE(table.set(2, second));
    const std::string text = spiexpert::writeSpiFile(table, "01,02");
    EXPECT_EQ(text, "SPI Data File 2\r\n0,9F,00,Comments: firstsecond\r\n,FF,EF\r\n0,06\r\n,\r\n"
                    "Sequence:01,02\r\n");
    const auto back = readSpiFile(text);
    ASSERT_EQ(errorOf(back), "");
    ASSERT_EQ(docOf(back).messages.size(), 2u);
    EXPECT_EQ(docOf(back).messages[0].record, table.record(1));
    EXPECT_EQ(docOf(back).messages[1].record, table.record(2));
}

TEST(SpiDataFile, ReaderRulesOfTheFormat) {
    // Comment lines anywhere are skipped, the last sequence wins, LF alone
    // ends a line too, and a last MOSI line gets an empty MISO row.
    const auto r = readSpiFile("SPI Data File 2\nSequence:01\n// a comment\n5,06,Comments: x\n,FF\n"
                               "keep // this is skipped too\n0,04\nSequence:02,01\n");
    // "keep // this is skipped too" is dropped whole although text comes before the //. So the
    // next line, "0,04", starts message 2 instead of being read as message 1's MISO row.
    ASSERT_EQ(errorOf(r), "");
    const SpiDocument& doc = docOf(r);
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_EQ(doc.messages[0].cells, (std::vector<std::string>{"06", "5", "x", "FF", "", ""}));
    EXPECT_EQ(doc.messages[1].cells, (std::vector<std::string>{"04", "0", "", "", "", ""}));
    EXPECT_EQ(doc.messages[1].record[4], 0x04);
    EXPECT_EQ(doc.sequence, "02,01");

    // Only the header: one empty message; no sequence line keeps the tool's.
    const auto bare = readSpiFile("SPI Data File 2\r\n");
    ASSERT_EQ(docOf(bare).messages.size(), 1u);
    EXPECT_EQ(docOf(bare).messages[0].record, expert::MessageRecord{});
    EXPECT_FALSE(docOf(bare).sequence);

    // Items 00 and 65 to 99 may stand in a sequence.
    EXPECT_EQ(docOf(readSpiFile("SPI Data File 2\nSequence:00,65,99\n")).sequence, "00,65,99");
}

TEST(SpiDataFile, AMosiDataTextGivesItsPairs) {
    // (length + 1) div 3 bytes: a last "," is no byte, and the text stays.
    const auto r = readSpiFile("SPI Data File 2\r\n0,9F,00,\r\n,\r\n0,06,\r\n");
    ASSERT_EQ(errorOf(r), "");
    const SpiDocument& doc = docOf(r);
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_EQ(doc.messages[0].cells[spiexpert::cData], "9F,00,");
    EXPECT_EQ(doc.messages[0].record, spiexpert::recordOf(std::vector<uint8_t>{0x9F, 0x00}));
    EXPECT_EQ(doc.messages[1].record, spiexpert::recordOf(std::vector<uint8_t>{0x06}));
}

TEST(SpiDataFile, DelaysAndMisoRowsAreKeptAsTheyStand) {
    // Only a MOSI row's Data becomes a frame; every other text is the table's.
    const std::string text = "SPI Data File 2\r\nx,06\r\n,no reply\r\n"
                             "60001,9F\r\n2 ms,no answer,Comments: n\r\n,01\r\n";
    // The delay "x" is not a number and 60001 is above the 60000 used elsewhere, yet both are read
    // as they stand.
    const auto r = readSpiFile(text);
    ASSERT_EQ(errorOf(r), "");
    const SpiDocument& doc = docOf(r);
    ASSERT_EQ(doc.messages.size(), 3u);
    EXPECT_EQ(doc.messages[0].cells, (std::vector<std::string>{"06", "x", "", "no reply", "", ""}));
    EXPECT_EQ(doc.messages[1].cells,
              (std::vector<std::string>{"9F", "60001", "", "no answer", "2 ms", "n"}));
    EXPECT_EQ(doc.messages[2].cells, (std::vector<std::string>{"01", "", "", "", "", ""}));
    EXPECT_EQ(doc.messages[0].record, spiexpert::recordFromText("06").record);
    EXPECT_EQ(doc.messages[1].record, spiexpert::recordFromText("9F").record);
    EXPECT_EQ(doc.messages[2].record, spiexpert::recordFromText("01").record);

    // Saved and opened again, it is the same table.
    expert::MessageTable table(spiexpert::kCellCount, 1);
    // replace takes all three rows, though the table was made with one.
    ASSERT_TRUE(table.replace(doc.messages));
    // An empty sequence is written, and the test checks only the cells after the file is read
    // again.
    const auto again = readSpiFile(spiexpert::writeSpiFile(table, ""));
    ASSERT_EQ(errorOf(again), "");
    ASSERT_EQ(docOf(again).messages.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m)
        EXPECT_EQ(docOf(again).messages[m].cells, doc.messages[m].cells) << m;
}

TEST(SpiDataFile, MalformedFilesAreRefusedWhole) {
    std::string tooMany = "SPI Data File 2\r\n";
    // Rows alternate MOSI and MISO, so a "0,01" line in MISO position gives MISO "01" with first
    // field "0". 128 lines make exactly 64 messages, and the 129th starts a 65th.
    for (int i = 0; i < 129; ++i)
        tooMany += "0,01\r\n";
    // header tells whether the refusal must be of kind Header. That holds only for the first three
    // cases, where the first line is wrong.
    const struct {
        const char* name;
        std::string text;
        bool header;
    } cases[] = {
        {"empty file", "", true},
        {"other header", "Expert Mode Data File\r\n", true},
        {"header with blank", "SPI Data File 2 \r\n", true},
        {"not hex on a MOSI row", "SPI Data File 2\r\n0,9F,ZZ\r\n", false},
        {"text on the MOSI row after a MISO text", "SPI Data File 2\r\n0,06\r\n,a b\r\n0,a b\r\n",
         false},
        {"separators out of place", "SPI Data File 2\r\n0,9F0,0\r\n", false},
        {"a digit where a separator stands", "SPI Data File 2\r\n0,9F00\r\n", false},
        {"half a byte at the end", "SPI Data File 2\r\n0,9F,00,0\r\n", false},
        {"130 bytes", "SPI Data File 2\r\n0," + bytesText(130) + "\r\n", false},
        {"more than 64 messages", tooMany, false},
        {"MISO text that would be read back as notes",
         "SPI Data File 2\r\n0,06\r\nComments: ID\r\n", false},
        {"notes too long", "SPI Data File 2\r\n0,06,Comments: " + std::string(245, 'n') + "\r\n",
         false},
        {"sequence not numbers", "SPI Data File 2\r\nSequence:01,0x\r\n", false},
        {"sequence layout", "SPI Data File 2\r\nSequence:1,2\r\n", false},
    };
    for (const auto& c : cases) {
        const auto r = readSpiFile(c.text);
        const auto* e = std::get_if<expert::ReadError>(&r);
        ASSERT_NE(e, nullptr) << c.name;
        // The kind lets a caller tell a file that is not of this format from one whose body is
        // broken.
        EXPECT_EQ(e->kind == expert::ReadError::Kind::Header, c.header) << c.name;
        EXPECT_FALSE(e->message.empty()) << c.name;
    }
    // Exactly 64 messages and 244 characters of notes are fine.
    EXPECT_EQ(errorOf(readSpiFile(tooMany.substr(0, tooMany.size() - 6))), "");
    // This file has no line break after its last line, and it is still read. 244 'n's are allowed,
    // while 245 are refused above.
    EXPECT_EQ(errorOf(readSpiFile("SPI Data File 2\r\n0,06,Comments: " + std::string(244, 'n'))),
              "");
}

TEST(SpiSequence, NumbersTakeAnyTwoDigits) {
    // Items are decimal pairs from 00 to 99. "2a" is refused because 'a' is not a decimal digit.
    EXPECT_EQ(expert::sequenceNumbers("03,00,99", 85), (std::vector<uint32_t>{3, 0, 99}));
    EXPECT_EQ(expert::sequenceNumbers("", 85), std::vector<uint32_t>{});
    // A trailing comma ends the list without adding an empty item.
    EXPECT_EQ(expert::sequenceNumbers("03,00,", 85), (std::vector<uint32_t>{3, 0}));
    EXPECT_FALSE(expert::sequenceNumbers("01,02", 1));
    EXPECT_FALSE(expert::sequenceNumbers("01,2a", 85));
    EXPECT_FALSE(expert::parseSequence("00"));
}
