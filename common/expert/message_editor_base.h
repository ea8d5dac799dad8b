#pragma once
// What both expert modes' message editors do alike as windows: showing one
// loads its message (FormShow), and every way of closing it (its Close
// button, the close box, Esc, its window's close) writes the message back
// (FormClose); a message that cannot be written keeps the editor open. A
// message written that differs from what its row held marks the table
// changed, whichever way the editor closed.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace expert {

struct Message;
class TableModel;

class MessageEditorBase : public QDialog {
    Q_OBJECT
  public:
    // `owner` is the window whose table `messages` the editor writes into;
    // `changed` is that table's mark of changes not saved.
    MessageEditorBase(QWidget* owner, TableModel* messages, bool& changed);

    // While its close runs (its refusal's message may be up), the editor has
    // not written its message yet.
    bool isClosing() const { return closing_; }

    // The message the editor edits, taken when it was shown.
    virtual int editedMessage() const = 0;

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

    // The one way an editor writes: puts the message into its row, texts and
    // frame together, and marks the table changed when it differs from what
    // the row held (an unchanged message leaves the mark as it was). False
    // when the table has no such row.
    bool writeMessage(int row, Message message);

  private:
    TableModel* messages_;
    bool& changed_;
    bool closing_ = false;
};

// Before a window that owns an editor closes, or changes which message a row
// holds (rows inserted, deleted, compacted, pasted over or cleared, a new or
// opened table): its open editor closes first as its Close Editor does, so
// that the editor writes into the message it was opened on and the window's
// "Save changes?" covers it. False when the editor stays open (a cell it
// cannot write, after its message, or its close already under way): the
// window must stay too, and the command must not act.
bool closeEditorOf(const QWidget* owner, MessageEditorBase* editor);

// Before a send: an open editor on a message the send includes (`sends` says
// which) closes first, as its Close Editor does, so that a written message
// goes out as the editor shows it and a read's bytes are never overwritten by
// the editor's older copy. An editor on a message the send leaves out stays
// open. False when it refused to close: the send must not act.
bool closeEditorBeforeSending(const QWidget* owner, MessageEditorBase* editor,
                              const std::function<bool(int message)>& sends);

} // namespace expert
