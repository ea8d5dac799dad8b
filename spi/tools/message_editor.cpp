/*
 * Shows one SPI message of the expert-mode table in editable form and writes it back. FormShow
 * picks the message from the selected grid row. It fills the byte count and byte cells from the
 * stored frame, where byte 3 is the count and the bytes start at index 4, and fills the delay and
 * notes from the MOSI row's cells. FormClose reads the byte cells back and joins them into the
 * Data text. It rebuilds the frame from that same text and hands texts and frame to writeMessage
 * together. message_ is set in FormShow and is the message FormClose writes to.
 */
#include "spi/tools/message_editor.h"

#include "common/expert/byte_cells.h"
#include "common/expert/editor_rules.h"
#include "common/memory/hex_text.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/spi_message.h"
#include "spi/tools/universal_iii.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace serevo {

// The single message editor. The destructor clears it only while it still points at the object
// being destroyed.
TfrmEditor* frmEditor = nullptr;

TfrmEditor::TfrmEditor(TfrmMessage* owner)
    : expert::MessageEditorBase(owner, owner->grid(), DataChanged), owner_(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Message Editor"));

    makeCountAndDelay();

    // No "//" either: it would make the line a comment.
    edtComments = makeNotes(
        "edtComments", QString::fromLatin1(spiexpert::kCommentMark.data(),
                                           static_cast<qsizetype>(spiexpert::kCommentMark.size())));

    auto* group = new QGroupBox(QStringLiteral("Message"), this);
    // Hex digits only. A byte cell validated empty becomes "FF", one left
    // empty for another column "00"; one digit d becomes "0d".
    grdWrite = widgets::cellRow(group, QStringLiteral("grdWrite"), 1, 34,
                                expert::byteCellEditing(widgets::KeySet::Hex, "FF", "00"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdWrite);

    makeCloseButton();

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    top->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    auto* notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notes"), this));
    notes->addWidget(edtComments, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(notes);
    layout->addLayout(buttons);
    resize(777, 272);
}

TfrmEditor::~TfrmEditor() {
    // Clears frmEditor only when it points at this object, so another instance stored there is
    // kept.
    if (frmEditor == this) frmEditor = nullptr;
}

void TfrmEditor::showEvent(QShowEvent* event) {
    // The base's show handling runs first, so width() and height() are final when the editor is
    // moved. For example, a 777 by 272 editor over a main window centred at (640, 400) lands at
    // (252, 264).
    expert::MessageEditorBase::showEvent(event);
    // Centred on the main window.
    if (QWidget* main = owner_->window())
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TfrmEditor::FormShow() {
    const int selected = owner_->selectedRow();
    // An even (MISO) row maps to the MOSI row above it, so selected row 6 gives row 5 and message
    // 3. messageOf gives the same message for both, but row is also used below to read Delay and
    // Notes, which belong to the MOSI row.
    const int row = MessageGrid::isMosiRow(selected) ? selected : selected - 1;
    message_ = MessageGrid::messageOf(row);
    setWindowTitle(QStringLiteral("Message Editor - Msg # ") + QString::number(message_));

    const expert::MessageRecord& record = owner_->I2C_Message_Data(message_);
    // Byte 3 of the frame is the MOSI byte count n; 0 means an empty message.
    const int n = record[3];
    {
        // Sets the spinner's value without emitting valueChanged while the form is being filled.
        const QSignalBlocker quiet(spnBytes);
        // An empty message (n = 0) is shown as one byte cell, which is filled with FF below.
        spnBytes->setValue(n > 0 ? n : 1);
    }
    grdWrite->clearContents();
    expert::setByteCount(grdWrite, n > 0 ? n : 1);
    for (int i = 0; i < n; ++i)
        grdWrite->setItem(
            0, i, new QTableWidgetItem(QString::fromStdString(memfile::hexByte(record[4 + i]))));
    if (n == 0) grdWrite->setItem(0, 0, new QTableWidgetItem(QStringLiteral("FF")));

    const QString delay = owner_->cell(row, MessageGrid::colDelay);
    // An empty Delay cell reads as 0, and QString::toInt also gives 0 for text that is not a
    // number.
    edtDelay->setValue(delay.isEmpty() ? 0 : delay.toInt());
    edtComments->setText(owner_->cell(row, MessageGrid::colNotes));
}

bool TfrmEditor::FormClose() {
    // Reads as many cells as the spinner says; an empty result means a cell was refused and the
    // message is left untouched.
    const auto bytes = expert::takeByteCells(grdWrite, spnBytes->value());
    if (!bytes) return false;
    // A command that changes which message a row holds closes the editor
    // first; a message gone all the same has nothing to write into.
    const auto& table = owner_->grid()->table();
    if (!table.validRow(message_)) return true;
    const std::string data = expert::joinCells(*bytes);
    expert::Message m = table.message(message_);
    m.cells[spiexpert::cData] = data;
    m.cells[spiexpert::cDelay] = std::to_string(edtDelay->value());
    m.cells[spiexpert::cNotes] = edtComments->text().toStdString();
    // The frame is built from the same joined text stored in Data, so the two agree. A refused
    // text would leave the record zero-filled.
    m.record = spiexpert::recordFromText(data).record;
    // Texts and frame go into one writeMessage call. The MISO cells come over unchanged from the
    // message as it was read.
    writeMessage(message_, std::move(m));
    return true;
}

} // namespace serevo
