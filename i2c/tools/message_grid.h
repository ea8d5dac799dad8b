#pragma once
// The expert mode's message table as the grid shows it: "Msg #" and "Start"
// before the six texts of each message. The grid has no data of its own; every
// change goes through the table, which moves each row's frame with it.

#include "common/expert/message_table.h"

#include <QAbstractTableModel>
#include <QString>

class MessageGrid : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        colMsg = 0,
        colStart,
        colAddress,
        colRW,
        colData,
        colStop,
        colDelay,
        colNotes,
        kColumns
    };

    explicit MessageGrid(QObject* parent = nullptr);

    const expert::MessageTable& table() const { return table_; }
    int rows() const { return table_.rows(); }
    // The text of a 1-based message row and a grid column.
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The table's commands (1-based rows); each returns false when it did nothing.
    bool insertAfter(int row);
    bool remove(int row);
    bool clear(int row);
    bool set(int row, expert::Message message);
    int compact();
    void reset(int rows);
    bool replace(std::vector<expert::Message> messages);

  private:
    void rowChanged(int row);

    expert::MessageTable table_;
};
