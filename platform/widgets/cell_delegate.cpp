#include "platform/widgets/cell_delegate.h"

#include "platform/widgets/drop_answer.h"
#include "platform/widgets/hex_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace widgets {

CellDelegate::CellDelegate(QWidget* view, CellEditing editing)
    : QStyledItemDelegate(view), view_(qobject_cast<QAbstractItemView*>(view)),
      editing_(std::move(editing)), keys_(new KeyFilter(view, editing_.keys)) {
    keys_->watch(view);
}

bool CellDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    const QWidget* focus = QApplication::focusWidget();
    if (event->type() == QEvent::FocusOut && editing_.left && view_ && editor &&
        (focus == view_ || focus == view_->viewport())) {
        // A click on the grid: whether it leaves for another column shows
        // once the view has taken it. If it did, the view has taken the text
        // by then; otherwise it is taken here as any other editor leaving.
        const QPointer<QWidget> pending(editor);
        QTimer::singleShot(0, this, [this, pending] {
            if (!pending || !pending->isVisible()) return;
            emit commitData(pending);
            emit closeEditor(pending, QAbstractItemDelegate::NoHint);
        });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Tab commits the text first and moves on afterwards.
            const QScopedValueRollback leaving(tabbing_, true);
            return QStyledItemDelegate::eventFilter(watched, event);
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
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
        answerDropsByTake(edit);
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
    // A click or a key that moves the current cell has moved it already.
    const QModelIndex current = view_ ? view_->currentIndex() : QModelIndex();
    const bool leaving = tabbing_ || (current.isValid() && current.column() != index.column());
    const auto& rule = leaving && editing_.left ? editing_.left : editing_.taken;
    model->setData(index, rule ? rule(text) : text);
}

void finishEditing(QAbstractItemView* view) {
    // Moving off the current cell commits and closes its editor.
    view->setCurrentIndex(QModelIndex());
}

void takeCellEdit(QAbstractItemView* view) {
    const QModelIndex cell = view->currentIndex();
    QWidget* editor = view->indexWidget(cell);
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(cell);
    if (!editor || !delegate) return;
    // The view answers its delegate's requests as it does when the editor
    // loses the focus.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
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
