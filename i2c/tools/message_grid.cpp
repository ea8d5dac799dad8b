/*
 * Shows the message table through a Qt table model. The two leading columns are computed: the row
 * number and a fixed "ST". The remaining columns are the table's cells, shifted by colAddress.
 * cell uses the table's own row numbers, and data maps view row 0 to table row 1.
 */
#include "i2c/tools/message_grid.h"

#include "i2c/tools/expert_message.h"

#include <QBrush>
#include <QPalette>

#include <array>

namespace {

constexpr std::array<const char*, MessageGrid::kColumns> kHeadings = {
    "Msg #", "Start", "Address", "R/W", "Data", "Stop?", "Additional Delay", "Notes"};

bool centred(int column) {
    return column != MessageGrid::colData && column != MessageGrid::colNotes;
}

} // namespace

MessageGrid::MessageGrid(QObject* parent)
    : expert::TableModel(i2cexpert::kCellCount, i2cexpert::kInitialRows, 1, kHeadings, parent) {}

QString MessageGrid::cell(int row, int column) const {
    // An invalid row or column gives an empty string and never reaches the table.
    if (!table().validRow(row) || column < 0 || column >= kColumns) return {};
    if (column == colMsg) return QString::number(row);
    if (column == colStart) return QStringLiteral("ST");
    // Table cell indices start at the address, so grid column colAddress reads table cell 0.
    return QString::fromStdString(table().cell(row, column - colAddress));
}

QVariant MessageGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // View rows sit one below table rows: view row 0 shows table row 1, whose Msg # reads 1.
        return cell(index.row() + 1, index.column());
    case Qt::TextAlignmentRole:
        return centred(index.column()) ? int(Qt::AlignCenter)
                                       : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The two fixed columns look like the heading.
        if (index.column() <= colStart) return QPalette().brush(QPalette::Button);
        return {};
    default:
        return {};
    }
}
