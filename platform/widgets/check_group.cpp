/*
 * Builds a grid of check boxes from a list of captions and reads or writes them as the bits of a
 * number, with item 0 as the highest bit.
 */
#include "platform/widgets/check_group.h"

#include <QCheckBox>
#include <QGridLayout>

namespace widgets {

CheckGroup::CheckGroup(const QStringList& items, int columns, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    if (columns < 1) columns = 1;
    for (int i = 0; i < items.size(); ++i) {
        auto* box = new QCheckBox(items[i], this);
        box->setObjectName(items[i]);
        // Items are laid out row by row: with 3 columns, item 4 goes to row 1, column 1.
        grid->addWidget(box, i / columns, i % columns);
        connect(box, &QCheckBox::clicked, this, [this, i] { emit clicked(i); });
        items_.push_back(box);
    }
}

bool CheckGroup::isChecked(int index) const {
    return item(index)->isChecked();
}

void CheckGroup::setChecked(int index, bool checked) {
    item(index)->setChecked(checked);
}

uint32_t CheckGroup::value() const {
    uint32_t result = 0;
    for (QCheckBox* box : items_)
        result = result << 1 | (box->isChecked() ? 1u : 0u);
    return result;
}

void CheckGroup::setValue(uint32_t value) {
    // The walk starts at the last item, so the lowest bit lands there; bits above the item count
    // are ignored.
    for (int i = count() - 1; i >= 0; --i, value >>= 1)
        setChecked(i, (value & 1u) != 0);
}

uint8_t CheckGroup::byteAt(int first) const {
    uint8_t result = 0;
    for (int i = first; i < first + 8; ++i)
        result = static_cast<uint8_t>(result << 1 | (isChecked(i) ? 1 : 0));
    return result;
}

void CheckGroup::setByteAt(int first, uint8_t value) {
    for (int i = 0; i < 8; ++i)
        setChecked(first + i, (value & (0x80 >> i)) != 0);
}

} // namespace widgets
