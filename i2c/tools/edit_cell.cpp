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

TfrmEditCell::TfrmEditCell(int reg, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), register_(reg) {
    setObjectName(QStringLiteral("frmEditCell"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Register"));
    lblRegister = new QLabel(QStringLiteral("Register 0x") + widgets::hex2(uint8_t(reg)), this);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    edtDefault = new widgets::HexEdit(this);
    edtDefault->setObjectName(QStringLiteral("edtDefault"));
    edtDefault->setMaxLength(2);
    edtDefault->setText(QStringLiteral("FF"));
    edtDefault->setMaximumWidth(60);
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

TfrmEditCell::~TfrmEditCell() {
    if (frmLongI2C) frmLongI2C->dialogClosed(this);
}

void TfrmEditCell::edtDefaultExit() {
    edtDefault->setText(widgets::padHexText(edtDefault->text(), QStringLiteral("00")));
}

void TfrmEditCell::btnOKClick() {
    if (!frmLongI2C) {
        close();
        return;
    }
    // The register this dialog was opened for, whichever is selected now.
    if (register_ > MaxRegister) {
        ui::message(QStringLiteral("Cannot edit an undefined cell"));
        close();
        return;
    }
    edtDefaultExit();
    frmLongI2C->setCellText(register_, edtDefault->text());
    RegisterDescriptions[std::size_t(register_)] = edtDescription->text();
    frmLongI2C->stgMemoryClick();
    DeviceChanged = true;
    close();
}
