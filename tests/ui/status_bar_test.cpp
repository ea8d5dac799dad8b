/*
 * Tests ui::StatusBar through its public calls, checking item rectangles, stored values, signals
 * and rendered pixels. The fixture adds six items the way the main window does: a 250-wide
 * message, a progress item of width 0, a hardware item, two voltage items and a frequency item. It
 * then shows the bar 1500 wide, and most tests change a text or width and read back itemRect,
 * itemTextRect or a grabbed image. Other tests build their own bar to add items after a font
 * change, to check progress percentages or to count paints. pixelsNear ties the drawn colours to
 * one item's area.
 */
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui/qt_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using Style = ui::StatusBar::ItemStyle;

// Items as the main window sets them up.
class StatusBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Item 1 starts at width 0, so it stays hidden until a transfer gives it room.
        bar.addItem(250);
        bar.addItem(0, Style::Progress);
        bar.addItem(180, Style::Text, ui::statusHtml("clRed", "Hardware Not Detected"));
        bar.addItem(60, Style::Text, ui::statusHtml("clGray", "3.3V Off"));
        bar.addItem(60, Style::Text, ui::statusHtml("clGray", "5.0V Off"));
        bar.addItem(898, Style::Text, ui::statusHtml("clGray", "100 kHz"));
        // The asked widths add up to 1448, so at 1500 wide every item, the 898-wide last one
        // included, gets its full width.
        bar.resize(1500, bar.sizeHint().height());
        bar.show();
    }

    // Pixels of an item's area whose colour is within a small distance of `colour`.
    int pixelsNear(const QImage& image, int item, const QColor& colour, int tolerance = 24) const {
        // Only this item's rect is scanned, so neighbours never add to the count; a hidden item's
        // empty rect gives 0.
        const QRect r = bar.itemRect(item);
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each channel is tested on its own, so a match lies within a cube of side
                // 2×tolerance+1 around the colour; alpha is ignored.
                if (std::abs(c.red() - colour.red()) <= tolerance &&
                    std::abs(c.green() - colour.green()) <= tolerance &&
                    std::abs(c.blue() - colour.blue()) <= tolerance)
                    ++count;
            }
        }
        return count;
    }

    // gtest builds a new fixture for each test, so every test starts from the six items of SetUp.
    ui::StatusBar bar;
};

TEST_F(StatusBarTest, KeepsTextsVerbatim) {
    // The list includes an empty string and broken markup; each must come back exactly as set, not
    // parsed or normalised.
    const QStringList texts = {
        R"(<P align="center"><FONT color="clGreen">Hardware Detected</FONT>)",
        R"(<P align="center"><FONT color="clGreen"> Data sent to GPIO </FONT>)",
        R"(<P align="center"><FONT color="clRed">I²C Time-Out</FONT>)",
        "",
        "<b>unbalanced",
    };
    for (const QString& text : texts) {
        bar.setItemText(0, text);
        EXPECT_EQ(bar.itemText(0), text);
    }
    // Setting item 0 leaves item 2's starting text untouched.
    EXPECT_EQ(bar.itemText(2), ui::statusHtml("clRed", "Hardware Not Detected"));
}

TEST_F(StatusBarTest, IgnoresIndexesOutOfRange) {
    // Index 6 is one past the last of the six items and -1 is before the first; both are dropped,
    // and no item is added.
    bar.setItemText(6, "x");
    bar.setItemText(-1, "x");
    bar.setItemWidth(17, 40);
    EXPECT_EQ(bar.itemCount(), 6);
    // Reads at a bad index give neutral values: empty text, width 0 and an empty rect.
    EXPECT_EQ(bar.itemText(6), "");
    EXPECT_EQ(bar.itemWidth(-1), 0);
    EXPECT_TRUE(bar.itemRect(6).isEmpty());
}

TEST_F(StatusBarTest, HiddenItemTakesNoRoom) {
    // Item 1 has width 0, so it has no area and item 2 starts right after item 0.
    EXPECT_TRUE(bar.itemRect(1).isEmpty());
    const int hardwareLeft = bar.itemRect(2).left();
    EXPECT_EQ(bar.itemRect(0).width(), 250);
    // While a long transfer runs the message item hides and the progress shows.
    bar.setItemWidth(0, 0);
    bar.setItemWidth(1, 250);
    EXPECT_TRUE(bar.itemRect(0).isEmpty());
    EXPECT_EQ(bar.itemRect(1).width(), 250);
    // Item 0 gave up 250 and item 1 took 250, so item 2 does not move.
    EXPECT_EQ(bar.itemRect(2).left(), hardwareLeft);
    EXPECT_EQ(bar.itemWidth(1), 250);
    // A negative width is stored as 0, the same as hidden.
    bar.setItemWidth(1, -3);
    EXPECT_EQ(bar.itemWidth(1), 0);
}

TEST_F(StatusBarTest, DoubleClickNamesTheItemUnderTheMouse) {
    QSignalSpy spy(&bar, &ui::StatusBar::panelDblClick);
    // Item 1 is skipped because it has no area to click.
    for (const int item : {0, 2, 3, 4, 5}) {
        spy.clear();
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, bar.itemRect(item).center());
        ASSERT_EQ(spy.count(), 1) << "item " << item;
        EXPECT_EQ(spy.at(0).at(0).toInt(), item);
    }
    // Near the edges too: the neighbours must not answer for each other.
    spy.clear();
    // These clicks are one pixel inside each side of the border between items 3 and 4, at y = 5
    // near the top of the bar.
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(bar.itemRect(4).left() + 1, 5));
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(bar.itemRect(3).right() - 1, 5));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 4);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 3);
}

TEST_F(StatusBarTest, DoubleClickBeyondTheItemsSaysNothing) {
    // At 100 wide, the last item ends far short of 1500, so a click 20 pixels past it lands on
    // bare bar and no item is named.
    bar.setItemWidth(5, 100);
    QSignalSpy spy(&bar, &ui::StatusBar::panelDblClick);
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(bar.itemRect(5).right() + 20, 5));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(StatusBarTest, TheLastItemEndsAtTheBarsEdgeSoItsTextStaysInSight) {
    // At 853 the asked widths no longer fit, so the last item is cut to end at the bar's right
    // edge instead of running past it.
    bar.resize(853, bar.height());
    const QRect frequency = bar.itemRect(5);
    EXPECT_EQ(frequency.right(), bar.width() - 1);
    EXPECT_LT(frequency.width(), 898);
    QImage image(bar.size(), QImage::Format_ARGB32);
    // The image has the bar's size, so grey found inside item 5 shows the text was placed in the
    // part that is seen.
    bar.render(&image);
    EXPECT_GT(pixelsNear(image, 5, ui::colourFromName("clGray"), 40), 0)
        << "the grey \"100 kHz\" is drawn inside the window";
    // Widening again restores the asked 898, so cutting the item never changed its stored width.
    bar.resize(1500, bar.height());
    EXPECT_EQ(bar.itemRect(5).width(), 898);
}

// A text wider than its item widens the item, on a second line there is no
// room for; the items after it move along, and the asked width stays as set.
TEST_F(StatusBarTest, ATextWiderThanItsItemWidensItInsteadOfBreaking) {
    // These lefts are taken at the asked widths, to see which items move.
    const int hardwareLeft = bar.itemRect(2).left();
    const int fiveVoltLeft = bar.itemRect(4).left();
    const QString longer = ui::statusHtml("clRed", "3.3V Off, shorted to ground");
    // A second pass checks that widening after a return to the asked width works as it did the
    // first time.
    for (int pass = 0; pass < 2; ++pass) {
        bar.setItemText(3, longer);
        const QRect widened = bar.itemRect(3);
        EXPECT_GT(widened.width(), 60);
        EXPECT_EQ(bar.itemWidth(3), 60);
        EXPECT_EQ(bar.itemRect(2).left(), hardwareLeft);
        // Item 4 moves right by exactly what item 3 grew; for example, a 150-wide item 3 moves it
        // 90.
        EXPECT_EQ(bar.itemRect(4).left(), fiveVoltLeft + widened.width() - 60);
        // The text fits its place on one line.
        QLabel oneLine("3.3V Off, shorted to ground");
        oneLine.setFont(bar.font());
        // A QLabel in the bar's font gives the one-line width of the plain text, which the text
        // rect must reach.
        EXPECT_GE(bar.itemTextRect(3).width(), oneLine.sizeHint().width());
        // The text rect is the item's rect with a 4-pixel margin on each side.
        EXPECT_EQ(bar.itemTextRect(3), widened.adjusted(4, 0, -4, 0));
        // A short text gives the item its own width back.
        bar.setItemText(3, ui::statusHtml("clGreen", "3.3V On"));
        EXPECT_EQ(bar.itemRect(3).width(), 60);
        EXPECT_EQ(bar.itemRect(4).left(), fiveVoltLeft);
    }
    // A hidden item stays hidden whatever its text.
    bar.setItemWidth(3, 0);
    bar.setItemText(3, longer);
    EXPECT_TRUE(bar.itemRect(3).isEmpty());
    // Item 4 begins 2 pixels after item 2 ends, so the long text of the hidden item 3 takes no
    // room.
    EXPECT_EQ(bar.itemRect(4).left(), bar.itemRect(2).right() + 1 + 2);
}

// The bar measures its texts again in a new font.
TEST_F(StatusBarTest, ALargerFontWidensTheItemsItsTextsNeed) {
    EXPECT_EQ(bar.itemRect(3).width(), 60);
    QFont large = bar.font();
    // At double size and in bold, "3.3V Off" needs more than 60 pixels, which the checks below
    // rely on.
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    bar.setFont(large);
    QLabel oneLine("3.3V Off");
    oneLine.setFont(large);
    EXPECT_GT(bar.itemRect(3).width(), 60);
    EXPECT_GE(bar.itemTextRect(3).width(), oneLine.sizeHint().width());
    // The bar's height also follows the font.
    EXPECT_GE(bar.sizeHint().height(), QFontMetrics(large).height());
}

// The texts an item starts with are measured as it is added: in a font wider
// than the widths were chosen for, the items are wide enough before any text
// changes.
TEST(StatusBarStartTest, TheTextsItemsStartWithWidenThemAsTheyAreAdded) {
    ui::StatusBar bar;
    QFont large = bar.font();
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    // The font is set before any item exists, so any widening can only come from measuring the
    // text in addItem.
    bar.setFont(large);
    bar.addItem(180, Style::Text, ui::statusHtml("clRed", "Hardware Not Detected"));
    bar.addItem(60, Style::Text, ui::statusHtml("clGray", "3.3V Off"));
    bar.addItem(60, Style::Text, ui::statusHtml("clGray", "5.0V Off"));
    const int widthsAsked = 180 + 60 + 60;
    int shown = 0;
    for (const auto& [item, text] : {std::pair{0, "Hardware Not Detected"},
                                     std::pair{1, "3.3V Off"}, std::pair{2, "5.0V Off"}}) {
        SCOPED_TRACE(text);
        QLabel oneLine(text);
        oneLine.setFont(large);
        // The shown rect grows while itemWidth still reports the asked width.
        EXPECT_GT(bar.itemRect(item).width(), bar.itemWidth(item));
        EXPECT_GE(bar.itemTextRect(item).width(), oneLine.sizeHint().width());
        shown += bar.itemRect(item).width();
    }
    EXPECT_GT(bar.sizeHint().width(), widthsAsked);
    // sizeHint covers the widened items, not just the 300 asked.
    EXPECT_GE(bar.sizeHint().width(), shown);
}

struct ColourCase {
    const char* name;
    QRgb expected;
};

// gtest prints each case by its colour name.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusBarColourTest : public StatusBarTest,
                            public ::testing::WithParamInterface<ColourCase> {};

TEST_P(StatusBarColourTest, DrawsTheTextInItsColour) {
    const QColor expected(GetParam().expected);
    bar.setItemText(0, ui::statusHtml(GetParam().name, "Transmission successful"));
    // A neighbour in a colour whose blends with the ground never come near the one tested.
    const QString other = QString(GetParam().name) == "clRed" ? "clBlue" : "clRed";
    bar.setItemText(2, ui::statusHtml(other, "Hardware Not Detected"));
    const QImage image = bar.grab().toImage();
    // More than 10 pixels of item 0 lie within 24 of the expected RGB.
    EXPECT_GT(pixelsNear(image, 0, expected), 10);
    // The neighbour has none of it, so the colour comes from each item's own name.
    EXPECT_EQ(pixelsNear(image, 2, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBarColourTest,
                         ::testing::Values(ColourCase{"clGreen", 0x008000},
                                           ColourCase{"clRed", 0xFF0000},
                                           ColourCase{"clBlue", 0x0000FF},
                                           ColourCase{"clGray", 0x808080}));

TEST_F(StatusBarTest, WhiteTextStandsOnADarkChip) {
    bar.setItemText(0, ui::statusHtml("clWhite", "Write and Verify Successful"));
    const QImage image = bar.grab().toImage();
    const int white = pixelsNear(image, 0, Qt::white, 10);
    EXPECT_GT(white, 10);
    // Around the white text the ground must be dark, else it cannot be read.
    int dark = 0;
    const QRect r = bar.itemRect(0);
    for (int x = r.left(); x <= r.right(); ++x) {
        // Only the row through the item's centre is scanned, and a pixel counts as dark below
        // lightness 0.35.
        if (image.pixelColor(x, r.center().y()).lightnessF() < 0.35) ++dark;
    }
    EXPECT_GT(dark, 20);
    // The bar's own ground is light, so the dark pixels must come from a chip drawn behind the
    // white text.
    EXPECT_GT(ui::statusBarBackground().lightnessF(), 0.6);
}

struct ProgressCase {
    int maximum;
    int position;
    int percent;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.position << " of " << c.maximum;
}

class ProgressPercentTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressPercentTest, IsWholePercentOfMaximum) {
    ui::StatusBar bar;
    bar.setProgressMax(GetParam().maximum);
    bar.setProgressPosition(GetParam().position);
    // The position is kept as set, even past the maximum or below 0; only the percent is bounded.
    EXPECT_EQ(bar.progressPosition(), GetParam().position);
    EXPECT_EQ(bar.progressPercent(), GetParam().percent);
}

// Percents round down, so 1 of 3 gives 33. A zero maximum gives 0, and positions outside the range
// give 0 or 100. 1999999999×100 does not fit in an int, and 16777216 is 2^24, beyond which a float
// cannot hold every integer, yet the results must still be 99 and 50.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressPercentTest,
                         ::testing::Values(ProgressCase{100, 0, 0}, ProgressCase{100, 50, 50},
                                           ProgressCase{200, 50, 25}, ProgressCase{3, 1, 33},
                                           ProgressCase{3, 3, 100}, ProgressCase{0, 5, 0},
                                           ProgressCase{100, 150, 100}, ProgressCase{100, -5, 0},
                                           ProgressCase{2000000000, 1999999999, 99},
                                           ProgressCase{16777216, 8388608, 50}));

TEST_F(StatusBarTest, ProgressBarFillsItsShare) {
    bar.setItemWidth(0, 0);
    bar.setItemWidth(1, 250);
    bar.setProgressMax(400);
    bar.setProgressPosition(100);
    const QImage quarter = bar.grab().toImage();
    const QRect r = bar.itemRect(1);
    // Six pixels below the item's top lies inside the bar's fill.
    const int y = r.top() + 6;
    // Position 100 of 400 fills a quarter, so a pixel 10 in from the left is filled.
    const QColor fill = quarter.pixelColor(r.left() + 10, y);
    // Three quarters across lies past the fill at 25%, so it must look different.
    EXPECT_NE(fill, quarter.pixelColor(r.left() + r.width() * 3 / 4, y));

    bar.setProgressPosition(400);
    const QImage full = bar.grab().toImage();
    // At 400 of 400, the same spot takes the fill colour.
    EXPECT_EQ(full.pixelColor(r.left() + r.width() * 3 / 4, y), fill);
}

// Counts paints, to tell a paint now from one queued for later.
class CountingBar : public ui::StatusBar {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        ui::StatusBar::paintEvent(event);
    }
};

TEST(StatusBarRefreshTest, PaintsWithoutWaitingForTheEventLoop) {
    CountingBar bar;
    bar.addItem(250);
    bar.resize(400, bar.sizeHint().height());
    bar.show();
    // The paints queued by show run here, so they are not counted below.
    QCoreApplication::processEvents();
    const int before = bar.paints;
    bar.setItemText(0, ui::statusHtml("clGreen", "Transmission successful"));
    bar.setProgressPosition(10);
    bar.refresh();
    // Exactly one paint: the two setters add none without the event loop, and refresh paints once,
    // at once.
    EXPECT_EQ(bar.paints, before + 1);
}

TEST_F(StatusBarTest, HintKeepsItsTextAndShowsLines) {
    const QString hint = "Double-click 3.3V to turn on/off 3.3V power\r\n"
                         "Double-click 5V to turn on/off 5V power\r\n"
                         "Double-click the frequency panel to change frequency";
    bar.setHint(hint);
    EXPECT_EQ(bar.hint(), hint);
    // The tooltip turns each CRLF into one newline, giving two for three lines, while hint() keeps
    // the CRLFs.
    EXPECT_FALSE(bar.toolTip().contains(u'\r'));
    EXPECT_EQ(bar.toolTip().count(u'\n'), 2);
}

TEST_F(StatusBarTest, RightClickShowsThePopupAfterItsSyncHook) {
    QMenu menu;
    QAction* const power = menu.addAction("Enable 3.3V Output Power");
    power->setCheckable(true);
    bool checkedWhenShown = false;
    // Slots run in the order they were connected, so the second sees the check set by the first
    // only if aboutToShow is emitted before the menu shows.
    QObject::connect(&menu, &QMenu::aboutToShow, [power] { power->setChecked(true); });
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { checkedWhenShown = power->isChecked(); });
    bar.setPopupMenu(&menu);
    EXPECT_EQ(bar.popupMenu(), &menu);

    const QPoint pos = bar.itemRect(3).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar.mapToGlobal(pos));
    // sendEvent delivers the event at once, so the menu is already open when the checks run.
    QCoreApplication::sendEvent(&bar, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(checkedWhenShown);
    // The menu is hidden so its popup does not outlast the test.
    menu.hide();
}

TEST_F(StatusBarTest, RightClickWithoutMenuOrAfterItIsGoneDoesNothing) {
    auto menu = std::make_unique<QMenu>();
    bar.setPopupMenu(menu.get());
    menu.reset();
    // Destroying the menu clears the bar's pointer, so no dangling menu is left behind.
    EXPECT_EQ(bar.popupMenu(), nullptr);
    const QPoint pos = bar.itemRect(0).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, bar.mapToGlobal(pos));
    QCoreApplication::sendEvent(&bar, &event);
    // With no menu, the right click opens no popup.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
