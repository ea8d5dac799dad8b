/*
 * Presents the expert-mode message table as a grid with two rows per message. Qt model rows count
 * from 0 and grid rows from 1, so data adds one before calling cell. cell finds the message from
 * the row and answers the Msg # and I/O columns itself. It reads Data, Delay and Notes from the
 * message's six texts through cellIndex. The styling roles make the two fixed columns look like
 * headings and colour the MOSI label olive.
 */
#include "spi/tools/message_grid.h"

#include "spi/tools/spi_message.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

#include <array>

namespace serevo {

namespace {

constexpr std::array<const char*, MessageGrid::kColumns> kHeadings = {"Msg #", "I/O", "Data",
                                                                      "Delay", "Notes"};
const QColor kOlive(128, 128, 0);

} // namespace

MessageGrid::MessageGrid(QObject* parent)
    : expert::TableModel(spiexpert::kCellCount, spiexpert::kInitialMessages, 2, kHeadings, parent) {
}

int MessageGrid::cellIndex(int gridRow, int column) {
    // MOSI rows use texts 0 to 2 and MISO rows texts 3 to 5. For example, grid row 4 (the MISO row
    // of message 2) in the Delay column (3) gives 3 + (3 - 2) = 4, which is cMisoDelay.
    return (isMosiRow(gridRow) ? 0 : spiexpert::kRowCells) + (column - colData);
}

QString MessageGrid::cell(int gridRow, int column) const {
    const int m = messageOf(gridRow);
    // Row 0 gives message 0. That row, rows past the table and columns out of range all give an
    // empty string.
    if (!table().validRow(m) || gridRow < 1 || column < 0 || column >= kColumns) return {};
    switch (column) {
    case colMsg:
        // Msg # shows only on the MOSI row; RefreshGrid spans that cell over both rows of the
        // message.
        return isMosiRow(gridRow) ? QString::number(m) : QString();
    case colIO:
        return isMosiRow(gridRow) ? QStringLiteral("MOSI") : QStringLiteral("MISO");
    default:
        return QString::fromStdString(table().cell(m, cellIndex(gridRow, column)));
    }
}

QVariant MessageGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Model row 0 is grid row 1.
    const int gridRow = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return cell(gridRow, index.column());
    case Qt::TextAlignmentRole:
        return index.column() <= colIO ? int(Qt::AlignCenter)
                                       : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (index.column() == colIO && isMosiRow(gridRow)) return QBrush(kOlive);
        return {};
    case Qt::BackgroundRole:
        // The two fixed columns look like the heading.
        if (index.column() <= colIO) return QPalette().brush(QPalette::Button);
        return {};
    default:
        return {};
    }
}

} // namespace serevo
