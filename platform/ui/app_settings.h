#pragma once
// A program's settings: the file "Tessmark/PROGRAM.conf" in the user's
// configuration folder (XDG_CONFIG_HOME, else ~/.config), in QSettings'
// format. QSettings opens its file to read it when it is made and replaces it
// through a new file and a rename when it writes; a named pipe there would
// hold the program until someone writes to it, and a folder, a device node or
// a socket would be opened or replaced. So a settings file that is there but
// is no plain file (directly or through links, or a loop of links) is never
// opened: every value reads as absent, nothing is written, and one line on
// standard error, once per run, names the file. A link to no file names the
// file to create, as for QSettings. Nothing goes to the disk before sync()
// or the end of the object, and then only when the file (and the lock file
// QSettings takes beside it) is still plain or absent.

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

class QSettings;

namespace ui {

class AppSettings {
  public:
    // The settings of `program` ("Lintara", "Serevo"), its values under
    // `group` when one is given.
    explicit AppSettings(const QString& program, const QString& group = {});
    ~AppSettings(); // writes what was set or removed, as sync() does
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& absent = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Writes what was set or removed since the last write.
    void sync();

    // Where the settings of `program` are kept.
    static QString fileName(const QString& program);

  private:
    QString key(const QString& name) const;

    QString program_;
    QString path_;
    QString group_;
    std::unique_ptr<QSettings> store_; // none when the file is no plain file
    // What was set (a value) or removed (none) and is not written yet.
    std::map<QString, std::optional<QVariant>> pending_;
};

} // namespace ui
