#pragma once
// What both expert modes' message editors do alike as windows: showing one
// loads its message (FormShow), and every way of closing it (its Close
// button, the close box, Esc) writes the message back (FormClose); a message
// that cannot be written keeps the editor open.

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace expert {

class MessageEditorBase : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

    // The parts both editors have; each editor makes its own grdWrite.
    QSpinBox* spnBytes = nullptr; // 1 to 129; shows as many byte cells
    QSpinBox* edtDelay = nullptr; // the pause after the message, in ms
    QTableWidget* grdWrite = nullptr;
    QPushButton* btnClose = nullptr;

  public slots:
    void btnCloseClick();
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Makes spnBytes, then edtDelay; the order of making is the order of Tab.
    void makeCountAndDelay();
    // "Close Editor", the default button, which closes the editor.
    void makeCloseButton();
    // The notes edit: what a message line of the file carries back, so at
    // most 244 characters, no line break and only characters of the file's
    // code page (others are dropped as they are typed, pasted or dropped,
    // and Undo takes back each step); a text holding `refused` is not taken
    // at all.
    QLineEdit* makeNotes(const char* name, const QString& refused = {});

    virtual void FormShow() = 0;
    // False (after a message box) when the message cannot be written; then
    // nothing of it has changed.
    virtual bool FormClose() = 0;
};

// Before a window that owns an editor closes: its open editor closes first as
// its Close Editor does, so that the window's "Save changes?" and the file it
// saves cover the editor's message; a message that changes the window's
// `document` (its file text) sets `changed`, also after a Save made while the
// editor was open. False when the editor stays open (a cell it cannot write,
// after its message): the window must stay too.
bool closeEditorOf(const QWidget* owner, MessageEditorBase* editor,
                   const std::function<std::string()>& document, bool& changed);

} // namespace expert
