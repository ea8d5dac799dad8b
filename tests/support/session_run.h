#pragma once
// A user's session of a program (tests/support/user_session.h) run as a
// child process with the test's environment (its XDG_CONFIG_HOME among it)
// on the offscreen platform: what it said, its standard error, how it ended.

#include "tests/support/odd_settings.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace session_run {

struct Ended {
    bool finished = false; // within the bound; else it was killed
    int exitCode = -1;
    QStringList said;   // standard output, a line each
    std::string errors; // standard error
};

// Runs the session program at `path` to its end.
Ended run(const QString& path);

// The two settings files a session reads and writes: the program's own and
// the state of Qt's file dialogs; and the lock file QSettings takes beside
// the latter.
enum class Which { ProgramSettings, DialogState, DialogLock };

struct Row {
    Which which;
    odd_settings::Row odd;
    friend void PrintTo(const Row& row, std::ostream* os) { *os << rowName(row); }
    static std::string rowName(const Row& row) {
        const char* const file = row.which == Which::ProgramSettings ? "Settings_"
                                 : row.which == Which::DialogState   ? "DialogState_"
                                                                     : "DialogLock_";
        return file + std::string(row.odd.odd.name);
    }
};

// Every kind of node (odd_settings::rows()) for each of the two files; for
// the lock file, those that are no link (a link there is refused as a link).
std::vector<Row> rows();

// Runs `program`'s session at `path` with the row's file made as its kind
// gives and the other files plain beside it: the session ends by itself,
// having said `said`; the node is kept as it was made, nothing else was
// written beside it, and its standard error named the file once; the
// program's settings got what the program keeps there, the dialogs' state
// what they keep there unless it is that state that cannot be written.
void expectKept(const QString& program, const QString& path, const Row& row,
                const QStringList& said);

// With both files plain or absent, two sessions in a row say `said`, name
// no file on standard error and leave both files plain, holding what each
// keeps.
void expectBothUsed(const QString& program, const QString& path, const QStringList& said);

} // namespace session_run
