#pragma once
// A main window opens with its frame centred in the screen's available area,
// at the size its program asks for, or smaller where the area less the room
// kept for the frame is smaller (the frame then starts at the area's corner).
// Written once; each program instantiates the case with its fixture P, which
// gives:
//   QMainWindow* openTheWindow()   the window as the program starts it, shown
//   static QSize wantedSize()      the size the program asks for

#include "platform/ui/screen_fit.h"
#include "tests/support/window_wait.h"

#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

template <typename P> class OpensInPlace : public P {
  protected:
    static std::string show(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }
};

TYPED_TEST_SUITE_P(OpensInPlace);

TYPED_TEST_P(OpensInPlace, TheFrameIsCentredInTheAvailableArea) {
    QMainWindow* window = this->openTheWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, window_wait::kMs));
    const QRect area = window->screen()->availableGeometry();
    // The room kept for the window manager's frame, worked out here rather
    // than taken from frameRoom(), so that a room that lost its title bar or
    // a border is caught: borders of 4 and the style's title bar (its height
    // follows the font) above the top border.
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_GE(title, 16) << "a title bar a caption fits in";
    const QMargins room(4, title + 4, 4, 4);
    EXPECT_EQ(ui::frameRoom(window), room);
    // The place for this area with that room is the one the window took.
    const ui::WindowPlace place = ui::placeInArea(area, TypeParam::wantedSize(), room);
    EXPECT_EQ(window->size(), place.size);
    EXPECT_EQ(window->pos(), place.frameTopLeft);
    // As a user sees it: the frame, with the room kept for it, is in the area
    // with as much of it left on either side (within a pixel).
    const QRect frame(window->pos(), window->size().grownBy(room));
    SCOPED_TRACE("frame " + this->show(frame) + " on " + this->show(area));
    EXPECT_TRUE(area.contains(frame));
    EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1);
    EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1);
    // It asks for no more than it needs.
    EXPECT_LE(window->width(), TypeParam::wantedSize().width());
    EXPECT_LE(window->height(), TypeParam::wantedSize().height());
    if (area.width() >= TypeParam::wantedSize().width() + room.left() + room.right()) {
        EXPECT_EQ(window->width(), TypeParam::wantedSize().width());
    }
    if (area.height() >= TypeParam::wantedSize().height() + room.top() + room.bottom()) {
        EXPECT_EQ(window->height(), TypeParam::wantedSize().height());
    }
}

REGISTER_TYPED_TEST_SUITE_P(OpensInPlace, TheFrameIsCentredInTheAvailableArea);
