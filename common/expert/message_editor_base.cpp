#include "common/expert/message_editor_base.h"

#include "common/expert/byte_cells.h"
#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSpinBox>

namespace expert {

void MessageEditorBase::makeCountAndDelay() {
    spnBytes = new ArrowSpinBox(this);
    spnBytes->setObjectName(QStringLiteral("spnBytes"));
    spnBytes->setRange(1, kMaxDataBytes);
    connect(spnBytes, &QSpinBox::valueChanged, this,
            [this](int count) { setByteCount(grdWrite, count); });

    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setRange(0, static_cast<int>(kMaxDelayMs));
}

void MessageEditorBase::makeCloseButton() {
    btnClose = new QPushButton(QStringLiteral("Close Editor"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &MessageEditorBase::btnCloseClick);
}

void MessageEditorBase::btnCloseClick() {
    close();
}

void MessageEditorBase::reject() {
    close();
}

void MessageEditorBase::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void MessageEditorBase::closeEvent(QCloseEvent* event) {
    // Not QDialog's: that would reject, and reject closes.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

} // namespace expert
