/*
 * Adapts a MessageTable to a Qt grid in which message n (from 1) takes grid rows
 * (n-1)*rowsPerMessage through n*rowsPerMessage-1. Every edit goes through table_ between the
 * matching begin/end calls or is followed by a dataChanged signal, so the view never holds stale
 * rows.
 */
#include "common/expert/table_model.h"

#include <utility>

namespace expert {

TableModel::TableModel(int cellCount, int messages, int rowsPerMessage,
                       std::span<const char* const> headings, QObject* parent)
    : QAbstractTableModel(parent), table_(cellCount, messages), rowsPerMessage_(rowsPerMessage),
      headings_(headings), columns_(static_cast<int>(headings.size())) {}

int TableModel::rowCount(const QModelIndex& parent) const {
    // Flat table: a valid parent has no children; with rowsPerMessage 2 and 5 messages the grid
    // has 10 rows.
    return parent.isValid() ? 0 : table_.rows() * rowsPerMessage_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal headers have content; vertical headers and other roles get an empty
    // QVariant.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(headings_[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

void TableModel::messageChanged(int message) {
    // With rowsPerMessage 2, message 3 covers grid rows 4 to 5 across every column.
    emit dataChanged(index((message - 1) * rowsPerMessage_, 0),
                     index(message * rowsPerMessage_ - 1, columns_ - 1));
}

void TableModel::numbersChanged(int fromMessage) {
    // The rows behind a moved message show other numbers now.
    if (fromMessage > table_.rows()) return;
    // Every row from that message's first row to the grid's end is repainted; after the last
    // message is removed, fromMessage lies past the table and nothing is emitted.
    emit dataChanged(index((fromMessage - 1) * rowsPerMessage_, 0),
                     index(rowCount() - 1, columns_ - 1));
}

bool TableModel::insertAfter(int message) {
    // The table never grows past kMaxMessages; beginInsertRows must come before the table changes.
    // With rowsPerMessage 2, inserting after message 2 adds rows 4 to 5 for the new message 3.
    if (table_.rows() >= kMaxMessages || !table_.validRow(message)) return false;
    beginInsertRows({}, message * rowsPerMessage_, (message + 1) * rowsPerMessage_ - 1);
    table_.insertAfter(message);
    endInsertRows();
    // The new message and every later one now carry numbers one higher, so their rows are redrawn.
    numbersChanged(message + 1);
    return true;
}

bool TableModel::remove(int message) {
    // The last remaining message is never removed.
    if (table_.rows() <= 1 || !table_.validRow(message)) return false;
    beginRemoveRows({}, (message - 1) * rowsPerMessage_, message * rowsPerMessage_ - 1);
    table_.remove(message);
    endRemoveRows();
    // The rows from the removed message's position onward now show the following messages.
    numbersChanged(message);
    return true;
}

bool TableModel::clear(int message) {
    if (!table_.clear(message)) return false;
    messageChanged(message);
    return true;
}

bool TableModel::set(int message, Message m) {
    if (!table_.set(message, std::move(m))) return false;
    messageChanged(message);
    return true;
}

int TableModel::compact() {
    // Compacting may drop any number of scattered messages, so the whole model is reset instead of
    // reporting rows one by one.
    beginResetModel();
    const int removed = table_.compact();
    endResetModel();
    return removed;
}

int TableModel::compact(const std::function<bool(const Message&)>& isEmpty) {
    beginResetModel();
    const int removed = table_.compact(isEmpty);
    endResetModel();
    return removed;
}

void TableModel::reset(int messages) {
    beginResetModel();
    table_.reset(messages);
    endResetModel();
}

// The reset happens even when replace refuses, so the view always matches the table.
bool TableModel::replace(std::vector<Message> messages) {
    beginResetModel();
    const bool done = table_.replace(std::move(messages));
    endResetModel();
    return done;
}

} // namespace expert
