#pragma once
// The byte cells of the expert modes' message editors: one grid row of up to
// 129 cells of two hexadecimal digits, a byte count that changes only with
// its arrows, and the closing step that puts every cell right and takes the
// bytes or says which cell is not one.

#include "platform/widgets/cell_delegate.h"

#include <QSpinBox>

#include <optional>
#include <string>
#include <vector>

class QTableWidget;

namespace expert {

// Its number changes only with the arrows.
class ArrowSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit ArrowSpinBox(QWidget* parent);
};

// In-place editing of a byte cell: the keys of `keys`, upper case, on to the
// next cell once two digits are in. A cell taken empty becomes ifEmpty, or
// ifEmptyWhenLeft when the cursor leaves it for another column; one digit d
// becomes "0d".
widgets::CellEditing byteCellEditing(widgets::KeySet keys, const char* ifEmpty,
                                     const char* ifEmptyWhenLeft);

// Sets the number of cells; cells added read "FF".
void setByteCount(QTableWidget* grid, int count);

// The first count cells, each trimmed, empty made "FF" and one digit d "0d"
// (written back into the cell). nullopt after the error message when a cell
// is not a hexadecimal byte.
std::optional<std::vector<std::string>> takeByteCells(QTableWidget* grid, int count);

} // namespace expert
