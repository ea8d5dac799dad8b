#pragma once
// A quit request (what the desktop sends when the session ends) arriving while
// a real modal box runs its own event loop, no responder answering for it: a
// poll on that loop waits for the box to show, posts the quit to the
// application, and a tick later, when the quit has been delivered, answers
// the box as the user does, until it has closed.

#include "platform/ui/dialogs_seam.h"
#include "tests/support/window_wait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// The real windows in place of the test's responder while it lives.
class RealBoxes {
  public:
    RealBoxes() : previous_(ui::installedResponder()) { ui::installResponder(nullptr); }
    ~RealBoxes() { ui::installResponder(previous_); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

  private:
    ui::Responder* previous_;
};

// Chooses `file` in an open file dialog as a user types it, and presses its
// Save or Open. The dialog's selectFile() leaves a name edit that has the
// keyboard as it was.
inline void chooseInFileDialog(QWidget* box, const QString& file) {
    auto* dialog = qobject_cast<QFileDialog*>(box);
    if (dialog == nullptr) return;
    const QFileInfo info(file);
    dialog->setDirectory(info.absolutePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(info.fileName());
    static_cast<QDialog*>(dialog)->accept(); // as the Save button does
}

class QuitUnderBox {
  public:
    // `answer` closes the box it is given; armed at once, it acts on the next
    // modal box to show.
    explicit QuitUnderBox(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        bound_.start();
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { tick(); });
        poll_.start();
    }

    // Whether a box showed, and whether it was still open, and the main
    // windows' loop still running it, when its answer came.
    bool shown() const { return shown_; }
    bool outlivedTheQuit() const { return outlived_; }
    // Whether another box opened over it meanwhile.
    bool openedAnother() const { return openedAnother_; }

  private:
    void tick() {
        QWidget* const modal = QApplication::activeModalWidget();
        if (!quitPosted_) {
            if (modal != nullptr && modal->isVisible()) {
                shown_ = true;
                box_ = modal;
                quitPosted_ = true;
                QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
            } else if (bound_.elapsed() > window_wait::kMs) {
                poll_.stop();
            }
            return;
        }
        // A box the quit opened over it (a close question) is cancelled, so
        // that a quit acted on fails the test instead of hanging it.
        if (modal != nullptr && modal != box_ && modal->isVisible()) {
            openedAnother_ = true;
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
        }
        if (!answered_) outlived_ = box_ && box_->isVisible() && modal == box_;
        // Answered again while it stays: a file dialog may take a name only
        // once it has read its folder.
        if (box_ && box_->isVisible() && bound_.elapsed() <= window_wait::kMs) {
            answered_ = true;
            answer_(box_);
            return;
        }
        poll_.stop();
    }

    std::function<void(QWidget*)> answer_;
    QTimer poll_;
    QElapsedTimer bound_;
    QPointer<QWidget> box_;
    bool quitPosted_ = false;
    bool answered_ = false;
    bool openedAnother_ = false;
    bool shown_ = false;
    bool outlived_ = false;
};
