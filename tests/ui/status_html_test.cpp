/*
 * Tests the helpers for the status items' HTML. statusHtml builds the exact centred FONT line, and
 * colourFromName maps cl names to RGB, with clBtnFace taken from the palette. renderableHtml
 * replaces known cl names in color and bgcolor attributes with #rrggbb and leaves other values
 * alone. firstFontColour reads back the first font colour. Each test calls one helper and compares
 * it with a literal or a Qt colour.
 */
#include "platform/ui/status_html.h"

#include "tests/ui/qt_print.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(StatusHtmlTest, BuildsTheExactLine) {
    EXPECT_EQ(
        ui::statusHtml("clGreen", "Hardware Detected"),
        QStringLiteral(R"(<P align="center"><FONT color="clGreen">Hardware Detected</FONT>)"));
    EXPECT_EQ(ui::statusHtml("clBlue", "296 kHz"),
              QStringLiteral(R"(<P align="center"><FONT color="clBlue">296 kHz</FONT>)"));
}

struct ColourCase {
    QString name;
    QRgb rgb;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name.toStdString();
}

class ColourFromNameTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourFromNameTest, MapsName) {
    const QColor colour = ui::colourFromName(GetParam().name);
    ASSERT_TRUE(colour.isValid());
    EXPECT_EQ(colour.rgb(), QColor(GetParam().rgb).rgb());
}

// "clgreen" shows that a name differing only in case still maps.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFromNameTest,
    ::testing::Values(ColourCase{"clGreen", 0x008000}, ColourCase{"clRed", 0xFF0000},
                      ColourCase{"clBlue", 0x0000FF}, ColourCase{"clGray", 0x808080},
                      ColourCase{"clWhite", 0xFFFFFF}, ColourCase{"clBlack", 0x000000},
                      ColourCase{"clgreen", 0x008000}));

TEST(ColourFromNameTest, UnknownNameIsInvalid) {
    EXPECT_FALSE(ui::colourFromName("clNoSuchColour").isValid());
    // An unknown or empty name gives an invalid QColor, which isValid reports.
    EXPECT_FALSE(ui::colourFromName("").isValid());
}

// The blank line some panels leave is drawn on the button face, whatever the
// desktop's palette makes of it.
TEST(ColourFromNameTest, ButtonFaceIsThePalettesButtonColour) {
    const QColor face = ui::colourFromName("clBtnFace");
    ASSERT_TRUE(face.isValid());
    // clBtnFace has no fixed RGB: it follows the application palette.
    EXPECT_EQ(face, QGuiApplication::palette().color(QPalette::Button));
    // The colour is written in QColor::name() form, the lower-case #rrggbb.
    EXPECT_EQ(ui::renderableHtml(R"(<BODY bgcolor="clBtnFace">)"),
              QStringLiteral(R"(<BODY bgcolor=")") + face.name() + QStringLiteral(R"(">)"));
}

TEST(RenderableHtmlTest, ReplacesKnownNamesOnly) {
    EXPECT_EQ(ui::renderableHtml(ui::statusHtml("clRed", "Address not acknowledged")),
              QStringLiteral(
                  R"(<P align="center"><FONT color="#ff0000">Address not acknowledged</FONT>)"));
    // Both cl names are replaced, and teal, which is not a cl name, passes through as written.
    const QString twoColours = QStringLiteral(
        R"(<FONT color="clGray">a</FONT><FONT color="clWhite">b</FONT><FONT color="teal">c</FONT>)");
    EXPECT_EQ(
        ui::renderableHtml(twoColours),
        QStringLiteral(
            R"(<FONT color="#808080">a</FONT><FONT color="#ffffff">b</FONT><FONT color="teal">c</FONT>)"));
    // Text with no colour attribute is returned unchanged.
    EXPECT_EQ(ui::renderableHtml("plain text"), QStringLiteral("plain text"));
}

TEST(FirstFontColourTest, ReadsTheFirstColour) {
    EXPECT_EQ(ui::firstFontColour(ui::statusHtml("clWhite", "x")), QColor(Qt::white));
    // A #rrggbb value is read as it stands.
    EXPECT_EQ(ui::firstFontColour(R"(<FONT color="#123456">x</FONT>)"), QColor(0x12, 0x34, 0x56));
    // Text with no FONT colour gives an invalid QColor.
    EXPECT_FALSE(ui::firstFontColour("no colour").isValid());
}

} // namespace
