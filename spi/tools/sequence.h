#pragma once
// The sequence editor of the SPI expert mode: the shared editor of the send
// sequence, closed with "Close", storing into the SPI expert-mode window.

#include "common/expert/sequence_editor.h"

namespace serevo {

class TfrmSequenceEditor : public expert::SequenceEditor {
    Q_OBJECT
  public:
    explicit TfrmSequenceEditor(QWidget* parent = nullptr);
    ~TfrmSequenceEditor() override;
};

extern TfrmSequenceEditor* frmSequenceEditor;

} // namespace serevo
