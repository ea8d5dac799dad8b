/*
 * Builds the I2C expert-mode window and implements its table commands. The MessageGrid model holds
 * the messages. Menus, tool buttons and send buttons all call the same handler slots. Every
 * command that changes which message a row holds first closes an open message editor and stops if
 * it refuses. Cursor moves made by code run through fromCode, so the row-changed handler does not
 * take them for user clicks. MessagesChanged, ActiveMessage and the row clipboard are globals and
 * outlive the window.
 */
#include "i2c/tools/universal_iii.h"

#include "common/expert/editor_rules.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "common/expert/trigger.h"
#include "i2c/core/main.h"
#include "i2c/core/menu_registry.h"
#include "i2c/tools/expert_message.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/panel_menus.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

bool MessagesChanged = false;
uint32_t ActiveMessage = 0;
TGridRecord MessageClipboard;
TfrmMessage* frmMessage = nullptr;

namespace {

const QString kCaption = QStringLiteral("I²C Expert Mode");

} // namespace

// Runs change with selectingFromCode_ raised and passes its result back, so callers can test
// whether the grid action took effect.
template <typename F> auto TfrmMessage::fromCode(F&& change) {
    return expert::withFlag(selectingFromCode_, std::forward<F>(change));
}

TfrmMessage::TfrmMessage(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmMessage);
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(kCaption);
    grid_ = new MessageGrid(this);

    buildMenus();
    grdData = new QTableView(this);
    expert::setupMessageView(grdData, grid_, 22);
    // colNotes gets no fixed width; the stretched last section fills the remaining space.
    for (const auto& [column, width] : {std::pair{MessageGrid::colMsg, 48},
                                        {MessageGrid::colStart, 42},
                                        {MessageGrid::colAddress, 62},
                                        {MessageGrid::colRW, 50},
                                        {MessageGrid::colData, 330},
                                        {MessageGrid::colStop, 50},
                                        {MessageGrid::colDelay, 124}})
        grdData->setColumnWidth(column, width);
    grdData->horizontalHeader()->setStretchLastSection(true);
    connect(grdData, &QTableView::clicked, this, &TfrmMessage::grdDataClick);
    connect(grdData, &QTableView::doubleClicked, this, &TfrmMessage::grdDataDblClick);
    // Keyboard moves change the current row without a click, so this keeps ActiveMessage in step
    // with the cursor; rows set by code are skipped.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!selectingFromCode_) grdDataClick();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildToolBar());
    layout->addWidget(grdData, 1);
    layout->addWidget(buildSendArea());
    expert::bindEditorOpeners(
        grdData, edtSequence, [this] { openEditor(); }, [this] { edtSequenceDblClick(); });

    // Selecting row 1 here goes through fromCode, so ActiveMessage is not updated. MessagesChanged
    // is global and may still hold an earlier window's state, so a fresh table starts unchanged.
    setCurrentRow(1);
    MessagesChanged = false;
    // A sequence editor that is already open switches to this window's table.
    showTableInSequenceEditor();
    showAsChild();
}

QSize TfrmMessage::sizeHint() const {
    // Room for the eight rows of a new table and every column.
    return {960, 520};
}

TfrmMessage::~TfrmMessage() {
    // The editor edits a row of this table and goes with it.
    if (frmEditor && frmEditor->parent() == this) delete frmEditor;
}

void TfrmMessage::buildMenus() {
    mnuExpert = new ui::PanelMenus(this);
    // Turns a member-function slot into the callable menuCommand expects, so each menu item calls
    // the same slot as its tool button.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& keys, void (TfrmMessage::*handler)()) {
        return expert::menuCommand(this, menu, name, caption, keys,
                                   [this, handler] { (this->*handler)(); });
    };
    File1 = mnuExpert->addFileMenu(QStringLiteral("&File"));
    mnuNew = add(File1, "mnuNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N),
                 &TfrmMessage::btnNewClick);
    mnuOpen = add(File1, "mnuOpen", QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                  &TfrmMessage::mnuOpenClick);
    mnuSave = add(File1, "mnuSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                  &TfrmMessage::mnuSaveClick);
    File1->addSeparator();
    mnuClose = add(File1, "mnuClose", QStringLiteral("Close"), {}, &TfrmMessage::mnuCloseClick);
    mnuCloseAll =
        add(File1, "mnuCloseAll", QStringLiteral("Close All"), {}, &TfrmMessage::mnuCloseAllClick);
    File1->addSeparator();
    mnuExit = add(File1, "mnuExit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_X),
                  &TfrmMessage::mnuExitClick);

    Edit1 = mnuExpert->addMenu(QStringLiteral("&Edit"));
    mnuInsert = add(Edit1, "mnuInsert", QStringLiteral("Insert Row"),
                    QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmMessage::btnAddRowClick);
    mnuDelete = add(Edit1, "mnuDelete", QStringLiteral("Delete Row"),
                    QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmMessage::btnDeleteRowClick);
    mnuClear = add(Edit1, "mnuClear", QStringLiteral("Clear current message"),
                   QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TfrmMessage::mnuClearClick);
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
        {&btnSave, "btnSave", "Save", "Save As..", on(&TfrmMessage::mnuSaveClick)},
        {&btnClose, "btnClose", "Close", "Close Expert Mode", on(&TfrmMessage::mnuCloseClick)},
        {nullptr, "", "", "", {}},
        {&btnAddRow, "btnAddRow", "Insert", "Insert Row", on(&TfrmMessage::btnAddRowClick)},
        {&btnDeleteRow, "btnDeleteRow", "Delete", "Delete Row",
         on(&TfrmMessage::btnDeleteRowClick)},
        {&btnClearRow, "btnClearRow", "Clear", "Clear current message (current row)",
         on(&TfrmMessage::mnuClearClick)},
        {&btnCopy, "btnCopy", "Copy", "Copy Row", on(&TfrmMessage::btnCopyClick)},
        {&btnPaste, "btnPaste", "Paste", "Paste Row", on(&TfrmMessage::btnPasteClick)},
        {&btnCompress, "btnCompress", "Compress", "Compress Data",
         on(&TfrmMessage::btnCompressClick)},
        {nullptr, "", "", "", {}},
    };
    QWidget* bar = expert::toolRow(this, tools);
    // The tool row's layout is treated as a QHBoxLayout; the Ignore button and a stretch are
    // appended after the generated buttons.
    auto* row = static_cast<QHBoxLayout*>(bar->layout());
    btnIgnore = expert::toolButton(bar, "btnIgnore", QStringLiteral("Ignore Acknowledge"),
                                   QStringLiteral("Ignore Acknowledge"));
    btnIgnore->setCheckable(true);
    row->addWidget(btnIgnore);
    row->addStretch(1);
    return bar;
}

QWidget* TfrmMessage::buildSendArea() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    const char* const hints[4] = {"Send Active Message", "Send all messages once",
                                  "Send a sequence of messages",
                                  "Send all messages, defined in sequence, continuously"};
    const expert::SendGroup send = expert::sendGroup(area, hints);
    btnSendOne = send.one;
    btnSendAll = send.all;
    btnSequence = send.sequence;
    btnSendContinuous = send.continuous;
    sendOneBinding_ =
        widgets::Binding(btnSendOne, &QPushButton::clicked, this, [this] { btnSendOneClick(); });
    sendAllBinding_ =
        widgets::Binding(btnSendAll, &QPushButton::clicked, this, [this] { btnSendAllClick(); });
    sequenceBinding_ =
        widgets::Binding(btnSequence, &QPushButton::clicked, this, [this] { btnSequenceClick(); });
    connect(btnSendContinuous, &QPushButton::clicked, this, &TfrmMessage::btnSendContinuousClick);
    row->addWidget(send.box);

    const expert::SequenceGroup state =
        expert::sequenceGroup(area, QString(), QStringLiteral("Active Msg. = 00"));
    edtSequence = state.sequence;
    edtRow = state.active;
    lblSending = state.sending;
    row->addWidget(state.box, 1);

    const expert::TriggerGroup trigger = expert::triggerGroup(area, QStringLiteral("GPIO ?"));
    btnTriggerHigh = trigger.high;
    btnTriggerLow = trigger.low;
    lblTriggerOut = trigger.out;
    btnRead = trigger.read;
    lblTrigger = trigger.in;
    // Both trigger buttons share one slot, and the button itself is passed along so the handler
    // can tell high from low.
    for (QToolButton* b : {btnTriggerHigh, btnTriggerLow})
        connect(b, &QToolButton::clicked, this, [this, b] { btnTriggerClick(b); });
    connect(btnRead, &QToolButton::clicked, this, &TfrmMessage::btnReadClick);
    row->addWidget(trigger.box);
    return area;
}

// ---- The table

const expert::MessageRecord& TfrmMessage::I2C_Message_Data(int m) const {
    return grid_->table().record(m);
}

int TfrmMessage::currentRow() const {
    return expert::currentRow(grdData);
}

void TfrmMessage::setCurrentRow(int row) {
    // The lambda returns true only because fromCode passes a result back; goToRow puts the cursor
    // in the Address column.
    fromCode([&] {
        expert::goToRow(grdData, row, MessageGrid::colAddress);
        return true;
    });
}

QString TfrmMessage::cell(int row, int column) const {
    return grid_->cell(row, column);
}

void TfrmMessage::markChanged() {
    MessagesChanged = true;
}

void TfrmMessage::grdDataClick() {
    // The 1-based row becomes the active message; clicking the third row shows "Active Msg. = 3",
    // without the leading zero of the initial "00".
    ActiveMessage = static_cast<uint32_t>(currentRow());
    edtRow->setText(QStringLiteral("Active Msg. = ") + QString::number(ActiveMessage));
}

void TfrmMessage::grdDataDblClick() {
    openEditor();
}

void TfrmMessage::openEditor() {
    // The table is marked changed as soon as the editor opens, so "Save changes?" asks even if the
    // editor closes untouched.
    markChanged();
    expert::showOnce(frmEditor, this);
}

bool TfrmMessage::closeEditor() {
    return expert::closeEditorOf(this, frmEditor);
}

void TfrmMessage::edtSequenceDblClick() {
    // Unlike the message editor, the sequence editor is opened against frmMain rather than this
    // window.
    expert::showOnce(frmSequenceEditor, frmMain);
}

void TfrmMessage::showTableInSequenceEditor() {
    if (frmSequenceEditor) frmSequenceEditor->follow(this);
}

void TfrmMessage::setSequence(const std::vector<uint32_t>& items) {
    // Items are stored from index 1, index 0 stays unused, and only the first 64 are copied; for
    // example, items 5, 2, 7 fill SequencerArray[1] to [3].
    for (std::size_t k = 0; k < items.size() && k < 64; ++k)
        SequencerArray[k + 1] = items[k];
    SequenceLength = static_cast<uint32_t>(items.size());
    edtSequence->setText(QString::fromStdString(expert::sequenceText(items)));
}

QString TfrmMessage::sequenceText() const {
    return edtSequence->text();
}

// ---- Row commands

void TfrmMessage::btnAddRowClick() {
    if (!closeEditor()) return;
    // A false result from insertAfter returns before markChanged, so a refused insert leaves the
    // table unmarked.
    if (!fromCode([&] { return grid_->insertAfter(currentRow()); })) return;
    markChanged();
}

void TfrmMessage::btnDeleteRowClick() {
    if (!closeEditor()) return;
    // The row number is taken before removal so the cursor can be put back on the same number
    // afterwards.
    const int row = currentRow();
    if (!fromCode([&] { return grid_->remove(row); })) return;
    setCurrentRow(row);
    markChanged();
}

void TfrmMessage::mnuClearClick() {
    if (!closeEditor()) return;
    grid_->clear(currentRow());
}

void TfrmMessage::btnCopyClick() {
    const int row = currentRow();
    // Copy closes no editor, unlike the commands that change rows; it takes the texts the grid
    // currently stores.
    const auto text = [&](int column) { return grid_->cell(row, column); };
    MessageClipboard = {text(MessageGrid::colAddress), text(MessageGrid::colRW),
                        text(MessageGrid::colData),    text(MessageGrid::colStop),
                        text(MessageGrid::colDelay),   text(MessageGrid::colNotes)};
}

void TfrmMessage::btnPasteClick() {
    if (!closeEditor()) return;
    const TGridRecord& c = MessageClipboard;
    // The clipboard texts are placed by cell index and built into a message again, so a paste is
    // checked and converted rather than copied as a stored record.
    std::vector<std::string> cells(i2cexpert::kCellCount);
    cells[i2cexpert::cAddress] = c.Address.toStdString();
    cells[i2cexpert::cRW] = c.RW.toStdString();
    cells[i2cexpert::cData] = c.DataString.toStdString();
    cells[i2cexpert::cStop] = c.Stop.toStdString();
    cells[i2cexpert::cDelay] = c.DelayTime.toStdString();
    cells[i2cexpert::cNotes] = c.Comments.toStdString();
    i2cexpert::Built built = i2cexpert::buildMessage(std::move(cells));
    // A build error shows a message box, and the current row and the change flag stay as they
    // were.
    if (!built.error.empty()) {
        ui::message(QString::fromStdString(built.error), ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    // A paste replaces the current row rather than inserting a new one.
    grid_->set(currentRow(), std::move(built.message));
    markChanged();
}

void TfrmMessage::btnCompressClick() {
    if (!closeEditor()) return;
    const int row = currentRow();
    // compact's result is ignored: the cursor returns to the same row number, and the table is
    // marked changed either way.
    fromCode([&] { return grid_->compact(); });
    setCurrentRow(row);
    markChanged();
}

namespace {

// A static registration ties the mnuExpert menu item to the global frmMessage through
// device_menu::once.
const device_menu::Registration kMenu{device_menu::once(frmMessage), {{.item = "mnuExpert"}}};

} // namespace
