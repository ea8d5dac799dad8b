#include "platform/ui/print_seam.h"

#include "platform/ui/dialog_state_file.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/modal_scope.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

bool printDialog(QWidget* parent, QPrinter& printer) {
    const ModalScope scope;
    if (Responder* const responder = installedResponder()) return responder->printDialog(printer);
    // Its "..." beside the output file shows Qt's own file dialog, which
    // keeps its state where the program's file dialogs do.
    const DialogStateFile stateFile;
    QPrintDialog dialog(&printer, parent != nullptr ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ui
