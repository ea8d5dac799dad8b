// The expert mode's plain logic: the message table, the frames built from a
// row's texts, the editors' rules and the text-file rules.
#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"
#include "common/expert/text_file.h"
#include "i2c/tools/expert_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using expert::MessageRecord;
using i2cexpert::buildMessage;

namespace {

// Copies the first n bytes of a stored frame, so a case can check the header and leading data
// without spelling out the rest.
std::vector<uint8_t> head(const MessageRecord& r, std::size_t n) {
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Cells in the order the table stores them: address, R/W, data, stop, delay, notes; stop defaults
// to "Yes" and delay to "0".
std::vector<std::string> row(std::string address, std::string rw, std::string data,
                             std::string stop = "Yes", std::string delay = "0",
                             std::string notes = "") {
    return {address, rw, data, stop, delay, notes};
}

// Data text of n bytes counting up from 0, e.g. n = 3 gives "00,01,02", so data byte k of the
// frame equals k for n up to 130.
std::string bytesText(int n) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    return expert::dataText(bytes);
}

// A table whose row k holds a write of the one byte k to A0, so each frame
// names its row.
expert::MessageTable numbered(int rows) {
    // Rows are numbered from 1, which is why the loop starts there.
    expert::MessageTable t(i2cexpert::kCellCount, rows);
    for (int r = 1; r <= rows; ++r) {
        const uint8_t b = static_cast<uint8_t>(r);
        // The build error is not checked, because "A0" with one byte always parses.
        t.set(r, buildMessage(row("A0", "Write", expert::dataText({&b, 1}))).message);
    }
    return t;
}

// Byte 5 is the first data byte after the five header bytes; numbered() puts the row number there,
// so it shows which row a frame came from.
uint8_t tagOf(const expert::MessageTable& t, int m) {
    return t.record(m)[5];
}

} // namespace

// ---- Frames built from a row's texts

struct FrameCase {
    const char* name;
    std::vector<std::string> cells;
    // Only this prefix is compared, so long frames list just their header.
    std::vector<uint8_t> head; // the first bytes of the stored frame
};

// Test names show the case's name.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, TheRowsTextsGiveTheFrame) {
    const auto& c = GetParam();
    const auto built = buildMessage(c.cells);
    ASSERT_EQ(built.error, "") << c.name;
    EXPECT_EQ(head(built.message.record, c.head.size()), c.head) << c.name;
    // A valid row's cells are stored as given.
    EXPECT_EQ(built.message.cells, c.cells);
}

// Each head is byte 0, a command byte, 0, the data count, the address byte and then the data. Read
// sets 0x20 in the command and bit 0 of the address (A0 becomes A1). Stop "No" sets 0x01. Byte 0
// is 1 up to 59 data bytes, 2 from 60 to 123 and 3 from 124 to 129. Empty and notes-only rows are
// all zeros. A read's head ends at the address, since its FF data are not stored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameTest,
    ::testing::Values(
        FrameCase{"write", row("A0", "Write", "00,10"), {1, 0x00, 0, 2, 0xA0, 0x00, 0x10}},
        FrameCase{
            "write no stop", row("A0", "Write", "00,10", "No"), {1, 0x01, 0, 2, 0xA0, 0x00, 0x10}},
        FrameCase{"read", row("A0", "Read", "FF,FF,FF,FF"), {1, 0x20, 0, 4, 0xA1}},
        FrameCase{"read no stop", row("A0", "Read", "FF,FF,FF", "No", "5"), {1, 0x21, 0, 3, 0xA1}},
        // A write keeps bit 0 of the address as typed.
        FrameCase{"odd write address", row("A1", "Write", "7E"), {1, 0x00, 0, 1, 0xA1, 0x7E}},
        FrameCase{"address only", row("A0", "Write", ""), {1, 0x00, 0, 0, 0xA0}},
        FrameCase{"one digit", row("A", "Write", "01"), {1, 0x00, 0, 1, 0x0A, 0x01}},
        FrameCase{"59 bytes", row("A0", "Write", bytesText(59)), {1, 0, 0, 59}},
        FrameCase{"60 bytes", row("A0", "Write", bytesText(60)), {2, 0, 0, 60}},
        FrameCase{"123 bytes", row("A0", "Write", bytesText(123)), {2, 0, 0, 123}},
        FrameCase{"124 bytes", row("A0", "Write", bytesText(124)), {3, 0, 0, 124}},
        FrameCase{"129 bytes", row("A0", "Write", bytesText(129)), {3, 0, 0, 129}},
        FrameCase{"read of 100", row("A0", "Read", bytesText(100)), {1, 0x20, 0, 100, 0xA1}},
        FrameCase{"empty row", row("", "", "", "", ""), {0, 0, 0, 0, 0}},
        FrameCase{"notes only", row("", "", "", "", "", "set pointer"), {0, 0, 0, 0, 0}}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so e.g. "write no stop"
        // becomes write_no_stop.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(FrameTest, TheDataBytesFollowTheHeader) {
    const auto built = buildMessage(row("A0", "Write", bytesText(129)));
    ASSERT_EQ(built.error, "");
    // Data byte k sits at index 5 + k, right after the header.
    for (int k = 0; k < 129; ++k)
        EXPECT_EQ(built.message.record[5 + k], k);
    // frameLength is the five header bytes plus the stored data: 5 + 129 gives 134, and a read of
    // two gives 5 because it stores no data.
    EXPECT_EQ(i2cexpert::frameLength(built.message.record), 134u);
    EXPECT_EQ(i2cexpert::frameLength(buildMessage(row("A0", "Read", "FF,FF")).message.record), 5u);
}

TEST(FrameTest, TextsThatAreNotAMessageAreRefused) {
    // Each row fails for one reason: a non-hex or three-digit address, a bad pair or separator, a
    // lone or trailing single digit, 130 bytes, data with no address, or only a delay.
    const std::vector<std::vector<std::string>> bad = {
        row("S0", "Write", "00"),      row("1A0", "Write", "00"),
        row("A0", "Write", "0S"),      row("A0", "Write", "00;10"),
        row("A0", "Write", "0"),       row("A0", "Write", "00,1"),
        row("A0", "Write", "00,10,1"), row("A0", "Write", bytesText(130)),
        row("", "Write", "00"),        row("", "", "", "", "10"),
    };
    for (const auto& cells : bad) {
        const auto built = buildMessage(cells);
        EXPECT_NE(built.error, "")
            << cells[0] << "|" << cells[1] << "|" << cells[2] << "|" << cells[3] << "|" << cells[4];
    }
    EXPECT_EQ(buildMessage(row("S0", "Write", "00")).error,
              "'S0' is not a valid hexadecimal number.");
    EXPECT_EQ(buildMessage(row("A0", "Write", "0S")).error,
              "'0S' is not a valid hexadecimal number.");
    EXPECT_EQ(buildMessage(row("A0", "Write", bytesText(130))).error, "More than 129 data bytes.");
}

struct DelayCase {
    const char* text;
    std::optional<uint32_t> pause;
    // Empty when the text is a valid pause.
    const char* refusal; // what the user is told when it is no pause
};

// A bad delay does not stop the frame from being built. The text is kept as typed and only
// delayOf, read when the pause is due, returns nullopt. For example, "60001" is one above the
// 60000 ms limit, and an empty text is a pause of 0.
TEST(FrameTest, TheDelayTextIsKeptAndReadWhenThePauseIsDue) {
    const DelayCase cases[] = {
        {"250", 250u, ""},
        {"60000", 60000u, ""},
        {"", 0u, ""},
        {"60001", std::nullopt, "'60001' is not a delay of 0 to 60000 ms."},
        {"-5", std::nullopt, "'-5' is not a valid integer value."},
        {"1.5", std::nullopt, "'1.5' is not a valid integer value."},
        {"abc", std::nullopt, "'abc' is not a valid integer value."},
    };
    for (const DelayCase& c : cases) {
        const auto built = buildMessage(row("A0", "Write", "00", "Yes", c.text));
        ASSERT_EQ(built.error, "") << c.text;
        EXPECT_EQ(built.message.cells[i2cexpert::cDelay], c.text);
        EXPECT_EQ(i2cexpert::delayOf(built.message), c.pause) << c.text;
        if (!c.pause) {
            EXPECT_EQ(expert::notDelayMessage(c.text), c.refusal);
        }
    }
}

// Only the exact texts "Read" and "No" count. A different case or an abbreviation becomes Write
// and Yes, and the stored cells show the normalized text. Command byte 1 combines 0x20 for Read
// with 0x01 for no stop, e.g. Read with No gives 0x21.
TEST(FrameTest, RWOtherThanReadIsAWriteAndStopOtherThanNoIsAStop) {
    const struct {
        const char* rw;
        const char* stop;
        const char* rwShown;
        const char* stopShown;
        uint8_t command;
    } cases[] = {{"Read", "No", "Read", "No", 0x21},     {"Read", "no", "Read", "Yes", 0x20},
                 {"read", "No", "Write", "No", 0x01},    {"", "", "Write", "Yes", 0x00},
                 {"Write", "Yes", "Write", "Yes", 0x00}, {"R", "N", "Write", "Yes", 0x00}};
    for (const auto& c : cases) {
        const auto built = buildMessage(row("A0", c.rw, "00", c.stop));
        ASSERT_EQ(built.error, "") << c.rw << "|" << c.stop;
        EXPECT_EQ(built.message.cells[i2cexpert::cRW], c.rwShown) << c.rw;
        EXPECT_EQ(built.message.cells[i2cexpert::cStop], c.stopShown) << c.stop;
        EXPECT_EQ(built.message.record[1], c.command) << c.rw << "|" << c.stop;
    }
}

// ---- The table: each row's frame moves with it

TEST(MessageTableTest, InsertMovesTheFramesBehindDownAndClearsTheNewOne) {
    // Inserting after row 2 of 4 leaves rows 1 and 2, puts an empty row 3 with a zeroed frame, and
    // moves the old rows 3 and 4 to 4 and 5.
    auto t = numbered(4);
    ASSERT_TRUE(t.insertAfter(2));
    ASSERT_EQ(t.rows(), 5);
    EXPECT_EQ(tagOf(t, 1), 1);
    EXPECT_EQ(tagOf(t, 2), 2);
    EXPECT_EQ(t.record(3), MessageRecord{});
    EXPECT_TRUE(t.rowIsEmpty(3));
    EXPECT_EQ(tagOf(t, 4), 3);
    EXPECT_EQ(tagOf(t, 5), 4);
}

// Removing row 2 of 4 moves rows 3 and 4 up. Record 4, now past the last row, is zeroed, so no
// stale frame stays behind the table.
TEST(MessageTableTest, DeleteMovesTheFramesBehindUpAndClearsTheFreedOne) {
    auto t = numbered(4);
    ASSERT_TRUE(t.remove(2));
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(tagOf(t, 2), 3);
    EXPECT_EQ(tagOf(t, 3), 4);
    EXPECT_EQ(t.record(4), MessageRecord{});
}

// The table holds at most 64 rows, so inserting into a full table is refused and leaves it as it
// was.
TEST(MessageTableTest, LimitsOfInsertAndDelete) {
    auto full = numbered(64);
    EXPECT_FALSE(full.insertAfter(10));
    EXPECT_EQ(full.rows(), 64);
    // Row 64 of 64: 63 rows with their frames, element 64 cleared.
    ASSERT_TRUE(full.remove(64));
    EXPECT_EQ(full.rows(), 63);
    for (int m = 1; m <= 63; ++m)
        EXPECT_EQ(tagOf(full, m), m);
    EXPECT_EQ(full.record(64), MessageRecord{});

    auto one = numbered(1);
    // The last remaining row cannot be removed.
    EXPECT_FALSE(one.remove(1));
    EXPECT_EQ(one.rows(), 1);
    EXPECT_EQ(tagOf(one, 1), 1);
    // Record indices outside 1 to 64, such as 0 and 65, read as an empty record.
    EXPECT_EQ(one.record(0), MessageRecord{});
    EXPECT_EQ(one.record(65), MessageRecord{});
}

// Rows 2, 5 and 6 are cleared, while row 3 keeps only notes, which count as content. Rows 1, 3 and
// 4 remain and close up, and compact returns the number removed, 6 - 3 = 3.
TEST(MessageTableTest, CompactRemovesEmptyRowsAndKeepsOne) {
    auto t = numbered(6);
    t.clear(2);
    t.clear(5);
    t.clear(6);
    auto notes = buildMessage(row("", "", "", "", "", "keep")).message;
    t.set(3, notes);
    EXPECT_EQ(t.compact(), 3);
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(tagOf(t, 1), 1);
    EXPECT_EQ(t.cell(2, i2cexpert::cNotes), "keep");
    EXPECT_EQ(tagOf(t, 3), 4);
    EXPECT_EQ(t.record(4), MessageRecord{});

    expert::MessageTable empty(i2cexpert::kCellCount, 8);
    // A table with no content still keeps one row, so 8 empty rows give 7 removed.
    EXPECT_EQ(empty.compact(), 7);
    EXPECT_EQ(empty.rows(), 1);
}

// Clearing empties one row's texts and frame but keeps the row count and leaves the other rows in
// place.
TEST(MessageTableTest, ClearEmptiesTextsAndFrame) {
    auto t = numbered(3);
    ASSERT_TRUE(t.clear(2));
    EXPECT_TRUE(t.rowIsEmpty(2));
    EXPECT_EQ(t.record(2), MessageRecord{});
    EXPECT_EQ(tagOf(t, 3), 3);
}

// replace refuses an empty list, more than 64 messages, and a message with the wrong number of
// cells. On refusal the table keeps its 3 rows. Once one empty message is accepted, record 2 is
// cleared.
TEST(MessageTableTest, ReplaceTakesOnlyAWholeTable) {
    auto t = numbered(3);
    EXPECT_FALSE(t.replace({}));
    EXPECT_FALSE(t.replace(std::vector<expert::Message>(65, t.emptyMessage())));
    EXPECT_FALSE(t.replace({expert::Message{{"A0"}, {}}}));
    EXPECT_EQ(t.rows(), 3);
    EXPECT_TRUE(t.replace({t.emptyMessage()}));
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.record(2), MessageRecord{});
}

// ---- The editors' rules

TEST(EditorRulesTest, SequenceEditorCells) {
    using V = std::vector<uint32_t>;
    // Blank and zero cells are skipped, spaces are trimmed and leading zeros are accepted. Any
    // value above 64 refuses the whole list. sequenceText writes two decimal digits per item.
    EXPECT_EQ(expert::sequenceFromCells({"5", "", "0", "7"}), V({5, 7}));
    EXPECT_EQ(expert::sequenceFromCells({"12", "64"}), V({12, 64}));
    EXPECT_EQ(expert::sequenceFromCells({"00", "  ", " 3 "}), V({3}));
    EXPECT_EQ(expert::sequenceFromCells({"007"}), V({7}));
    EXPECT_EQ(expert::sequenceFromCells({"1", "65"}), std::nullopt);
    EXPECT_EQ(expert::sequenceText(V{5, 7}), "05,07");
    EXPECT_EQ(expert::sequenceText(V{12, 64}), "12,64");
}

TEST(EditorRulesTest, SequenceTexts) {
    using V = std::vector<uint32_t>;
    // Items are decimal from 1 to 64, at most 64 of them. "00" and "65" are out of range, single
    // digits, ';', hex, empty items and a 65th item are refused. For example, "03,01,03," has
    // length 9, which gives 10 div 3 = 3 items.
    EXPECT_EQ(expert::parseSequence(""), V{});
    EXPECT_EQ(expert::parseSequence("03,01,03"), V({3, 1, 3}));
    EXPECT_EQ(expert::parseSequence("12,64"), V({12, 64}));
    // (length + 1) div 3 items: a "," after the last one adds none.
    EXPECT_EQ(expert::parseSequence("01,"), V({1}));
    EXPECT_EQ(expert::parseSequence("03,01,03,"), V({3, 1, 3}));
    std::vector<uint32_t> many(64, 1);
    EXPECT_EQ(expert::parseSequence(expert::sequenceText(many)), many);
    many.push_back(1);
    for (const std::string& bad :
         {std::string("00"), std::string("65"), std::string("1,2"), std::string("01;02"),
          std::string(","), std::string("0A"), std::string("01,02,,"), std::string("01,,"),
          expert::sequenceText(many), expert::sequenceText(many) + ","})
        EXPECT_EQ(expert::parseSequence(bad), std::nullopt) << bad;
}

// A data text gives (length + 1) div 3 bytes, each from the pair of
// characters at 3k + 1; the characters between and after the pairs are not
// read. What is not a byte is refused whole: a pair that is not two
// hexadecimal digits, or anything but "," where no pair is read.
TEST(EditorRulesTest, DataTextsGiveTheirPairsOrAreRefused) {
    // Two kinds of refusal: leftover text names the whole text as not a list, while a bad pair is
    // named alone as not a hex number.
    const auto notAList = [](const std::string& text) {
        return "'" + text + "' is not a list of two-digit hexadecimal bytes separated by \",\".";
    };
    // Pairs start at 0-based index 3k. "0102" reads only "01", and its leftover "02" is not ",".
    // "01,,02" has length 6, so its 2 pairs are "01" and ",0", the second not hex. "01,02 " ends
    // in a space where only "," may stand.
    const struct {
        std::string text;
        std::vector<uint8_t> bytes;
        std::string refusal; // the message, or empty when the text is taken
    } cases[] = {
        {"", {}, ""},
        {"00,1F,ff", {0x00, 0x1F, 0xFF}, ""},
        {"01,02,", {0x01, 0x02}, ""},
        {"01,", {0x01}, ""},
        {"01", {0x01}, ""},
        {",", {}, ""},
        {"01,02,,", {0x01, 0x02}, ""},
        {"0102", {}, notAList("0102")},
        {"01,02,0", {}, notAList("01,02,0")},
        {"01,2", {}, notAList("01,2")},
        {"1", {}, notAList("1")},
        {"01;02", {}, notAList("01;02")},
        {"01,02 ", {}, notAList("01,02 ")},
        {"01,02,G", {}, notAList("01,02,G")},
        {"0G", {}, "'0G' is not a valid hexadecimal number."},
        {"01,,02", {}, "',0' is not a valid hexadecimal number."},
        {"01, 02", {}, "' 0' is not a valid hexadecimal number."},
        {"+1,02", {}, "'+1' is not a valid hexadecimal number."},
    };
    for (const auto& c : cases) {
        // 129 is the most data bytes a row may give.
        const expert::DataBytes got = expert::parseDataText(c.text, 129);
        if (!c.refusal.empty()) {
            EXPECT_EQ(got.error, c.refusal) << c.text;
            EXPECT_TRUE(got.bytes.empty()) << c.text;
        } else {
            EXPECT_EQ(got.error, "") << c.text;
            EXPECT_EQ(got.bytes, c.bytes) << c.text;
        }
    }
    // 129 bytes are the most, with or without a last ",".
    std::vector<uint8_t> most(129, 0x5A);
    EXPECT_EQ(expert::parseDataText(expert::dataText(most), 129).bytes, most);
    EXPECT_EQ(expert::parseDataText(expert::dataText(most) + ",", 129).bytes, most);
    most.push_back(0x5A);
    EXPECT_EQ(expert::parseDataText(expert::dataText(most), 129).error,
              "More than 129 data bytes.");
}

TEST(EditorRulesTest, DataTexts) {
    EXPECT_EQ(expert::parseDataText("00,1F,ff", 129).bytes, std::vector<uint8_t>({0, 0x1F, 0xFF}));
    EXPECT_TRUE(expert::parseDataText("", 129).error.empty());
    EXPECT_EQ(expert::dataText(std::vector<uint8_t>{0x00, 0x1F, 0xFF}), "00,1F,FF");
    EXPECT_EQ(expert::joinCells({"A0", "01"}), "A0,01");
    EXPECT_EQ(*expert::hexCell("7"), 7);
    // A cell holds one byte, so "100" is too large.
    EXPECT_EQ(expert::hexCell("100"), std::nullopt);
    EXPECT_EQ(expert::decimalIn("60000", 0, 60000), 60000u);
    // A sign is refused, while the bound 60000 itself is accepted.
    EXPECT_EQ(expert::decimalIn("+5", 0, 60000), std::nullopt);
}

// ---- Text files

TEST(TextFileTest, EveryWindows1252ByteSurvivesARoundTrip) {
    // Every byte value from 1 to 255 maps to UTF-8 and back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(expert::utf8ToAnsi(expert::ansiToUtf8(all)), all);
    EXPECT_EQ(expert::ansiToUtf8("\x80"), "\xE2\x82\xAC");     // euro sign
    EXPECT_EQ(expert::ansiToUtf8("\xFC"), "\xC3\xBC");         // u umlaut
    // A character with no Windows-1252 code and broken UTF-8 both become '?'.
    EXPECT_EQ(expert::utf8ToAnsi("\xE4\xB8\xAD|\xFF"), "?|?"); // no code; broken UTF-8
}

// CR and LF are removed, while tab and DEL stay. Unlike utf8ToAnsi, characters outside
// Windows-1252 are dropped rather than turned into '?'. For example, "50 Ω → ok" keeps its three
// spaces and becomes "50   ok".
TEST(TextFileTest, ALineTextHasNoBreakAndOnlyCharactersTheFileHolds) {
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"first\r\nsecond", "firstsecond"},
        {"a\rb\nc", "abc"},
        {"\r\n", ""},
        {"tab\tand \x7F stay", "tab\tand \x7F stay"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e 5 \xE2\x82\xAC ?",
         "Gr\xC3\xBC\xC3\x9F"
         "e 5 \xE2\x82\xAC ?"},                       // all in Windows-1252
        {"50 \xCE\xA9 \xE2\x86\x92 ok", "50   ok"},   // ohm sign, arrow
        {"\xF0\x9F\x98\x80|\xE2\x80\xA8|\xFF", "||"}, // emoji, line separator, broken
    };
    for (const auto& c : cases)
        EXPECT_EQ(expert::lineText(c.text), c.kept) << c.text;
}

TEST(TextFileTest, LinesEndWithCrLfOrLf) {
    using V = std::vector<std::string>;
    // A line ends at LF. A CR anywhere is dropped, and a break at the end adds no further line,
    // while "a\r\n\r\n" gives "a" and one empty line.
    EXPECT_EQ(expert::splitLines("a\r\nb\nc"), V({"a", "b", "c"}));
    // A CR inside a line is no text of it.
    EXPECT_EQ(expert::splitLines("a\rb\r\r\nc\r"), V({"ab", "c"}));
    EXPECT_EQ(expert::splitLines("a\r\n\r\n"), V({"a", ""}));
    EXPECT_EQ(expert::splitLines(""), V{});
    // Every line, the last included, is ended with CRLF.
    EXPECT_EQ(expert::joinLines({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(expert::lineError(3, "why"), "Line 3: why");
}
