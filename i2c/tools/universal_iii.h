#pragma once
// The I2C expert mode: a table of up to 64 raw I2C messages (one write or read
// to one slave each, with or without STOP, and a pause after it) sent one at a
// time, all in order, or as a sequence once or continuously; the adapter's
// trigger output and input line; the message file; and the two editors.

#include "common/expert/form_parts.h"
#include "common/expert/message_table.h"
#include "common/expert/runner.h"
#include "common/expert/sequence_editor.h"
#include "i2c/core/panel_base.h"
#include "platform/ui/mdi_child.h"
#include "platform/widgets/binding.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MessageGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
namespace ui {
class PanelMenus;
}

// The row Copy Row took: the texts of columns 2 to 7.
struct TGridRecord {
    QString Address;
    QString RW;
    QString DataString;
    QString Stop;
    QString DelayTime;
    QString Comments;
};

// State of the unit that outlives the window.
extern bool MessagesChanged;   // the table has changes not saved
extern uint32_t ActiveMessage; // the row last selected by the user
extern TGridRecord MessageClipboard;

class TfrmMessage : public TPanelForm, public expert::SequenceTarget, public ui::CloseQuestion {
    Q_OBJECT
  public:
    explicit TfrmMessage(QWidget* parent = nullptr);
    ~TfrmMessage() override;
    QSize sizeHint() const override;

    // The stored frame of message m (1 to 64); zero bytes when m has no row.
    const expert::MessageRecord& I2C_Message_Data(int m) const;
    std::array<uint32_t, 65> SequencerArray{}; // items 1 to 64 of the send sequence
    uint32_t SequenceLength = 0;               // items the sequence editor last stored

    // One message on the adapter; each returns its status (1 taken as 0 while
    // Ignore Acknowledge is down).
    uint8_t SendMessage(uint32_t Row);
    uint8_t ReceiveMessage(int32_t Row);
    void Disable();
    void Enable();

    MessageGrid* grid() const { return grid_; }
    // The table's current row (1-based) and its text in a column.
    int currentRow() const;
    void setCurrentRow(int row);
    QString cell(int row, int column) const;
    // What the sequence editor stores on OK.
    void setSequence(const std::vector<uint32_t>& items) override;
    QString sequenceText() const override;
    void markChanged() override;

    // Components.
    ui::PanelMenus* mnuExpert = nullptr;
    QMenu* File1 = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* mnuInsert = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuCompact = nullptr;

    QToolButton* btnNew = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnAddRow = nullptr;
    QToolButton* btnDeleteRow = nullptr;
    QToolButton* btnClearRow = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnPaste = nullptr;
    QToolButton* btnCompress = nullptr;
    QToolButton* btnIgnore = nullptr;
    QToolButton* btnTriggerHigh = nullptr; // Tag 1
    QToolButton* btnTriggerLow = nullptr;  // Tag 0
    QToolButton* btnRead = nullptr;

    QTableView* grdData = nullptr;
    QPushButton* btnSendOne = nullptr;
    QPushButton* btnSendAll = nullptr;
    QPushButton* btnSequence = nullptr;
    QPushButton* btnSendContinuous = nullptr;
    QLineEdit* edtSequence = nullptr;
    QLineEdit* edtRow = nullptr;
    QLabel* lblSending = nullptr;
    QLabel* lblTriggerOut = nullptr;
    QLabel* lblTrigger = nullptr;

  public slots:
    void btnNewClick();
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void btnAddRowClick();
    void btnDeleteRowClick();
    void mnuClearClick();
    void btnCopyClick();
    void btnPasteClick();
    void btnCompressClick();
    void btnSendOneClick();
    void btnSendAllClick();
    void btnSequenceClick();
    void btnSendContinuousClick();
    void btnTriggerClick(QToolButton* Sender);
    void btnReadClick();
    void grdDataClick();
    void grdDataDblClick();
    void edtSequenceDblClick();

    // An open message editor closes first, as its Close Editor does; then
    // "Save changes?" (Yes, No, Cancel) while the table is changed. False keeps
    // the window (the editor refused, or Cancel).
    bool askToClose() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The expert mode has no activation handler.
    void FormActivate() override {}

  private:
    void buildMenus();
    QWidget* buildToolBar();
    QWidget* buildSendArea();
    void openEditor();
    // Closes an open message editor as its Close Editor does, before a command
    // changes which message a row holds; false (after its message) when the
    // editor keeps a cell it cannot write: the command must not act.
    bool closeEditor();
    // An editor open on a row the send includes closes first, as its Close
    // Editor does; false when it refused: the send must not act.
    bool closeEditorBeforeSending(const std::function<bool(int row)>& sends);
    // An open sequence editor shows this window's table, now another one.
    void showTableInSequenceEditor();
    // Save (the File command): true when the file was written.
    bool save();
    // The table and sequence as the message file holds them.
    std::string fileText() const;
    // "Save changes?" with these buttons; false when the command must stop
    // (Cancel, or a Yes whose save did not happen).
    bool settleChanges(bool withCancel);
    void showSending(const QString& text);
    // Sends the message of a row or number by its R/W text or stored command.
    uint8_t sendByText(int row);
    // Send All and Send Message read a row whose R/W text is not "Write".
    bool readsByText(int row) const;
    uint8_t sendByRecord(int m);
    std::vector<int> sequenceItems() const;
    // The pause after the message of a row; nullopt after the message box when
    // its Delay text is no pause (an empty one is none).
    std::optional<uint32_t> pauseAfter(int row);
    void sendAll();
    expert::RunOutcome sequencePass();
    void ContinuousSequence();
    void updateReadData(int row, const std::vector<uint8_t>& bytes);
    template <typename F> auto fromCode(F&& change);

    MessageGrid* grid_ = nullptr;
    widgets::Binding sendOneBinding_;
    widgets::Binding sendAllBinding_;
    widgets::Binding sequenceBinding_;
    expert::SendGate sendGate_{this};
    // The status the adapter gave the last message sent, as the bar showed it
    // (before Ignore Acknowledge took 1 for 0).
    uint8_t received_ = 0;
    bool selectingFromCode_ = false;
    bool sendingAll_ = false;
    bool closing_ = false;
};

extern TfrmMessage* frmMessage;
