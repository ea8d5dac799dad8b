// Where a top-level window opens in the screen's available area: its frame
// centred, at the size asked for or less where the area with the room for the
// frame is smaller, never past the area's corner.
#include "platform/ui/screen_fit.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PlaceCase {
    const char* name;
    QRect area;
    QSize wanted;
    QMargins frame;
    QPoint frameTopLeft;
    QSize size;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceInArea : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceInArea, CentresTheFrameAndBoundsTheSize) {
    const PlaceCase& c = GetParam();
    const ui::WindowPlace place = ui::placeInArea(c.area, c.wanted, c.frame);
    EXPECT_EQ(place.frameTopLeft, c.frameTopLeft);
    EXPECT_EQ(place.size, c.size);
}

// A title bar of 26 pixels and borders of 4, a frame room such as frameRoom()
// gives with the Fusion style (its title bar follows the font).
constexpr QMargins kFrame(4, 26, 4, 4);

INSTANTIATE_TEST_SUITE_P(
    Areas, PlaceInArea,
    ::testing::Values(
        // Room to spare: the frame (1108 x 790) centred, 246 and 105 pixels
        // on either side.
        PlaceCase{"larger", {0, 0, 1600, 1000}, {1100, 760}, kFrame, {246, 105}, {1100, 760}},
        PlaceCase{"larger, not at the origin",
                  {100, 50, 1600, 1000},
                  {1100, 760},
                  kFrame,
                  {346, 155},
                  {1100, 760}},
        // Smaller than the window with its frame: the frame fills the area
        // from its corner, the window gives up the room the frame takes.
        PlaceCase{"smaller", {0, 0, 1024, 700}, {1100, 760}, kFrame, {0, 0}, {1016, 670}},
        PlaceCase{"smaller, not at the origin",
                  {200, 30, 1024, 700},
                  {1100, 760},
                  kFrame,
                  {200, 30},
                  {1016, 670}},
        PlaceCase{"as large as the window alone",
                  {0, 0, 1024, 700},
                  {1024, 700},
                  kFrame,
                  {0, 0},
                  {1016, 670}},
        PlaceCase{"exactly the window with its frame",
                  {0, 0, 1108, 790},
                  {1100, 760},
                  kFrame,
                  {0, 0},
                  {1100, 760}},
        // Wide but short: centred across, from the top edge down.
        PlaceCase{
            "wider, shorter", {0, 40, 1600, 600}, {1100, 760}, kFrame, {246, 40}, {1100, 570}},
        // No frame (a dialog centred on the screen).
        PlaceCase{"no frame", {0, 0, 800, 600}, {300, 200}, {}, {250, 200}, {300, 200}}));

} // namespace
