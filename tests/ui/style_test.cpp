// The programs' style: a disabled menu item or control is drawn dimmed, so
// that it never reads as one a click would act on.
#include "platform/ui/style.h"

#include "tests/support/window_wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The style for the test's length; the application's own afterwards.
class StyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        styleName_ = QApplication::style()->name();
        palette_ = QApplication::palette();
        ui::applySlateStyle();
    }
    void TearDown() override {
        QApplication::setStyle(styleName_);
        QApplication::setPalette(palette_);
    }

  private:
    QString styleName_;
    QPalette palette_;
};

// The darkest grey level within the area: where the text is drawn.
int darkest(const QImage& image, const QRect& area) {
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

// How far the disabled drawing is from the enabled one: the darkest grey of
// each, and whether any pixel differs at all.
struct Drawn {
    int enabledDarkest;
    int disabledDarkest;
    bool differs;
};

Drawn compare(const QImage& enabled, const QRect& enabledArea, const QImage& disabled,
              const QRect& disabledArea) {
    EXPECT_EQ(enabledArea.size(), disabledArea.size());
    return {darkest(enabled, enabledArea), darkest(disabled, disabledArea),
            enabled.copy(enabledArea) != disabled.copy(disabledArea)};
}

// Both drawings of one control, the same but for its enabled state.
Drawn compareControl(const std::function<std::unique_ptr<QWidget>()>& make) {
    std::unique_ptr<QWidget> on = make();
    std::unique_ptr<QWidget> off = make();
    off->setEnabled(false);
    for (QWidget* w : {on.get(), off.get()}) {
        w->resize(w->sizeHint().expandedTo(QSize(120, 24)));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, window_wait::kMs));
    }
    const QImage a = on->grab().toImage();
    const QImage b = off->grab().toImage();
    return compare(a, a.rect(), b, b.rect());
}

void expectDimmed(const Drawn& d) {
    EXPECT_TRUE(d.differs) << "drawn the same enabled and disabled";
    // The enabled text is near black; the disabled one a clear grey.
    EXPECT_LT(d.enabledDarkest, 80);
    EXPECT_GT(d.disabledDarkest, d.enabledDarkest + 50)
        << "enabled " << d.enabledDarkest << ", disabled " << d.disabledDarkest;
}

TEST_F(StyleTest, ADisabledMenuItemIsDrawnDimmed) {
    // Two items of the same text, as File > Close with and without a panel.
    QMenu menu;
    QAction* on = menu.addAction(QStringLiteral("Close All"));
    QAction* off = menu.addAction(QStringLiteral("Close All"));
    off->setEnabled(false);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, window_wait::kMs));
    const QImage image = menu.grab().toImage();
    expectDimmed(compare(image, menu.actionGeometry(on), image, menu.actionGeometry(off)));
    menu.hide();
}

TEST_F(StyleTest, ADisabledControlIsDrawnDimmed) {
    const struct {
        const char* kind;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"button", [] { return std::make_unique<QPushButton>(QStringLiteral("Read All")); }},
        {"check box", [] { return std::make_unique<QCheckBox>(QStringLiteral("Auto Write On")); }},
        {"label", [] { return std::make_unique<QLabel>(QStringLiteral("Slave Address")); }},
        {"edit", [] { return std::make_unique<QLineEdit>(QStringLiteral("A0")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        expectDimmed(compareControl(c.make));
    }
}

} // namespace
