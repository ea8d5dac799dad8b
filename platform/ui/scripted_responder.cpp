/*
 * Stands in as the installed Responder for tests and answers from queues that the test fills. The
 * constructor remembers the responder installed before it and installs itself; the destructor puts
 * that one back. Each kind of request (message, file, dialog, print) records the request, takes
 * the front of its own FIFO queue, and adds a line to unexpected_ when nothing was scripted or the
 * script did not fit. All state sits behind one mutex. The whileOpen, act and setUp callbacks run
 * after the lock is released, so they may raise further requests.
 */
#include "platform/ui/scripted_responder.h"

#include <QDialog>
#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace ui {

ScriptedResponder::ScriptedResponder() : previous_(installedResponder()) {
    installResponder(this);
}

ScriptedResponder::~ScriptedResponder() {
    // When another responder was installed after this one, it is left in place.
    if (installedResponder() == this) installResponder(previous_);
}

void ScriptedResponder::queueAnswer(Answer answer, std::function<void()> whileOpen) {
    const std::lock_guard lock(mutex_);
    answers_.push_back({answer, std::move(whileOpen)});
}

void ScriptedResponder::setDefaultAnswer(std::optional<Answer> answer) {
    const std::lock_guard lock(mutex_);
    defaultAnswer_ = answer;
}

void ScriptedResponder::setStrictMessages(bool strict) {
    const std::lock_guard lock(mutex_);
    strictMessages_ = strict;
}

void ScriptedResponder::queueFile(const QString& fileName, int filterIndex) {
    const std::lock_guard lock(mutex_);
    files_.push_back(FileDialogResult{fileName, filterIndex});
}

void ScriptedResponder::queueFileCancel() {
    const std::lock_guard lock(mutex_);
    files_.push_back(std::nullopt);
}

void ScriptedResponder::queueDialog(int result, std::function<void(QDialog&)> act) {
    const std::lock_guard lock(mutex_);
    dialogs_.push_back({result, std::move(act)});
}

void ScriptedResponder::queueDialog(std::function<void(QDialog&)> act) {
    const std::lock_guard lock(mutex_);
    dialogs_.push_back({std::nullopt, std::move(act)});
}

void ScriptedResponder::queuePrint(std::function<void(QPrinter&)> setUp) {
    const std::lock_guard lock(mutex_);
    // An empty function in prints_ means cancel, so a null setUp becomes a no-op that still
    // confirms the dialog.
    prints_.push_back(setUp ? std::move(setUp) : [](QPrinter&) {});
}

void ScriptedResponder::queuePrintCancel() {
    const std::lock_guard lock(mutex_);
    // The default-constructed empty function is the cancel marker that printDialog tests for.
    prints_.emplace_back();
}

int ScriptedResponder::printDialogs() const {
    const std::lock_guard lock(mutex_);
    return printDialogs_;
}

std::vector<MessageRequest> ScriptedResponder::messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

QStringList ScriptedResponder::messageTexts() const {
    const std::lock_guard lock(mutex_);
    QStringList texts;
    for (const MessageRequest& request : messages_)
        texts << request.text;
    return texts;
}

std::vector<FileDialogRequest> ScriptedResponder::fileDialogs() const {
    const std::lock_guard lock(mutex_);
    return fileDialogs_;
}

QStringList ScriptedResponder::dialogTitles() const {
    const std::lock_guard lock(mutex_);
    return dialogTitles_;
}

QStringList ScriptedResponder::unexpected() const {
    const std::lock_guard lock(mutex_);
    return unexpected_;
}

int ScriptedResponder::unusedAnswers() const {
    const std::lock_guard lock(mutex_);
    // The total counts all four queues, queued print answers and cancels included.
    return static_cast<int>(answers_.size() + files_.size() + dialogs_.size() + prints_.size());
}

void ScriptedResponder::clear() {
    const std::lock_guard lock(mutex_);
    answers_.clear();
    files_.clear();
    dialogs_.clear();
    prints_.clear();
    // The default answer and the strict flag are settings, not records, so they survive clear().
    printDialogs_ = 0;
    messages_.clear();
    fileDialogs_.clear();
    dialogTitles_.clear();
    unexpected_.clear();
}

Answer ScriptedResponder::message(const MessageRequest& request) {
    std::function<void()> whileOpen;
    // firstAnswer of the box's buttons stands unless a queued answer or a default the box offers
    // replaces it.
    Answer answer = firstAnswer(request.buttons);
    {
        const std::lock_guard lock(mutex_);
        messages_.push_back(request);
        if (!answers_.empty()) {
            answer = answers_.front().answer;
            whileOpen = std::move(answers_.front().whileOpen);
            answers_.pop_front();
            // A queued answer is returned even when the box does not offer it; the mismatch is
            // only recorded.
            if (!offers(request.buttons, answer))
                unexpected_ << QStringLiteral("answer %1 not offered by %2 box \"%3\"")
                                   .arg(toString(answer), toString(request.buttons), request.text);
        } else {
            // Example: a default of No on an OkCancel box is not offered, so the answer stays at
            // firstAnswer.
            if (defaultAnswer_ && offers(request.buttons, *defaultAnswer_))
                answer = *defaultAnswer_;
            // In strict mode the message is recorded as unexpected even when a default answered
            // it.
            if (strictMessages_) unexpected_ << QStringLiteral("message \"%1\"").arg(request.text);
        }
    }
    // Outside the lock: it may raise messages of its own.
    if (whileOpen) whileOpen();
    return answer;
}

std::optional<FileDialogResult> ScriptedResponder::fileDialog(const FileDialogRequest& request) {
    const std::lock_guard lock(mutex_);
    fileDialogs_.push_back(request);
    const QString what = request.kind == FileDialogKind::Open ? QStringLiteral("open dialog")
                                                              : QStringLiteral("save dialog");
    // An unscripted file dialog is recorded and reads as a cancel.
    if (files_.empty()) {
        unexpected_ << QStringLiteral("%1 \"%2\"").arg(what, request.setup.title);
        return std::nullopt;
    }
    // A nullopt entry queued by queueFileCancel passes through as a cancel.
    std::optional<FileDialogResult> result = std::move(files_.front());
    files_.pop_front();
    // The real open dialog would not have let the user pick a missing file.
    if (result && request.kind == FileDialogKind::Open && request.setup.mustExist &&
        !QFileInfo::exists(result->fileName))
        unexpected_ << QStringLiteral("%1 \"%2\" given missing file %3")
                           .arg(what, request.setup.title, result->fileName);
    return result;
}

int ScriptedResponder::execDialog(QDialog& dialog) {
    std::optional<QueuedDialog> next;
    {
        const std::lock_guard lock(mutex_);
        dialogTitles_ << dialog.windowTitle();
        if (!dialogs_.empty()) {
            next = std::move(dialogs_.front());
            dialogs_.pop_front();
        } else {
            unexpected_ << QStringLiteral("dialog \"%1\"").arg(dialog.windowTitle());
        }
    }
    // Without a scripted entry the dialog is never shown and counts as rejected.
    if (!next) return QDialog::Rejected;
    // Shown so that its show-time set-up runs, as under exec(); not modal, so
    // nothing waits.
    const QPointer<QDialog> guard(&dialog);
    dialog.show();
    if (next->act) next->act(dialog);
    // act may have destroyed the dialog, for example by closing one that deletes itself. The
    // QPointer is then null, and only the scripted result, or Rejected, is left.
    if (!guard) return next->result.value_or(QDialog::Rejected);
    if (next->result) {
        // done() both hides the dialog and records the result, as ending an exec() would.
        guard->done(*next->result);
        return *next->result;
    }
    // Without a scripted result, whatever act's clicks set with accept, reject or done decides the
    // outcome. If act did not end the dialog, its earlier result stands.
    return guard->result();
}

bool ScriptedResponder::printDialog(QPrinter& printer) {
    std::function<void(QPrinter&)> setUp;
    {
        const std::lock_guard lock(mutex_);
        // Counted before the queue is checked, so unscripted print dialogs count too.
        ++printDialogs_;
        if (prints_.empty()) {
            unexpected_ << QStringLiteral("print dialog");
            return false;
        }
        setUp = std::move(prints_.front());
        prints_.pop_front();
    }
    // An empty function queued by queuePrintCancel cancels and leaves the printer untouched.
    if (!setUp) return false;
    setUp(printer);
    return true;
}

QString toString(Answer answer) {
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("Ok");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    }
    // Reached only for values outside the named enumerators.
    return QStringLiteral("?");
}

QString toString(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QStringLiteral("Ok");
    case Buttons::OkCancel:
        return QStringLiteral("OkCancel");
    case Buttons::YesNo:
        return QStringLiteral("YesNo");
    case Buttons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    // Reached only for values outside the named enumerators.
    return QStringLiteral("?");
}

} // namespace ui
