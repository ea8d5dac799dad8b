#pragma once
// The message table as a grid shows it: each message takes one grid row or a
// fixed number of them, and the grid has no data of its own; every change
// goes through the table, which moves each row's frame with it, and the grid
// is told which of its rows changed. Each program adds its columns' texts.

#include "common/expert/message_table.h"

#include <QAbstractTableModel>

#include <functional>
#include <span>
#include <vector>

namespace expert {

class TableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // One column a heading; the headings outlive the model.
    TableModel(int cellCount, int messages, int rowsPerMessage,
               std::span<const char* const> headings, QObject* parent = nullptr);

    const MessageTable& table() const { return table_; }
    // Messages (not grid rows).
    int rows() const { return table_.rows(); }
    int rowsPerMessage() const { return rowsPerMessage_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The headings, centred.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The table's commands by message number (from 1); each returns false
    // when it did nothing.
    bool insertAfter(int message);
    bool remove(int message);
    bool clear(int message);
    bool set(int message, Message m);
    int compact();
    int compact(const std::function<bool(const Message&)>& isEmpty);
    void reset(int messages);
    bool replace(std::vector<Message> messages);

  private:
    void messageChanged(int message);
    void numbersChanged(int fromMessage);

    MessageTable table_;
    int rowsPerMessage_;
    std::span<const char* const> headings_;
    int columns_;
};

} // namespace expert
