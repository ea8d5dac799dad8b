#pragma once
// One message of the SPI expert mode: the texts of its two table rows (the
// MOSI row: Data, Delay, Notes; the MISO row: the same three) and the frame
// stored for it (TMessageRecord), a ready cmdSPITransfer frame:
//   0 PacketCount, 1 0x61, 2 count high (0), 3 n, 4.. the n MOSI bytes.
// Its first n + 4 bytes are sent as they stand; n = 0 is an empty message.

#include "common/expert/message_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace spiexpert {

// The texts of a message: MOSI row, then MISO row, three each.
enum Cell { cData = 0, cDelay, cNotes, cMisoData, cMisoDelay, cMisoNotes, kCellCount };
inline constexpr int kRowCells = 3;

inline constexpr int kInitialMessages = 8;
inline constexpr uint8_t kTransfer = 0x61;

// The 64-byte packets of a frame of n MOSI bytes: 1 up to 60, 2 up to 124, 3 beyond.
uint8_t packetCount(std::size_t n);

// The frame of these MOSI bytes (at most 129); all zero for none.
expert::MessageRecord recordOf(std::span<const uint8_t> mosi);

// The frame a MOSI Data text gives, or why the text is not one: two hex digits
// a byte, joined by "," (read as expert::parseDataText reads it), at most 129
// bytes; empty gives an empty message.
struct Built {
    expert::MessageRecord record{};
    std::string error; // empty when the text makes a frame
};
Built recordFromText(std::string_view dataText);

// The pause after a message from its Delay text; nullopt when the text is not
// a decimal number of milliseconds (0 to 60000).
std::optional<uint32_t> delayOf(std::string_view delayText);

// A line holding this anywhere is a comment to the file reader, so no text of
// the table may hold it.
inline constexpr std::string_view kCommentMark = "//";

// The MOSI row of the message as empty as a new one.
inline bool mosiRowEmpty(const expert::Message& m) {
    return m.cells[cData].empty() && m.cells[cDelay].empty() && m.cells[cNotes].empty();
}

} // namespace spiexpert
