/*
 * Builds a fixed supply-current notice with a check box. OK writes the check box into the caller's
 * flag when one is given and ends with result 1; the optional Cancel ends with result 2 and leaves
 * the flag unchanged.
 */
#include "common/dialogs/warning.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgWarning::TdlgWarning(bool* showWarning, bool withCancel, QWidget* parent)
    : QDialog(parent), showWarning_(showWarning) {
    setWindowTitle(QStringLiteral("Warning !"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("Important note:\n"
                                       "\n"
                                       "The total current used by the hardware and \n"
                                       "your target system cannot exceed 100mA.\n"
                                       "The hardware uses approximately 60mA, \n"
                                       "therefore, you can use up to 40mA for your \n"
                                       "target application.\n"
                                       "It is up to you to ensure that the current limits are \n"
                                       "not exceeded."));
    chbShow = new QCheckBox(QStringLiteral("Open each time Power is enabled"), this);
    // Starts checked whatever the flag holds, so OK without unticking sets the flag true.
    chbShow->setChecked(true);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TdlgWarning::OKBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    if (withCancel) {
        CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
        // Result 2 tells Cancel apart from OK (1) and from closing the window, which gives
        // QDialog's Rejected (0).
        connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
        buttons->addWidget(CancelBtn);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(chbShow);
    layout->addLayout(buttons);
    resize(380, 260);
}

void TdlgWarning::OKBtnClick() {
    // A null flag is allowed; the dialog still ends with 1.
    if (showWarning_) *showWarning_ = chbShow->isChecked();
    done(1);
}
