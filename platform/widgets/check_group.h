#pragma once
// A row (or rows) of check boxes with fixed captions that together stand for
// the bits of a number, item 0 the highest bit: the component pack's check
// group. Only a user's click on an item raises `clicked`; states set from code
// raise nothing.

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;

namespace widgets {

class CheckGroup : public QWidget {
    Q_OBJECT
  public:
    // columns: items per row.
    CheckGroup(const QStringList& items, int columns, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(items_.size()); }
    QCheckBox* item(int index) const { return items_.at(static_cast<size_t>(index)); }
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);

    // Item i is bit count - 1 - i; a checked item is a 1.
    uint32_t value() const;
    void setValue(uint32_t value);
    // The same for the items first .. first + 7 as one byte.
    uint8_t byteAt(int first) const;
    void setByteAt(int first, uint8_t value);

  signals:
    void clicked(int index);

  private:
    std::vector<QCheckBox*> items_;
};

} // namespace widgets
