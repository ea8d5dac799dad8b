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

// What the lock file QSettings creates at `path` while it writes is when
// something else is in its place, a link among them (even one to no file):
// the lock would never come and the write would wait for good, or open a
// pipe to see who holds it. nullptr for a plain file or none.
const char* oddLock(const QString& path);

// One line on standard error per file and run (the settings are read more
// than once): `PROGRAM: WHAT "PATH" is KIND, not a plain file: OUTCOME`.
void tellOnce(const QString& program, const QString& what, const QString& path, const char* kind,
              const char* outcome);

} // namespace ui::settings_check
