/*
 * Lets a program started by a test report what it shows on standard output, one flushed line at a
 * time, while every modal window it opens is found by polling and rejected.
 */
#include "tests/support/user_session.h"

#include "platform/ui/url_opener.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace user_session {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

void closeEveryModal() {
    ui::setUrlOpener([](const QUrl& url) {
        say(QStringLiteral("opened ") + url.toString());
        return true;
    });
    // Parented to the application, the timer lasts as long as it does. Every 10 ms it rejects
    // whichever file dialog or message box is modal, so each one is said once and then closes as
    // Esc would.
    auto* const timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        QWidget* const modal = QApplication::activeModalWidget();
        if (auto* const dialog = qobject_cast<QFileDialog*>(modal)) {
            say(QStringLiteral("file dialog ") + dialog->windowTitle());
            dialog->reject();
        } else if (auto* const box = qobject_cast<QMessageBox*>(modal)) {
            say(QStringLiteral("message ") + box->text());
            box->reject();
        }
    });
    timer->start();
}

void click(QAction* item, const char* name) {
    if (item == nullptr || !item->isEnabled()) {
        say(QStringLiteral("no item ") + QLatin1String(name));
        return;
    }
    item->trigger();
}

} // namespace user_session
