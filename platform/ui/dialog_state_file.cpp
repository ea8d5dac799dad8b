#include "platform/ui/dialog_state_file.h"

#include "platform/ui/settings_check.h"

#include <QCoreApplication>
#include <QSettings>

namespace ui {
namespace {

// A path that is no folder and can never become one: every file QSettings
// looks for under it is missing, and every write fails before any file is
// made (QSettings creates a missing folder, but not this one).
const char* const kNoFolder = "/dev/null";

// Dialogs inside dialogs: the place is put back when the outermost goes.
int moves = 0;

} // namespace

QString DialogStateFile::fileName() {
    return settings_check::userFolder() + QStringLiteral("/QtProject.conf");
}

DialogStateFile::DialogStateFile() {
    if (moves == 0) {
        if (!settings_check::toldOddBeforeWrite(
                QCoreApplication::applicationName(), QStringLiteral("file dialog settings"),
                fileName(), "the file dialogs start from their defaults and save nothing"))
            return;
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope,
                           QString::fromLatin1(kNoFolder));
    }
    ++moves;
    moved_ = true;
}

DialogStateFile::~DialogStateFile() {
    if (!moved_ || --moves > 0) return;
    QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope,
                       settings_check::userFolder());
}

} // namespace ui
