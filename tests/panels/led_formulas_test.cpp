// The read-outs of the LED blinkers' generators and the selector fields.

#include "i2c/panels/led/led_formulas.h"

#include <gtest/gtest.h>

namespace {

using led::Format;

// Format is built as {decimals, significant digits}, going by the case comments below; a zero
// second field gives plain fixed-point, as in the first group of cases.
constexpr Format kPlain3{3, 0};
constexpr Format kPlain2{2, 0};
constexpr Format kPeriod5{3, 5};
constexpr Format kDuty5{2, 5};

// k and p go unchanged to both periodText and frequencyText, each with its own Format, so the two
// read-outs can be rounded differently.
struct PwmCase {
    int k;
    int p;
    Format period;
    Format frequency;
    const char* periodText;
    const char* frequencyText;
};

TEST(LedFormulaTest, PeriodAndFrequency) {
    // Period is (p + 1) / k seconds and frequency its inverse: K 40, P 2 gives 3 / 40 = 0.075 sec
    // and 40 / 3 = 13.333 Hz; with {5, 6} the frequency is first cut to 13.3333, then padded to
    // 13.33330.
    const PwmCase cases[] = {
        // Plain fixed-point with three decimals.
        {152, 0, kPlain3, kPlain3, "0.007 sec", "152.000 Hz"},
        {152, 255, kPlain3, kPlain3, "1.684 sec", "0.594 Hz"},
        {40, 0, kPlain3, kPlain3, "0.025 sec", "40.000 Hz"},
        {40, 255, kPlain3, kPlain3, "6.400 sec", "0.156 Hz"},
        {40, 2, kPlain3, kPlain3, "0.075 sec", "13.333 Hz"},
        // After rounding to 5 (period) and 6 (frequency) significant digits.
        {152, 0, kPeriod5, {3, 6}, "0.007 sec", "152.000 Hz"},
        {152, 2, kPeriod5, {3, 6}, "0.020 sec", "50.667 Hz"},
        {40, 255, kPeriod5, {3, 6}, "6.400 sec", "0.156 Hz"},
        {40, 255, kPeriod5, {5, 6}, "6.400 sec", "0.15625 Hz"},
        // The digits the significant rounding removed are written as zeros.
        {40, 2, kPeriod5, {5, 6}, "0.075 sec", "13.33330 Hz"},
        {152, 6, kPeriod5, {5, 6}, "0.046 sec", "21.71430 Hz"},
        {40, 0, kPeriod5, {5, 6}, "0.025 sec", "40.00000 Hz"},
        // A tie at the last decimal goes away from zero.
        {40, 127, kPlain3, kPlain3, "3.200 sec", "0.313 Hz"},
    };
    for (const PwmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "K " << c.k << " P " << c.p);
        EXPECT_EQ(led::periodText(c.k, c.p, c.period), QString::fromLatin1(c.periodText));
        EXPECT_EQ(led::frequencyText(c.k, c.p, c.frequency), QString::fromLatin1(c.frequencyText));
    }
}

TEST(LedFormulaTest, Duty) {
    // Duty is w / 256, and when inverted 100 % less that: 128 gives 50.00 %, 255 gives 99.61 % and
    // inverted 0.39 %, and 0 inverted gives 100.00 %.
    const std::tuple<int, bool, Format, const char*> cases[] = {
        {128, false, kPlain2, "50.00 %"}, {255, false, kPlain2, "99.61 %"},
        {0, false, kPlain2, "0.00 %"},    {0, true, kPlain2, "100.00 %"},
        {255, true, kPlain2, "0.39 %"},   {128, true, kDuty5, "50.00 %"},
        {64, false, kDuty5, "25.00 %"},   {64, true, kDuty5, "75.00 %"},
        {0, true, kDuty5, "100.00 %"},    {1, false, kDuty5, "0.39 %"},
        {129, false, kDuty5, "50.39 %"},  {129, true, kDuty5, "49.61 %"},
    };
    for (const auto& [w, inverted, format, text] : cases)
        EXPECT_EQ(led::dutyText(w, inverted, format), QString::fromLatin1(text))
            << w << (inverted ? " inverted" : "");
}

// The optional last argument replaces the decimal point; the unit after the number stays the same.
TEST(LedFormulaTest, TheLocaleSeparatorIsUsed) {
    EXPECT_EQ(led::periodText(40, 255, kPeriod5, u','), "6,400 sec");
    EXPECT_EQ(led::frequencyText(40, 2, {5, 6}, u','), "13,33330 Hz");
    EXPECT_EQ(led::dutyText(128, false, kPlain2, u','), "50,00 %");
}

TEST(LedFormulaTest, SelectorFields) {
    // Each selector byte holds four LEDs in two-bit fields, LED n at bits 2*(n%4): 0xF0 with LED 1
    // set to 2 clears bits 3:2 and ORs in 0x08, giving 0xF8.
    const std::tuple<uint8_t, int, int, uint8_t> cases[] = {
        {0xF0, 1, 2, 0xF8},  // LED 1 of LS0
        {0x55, 5, 2, 0x59},  // LED 5: LS1 bits 3:2
        {0x00, 15, 3, 0xC0}, // LED 15: LS3 bits 7:6
        {0xFF, 0, 0, 0xFC},  {0xF5, 1, 2, 0xF9},
    };
    // Reading the written byte back with ledMode must return the mode just set, so the two
    // functions are checked as inverses.
    for (const auto& [selector, ledIndex, mode, expected] : cases) {
        EXPECT_EQ(led::withLedMode(selector, ledIndex, mode), expected) << ledIndex;
        EXPECT_EQ(led::ledMode(expected, ledIndex), mode) << ledIndex;
    }
    // 0xE4 splits into pairs 11 10 01 00, so fields 0 to 3 read 0, 1, 2, 3; index 7 lands in field
    // 3, so only the LED's position inside its byte counts.
    EXPECT_EQ(led::ledMode(0xE4, 0), 0);
    EXPECT_EQ(led::ledMode(0xE4, 1), 1);
    EXPECT_EQ(led::ledMode(0xE4, 2), 2);
    EXPECT_EQ(led::ledMode(0xE4, 7), 3);
}

} // namespace
