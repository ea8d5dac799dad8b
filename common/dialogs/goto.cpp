/*
 * Moves a memory panel's grid cursor to an address typed in hexadecimal or decimal, keeping the
 * two edits in step. One modeless dialog lives in frmGoTo: showGoTo creates it when there is none,
 * sets the maximum address from the panel's size and makes that panel the owner, so the last panel
 * to call it gets the jump. Typing in either edit rewrites the other, and a value above the
 * maximum is reported and replaced by the maximum. OK jumps the owner only while its widget still
 * exists; OK, Cancel and reject clear frmGoTo before closing, and the destructor clears it as
 * well.
 */
#include "common/dialogs/goto.h"

#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/drop_answer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

// A QPointer becomes null when the dialog is deleted, so showGoTo can test it without holding a
// dangling pointer.
QPointer<TfrmGoTo> frmGoTo;

namespace {
QString hex4(int value) {
    // Four upper-case hex digits, zero-padded: 255 gives "00FF" and 65535 gives "FFFF".
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Upper-cases what is typed and takes only hex digits.
class HexValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Upper-cases the input in place, so "a1" shows as "A1"; any other character refuses the whole
    // input, and an empty input is Acceptable.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        for (const QChar c : input)
            if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return Invalid;
        return Acceptable;
    }
};
} // namespace

TfrmGoTo::TfrmGoTo(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Go To Byte..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Deleted when closed, which nulls frmGoTo, so the next showGoTo builds a fresh dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    edtHex = new QLineEdit(this);
    // Four hex digits reach 0xFFFF and five decimal digits reach 99999, so the largest maximum,
    // 65535, fits both edits.
    edtHex->setMaxLength(4);
    edtHex->setValidator(new HexValidator(edtHex));
    edtDecimal = new QLineEdit(this);
    edtDecimal->setMaxLength(5);
    edtDecimal->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtDecimal));
    widgets::answerDropsByTake(edtHex);
    widgets::answerDropsByTake(edtDecimal);
    edtNote = new QLabel(this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

    // textEdited fires only for the user's own typing, so writing the other
    // edit from here does not call back.
    connect(edtHex, &QLineEdit::textEdited, this, &TfrmGoTo::edtHexChange);
    connect(edtDecimal, &QLineEdit::textEdited, this, &TfrmGoTo::edtDecimalChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmGoTo::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmGoTo::btnCancelClick);

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Hexadecimal"), this), 0, 0);
    edits->addWidget(edtHex, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Decimal"), this), 1, 0);
    edits->addWidget(edtDecimal, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(edtNote);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmGoTo::~TfrmGoTo() {
    if (frmGoTo == this) frmGoTo = nullptr;
}

void TfrmGoTo::setDeviceSize(int size) {
    // Sizes outside 1 to 65536 keep the old maximum; a size of 256 gives 255 and the note
    // "0x00FF".
    if (size < 1 || size > 0x10000) return;
    maxAddress_ = size - 1;
    // While hidden, showEvent writes the note instead.
    if (isVisible()) edtNote->setText(note());
    clampToMaximum();
}

QString TfrmGoTo::note() const {
    return QStringLiteral("Note: maximum address = 0x") + hex4(maxAddress_);
}

void TfrmGoTo::clampToMaximum() {
    bool ok = false;
    // Returns when the decimal text is within the maximum or is no number at all (empty included);
    // with maximum 255 and "300", both edits become 255 / "00FF".
    if (edtDecimal->text().toInt(&ok) <= maxAddress_ || !ok) return;
    ui::message(QStringLiteral("Maximum address = ") + QString::number(maxAddress_));
    edtDecimal->setText(QString::number(maxAddress_));
    edtHex->setText(hex4(maxAddress_));
}

void TfrmGoTo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edtNote->setText(note());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmGoTo::edtHexChange(const QString& text) {
    if (text.isEmpty()) {
        edtDecimal->setText(QStringLiteral("0"));
        return;
    }
    // Up to four validated hex digits, so at most 0xFFFF; "1FF" with maximum 255 is 511, so the
    // message shows and the edits become "00FF" and "255".
    int value = text.toInt(nullptr, 16);
    if (value > maxAddress_) {
        ui::message(QStringLiteral("Maximum address = ") + hex4(maxAddress_));
        edtHex->setText(hex4(maxAddress_));
        value = maxAddress_;
    }
    edtDecimal->setText(QString::number(value));
}

void TfrmGoTo::edtDecimalChange(const QString& text) {
    // Unlike an emptied hex edit, which puts "0" in the decimal edit, an emptied decimal edit
    // empties the hex edit.
    if (text.isEmpty()) {
        edtHex->clear();
        return;
    }
    int value = text.toInt();
    if (value > maxAddress_) {
        ui::message(QStringLiteral("Maximum address = ") + QString::number(maxAddress_));
        edtDecimal->setText(QString::number(maxAddress_));
        value = maxAddress_;
    }
    edtHex->setText(hex4(value));
}

void TfrmGoTo::btnOKClick() {
    bool ok = false;
    const int address = edtDecimal->text().toInt(&ok);
    // An empty decimal edit fails here, for instance on a first showing before anything was typed.
    if (!ok) {
        ui::message(QStringLiteral("Enter the address to go to."), ui::Buttons::Ok,
                    ui::Icon::Error);
        return;
    }
    // The owner may have been closed while the dialog stayed open.
    if (GoToTarget* panel = owner()) {
        if (auto* sub = panel->goToWidget()->parentWidget()) sub->activateWindow();
        // The validator allows digits only, so the address is never negative.
        panel->goToByte(static_cast<std::size_t>(address));
    }
    frmGoTo = nullptr;
    close();
}

void TfrmGoTo::btnCancelClick() {
    frmGoTo = nullptr;
    close();
}

// Escape goes through reject, so it closes and clears frmGoTo the same way as Cancel.
void TfrmGoTo::reject() {
    btnCancelClick();
}

void TfrmGoTo::setOwner(GoToTarget* owner) {
    owner_ = owner;
    // Only the widget is watched through a QPointer; owner() uses it to tell whether owner_ still
    // exists.
    ownerWidget_ = owner ? owner->goToWidget() : nullptr;
}

void showGoTo(GoToTarget* panel) {
    // The parent is fixed at creation, so later panels reuse the first panel's window as parent.
    if (!frmGoTo) frmGoTo = new TfrmGoTo(panel ? panel->goToWidget()->window() : nullptr);
    if (panel) frmGoTo->setDeviceSize(static_cast<int>(panel->goToSize()));
    // Replaces any earlier owner; a null panel keeps the old maximum and leaves no owner.
    frmGoTo->setOwner(panel);
    frmGoTo->show();
    frmGoTo->raise();
}
