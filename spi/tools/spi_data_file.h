#pragma once
// The SPI expert mode's message file (SpiDataFile): the header line "SPI Data
// File 2", one line per table row in table order (each message's MOSI row,
// then its MISO row) as Delay, ",", Data and, when the row has notes,
// ",Comments: " and the notes; and "Sequence:" with the sequence text.
// The reader skips every line holding "//", takes the "Sequence:" line
// anywhere after the header (the last one counts) and rebuilds each frame
// from its MOSI Data text, which must be bytes in the table's notation; the
// other texts (delays, a MISO row's Data) are kept as they stand. A file is
// taken whole or refused whole.

#include "common/expert/message_table.h"
#include "common/expert/text_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spiexpert {

inline constexpr std::string_view kHeader = "SPI Data File 2";
// Sequence items a file's "Sequence:" line may hold (255 characters).
inline constexpr std::size_t kMaxFileSequenceItems = 85;

struct SpiDocument {
    std::vector<expert::Message> messages; // 1 to 64
    std::optional<std::string> sequence;   // the sequence text, when the file had one
};

// The whole file or why not. A file whose row lines end on a MOSI row gets an
// empty MISO row for its last message; one without row lines gives one empty
// message.
expert::ReadResult<SpiDocument> readSpiFile(std::string_view bytes);

// Every row of the table, Windows-1252 with CR LF.
std::string writeSpiFile(const expert::MessageTable& table, std::string_view sequenceText);

} // namespace spiexpert
