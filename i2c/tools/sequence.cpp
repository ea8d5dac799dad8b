/*
 * Gives the shared sequence editor an OK button and a target that is read from frmMessage each
 * time the lambda runs.
 */
#include "i2c/tools/sequence.h"

#include "i2c/tools/universal_iii.h"

TfrmSequenceEditor* frmSequenceEditor = nullptr;

TfrmSequenceEditor::TfrmSequenceEditor(QWidget* parent)
    : expert::SequenceEditor(parent, QStringLiteral("OK"),
                             []() -> expert::SequenceTarget* { return frmMessage; }) {}

TfrmSequenceEditor::~TfrmSequenceEditor() {
    // Clears the global only while it still points here.
    if (frmSequenceEditor == this) frmSequenceEditor = nullptr;
}
