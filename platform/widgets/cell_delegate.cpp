#include "platform/widgets/cell_delegate.h"

#include "platform/widgets/hex_edit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace widgets {

CellDelegate::CellDelegate(QWidget* view, CellEditing editing)
    : QStyledItemDelegate(view), editing_(std::move(editing)),
      keys_(new KeyFilter(view, editing_.keys)) {
    keys_->watch(view);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex&) const {
    QLineEdit* edit = nullptr;
    if (editing_.upperCase) {
        edit = new HexEdit(parent, editing_.keys);
    } else {
        // A paste is held to the keys as well.
        edit = new QLineEdit(parent);
        edit->setValidator(new KeyValidator(editing_.keys, false, edit));
    }
    edit->setMaxLength(editing_.maxLength);
    keys_->watch(edit);
    if (editing_.advanceWhenFull) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            if (text.size() < editing_.maxLength) return;
            auto* self = const_cast<CellDelegate*>(this);
            emit self->commitData(edit);
            emit self->closeEditor(edit, QAbstractItemDelegate::EditNextItem);
        });
    }
    return edit;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    model->setData(index, editing_.taken ? editing_.taken(text) : text);
}

void finishEditing(QAbstractItemView* view) {
    // Moving off the current cell commits and closes its editor.
    view->setCurrentIndex(QModelIndex());
}

QTableWidget* cellRow(QWidget* parent, const QString& name, int columns, int cellWidth,
                      CellEditing editing) {
    auto* grid = new QTableWidget(1, 0, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(cellWidth);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setItemDelegate(new CellDelegate(grid, std::move(editing)));
    // The headings first: the header is only as high as its labels once it has them.
    setCellCount(grid, std::max(columns, 1));
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         grid->verticalHeader()->defaultSectionSize() +
                         grid->horizontalScrollBar()->sizeHint().height() + 6);
    setCellCount(grid, columns);
    return grid;
}

void setCellCount(QTableWidget* grid, int columns) {
    grid->setColumnCount(columns);
    QStringList headings;
    for (int c = 1; c <= columns; ++c)
        headings << QString::number(c);
    grid->setHorizontalHeaderLabels(headings);
}

} // namespace widgets
