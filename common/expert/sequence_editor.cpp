#include "common/expert/sequence_editor.h"

#include "common/expert/editor_rules.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/cell_delegate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace expert {

namespace {

constexpr int kCells = kMaxSequenceItems;

// Both windows are widgets; the pointer watches for the window's end.
QObject* windowOf(SequenceTarget* target) {
    return dynamic_cast<QObject*>(target);
}

} // namespace

SequenceEditor::SequenceEditor(QWidget* parent, const QString& closeCaption,
                               std::function<SequenceTarget*()> target)
    : QDialog(parent), target_(std::move(target)) {
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));
    grpSequencer = new QGroupBox(QStringLiteral("Sequencer"), this);
    // Message numbers have two digits; a third would break the sequence text.
    widgets::CellEditing numbers;
    numbers.keys = widgets::KeySet::Digits;
    grdSequencer =
        widgets::cellRow(grpSequencer, QStringLiteral("grdSequencer"), kCells, 30, numbers);

    btnClose = new QPushButton(closeCaption, this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &SequenceEditor::btnCloseClick);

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

void SequenceEditor::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void SequenceEditor::FormShow() {
    SequenceTarget* target = target_();
    shownFor_ = windowOf(target);
    // With no sequence the cells keep what they showed last.
    const QString sequence = target ? target->sequenceText() : QString();
    if (!sequence.isEmpty()) showSequence(sequence);
}

void SequenceEditor::follow(SequenceTarget* target) {
    if (!isVisible() || !target) return;
    shownFor_ = windowOf(target);
    // Emptying the cells also drops a cell edit under way, typed for the
    // table before: it is not taken.
    showSequence(target->sequenceText());
}

void SequenceEditor::showSequence(const QString& sequence) {
    // A file may bring more items than the 64 cells: every one gets a cell, so
    // that closing the editor keeps what the user did not change.
    const auto count = (sequence.size() + 1) / 3;
    widgets::setCellCount(grdSequencer, static_cast<int>(std::max<qsizetype>(count, kCells)));
    grdSequencer->clearContents();
    for (qsizetype i = 0; i < count; ++i)
        grdSequencer->setItem(0, static_cast<int>(i), new QTableWidgetItem(sequence.mid(3 * i, 2)));
}

void SequenceEditor::btnCloseClick() {
    store(true);
}

bool SequenceEditor::shows(SequenceTarget* target) const {
    return target && shownFor_ && windowOf(target) == shownFor_;
}

bool SequenceEditor::store(bool hideAfter) {
    widgets::finishEditing(grdSequencer);
    std::vector<std::string> cells;
    for (int c = 0; c < grdSequencer->columnCount(); ++c) {
        const QTableWidgetItem* item = grdSequencer->item(0, c);
        cells.push_back(item ? item->text().toStdString() : std::string());
    }
    const auto items = sequenceFromCells(cells);
    if (!items) {
        ui::message(QString::fromLatin1(kSequenceTooLarge));
        return false;
    }
    // The editor hides with the window it showed, so it stores into that one.
    SequenceTarget* target = target_();
    if (shows(target)) {
        const QString before = target->sequenceText();
        target->setSequence(*items);
        if (target->sequenceText() != before) target->markChanged();
    }
    if (hideAfter) hide();
    return true;
}

bool SequenceEditor::closeBefore(SequenceTarget* target) {
    if (!isVisible() || !shows(target)) return true;
    return store(true);
}

bool SequenceEditor::takeBefore(SequenceTarget* target) {
    if (!isVisible() || !shows(target)) return true;
    return store(false);
}

} // namespace expert
