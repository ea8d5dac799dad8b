// The File commands of the expert mode: New, Open, Save, and closing.
#include "i2c/tools/universal_iii.h"

#include "common/adapter/status.h"
#include "common/expert/document_file.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "i2c/core/main.h"
#include "i2c/tools/expert_file.h"
#include "i2c/tools/expert_message.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "platform/ui/status_bar.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>

namespace {

void repaintStatusBar() {
    if (frmMain) frmMain->pnlStatusBar->refresh();
}

} // namespace

bool TfrmMessage::save() {
    const auto chosen = expert::chooseSaveFile(this);
    const bool saved = chosen && expert::writeDocument(*chosen, fileText());
    if (saved) {
        MessagesChanged = false;
        setWindowTitle(QFileInfo(*chosen).fileName());
    }
    repaintStatusBar();
    return saved;
}

void TfrmMessage::mnuSaveClick() {
    save();
}

std::string TfrmMessage::fileText() const {
    return i2cexpert::writeExpertFile(grid_->table(), sequenceText().toStdString());
}

bool TfrmMessage::askToClose() {
    // What the open editors hold goes into the table and its sequence before
    // the table is asked about.
    return closeEditor() && (!frmSequenceEditor || frmSequenceEditor->closeBefore(this)) &&
           settleChanges(true);
}

bool TfrmMessage::settleChanges(bool withCancel) {
    return expert::settleChanges(MessagesChanged, withCancel, [this] { return save(); });
}

void TfrmMessage::btnNewClick() {
    if (!closeEditor()) return;
    const bool changed = MessagesChanged;
    if (!settleChanges(true)) return;
    if (!changed) setWindowTitle(QStringLiteral("I²C Expert Mode"));
    // After No the table still counts as changed: nothing of it was saved.
    // The sequence stays, and with it what an open sequence editor shows.
    grid_->reset(i2cexpert::kInitialRows);
    setCurrentRow(1);
}

void TfrmMessage::mnuOpenClick() {
    // What the open editors hold counts before another table replaces it.
    if (!closeEditor()) return;
    if (frmSequenceEditor && !frmSequenceEditor->takeBefore(this)) return;
    if (!settleChanges(false)) return;
    const auto chosen = expert::chooseOpenFile(this);
    if (!chosen) return;
    const auto read = expert::openDocument<i2cexpert::ExpertDocument>(
        *chosen, i2cexpert::readExpertFile, [] { frmMain->ErrorMessage(stInvalidTextFile); });
    if (!read) {
        repaintStatusBar();
        return;
    }
    const i2cexpert::ExpertDocument& doc = *read;
    setWindowTitle(QFileInfo(*chosen).fileName());
    grid_->replace(doc.messages);
    setCurrentRow(1);
    if (doc.sequence) {
        for (std::size_t k = 0; k < doc.sequenceItems.size(); ++k)
            SequencerArray[k + 1] = doc.sequenceItems[k];
        edtSequence->setText(QString::fromStdString(*doc.sequence));
    }
    MessagesChanged = false;
    showTableInSequenceEditor();
    repaintStatusBar();
}

void TfrmMessage::mnuCloseClick() {
    FormClose();
}

void TfrmMessage::mnuCloseAllClick() {
    frmMain->mnuCloseAllClick();
    frmMain->ResetWarning();
}

void TfrmMessage::mnuExitClick() {
    frmMain->ExitClick();
}

void TfrmMessage::closeEvent(QCloseEvent* event) {
    if (!settledToClose(event)) return;
    // A continuous run ends at its next check.
    closing_ = true;
    TPanelForm::closeEvent(event);
}
