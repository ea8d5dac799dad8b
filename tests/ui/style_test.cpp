// The programs' style: a disabled menu item or control is drawn dimmed, so
// that it never reads as one a click would act on; so is a control of ours
// that colours its caption or field.
#include "platform/ui/style.h"

#include "common/expert/trigger.h"
#include "platform/widgets/html_check_box.h"
#include "tests/support/drawn_look.h"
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
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using drawn_look::captionArea;
using drawn_look::contrast;
using drawn_look::distance;
using drawn_look::hueApart;
using drawn_look::ink;
using drawn_look::rgb;

// The style for the test's length; the application's own afterwards.
class StyleTest : public ::testing::Test {
    drawn_look::SlateStyle style_;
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

// ---- Controls of ours that colour their caption or field

// Both drawings of a control that are the same but for its enabled state.
struct Pair {
    std::unique_ptr<QWidget> on;
    std::unique_ptr<QWidget> off;
    QImage onImage;
    QImage offImage;
};

Pair drawBoth(const std::function<std::unique_ptr<QWidget>()>& make) {
    Pair p{make(), make(), {}, {}};
    p.off->setEnabled(false);
    for (QWidget* w : {p.on.get(), p.off.get()}) {
        w->resize(w->sizeHint().expandedTo(QSize(160, 24)));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w, window_wait::kMs));
    }
    p.onImage = p.on->grab().toImage();
    p.offImage = p.off->grab().toImage();
    return p;
}

// The caption is drawn in its colour while the box is enabled; disabled, it is
// dimmed (less apart from the field) and keeps its hue where it has one.
TEST_F(StyleTest, ADisabledCaptionBoxIsDrawnDimmed) {
    const struct {
        const char* caption;
        QColor drawn; // enabled; invalid: the text colour of any control
    } cases[] = {
        {"Temperature O.K.", {}},
        {"<FONT color=\"#FF0000\">Error at LED outputs</FONT>", QColor(0xFF, 0x00, 0x00)},
        {"<FONT color=\"#008040\">No error at LED outputs</FONT>", QColor(0x00, 0x80, 0x40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromLatin1(c.caption);
        const Pair p = drawBoth([&caption] {
            auto box = std::make_unique<widgets::HtmlCheckBox>();
            box->show(false, caption);
            box->setReadOnly(true);
            return box;
        });
        const auto* on = static_cast<const QCheckBox*>(p.on.get());
        const QRect area = captionArea(on);
        ASSERT_EQ(area, captionArea(static_cast<const QCheckBox*>(p.off.get())));
        ASSERT_FALSE(area.isEmpty());
        const QRgb field = QApplication::palette().color(QPalette::Window).rgb();
        const QRgb onInk = ink(p.onImage, area, field);
        const QRgb offInk = ink(p.offImage, area, field);
        const QRgb expected =
            (c.drawn.isValid() ? c.drawn : QApplication::palette().color(QPalette::WindowText))
                .rgb();
        EXPECT_LT(distance(onInk, expected), 40) << "enabled caption " << rgb(onInk);
        EXPECT_GT(distance(offInk, onInk), 60)
            << "disabled caption " << rgb(offInk) << " as enabled " << rgb(onInk);
        EXPECT_LT(contrast(offInk, field) * 4, contrast(onInk, field) * 3)
            << "disabled caption " << rgb(offInk) << " not dimmed from " << rgb(onInk);
        if (c.drawn.isValid()) {
            EXPECT_LE(hueApart(offInk, onInk), 20)
                << "disabled caption " << rgb(offInk) << " lost the hue of " << rgb(onInk);
        }
    }
}

// The expert modes' trigger lines: a coloured field with the text on it.
TEST_F(StyleTest, ADisabledTriggerLineIsDrawnDimmed) {
    const struct {
        const char* kind;
        std::function<void(QLabel*)> colour;
        QColor field;
    } cases[] = {
        {"input unknown", [](QLabel* l) { expert::showTriggerUnknown(l); }, QColor(Qt::yellow)},
        {"white on green",
         [](QLabel* l) {
             l->setText(QStringLiteral("GPIO4 ?"));
             l->setAutoFillBackground(true);
             expert::colourTrigger(l, QColor(0, 128, 0), Qt::white);
         },
         QColor(0, 128, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Pair p = drawBoth([&c] {
            auto label = std::make_unique<QLabel>();
            c.colour(label.get());
            return label;
        });
        const QRect area = p.onImage.rect();
        ASSERT_EQ(area, p.offImage.rect());
        // The field, where no text is.
        const QRgb onField = p.onImage.pixel(area.right(), area.top());
        const QRgb offField = p.offImage.pixel(area.right(), area.top());
        EXPECT_LT(distance(onField, c.field.rgb()), 10) << "enabled field " << rgb(onField);
        EXPECT_GT(distance(offField, onField), 60)
            << "disabled field " << rgb(offField) << " as enabled " << rgb(onField);
        EXPECT_LT(QColor(offField).hsvSaturation(), QColor(onField).hsvSaturation())
            << "disabled field " << rgb(offField) << " not dimmed";
        const QRgb onInk = ink(p.onImage, area, onField);
        const QRgb offInk = ink(p.offImage, area, offField);
        EXPECT_LT(contrast(offInk, offField) * 4, contrast(onInk, onField) * 3)
            << "disabled text " << rgb(offInk) << " on " << rgb(offField) << ", enabled "
            << rgb(onInk) << " on " << rgb(onField);
    }
}

} // namespace
