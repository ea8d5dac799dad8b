/*
 * Looks at what stands at a settings path before QSettings opens or replaces it. oddFile follows
 * links with stat, while oddLock uses lstat on the lock path, so any link there counts, even one
 * to no file. kindOf names the type that is not a plain file, and tellOnce prints one line per
 * path per run. toldOddBeforeWrite checks the settings file first and then its ".lock" neighbour,
 * stopping at the first finding.
 */
#include "platform/ui/settings_check.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace ui::settings_check {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    // Anything not matched above and not a plain file is a character or block device.
    return "a device node";
}

// What stands at a lock file's place when it is no plain file; nullptr for a
// plain file or none.
const char* oddLock(const QString& path) {
    struct stat st {};
    // lstat failing means nothing stands at the lock path, which is fine.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return nullptr;
    return S_ISREG(st.st_mode) ? nullptr : kindOf(st.st_mode);
}

} // namespace

const char* oddFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ELOOP ? "a loop of links" : nullptr;
    return S_ISREG(st.st_mode) ? nullptr : kindOf(st.st_mode);
}

void tellOnce(const QString& program, const QString& what, const QString& path, const char* kind,
              const char* outcome) {
    // Keyed by path alone, so a second call for the same path stays silent even with another what
    // or outcome.
    static QSet<QString> told;
    if (told.contains(path)) return;
    told.insert(path);
    std::fprintf(stderr, "%s: %s \"%s\" is %s, not a plain file: %s\n",
                 program.toLocal8Bit().constData(), what.toLocal8Bit().constData(),
                 QFile::encodeName(path).constData(), kind, outcome);
}

bool toldOddBeforeWrite(const QString& program, const QString& what, const QString& path,
                        const char* outcome) {
    if (const char* kind = oddFile(path)) {
        tellOnce(program, what + QStringLiteral(" file"), path, kind, outcome);
        return true;
    }
    // Example: "/home/u/.config/app.conf" is checked at "/home/u/.config/app.conf.lock".
    const QString lock = path + QStringLiteral(".lock");
    if (const char* kind = oddLock(lock)) {
        tellOnce(program, what + QStringLiteral(" lock file"), lock, kind, outcome);
        return true;
    }
    return false;
}

QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace ui::settings_check
