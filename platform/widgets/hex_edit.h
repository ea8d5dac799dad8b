#pragma once
// The one-line edit of the register rows: upper-case text whatever is typed or
// pasted, a maximum length, a number of its own (Tag), `changed` only when the
// text really changes (also when set from code), `entered` when it takes the
// focus and `exited` when the focus moves on to another control of its panel.
// A paste or drop is taken only when all of it is what the edit's keys type
// (hex digits, unless told otherwise); otherwise it is refused as a whole. A
// drop is answered by what the edit takes of it (drop_answer.h), so a drag
// source does not delete a moved text the edit refused or cut.

#include "platform/widgets/key_filter.h"

#include <QLineEdit>

#include <cstdint>

namespace widgets {

class HexEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit HexEdit(QWidget* parent = nullptr, KeySet keys = KeySet::Hex);
    // The keys of the form's filter, where it lets more than hex digits in.
    void setKeys(KeySet keys);

    int Tag = 0;

  signals:
    void changed();
    void entered();
    void exited();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString last_;
};

// "$" + text as a Pascal-style hexadecimal number: one or more hex digits, at
// most 8. False for anything else (an empty text included).
bool parseHex(const QString& text, uint32_t& value);
// Two upper-case hexadecimal digits.
QString hex2(uint8_t value);

// The rule of a hex edit being left: empty becomes `emptyText`, one character
// c becomes "0" + c; longer texts stay.
QString padHexText(const QString& text, const QString& emptyText);

} // namespace widgets
