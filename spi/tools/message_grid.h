#pragma once
// The SPI expert mode's message table as its grid shows it: two rows a
// message, the MOSI row (olive "MOSI") and the MISO row ("MISO"), under the
// headings "Msg #", "I/O", "Data", "Delay" and "Notes". Grid rows are counted
// from 1 as the grid shows them: message k holds rows 2k - 1 and 2k.

#include "common/expert/table_model.h"

#include <QString>

namespace serevo {

class MessageGrid : public expert::TableModel {
    Q_OBJECT
  public:
    enum Column { colMsg = 0, colIO, colData, colDelay, colNotes, kColumns };

    explicit MessageGrid(QObject* parent = nullptr);

    // Grid rows (2 a message).
    int gridRows() const { return 2 * rows(); }
    static int messageOf(int gridRow) { return (gridRow + 1) / 2; }
    static bool isMosiRow(int gridRow) { return gridRow % 2 == 1; }
    // The index in a message's texts of a grid row's Data, Delay or Notes column.
    static int cellIndex(int gridRow, int column);
    // The text of a grid row (from 1) and column.
    QString cell(int gridRow, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace serevo
