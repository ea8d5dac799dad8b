/*
 * Lays out each item as a radio button beside a rich-text label in a grid filled row by row, with
 * buttons and labels at matching indexes. The group filters mouse releases on the labels, turning
 * a click on a label's text into a click on its button.
 */
#include "platform/widgets/html_radio_group.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace widgets {

HtmlRadioGroup::HtmlRadioGroup(const QString& caption, const QStringList& items, int columns,
                               QWidget* parent)
    : QGroupBox(caption, parent), items_(items) {
    auto* grid = new QGridLayout(this);
    // At least one column; with 3 columns, item 4 goes to row 4/3 = 1, column 4%3 = 1.
    columns = std::max(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(this);
        auto* label = new QLabel(items[i], this);
        label->setTextFormat(Qt::RichText);
        label->installEventFilter(this);
        auto* cell = new QHBoxLayout;
        // Both are top-aligned, so the button lines up with the first line of a multi-line label.
        cell->addWidget(button, 0, Qt::AlignTop);
        cell->addWidget(label, 1, Qt::AlignTop);
        grid->addLayout(cell, i / columns, i % columns);
        buttons_.push_back(button);
        labels_.push_back(label);
    }
}

int HtmlRadioGroup::itemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void HtmlRadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // Radio buttons refuse to be unchecked one by one while exclusive.
    for (QRadioButton* b : buttons_) {
        // Exclusivity is off for a moment so that setChecked(false) takes effect, then on again so
        // the user's clicks stay exclusive.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

QRadioButton* HtmlRadioGroup::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

bool HtmlRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            // Only the label of an enabled button counts; a click on a disabled item's text falls
            // through.
            if (labels_[i] != watched || !buttons_[i]->isEnabled()) continue;
            // Focus comes first, as a mouse press on the button would give it; click() then checks
            // the button and emits clicked.
            buttons_[i]->setFocus(Qt::MouseFocusReason);
            buttons_[i]->click();
            // Handled, so the label does not see the release.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace widgets
