#pragma once
// The parts both expert-mode windows are built of and act with alike: the
// tool row, the menu commands, the Send, Sequence and Trigger groups, the
// continuous run's button, the message files' dialogs and the "Save changes?"
// question. Each window keeps its own captions and handlers.

#include "common/expert/document_file.h"
#include "common/expert/runner.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

class QAbstractItemModel;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace expert {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint);

// One button of a tool row; a null button stands for a gap.
struct Tool {
    QToolButton** button;
    const char* name;
    const char* text;
    const char* hint;
    std::function<void()> handler;
};
// The row of tool buttons, left-aligned; more widgets may be added to its layout.
QWidget* toolRow(QWidget* parent, std::span<const Tool> tools);

// A menu item bound to its handler. Its keys act while its menu is in the main
// window's menu bar, that is while the form is the current child, wherever the
// focus is in the main window.
QAction* menuCommand(QWidget* form, QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& keys, std::function<void()> handler);

struct SendGroup {
    QGroupBox* box;
    QPushButton* one;
    QPushButton* all;
    QPushButton* sequence;
    QPushButton* continuous;
};
// "Send Message", "Send All", "Send Sequence", "Send Continuously"; hints[i]
// (may be empty) for each.
SendGroup sendGroup(QWidget* parent, std::span<const char* const, 4> hints);

struct SequenceGroup {
    QGroupBox* box;
    QLineEdit* sequence; // read-only; double-click opens the sequence editor
    QLineEdit* active;   // "Active Msg. = " and the number
    QLabel* sending;     // "Idle" at start
};
SequenceGroup sequenceGroup(QWidget* parent, const QString& sequence, const QString& active);

struct TriggerGroup {
    QGroupBox* box;
    QToolButton* high; // Tag 1
    QToolButton* low;  // Tag 0
    QLabel* out;
    QToolButton* read;
    QLabel* in;
};
// Both labels go back to how they start once the active adapter is another one.
TriggerGroup triggerGroup(QWidget* parent, const QString& outText);

// One send command of a window at a time. A command lets events run while
// it goes on (a transport's message box, a continuous run between its
// passes); a send command clicked then is refused: it sends nothing and
// leaves the bar and the progress text as they were, so that no run's end
// covers another command's outcome.
class SendGate {
  public:
    explicit SendGate(QObject* window) : window_(window) {}
    // Runs command unless a send command of the window is under way. The
    // window may be gone when it returns.
    void run(const std::function<void()>& command);

  private:
    QObject* window_;
    bool busy_ = false;
};

// The continuous run behind a "Send Continuously" / "Stop Sequencing"
// button: a click while it reads "Stop Sequencing" ends a running loop at
// its next check; otherwise, unless the gate refuses (a send command still
// under way, a run that is ending too), the button reads "Stop Sequencing"
// and passes run until one fails, the button is clicked again, or `closing`
// says the window is going (the window may be gone by then: the button goes
// with it). Gives the run's outcome; none when the click stopped a run under
// way or was refused.
std::optional<RunOutcome> runContinuousButton(QPushButton* button, SendGate& gate,
                                              const std::function<bool()>& closing,
                                              const std::function<RunOutcome()>& pass);
inline constexpr const char* kSendContinuously = "Send Continuously";

// The message table's view: whole rows picked one at a time, no editing in
// place (the message editor does that), no row headings.
void setupMessageView(QTableView* view, QAbstractItemModel* model, int rowHeight);

// The view's current grid row, from 1 (1 when there is none).
int currentRow(const QTableView* view);
// Makes a grid row (from 1, kept within the table) current, in the current
// column or firstColumn, whichever is further right.
void goToRow(QTableView* view, int row, int firstColumn);

// Runs change with flag set, then gives flag back its value: a command that
// moves the current row is not the user selecting one.
template <typename F> auto withFlag(bool& flag, F&& change) {
    const bool outer = flag;
    flag = true;
    auto result = change();
    flag = outer;
    return result;
}

// The ways into the two editors: a key that opens the message editor on the
// table, a double-click on the sequence. The key or click goes no further.
void bindEditorOpeners(QTableView* view, QLineEdit* sequence, std::function<void()> openEditor,
                       std::function<void()> openSequence);

// Shows a window made on first use and kept afterwards.
template <typename Form, typename Parent> void showOnce(Form*& form, Parent* parent) {
    if (!form) form = new Form(parent);
    form->show();
    form->raise();
}

// The message files' dialogs: text files, asking before a file is replaced.
std::optional<QString> chooseSaveFile(QWidget* parent);
std::optional<QString> chooseOpenFile(QWidget* parent);

// An error the user is told of in a message box.
void showError(const std::string& text);

// Writes the whole text to path; false, after telling why, when it could not.
bool writeDocument(const QString& path, const std::string& bytes);

// Tells why a file was refused: notMessageFile when it is no message file at
// all, else a message box with the reason.
void showReadError(const ReadError& error, const std::function<void()>& notMessageFile);

// Reads a message file; nullopt, after telling why, when it is refused.
// Nothing of the window changes then.
template <class Document>
std::optional<Document>
openDocument(const QString& path,
             const std::function<ReadResult<Document>(std::string_view)>& parse,
             const std::function<void()>& notMessageFile) {
    auto result = readDocument<Document>(path, parse);
    if (const auto* error = std::get_if<ReadError>(&result)) {
        showReadError(*error, notMessageFile);
        return std::nullopt;
    }
    return std::move(std::get<Document>(result));
}

// "Save changes?" while changed (Yes, No and Cancel, or Yes and No); false
// when the command must stop: Cancel, or Yes whose save did not happen.
bool settleChanges(bool changed, bool withCancel, const std::function<bool()>& save);

} // namespace expert
