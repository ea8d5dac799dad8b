/*
 * Sends every message box, file dialog and modal dialog either to the installed Responder or to
 * real Qt windows, chosen per call by loading one shared atomic pointer. A message asked for off
 * the GUI thread is handed to the GUI thread by a blocking queued call and answered there by the
 * same path. File dialogs, answered by a responder or by a user, both pass through one step that
 * applies the default extension, so a test's answer gets the same rule. Calls on the GUI thread
 * run inside a ModalScope, and the real file dialog also inside a DialogStateFile.
 */
#include "platform/ui/dialogs_seam.h"

#include "platform/ui/dialog_state_file.h"
#include "platform/ui/file_filter.h"
#include "platform/ui/modal_scope.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace ui {
namespace {

// Loaded by every entry point; atomic because message() may read it on the kit's thread while the
// GUI thread installs or removes a responder.
std::atomic<Responder*> current{nullptr};

// False before a QCoreApplication exists, so message() then answers directly instead of queueing.
bool onGuiThread() {
    const QCoreApplication* const app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Only a QApplication can show widgets; a bare QCoreApplication makes boxes go to standard error
// and file dialogs return nullopt.
bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Answer showMessageBox(const MessageRequest& request) {
    if (!haveWidgets()) {
        // No window system to show it on: say it on standard error and go on.
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        // The first button stands for the answer, e.g. YesNo gives Yes, so the caller carries on
        // as if confirmed.
        return firstAnswer(request.buttons);
    }
    // Held across exec(), so the scope covers the whole time the box is up.
    const ModalScope scope;
    QMessageBox box(standardIcon(request.icon),
                    request.caption.isEmpty() ? QApplication::applicationName() : request.caption,
                    request.text, standardButtons(request.buttons), QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result that is not one of the four buttons maps through escapeAnswer, e.g. Cancel for
    // OkCancel.
    default:
        return escapeAnswer(request.buttons);
    }
}

Answer answerMessage(const MessageRequest& request) {
    if (Responder* const responder = current.load()) {
        // Answered on the caller's thread: a test need not spin the GUI loop.
        if (!onGuiThread()) return responder->message(request);
        // Off the GUI thread, the responder is called with no ModalScope; on it, the scope
        // surrounds the call as a real box would.
        const ModalScope scope;
        return responder->message(request);
    }
    return showMessageBox(request);
}

std::optional<FileDialogResult> showFileDialog(QWidget* parent, const FileDialogRequest& request) {
    // Nullopt here looks like a cancel to runFileDialog.
    if (!haveWidgets()) return std::nullopt;
    const FileDialogSetup& setup = request.setup;
    const bool open = request.kind == FileDialogKind::Open;

    // Made first and gone last: Qt's own state file is read and written by
    // the dialog from its making to its end.
    const DialogStateFile stateFile;
    QFileDialog dialog(parent != nullptr ? parent : QApplication::activeWindow(), setup.title);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && setup.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Every Open dialog skips the overwrite prompt; a Save dialog skips it only when
    // askBeforeReplace is false.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, open || !setup.askBeforeReplace);

    const QStringList filters = qtNameFilters(setup.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Takes a 1-based filter index; an empty extension from the filter, or extFollowsFilter being
    // false, falls back to defaultExt.
    const auto extensionFor = [&setup](int index) {
        const QString fromFilter =
            setup.extFollowsFilter ? filterExtension(setup.filter, index) : QString();
        return fromFilter.isEmpty() ? setup.defaultExt : fromFilter;
    };
    // filterIndex is 1-based: 2 selects filters[1]; a value outside 1..size leaves Qt's own
    // choice.
    if (setup.filterIndex >= 1 && setup.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[setup.filterIndex - 1]);
    dialog.setDefaultSuffix(extensionFor(setup.filterIndex));
    if (setup.extFollowsFilter) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &filters, &extensionFor](const QString& chosen) {
                             // A filter name not in the list gives indexOf -1, so index 0 is
                             // passed.
                             dialog.setDefaultSuffix(
                                 extensionFor(static_cast<int>(filters.indexOf(chosen)) + 1));
                         });
    }
    if (!setup.fileName.isEmpty()) {
        const QFileInfo initial(setup.fileName);
        // Only a name containing '/' moves the starting folder; a bare name keeps the folder the
        // dialog opens in.
        if (setup.fileName.contains(u'/')) dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }

    int accepted = QDialog::Rejected;
    {
        const ModalScope scope;
        accepted = dialog.exec();
    }
    // Acceptance with no selected file is treated as a cancel.
    if (accepted != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    // The chosen filter's 1-based position, or the setup's index when the filter is not found in
    // the list.
    return FileDialogResult{dialog.selectedFiles().constFirst(),
                            index >= 0 ? static_cast<int>(index) + 1 : setup.filterIndex};
}

std::optional<FileDialogResult> runFileDialog(QWidget* parent, FileDialogKind kind,
                                              const FileDialogSetup& setup) {
    const FileDialogRequest request{kind, setup};
    std::optional<FileDialogResult> result;
    if (Responder* const responder = current.load()) {
        const ModalScope scope;
        result = responder->fileDialog(request);
    } else {
        result = showFileDialog(parent, request);
    }
    // An empty name from a responder counts as a cancel too.
    if (!result || result->fileName.isEmpty()) return std::nullopt;
    // Worked out from the result's filterIndex, so the filter chosen last decides the extension.
    const QString fromFilter =
        setup.extFollowsFilter ? filterExtension(setup.filter, result->filterIndex) : QString();
    result->fileName = withDefaultExtension(result->fileName,
                                            fromFilter.isEmpty() ? setup.defaultExt : fromFilter);
    return result;
}

} // namespace

Answer message(const QString& text, Buttons buttons, Icon icon, const QString& caption) {
    const MessageRequest request{text, buttons, icon, caption};
    QCoreApplication* const app = QCoreApplication::instance();
    // Answered directly when a responder is installed (on any thread), when no application exists,
    // or when already on the GUI thread.
    if (current.load() != nullptr || app == nullptr || onGuiThread()) return answerMessage(request);
    // Another thread (the kit's): show it on the GUI thread and wait for the answer.
    Answer answer = firstAnswer(buttons);
    // The request is captured by reference: the blocking connection keeps this frame alive until
    // the answer is stored.
    QMetaObject::invokeMethod(
        app, [&request] { return answerMessage(request); }, Qt::BlockingQueuedConnection, &answer);
    return answer;
}

std::optional<FileDialogResult> openFile(QWidget* parent, const FileDialogSetup& setup) {
    return runFileDialog(parent, FileDialogKind::Open, setup);
}

std::optional<FileDialogResult> saveFile(QWidget* parent, const FileDialogSetup& setup) {
    return runFileDialog(parent, FileDialogKind::Save, setup);
}

int execDialog(QDialog* dialog) {
    if (dialog == nullptr) return QDialog::Rejected;
    if (Responder* const responder = current.load()) {
        const QPointer<QDialog> guard(dialog);
        const ModalScope scope;
        // Reset first, so a responder that never calls done() leaves Rejected as the dialog's
        // result.
        dialog->setResult(QDialog::Rejected);
        const int result = responder->execDialog(*dialog);
        // The responder may delete or show the dialog; the guard sees a deletion, and a shown
        // dialog is hidden as exec() would leave it.
        if (guard && guard->isVisible()) guard->hide();
        return result;
    }
    const ModalScope scope;
    return dialog->exec();
}

void installResponder(Responder* responder) {
    // Not owned: the responder must outlive its installation, until nullptr or another responder
    // replaces it.
    current.store(responder);
}

Responder* installedResponder() {
    return current.load();
}

Answer escapeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Ok;
}

Answer firstAnswer(Buttons buttons) {
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

bool offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        // YesNoCancel offers all but Ok.
        return answer != Answer::Ok;
    }
    return false;
}

} // namespace ui
