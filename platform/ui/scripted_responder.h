#pragma once
// A Responder for tests: records every request in order and answers from queues
// that the test fills beforehand. Recording and message answers are thread-safe.

#include "platform/ui/dialogs_seam.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace ui {

class ScriptedResponder : public Responder {
  public:
    // Installs itself on construction and puts the real windows back when destroyed.
    ScriptedResponder();
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // Next message answer. `whileOpen` runs while the box would be open (inside its
    // modal scope), e.g. to deliver a hot-plug event then.
    void queueAnswer(Answer answer, std::function<void()> whileOpen = {});
    // Answer for messages with no queued answer; nullopt (the default) = the first
    // button (Ok or Yes). A default not offered by a box falls back to its first button.
    void setDefaultAnswer(std::optional<Answer> answer);
    // When set, a message with no queued answer counts as unexpected.
    void setStrictMessages(bool strict);

    // Next file dialog: choose `fileName` with the 1-based filter index, or cancel.
    void queueFile(const QString& fileName, int filterIndex = 1);
    void queueFileCancel();

    // Next execDialog: the dialog is shown (not modally), `act` may fill its widgets
    // or click its buttons, then it ends with `result` (done(result)). Without a
    // result the dialog's own result counts (what act's clicks gave it).
    void queueDialog(int result, std::function<void(QDialog&)> act = {});
    void queueDialog(std::function<void(QDialog&)> act);

    // Next print dialog: `setUp` chooses the printer (a PDF file, say) and
    // confirms; queuePrintCancel cancels.
    void queuePrint(std::function<void(QPrinter&)> setUp);
    void queuePrintCancel();
    int printDialogs() const;

    std::vector<MessageRequest> messages() const;
    QStringList messageTexts() const;
    std::vector<FileDialogRequest> fileDialogs() const;
    // Window titles of the dialogs run through execDialog, in order.
    QStringList dialogTitles() const;

    // Requests nobody scripted an answer for, and scripted answers that did not
    // fit; empty when all went as the test planned.
    QStringList unexpected() const;
    // Scripted answers not used yet (messages, files, dialogs).
    int unusedAnswers() const;
    // Forgets the records and the queues.
    void clear();

    Answer message(const MessageRequest& request) override;
    std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) override;
    int execDialog(QDialog& dialog) override;
    bool printDialog(QPrinter& printer) override;

  private:
    struct QueuedAnswer {
        Answer answer;
        std::function<void()> whileOpen;
    };
    struct QueuedDialog {
        std::optional<int> result;
        std::function<void(QDialog&)> act;
    };

    mutable std::mutex mutex_;
    Responder* previous_ = nullptr;
    std::deque<QueuedAnswer> answers_;
    std::optional<Answer> defaultAnswer_;
    bool strictMessages_ = false;
    std::deque<std::optional<FileDialogResult>> files_;
    std::deque<QueuedDialog> dialogs_;
    std::deque<std::function<void(QPrinter&)>> prints_; // empty function: cancel
    int printDialogs_ = 0;
    std::vector<MessageRequest> messages_;
    std::vector<FileDialogRequest> fileDialogs_;
    QStringList dialogTitles_;
    QStringList unexpected_;
};

// Readable names for test output.
QString toString(Answer answer);
QString toString(Buttons buttons);

} // namespace ui
