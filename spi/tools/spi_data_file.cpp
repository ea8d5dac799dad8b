#include "spi/tools/spi_data_file.h"

#include "common/expert/editor_rules.h"
#include "spi/tools/spi_message.h"

#include <array>

namespace spiexpert {

namespace {

constexpr std::string_view kSequence = "Sequence:";
constexpr std::string_view kComments = ",Comments: ";
constexpr std::size_t kMaxRowLines = 2 * expert::kMaxMessages;

using Row = std::array<std::string, kRowCells>;

expert::ReadError refuse(std::size_t lineNumber, std::string_view why) {
    return {expert::ReadError::Kind::Content, expert::lineError(lineNumber, why)};
}

// One row line into the row's three texts; the reason when it is not one.
// The Delay text is kept as it stands (it is read when the pause is due), and
// so is a MISO row's Data text, which fills only the table; a MOSI row's Data
// becomes its message's frame and must be bytes.
std::variant<Row, expert::ReadError> rowLine(std::string_view line, std::size_t number, bool mosi) {
    Row row;
    if (const std::size_t marker = line.find(kComments); marker != std::string_view::npos) {
        const std::string_view notes = line.substr(marker + kComments.size());
        if (notes.size() > expert::kMaxNotes)
            return refuse(number, "the notes are longer than " + std::to_string(expert::kMaxNotes) +
                                      " characters.");
        row[cNotes] = expert::ansiToUtf8(notes);
        line = line.substr(0, marker);
    }
    const std::size_t comma = line.find(',');
    const std::string_view delay = comma == std::string_view::npos ? "" : line.substr(0, comma);
    const std::string_view data = comma == std::string_view::npos ? line : line.substr(comma + 1);
    // Saved again, such a Data text would follow the "," of an empty Delay
    // and read back as notes.
    if (data.substr(0, kComments.size() - 1) == kComments.substr(1))
        return refuse(number, "a Data text cannot begin with \"Comments: \".");
    if (mosi)
        if (const Built built = recordFromText(data); !built.error.empty())
            return refuse(number, built.error);
    row[cDelay] = expert::ansiToUtf8(delay);
    row[cData] = expert::ansiToUtf8(data);
    return row;
}

} // namespace

expert::ReadResult<SpiDocument> readSpiFile(std::string_view bytes) {
    const std::vector<std::string> lines = expert::splitLines(bytes);
    if (lines.empty() || lines[0] != kHeader)
        return expert::ReadError{expert::ReadError::Kind::Header, "Invalid Text File"};
    SpiDocument doc;
    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        if (line.substr(0, kSequence.size()) == kSequence) {
            const std::string_view text = line.substr(kSequence.size());
            if (!expert::sequenceNumbers(text, kMaxFileSequenceItems))
                return refuse(number, "the sequence is not message numbers of two digits "
                                      "separated by \",\".");
            doc.sequence = std::string(text);
            continue;
        }
        if (line.find(kCommentMark) != std::string_view::npos) continue;
        if (rows.size() == kMaxRowLines)
            return refuse(number, "the table holds at most 64 messages.");
        auto row = rowLine(line, number, rows.size() % 2 == 0);
        if (auto* error = std::get_if<expert::ReadError>(&row)) return *error;
        rows.push_back(std::move(std::get<Row>(row)));
    }
    if (rows.size() % 2 == 1 || rows.empty()) rows.emplace_back();
    if (rows.size() == 1) rows.emplace_back();
    for (std::size_t r = 0; r < rows.size(); r += 2) {
        expert::Message m;
        m.cells = {rows[r][cData],     rows[r][cDelay],     rows[r][cNotes],
                   rows[r + 1][cData], rows[r + 1][cDelay], rows[r + 1][cNotes]};
        m.record = recordFromText(m.cells[cData]).record;
        doc.messages.push_back(std::move(m));
    }
    return doc;
}

std::string writeSpiFile(const expert::MessageTable& table, std::string_view sequenceText) {
    std::vector<std::string> lines{std::string(kHeader)};
    const auto line = [&lines](const std::string& delay, const std::string& data,
                               const std::string& notes) {
        // A line break in a text would end the line there: none is written.
        std::string text = delay + "," + data;
        if (const std::string kept = expert::lineText(notes); !kept.empty())
            text += std::string(kComments) + kept;
        lines.push_back(expert::utf8ToAnsi(expert::lineText(text)));
    };
    for (int m = 1; m <= table.rows(); ++m) {
        const auto& c = table.message(m).cells;
        line(c[cDelay], c[cData], c[cNotes]);
        line(c[cMisoDelay], c[cMisoData], c[cMisoNotes]);
    }
    lines.push_back(std::string(kSequence) + expert::utf8ToAnsi(expert::lineText(sequenceText)));
    return expert::joinLines(lines);
}

} // namespace spiexpert
