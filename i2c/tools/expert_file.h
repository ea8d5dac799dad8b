#pragma once
// The I2C expert mode's message file (ExpertModeDataFile): the header line,
// one line per table row (Address,R/W,Stop?,Delay,Data and, when the row has
// notes, ",Comments: " and the notes), and "Sequence:" with the sequence text.
// The reader also takes two older headers, skips empty lines, lines of blanks
// and lines starting with "//", and takes the "Sequence:" line anywhere after
// the header (the last one counts).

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

// Every row of the table (empty ones too, so that message numbers and the
// sequence stay aligned), Windows-1252 with CR LF.
std::string writeExpertFile(const expert::MessageTable& table, std::string_view sequenceText);

} // namespace i2cexpert
