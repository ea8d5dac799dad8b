#pragma once
// The in-place editor of the register grids' value cells: the memory grid's
// hex cell editor (two characters at most, upper case, hex digits), plus
// `started` when an edit begins and `left`, which turns what was typed into
// the cell's text when the edit ends.

#include "common/memory/memory_views.h"

#include <functional>

class RegisterCellDelegate : public HexCellDelegate {
    Q_OBJECT
  public:
    RegisterCellDelegate(std::function<QString(const QString&)> left, QObject* parent);

    std::function<void()> started;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    std::function<QString(const QString&)> left_;
};
