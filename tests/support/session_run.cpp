#include "tests/support/session_run.h"

#include "tests/support/odd_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>

namespace session_run {

Ended run(const QString& path) {
    QProcess session;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    session.setProcessEnvironment(env);
    session.start(path, {});
    Ended ended;
    // Longer than a pipe's watchdog waits: a session held by a pipe is let
    // go and ends, and the test says why.
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(
        odd_paths::kPipeBound + std::chrono::seconds(25));
    ended.finished = session.waitForFinished(static_cast<int>(bound.count()));
    if (!ended.finished) {
        session.kill();
        session.waitForFinished();
    }
    ended.exitCode = session.exitStatus() == QProcess::NormalExit ? session.exitCode() : -1;
    ended.said =
        QString::fromUtf8(session.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ended.errors = session.readAllStandardError().toStdString();
    return ended;
}

namespace {

odd_settings::SettingsFile settingsFile(Which which, const QString& program) {
    return which == Which::ProgramSettings ? odd_settings::programSettings(program)
                                           : odd_settings::dialogSettings();
}

// Where each file is, relative to the user's configuration folder, and what
// its writer always puts in it.
QString relativeName(Which which, const QString& program) {
    return which == Which::ProgramSettings ? QStringLiteral("Tessmark/") + program + ".conf"
                                           : QStringLiteral("QtProject.conf");
}

QByteArray keptThere(Which which) {
    return which == Which::ProgramSettings ? QByteArray("ShowWarning=")
                                           : QByteArray("[FileDialog]");
}

bool isPlainHolding(const QString& path, const QByteArray& part) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll().contains(part);
}

void expectEnded(const Ended& ended, const QStringList& said) {
    EXPECT_TRUE(ended.finished) << "the session did not end";
    EXPECT_EQ(ended.exitCode, 0) << ended.errors;
    EXPECT_EQ(ended.said, said) << ended.errors;
}

} // namespace

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Which which : {Which::ProgramSettings, Which::DialogState})
        for (const odd_settings::Row& odd : odd_settings::rows())
            all.push_back({which, odd});
    return all;
}

void expectKept(const QString& program, const QString& path, const Row& row,
                const QStringList& said) {
    const Which other =
        row.which == Which::ProgramSettings ? Which::DialogState : Which::ProgramSettings;
    odd_settings::OddSettings odd(program, row.odd, settingsFile(row.which, program),
                                  {relativeName(other, program)});
    const Ended ended = run(path);
    expectEnded(ended, said);
    odd.expectKept();
    odd.expectNamedOnceIn(ended.errors);
    EXPECT_TRUE(
        isPlainHolding(QDir(odd.folder()).filePath(relativeName(other, program)), keptThere(other)))
        << "the plain file beside it was not used";
}

void expectBothUsed(const QString& program, const QString& path, const QStringList& said) {
    const QTemporaryDir folder;
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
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
