#pragma once
// The I2C expert mode's message file (ExpertModeDataFile): the header line,
// one line per table row (Address,R/W,Stop?,Delay,Data and, when the row has
// notes, ",Comments: " and the notes), and "Sequence:" with the sequence text.
// The reader also takes two older headers, skips empty lines, lines of blanks
// and lines starting with "//", takes the "Sequence:" line anywhere after the
// header (the last one counts) and reads a line ",,,," as an empty row.

#include "common/expert/message_table.h"
#include "common/expert/text_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace i2cexpert {

inline constexpr std::string_view kHeader = "Expert Mode Data File";

struct ExpertDocument {
    std::vector<expert::Message> messages; // 1 to 64 rows
    std::optional<std::string> sequence;   // the sequence text, when the file had one
    std::vector<uint32_t> sequenceItems;   // its message numbers
};

// The whole file or why not; nothing is half read.
expert::ReadResult<ExpertDocument> readExpertFile(std::string_view bytes);

// The rows of the table, Windows-1252 with CR LF. A row whose six texts are
// all empty is not written (its line would be ",,,,", which is no message to
// other readers); the reader numbers the rows it reads, so the sequence is
// written renumbered to name the same messages in the file.
std::string writeExpertFile(const expert::MessageTable& table, std::string_view sequenceText);

// That renumbered sequence text: an item naming a written row gets that row's
// number in the file; one naming no message keeps its number while that names
// no row of the file either, and is dropped otherwise (it sent nothing). A
// text that is no sequence stays as it is.
std::string fileSequence(const expert::MessageTable& table, std::string_view sequenceText);

} // namespace i2cexpert
