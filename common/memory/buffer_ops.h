#pragma once
// The memory panels' buffer operations on a byte image: Fill, Copy Block, the
// two checkerboards and the verify comparison. Each either changes the image or
// gives the warning to show and leaves it alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace memfile {

struct FillOutcome {
    std::string warning;             // empty when the range was filled
    std::optional<uint32_t> fixedTo; // the value the To edit is set back to
};

// Fills From..To with `value`. `sizeText` is the device-size label's text.
FillOutcome fillRange(std::span<uint8_t> image, uint32_t from, uint32_t to, uint8_t value,
                      const std::string& sizeText);

// Copies Start..End to Target..; overlapping ranges copy as if through a list.
// Returns the warning, or empty when copied.
std::string copyBlock(std::span<uint8_t> image, uint32_t start, uint32_t end, uint32_t target);

// Rows in pairs: 0x55 then 0xAA (inverted: 0xAA then 0x55); an odd last row and
// a single-row image stay as they are.
void checkerboard(std::span<uint8_t> image, bool inverted);

constexpr uint8_t kVerifyError = 153;
constexpr uint8_t kVerifySuccess = 65;

// Compares bytes read from the chip with the image from `start`, in address
// order. At the first difference sets `message` and returns 153, else 0. Read
// bytes past the image's end are not compared.
// `expectedLabel` names the image's byte in the message ("Correct value=0x").
uint8_t compareBlock(std::span<const uint8_t> image, std::size_t start,
                     std::span<const uint8_t> read, std::string* message,
                     std::string_view expectedLabel = "Correct value=0x");

// The same over two runs of bytes that start at chip address `base`.
uint8_t compareBytes(std::span<const uint8_t> expected, std::span<const uint8_t> read,
                     std::size_t base, std::string* message,
                     std::string_view expectedLabel = "Correct value=0x");

} // namespace memfile
