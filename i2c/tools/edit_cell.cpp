/*
 * Builds the Edit Register dialog for one register. It fills the dialog from the device window's
 * cell text and the shared RegisterDescriptions, then records what it shows. takeInput writes back
 * each field the user changed since that record which also differs from what the device holds now.
 * It then marks DeviceChanged, calls the device window's stgMemoryClick and records again. OK
 * takes the input and closes; Cancel only closes.
 */
#include "i2c/tools/edit_cell.h"

#include "i2c/tools/long_i2c.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/drop_answer.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/key_filter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TfrmEditCell> frmEditCell;

TfrmEditCell::TfrmEditCell(int reg, QWidget* parent) : TDeviceDialog(parent), register_(reg) {
    setObjectName(QStringLiteral("frmEditCell"));
    setWindowTitle(QStringLiteral("Edit Register"));
    lblRegister = new QLabel(QStringLiteral("Register 0x") + widgets::hex2(uint8_t(reg)), this);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    edtDefault = new widgets::HexEdit(this);
    edtDefault->setObjectName(QStringLiteral("edtDefault"));
    edtDefault->setMaxLength(2);
    // "FF" stays only when no device window exists; otherwise the cell text replaces it below.
    edtDefault->setText(QStringLiteral("FF"));
    edtDefault->setMaximumWidth(60);
    // The filter is parented to the dialog, so it goes away with the dialog.
    edtDefault->installEventFilter(new widgets::HexKeyFilter(this));
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setMaxLength(40);
    widgets::answerDropsByTake(edtDescription);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    if (frmLongI2C) edtDefault->setText(frmLongI2C->cellText(reg));
    edtDescription->setText(RegisterDescriptions[std::size_t(reg)]);
    // This is recorded after filling, so the opening contents count as unchanged in
    // holdsTypedInput and takeInput.
    rememberShown();

    connect(edtDefault, &widgets::HexEdit::exited, this, [this] { edtDefaultExit(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* fields = new QFormLayout;
    fields->addRow(lblRegister);
    fields->addRow(QStringLiteral("Initial Value (hex):"), edtDefault);
    fields->addRow(QStringLiteral("Description"), edtDescription);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addLayout(buttons);
    edtDescription->setMinimumWidth(fontMetrics().averageCharWidth() * 42);
}

QString TfrmEditCell::value() const {
    // Comparisons and writes all use this completed form. Text that completes to the shown value
    // therefore counts as unchanged.
    return widgets::padHexText(edtDefault->text(), QStringLiteral("00"));
}

void TfrmEditCell::rememberShown() {
    shownValue_ = value();
    shownDescription_ = edtDescription->text();
}

void TfrmEditCell::edtDefaultExit() {
    edtDefault->setText(value());
}

bool TfrmEditCell::holdsTypedInput() const {
    return value() != shownValue_ || edtDescription->text() != shownDescription_;
}

bool TfrmEditCell::takeInput() {
    // With no device window there is nowhere to write, and success is still reported.
    if (!frmLongI2C) return true;
    // The register this dialog was opened for, whichever is selected now.
    if (register_ > MaxRegister) {
        // MaxRegister is read now, not when the dialog opened. A register above the device's
        // current highest is therefore refused.
        ui::message(QStringLiteral("Cannot edit an undefined cell"));
        return false;
    }
    // Completing the edit first makes the field show exactly the value that gets written.
    edtDefaultExit();
    bool changed = false;
    // Both tests are needed. Say the dialog showed "10" and a read has since set the cell to "20":
    // an untouched field fails the first test, so "20" stays. A typed value equal to the cell
    // writes nothing and marks nothing.
    if (value() != shownValue_ && frmLongI2C->cellText(register_) != value()) {
        frmLongI2C->setCellText(register_, value());
        changed = true;
    }
    QString& description = RegisterDescriptions[std::size_t(register_)];
    if (edtDescription->text() != shownDescription_ && description != edtDescription->text()) {
        description = edtDescription->text();
        changed = true;
    }
    // Called whether or not anything changed.
    frmLongI2C->stgMemoryClick();
    // Only ever set here, never cleared, so an earlier change stays marked.
    if (changed) DeviceChanged = true;
    // Recording the written state means a second takeInput without new typing writes nothing.
    rememberShown();
    return true;
}

void TfrmEditCell::btnOKClick() {
    // A register the device no longer has gets nothing; the dialog goes all
    // the same.
    takeInput();
    close();
}
