#include "i2c/tools/sequence.h"

#include "common/expert/editor_rules.h"
#include "i2c/tools/universal_iii.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/cell_delegate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmSequenceEditor* frmSequenceEditor = nullptr;

namespace {
constexpr int kCells = expert::kMaxSequenceItems;
} // namespace

TfrmSequenceEditor::TfrmSequenceEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));
    grpSequencer = new QGroupBox(QStringLiteral("Sequencer"), this);
    // Message numbers have two digits; a third would break the sequence text.
    widgets::CellEditing numbers;
    numbers.keys = widgets::KeySet::Digits;
    grdSequencer =
        widgets::cellRow(grpSequencer, QStringLiteral("grdSequencer"), kCells, 30, numbers);

    btnClose = new QPushButton(QStringLiteral("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSequenceEditor::btnCloseClick);

    auto* group = new QVBoxLayout(grpSequencer);
    group->addWidget(grdSequencer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grpSequencer);
    layout->addLayout(buttons);
    resize(640, 160);
}

TfrmSequenceEditor::~TfrmSequenceEditor() {
    if (frmSequenceEditor == this) frmSequenceEditor = nullptr;
}

void TfrmSequenceEditor::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TfrmSequenceEditor::FormShow() {
    // With no sequence the cells keep what they showed last.
    const QString sequence = frmMessage ? frmMessage->sequenceText() : QString();
    if (sequence.isEmpty()) return;
    grdSequencer->clearContents();
    const auto count = std::min<qsizetype>((sequence.size() + 1) / 3, kCells);
    for (qsizetype i = 0; i < count; ++i)
        grdSequencer->setItem(0, static_cast<int>(i), new QTableWidgetItem(sequence.mid(3 * i, 2)));
}

void TfrmSequenceEditor::btnCloseClick() {
    widgets::finishEditing(grdSequencer);
    std::vector<std::string> cells;
    for (int c = 0; c < kCells; ++c) {
        const QTableWidgetItem* item = grdSequencer->item(0, c);
        cells.push_back(item ? item->text().toStdString() : std::string());
    }
    const auto items = expert::sequenceFromCells(cells);
    if (!items) {
        ui::message(QString::fromLatin1(expert::kSequenceTooLarge));
        return;
    }
    // The window it was opened for may have been closed meanwhile.
    if (frmMessage) frmMessage->setSequence(*items);
    hide();
}
