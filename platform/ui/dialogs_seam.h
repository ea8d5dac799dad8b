#pragma once
// Every modal message box, file dialog and modal dialog of the programs goes
// through here. The program shows the real windows; a test installs a Responder
// that records each request and answers it, so no test ever blocks on a window.

#include <QString>

#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString caption; // as passed; empty means the application name
};

// What a file dialog starts with.
struct FileDialogSetup {
    QString title;
    QString filter;                // "Mem files (*.mem)|*.mem|All files (*.*)|*.*"
    QString defaultExt;            // "mem"; added to a chosen name that has no extension
    QString fileName;              // initial name, may include a folder
    int filterIndex = 1;           // 1-based
    bool mustExist = true;         // open: only existing files
    bool askBeforeReplace = true;  // save: confirm overwriting a file
    bool extFollowsFilter = false; // the chosen filter's extension replaces defaultExt
};

struct FileDialogResult {
    QString fileName;
    int filterIndex = 1; // 1-based
};

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    FileDialogSetup setup;
};

// Shows a modal message and returns the button chosen. Safe from any thread: off
// the GUI thread the box is shown on the GUI thread and the caller waits.
Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& caption = {});

// Modal file dialogs; nullopt when cancelled. GUI thread only. The default
// extension rule is applied to the returned name.
std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogSetup& setup);
std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogSetup& setup);

// Runs one of our own dialogs modally and returns its result code
// (QDialog::Accepted, QDialog::Rejected or what done() was given). GUI thread only.
int execDialog(QDialog* dialog);

// Answers in place of the real windows. message() may be called on any thread;
// the others on the GUI thread. Each call runs inside a ModalScope when on the
// GUI thread, as the real window would.
class Responder {
  public:
    virtual ~Responder() = default;
    virtual Answer message(const MessageRequest& request) = 0;
    virtual std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) = 0;
    // The dialog is set up and not yet shown; return its result code.
    virtual int execDialog(QDialog& dialog) = 0;
    // The print dialog (print_seam.h): set the printer up and return true, or
    // return false for Cancel.
    virtual bool printDialog(QPrinter& printer) { return false; }
};

// nullptr puts the real windows back. The responder is not owned.
void installResponder(Responder* responder);
Responder* installedResponder();

// The answer a box gives when closed without a button: Cancel where offered,
// else No, else Ok.
Answer escapeAnswer(Buttons buttons);

// The first button of a set (Ok or Yes).
Answer firstAnswer(Buttons buttons);

// Whether `answer` is one of the buttons.
bool offers(Buttons buttons, Answer answer);

} // namespace ui
