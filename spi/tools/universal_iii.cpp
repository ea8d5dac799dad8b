/*
 * Builds the SPI expert-mode window, which holds the menus, the tool row, the two-row-per-message
 * grid and the send, sequence and trigger groups, and runs its row commands. RowPointer holds the
 * active message and is set by clicks, keyboard moves and commands that move the selection.
 * selectingFromCode_ keeps selections made by code from being taken as clicks. Insert, delete,
 * clear, paste and compact first close the message editor and stop if that fails. They then change
 * the table through grid_, and most of them reapply the Msg # spans with RefreshGrid and set the
 * shared DataChanged flag.
 */
#include "spi/tools/universal_iii.h"

#include "common/expert/editor_rules.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "common/expert/trigger.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/panel_menus.h"
#include "spi/core/main.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/spi_message.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace serevo {

// Set true when the editor is opened and by commands that change the table, and cleared once the
// window is built. The message editor's base is given it too.
bool DataChanged = false;
// Holds the three texts of one copied row between Copy and Paste.
TGridRecord RowClipboard;
TfrmMessage* frmMessage = nullptr;

template <typename F> auto TfrmMessage::fromCode(F&& change) {
    // Runs the change with selectingFromCode_ set, so the currentRowChanged handler does not treat
    // a selection made by code as a click. The commands use its result as the change's success.
    return expert::withFlag(selectingFromCode_, std::forward<F>(change));
}

TfrmMessage::TfrmMessage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("SPI Expert Mode"));
    grid_ = new MessageGrid(this);

    buildMenus();
    grdData = new QTableView(this);
    expert::setupMessageView(grdData, grid_, 20);
    // Wider than the 36 pixels of the original fixed columns, so that "Msg #"
    // and "MOSI" show whole in this font.
    for (const auto& [column, width] : {std::pair{MessageGrid::colMsg, 48},
                                        {MessageGrid::colIO, 48},
                                        {MessageGrid::colData, 481},
                                        {MessageGrid::colDelay, 46},
                                        {MessageGrid::colNotes, 181}})
        grdData->setColumnWidth(column, width);
    connect(grdData, &QTableView::clicked, this, &TfrmMessage::grdDataClick);
    connect(grdData, &QTableView::doubleClicked, this, &TfrmMessage::grdDataDblClick);
    // Keyboard moves change the current row without a click signal. This handler makes them update
    // RowPointer too, unless code made the change.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!selectingFromCode_) grdDataClick();
    });
    // A new or reopened table needs its message numbers merged again.
    connect(grid_, &QAbstractItemModel::modelReset, this, &TfrmMessage::RefreshGrid);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildToolBar());
    layout->addWidget(grdData, 1);
    layout->addWidget(buildSendArea());
    expert::bindEditorOpeners(
        grdData, edtSequence, [this] { openEditor(); }, [this] { edtSequenceDblClick(); });

    // Spans go on first, then the selection is made under fromCode. RowPointer and DataChanged are
    // then reset, so building the window does not count as a change.
    RefreshGrid();
    selectRow(1);
    RowPointer = 1;
    DataChanged = false;
    showTableInSequenceEditor();
    // The window joins the main window's MDI area only when there is one; otherwise it stays a
    // plain widget, which mnuExpertClick shows directly.
    if (frmMain && frmMain->mdiArea) ui::addMdiChild(frmMain->mdiArea, this, true);
}

TfrmMessage::~TfrmMessage() {
    // The editor belongs to this table and goes with it.
    delete frmEditor;
    if (frmMessage == this) frmMessage = nullptr;
}

void TfrmMessage::buildMenus() {
    mnuExpert = new ui::PanelMenus(this);
    // Wraps a member handler in a lambda, so each menu item calls it on this window.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& keys, void (TfrmMessage::*handler)()) {
        return expert::menuCommand(this, menu, name, caption, keys,
                                   [this, handler] { (this->*handler)(); });
    };
    File1 = mnuExpert->addFileMenu(QStringLiteral("&File"));
    // New, Open, Save As and Close use the same handlers as the matching tool buttons built in
    // buildToolBar.
    mnuNew = add(File1, "mnuNew", QStringLiteral("New"), {}, &TfrmMessage::btnNewClick);
    mnuOpen = add(File1, "mnuOpen", QStringLiteral("Open"), {}, &TfrmMessage::mnuOpenClick);
    mnuSave = add(File1, "mnuSave", QStringLiteral("Save As.."), {}, &TfrmMessage::mnuSaveClick);
    File1->addSeparator();
    mnuClose = add(File1, "mnuClose", QStringLiteral("Close"), {}, &TfrmMessage::mnuCloseClick);
    mnuCloseAll =
        add(File1, "mnuCloseAll", QStringLiteral("Close All"), {}, &TfrmMessage::mnuCloseAllClick);
    File1->addSeparator();
    mnuExit = add(File1, "mnuExit", QStringLiteral("Exit"), {}, &TfrmMessage::mnuExitClick);

    Edit1 = mnuExpert->addMenu(QStringLiteral("&Edit"));
    mnuInsert = add(Edit1, "mnuInsert", QStringLiteral("Insert Row"),
                    QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmMessage::btnAddRowClick);
    mnuDelete = add(Edit1, "mnuDelete", QStringLiteral("Delete Row"),
                    QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmMessage::btnDeleteRowClick);
    mnuClear = add(Edit1, "mnuClear", QStringLiteral("Clear current message"),
                   QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TfrmMessage::mnuClearClick);
    mnuClearMISO = add(Edit1, "mnuClearMISO", QStringLiteral("Clear MISO rows"), {},
                       &TfrmMessage::btnClearMISOClick);
    Edit1->addSeparator();
    mnuCopy = add(Edit1, "mnuCopy", QStringLiteral("Copy Row"), QKeySequence(Qt::CTRL | Qt::Key_C),
                  &TfrmMessage::btnCopyClick);
    mnuPaste = add(Edit1, "mnuPaste", QStringLiteral("Paste Row"),
                   QKeySequence(Qt::CTRL | Qt::Key_V), &TfrmMessage::btnPasteClick);
    Edit1->addSeparator();
    mnuCompact = add(Edit1, "mnuCompact", QStringLiteral("Compact Rows"), {},
                     &TfrmMessage::btnCompressClick);
}

QWidget* TfrmMessage::buildToolBar() {
    const auto on = [this](void (TfrmMessage::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    const expert::Tool tools[] = {
        {&btnNew, "btnNew", "New", "Open blank page", on(&TfrmMessage::btnNewClick)},
        {&btnOpen, "btnOpen", "Open", "Open File", on(&TfrmMessage::mnuOpenClick)},
        {&btnSave, "btnSave", "Save As", "Save As..", on(&TfrmMessage::mnuSaveClick)},
        {&btnClose, "btnClose", "Close", "Close Expert Mode", on(&TfrmMessage::mnuCloseClick)},
        {nullptr, "", "", "", {}},
        {&btnAddRow, "btnAddRow", "Insert", "Insert Row", on(&TfrmMessage::btnAddRowClick)},
        {&btnDeleteRow, "btnDeleteRow", "Delete", "Delete Row",
         on(&TfrmMessage::btnDeleteRowClick)},
        {&btnClearRow, "btnClearRow", "Clear", "Clear current message (current row)",
         on(&TfrmMessage::mnuClearClick)},
        {&btnClearMISO, "btnClearMISO", "Clear MISO", "Clear all MISO rows",
         on(&TfrmMessage::btnClearMISOClick)},
        {&btnCopy, "btnCopy", "Copy", "Copy MOSI Row Data", on(&TfrmMessage::btnCopyClick)},
        {&btnPaste, "btnPaste", "Paste", "Paste MOSI Row Data", on(&TfrmMessage::btnPasteClick)},
        {&btnCompress, "btnCompress", "Compress", "Compress Data",
         on(&TfrmMessage::btnCompressClick)},
    };
    QWidget* bar = expert::toolRow(this, tools);
    // The cast relies on toolRow's layout being a QHBoxLayout. The stretch keeps the buttons
    // packed to the left.
    static_cast<QHBoxLayout*>(bar->layout())->addStretch(1);
    return bar;
}

QWidget* TfrmMessage::buildSendArea() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    const char* const hints[4] = {"", "", "", ""};
    const expert::SendGroup send = expert::sendGroup(area, hints);
    btnSendOne = send.one;
    btnSendAll = send.all;
    btnSequence = send.sequence;
    btnSendContinuous = send.continuous;
    connect(btnSendOne, &QPushButton::clicked, this, &TfrmMessage::btnSendOneClick);
    connect(btnSendAll, &QPushButton::clicked, this, &TfrmMessage::btnSendAllClick);
    connect(btnSequence, &QPushButton::clicked, this, &TfrmMessage::btnSequenceClick);
    connect(btnSendContinuous, &QPushButton::clicked, this, &TfrmMessage::btnSendContinuousClick);
    row->addWidget(send.box);

    const expert::SequenceGroup state = expert::sequenceGroup(
        area, QStringLiteral("01,02,03,04,05,06,07,08,09,10"), QStringLiteral("Active Msg. = 1"));
    // Read-only: its typed-length limit of 192 has nothing to limit, and a
    // file may bring a longer sequence, which must not be cut.
    edtSequence = state.sequence;
    edtRow = state.active;
    lblSending = state.sending;
    row->addWidget(state.box, 1);

    const expert::TriggerGroup trigger = expert::triggerGroup(area, QStringLiteral("GPIO4 ?"));
    btnTriggerHigh = trigger.high;
    btnTriggerLow = trigger.low;
    lblTriggerOut = trigger.out;
    btnRead = trigger.read;
    lblTrigger = trigger.in;
    for (QToolButton* b : {btnTriggerHigh, btnTriggerLow})
        connect(b, &QToolButton::clicked, this, [this, b] { btnTriggerClick(b); });
    connect(btnRead, &QToolButton::clicked, this, &TfrmMessage::btnReadClick);
    // White on green until the first trigger command.
    lblTriggerOut->setAutoFillBackground(true);
    expert::colourTrigger(lblTriggerOut, QColor(0, 128, 0), Qt::white);
    row->addWidget(trigger.box);
    return area;
}

// ---- The table

const expert::MessageRecord& TfrmMessage::I2C_Message_Data(int m) const {
    // The stored frame of message m (counted from 1); the message editor reads it in FormShow.
    return grid_->table().record(m);
}

void TfrmMessage::RefreshGrid() {
    // Old spans are cleared so none is left after the table shrinks. Message m starts at model row
    // 2m - 2, so message 3 spans model rows 4 and 5, which are grid rows 5 and 6.
    grdData->clearSpans();
    for (int m = 1; m <= grid_->rows(); ++m)
        grdData->setSpan(2 * m - 2, MessageGrid::colMsg, 2, 1);
    grdData->viewport()->update();
}

int TfrmMessage::selectedRow() const {
    return expert::currentRow(grdData);
}

void TfrmMessage::selectRow(int gridRow) {
    fromCode([&] {
        expert::goToRow(grdData, gridRow, MessageGrid::colData);
        return true;
    });
}

QString TfrmMessage::cell(int gridRow, int column) const {
    return grid_->cell(gridRow, column);
}

void TfrmMessage::showActive() {
    edtRow->setText(QStringLiteral("Active Msg. = ") + QString::number(RowPointer));
}

void TfrmMessage::grdDataClick() {
    // Either row of a message makes it active; for example, grid row 6 gives message 3.
    RowPointer = static_cast<uint32_t>(MessageGrid::messageOf(selectedRow()));
    showActive();
}

void TfrmMessage::grdDataDblClick() {
    openEditor();
}

void TfrmMessage::openEditor() {
    // Opening the editor counts as a change before anything is edited.
    DataChanged = true;
    expert::showOnce(frmEditor, this);
}

bool TfrmMessage::closeEditor() {
    return expert::closeEditorOf(this, frmEditor);
}

void TfrmMessage::edtSequenceDblClick() {
    expert::showOnce(frmSequenceEditor, frmMain);
}

QString TfrmMessage::sequenceText() const {
    return edtSequence->text();
}

void TfrmMessage::setSequence(const std::vector<uint32_t>& items) {
    edtSequence->setText(QString::fromStdString(expert::sequenceText(items)));
}

void TfrmMessage::markChanged() {
    DataChanged = true;
}

void TfrmMessage::showTableInSequenceEditor() {
    if (frmSequenceEditor) frmSequenceEditor->follow(this);
}

void TfrmMessage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmMessage::FormResize() {
    // Data gets what is left after Delay, Notes and a 100-pixel allowance. For example, a
    // 900-pixel view with widths 46 and 181 gives 573. A result of zero or less leaves Data as it
    // was.
    const int width = grdData->width() - grdData->columnWidth(MessageGrid::colDelay) -
                      grdData->columnWidth(MessageGrid::colNotes) - 100;
    if (width > 0) grdData->setColumnWidth(MessageGrid::colData, width);
}

// ---- Row commands

void TfrmMessage::btnAddRowClick() {
    if (!closeEditor()) return;
    // At kMaxMessages nothing is inserted.
    if (grid_->rows() >= expert::kMaxMessages) return;
    // The new message goes after the active one. If the insert is refused, the spans and
    // DataChanged are left alone.
    if (!fromCode([&] { return grid_->insertAfter(static_cast<int>(RowPointer)); })) return;
    RefreshGrid();
    DataChanged = true;
}

void TfrmMessage::btnDeleteRowClick() {
    if (!closeEditor()) return;
    const int p = static_cast<int>(RowPointer);
    // The last remaining message is never deleted.
    if (grid_->rows() <= 1) return;
    if (!fromCode([&] { return grid_->remove(p); })) return;
    // Later messages move up, so p still names a message unless it was the last. For example,
    // deleting message 5 of 5 leaves RowPointer 4 and selects grid row 7.
    if (p > grid_->rows()) {
        // The last message went: the one before it becomes active.
        RowPointer = static_cast<uint32_t>(p - 1);
        selectRow(2 * (p - 1) - 1);
        showActive();
    }
    RefreshGrid();
    DataChanged = true;
}

void TfrmMessage::mnuClearClick() {
    if (!closeEditor()) return;
    // Only the selected row's three texts are cleared, MOSI or MISO depending on the row; the
    // message's other row keeps its texts.
    const int row = selectedRow();
    const int m = MessageGrid::messageOf(row);
    expert::Message message = grid_->table().message(m);
    for (int c = MessageGrid::colData; c <= MessageGrid::colNotes; ++c)
        message.cells[static_cast<std::size_t>(MessageGrid::cellIndex(row, c))].clear();
    grid_->set(m, std::move(message));
    // The frame cleared is the active message's.
    const int active = static_cast<int>(RowPointer);
    // RowPointer may no longer name a message, so it is checked before its frame is touched.
    if (grid_->table().validRow(active)) {
        expert::Message cleared = grid_->table().message(active);
        cleared.record = {};
        grid_->set(active, std::move(cleared));
    }
}

void TfrmMessage::btnClearMISOClick() {
    // Each message keeps its MOSI texts and frame; only its three MISO texts are emptied.
    for (int m = 1; m <= grid_->rows(); ++m) {
        expert::Message message = grid_->table().message(m);
        for (const int c : {spiexpert::cMisoData, spiexpert::cMisoDelay, spiexpert::cMisoNotes})
            message.cells[static_cast<std::size_t>(c)].clear();
        grid_->set(m, std::move(message));
    }
}

void TfrmMessage::btnCopyClick() {
    const int row = selectedRow();
    // Copies whichever row is selected, MOSI or MISO, into the clipboard's Data, Delay and Notes.
    RowClipboard = {cell(row, MessageGrid::colData), cell(row, MessageGrid::colDelay),
                    cell(row, MessageGrid::colNotes)};
    DataChanged = true;
}

void TfrmMessage::btnPasteClick() {
    if (!closeEditor()) return;
    const int m = MessageGrid::messageOf(selectedRow());
    const std::string data = RowClipboard.DataString.toStdString();
    // The pasted Data becomes a MOSI Data text, so it must build a frame. A text copied from a
    // MISO row may fail here.
    const spiexpert::Built built = spiexpert::recordFromText(data);
    if (!built.error.empty()) {
        // Nothing of the message changes.
        ui::message(QString::fromStdString(built.error), ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    expert::Message message = grid_->table().message(m);
    // The texts go into the MOSI row of the selected message, even when its MISO row is selected.
    message.cells[spiexpert::cData] = data;
    message.cells[spiexpert::cDelay] = RowClipboard.DelayTime.toStdString();
    message.cells[spiexpert::cNotes] = RowClipboard.Comments.toStdString();
    message.record = built.record;
    grid_->set(m, std::move(message));
    DataChanged = true;
}

void TfrmMessage::btnCompressClick() {
    if (!closeEditor()) return;
    // compact is given mosiRowEmpty, which is true when the MOSI row's Data, Delay and Notes are
    // all empty. Rows may move afterwards, so message 1 is then selected and made active.
    fromCode([&] { return grid_->compact(spiexpert::mosiRowEmpty); });
    selectRow(1);
    RowPointer = 1;
    showActive();
    RefreshGrid();
    DataChanged = true;
}

namespace {

void mnuExpertClick() {
    // Creates the window on first use; later calls show the same one.
    if (!frmMessage) frmMessage = new TfrmMessage;
    // Inside an MDI area the subwindow frame is what must be shown and activated.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(frmMessage->parentWidget())) {
        frame->show();
        if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    } else {
        frmMessage->show();
    }
    frmMessage->raise();
}

} // namespace

void bindExpertMenu(TfrmMain& window) {
    // Opens or raises the expert window from the Device menu's mnuExpert entry.
    ui::bindMenuAction(window.mnuDeviceMenu, QStringLiteral("mnuExpert"),
                       [](QAction*) { mnuExpertClick(); });
}

} // namespace serevo
