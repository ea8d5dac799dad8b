#pragma once
// The message editor of the I2C expert mode: edits one row of the message
// table (address, read or write, STOP, 1 to 129 data bytes, the pause after it
// and notes) and, on closing, puts the texts and the rebuilt frame into the row
// together. It is created once for its expert-mode window and then hidden and
// shown; it goes with that window, so it never writes into a table that is gone.

#include "common/expert/message_editor_base.h"

class QComboBox;
class QLineEdit;
class TfrmMessage;

class TfrmEditor : public expert::MessageEditorBase {
    Q_OBJECT
  public:
    explicit TfrmEditor(TfrmMessage* owner);
    ~TfrmEditor() override;

    QLineEdit* edtAddress = nullptr;
    QComboBox* cmbRW = nullptr;
    QComboBox* cmbStop = nullptr;
    QLineEdit* edtNotes = nullptr;

    // EditRow: a row of the table is its message.
    int editedMessage() const override;

  protected:
    void FormShow() override;
    // Writes the row; false (after a message) when a text is not hexadecimal,
    // and then nothing of the row or its frame has changed.
    bool FormClose() override;

  private:
    void setByteCount(int count);

    TfrmMessage* owner_;
};

extern TfrmEditor* frmEditor;
extern int EditRow; // the table row the editor edits, taken when it is shown
