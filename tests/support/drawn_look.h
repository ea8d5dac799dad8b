#pragma once
// How a control looks on the screen, read from the pixels its window draws:
// the colour of the field behind its text and of the text itself, enabled and
// disabled; and the programs' own style for a test's length.

#include "platform/ui/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace drawn_look {

// The style and palette each program sets at its start, for the life of the
// object; the application's own again afterwards.
class SlateStyle {
  public:
    SlateStyle() : styleName_(QApplication::style()->name()), palette_(QApplication::palette()) {
        ui::applySlateStyle();
    }
    ~SlateStyle() {
        QApplication::setStyle(styleName_);
        QApplication::setPalette(palette_);
    }
    SlateStyle(const SlateStyle&) = delete;
    SlateStyle& operator=(const SlateStyle&) = delete;

  private:
    QString styleName_;
    QPalette palette_;
};

// The part as the window that holds it draws it: a part that fills no field
// of its own shows what lies behind it (a widget grabbed alone would be given
// its palette's field either way).
inline QImage drawnIn(QWidget* window, const QWidget* part) {
    QApplication::processEvents();
    return window->grab(QRect(part->mapTo(window, QPoint(0, 0)), part->size())).toImage();
}

inline int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

inline int contrast(QRgb a, QRgb b) {
    return std::abs(qGray(a) - qGray(b));
}

// Hues in degrees, apart the short way round.
inline int hueApart(QRgb a, QRgb b) {
    const int d = std::abs(QColor(a).hsvHue() - QColor(b).hsvHue());
    return std::min(d, 360 - d);
}

inline std::string rgb(QRgb c) {
    return QColor(c).name().toStdString();
}

// The field: the colour most pixels of the area have, the text covering
// fewer.
inline QRgb fieldOf(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    QRgb most = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (++counts[c] > counts[most]) most = c;
        }
    return most;
}

// The colour the text is drawn in: the pixel of the area farthest from the
// field behind it.
inline QRgb ink(const QImage& image, const QRect& area, QRgb field) {
    QRgb most = field;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(image.pixel(x, y), field) > distance(most, field))
                most = image.pixel(x, y);
    return most;
}

// The caption's area of a check box.
inline QRect captionArea(const QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
}

// A label with a field of its own as its window draws it: the field in its
// colour, the text in its own; with the label's group disabled, the field
// dimmed (its hue kept, less vivid) and the text nearer to it.
inline void expectFieldDrawn(QWidget* window, QLabel* label, const QColor& field,
                             const QColor& text) {
    const QRect area(QPoint(0, 0), label->size());
    ASSERT_FALSE(area.isEmpty());
    const QImage on = drawnIn(window, label);
    const QRgb onField = fieldOf(on, area);
    const QRgb onInk = ink(on, area, onField);
    EXPECT_LT(distance(onField, field.rgb()), 10) << "field drawn " << rgb(onField);
    EXPECT_LT(distance(onInk, text.rgb()), 40) << "text drawn " << rgb(onInk);

    QWidget* group = label->parentWidget();
    group->setEnabled(false);
    const QImage off = drawnIn(window, label);
    group->setEnabled(true);
    const QRgb offField = fieldOf(off, area);
    const QRgb offInk = ink(off, area, offField);
    EXPECT_GT(distance(offField, onField), 60)
        << "disabled field " << rgb(offField) << " as enabled " << rgb(onField);
    EXPECT_LT(QColor(offField).hsvSaturation(), QColor(onField).hsvSaturation())
        << "disabled field " << rgb(offField) << " not dimmed from " << rgb(onField);
    EXPECT_LE(hueApart(offField, onField), 20)
        << "disabled field " << rgb(offField) << " lost the hue of " << rgb(onField);
    EXPECT_LT(contrast(offInk, offField) * 4, contrast(onInk, onField) * 3)
        << "disabled text " << rgb(offInk) << " on " << rgb(offField) << ", enabled " << rgb(onInk)
        << " on " << rgb(onField);
}

} // namespace drawn_look
