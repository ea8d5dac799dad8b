// The document commands of the expert mode: New, Open, Save As, and closing.
#include "spi/tools/universal_iii.h"

#include "common/adapter/status.h"
#include "common/expert/document_file.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/status_bar.h"
#include "spi/core/main.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/spi_data_file.h"
#include "spi/tools/spi_message.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace serevo {

namespace {

void repaintStatusBar() {
    if (frmMain) frmMain->pnlStatusBar->refresh();
}

} // namespace

bool TfrmMessage::save() {
    const auto chosen = expert::chooseSaveFile(this);
    if (!chosen || !expert::writeDocument(*chosen, fileText())) return false;
    DataChanged = false;
    setWindowTitle(QFileInfo(*chosen).fileName());
    return true;
}

void TfrmMessage::mnuSaveClick() {
    save();
}

std::string TfrmMessage::fileText() const {
    return spiexpert::writeSpiFile(grid_->table(), edtSequence->text().toStdString());
}

bool TfrmMessage::askToClose() {
    // What the open editors hold goes into the table and its sequence before
    // the table is asked about.
    return closeEditor() && (!frmSequenceEditor || frmSequenceEditor->closeBefore(this)) &&
           settleChanges(true);
}

bool TfrmMessage::settleChanges(bool withCancel) {
    return expert::settleChanges(DataChanged, withCancel, [this] { return save(); });
}

void TfrmMessage::resetTable() {
    grid_->reset(spiexpert::kInitialMessages);
    selectRow(2 * static_cast<int>(RowPointer) - 1);
}

void TfrmMessage::btnNewClick() {
    if (!closeEditor()) return;
    if (!DataChanged) setWindowTitle(QStringLiteral("SPI Expert Mode"));
    const bool changed = DataChanged;
    if (!settleChanges(true)) return;
    // The sequence stays, and with it what an open sequence editor shows.
    resetTable();
    // After No the table still counts as changed: nothing of it was saved.
    if (changed && DataChanged) return;
    DataChanged = false;
}

void TfrmMessage::mnuOpenClick() {
    // What the open editors hold counts before another table replaces it.
    if (!closeEditor()) return;
    if (frmSequenceEditor && !frmSequenceEditor->takeBefore(this)) return;
    if (!settleChanges(false)) return;
    const auto chosen = expert::chooseOpenFile(this);
    if (chosen) {
        const auto read = expert::openDocument<spiexpert::SpiDocument>(
            *chosen, spiexpert::readSpiFile, [] { frmMain->ErrorMessage(stInvalidTextFile); });
        if (read) {
            const spiexpert::SpiDocument& doc = *read;
            setWindowTitle(QFileInfo(*chosen).fileName());
            grid_->replace(doc.messages);
            if (doc.sequence) edtSequence->setText(QString::fromStdString(*doc.sequence));
            selectRow(2 * static_cast<int>(RowPointer) - 1);
            DataChanged = false;
            showTableInSequenceEditor();
        }
    }
    RefreshGrid();
    repaintStatusBar();
}

void TfrmMessage::mnuCloseClick() {
    FormClose();
}

void TfrmMessage::FormClose() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TfrmMessage::mnuCloseAllClick() {
    if (frmMain) ui::closeAll(frmMain->mdiArea);
}

void TfrmMessage::mnuExitClick() {
    if (frmMain) frmMain->ExitClick();
}

void TfrmMessage::closeEvent(QCloseEvent* event) {
    if (!settledToClose(event)) return;
    // A continuous run ends at its next check, before the window goes.
    closing_ = true;
    btnSendContinuous->setText(QString::fromLatin1(expert::kSendContinuously));
    QWidget::closeEvent(event);
}

} // namespace serevo
