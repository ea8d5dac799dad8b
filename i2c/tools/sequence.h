#pragma once
// The sequence editor of the I2C expert mode: the shared editor of the send
// sequence, closed with "OK", storing into the I2C expert-mode window.

#include "common/expert/sequence_editor.h"

class TfrmSequenceEditor : public expert::SequenceEditor {
    Q_OBJECT
  public:
    explicit TfrmSequenceEditor(QWidget* parent = nullptr);
    ~TfrmSequenceEditor() override;
};

extern TfrmSequenceEditor* frmSequenceEditor;
