/*
 * Runs the user-definable device window: its menus, a 16-column register grid, the address edit,
 * the transfer buttons and the register-editor buttons. The device's state lives in file-scope
 * globals that outlive the window and that dialogs and editor windows also use. startUp sets the
 * defaults and fills the grid. stgMemoryClick turns the current cell into CurrentRow, CurrentCol,
 * CurrentRegister and the description panel. device() and applyDevice convert between the window
 * and a definition::Device. Closing goes through askToClose and closeEvent, which release the
 * editor windows. openUserDefinableDevice, registered by kMenu, keeps at most one window.
 */
#include "i2c/tools/long_i2c.h"

#include "common/memory/hex_text.h"
#include "i2c/core/main.h"
#include "i2c/core/menu_registry.h"
#include "i2c/tools/bits.h"
#include "i2c/tools/register_cell.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "platform/ui/app_settings.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/status_bar.h"
#include "platform/widgets/cell_delegate.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmLongI2C* frmLongI2C = nullptr;
int32_t CurrentRow = 1;
int32_t CurrentCol = 1;
int32_t CurrentRegister = 0;
uint8_t DeviceAddress = 0;
// Starts with all 256 registers in use, matching a full 16-row grid.
int32_t MaxRegister = 255;
std::array<QString, definition::kRegisterCount> RegisterDescriptions;
bool DeviceChanged = false;
QString DefinitionFileName;
QStringList MRUList;
bool MRUChanged = false;

namespace {

// Both the column count and the divisor that splits a register number into grid row and column:
// register 0x5C is row 5, column 12. ResetGridClick also uses it as the full row count.
constexpr int kColumns = 16;

// Built from the string_view's data and size, so the text need not end in a null character.
QString undefinedRegister() {
    return QString::fromUtf8(definition::kUndefinedRegister.data(),
                             qsizetype(definition::kUndefinedRegister.size()));
}

// 10 gives "A". Used for the 0 to F headings.
QString hexDigit(int value) {
    return QString::number(value, 16).toUpper();
}

} // namespace

DeviceWindowDisabled::DeviceWindowDisabled() : lock_(frmLongI2C) {}

void showConversionError(const QString& text) {
    // The text is shown after a '$', as a hex value is written.
    ui::message(QStringLiteral("'$%1' is not a valid integer value").arg(text), ui::Buttons::Ok,
                ui::Icon::Error);
}

TfrmLongI2C::TfrmLongI2C(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmLongI2C);
    setObjectName(QStringLiteral("frmLongI2C"));
    setWindowTitle(QStringLiteral("User Definable Device"));
    // The filter is created first but installed only after buildControls and startUp have made the
    // controls.
    keyFilter_ = new widgets::HexKeyFilter(this);
    buildMenus();
    buildControls();
    // Creation: the start values, the grid's headings and cells, the recent
    // files; the save dialog starts in the current folder.
    startUp();
    // Only the hex keys reach the controls.
    keyFilter_->install();
    maximiseOnActivation();
    showAsChild(true);
}

TfrmLongI2C::~TfrmLongI2C() {
    // The recent-file list is written before mruSettings_ is dropped at the end.
    WriteMRU();
    // The editor windows are top-level windows of their own, so they are deleted here rather than
    // with this window.
    releaseEditors();
    mruSettings_.reset();
}

void TfrmLongI2C::buildMenus() {
    menus = new ui::PanelMenus(this);
    mnuLongI2C = menus->addFileMenu(QStringLiteral("&File"));
    mnuLongI2C->setObjectName(QStringLiteral("mnuLongI2C"));
    // Adds a named action and connects it with this window as context, so the connection ends with
    // the window.
    const auto item = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuDefine = item(mnuLongI2C, "mnuDefine", "Define New Device", [this] { mnuDefineClick(); });
    mnuLoad =
        item(mnuLongI2C, "mnuLoad", "Open Device Definition File", [this] { mnuLoadClick(); });
    mnuSave = item(mnuLongI2C, "mnuSave", "Save", [this] { mnuSaveClick(); });
    mnuSaveAs = item(mnuLongI2C, "mnuSaveAs", "Save As...", [this] { mnuSaveAsClick(); });
    mnuSaveASCII = item(mnuLongI2C, "mnuSaveASCII", "Save Registers in text format",
                        [this] { mnuSaveASCIIClick(); });
    mnuPrint = item(mnuLongI2C, "mnuPrint", "Print Device Data", [this] { mnuPrintClick(); });
    mnuLongI2C->addSeparator();
    mnuClose = item(mnuLongI2C, "mnuClose", "Close", [this] { mnuCloseClick(); });
    mnuCloseAll = item(mnuLongI2C, "mnuCloseAll", "Close All", [this] { mnuCloseAllClick(); });
    mnuExit = item(mnuLongI2C, "mnuExit", "E&xit", [this] { mnuExitClick(); });
    // The separator and the four recent-file actions stay hidden until DisplayMRU fills them. Each
    // action passes itself to mru1Click, so one handler serves all four.
    mnuMRUSeparator = mnuLongI2C->addSeparator();
    mnuMRUSeparator->setVisible(false);
    for (std::size_t i = 0; i < mru.size(); ++i) {
        QAction* a = mnuLongI2C->addAction(QString());
        a->setObjectName(QStringLiteral("mru%1").arg(i + 1));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { mru1Click(a); });
        mru[i] = a;
    }

    mnuEdit = menus->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCurrentDevice = item(mnuEdit, "mnuEditCurrentDevice", "Current Device",
                                [this] { mnuEditCurrentDeviceClick(); });
    mnuEditCurrentCell = item(mnuEdit, "mnuEditCurrentCell", "Current Register",
                              [this] { mnuEditCurrentCellClick(); });
    mnuResetGrid = item(mnuEdit, "ResetGrid", "Reset Grid", [this] { ResetGridClick(); });

    // Has no menu-bar entry; it pops up at the grid's context-menu request.
    mnuGridPopup = new QMenu(this);
    item(mnuGridPopup, "mnuSlider", "Use Slider to Change Active Register",
         [this] { CreatefrmSliderClick(); });
    item(mnuGridPopup, "mnuBitWise", "Use Bit Control to Change Active Register",
         [this] { mnuBitWiseClick(); });
    item(mnuGridPopup, "mnuSpin", "Increment/Decrement Active Register Spin Control",
         [this] { frmSpinClick(); });
    // Kept in members so setFileAndEditEnabled can switch these two with File and Edit.
    mnuEditCurrentDevicePopup =
        item(mnuGridPopup, "mnuEditCurrentDevicePopup", "Edit Current Device Data",
             [this] { mnuEditCurrentDeviceClick(); });
    mnuEditCurrentCellPopup = item(mnuGridPopup, "mnuEditCurrentCellPopup", "Edit Current Register",
                                   [this] { mnuEditCurrentCellClick(); });
}

void TfrmLongI2C::buildControls() {
    stgMemory = new QTableWidget(kColumns, kColumns, this);
    stgMemory->setObjectName(QStringLiteral("stgMemory"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    stgMemory->setFont(courier);
    QStringList headings;
    for (int i = 0; i < kColumns; ++i)
        headings << hexDigit(i);
    stgMemory->setHorizontalHeaderLabels(headings);
    stgMemory->setVerticalHeaderLabels(headings);
    stgMemory->setSelectionMode(QAbstractItemView::SingleSelection);
    stgMemory->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    stgMemory->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgMemory->horizontalHeader()->setDefaultSectionSize(34);
    stgMemory->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgMemory->verticalHeader()->setDefaultSectionSize(24);
    // 16 fixed columns of 34 pixels plus 40 for header and frame give 584. The height likewise
    // fits 16 rows of 24 plus 32.
    stgMemory->setFixedWidth(34 * 16 + 40);
    stgMemory->setMinimumHeight(24 * 16 + 32);
    // Committed cell text passes through memfile::padHexCell. The started hook marks the device
    // changed.
    auto* delegate = new RegisterCellDelegate(
        [](const QString& text) {
            return QString::fromStdString(memfile::padHexCell(text.toStdString()));
        },
        stgMemory);
    delegate->started = [] { DeviceChanged = true; };
    stgMemory->setItemDelegate(delegate);
    // Both signals refresh the selection, so keyboard moves and clicks on the cell that is already
    // current update the panel.
    connect(stgMemory, &QTableWidget::currentCellChanged, this, [this] { stgMemoryClick(); });
    connect(stgMemory, &QTableWidget::cellClicked, this, [this] { stgMemoryClick(); });
    stgMemory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stgMemory, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        mnuGridPopup->popup(stgMemory->viewport()->mapToGlobal(at));
    });

    auto* addressGroup = new QGroupBox(QStringLiteral("Address (hex)"), this);
    edtAddress = new widgets::HexEdit(addressGroup);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setMaxLength(2);
    edtAddress->setText(QStringLiteral("A0"));
    edtAddress->setToolTip(QStringLiteral("Enter the device write address (even number)"));
    edtAddress->setMaximumWidth(60);
    // A change is acted on only once two digits parse. Leaving the edit takes any hex text as
    // typed: "5" becomes 05.
    connect(edtAddress, &widgets::HexEdit::changed, this, [this] { edtAddressChange(); });
    connect(edtAddress, &widgets::HexEdit::exited, this, [this] { edtAddressExit(); });
    auto* addressLayout = new QHBoxLayout(addressGroup);
    addressLayout->addWidget(edtAddress);
    addressLayout->addStretch();

    pnlRegister = new QLabel(this);
    pnlRegister->setObjectName(QStringLiteral("pnlRegister"));
    pnlRegister->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlRegister->setWordWrap(true);
    pnlRegister->setMinimumHeight(40);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnWriteOne = button("btnWriteOne", "Write");
    btnReadOne = button("btnReadOne", "Read Byte");
    btnWrite = button("btnWrite", "Write All");
    btnRead = button("btnRead", "Read All");
    connect(btnWriteOne, &QPushButton::clicked, this, [this] { btnWriteOneClick(); });
    // Held in a Binding member, unlike the other buttons' plain connections.
    readOneBinding_ =
        widgets::Binding(btnReadOne, &QPushButton::clicked, this, [this] { btnReadOneClick(); });
    connect(btnWrite, &QPushButton::clicked, this, [this] { btnWriteClick(); });
    connect(btnRead, &QPushButton::clicked, this, [this] { btnReadClick(); });
    chbOneAtATime = new QCheckBox(QStringLiteral("Byte Mode"), this);
    chbOneAtATime->setObjectName(QStringLiteral("chbOneAtATime"));
    chbOneAtATime->setToolTip(QStringLiteral("Send one byte per Start/Stop"));

    auto* createGroup = new QGroupBox(QStringLiteral("Create Control"), this);
    btnSlider = button("btnSlider", "Slider");
    btnSpin = button("btnSpin", "Spin");
    btnBits = button("btnBits", "Bits");
    connect(btnSlider, &QPushButton::clicked, this, [this] { CreatefrmSliderClick(); });
    connect(btnSpin, &QPushButton::clicked, this, [this] { frmSpinClick(); });
    connect(btnBits, &QPushButton::clicked, this, [this] { mnuBitWiseClick(); });
    auto* createLayout = new QHBoxLayout(createGroup);
    for (QPushButton* b : {btnSlider, btnSpin, btnBits})
        createLayout->addWidget(b);

    auto* side = new QVBoxLayout;
    side->addWidget(addressGroup);
    side->addWidget(pnlRegister);
    auto* transfers = new QGridLayout;
    transfers->addWidget(btnWriteOne, 0, 0);
    transfers->addWidget(btnReadOne, 0, 1);
    transfers->addWidget(btnWrite, 1, 0);
    transfers->addWidget(btnRead, 1, 1);
    side->addLayout(transfers);
    side->addWidget(chbOneAtATime);
    side->addWidget(createGroup);
    side->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addWidget(stgMemory);
    top->addLayout(side);
    top->addStretch();
}

void TfrmLongI2C::startUp() {
    CurrentRow = 1;
    CurrentCol = 1;
    CurrentRegister = 0;
    // The address is the one the edit shows (its default when it shows none),
    // so that nothing writes to or saves an address the window does not show.
    uint32_t address = 0;
    // "A1" gives 0xA1 & 0xFE = 0xA0. A single digit or non-hex text falls back to A0.
    if (edtAddress->text().size() != 2 || !widgets::parseHex(edtAddress->text(), address))
        address = 0xA0;
    showAddress(static_cast<uint8_t>(address & 0xFE));
    MaxRegister = definition::kRegisterCount - 1;
    RegisterDescriptions.fill(undefinedRegister());
    DeviceChanged = false;
    DefinitionFileName.clear();
    // Only the grid's present rows are filled, so a caller that wants all 256 registers sets 16
    // rows first.
    for (int reg = 0; reg < registerRows() * kColumns; ++reg)
        setCellText(reg, QStringLiteral("FF"));
    // The explicit stgMemoryClick refreshes the panel even when cell (0,0) was already current,
    // since Qt signals only a change of cell.
    stgMemory->setCurrentCell(0, 0);
    stgMemoryClick();
    // Runs on every reset too, reloading and redisplaying the recent-file list.
    LoadMRU();
    DisplayMRU();
}

// ---- Cells

QString TfrmLongI2C::cellText(int reg) const {
    // A cell never written has no item and reads as empty. Register 0x2F is row 2, column 15.
    const QTableWidgetItem* item = stgMemory->item(reg / kColumns, reg % kColumns);
    return item ? item->text() : QString();
}

void TfrmLongI2C::setCellText(int reg, const QString& text) {
    const int row = reg / kColumns;
    // Registers outside the present rows are ignored, which lets callers loop over all registers
    // whatever the row count.
    if (reg < 0 || row >= stgMemory->rowCount()) return;
    QTableWidgetItem* item = stgMemory->item(row, reg % kColumns);
    // An item is created on the first write, centred.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        stgMemory->setItem(row, reg % kColumns, item);
    }
    item->setText(text);
}

bool TfrmLongI2C::selectRegister(int reg) {
    if (reg < 0 || reg / kColumns >= stgMemory->rowCount()) return false;
    // The first call moves only the column, keeping the current row (row 0 when there is none).
    // The second reaches the register's row.
    stgMemory->setCurrentCell(stgMemory->currentRow() < 0 ? 0 : stgMemory->currentRow(),
                              reg % kColumns);
    stgMemory->setCurrentCell(reg / kColumns, reg % kColumns);
    // Called directly so the panel is refreshed even when the target cell was already current.
    stgMemoryClick();
    return true;
}

int TfrmLongI2C::registerRows() const {
    return stgMemory->rowCount();
}

void TfrmLongI2C::setRegisterRows(int rows) {
    const int before = stgMemory->rowCount();
    stgMemory->setRowCount(rows);
    QStringList headings;
    for (int i = 0; i < rows; ++i)
        headings << hexDigit(i);
    stgMemory->setVerticalHeaderLabels(headings);
    // Each new row gets empty items, so cellText and the colouring find them. Going from 3 to 16
    // rows creates registers 48 to 255.
    for (int reg = before * kColumns; reg < rows * kColumns; ++reg)
        setCellText(reg, QString());
}

void TfrmLongI2C::colourCells(const QColor& inUse, const QColor& above) {
    for (int reg = 0; reg < registerRows() * kColumns; ++reg)
        if (QTableWidgetItem* item = stgMemory->item(reg / kColumns, reg % kColumns))
            item->setBackground(reg <= MaxRegister ? inUse : above);
}

void TfrmLongI2C::bandCells() {
    const QPalette p = stgMemory->palette();
    for (int reg = 0; reg < registerRows() * kColumns; ++reg) {
        QTableWidgetItem* item = stgMemory->item(reg / kColumns, reg % kColumns);
        if (!item) continue;
        // Register rows start in the grid's row 1, below the headings.
        const bool oddGridRow = (reg / kColumns) % 2 == 0;
        item->setBackground(reg > MaxRegister ? QColor(Qt::lightGray)
                            : oddGridRow      ? p.color(QPalette::Base)
                                              : p.color(QPalette::AlternateBase));
    }
}

void TfrmLongI2C::setFileAndEditEnabled(bool enabled) {
    mnuLongI2C->setEnabled(enabled);
    mnuEdit->setEnabled(enabled);
    mnuEditCurrentDevicePopup->setEnabled(enabled);
    mnuEditCurrentCellPopup->setEnabled(enabled);
}

definition::Device TfrmLongI2C::device() const {
    definition::Device d;
    d.address = DeviceAddress;
    d.maxRegister = MaxRegister;
    // The window title is the device name.
    d.name = windowTitle().toStdString();
    // Values and descriptions are copied only up to MaxRegister, never beyond the array. Higher
    // entries get the undefined description and keep their default values.
    for (int i = 0; i <= MaxRegister && i < definition::kRegisterCount; ++i) {
        d.values[i] = cellText(i).toStdString();
        d.descriptions[i] = RegisterDescriptions[i].toStdString();
    }
    for (int i = MaxRegister + 1; i < definition::kRegisterCount; ++i)
        d.descriptions[i] = definition::kUndefinedRegister;
    return d;
}

void TfrmLongI2C::applyDevice(const definition::Device& d) {
    // Even, as the edit's rule makes it; taken also when the edit's text
    // does not change.
    showAddress(static_cast<uint8_t>(d.address & 0xFE));
    MaxRegister = d.maxRegister;
    setWindowTitle(QString::fromStdString(d.name));
    // Only the rows needed are shown: MaxRegister 39 gives 39 / 16 + 1 = 3 rows.
    setRegisterRows(MaxRegister / kColumns + 1);
    for (int i = 0; i < definition::kRegisterCount; ++i) {
        // Runs over every register; setCellText drops those past the rows. Descriptions above
        // MaxRegister are reset to the undefined text.
        setCellText(i, i <= MaxRegister ? QString::fromStdString(d.values[i]) : QString());
        RegisterDescriptions[i] =
            i <= MaxRegister ? QString::fromStdString(d.descriptions[i]) : undefinedRegister();
    }
    // Refreshes the panel with the new descriptions.
    stgMemoryClick();
}

// ---- Selection and address

void TfrmLongI2C::stgMemoryClick() {
    // With no current cell the previous selection values stay.
    if (stgMemory->currentRow() < 0 || stgMemory->currentColumn() < 0) return;
    CurrentRow = stgMemory->currentRow() + 1;
    CurrentCol = stgMemory->currentColumn() + 1;
    // Row index 2, column 4 gives CurrentRow 3, CurrentCol 5 and register 2 * 16 + 4 = 36 (0x24).
    CurrentRegister = (CurrentRow - 1) * kColumns + CurrentCol - 1;
    // RegisterDescriptions is indexed only for registers in use.
    if (CurrentRegister > MaxRegister)
        pnlRegister->setText(QStringLiteral("Invalid Register selection"));
    else
        pnlRegister->setText(QStringLiteral("0x") +
                             widgets::hex2(static_cast<uint8_t>(CurrentRegister)) +
                             QStringLiteral(": ") + RegisterDescriptions[CurrentRegister]);
}

void TfrmLongI2C::showAddress(uint8_t address) {
    DeviceAddress = address;
    edtAddress->setText(widgets::hex2(address));
}

void TfrmLongI2C::edtAddressChange() {
    uint32_t value = 0;
    if (edtAddress->text().size() != 2 || !widgets::parseHex(edtAddress->text(), value)) return;
    // Bit 0 is cleared: "A1" shows as A0.
    DeviceAddress = static_cast<uint8_t>(value & 0xFE);
    edtAddress->setText(widgets::hex2(DeviceAddress));
}

void TfrmLongI2C::edtAddressExit() {
    uint32_t value = 0;
    if (!widgets::parseHex(edtAddress->text(), value)) return;
    DeviceAddress = static_cast<uint8_t>(value);
    edtAddress->setText(widgets::hex2(DeviceAddress));
}

bool TfrmLongI2C::CheckAddress() {
    const QString text = edtAddress->text();
    // Empty or one-digit text gets the red status message rather than the conversion error.
    if (text.size() <= 1) {
        showMessageItem(QStringLiteral("<FONT color=\"clRed\">Invalid address</FONT>"));
        return false;
    }
    uint32_t value = 0;
    if (!widgets::parseHex(text, value) || value > 0xFF) {
        showConversionError(text);
        return false;
    }
    // "A1" is stored and shown as A0.
    DeviceAddress = static_cast<uint8_t>(value & 0xFE);
    edtAddress->setText(widgets::hex2(DeviceAddress));
    return true;
}

void TfrmLongI2C::showMessageItem(const QString& html) {
    // Without the main window there is no status bar, so nothing is shown.
    if (!frmMain) return;
    frmMain->pnlStatusBar->setItemText(TfrmMain::sbMessage, html);
    frmMain->pnlStatusBar->refresh();
}

// ---- Register editors and Reset Grid

namespace {

template <typename Editor> void openEditor(QPointer<Editor>& variable) {
    // Registers above MaxRegister have no editor.
    if (CurrentRegister > MaxRegister) {
        ui::message(QStringLiteral("Cannot edit an undefined cell"));
        return;
    }
    // Every click makes one more; the variable holds the newest.
    variable = new Editor(CurrentRegister, frmMain);
}

} // namespace

void TfrmLongI2C::CreatefrmSliderClick() {
    openEditor(frmSlider);
}

void TfrmLongI2C::frmSpinClick() {
    openEditor(frmSpin);
}

void TfrmLongI2C::mnuBitWiseClick() {
    openEditor(frmBits);
}

void TfrmLongI2C::releaseEditors() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Editor windows are found by the first seven characters of their object name, so every
        // slider, bits or spin window matches, not just the one a pointer holds. The list is a
        // copy, so deleting while walking it leaves the walk intact.
        const QString name = (*it)->objectName().left(7);
        if (name == QLatin1String("frmSlid") || name == QLatin1String("frmBits") ||
            name == QLatin1String("frmSpin"))
            delete *it;
    }
    // Cleared together so no pointer is left naming a deleted window.
    frmSlider = nullptr;
    frmBits = nullptr;
    frmSpin = nullptr;
}

void TfrmLongI2C::takeGridEdit() {
    widgets::takeCellEdit(stgMemory);
}

void TfrmLongI2C::ResetGridClick() {
    // The pending cell edit goes into its cell before the question is asked.
    takeGridEdit();
    if (ui::message(QStringLiteral("Are you sure you want to reset the grid?"), ui::Buttons::YesNo,
                    ui::Icon::Question) != ui::Answer::Yes)
        return;
    releaseEditors();
    // MaxRegister goes back to 255, so the grid shows all 16 rows again.
    setRegisterRows(kColumns);
    // Resets the address, values and descriptions, fills every register with FF and reloads the
    // recent-file list.
    startUp();
    // Recolours the grid for the new MaxRegister.
    bandCells();
    setWindowTitle(QStringLiteral("Unknown Device"));
}

// ---- Life cycle

bool TfrmLongI2C::askToClose() {
    // What is still in a cell editor of the dialog counts; the grid's goes
    // in with the save.
    if (openDialog_) openDialog_->takeCellEdit();
    const bool typed = openDialog_ && openDialog_->holdsTypedInput();
    // A new device the user has not confirmed with OK is not this device:
    // nothing of it is saved or replaces the device. What was typed into it
    // stays with its dialog, brought to the front, and so does the window.
    if (typed && openDialog_->definesNewDevice()) {
        raiseOpenDialog();
        return false;
    }
    // Nothing changed and nothing typed: the window closes without a question.
    if (!DeviceChanged && !typed) return true;
    bringToFront();
    if (ui::message(QStringLiteral("Would you like to save this device?"), ui::Buttons::YesNo,
                    ui::Icon::Question) != ui::Answer::Yes)
        return true;
    // The dialog's input goes into what is saved; the dialog stays open until
    // the window goes. A save that did not happen keeps the window: the
    // device is nowhere else yet.
    if (typed && openDialog_ && !openDialog_->takeInput()) return false;
    // The save's result decides: a save that did not happen keeps the window.
    return mnuSaveClick();
}

void TfrmLongI2C::closeEvent(QCloseEvent* event) {
    // When settledToClose does not allow the close, the event is left unaccepted.
    if (!settledToClose(event)) return;
    // The globals outlive the window, so the changed flag is cleared here.
    DeviceChanged = false;
    releaseEditors();
    event->accept();
}

void TfrmLongI2C::mnuCloseClick() {
    FormClose();
}

void TfrmLongI2C::mnuCloseAllClick() {
    if (!frmMain) return;
    frmMain->mnuCloseAllClick();
    // Closes through the main window, then calls its ResetWarning.
    frmMain->ResetWarning();
}

void TfrmLongI2C::mnuExitClick() {
    if (frmMain) frmMain->ExitClick();
}

void openUserDefinableDevice() {
    // At most one window exists: an existing one is brought to the front, otherwise a new one is
    // made in the MDI area, or with no parent when there is no main window.
    if (frmLongI2C)
        frmLongI2C->bringToFront();
    else
        frmLongI2C = new TfrmLongI2C(frmMain ? frmMain->mdiArea : nullptr); // shows itself
    // The main window's menus are refreshed in either case.
    if (frmMain) frmMain->EnableMenus();
}

namespace {

// Registered at static initialisation under "UserDefinableDevice". The action passed in is not
// used.
const device_menu::Registration kMenu{{"UserDefinableDevice"},
                                      [](QAction*) { openUserDefinableDevice(); }};

} // namespace
