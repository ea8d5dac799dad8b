#pragma once
// A file QSettings is about to open or replace, looked at first: QSettings
// opens its file to read it (a named pipe there holds the program until
// someone writes to it) and replaces it through a new file and a rename when
// it writes (a folder, a device node or a socket there would be opened or
// replaced), and takes a lock file beside it while it writes.

#include <QString>

namespace ui::settings_check {

// What the settings file at `path` is when it is there and no plain file,
// links followed ("a named pipe", "a loop of links"); nullptr for a plain
// file or none (a link to no file, a missing folder), which QSettings reads
// as it always has.
const char* oddFile(const QString& path);

// One line on standard error per file and run (the settings are read more
// than once): `PROGRAM: WHAT "PATH" is KIND, not a plain file: OUTCOME`.
void tellOnce(const QString& program, const QString& what, const QString& path, const char* kind,
              const char* outcome);

// Before a write: whether the settings file at `path` is no plain file, or
// something else than a plain file stands where QSettings puts its lock file
// while it writes, a link among them, even one to no file (the lock would
// never come and the write would wait for good, or open a pipe to see who
// holds it); if so, says so once ("WHAT file" or
// "WHAT lock file") and gives true.
bool toldOddBeforeWrite(const QString& program, const QString& what, const QString& path,
                        const char* outcome);

// Where QSettings keeps the user's settings.
QString userFolder();

} // namespace ui::settings_check
