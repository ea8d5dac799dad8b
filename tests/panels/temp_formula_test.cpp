// The encodings of the temperature sensors, as tables, under the C locale and
// a locale with a decimal comma.
#include "i2c/panels/memory_sensor/temp_sensor.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Sets a default locale for its own lifetime and then puts back the one in force before. previous_
// is read from QLocale() in the initialiser list, before the body calls setDefault, so it holds
// the old default; the destructor restores it.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale& locale) : previous_(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

// The text as the C locale writes it, with the locale's separator instead.
QString inLocale(QString text, bool comma) {
    // Every '.' becomes ',', which suits these texts: each has at most one point and no digit
    // grouping.
    if (comma) text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

class TempFormula : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Held by pointer, so the scope ends with the fixture object after each test and the next
        // test starts from the earlier default. True picks the German locale, whose decimal
        // separator is a comma.
        locale_ = std::make_unique<LocaleScope>(
            GetParam() ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    }
    bool comma() const { return GetParam(); }
    std::unique_ptr<LocaleScope> locale_;
};

// The cases show that the low five bits are ignored and that 0x0020 is one eighth. 0x1910 and
// 0x191F both read as 0x1900, which is 200 eighths, and fixed(200, 8, 3) writes 25.000. 0xFFE0
// gives -1 eighth.
TEST_P(TempFormula, Lm75TemperatureWords) {
    const struct {
        uint16_t word;
        const char* text;
    } cases[] = {{0x1910, "25.000"},   {0xFFE0, "-0.125"}, {0x7FE0, "127.875"},
                 {0x8000, "-128.000"}, {0x191F, "25.000"}, {0x0020, "0.125"}};
    for (const auto& c : cases)
        EXPECT_EQ(sensor::fixed(sensor::lm75Eighths(c.word), 8, 3),
                  inLocale(QString::fromLatin1(c.text), comma()))
            << std::hex << c.word;
}

TEST_P(TempFormula, LimitWordsAndTypedLimits) {
    const struct {
        uint16_t word;
        int count;
    } words[] = {{0xFF80, -1}, {0x4B00, 150}, {0x8000, -256}, {0x4B7F, 150}, {0x7F80, 255}};
    // Each word gives a half-degree count, and limitWord turns the count back into a word with the
    // low seven bits cleared: 0x4B00 and 0x4B7F both give 150, and 150 gives 0x4B00.
    for (const auto& w : words) {
        EXPECT_EQ(sensor::halfDegrees(w.word), w.count) << std::hex << w.word;
        EXPECT_EQ(sensor::limitWord(w.count), w.word & 0xFF80);
    }
    // Typed degrees are doubled, truncated toward zero and clamped to -256..255. So 75.3 is 150.6,
    // giving 150; -10.3 gives -20 and -0.2 gives 0; 200 and -300 clamp to 255 and -256.
    const struct {
        const char* typed;
        int count;
    } typed[] = {{"75.3", 150}, {"200", 255}, {"-10.3", -20}, {"-300", -256},
                 {"-0.2", 0},   {"127", 254}, {"-55", -110}};
    // Either separator is read in either locale: a keyboard may give the other.
    for (const auto& t : typed)
        for (const bool withComma : {false, true}) {
            const QString text = inLocale(QString::fromLatin1(t.typed), withComma);
            const auto count = sensor::typedHalfDegrees(text);
            ASSERT_TRUE(count.has_value()) << text.toStdString();
            EXPECT_EQ(*count, t.count) << text.toStdString();
        }
    EXPECT_EQ(sensor::typedNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(sensor::typedNumber(QStringLiteral("7,")), 7.0);
    EXPECT_EQ(sensor::typedNumber(QStringLiteral(" -0,25 ")), -0.25);
    // Refused: nothing, a sign or separator with no digit, letters, two separators, grouping, an
    // exponent and a doubled sign.
    for (const char* bad : {"", "-", "abc", ".", "-,", "1.2.3", "1,000.5", "1e3", "--1"})
        EXPECT_FALSE(sensor::typedHalfDegrees(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(sensor::fixed(-20, 2, 1), inLocale(QStringLiteral("-10.0"), comma()));
    EXPECT_EQ(sensor::fixed(0, 2, 1), inLocale(QStringLiteral("0.0"), comma()));
}

// For the same word, the thirteen flag doubles the reading: 0x1900 is 400 sixteenths (25.0000) or
// 800 (50.0000).
TEST_P(TempFormula, Pct2202Temperatures) {
    const struct {
        uint16_t word;
        bool thirteen;
        const char* text;
    } cases[] = {{0x1900, false, "25.0000"},
                 {0x1900, true, "50.0000"},
                 {0xFFF0, false, "-0.0625"},
                 {0xE700, false, "-25.0000"},
                 {0x7FF0, false, "127.9375"}};
    for (const auto& c : cases)
        EXPECT_EQ(sensor::fixed(sensor::pct2202Sixteenths(c.word, c.thirteen), 16, 4),
                  inLocale(QString::fromLatin1(c.text), comma()))
            << std::hex << c.word;
}

TEST_P(TempFormula, Se98TemperaturesAndLimits) {
    const struct {
        uint16_t raw;
        const char* text;
    } temps[] = {{0x1FF8, "-0.50"}, {0x0190, "+25.00"}, {0x1000, "-0.00"}, {0xE190, "+25.00"},
                 {0x0002, "+0.13"}, {0x0006, "+0.38"},  {0x1FFE, "-0.13"}};
    // These texts carry an explicit sign, even at zero, and two decimals. The top three raw bits
    // make no difference: 0xE190 reads as 0x0190.
    for (const auto& t : temps)
        EXPECT_EQ(sensor::se98Temperature(t.raw), inLocale(QString::fromLatin1(t.text), comma()))
            << std::hex << t.raw;
    EXPECT_EQ(sensor::se98Limit(0x1FFC), inLocale(QStringLiteral("-0.25"), comma()));
    EXPECT_EQ(sensor::se98Limit(0x0190), inLocale(QStringLiteral("+25.00"), comma()));
    // The sign bit alone: twelve bits of magnitude, all zero.
    EXPECT_EQ(sensor::se98Limit(0x1000), inLocale(QStringLiteral("-0.00"), comma()));
    // se98Held counts sixteenths: -4 gives -0.25 and 16 gives +1.00.
    EXPECT_EQ(sensor::se98Held(-4), inLocale(QStringLiteral("-0.25"), comma()));
    EXPECT_EQ(sensor::se98Held(16), inLocale(QStringLiteral("+1.00"), comma()));
    // One eighth, 0.125, rounds up to 0.13 at two decimals.
    EXPECT_EQ(sensor::fixed(1, 8, 2), inLocale(QStringLiteral("0.13"), comma()));
    // A value below zero that rounds to nothing has no sign.
    EXPECT_EQ(sensor::fixed(-1, 1000, 2), inLocale(QStringLiteral("0.00"), comma()));
}

TEST_P(TempFormula, Sa56004AndNe1617) {
    // The high byte is whole signed degrees and the top three bits of the low byte add eighths. So
    // 0x46 with 0x60 is 70 + 3/8 = 70.375, and 0xFF with 0xE0 is -1 + 7/8 = -0.125.
    EXPECT_EQ(sensor::fixed(sensor::sa56004Eighths(0xFF, 0xE0), 8, 3),
              inLocale(QStringLiteral("-0.125"), comma()));
    EXPECT_EQ(sensor::fixed(sensor::sa56004Eighths(0x19, 0x20), 8, 3),
              inLocale(QStringLiteral("25.125"), comma()));
    EXPECT_EQ(sensor::fixed(sensor::sa56004Eighths(0x80, 0x00), 8, 3),
              inLocale(QStringLiteral("-128.000"), comma()));
    EXPECT_EQ(sensor::fixed(sensor::sa56004Eighths(0x46, 0x60), 8, 3),
              inLocale(QStringLiteral("70.375"), comma()));
    // A limit byte is read as a signed byte, so 0xC9 is 201 - 256 = -55, and degreesByte writes it
    // back.
    EXPECT_EQ(sensor::signedDegrees(0xC9), -55);
    EXPECT_EQ(sensor::degreesByte(-55), 0xC9);
    EXPECT_EQ(sensor::signedDegrees(0x80), -128);
    EXPECT_EQ(sensor::degreesByte(-128), 0x80);
    EXPECT_EQ(sensor::signedDegrees(0x7F), 127);
    EXPECT_EQ(sensor::degreesByte(127), 0x7F);
    EXPECT_EQ(sensor::degreesByte(-1), 0xFF);
    // Every byte is one limit and back.
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(sensor::degreesByte(sensor::signedDegrees(uint8_t(b))), b) << b;
}

// Each test runs twice, named C and Comma, under the C and the German locale.
INSTANTIATE_TEST_SUITE_P(Locales, TempFormula, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Comma" : "C"; });

} // namespace
