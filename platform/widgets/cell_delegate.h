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
    // What it gets instead when the cursor leaves the cell for another column
    // (Tab, Shift+Tab, a click or a key that moves the current cell); taken's
    // rule when empty.
    std::function<QString(const QString&)> left;
};

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    CellDelegate(QWidget* view, CellEditing editing);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractItemView* view_;
    CellEditing editing_;
    KeyFilter* keys_;
    bool tabbing_ = false; // the editor is being left with Tab or Shift+Tab
};

// Takes the text of a cell being edited, as leaving it would; the view is left
// without a current cell.
void finishEditing(QAbstractItemView* view);
// Takes the text of a cell being edited into the cell through the cell's own
// delegate, as leaving it would, and closes its editor; the current cell stays.
// For views whose cells hold no widgets of their own (an index widget would be
// taken for an editor).
void takeCellEdit(QAbstractItemView* view);

// A grid of one row of cells edited in place under the headings "1" to
// `columns`, as high as that row and a scroll bar need.
QTableWidget* cellRow(QWidget* parent, const QString& name, int columns, int cellWidth,
                      CellEditing editing);
// Sets the number of cells and their headings.
void setCellCount(QTableWidget* grid, int columns);

} // namespace widgets
