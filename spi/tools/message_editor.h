#pragma once
// The message editor of the SPI expert mode: edits the MOSI bytes (1 to 129),
// the pause after the message and its notes, and on closing puts the MOSI
// row's texts and the rebuilt frame into the message together. It is created
// once for its expert-mode window and then hidden and shown; it goes with that
// window, so it never writes into a table that is gone.

#include "common/expert/message_editor_base.h"

class QLineEdit;

namespace serevo {

class TfrmMessage;

class TfrmEditor : public expert::MessageEditorBase {
    Q_OBJECT
  public:
    explicit TfrmEditor(TfrmMessage* owner);
    ~TfrmEditor() override;

    QLineEdit* edtComments = nullptr;

    // The message being edited, taken when the editor is shown.
    int message() const { return message_; }
    int editedMessage() const override { return message_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void FormShow() override;
    // Writes the message; false (after a message box) when a cell is not a
    // byte, and then nothing of the message has changed.
    bool FormClose() override;

  private:
    TfrmMessage* owner_;
    int message_ = 1;
};

extern TfrmEditor* frmEditor;

} // namespace serevo
