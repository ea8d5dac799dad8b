// The message file: what Save writes, what Open takes, and the files it refuses
// whole.
#include "i2c/tools/expert_file.h"
#include "i2c/tools/expert_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using i2cexpert::ExpertDocument;
using i2cexpert::readExpertFile;
using i2cexpert::writeExpertFile;

namespace {

// Builds one message from cells in table order: address, R/W, data, Stop?, Delay, notes. A
// non-empty build error fails the test without stopping it, and whatever message was built is
// still returned.
expert::Message message(std::vector<std::string> cells) {
    auto built = i2cexpert::buildMessage(std::move(cells));
    EXPECT_EQ(built.error, "");
    return built.message;
}

// Table rows count from 1, so rows[0] fills row 1. There is exactly one table row per given row,
// and none are added past them.
expert::MessageTable table(const std::vector<std::vector<std::string>>& rows) {
    expert::MessageTable t(i2cexpert::kCellCount, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        t.set(static_cast<int>(r + 1), message(rows[r]));
    return t;
}

// A refused file fails the test and yields a default-constructed document, so the caller's own
// size checks report the failure instead of throwing from std::get.
ExpertDocument read(const std::string& text) {
    auto result = readExpertFile(text);
    if (auto* error = std::get_if<expert::ReadError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<ExpertDocument>(result);
}

// The first n bytes of a stored frame; n must not pass the record's end.
std::vector<uint8_t> head(const expert::MessageRecord& r, std::size_t n) {
    return {r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Expected writer output is built from this, so it has to join lines with the same line ends
// writeExpertFile puts after every line, the last included.
std::string lines(const std::vector<std::string>& l) {
    return expert::joinLines(l);
}

} // namespace

// The file order differs from the cell order: address, R/W, Stop?, Delay, then the data bytes. A
// message with empty notes writes no Comments part.
TEST(ExpertFileTest, SaveWritesHeaderRowsAndSequence) {
    const auto t = table(
        {{"A0", "Write", "00,10", "Yes", "0", ""}, {"A0", "Read", "FF,FF,FF", "No", "5", ""}});
    EXPECT_EQ(writeExpertFile(t, "01,02"), "Expert Mode Data File\r\n"
                                           "A0,Write,Yes,0,00,10\r\n"
                                           "A0,Read,No,5,FF,FF,FF\r\n"
                                           "Sequence:01,02\r\n");
}

// The frame's second byte encodes direction and STOP: 0x00 is a write with STOP and 0x21 a read
// without. The fourth byte is the data count, then comes the address with the read bit set for
// reads (0xA1), and then the written bytes.
TEST(ExpertFileTest, ARoundTripGivesTheSameCellsFramesAndSequence) {
    const auto t = table(
        {{"A0", "Write", "00,10", "Yes", "0", ""}, {"A0", "Read", "FF,FF,FF", "No", "5", ""}});
    const ExpertDocument doc = read(writeExpertFile(t, "01,02"));
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_EQ(doc.messages[0].cells, t.message(1).cells);
    EXPECT_EQ(doc.messages[1].cells, t.message(2).cells);
    EXPECT_EQ(head(doc.messages[0].record, 7), std::vector<uint8_t>({1, 0, 0, 2, 0xA0, 0, 0x10}));
    EXPECT_EQ(head(doc.messages[1].record, 5), std::vector<uint8_t>({1, 0x21, 0, 3, 0xA1}));
    EXPECT_EQ(doc.sequence, "01,02");
    EXPECT_EQ(doc.sequenceItems, std::vector<uint32_t>({1, 2}));
}

TEST(ExpertFileTest, AFileSavedFromANewWindowIsThePartsFourLines) {
    // A new window has 8 rows; the six left empty write no ",,,," line.
    expert::MessageTable t(i2cexpert::kCellCount, i2cexpert::kInitialRows);
    t.set(1, message({"A0", "Write", "00,10", "Yes", "0", ""}));
    t.set(2, message({"A0", "Read", "FF,FF,FF", "No", "5", ""}));
    EXPECT_EQ(writeExpertFile(t, "01,02"), "Expert Mode Data File\r\n"
                                           "A0,Write,Yes,0,00,10\r\n"
                                           "A0,Read,No,5,FF,FF,FF\r\n"
                                           "Sequence:01,02\r\n");
}

// Rows 1, 3 and 5 are written, so they become file messages 1, 2 and 3. The notes-only row 3 still
// counts as a message. The typed sequence 05,01,03,05 therefore becomes 03,01,02,03.
TEST(ExpertFileTest, EmptyRowsAreLeftOutAndTheSequenceStillNamesTheSameMessages) {
    auto t = table({{"A0", "Write", "01", "Yes", "0", ""},
                    {"", "", "", "", "", ""},
                    {"", "", "", "", "", "only notes"},
                    {"", "", "", "", "", ""},
                    {"A2", "Write", "03", "Yes", "0", "third"},
                    {"", "", "", "", "", ""}});
    const std::string text = writeExpertFile(t, "05,01,03,05");
    EXPECT_EQ(text,
              lines({"Expert Mode Data File", "A0,Write,Yes,0,01", ",,,,,Comments: only notes",
                     "A2,Write,Yes,0,03,Comments: third", "Sequence:03,01,02,03"}));
    const ExpertDocument doc = read(text);
    ASSERT_EQ(doc.messages.size(), 3u);
    // Each pair maps a message's position in the file (from 0) to the table row it came from.
    for (const auto& [inFile, row] : {std::pair{0, 1}, {1, 3}, {2, 5}}) {
        EXPECT_EQ(doc.messages[static_cast<std::size_t>(inFile)].cells, t.message(row).cells);
        EXPECT_EQ(doc.messages[static_cast<std::size_t>(inFile)].record, t.record(row));
    }
    EXPECT_EQ(doc.sequenceItems, std::vector<uint32_t>({3, 1, 2, 3}));
}

// sequence is typed against table rows; inFile is what it must become once empty rows are left
// out.
struct RenumberCase {
    const char* name;
    std::vector<bool> filled; // the table's rows: true for a message, false for an empty row
    const char* sequence;
    const char* inFile;
};

// Test names show the case's name.
void PrintTo(const RenumberCase& c, std::ostream* os) {
    *os << c.name;
}

class RenumberTest : public ::testing::TestWithParam<RenumberCase> {};

// Each filled row gets one data byte equal to its 0-based index, so no two messages are alike. The
// sequence must come out the same from fileSequence and from the Sequence line the writer puts in
// the file.
TEST_P(RenumberTest, ItemsNameTheSameMessagesInTheFile) {
    const RenumberCase& c = GetParam();
    expert::MessageTable t(i2cexpert::kCellCount, static_cast<int>(c.filled.size()));
    for (std::size_t r = 0; r < c.filled.size(); ++r) {
        const uint8_t tag = static_cast<uint8_t>(r);
        if (c.filled[r])
            t.set(static_cast<int>(r + 1),
                  message({"A0", "Write", expert::dataText({&tag, 1}), "Yes", "0", ""}));
    }
    EXPECT_EQ(i2cexpert::fileSequence(t, c.sequence), c.inFile);
    EXPECT_NE(writeExpertFile(t, c.sequence).find("Sequence:" + std::string(c.inFile) + "\r\n"),
              std::string::npos);
}

// For "gap before a message", rows 1 and 4 become file messages 1 and 2, so 04,01,04 reads
// 02,01,02. Items past every row, like 12 or 09, stay as typed.
INSTANTIATE_TEST_SUITE_P(
    Tables, RenumberTest,
    ::testing::Values(
        // Only rows behind the last message left out: nothing to renumber.
        RenumberCase{"trailing empty rows", {true, true, false, false}, "02,01,02", "02,01,02"},
        RenumberCase{"every row written", {true, true, true}, "03,01,12", "03,01,12"},
        RenumberCase{"gap before a message", {true, false, false, true}, "04,01,04", "02,01,02"},
        // An item of an empty row that another message would take in the file
        // is dropped; one still past the messages of the file stays.
        RenumberCase{"item of an empty row", {false, true, false}, "01,02,03", "01,03"},
        RenumberCase{"item past the table", {false, true}, "02,09", "01,09"},
        RenumberCase{"no message at all", {false, false}, "01,02", "01,02"},
        RenumberCase{"empty sequence", {false, true}, "", ""}),
    [](const auto& info) {
        // Parameter names may hold only letters, digits and underscores, so each other character
        // becomes '_', as in trailing_empty_rows.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A ",,,," line keeps its place as an empty row with all cells empty and a zeroed frame. A2
// therefore stays message 4, and the items 04,01 need no renumbering.
TEST(ExpertFileTest, EmptyRowLinesOfEarlierFilesStillReadAsEmptyRows) {
    const ExpertDocument doc =
        read(lines({"Expert Mode Data File", "A0,Write,Yes,0,01", ",,,,",
                    ",,,,,Comments: only notes", "A2,Write,Yes,0,03", "Sequence:04,01"}));
    ASSERT_EQ(doc.messages.size(), 4u);
    EXPECT_EQ(doc.messages[1].cells, std::vector<std::string>(i2cexpert::kCellCount));
    EXPECT_EQ(doc.messages[1].record, expert::MessageRecord{});
    EXPECT_EQ(doc.messages[2].cells[i2cexpert::cNotes], "only notes");
    EXPECT_EQ(doc.messages[3].record[4], 0xA2);
    EXPECT_EQ(doc.sequenceItems, std::vector<uint32_t>({4, 1}));
}

// cells is the row after reading; head is compared only over its own length.
struct LenientLine {
    const char* line;
    std::vector<std::string> cells; // as the row shows them
    std::vector<uint8_t> head;      // the stored frame's first bytes
};

class LenientLineTest : public ::testing::TestWithParam<LenientLine> {};

// The header line plus the one message line must give exactly one message.
TEST_P(LenientLineTest, IsReadAsAMessage) {
    const LenientLine& c = GetParam();
    const ExpertDocument doc = read(lines({"Expert Mode Data File", c.line}));
    ASSERT_EQ(doc.messages.size(), 1u) << c.line;
    EXPECT_EQ(doc.messages[0].cells, c.cells) << c.line;
    // The data count follows (length + 1) div 3. "01,02," is 6 characters, giving 7 div 3 = 2
    // bytes. "FF," is 3 characters, giving 4 div 3 = 1 byte.
    EXPECT_EQ(head(doc.messages[0].record, c.head.size()), c.head) << c.line;
}

// R/W other than exactly "Read" is a write, Stop? other than exactly "No" a
// STOP; the row then reads what it sends. The Delay text stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Lines, LenientLineTest,
    ::testing::Values(
        LenientLine{
            "A0,write,Yes,0,01", {"A0", "Write", "01", "Yes", "0", ""}, {1, 0, 0, 1, 0xA0, 1}},
        LenientLine{
            "A0,Write,yes,0,01", {"A0", "Write", "01", "Yes", "0", ""}, {1, 0, 0, 1, 0xA0, 1}},
        LenientLine{
            "A0,Write,Yes,,01", {"A0", "Write", "01", "Yes", "", ""}, {1, 0, 0, 1, 0xA0, 1}},
        LenientLine{
            "A0,read,No,0,FF", {"A0", "Write", "FF", "No", "0", ""}, {1, 1, 0, 1, 0xA0, 0xFF}},
        LenientLine{"A0,,,,", {"A0", "Write", "", "Yes", "", ""}, {1, 0, 0, 0, 0xA0}},
        LenientLine{
            "A0,Read,no,abc,FF", {"A0", "Read", "FF", "Yes", "abc", ""}, {1, 0x20, 0, 1, 0xA1}},
        LenientLine{
            "A0,Read,No,-5,FF", {"A0", "Read", "FF", "No", "-5", ""}, {1, 0x21, 0, 1, 0xA1}},
        LenientLine{"A0,Wrte,Maybe,70000,00",
                    {"A0", "Write", "00", "Yes", "70000", ""},
                    {1, 0, 0, 1, 0xA0, 0}},
        // (length + 1) div 3 bytes: a last "," is no byte.
        LenientLine{"A0,Write,Yes,0,01,02,",
                    {"A0", "Write", "01,02,", "Yes", "0", ""},
                    {1, 0, 0, 2, 0xA0, 0x01, 0x02}},
        LenientLine{
            "A0,Read,Yes,0,FF,", {"A0", "Read", "FF,", "Yes", "0", ""}, {1, 0x20, 0, 1, 0xA1}}));

// Notes go to the file in the Windows code page and come back from it as UTF-8.
TEST(ExpertFileTest, NotesInTheWindowsCodePage) {
    auto t = table({{"A0", "Write", "01", "Yes", "0", "Grüße 5 €"}});
    const std::string text = writeExpertFile(t, "");
    // The literal is split after \xDF because a following 'e' would otherwise be read as another
    // hex digit of the same escape.
    EXPECT_NE(text.find("Comments: Gr\xFC\xDF"
                        "e 5 \x80\r\n"),
              std::string::npos);
    EXPECT_EQ(read(text).messages[0].cells[i2cexpert::cNotes], "Grüße 5 €");
    // 244 characters survive; the marker's text is not cut.
    const std::string longest(244, '\xE9');
    const ExpertDocument doc =
        read(lines({"Expert Mode Data File", "A0,Write,Yes,0,01,Comments: " + longest}));
    EXPECT_EQ(expert::utf8ToAnsi(doc.messages[0].cells[i2cexpert::cNotes]), longest);
}

// After the breaks are dropped, "first\r\nsecond" is written as "firstsecond". Notes of only "\n"
// become empty, so that line gets no Comments part. The frames do not change.
TEST(ExpertFileTest, ALineBreakInNotesIsNeverWritten) {
    // Whatever put it there, a break would end the line inside the notes.
    const auto t = table({{"A0", "Write", "01", "Yes", "0", "first\r\nsecond"},
                          {"A0", "Write", "02", "Yes", "0", "\n"},
                          {"A0", "Write", "03", "Yes", "0", ""}});
    const std::string text = writeExpertFile(t, "01,02,03");
    EXPECT_EQ(text, lines({"Expert Mode Data File", "A0,Write,Yes,0,01,Comments: firstsecond",
                           "A0,Write,Yes,0,02", "A0,Write,Yes,0,03", "Sequence:01,02,03"}));
    const ExpertDocument doc = read(text);
    ASSERT_EQ(doc.messages.size(), 3u);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(doc.messages[static_cast<std::size_t>(r - 1)].record, t.record(r)) << r;
}

// All three headers are taken. Lines that start with "//", are empty, or hold only blanks are
// skipped, so the commented-out message does not count. A Sequence line may come anywhere.
TEST(ExpertFileTest, OlderHeadersSkippedLinesAndSequenceAnywhere) {
    for (const char* header :
         {"Expert Mode Data File", "Tavrenox Data File", "Varnell Data File"}) {
        const ExpertDocument doc =
            read(lines({header, "// a comment", "Sequence:02", "",
                        "A0,Write,Yes,10,00,10,Comments: set pointer", "   ", "//A0,Write,Yes,0,00",
                        "A0,Read,No,0,FF", "Sequence:02,01"}));
        ASSERT_EQ(doc.messages.size(), 2u) << header;
        EXPECT_EQ(doc.messages[0].cells,
                  std::vector<std::string>({"A0", "Write", "00,10", "Yes", "10", "set pointer"}));
        EXPECT_EQ(doc.messages[1].record[1], 0x21);
        // The last sequence line counts.
        EXPECT_EQ(doc.sequence, "02,01");
        EXPECT_EQ(doc.sequenceItems, std::vector<uint32_t>({2, 1}));
    }
}

// A header with nothing after it still gives one message, an empty row. A missing Sequence line
// leaves the sequence unset, while "Sequence:" with nothing after it sets it to an empty string.
TEST(ExpertFileTest, AFileWithoutRowsOrSequence) {
    const ExpertDocument doc = read("Expert Mode Data File\n");
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_EQ(doc.messages[0].record, expert::MessageRecord{});
    EXPECT_FALSE(doc.sequence.has_value());
    // LF alone ends lines too.
    EXPECT_EQ(read("Expert Mode Data File\nA0,Write,Yes,0,00\nSequence:\n").sequence, "");
}

// Each line carries "00" and 128 more bytes, 129 in all, which the frame's count byte records. The
// item "64" is read as the number 64, the last message.
TEST(ExpertFileTest, SixtyFourMessagesAndOneTwentyNineBytesAreTheLimits) {
    std::vector<std::string> l{"Expert Mode Data File"};
    std::string bytes = "00";
    for (int i = 1; i < 129; ++i)
        bytes += ",FF";
    for (int i = 0; i < 64; ++i)
        l.push_back("A0,Write,Yes,0," + bytes);
    l.push_back("Sequence:" + std::string("64"));
    const ExpertDocument doc = read(lines(l));
    ASSERT_EQ(doc.messages.size(), 64u);
    EXPECT_EQ(doc.messages[63].record[0], 3);
    EXPECT_EQ(doc.messages[63].record[3], 129);
    EXPECT_EQ(doc.sequenceItems, std::vector<uint32_t>({64}));
}

// message is only the start of the expected text, since the full message may say more.
struct BadFile {
    const char* name;
    std::string text;
    expert::ReadError::Kind kind;
    const char* message; // the start of what the user is told
};

// Test names show the case's name.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class MalformedFileTest : public ::testing::TestWithParam<BadFile> {};

// Each bad file must give a ReadError of the expected kind, never a partial document.
TEST_P(MalformedFileTest, IsRefusedWhole) {
    const BadFile& c = GetParam();
    const auto result = readExpertFile(c.text);
    const auto* error = std::get_if<expert::ReadError>(&result);
    ASSERT_NE(error, nullptr) << c.name;
    EXPECT_EQ(error->kind, c.kind) << c.name;
    // rfind starting at position 0 can only match at position 0, so this checks that the message
    // begins with the expected text.
    EXPECT_EQ(error->message.rfind(c.message, 0), 0u) << c.name << ": " << error->message;
}

namespace {

std::string withHeader(const std::vector<std::string>& rest) {
    std::vector<std::string> l{"Expert Mode Data File"};
    l.insert(l.end(), rest.begin(), rest.end());
    return lines(l);
}

std::string messages(int count) {
    std::vector<std::string> l;
    for (int i = 0; i < count; ++i)
        l.push_back("A0,Write,Yes,0,00");
    return withHeader(l);
}

// bytes comma-separated "00" bytes; dataOf(3) gives "00,00,00".
std::string dataOf(int bytes) {
    std::string d = "00";
    for (int i = 1; i < bytes; ++i)
        d += ",00";
    return d;
}

// items copies of item 01, which stay valid under any message count.
std::string sequenceOf(int items) {
    std::string s = "01";
    for (int i = 1; i < items; ++i)
        s += ",01";
    return s;
}

using K = expert::ReadError::Kind;

} // namespace

// Header problems, including empty text and a leading blank, give kind Header; everything else
// gives Content. The error names the first bad line, even when lenient lines before it were read
// without complaint.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileTest,
    ::testing::Values(
        BadFile{"empty", "", K::Header, "Invalid Text File"},
        BadFile{"unknown header", "Expert Mode Data File 2\r\n", K::Header, "Invalid Text File"},
        BadFile{"header with blank", " Expert Mode Data File\r\n", K::Header, "Invalid Text File"},
        BadFile{"65 messages", messages(65), K::Content, "Line 66: the table holds at most 64"},
        BadFile{"130 data bytes", withHeader({"A0,Write,Yes,0," + dataOf(130)}), K::Content,
                "Line 2: More than 129 data bytes."},
        BadFile{"sequence item 00", withHeader({"Sequence:01,00"}), K::Content,
                "Line 2: the sequence"},
        BadFile{"sequence item 65", withHeader({"A0,Write,Yes,0,00", "Sequence:65"}), K::Content,
                "Line 3: the sequence"},
        BadFile{"65 sequence items", withHeader({"Sequence:" + sequenceOf(65)}), K::Content,
                "Line 2: the sequence"},
        BadFile{"notes of 245",
                withHeader({"A0,Write,Yes,0,00,Comments: " + std::string(245, 'n')}), K::Content,
                "Line 2: the notes are longer than 244"},
        BadFile{"address not hex", withHeader({"G0,Write,Yes,0,00"}), K::Content,
                "Line 2: 'G0' is not a valid hexadecimal number."},
        BadFile{"data not hex", withHeader({"A0,Write,Yes,0,00", "A0,Write,Yes,0,00,1G"}),
                K::Content, "Line 3: '1G' is not a valid hexadecimal number."},
        BadFile{"a digit where a separator stands", withHeader({"A0,Write,Yes,0,0102"}), K::Content,
                "Line 2: '0102' is not a list of two-digit hexadecimal bytes"},
        BadFile{"half a byte at the end", withHeader({"A0,Write,Yes,0,01,02,0"}), K::Content,
                "Line 2: '01,02,0' is not a list of two-digit hexadecimal bytes"},
        BadFile{"too few fields", withHeader({"A0,Write,Yes"}), K::Content,
                "Line 2: a message line holds"},
        BadFile{"data without address", withHeader({",Write,Yes,0,00"}), K::Content,
                "Line 2: A message needs a slave address."},
        BadFile{"delay without address", withHeader({",,,5,"}), K::Content,
                "Line 2: A message needs a slave address."},
        BadFile{"three-digit address", withHeader({"1A0,Write,Yes,0,00"}), K::Content,
                "Line 2: '1A0' is not a valid hexadecimal number."},
        BadFile{"bad line after good ones",
                withHeader({"A0,Write,Yes,0,00", "A0,write,yes,,01", "A0,Write,Yes,0,0G"}),
                K::Content, "Line 4: '0G' is not a valid hexadecimal number."}),
    [](const auto& info) {
        // As for the renumbering cases, every character other than a letter or digit becomes '_'
        // so the case name can serve as the test name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });
