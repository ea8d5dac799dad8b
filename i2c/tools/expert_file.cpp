/*
 * Reads and writes the message table file. It holds a header line, then lines of comma-separated
 * cells with optional ",Comments: " notes, plus "Sequence:" lines, "//" comment lines and blank
 * lines. readExpertFile builds an ExpertDocument and refuses at the first bad line, naming its
 * line number. writeExpertFile writes only the non-empty rows, so fileSequence renumbers the
 * sequence to match. Texts are converted between UTF-8 and ANSI on the way in and out.
 */
#include "i2c/tools/expert_file.h"

#include "common/expert/editor_rules.h"
#include "i2c/tools/expert_message.h"

#include <algorithm>
#include <array>

namespace i2cexpert {

namespace {

// Reading accepts any of these three headers; writing always uses the first.
constexpr std::array<std::string_view, 3> kHeaders = {kHeader, "Tavrenox Data File",
                                                      "Varnell Data File"};
constexpr std::string_view kSequence = "Sequence:";
constexpr std::string_view kComments = ",Comments: ";

// A line whose bytes are all spaces or control characters counts as blank, and an empty line does
// too.
bool blank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Splits off the text before the first ","; false when there is none.
bool field(std::string_view& line, std::string& out) {
    // Only the first four cells are split off this way. Data is the remainder, so commas inside it
    // stay.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    out = expert::ansiToUtf8(line.substr(0, comma));
    line.remove_prefix(comma + 1);
    return true;
}

// One message line into a row; the reason when it is not one.
expert::ReadResult<expert::Message> messageLine(std::string_view line, std::size_t number) {
    const auto refuse = [number](std::string_view why) {
        return expert::ReadError{expert::ReadError::Kind::Content, expert::lineError(number, why)};
    };
    std::vector<std::string> cells(kCellCount);
    // The notes are split off at the first marker before the cells. A comma inside the notes
    // therefore never splits a field.
    if (const std::size_t marker = line.find(kComments); marker != std::string_view::npos) {
        const std::string_view notes = line.substr(marker + kComments.size());
        // The limit is counted in file bytes, before the ANSI text is converted.
        if (notes.size() > kMaxNotes)
            return refuse("the notes are longer than " + std::to_string(kMaxNotes) +
                          " characters.");
        cells[cNotes] = expert::ansiToUtf8(notes);
        line = line.substr(0, marker);
    }
    // The line stops at the first missing comma. "A0,W,Y,10,01 02" splits into A0, W, Y and 10,
    // with "01 02" as Data.
    if (!field(line, cells[cAddress]) || !field(line, cells[cRW]) || !field(line, cells[cStop]) ||
        !field(line, cells[cDelay]))
        return refuse("a message line holds Address, R/W, Stop?, Delay and Data, separated by "
                      "\",\".");
    cells[cData] = expert::ansiToUtf8(line);
    // buildMessage judges the cell contents, and its reason becomes this line's error.
    Built built = buildMessage(std::move(cells));
    if (!built.error.empty()) return refuse(built.error);
    return std::move(built.message);
}

} // namespace

expert::ReadResult<ExpertDocument> readExpertFile(std::string_view bytes) {
    const std::vector<std::string> lines = expert::splitLines(bytes);
    // The first line must equal a header whole; an empty file is refused here too.
    if (lines.empty() || std::find(kHeaders.begin(), kHeaders.end(), lines[0]) == kHeaders.end())
        return expert::ReadError{expert::ReadError::Kind::Header, "Invalid Text File"};
    ExpertDocument doc;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        if (blank(line)) continue;
        // A later "Sequence:" line replaces an earlier one.
        if (line.substr(0, kSequence.size()) == kSequence) {
            const std::string_view text = line.substr(kSequence.size());
            const auto items = expert::parseSequence(text);
            if (!items)
                return expert::ReadError{
                    expert::ReadError::Kind::Content,
                    expert::lineError(number, "the sequence is not up to 64 message numbers 01 "
                                              "to 64, two digits each, separated by \",\".")};
            doc.sequence = std::string(text);
            doc.sequenceItems = *items;
            continue;
        }
        if (line.substr(0, 2) == "//") continue;
        // Checked before parsing, so a 65th message line is refused even if it is well formed.
        if (doc.messages.size() == static_cast<std::size_t>(expert::kMaxMessages))
            return expert::ReadError{
                expert::ReadError::Kind::Content,
                expert::lineError(number, "the table holds at most 64 messages.")};
        auto message = messageLine(line, number);
        if (auto* error = std::get_if<expert::ReadError>(&message)) return *error;
        doc.messages.push_back(std::move(std::get<expert::Message>(message)));
    }
    // A file with no message lines still yields one empty row.
    if (doc.messages.empty())
        doc.messages.push_back(expert::Message{std::vector<std::string>(kCellCount), {}});
    return doc;
}

// A sequence that does not parse is written back unchanged.
std::string fileSequence(const expert::MessageTable& table, std::string_view sequenceText) {
    const auto items = expert::parseSequence(sequenceText);
    if (!items) return std::string(sequenceText);
    // The number each row gets in the file; 0 for a row that is not written.
    std::vector<uint32_t> inFile(static_cast<std::size_t>(table.rows()) + 1, 0);
    uint32_t written = 0;
    for (int row = 1; row <= table.rows(); ++row)
        if (!table.rowIsEmpty(row)) inFile[static_cast<std::size_t>(row)] = ++written;
    std::vector<uint32_t> renumbered;
    for (const uint32_t m : *items) {
        const uint32_t number =
            table.validRow(static_cast<int>(m)) ? inFile[static_cast<std::size_t>(m)] : 0;
        // An item pointing at an empty or invalid row is dropped if its number is at most written,
        // and kept as it stands otherwise. With written = 2, an item 02 on an empty row goes,
        // while 05 stays 05.
        if (number)
            renumbered.push_back(number);
        else if (m > written)
            renumbered.push_back(m);
    }
    return expert::sequenceText(renumbered);
}

std::string writeExpertFile(const expert::MessageTable& table, std::string_view sequenceText) {
    // The header written is always kHeader, whichever header the file was read with.
    std::vector<std::string> lines{std::string(kHeader)};
    for (int row = 1; row <= table.rows(); ++row) {
        // Skipped rows shift the numbers of later rows, which is why fileSequence renumbers the
        // sequence.
        if (table.rowIsEmpty(row)) continue;
        const auto& c = table.message(row).cells;
        std::string line =
            c[cAddress] + "," + c[cRW] + "," + c[cStop] + "," + c[cDelay] + "," + c[cData];
        // A line break in a text would end the line there: none is written.
        const std::string notes = expert::lineText(c[cNotes]);
        // The marker is added only for non-empty notes, so a row without notes ends at its Data.
        if (!notes.empty()) line += std::string(kComments) + notes;
        lines.push_back(expert::utf8ToAnsi(expert::lineText(line)));
    }
    // The sequence line is always written, as the last line.
    lines.push_back(std::string(kSequence) +
                    expert::utf8ToAnsi(expert::lineText(fileSequence(table, sequenceText))));
    return expert::joinLines(lines);
}

} // namespace i2cexpert
