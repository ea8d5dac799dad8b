// Where Lintara's main window and its I2C Frequency dialog open on the screen.
#include "tests/support/link_fixture.h"
#include "tests/support/placement_cases.h"

#include "i2c/core/bitrate.h"

#include <QAction>
#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

class LintaraStarts : public LinkFixture {
  protected:
    QMainWindow* openTheWindow() {
        openWindow();
        return window.get();
    }
    static QSize wantedSize() { return {1100, 760}; }
};

using Programs = ::testing::Types<LintaraStarts>;
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, OpensInPlace, Programs);

using FrequencyDialogPlace = LinkFixture;

std::string shown(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The dialog opens centred on the screen's available area, wherever the main
// window stands (Qt's own choice would centre it on the main window).
TEST_F(FrequencyDialogPlace, CentredOnTheScreensAreaNotOnTheMainWindow) {
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), window_wait::kMs));
    const QRect area = window->screen()->availableGeometry();
    // The main window in the area's top-left corner, off the area's centre.
    window->move(area.topLeft());
    QCoreApplication::processEvents();
    window->BitRate->trigger();
    TfrmBitrate* dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, window_wait::kMs));
    const QRect placed = dialog->frameGeometry();
    SCOPED_TRACE("dialog " + shown(placed) + " on " + shown(area) + ", main window " +
                 shown(window->frameGeometry()));
    EXPECT_TRUE(area.contains(placed));
    // As much of the area on either side, within a pixel and the frame the
    // window system put around the dialog once shown.
    const int acrossSlack = placed.width() - dialog->width() + 1;
    const int downSlack = placed.height() - dialog->height() + 1;
    EXPECT_LE(std::abs((placed.left() - area.left()) - (area.right() - placed.right())),
              acrossSlack);
    EXPECT_LE(std::abs((placed.top() - area.top()) - (area.bottom() - placed.bottom())), downSlack);
    dialog->close();
}

} // namespace
