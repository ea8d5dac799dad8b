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
    : QAbstractTableModel(parent), table_(i2cexpert::kCellCount, i2cexpert::kInitialRows) {}

QString MessageGrid::cell(int row, int column) const {
    if (!table_.validRow(row) || column < 0 || column >= kColumns) return {};
    if (column == colMsg) return QString::number(row);
    if (column == colStart) return QStringLiteral("ST");
    return QString::fromStdString(table_.cell(row, column - colAddress));
}

int MessageGrid::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.rows();
}

int MessageGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MessageGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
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

QVariant MessageGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

void MessageGrid::rowChanged(int row) {
    emit dataChanged(index(row - 1, 0), index(row - 1, kColumns - 1));
}

bool MessageGrid::insertAfter(int row) {
    if (table_.rows() >= expert::kMaxMessages || !table_.validRow(row)) return false;
    beginInsertRows({}, row, row);
    table_.insertAfter(row);
    endInsertRows();
    // The numbers of the rows behind it changed.
    emit dataChanged(index(row, colMsg), index(table_.rows() - 1, colMsg));
    return true;
}

bool MessageGrid::remove(int row) {
    if (table_.rows() <= 1 || !table_.validRow(row)) return false;
    beginRemoveRows({}, row - 1, row - 1);
    table_.remove(row);
    endRemoveRows();
    if (row <= table_.rows())
        emit dataChanged(index(row - 1, colMsg), index(table_.rows() - 1, colMsg));
    return true;
}

bool MessageGrid::clear(int row) {
    if (!table_.clear(row)) return false;
    rowChanged(row);
    return true;
}

bool MessageGrid::set(int row, expert::Message message) {
    if (!table_.set(row, std::move(message))) return false;
    rowChanged(row);
    return true;
}

int MessageGrid::compact() {
    beginResetModel();
    const int removed = table_.compact();
    endResetModel();
    return removed;
}

void MessageGrid::reset(int rows) {
    beginResetModel();
    table_.reset(rows);
    endResetModel();
}

bool MessageGrid::replace(std::vector<expert::Message> messages) {
    beginResetModel();
    const bool done = table_.replace(std::move(messages));
    endResetModel();
    return done;
}
