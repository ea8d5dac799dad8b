#include "platform/ui/app_settings.h"

#include "platform/ui/settings_check.h"

#include <QSettings>

#include <utility>

namespace ui {
namespace {

void tellFile(const QString& program, const QString& path, const char* kind) {
    settings_check::tellOnce(program, QStringLiteral("settings file"), path, kind,
                             "the defaults are used and no settings are saved");
}

} // namespace

AppSettings::AppSettings(const QString& program, const QString& group)
    : program_(program), path_(fileName(program)), group_(group) {
    if (const char* kind = settings_check::oddFile(path_)) {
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
    return settings_check::userFolder() + QStringLiteral("/Tessmark/") + program +
           QStringLiteral(".conf");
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
    if (settings_check::toldOddBeforeWrite(program_, QStringLiteral("settings"), path_,
                                           "no settings are saved"))
        return;
    for (const auto& [name, value] : changes) {
        if (value)
            store_->setValue(key(name), *value);
        else
            store_->remove(key(name));
    }
    store_->sync();
}

} // namespace ui
