#pragma once
// In-place editing of the small string grids: a one-line editor of a maximum
// length whose typed keys pass a key filter, optionally upper case and moving
// on to the next cell once full, with the text put right when it is taken.

#include "platform/widgets/key_filter.h"

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QTableWidget;

namespace widgets {

struct CellEditing {
    int maxLength = 2;
    KeySet keys = KeySet::Hex;
    bool upperCase = false;
    bool advanceWhenFull = false;
    // What the cell gets of the editor's text (as is when empty).
    std::function<QString(const QString&)> taken;
};

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    CellDelegate(QWidget* view, CellEditing editing);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    CellEditing editing_;
    KeyFilter* keys_;
};

// Takes the text of a cell being edited, as leaving it would; the view is left
// without a current cell.
void finishEditing(QAbstractItemView* view);

// A grid of one row of cells edited in place under the headings "1" to
// `columns`, as high as that row and a scroll bar need.
QTableWidget* cellRow(QWidget* parent, const QString& name, int columns, int cellWidth,
                      CellEditing editing);
// Sets the number of cells and their headings.
void setCellCount(QTableWidget* grid, int columns);

} // namespace widgets
