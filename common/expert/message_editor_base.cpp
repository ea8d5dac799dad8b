#include "common/expert/message_editor_base.h"

#include "common/expert/byte_cells.h"
#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"
#include "common/expert/table_model.h"
#include "common/expert/text_file.h"
#include "platform/ui/quit_refusal.h"
#include "platform/widgets/filtered_line_edit.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QValidator>

#include <utility>

namespace expert {

namespace {

QString notesText(const QString& text) {
    return QString::fromStdString(lineText(text.toStdString()));
}

// The last guard: the edit filters and cuts what comes in before it takes it,
// so a text refused here came some way the filter does not see. It is refused
// whole, never rewritten: a rewrite would clear the edit's Undo.
class NotesValidator : public QValidator {
  public:
    NotesValidator(QObject* parent, QString refused, qsizetype maxLength)
        : QValidator(parent), refused_(std::move(refused)), maxLength_(maxLength) {}

    State validate(QString& input, int&) const override {
        if (input.size() > maxLength_ || notesText(input) != input) return Invalid;
        if (!refused_.isEmpty() && input.contains(refused_)) return Invalid;
        return Acceptable;
    }

  private:
    QString refused_;
    qsizetype maxLength_;
};

} // namespace

MessageEditorBase::MessageEditorBase(QWidget* owner, TableModel* messages, bool& changed)
    : QDialog(owner), messages_(messages), changed_(changed) {}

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
    auto* notes = new widgets::FilteredLineEdit(notesText, this);
    notes->setObjectName(QLatin1String(name));
    // The filter drops line breaks and characters without a code before the
    // edit's maximum cuts, so a dropped character costs none that fits.
    notes->setMaxLength(static_cast<int>(kMaxNotes));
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
    // Not QDialog's: that would reject, and reject closes. A close that
    // refuses asks the user to mend a cell: like a window's close question,
    // it keeps a quit request from passing over it meanwhile.
    const ui::QuitRefusal whileAsked;
    const QPointer<MessageEditorBase> self(this);
    closing_ = true;
    const bool written = FormClose();
    if (!self) return;
    closing_ = false;
    if (written)
        event->accept();
    else
        event->ignore();
}

bool MessageEditorBase::writeMessage(int row, Message message) {
    if (!messages_->table().validRow(row)) return false;
    if (messages_->table().message(row) == message) return true;
    messages_->set(row, std::move(message));
    changed_ = true;
    return true;
}

bool closeEditorOf(const QWidget* owner, MessageEditorBase* editor) {
    if (!editor || editor->parent() != owner) return true;
    // Its close reports success while already under way, before it wrote.
    if (editor->isClosing()) return false;
    // A hidden editor wrote its message when it closed and must not write it
    // again over the table: close() may send a hidden window a close event.
    if (!editor->isVisible()) return true;
    return editor->close();
}

bool closeEditorBeforeSending(const QWidget* owner, MessageEditorBase* editor,
                              const std::function<bool(int message)>& sends) {
    if (!editor || editor->parent() != owner || !editor->isVisible()) return true;
    return !sends(editor->editedMessage()) || closeEditorOf(owner, editor);
}

} // namespace expert
