#pragma once
// What both expert modes' message editors do alike as windows: showing one
// loads its message (FormShow), and every way of closing it (its Close
// button, the close box, Esc) writes the message back (FormClose); a message
// that cannot be written keeps the editor open.

#include <QDialog>

namespace expert {

class MessageEditorBase : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

  public slots:
    void btnCloseClick();
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    virtual void FormShow() = 0;
    // False (after a message box) when the message cannot be written; then
    // nothing of it has changed.
    virtual bool FormClose() = 0;
};

} // namespace expert
