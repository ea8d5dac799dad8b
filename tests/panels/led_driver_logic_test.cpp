// The PWM LED driver family's arithmetic, without a window.

#include "i2c/panels/led/led_driver_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// duty is position / 256 as a percent: 64 gives 25.00 and 255 gives 99.61.
TEST(LedDriverLogicTest, DutyAndPeriodTextsFromTheirPositions) {
    struct Case {
        uint8_t position;
        const char* duty;   // " %" form
        const char* period; // GRPFREQ
    };
    // Exact halves of a hundredth round up: 8 / 256 is 3.125 %, 2 gives 0.125 s.
    const Case cases[] = {
        {0, "0.00 %", "0.04 sec"},    {1, "0.39 %", "0.08 sec"},     {2, "0.78 %", "0.13 sec"},
        {8, "3.13 %", "0.38 sec"},    {23, "8.98 %", "1.00 sec"},    {64, "25.00 %", "2.71 sec"},
        {128, "50.00 %", "5.38 sec"}, {255, "99.61 %", "10.67 sec"},
    };
    // period is (position + 1) / 24 seconds, to two decimals. 23 gives 24 / 24 = 1.00, 255 gives
    // 256 / 24 = 10.67, and 0 gives 1 / 24 = 0.04.
    for (const Case& c : cases) {
        EXPECT_EQ(led::dutyText(c.position, " %"), QString::fromLatin1(c.duty)) << int(c.position);
        EXPECT_EQ(led::periodText(c.position), QString::fromLatin1(c.period)) << int(c.position);
    }
    // The suffix is used as passed, with or without a space.
    EXPECT_EQ(led::dutyText(64, "%"), QStringLiteral("25.00%"));
    // The third argument is the decimal separator.
    EXPECT_EQ(led::dutyText(128, " %", QLatin1Char(',')), QStringLiteral("50,00 %"));
    // Two upper-case hex digits after 0x.
    EXPECT_EQ(led::hexLabel(0x8A), QStringLiteral("0x8A"));
}

// Each step is 0.125 ns, shown with three decimals: 15 gives 1.875.
TEST(LedDriverLogicTest, OffsetTextIsAnEighthPerStepWithThreeDecimals) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "0.000 nSeconds"}, {1, "0.125 nSeconds"},  {3, "0.375 nSeconds"},
        {8, "1.000 nSeconds"}, {15, "1.875 nSeconds"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(led::offsetText(value), QString::fromLatin1(text)) << int(value);
    // 12 gives 1.5, with the comma as separator.
    EXPECT_EQ(led::offsetText(12, QLatin1Char(',')), QStringLiteral("1,500 nSeconds"));
}

// LED k takes bits 2k+1:2k. For {3, 0, 1, 2}: 3 | 0<<2 | 1<<4 | 2<<6 = 0x03 + 0x10 + 0x80 = 0x93.
// ledField reverses this for each k.
TEST(LedDriverLogicTest, LedOutPacksTheLowestLedIntoBits1To0) {
    const std::array<int, 4> only2{0, 0, 2, 0};
    EXPECT_EQ(led::packLedOut(only2), 0x20);
    const std::array<int, 4> mixed{3, 0, 1, 2};
    EXPECT_EQ(led::packLedOut(mixed), 0x93);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(led::ledField(0x93, k), mixed[size_t(k)]);
}

// Only bits 7:5 pick the text. While bit 7 is clear the text is None whatever bits 6:5 hold, as
// 0x71 shows. 0x91 (100) gives All, 0xA1 (101) Brightness, 0xC0 (110) Global, and 0xE0 (111)
// Individual/global.
TEST(LedDriverLogicTest, AutoIncrementTextsOfMode1Bits7To5) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0x01, "Auto-Increment:  None"},
        {0x71, "Auto-Increment:  None"},
        {0x91, "Auto-Increment:  All registers"},
        {0xA1, "Auto-Increment:  Brightness registers only"},
        {0xC0, "Auto-Increment:  Global control registers only"},
        {0xE0, "Auto-Increment:  Individual/global control registers only"},
    };
    for (const auto& [mode1, text] : cases)
        EXPECT_EQ(led::autoIncrementText(mode1), QString::fromLatin1(text)) << int(mode1);
}

// GRPFREQ always follows GRPPWM. For 4, 8 and 16 channels GRPPWM is 2 + channels, and LEDOUT0 sits
// two registers after GRPPWM. With the 24-channel chase map, the chase register 0x1C sits between
// GRPFREQ 0x1B and LEDOUT0 0x1D.
TEST(LedDriverLogicTest, RegisterMapsOfTheFourMembers) {
    struct Case {
        int channels;
        bool chase;
        int count, grppwm, ledout0, subadr1;
    };
    const Case cases[] = {
        {4, false, 13, 0x06, 0x08, 0x09},
        {8, false, 18, 0x0A, 0x0C, 0x0E},
        {16, false, 28, 0x12, 0x14, 0x18},
        {24, true, 39, 0x1A, 0x1D, 0x23},
    };
    for (const Case& c : cases) {
        // Built from channel count and the chase flag only.
        const led::RegisterMap map{c.channels, c.chase};
        EXPECT_EQ(map.count(), c.count);
        EXPECT_EQ(map.grppwm(), c.grppwm);
        EXPECT_EQ(map.grpfreq(), c.grppwm + 1);
        EXPECT_EQ(map.ledout(0), c.ledout0);
        EXPECT_EQ(map.subaddress(0), c.subadr1);
    }
    EXPECT_EQ((led::RegisterMap{24, true}.chaseReg()), 0x1C);
}

// The header line, then one "Register[0xNN] = 0xVV" line per byte, each ending CR LF, including
// the last.
TEST(LedDriverLogicTest, ExportTextIsTheHeaderThenOneCrLfLinePerRegister) {
    const std::vector<uint8_t> image{0x91, 0x05, 0xFF, 0x0A};
    EXPECT_EQ(led::exportText("PCA9626 Data File", image), QByteArray("PCA9626 Data File\r\n"
                                                                      "Register[0x00] = 0x91\r\n"
                                                                      "Register[0x01] = 0x05\r\n"
                                                                      "Register[0x02] = 0xFF\r\n"
                                                                      "Register[0x03] = 0x0A\r\n"));
}

} // namespace
