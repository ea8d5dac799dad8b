#pragma once
// The texts of an expert mode's messages and how its editors check them: byte
// cells, data texts ("00,1F,FF"), delays, and the send sequence ("01,02,12").
// Whatever reaches a table or a stored frame passes through here first, so a
// text that is not what its cell holds is refused instead of half taken.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace expert {

inline constexpr uint32_t kMaxDelayMs = 60000;
inline constexpr int kMaxSequenceItems = 64;
// Notes a message line of a file can carry behind its marker.
inline constexpr std::size_t kMaxNotes = 244;

// The message of the sequence editor for a number above 64.
inline constexpr const char* kSequenceTooLarge = "The maximum Msg #\ris 64 in the Sequencer";

// A cell of one or two hexadecimal digits, or nullopt.
std::optional<uint8_t> hexCell(std::string_view text);

// "'S0' is not a valid hexadecimal number."
std::string notHexMessage(std::string_view text);

// Bytes as two upper-case hexadecimal digits each, joined by ",".
std::string dataText(std::span<const uint8_t> bytes);
std::string joinCells(const std::vector<std::string>& cells);

// A data text read the way the stored frames are built from it: (length + 1)
// div 3 bytes, byte k from the characters 3k + 1 and 3k + 2, which must be
// hexadecimal digits. The characters between and after the pairs are not
// read ("01,02," is two bytes) but must be ",": anything else there would look
// like part of a byte that is never sent.
struct DataBytes {
    std::vector<uint8_t> bytes;
    std::string error; // empty when the text is good
};
DataBytes parseDataText(std::string_view text, std::size_t maxBytes);

// "'S0' is not a valid integer value."
std::string notIntegerMessage(std::string_view text);

// What the user is told of a Delay text that is no pause: a number above
// 60000 is "'70000' is not a delay of 0 to 60000 ms.", any other text
// "'x' is not a valid integer value.".
std::string notDelayMessage(std::string_view text);

// A whole text of decimal digits within [low, high], or nullopt.
std::optional<uint32_t> decimalIn(std::string_view text, uint32_t low, uint32_t high);

// The sequence text of message numbers: two decimal digits each, joined by ",".
std::string sequenceText(std::span<const uint32_t> items);
// The items of a sequence text: nullopt unless it is that layout with at most
// 64 items of 1 to 64.
std::optional<std::vector<uint32_t>> parseSequence(std::string_view text);
// The same layout with any two digits (00 to 99) and at most maxItems items.
std::optional<std::vector<uint32_t>> sequenceNumbers(std::string_view text, std::size_t maxItems);

// What the sequence editor's OK makes of its cells: empty and zero cells are
// dropped; a number above 64 refuses the whole (nullopt).
std::optional<std::vector<uint32_t>> sequenceFromCells(const std::vector<std::string>& cells);

} // namespace expert
