/*
 * Runs a session program as a child process on Qt's offscreen platform and checks how it ends and
 * what it leaves in its settings folder. run waits a bounded time, kills a session that is still
 * running and collects its exit code, its standard output as lines and its standard error. rows
 * crosses each of the three settings files with every odd node kind. expectKept builds one odd
 * node, keeps the other files plain and checks both the node and the files beside it.
 * expectBothUsed points XDG_CONFIG_HOME at a new folder and runs two sessions in a row there.
 */
#include "tests/support/session_run.h"

#include "tests/support/odd_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <string_view>

namespace session_run {

Ended run(const QString& path) {
    QProcess session;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets a copy of the test's whole environment, XDG_CONFIG_HOME included, so a folder
    // set by the caller before run is the one the session uses.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    session.setProcessEnvironment(env);
    session.start(path, {});
    Ended ended;
    // Longer than a pipe's watchdog waits: a session held by a pipe is let
    // go and ends, and the test says why.
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(
        odd_paths::kPipeBound + std::chrono::seconds(25));
    // The bound is the pipe watchdog's wait plus 25 seconds, in milliseconds. A session held by a
    // pipe is let go by its watchdog before this wait gives up.
    ended.finished = session.waitForFinished(static_cast<int>(bound.count()));
    if (!ended.finished) {
        // After a kill, the second wait lets the process end, so its status and its buffered
        // output can still be read.
        session.kill();
        session.waitForFinished();
    }
    // A crashed or killed session gets -1, so expectEnded's check for 0 fails instead of reading a
    // stale code.
    ended.exitCode = session.exitStatus() == QProcess::NormalExit ? session.exitCode() : -1;
    ended.said =
        QString::fromUtf8(session.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ended.errors = session.readAllStandardError().toStdString();
    return ended;
}

namespace {

odd_settings::SettingsFile settingsFile(Which which, const QString& program) {
    switch (which) {
    case Which::ProgramSettings:
        return odd_settings::programSettings(program);
    case Which::DialogState:
        return odd_settings::dialogSettings();
    case Which::DialogLock:
        // DialogLock, and any value outside the enum, falls through to the lock file below.
        break;
    }
    return odd_settings::dialogLock();
}

// Where each settings file is, relative to the user's configuration folder,
// and what its writer always puts in it.
QString relativeName(Which which, const QString& program) {
    return which == Which::ProgramSettings ? QStringLiteral("Tessmark/") + program + ".conf"
                                           : QStringLiteral("QtProject.conf");
}

QByteArray keptThere(Which which) {
    return which == Which::ProgramSettings ? QByteArray("ShowWarning=")
                                           : QByteArray("[FileDialog]");
}

// The plain file's bytes; "no plain file" when it is none.
QByteArray plainBytes(const QString& path) {
    QFile file(path);
    // QFileInfo::isFile follows a link, so the isSymLink test is what keeps a link to a file from
    // counting as plain.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return "no plain file";
    return file.readAll();
}

bool isPlainHolding(const QString& path, const QByteArray& part) {
    return plainBytes(path).contains(part);
}

void expectEnded(const Ended& ended, const QStringList& said) {
    EXPECT_TRUE(ended.finished) << "the session did not end";
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_EQ(ended.said, said) << ended.errors;
}

} // namespace

std::vector<Row> rows() {
    std::vector<Row> all;
    // This gives three files times every odd row. For the lock file only, rows whose name starts
    // with "aLink" are skipped.
    for (const Which which : {Which::ProgramSettings, Which::DialogState, Which::DialogLock})
        for (const odd_settings::Row& odd : odd_settings::rows())
            if (which != Which::DialogLock || !std::string_view(odd.odd.name).starts_with("aLink"))
                all.push_back({which, odd});
    return all;
}

void expectKept(const QString& program, const QString& path, const Row& row,
                const QStringList& said) {
    QStringList plain;
    // The files other than the row's are made plain. For DialogLock, both settings files are
    // plain.
    for (const Which which : {Which::ProgramSettings, Which::DialogState})
        if (which != row.which) plain << relativeName(which, program);
    odd_settings::OddSettings odd(program, row.odd, settingsFile(row.which, program), plain);
    const Ended ended = run(path);
    expectEnded(ended, said);
    odd.expectKept();
    odd.expectNamedOnceIn(ended.errors);
    const QDir folder(odd.folder());
    if (row.which != Which::ProgramSettings)
        EXPECT_TRUE(isPlainHolding(folder.filePath(relativeName(Which::ProgramSettings, program)),
                                   keptThere(Which::ProgramSettings)))
            << "the program's settings were not saved";
    if (row.which == Which::ProgramSettings)
        EXPECT_TRUE(isPlainHolding(folder.filePath(relativeName(Which::DialogState, program)),
                                   keptThere(Which::DialogState)))
            << "the dialogs' state was not saved";
    // An empty result means the state file exists and is plain but holds nothing. An absent file
    // gives "no plain file" and fails this check.
    if (row.which == Which::DialogLock)
        EXPECT_EQ(plainBytes(folder.filePath(relativeName(Which::DialogState, program))),
                  QByteArray())
            << "the dialogs' state was written past its lock";
}

void expectBothUsed(const QString& program, const QString& path, const QStringList& said) {
    const QTemporaryDir folder;
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    // The second session starts with the files the first one wrote, so reading them back is
    // checked as well as writing them.
    for (int i = 0; i < 2; ++i) {
        const Ended ended = run(path);
        expectEnded(ended, said);
        EXPECT_EQ(ended.errors.find("not a plain file"), std::string::npos) << ended.errors;
        for (const Which which : {Which::ProgramSettings, Which::DialogState})
            EXPECT_TRUE(isPlainHolding(QDir(folder.path()).filePath(relativeName(which, program)),
                                       keptThere(which)))
                << relativeName(which, program).toStdString() << ", session " << i + 1;
    }
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
}

} // namespace session_run
