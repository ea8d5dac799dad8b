/*
 * A dialog that edits the user-definable device: its name, address, register count and a fixed
 * 256-row table of descriptions and hex values, with the rows past the count hidden.
 * defineNewDevice or editCurrentDevice fills it and snapshots what is shown in shown_. On OK,
 * takeInput compares the fields with that snapshot and writes only what was typed into frmLongI2C
 * and the shared MaxRegister, RegisterDescriptions, DeviceAddress and DeviceChanged. A new device
 * instead replaces everything and clears DefinitionFileName.
 */
#include "i2c/tools/define.h"

#include "i2c/tools/long_i2c.h"
#include "i2c/tools/register_cell.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/cell_delegate.h"
#include "platform/widgets/drop_answer.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmDefine> frmDefine;

namespace {

constexpr int kRows = 256;

QString undefinedRegister() {
    return QStringLiteral("Undefined Register");
}

} // namespace

// Pads a cell's text to two hex digits. Empty text, two blanks or a leading blank give "FF"; a
// blank second character puts a zero before the first, so "5 " gives "05". Anything else comes
// back as given.
QString ValidHexCheck(const QString& CheckString) {
    if (CheckString.isEmpty() || CheckString == QLatin1String("  ")) return QStringLiteral("FF");
    if (CheckString[0] == QLatin1Char(' ')) return QStringLiteral("FF");
    if (CheckString.size() > 1 && CheckString[1] == QLatin1Char(' '))
        return QLatin1Char('0') + CheckString[0];
    return CheckString;
}

// Two arrow buttons stacked without margins; the dialog connects up and down itself.
TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("up"));
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("down"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
}

TfrmDefine::TfrmDefine(QWidget* parent) : TDeviceDialog(parent) {
    setObjectName(QStringLiteral("frmDefine"));
    setWindowTitle(QStringLiteral("Edit Current Device"));
    keyFilter_ = new widgets::HexKeyFilter(this);

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(20);
    widgets::answerDropsByTake(edtName);
    edtAddress = new widgets::HexEdit(this);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setMaxLength(2);
    edtAddress->installEventFilter(keyFilter_);
    // Starts at 256 so every row shows; its change handler is connected only later, so setting
    // this text runs none.
    edtSpin = new QLineEdit(QStringLiteral("256"), this);
    edtSpin->setObjectName(QStringLiteral("edtSpin"));
    edtSpin->setMaxLength(3);
    widgets::answerDropsByTake(edtSpin);
    spnRegisters = new TSpinButton(this);
    spnRegisters->setObjectName(QStringLiteral("spnRegisters"));
    edtFill = new widgets::HexEdit(this);
    edtFill->setObjectName(QStringLiteral("edtFill"));
    edtFill->setMaxLength(2);
    edtFill->setText(QStringLiteral("00"));
    edtFill->installEventFilter(keyFilter_);

    stgDefinition = new QTableWidget(kRows, 2, this);
    stgDefinition->setObjectName(QStringLiteral("stgDefinition"));
    stgDefinition->setHorizontalHeaderLabels(
        {QStringLiteral("Register Description"), QStringLiteral("Value\n(Hex)")});
    QStringList numbers;
    for (int row = 0; row < kRows; ++row)
        numbers << widgets::hex2(static_cast<uint8_t>(row));
    stgDefinition->setVerticalHeaderLabels(numbers);
    stgDefinition->horizontalHeader()->setSectionResizeMode(kDescription, QHeaderView::Stretch);
    stgDefinition->horizontalHeader()->setSectionResizeMode(kValue, QHeaderView::Fixed);
    stgDefinition->setColumnWidth(kValue, 60);
    stgDefinition->setSelectionMode(QAbstractItemView::SingleSelection);
    // The values: two hex digits, a blank counting where one is missing.
    stgDefinition->setItemDelegateForColumn(
        kValue, new RegisterCellDelegate(
                    [](const QString& text) { return ValidHexCheck(text.leftJustified(2, u' ')); },
                    stgDefinition));
    // Creation: every row with its number's current description.
    for (int row = 0; row < kRows; ++row) {
        // Values stay empty here; defineNewDevice or editCurrentDevice fills them.
        setDescription(row, RegisterDescriptions[std::size_t(row)]);
        setValue(row, QString());
    }

    btnReadCAT = new QPushButton(QStringLiteral("OK"), this);
    btnReadCAT->setObjectName(QStringLiteral("btnReadCAT"));
    // btnReadCAT is the OK button, marked as the default button.
    btnReadCAT->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(edtSpin, &QLineEdit::textChanged, this, [this] { edtSpinChange(); });
    connect(spnRegisters->up, &QToolButton::clicked, this, [this] { spnRegistersUpClick(); });
    connect(spnRegisters->down, &QToolButton::clicked, this, [this] { spnRegistersDownClick(); });
    connect(edtAddress, &widgets::HexEdit::changed, this, [this] { edtAddressChange(); });
    connect(edtAddress, &widgets::HexEdit::exited, this, [this] { edtAddressExit(); });
    connect(edtFill, &widgets::HexEdit::changed, this, [this] { edtFillChange(); });
    connect(edtFill, &widgets::HexEdit::exited, this, [this] { edtFillExit(); });
    connect(btnReadCAT, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    for (QLineEdit* shortEdit :
         {static_cast<QLineEdit*>(edtAddress), edtSpin, static_cast<QLineEdit*>(edtFill)})
        shortEdit->setMaximumWidth(60);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Device Name:"), edtName);
    fields->addRow(QStringLiteral("Device Address:"), edtAddress);
    auto* count = new QHBoxLayout;
    count->addWidget(edtSpin);
    count->addWidget(spnRegisters);
    count->addStretch();
    fields->addRow(QStringLiteral("Number of Registers"), count);
    fields->addRow(QStringLiteral("Fill:"), edtFill);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnReadCAT);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addWidget(stgDefinition, 1);
    top->addLayout(buttons);
    resize(420, 560);
}

// The last visible row plus one: with rows 0..15 shown it is 16, and with none shown it is 0.
// setRegisterCount hides only a tail, so this equals the count shown.
int TfrmDefine::registerCount() const {
    int count = 0;
    for (int row = 0; row < kRows; ++row)
        if (!stgDefinition->isRowHidden(row)) count = row + 1;
    return count;
}

QString TfrmDefine::description(int row) const {
    const QTableWidgetItem* item = stgDefinition->item(row, kDescription);
    return item ? item->text() : QString();
}

QString TfrmDefine::value(int row) const {
    const QTableWidgetItem* item = stgDefinition->item(row, kValue);
    return item ? item->text() : QString();
}

// The item is created on first use and reused after that.
void TfrmDefine::setDescription(int row, const QString& text) {
    if (QTableWidgetItem* item = stgDefinition->item(row, kDescription))
        item->setText(text);
    else
        stgDefinition->setItem(row, kDescription, new QTableWidgetItem(text));
}

void TfrmDefine::setValue(int row, const QString& text) {
    if (QTableWidgetItem* item = stgDefinition->item(row, kValue)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    stgDefinition->setItem(row, kValue, item);
}

// The count edit keeps its value. Every row, hidden ones too, becomes "Undefined Register" with
// "FF", and newDevice_ makes takeInput replace the device whole. The snapshot is taken last, of
// these defaults.
void TfrmDefine::defineNewDevice() {
    edtAddress->setText(QStringLiteral("AE"));
    edtName->setText(QStringLiteral("New Device"));
    setWindowTitle(QStringLiteral("Define New Device"));
    for (int row = 0; row < kRows; ++row) {
        setDescription(row, undefinedRegister());
        setValue(row, QStringLiteral("FF"));
    }
    newDevice_ = true;
    rememberShown();
}

void TfrmDefine::editCurrentDevice() {
    // Without the device window nothing is filled and no snapshot is taken.
    if (!frmLongI2C) return;
    edtAddress->setText(frmLongI2C->edtAddress->text());
    // Setting a different count runs edtSpinChange, which hides the rows past MaxRegister + 1 and
    // fills empty rows with defaults; the loop below then overwrites them with the device's own.
    edtSpin->setText(QString::number(MaxRegister + 1));
    edtName->setText(frmLongI2C->windowTitle());
    // Rows above MaxRegister keep whatever they held before.
    for (int row = 0; row <= MaxRegister && row < kRows; ++row) {
        setDescription(row, RegisterDescriptions[std::size_t(row)]);
        setValue(row, frmLongI2C->cellText(row));
    }
    setWindowTitle(QStringLiteral("Edit Current Device"));
    newDevice_ = false;
    rememberShown();
}

QString TfrmDefine::address() const {
    return widgets::padHexText(edtAddress->text(), QStringLiteral("AE"));
}

// All 256 rows are taken, hidden ones too, so a row shown again later compares against what it
// held.
void TfrmDefine::rememberShown() {
    shown_.name = edtName->text();
    shown_.address = address();
    shown_.count = edtSpin->text();
    for (int row = 0; row < kRows; ++row) {
        shown_.descriptions[std::size_t(row)] = description(row);
        shown_.values[std::size_t(row)] = value(row);
    }
}

void TfrmDefine::takeCellEdit() {
    widgets::takeCellEdit(stgDefinition);
}

// True as soon as any field, or any of the 256 rows, differs from the snapshot.
bool TfrmDefine::holdsTypedInput() const {
    if (edtName->text() != shown_.name || address() != shown_.address ||
        edtSpin->text() != shown_.count)
        return true;
    for (int row = 0; row < kRows; ++row)
        if (description(row) != shown_.descriptions[std::size_t(row)] ||
            value(row) != shown_.values[std::size_t(row)])
            return true;
    return false;
}

// Rows beyond the count are hidden, so what they held comes back with them.
void TfrmDefine::setRegisterCount(int count) {
    for (int row = 0; row < kRows; ++row)
        stgDefinition->setRowHidden(row, row >= count);
}

void TfrmDefine::edtSpinChange() {
    const QString text = edtSpin->text();
    // An empty edit is a count being typed.
    if (text.isEmpty()) return;
    bool ok = false;
    const int count = text.toInt(&ok);
    // For example "1a": an error box appears, and the rows stay as they were.
    if (!ok) {
        ui::message(QStringLiteral("'%1' is not a valid integer value").arg(text), ui::Buttons::Ok,
                    ui::Icon::Error);
        return;
    }
    if (count <= 0) {
        ui::message(QStringLiteral("Please enter a number between 1 and 256"));
        return;
    }
    if (count > kRows) {
        ui::message(QStringLiteral("Please enter an integer between 1 and 256"));
        return;
    }
    setRegisterCount(count);
    // Rows now shown with nothing in them get the defaults, while row 0 is left as it is. With
    // count 16, the current cell moves to row 15.
    for (int row = 1; row < count; ++row) {
        if (description(row).isEmpty()) setDescription(row, undefinedRegister());
        if (value(row).isEmpty()) setValue(row, QStringLiteral("FF"));
    }
    stgDefinition->setCurrentCell(count - 1, kDescription);
}

void TfrmDefine::spnRegistersUpClick() {
    const int count = registerCount();
    // At 256 nothing happens; otherwise the new text runs edtSpinChange, which shows one more row.
    if (count < kRows) edtSpin->setText(QString::number(count + 1));
}

void TfrmDefine::spnRegistersDownClick() {
    const int count = registerCount();
    // One register is the least; below that nothing happens.
    if (count <= 1) return;
    stgDefinition->setCurrentCell(count - 1, kDescription);
    // Runs edtSpinChange, which hides the last row and moves the current cell to the new last one.
    edtSpin->setText(QString::number(count - 1));
}

void TfrmDefine::edtAddressChange() {
    // Shown even at once; the device takes it only on OK.
    uint32_t value = 0;
    // Acts only on two hex digits and clears bit 0, so "AF" becomes "AE".
    if (edtAddress->text().size() != 2 || !widgets::parseHex(edtAddress->text(), value)) return;
    edtAddress->setText(widgets::hex2(static_cast<uint8_t>(value & 0xFE)));
}

void TfrmDefine::edtAddressExit() {
    edtAddress->setText(widgets::padHexText(edtAddress->text(), QStringLiteral("AE")));
}

void TfrmDefine::edtFillChange() {
    const QString text = edtFill->text();
    // Asks only once two characters are there; Yes writes them into all 256 rows, hidden ones too.
    if (text.size() != 2) return;
    if (ui::message(QStringLiteral("Are you sure you want to set all the values to ") + text +
                        QLatin1Char('?'),
                    ui::Buttons::YesNo, ui::Icon::Question) != ui::Answer::Yes)
        return;
    for (int row = 0; row < kRows; ++row)
        setValue(row, text);
}

void TfrmDefine::edtFillExit() {
    edtFill->setText(widgets::padHexText(edtFill->text(), QStringLiteral("00")));
}

bool TfrmDefine::countAccepted() const {
    bool ok = false;
    const int count = edtSpin->text().toInt(&ok);
    // Only 1..256 passes; anything else shows the message and gives false.
    if (ok && count >= 1 && count <= kRows) return true;
    // A count the edit refused must not become the device's.
    ui::message(QStringLiteral("Please enter an integer between 1 and 256"));
    return false;
}

bool TfrmDefine::takeInput() {
    // With no device window there is nothing to write into, and true lets the dialog close.
    if (!frmLongI2C) return true;
    if (!countAccepted()) return false;
    const int count = edtSpin->text().toInt();
    // Pads the address edit before it is read and compared.
    edtAddressExit();
    // A new device replaces the device whole, and no register editor window
    // may write into it. Otherwise what the user left as it was shown stays
    // as the device holds it now; registers the device did not have take
    // the dialog's rows.
    const bool whole = newDevice_;
    if (whole) TfrmLongI2C::releaseEditors();
    // The count as shown, or 0 for a new device, so that every row counts as added.
    const int shownCount = whole ? 0 : shown_.count.toInt();
    const auto typed = [&](const QString& now, const QString& before) {
        return whole || now != before;
    };
    bool changed = false;
    if (typed(edtName->text(), shown_.name) && frmLongI2C->windowTitle() != edtName->text()) {
        frmLongI2C->setWindowTitle(edtName->text());
        changed = true;
    }
    if (typed(address(), shown_.address)) {
        // The device window's address rule makes the address even; it runs
        // also when the text is the one the window shows already.
        const uint8_t before = DeviceAddress;
        frmLongI2C->edtAddress->setText(address());
        // DeviceAddress is set through the device window's own handler, and it counts as a change
        // only if its value differs afterwards.
        frmLongI2C->edtAddressChange();
        changed = changed || DeviceAddress != before;
    }
    // A different count is a change even when no row's text is.
    if (MaxRegister != count - 1) changed = true;
    MaxRegister = count - 1;
    // One row per 16 registers: count 20 gives MaxRegister 19 and 19 / 16 + 1 = 2 rows, and count
    // 256 gives 16.
    frmLongI2C->setRegisterRows(MaxRegister / 16 + 1);
    for (int i = 0; i < kRows; ++i) {
        QString& held = RegisterDescriptions[std::size_t(i)];
        QString text = undefinedRegister();
        QString cell;
        // Rows past the count end as "Undefined Register" with an empty cell.
        if (i <= MaxRegister) {
            // Rows past the count that was shown are taken from the dialog: with 16 shown and 20
            // now, rows 16..19 are added.
            const bool added = i >= shownCount;
            // A description left as it was shown stays as the device holds
            // it, empty too; one typed empty is undefined.
            if (added || typed(description(i), shown_.descriptions[std::size_t(i)])) {
                if (description(i).isEmpty()) setDescription(i, undefinedRegister());
                text = description(i);
            } else {
                text = held;
            }
            // An untyped value keeps the device's cell; a typed one is padded and checked, so "7"
            // gives "07".
            cell = added || typed(value(i), shown_.values[std::size_t(i)])
                       ? ValidHexCheck(value(i).leftJustified(2, u' '))
                       : frmLongI2C->cellText(i);
        }
        // Any difference in description or cell marks the device changed.
        if (held != text || frmLongI2C->cellText(i) != cell) changed = true;
        held = text;
        frmLongI2C->setCellText(i, cell);
    }
    frmLongI2C->bandCells();
    frmLongI2C->stgMemoryClick();
    // This dialog only ever sets DeviceChanged and never clears it.
    if (changed) DeviceChanged = true;
    if (whole) {
        // The new device came from no file: its Save asks for a name, and
        // until then it is a device with changes.
        DefinitionFileName.clear();
        DeviceChanged = true;
    }
    // From now on it edits the device it made.
    newDevice_ = false;
    // A second OK now compares against what was just applied.
    rememberShown();
    return true;
}

void TfrmDefine::btnOKClick() {
    // A cell still being edited is typed input too, also where the click on
    // OK took no focus from its editor (a dialog that is not the active
    // window).
    takeCellEdit();
    // A new device replaces the device: the device's own changes are asked
    // about first, as Open asks. A Yes whose save did not happen keeps the
    // device and the dialog with what was typed into it.
    if (newDevice_ && frmLongI2C && (!countAccepted() || !frmLongI2C->saveChangesFirst())) return;
    // For a new device the count is checked before saveChangesFirst, so a bad count never brings
    // up the save question; that refusal, or a save not done, returns before this point. takeInput
    // itself refuses a bad count, and the dialog then stays open.
    if (takeInput()) close();
}

void TfrmDefine::btnCancelClick() {
    // Closes without taking any input, so the device keeps what it had.
    close();
}
