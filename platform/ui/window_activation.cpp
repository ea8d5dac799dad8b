#include "platform/ui/window_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

// Knows the window that has the keyboard and watches it close: the system
// tells nothing when a closing window takes the keyboard along.
class ActivationReturn : public QObject {
  public:
    explicit ActivationReturn(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (QWidget* active = QApplication::activeWindow()) last_ = active;
        });
        qApp->installEventFilter(this);
    }
    ~ActivationReturn() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == last_ && last_ != main_) handBack();
        return false;
    }

  private:
    void handBack() {
        const QPointer<QWidget> was = last_;
        const QPointer<QWidget> owner =
            was->parentWidget() ? was->parentWidget()->window() : main_.data();
        // Looked at once the window has finished closing.
        QMetaObject::invokeMethod(
            this,
            [was, owner] {
                // Another window, or another program, has the keyboard by now.
                const QWidget* active = QApplication::activeWindow();
                if ((active && active != was) || (was && was->isVisible())) return;
                if (owner && owner->isVisible()) owner->activateWindow();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> main_;
    QPointer<QWidget> last_;
};

} // namespace

void returnActivationOnClose(QWidget* mainWindow) {
    if (qApp) new ActivationReturn(mainWindow);
}

} // namespace ui
