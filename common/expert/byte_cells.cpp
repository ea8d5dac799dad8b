/*
 * Ties the byte grid to padHexCell's padding: byteCellEditing builds CellEditing settings whose
 * callbacks pad a cell when it is taken and when it is left, setByteCount grows the single row
 * with "FF" cells, and takeByteCells commits any open editor, pads the first count cells in place
 * and checks each one.
 */
#include "common/expert/byte_cells.h"

#include "common/expert/editor_rules.h"
#include "common/memory/hex_text.h"
#include "platform/ui/dialogs_seam.h"

#include <QLineEdit>
#include <QTableWidget>

namespace expert {

ArrowSpinBox::ArrowSpinBox(QWidget* parent) : QSpinBox(parent) {
    // Typed text is refused, so the value changes only by stepping.
    lineEdit()->setReadOnly(true);
}

namespace {

std::function<QString(const QString&)> padded(const char* ifEmpty) {
    // Copied into a std::string so the callback owns the text rather than the pointer.
    const std::string empty = ifEmpty;
    return [empty](const QString& t) {
        return QString::fromStdString(memfile::padHexCell(t.toStdString(), empty));
    };
}

} // namespace

widgets::CellEditing byteCellEditing(widgets::KeySet keys, const char* ifEmpty,
                                     const char* ifEmptyWhenLeft) {
    widgets::CellEditing bytes;
    bytes.keys = keys;
    bytes.upperCase = true;
    bytes.advanceWhenFull = true;
    bytes.taken = padded(ifEmpty);
    bytes.left = padded(ifEmptyWhenLeft);
    return bytes;
}

void setByteCount(QTableWidget* grid, int count) {
    const int before = grid->columnCount();
    widgets::setCellCount(grid, count);
    // Only columns beyond the old count get new items; shrinking adds none.
    for (int c = before; c < count; ++c)
        grid->setItem(0, c, new QTableWidgetItem(QStringLiteral("FF")));
}

std::optional<std::vector<std::string>> takeByteCells(QTableWidget* grid, int count) {
    // Commits an open editor first so its text is the one read.
    widgets::finishEditing(grid);
    std::vector<std::string> bytes;
    for (int k = 0; k < count; ++k) {
        QTableWidgetItem* item = grid->item(0, k);
        // A missing cell gets an item so that the padded "FF" is written back into it.
        if (!item) grid->setItem(0, k, item = new QTableWidgetItem);
        const std::string cell = memfile::padHexCell(item->text().toStdString(), "FF");
        item->setText(QString::fromStdString(cell));
        // hexCell accepts one digit, so the size test demands two; the first bad cell stops the
        // loop and later cells are left unpadded.
        if (cell.size() != 2 || !hexCell(cell)) {
            ui::message(QString::fromStdString(notHexMessage(cell)), ui::Buttons::Ok,
                        ui::Icon::Error);
            return std::nullopt;
        }
        bytes.push_back(cell);
    }
    return bytes;
}

} // namespace expert
