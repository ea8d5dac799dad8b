/*
 * Draws the status bar's own items instead of child widgets. Each entry in items_ holds a width, a
 * style, HTML and the cached one-line width of that HTML. itemRect lays items left to right on
 * demand from their shown widths plus a gap, and painting, hit-testing and itemTextRect all go
 * through it. Text items grow to their measured width, which is measured again when their text or
 * the font changes. The progress item reads the bar-wide progressMax_ and progressPosition_, a
 * double-click on an item emits panelDblClick, and a right-click pops up the menu that is not
 * owned.
 */
#include "platform/ui/status_bar.h"

#include "platform/ui/status_html.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr int kItemGap = 2;
constexpr int kTextMargin = 4;

// Light text would vanish on the light bar; it gets a dark chip behind it.
bool needsDarkChip(const QColor& text) {
    // An invalid colour, meaning the HTML has no color attribute, never gets a chip.
    return text.isValid() && text.lightnessF() > 0.8;
}

} // namespace

QColor statusBarBackground() {
    return QColor(0xD5, 0xDD, 0xE6);
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // Leaves 8 pixels beyond one line of the current font; changeEvent repeats this when the font
    // changes.
    setMinimumHeight(fontMetrics().height() + 8);
}

int StatusBar::addItem(int width, ItemStyle style, const QString& html) {
    // Negative widths clamp to 0, which hides the item.
    items_.push_back({std::max(width, 0), style, html, oneLineWidth(html)});
    updateGeometry();
    update();
    return itemCount() - 1;
}

void StatusBar::setItemText(int index, const QString& html) {
    if (!valid(index)) return;
    Item& item = items_[index];
    const int before = shownWidth(item);
    item.html = html;
    item.textWidth = oneLineWidth(html);
    // Example: width 80 with text going from 60 to 70 stays 80 wide, so only this item repaints.
    // Going to 90 widens it and moves the items after it.
    if (shownWidth(item) == before) {
        update(itemRect(index));
        return;
    }
    // The items after it move.
    updateGeometry();
    update();
}

QString StatusBar::itemText(int index) const {
    return valid(index) ? items_[index].html : QString();
}

void StatusBar::setItemWidth(int index, int width) {
    if (!valid(index)) return;
    items_[index].width = std::max(width, 0);
    updateGeometry();
    update();
}

int StatusBar::itemWidth(int index) const {
    return valid(index) ? items_[index].width : 0;
}

void StatusBar::setItemStyle(int index, ItemStyle style) {
    if (!valid(index)) return;
    items_[index].style = style;
    updateGeometry();
    update();
}

StatusBar::ItemStyle StatusBar::itemStyle(int index) const {
    return valid(index) ? items_[index].style : ItemStyle::Text;
}

int StatusBar::shownWidth(const Item& item) const {
    // Hidden items stay 0 and progress items keep their set width; only text items grow. Example:
    // width 50 with a text width of 72 shows 72.
    if (item.width == 0 || item.style != ItemStyle::Text) return item.width;
    return std::max(item.width, item.textWidth);
}

int StatusBar::oneLineWidth(const QString& html) const {
    if (html.isEmpty()) return 0;
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    doc.setHtml(renderableHtml(html));
    // Without a text width the document does not wrap: its ideal width is the
    // longest line's.
    return static_cast<int>(std::ceil(doc.idealWidth())) + 2 * kTextMargin;
}

void StatusBar::measureTexts() {
    for (Item& item : items_)
        item.textWidth = oneLineWidth(item.html);
    updateGeometry();
    update();
}

void StatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // textWidth depends on font(), so every cached width is stale after a font change.
    setMinimumHeight(fontMetrics().height() + 8);
    measureTexts();
}

QRect StatusBar::itemRect(int index) const {
    if (!valid(index) || items_[index].width == 0) return {};
    int x = 0;
    for (int i = 0; i < index; ++i) {
        // Hidden items add neither width nor gap. Example: shown widths 100, 0 and 60 put item 2
        // at x = 102.
        if (items_[i].width > 0) x += shownWidth(items_[i]) + kItemGap;
    }
    int w = shownWidth(items_[index]);
    // The last shown item ends at the bar's edge, so its centred text stays
    // in sight however narrow the window is.
    bool last = true;
    // last holds only when every item after this one is hidden.
    for (int i = index + 1; i < itemCount(); ++i) last = last && items_[i].width == 0;
    // Example: a bar 300 wide with the item at x 250 and 100 wide gets 50. An item starting past
    // the edge keeps its width and lies out of sight.
    if (last && x < width()) w = std::min(w, width() - x);
    return QRect(x, 0, w, height());
}

int StatusBar::itemAt(const QPoint& pos) const {
    for (int i = 0; i < itemCount(); ++i) {
        // The first hit wins; points in the gaps between items give -1.
        if (itemRect(i).contains(pos)) return i;
    }
    return -1;
}

void StatusBar::setProgressMax(int maximum) {
    progressMax_ = std::max(maximum, 0);
    update();
}

void StatusBar::setProgressPosition(int position) {
    progressPosition_ = position;
    update();
}

int StatusBar::progressPercent() const {
    // A maximum of 0 reads as 0%.
    if (progressMax_ <= 0) return 0;
    // long long keeps position * 100 from overflowing int. Example: maximum 400 and position 150
    // give 37.
    const long long position = std::clamp<long long>(progressPosition_, 0, progressMax_);
    return static_cast<int>(position * 100 / progressMax_);
}

void StatusBar::setHint(const QString& hint) {
    hint_ = hint;
    QString tip = hint;
    // The tool tip takes plain LF breaks; hint_ keeps the CR LF form.
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setToolTip(tip);
}

void StatusBar::setPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
}

void StatusBar::refresh() {
    // repaint() paints at once, where update() would wait for the event loop.
    repaint();
}

QRect StatusBar::itemTextRect(int index) const {
    const QRect item = itemRect(index);
    if (item.isEmpty()) return {};
    return item.adjusted(kTextMargin, 0, -kTextMargin, 0);
}

QSize StatusBar::sizeHint() const {
    int width = 0;
    for (const Item& item : items_) {
        // Adds up the same widths and gaps as itemRect, so the hint covers every shown item.
        if (item.width > 0) width += shownWidth(item) + kItemGap;
    }
    return {width, minimumHeight()};
}

// The items may be wider than the window; they are clipped, not a reason to grow it.
QSize StatusBar::minimumSizeHint() const {
    return {0, minimumHeight()};
}

void StatusBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), statusBarBackground());
    for (int i = 0; i < itemCount(); ++i) {
        const QRect r = itemRect(i);
        if (r.isEmpty()) continue;
        painter.save();
        painter.setClipRect(r);
        if (items_[i].style == ItemStyle::Progress)
            paintProgress(painter, r);
        else
            paintText(painter, r, items_[i].html);
        painter.restore();
        // Separator between items.
        painter.setPen(statusBarBackground().darker(130));
        // Drawn after restore() so the item's clip does not hide it; the line falls in the gap
        // just right of the item.
        painter.drawLine(r.right() + 1, r.top() + 2, r.right() + 1, r.bottom() - 2);
    }
}

void StatusBar::paintText(QPainter& painter, const QRect& rect, const QString& html) const {
    if (html.isEmpty()) return;
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    // Giving the document the item's width less its margins lets a centred paragraph centre within
    // the item.
    doc.setTextWidth(rect.width() - 2 * kTextMargin);
    doc.setHtml(renderableHtml(html));
    const int textHeight = static_cast<int>(doc.size().height());
    // Centres the laid-out text vertically within the item.
    const QPointF origin(rect.left() + kTextMargin,
                         rect.top() + (rect.height() - textHeight) / 2.0);

    const QColor colour = firstFontColour(html);
    if (needsDarkChip(colour)) {
        // The chip spans the text's own width, 3 pixels wider on each side, placed where the
        // centred paragraph lies.
        const qreal textWidth = std::min(doc.idealWidth(), doc.textWidth());
        const qreal chipLeft = rect.left() + kTextMargin + (doc.textWidth() - textWidth) / 2.0 - 3;
        const QRectF chip(chipLeft, rect.top() + 2, textWidth + 6, rect.height() - 4);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3A, 0x46, 0x55));
        painter.drawRoundedRect(chip, 3, 3);
    }
    painter.translate(origin);
    doc.drawContents(&painter);
}

void StatusBar::paintProgress(QPainter& painter, const QRect& rect) const {
    const QRect frame = rect.adjusted(2, 3, -2, -3);
    painter.setPen(QColor(0x6B, 0x7B, 0x8C));
    painter.setBrush(Qt::white);
    // Shrinking by one keeps the pen's outline inside frame.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    const int percent = progressPercent();
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    QRect filled = inner;
    // Example: an inner width of 100 at 37% fills 37 pixels.
    filled.setWidth(inner.width() * percent / 100);
    painter.fillRect(filled, QColor(0x8F, 0xD1, 0x8F));
    painter.setPen(Qt::black);
    painter.drawText(frame, Qt::AlignCenter, QString::number(percent) + u'%');
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    // Only a left double-click on an item is taken; anything else goes to QStatusBar.
    if (event->button() == Qt::LeftButton && index >= 0) {
        event->accept();
        emit panelDblClick(index);
        return;
    }
    QStatusBar::mouseDoubleClickEvent(event);
}

void StatusBar::contextMenuEvent(QContextMenuEvent* event) {
    // The QPointer also reads null once the menu has been destroyed, so the base handler runs
    // instead.
    if (popupMenu_ == nullptr) {
        QStatusBar::contextMenuEvent(event);
        return;
    }
    event->accept();
    // popup() does not block; the menu opens at the click's screen position.
    popupMenu_->popup(event->globalPos());
}

} // namespace ui
