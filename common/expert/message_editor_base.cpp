#include "common/expert/message_editor_base.h"

#include "common/expert/byte_cells.h"
#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"
#include "common/expert/text_file.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace expert {

namespace {

class NotesValidator : public QValidator {
  public:
    NotesValidator(QObject* parent, QString refused, qsizetype maxLength)
        : QValidator(parent), refused_(std::move(refused)), maxLength_(maxLength) {}

    State validate(QString& input, int& pos) const override {
        const auto kept = [](const QString& text) {
            return QString::fromStdString(lineText(text.toStdString()));
        };
        QString text = kept(input);
        qsizetype cursor = kept(input.left(pos)).size();
        // What was just typed or pasted ends at the cursor: of it, only what
        // fits is taken, and the text behind the cursor stays.
        if (text.size() > maxLength_) {
            const qsizetype cut = std::min(text.size() - maxLength_, cursor);
            text.remove(cursor - cut, cut);
            cursor -= cut;
            text.truncate(maxLength_);
        }
        if (!refused_.isEmpty() && text.contains(refused_)) return Invalid;
        if (text != input) {
            pos = static_cast<int>(cursor);
            input = text;
        }
        return Acceptable;
    }

  private:
    QString refused_;
    qsizetype maxLength_;
};

} // namespace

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

QLineEdit* MessageEditorBase::makeNotes(const char* name, const QString& refused) {
    auto* notes = new QLineEdit(this);
    notes->setObjectName(QLatin1String(name));
    // The validator keeps the maximum, not the edit (which keeps Qt's own):
    // the edit would cut a paste to it before the line breaks are dropped,
    // losing characters that fit.
    notes->setValidator(new NotesValidator(notes, refused, static_cast<qsizetype>(kMaxNotes)));
    return notes;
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
