/*
 * Builds the SPI expert mode's sequence editor on the shared one. Its target is a lambda that
 * returns frmMessage when it is called, so a window created or destroyed later is seen, including
 * a null one.
 */
#include "spi/tools/sequence.h"

#include "spi/tools/universal_iii.h"

namespace serevo {

TfrmSequenceEditor* frmSequenceEditor = nullptr;

TfrmSequenceEditor::TfrmSequenceEditor(QWidget* parent)
    : expert::SequenceEditor(parent, QStringLiteral("Close"),
                             []() -> expert::SequenceTarget* { return frmMessage; }) {}

TfrmSequenceEditor::~TfrmSequenceEditor() {
    if (frmSequenceEditor == this) frmSequenceEditor = nullptr;
}

} // namespace serevo
