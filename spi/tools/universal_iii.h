#pragma once
// The SPI expert mode: a table of up to 64 SPI messages (one full-duplex
// transfer of 1 to 129 MOSI bytes each, with a pause after it) sent one at a
// time, all in order, or as a sequence once or continuously, each message's
// MISO bytes shown under it; the adapter's trigger line; the message file;
// and the two editors.

#include "common/expert/form_parts.h"
#include "common/expert/message_table.h"
#include "common/expert/runner.h"
#include "common/expert/sequence_editor.h"
#include "platform/ui/mdi_child.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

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

namespace serevo {

class MessageGrid;
class TfrmMain;

// The row Copy Row took.
struct TGridRecord {
    QString DataString;
    QString DelayTime;
    QString Comments;
};

// State of the unit that outlives the window.
extern bool DataChanged; // the table has changes not saved
extern TGridRecord RowClipboard;

class TfrmMessage : public QWidget, public expert::SequenceTarget, public ui::CloseQuestion {
    Q_OBJECT
  public:
    explicit TfrmMessage(QWidget* parent = nullptr);
    ~TfrmMessage() override;

    // The stored frame of message m (1 to 64); zero bytes when m has no row.
    const expert::MessageRecord& I2C_Message_Data(int m) const;
    uint32_t RowPointer = 1; // the active message

    // Relabels the grid's message pairs.
    void RefreshGrid();
    // One transfer of message Row: 0, or 255 when the frame did not go out or
    // the reply fell short. Shows no status.
    uint8_t ReceiveMessage(int Row);

    MessageGrid* grid() const { return grid_; }
    // The selected grid row (from 1) and a grid text.
    int selectedRow() const;
    void selectRow(int gridRow);
    QString cell(int gridRow, int column) const;

    // The sequence editor's view of the sequence.
    QString sequenceText() const override;
    void setSequence(const std::vector<uint32_t>& items) override;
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
    QAction* mnuClearMISO = nullptr;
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
    QToolButton* btnClearMISO = nullptr;
    QToolButton* btnCopy = nullptr;
    QToolButton* btnPaste = nullptr;
    QToolButton* btnCompress = nullptr;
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
    void btnClearMISOClick();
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
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    QWidget* buildToolBar();
    QWidget* buildSendArea();
    void FormResize();
    void FormClose();
    void openEditor();
    // Closes an open message editor as its Close Editor does, before a command
    // changes which message a row holds; false (after its message) when the
    // editor keeps a cell it cannot write: the command must not act.
    bool closeEditor();
    // An editor open on a message the send includes closes first, as its
    // Close Editor does; false when it refused: the send must not act.
    bool closeEditorBeforeSending(const std::function<bool(int m)>& sends);
    // An open sequence editor shows this window's table, now another one.
    void showTableInSequenceEditor();
    void showActive();
    void showSending(const QString& text);
    // Save As: true when the file was written.
    bool save();
    // The table and sequence as the message file holds them.
    std::string fileText() const;
    // "Save changes?" while the table is changed; false when the command must
    // stop (Cancel, or a Yes whose save did not happen).
    bool settleChanges(bool withCancel);
    void resetTable();
    // The pause after message m; nullopt after the message box when its Delay
    // text is not a number.
    std::optional<uint32_t> pauseAfter(int m);
    void sendAll();
    // One pass of the sequence; the first of a command clears the progress text.
    expert::RunOutcome sequencePass(bool first);
    void ContinuousSequence();
    template <typename F> auto fromCode(F&& change);

    MessageGrid* grid_ = nullptr;
    bool selectingFromCode_ = false;
    bool closing_ = false;
    expert::SendGate sendGate_{this};
};

extern TfrmMessage* frmMessage;

// Binds the Device menu's "Expert" item: it creates the expert mode when
// there is none and shows it.
void bindExpertMenu(TfrmMain& window);

} // namespace serevo
