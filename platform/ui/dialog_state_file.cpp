#include "platform/ui/dialog_state_file.h"

#include "platform/ui/settings_check.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace ui {
namespace {

// Where QSettings keeps the user's settings, as it does by default.
QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A path that is no folder and can never become one: every file QSettings
// looks for under it is missing, and every write fails before any file is
// made (QSettings creates a missing folder, but not this one).
const char* const kNoFolder = "/dev/null";

// Dialogs inside dialogs: the place is put back when the outermost goes.
int moves = 0;

void tell(const QString& what, const QString& path, const char* kind) {
    settings_check::tellOnce(QCoreApplication::applicationName(), what, path, kind,
                             "the file dialogs start from their defaults and save nothing");
}

} // namespace

QString DialogStateFile::fileName() {
    return userFolder() + QStringLiteral("/QtProject.conf");
}

DialogStateFile::DialogStateFile() {
    if (moves == 0) {
        const QString file = fileName();
        const QString lock = file + QStringLiteral(".lock");
        if (const char* kind = settings_check::oddFile(file))
            tell(QStringLiteral("file dialog settings file"), file, kind);
        else if (const char* lockKind = settings_check::oddLock(lock))
            tell(QStringLiteral("file dialog settings lock file"), lock, lockKind);
        else
            return;
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope,
                           QString::fromLatin1(kNoFolder));
    }
    ++moves;
    moved_ = true;
}

DialogStateFile::~DialogStateFile() {
    if (!moved_ || --moves > 0) return;
    QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, userFolder());
}

} // namespace ui
