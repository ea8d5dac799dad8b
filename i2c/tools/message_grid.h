#pragma once
// The expert mode's message table as the grid shows it: "Msg #" and "Start"
// before the six texts of each message, one grid row a message.

#include "common/expert/table_model.h"

#include <QString>

class MessageGrid : public expert::TableModel {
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

    // The text of a 1-based message row and a grid column.
    QString cell(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
