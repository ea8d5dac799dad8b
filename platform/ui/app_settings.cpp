#include "platform/ui/app_settings.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace ui {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "a device node";
}

// What the settings file is when it is there and no plain file, links
// followed; nullptr for a plain file or none (a link to no file, a missing
// folder), which QSettings reads as it always has.
const char* oddFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ELOOP ? "a loop of links" : nullptr;
    return S_ISREG(st.st_mode) ? nullptr : kindOf(st.st_mode);
}

// The lock file QSettings creates beside its file while it writes: when
// something else is in its place (a link among them, even one to no file)
// the lock never comes and the write would wait for good, or open a pipe to
// see who holds it.
const char* oddLock(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return nullptr;
    return S_ISREG(st.st_mode) ? nullptr : kindOf(st.st_mode);
}

// One line per file and run: the settings are read more than once.
void tellOnce(const QString& program, const QString& what, const QString& path, const char* kind,
              const char* outcome) {
    static QSet<QString> told;
    if (told.contains(path)) return;
    told.insert(path);
    std::fprintf(stderr, "%s: %s \"%s\" is %s, not a plain file: %s\n",
                 program.toLocal8Bit().constData(), what.toLocal8Bit().constData(),
                 QFile::encodeName(path).constData(), kind, outcome);
}

void tellFile(const QString& program, const QString& path, const char* kind) {
    tellOnce(program, QStringLiteral("settings file"), path, kind,
             "the defaults are used and no settings are saved");
}

} // namespace

AppSettings::AppSettings(const QString& program, const QString& group)
    : program_(program), path_(fileName(program)), group_(group) {
    if (const char* kind = oddFile(path_)) {
        tellFile(program_, path_, kind);
        return;
    }
    // The one file, without the folder-wide and system-wide files QSettings
    // would read besides: only this one was looked at.
    store_ = std::make_unique<QSettings>(path_, QSettings::NativeFormat);
}

AppSettings::~AppSettings() {
    sync();
}

QString AppSettings::fileName(const QString& program) {
    // Where QSettings puts the user's settings of an organisation and program.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessmark/") + program + QStringLiteral(".conf");
}

QString AppSettings::key(const QString& name) const {
    return group_.isEmpty() ? name : group_ + QLatin1Char('/') + name;
}

bool AppSettings::contains(const QString& name) const {
    if (const auto it = pending_.find(name); it != pending_.end()) return it->second.has_value();
    return store_ && store_->contains(key(name));
}

QVariant AppSettings::value(const QString& name, const QVariant& absent) const {
    if (const auto it = pending_.find(name); it != pending_.end())
        return it->second.value_or(absent);
    return store_ ? store_->value(key(name), absent) : absent;
}

void AppSettings::setValue(const QString& name, const QVariant& value) {
    pending_[name] = value;
}

void AppSettings::remove(const QString& name) {
    pending_[name] = std::nullopt;
}

void AppSettings::sync() {
    // Held here until now: QSettings given a value writes it by itself once
    // the event loop runs, before the file could be looked at again.
    const auto changes = std::exchange(pending_, {});
    if (changes.empty() || !store_) return;
    if (const char* kind = oddFile(path_)) {
        tellOnce(program_, QStringLiteral("settings file"), path_, kind, "no settings are saved");
        return;
    }
    const QString lock = path_ + QStringLiteral(".lock");
    if (const char* kind = oddLock(lock)) {
        tellOnce(program_, QStringLiteral("settings lock file"), lock, kind,
                 "no settings are saved");
        return;
    }
    for (const auto& [name, value] : changes) {
        if (value)
            store_->setValue(key(name), *value);
        else
            store_->remove(key(name));
    }
    store_->sync();
}

} // namespace ui
