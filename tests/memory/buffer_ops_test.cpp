// Fill, Copy Block, the checkerboards and the verify comparison on byte images.
#include "common/memory/buffer_ops.h"
#include "common/memory/hex_text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace memfile;
using Bytes = std::vector<uint8_t>;

namespace {
// Each byte holds its own index modulo 256, because iota counts in uint8_t and wraps. For example,
// counting(512)[0x134] is 0x34, which the verify test relies on.
Bytes counting(std::size_t size) {
    Bytes b(size);
    std::iota(b.begin(), b.end(), uint8_t{0});
    return b;
}
} // namespace

// The width is a minimum, so 0xFFFF at width 3 keeps all four digits. padHexCell trims blanks,
// uppercases and pads to two digits, and an empty cell becomes FF. parseHex refuses an empty text,
// a non-hex digit and nine digits. asciiCell shows 31 and 127 as dots.
TEST(HexText, Formats) {
    EXPECT_EQ(hexText(5, 3), "005");
    EXPECT_EQ(hexText(0x12C, 4), "012C");
    EXPECT_EQ(hexText(0x12C, 3), "12C");
    EXPECT_EQ(hexText(0xFFFF, 3), "FFFF");
    EXPECT_EQ(hexByte(0x0A), "0A");
    EXPECT_EQ(padHexCell(""), "FF");
    EXPECT_EQ(padHexCell(" 7 "), "07");
    EXPECT_EQ(padHexCell("ab"), "AB");
    EXPECT_EQ(parseHex(" 1f "), 0x1Fu);
    EXPECT_FALSE(parseHex(""));
    EXPECT_FALSE(parseHex("1G"));
    EXPECT_FALSE(parseHex("123456789"));
    EXPECT_EQ(asciiCell('A'), 'A');
    EXPECT_EQ(asciiCell(31), '.');
    EXPECT_EQ(asciiCell(127), '.');
}

// sizeText is the image size as it should appear in the warning. fixedTo is the To address the
// caller is told to use instead, or nullopt when the warning offers none.
struct FillCase {
    const char* name;
    std::size_t size;
    std::string sizeText;
    uint32_t from, to;
    std::string warning;
    std::optional<uint32_t> fixedTo;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

// With a warning the image must stay all zero. Without one, exactly the bytes from `from` to `to`
// inclusive hold 0x5A.
TEST_P(Fill, WarnsOrFills) {
    const FillCase& c = GetParam();
    Bytes image(c.size, 0x00);
    const FillOutcome outcome = fillRange(image, c.from, c.to, 0x5A, c.sizeText);
    EXPECT_EQ(outcome.warning, c.warning);
    EXPECT_EQ(outcome.fixedTo, c.fixedTo);
    if (c.warning.empty()) {
        for (std::size_t a = 0; a < c.size; ++a)
            EXPECT_EQ(image[a], a >= c.from && a <= c.to ? 0x5A : 0x00) << a;
    } else {
        EXPECT_EQ(image, Bytes(c.size, 0x00));
    }
}

// A To address past the end warns with the last address, size minus one (16 gives 0x00F), and
// offers that address as fixedTo. To below From warns with no fix offered.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(FillCase{"toBeyond16", 16, "16", 0x10, 0x1F,
                               "The \"To hex address\" must be less than\r16  (0x00F)", 0xF},
                      FillCase{"toBeyond4K", 4096, "4096", 0, 0x1000,
                               "The \"To hex address\" must be less than\r4096  (0xFFF)", 0xFFF},
                      FillCase{"toBelowFrom", 4096, "4096", 0x20, 0x1F,
                               "The \"From Address\"\rmust be less than\r\"To Address\"",
                               std::nullopt},
                      FillCase{"inside", 4096, "4096", 0x20, 0x3F, "", std::nullopt},
                      FillCase{"oneByte", 16, "16", 7, 7, "", std::nullopt},
                      FillCase{"whole", 256, "256", 0, 0xFF, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// copyBlock returns an empty string on success. Copying 0..7 to 8 fills the second half of the 16
// bytes. Target 9 would end at 9+7 = 16, one past 0x00F, so it is refused and the image is left as
// it was.
TEST(CopyBlock, CopiesAndWarns) {
    Bytes image = counting(16);
    EXPECT_EQ(copyBlock(image, 0, 7, 8), "");
    EXPECT_EQ(image, (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}));

    image = counting(16);
    EXPECT_EQ(
        copyBlock(image, 0, 7, 9),
        "Copied block extends beyond the maximum EEPROM address.\rEnding address must be less "
        "than 0x00F");
    EXPECT_EQ(image, counting(16));

    EXPECT_EQ(copyBlock(image, 8, 7, 0),
              "Copy From \"Starting Address\" must be less than Copy From \"Ending Address\"");
    EXPECT_EQ(image, counting(16));

    // A source past the end is refused, nothing read outside the image.
    EXPECT_FALSE(copyBlock(image, 0x0E, 0x11, 0).empty());
    EXPECT_EQ(image, counting(16));
}

// The target lies after the source in one case and before it in the other. Either way, the target
// must end up holding the source bytes as they were before the copy began, so an overlap never
// copies already-overwritten bytes.
TEST(CopyBlock, OverlappingRangesCopyTheOldSource) {
    for (const auto& [start, end, target] : std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{
             {0x10, 0x2F, 0x20}, {0x20, 0x3F, 0x10}}) {
        Bytes image = counting(256);
        const Bytes before = image;
        ASSERT_EQ(copyBlock(image, start, end, target), "");
        EXPECT_EQ(Bytes(image.begin() + target, image.begin() + target + (end - start + 1)),
                  Bytes(before.begin() + start, before.begin() + end + 1));
    }
}

// 4096 bytes are 256 rows of 16. false puts 0x55 on even rows and 0xAA on odd rows; true swaps
// them. A 16-byte image is left untouched by both calls.
TEST(Checkerboard, AlternatesByRow) {
    Bytes image(4096, 0);
    checkerboard(image, false);
    for (std::size_t row = 0; row < 256; ++row)
        for (std::size_t c = 0; c < 16; ++c)
            ASSERT_EQ(image[row * 16 + c], row % 2 == 0 ? 0x55 : 0xAA) << row;
    checkerboard(image, true);
    for (std::size_t row = 0; row < 256; ++row)
        ASSERT_EQ(image[row * 16], row % 2 == 0 ? 0xAA : 0x55);

    Bytes one(16, 0x12);
    checkerboard(one, false);
    checkerboard(one, true);
    EXPECT_EQ(one, Bytes(16, 0x12));
}

// compareBlock checks read against the image starting at the given offset. It returns 0 and leaves
// the message empty on a match; otherwise it returns kVerifyError with the first difference only.
// Here read[0x34] sits at 256+0x34 = 0x134, whose correct value is 0x34, and the later difference
// at 0x40 goes unreported.
TEST(Verify, FirstDifferenceGivesItsMessageAnd153) {
    const Bytes image = counting(512);
    Bytes read(image.begin() + 256, image.end());
    std::string message;
    EXPECT_EQ(compareBlock(image, 256, read, &message), 0);
    EXPECT_TRUE(message.empty());
    read[0x34] = 0xEE;
    read[0x40] = 0xEE;
    EXPECT_EQ(compareBlock(image, 256, read, &message), kVerifyError);
    EXPECT_EQ(message,
              "Device failed Verify at Address 0x134\rRead value=0xEE\rCorrect value=0x34");
    // At offset 0, byte 1 should be 0x01. The read 0x07 is reported at address 0x01.
    EXPECT_EQ(compareBlock(image, 0, Bytes{0x00, 0x07}, &message), kVerifyError);
    EXPECT_EQ(message, "Device failed Verify at Address 0x01\rRead value=0x07\rCorrect value=0x01");
    // Bytes read past the image are not compared.
    EXPECT_EQ(compareBlock(image, 510, Bytes{0xFE, 0xFF, 0x00, 0x00}, &message), 0);
}
