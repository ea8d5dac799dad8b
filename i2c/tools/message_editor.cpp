/*
 * Edits one row of the expert-mode message table in a dialog. FormShow copies the row's cells, as
 * the owning window shows them, into the address field, the two combo boxes, the byte cells, the
 * delay and the notes. FormClose checks those fields, rebuilds the message through
 * i2cexpert::buildMessage and writes it back into the same row. EditRow, taken in FormShow, ties
 * the two calls together, so FormClose writes into the row the editor was shown for. The
 * destructor clears the global frmEditor when it points at this editor.
 */
#include "i2c/tools/message_editor.h"

#include "common/expert/byte_cells.h"
#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"
#include "common/memory/hex_text.h"
#include "i2c/tools/expert_message.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/cell_delegate.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmEditor* frmEditor = nullptr;
// In this file only FormShow writes it; FormClose and editedMessage read it.
int EditRow = 0;

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TfrmEditor::TfrmEditor(TfrmMessage* owner)
    : expert::MessageEditorBase(owner, owner->grid(), MessagesChanged), owner_(owner) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(QStringLiteral("Expert Mode Editor"));
    auto* keys = new widgets::KeyFilter(this, widgets::KeySet::HexAndS);

    edtAddress = new widgets::HexEdit(this, widgets::KeySet::HexAndS);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setMaxLength(2);
    edtAddress->setFixedWidth(60);
    edtAddress->setText(QStringLiteral("A0"));
    keys->watch(edtAddress);
    // When the field is left, its text goes through padHexCell with "A0", the same step FormClose
    // takes before its check, so the field already shows what will be stored.
    connect(static_cast<widgets::HexEdit*>(edtAddress), &widgets::HexEdit::exited, this, [this] {
        edtAddress->setText(qs(memfile::padHexCell(text(edtAddress->text()), "A0")));
    });

    cmbRW = new QComboBox(this);
    cmbRW->setObjectName(QStringLiteral("cmbRW"));
    cmbRW->addItems({QStringLiteral("Write"), QStringLiteral("Read")});
    cmbStop = new QComboBox(this);
    cmbStop->setObjectName(QStringLiteral("cmbStop"));
    cmbStop->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

    makeCountAndDelay();
    edtDelay->setButtonSymbols(QAbstractSpinBox::NoButtons);

    // A byte cell left empty becomes "00"; S and s pass the key filter.
    grdWrite = widgets::cellRow(this, QStringLiteral("grdWrite"), 1, 34,
                                expert::byteCellEditing(widgets::KeySet::HexAndS, "00", "00"));

    edtNotes = makeNotes("edtNotes");

    makeCloseButton();

    auto* top = new QHBoxLayout;
    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Address"), edtAddress);
    left->addRow(QStringLiteral("R/W"), cmbRW);
    left->addRow(QStringLiteral("Stop?"), cmbStop);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    right->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    top->addLayout(left);
    top->addSpacing(24);
    top->addLayout(right);
    top->addStretch(1);

    auto* notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notes"), this));
    notes->addWidget(edtNotes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdWrite);
    layout->addLayout(notes);
    layout->addLayout(buttons);
    resize(720, sizeHint().height());
}

TfrmEditor::~TfrmEditor() {
    if (frmEditor == this) frmEditor = nullptr;
}

int TfrmEditor::editedMessage() const {
    return EditRow;
}

void TfrmEditor::setByteCount(int count) {
    expert::setByteCount(grdWrite, count);
}

void TfrmEditor::FormShow() {
    EditRow = owner_->currentRow();
    setWindowTitle(QStringLiteral("Message Editor - Msg # ") + QString::number(EditRow));
    const auto cellText = [this](int column) { return owner_->cell(EditRow, column); };

    const QString address = cellText(MessageGrid::colAddress);
    edtAddress->setText(address.isEmpty() ? QStringLiteral("A0") : address);
    const QString rw = cellText(MessageGrid::colRW);
    // Any R/W text other than empty or "Write" selects Read.
    cmbRW->setCurrentIndex(rw.isEmpty() || rw == QLatin1String("Write") ? 0 : 1);

    const QString data = cellText(MessageGrid::colData);
    // The data cell holds bytes as two hex digits with one space between, so every byte but the
    // last takes three characters: "A0 01 FF" has 8 characters, and (8 + 1) / 3 gives 3 bytes.
    const int n = static_cast<int>((data.size() + 1) / 3);
    // An empty row still gets one cell, and a longer text is cut to kMaxDataBytes cells.
    const int count = std::clamp(n, 1, expert::kMaxDataBytes);
    {
        // Blocking the spin box's signals keeps this value change from reaching its handlers; the
        // grid is sized by setByteCount just below instead.
        const QSignalBlocker quiet(spnBytes);
        spnBytes->setValue(count);
    }
    grdWrite->clearContents();
    setByteCount(count);
    for (int k = 0; k < count; ++k)
        grdWrite->setItem(0, k, new QTableWidgetItem(n == 0 ? QString() : data.mid(3 * k, 2)));
    // A row with no data opens with a single FF byte.
    if (data.isEmpty()) grdWrite->item(0, 0)->setText(QStringLiteral("FF"));

    const QString stop = cellText(MessageGrid::colStop);
    cmbStop->setCurrentIndex(stop.isEmpty() || stop == QLatin1String("Yes") ? 0 : 1);
    // A delay text that is not a number shows as 0, which QString::toInt returns on failure.
    edtDelay->setValue(cellText(MessageGrid::colDelay).toInt());
    edtNotes->setText(cellText(MessageGrid::colNotes));
}

bool TfrmEditor::FormClose() {
    // A value still being typed into a byte cell is committed first, so takeByteCells sees it.
    widgets::finishEditing(grdWrite);
    // The address is put through the same step as when the field is left, because the dialog may
    // close without the field losing focus.
    edtAddress->setText(qs(memfile::padHexCell(text(edtAddress->text()), "A0")));
    const std::string address = text(edtAddress->text());
    if (!expert::hexCell(address)) {
        ui::message(qs(expert::notHexMessage(address)), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    // Only the first spnBytes cells are taken; a false result ends the close before any cell of
    // the row is touched.
    const auto bytes = expert::takeByteCells(grdWrite, spnBytes->value());
    if (!bytes) return false;
    // The cells are filled by the i2cexpert indices; buildMessage checks them and rebuilds the
    // frame, and any error it reports leaves the row as it was.
    std::vector<std::string> cells(i2cexpert::kCellCount);
    cells[i2cexpert::cAddress] = address;
    cells[i2cexpert::cRW] = text(cmbRW->currentText());
    cells[i2cexpert::cData] = expert::joinCells(*bytes);
    cells[i2cexpert::cStop] = text(cmbStop->currentText());
    cells[i2cexpert::cDelay] = std::to_string(edtDelay->value());
    cells[i2cexpert::cNotes] = text(edtNotes->text());
    i2cexpert::Built built = i2cexpert::buildMessage(std::move(cells));
    if (!built.error.empty()) {
        ui::message(qs(built.error), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    // A row gone all the same (commands that change which message a row
    // holds close the editor first) has nothing to write into.
    writeMessage(EditRow, std::move(built.message));
    return true;
}
