/*
 * Wraps the memory grid's hex cell editor: each new editor also calls `started` when that callback
 * is set, and on commit the typed text goes through `left_` before it reaches the model.
 */
#include "i2c/tools/register_cell.h"

#include <QLineEdit>

RegisterCellDelegate::RegisterCellDelegate(std::function<QString(const QString&)> left,
                                           QObject* parent)
    : HexCellDelegate(parent), left_(std::move(left)) {}

QWidget* RegisterCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = HexCellDelegate::createEditor(parent, option, index);
    if (started) started();
    return editor;
}

void RegisterCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    // The cast relies on the base delegate's editor being a QLineEdit, and the model receives only
    // what `left_` returns, in the edit role.
    model->setData(index, left_(static_cast<QLineEdit*>(editor)->text()), Qt::EditRole);
}
