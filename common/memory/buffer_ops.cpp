/*
 * Edits and checks a byte image whose addresses run from 0 to size-1. fillRange and copyBlock
 * check their inclusive ranges and, when a range is out of bounds, return a warning without
 * touching the image. checkerboard writes alternating 16-byte rows. compareBlock shifts the image
 * to a start address and then lets compareBytes report the first mismatch.
 */
#include "common/memory/buffer_ops.h"

#include "common/memory/hex_text.h"

#include <algorithm>
#include <cstring>

namespace memfile {

FillOutcome fillRange(std::span<uint8_t> image, uint32_t from, uint32_t to, uint8_t value,
                      const std::string& sizeText) {
    const auto last = static_cast<uint32_t>(image.size() - 1);
    // An out-of-range To gives a warning and sets fixedTo to the last address, for example 0x1FF
    // for a 512-byte image.
    if (to > last)
        return {"The \"To hex address\" must be less than\r" + sizeText + "  (0x" +
                    hexText(last, 3) + ")",
                last};
    if (to < from) return {"The \"From Address\"\rmust be less than\r\"To Address\"", std::nullopt};
    // Both ends are inclusive, hence to + 1.
    std::fill(image.begin() + from, image.begin() + to + 1, value);
    return {};
}

std::string copyBlock(std::span<uint8_t> image, uint32_t start, uint32_t end, uint32_t target) {
    const uint64_t last = image.size() - 1;
    if (end < start)
        return "Copy From \"Starting Address\" must be less than Copy From \"Ending Address\"";
    // The target range is checked before the source. With 256 bytes, copying 0x10..0x1F to 0xF0
    // ends at 0xFF and passes, but copying it to 0xF1 is refused.
    if (static_cast<uint64_t>(target) + (end - start) > last)
        return "Copied block extends beyond the maximum EEPROM address.\rEnding address must be "
               "less than 0x" +
               hexText(static_cast<uint32_t>(last), 3);
    // The source must lie inside the image too; the edits may hold more digits.
    if (end > last)
        return "Copy From \"Ending Address\" must be less than 0x" +
               hexText(static_cast<uint32_t>(last), 3);
    // memmove keeps overlapping ranges correct, and the count includes both ends.
    std::memmove(image.data() + target, image.data() + start, end - start + 1);
    return {};
}

void checkerboard(std::span<uint8_t> image, bool inverted) {
    // Each pair is 32 bytes, or two 16-byte rows, so a 40-byte image gets one pair and its last 8
    // bytes stay as they are.
    const std::size_t pairs = image.size() / 32;
    const uint8_t first = inverted ? 0xAA : 0x55;
    const uint8_t second = inverted ? 0x55 : 0xAA;
    for (std::size_t p = 0; p < pairs; ++p) {
        std::fill_n(image.begin() + p * 32, 16, first);
        std::fill_n(image.begin() + p * 32 + 16, 16, second);
    }
}

uint8_t compareBlock(std::span<const uint8_t> image, std::size_t start,
                     std::span<const uint8_t> read, std::string* message,
                     std::string_view expectedLabel) {
    // A start past the image compares nothing and reports a match.
    if (start >= image.size()) return 0;
    return compareBytes(image.subspan(start), read, start, message, expectedLabel);
}

uint8_t compareBytes(std::span<const uint8_t> expected, std::span<const uint8_t> read,
                     std::size_t base, std::string* message, std::string_view expectedLabel) {
    // Only as many bytes as the shorter run holds are compared.
    const std::size_t n = std::min(read.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (read[i] == expected[i]) continue;
        if (message)
            *message = "Device failed Verify at Address 0x" +
                       hexText(static_cast<uint32_t>(base + i), 2) + "\rRead value=0x" +
                       hexByte(read[i]) + "\r" + std::string(expectedLabel) + hexByte(expected[i]);
        return kVerifyError;
    }
    return 0;
}

} // namespace memfile
