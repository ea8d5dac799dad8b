/*
 * Turns a program's settings file, or the state file of Qt's file dialogs or its lock, into an odd
 * node inside a throwaway folder that stands in for the user's configuration folder. The
 * OddSettings constructor points XDG_CONFIG_HOME and QSettings' user paths at that folder, asks
 * the SettingsFile for its path only afterwards, and makes any plain files. It then builds the
 * node, takes snapshots of the file, the node and the whole folder, starts a pipe watchdog where
 * needed and begins capturing standard error. expectNamedOnce and expectKept compare against those
 * snapshots; the destructor ends the capture and restores the environment.
 */
#include "tests/support/odd_settings.h"

#include "platform/ui/app_settings.h"
#include "platform/ui/dialog_state_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace odd_settings {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

void link(const QString& to, const QString& at) {
    if (::symlink(native(to).constData(), native(at).constData()) != 0)
        ADD_FAILURE() << "symlink " << at.toStdString() << ": " << std::strerror(errno);
}

odd_paths::OddPath folder(const char* name, bool linked) {
    odd_paths::OddPath odd;
    odd.name = name;
    // Folders and loops can always be made, so cannotMake never gives a reason.
    odd.cannotMake = [] { return std::string(); };
    odd.make = [linked](const QString& target) {
        // A linked folder is a real folder at nodeBeside's path with a relative link at target;
        // unlike odd_paths' kinds, nothing at target is removed first.
        const QString node = linked ? odd_paths::nodeBeside(target) : target;
        QDir().mkpath(node);
        if (linked) link(QFileInfo(node).fileName(), target);
        return node;
    };
    return odd;
}

odd_paths::OddPath loop() {
    odd_paths::OddPath odd;
    odd.name = "aLinkToItself";
    odd.cannotMake = [] { return std::string(); };
    odd.make = [](const QString& target) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The link holds its own file name, so resolving it leads back to itself and opening it
        // fails with too many levels of links; the link itself is returned as the node.
        link(QFileInfo(target).fileName(), target);
        return target;
    };
    return odd;
}

const char* kindOf(std::string_view name) {
    // The word depends only on the name's ending, so "aLinkToAPipe" reads like "aPipe", as what
    // the link leads to; any other name falls to "a folder".
    if (name.ends_with("Pipe")) return "a named pipe";
    if (name.ends_with("DeviceNode")) return "a device node";
    if (name.ends_with("Socket")) return "a socket";
    return "a folder";
}

// Where QSettings looks for the user's settings, in either format.
void setQSettingsFolder(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Everything under `folder`, links not followed.
QStringList everything(const QString& folder) {
    QStringList names;
    // Hidden and System let dot files, pipes, sockets and device nodes show up. Links are not
    // followed, so a linked folder or a loop is listed once and not descended into.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    // Sorted, so two listings taken at different times compare equal whatever order the iterator
    // gives.
    names.sort();
    return names;
}

} // namespace

const std::vector<Row>& rows() {
    // Built once by a lambda called on the spot: the six odd_paths kinds with words from kindOf,
    // then two folders and the loop, nine rows in that order.
    static const std::vector<Row> all = [] {
        std::vector<Row> r;
        for (const odd_paths::OddPath& odd : odd_paths::oddPaths())
            r.push_back({odd, kindOf(odd.name)});
        r.push_back({folder("aFolder", false), "a folder"});
        r.push_back({folder("aLinkToAFolder", true), "a folder"});
        r.push_back({loop(), "a loop of links"});
        return r;
    }();
    return all;
}

SettingsFile programSettings(const QString& program) {
    // The path is asked for only when called, so it follows XDG_CONFIG_HOME as the constructor has
    // set it.
    return {[program] { return ui::AppSettings::fileName(program); }, "settings file",
            "the defaults are used and no settings are saved"};
}

SettingsFile dialogSettings() {
    return {&ui::DialogStateFile::fileName, "file dialog settings file",
            "the file dialogs start from their defaults and save nothing"};
}

SettingsFile dialogLock() {
    return {[] { return ui::DialogStateFile::fileName() + QStringLiteral(".lock"); },
            "file dialog settings lock file",
            "the file dialogs start from their defaults and save nothing"};
}

OddSettings::OddSettings(const QString& program, const Row& row)
    : OddSettings(program, row, programSettings(program)) {}

OddSettings::OddSettings(const QString& program, const Row& row, const SettingsFile& file,
                         const QStringList& plain)
    : program_(program), row_(row), which_(file) {
    // Both whether the variable was set and its value are kept, so the destructor can tell an
    // empty value from none at all.
    hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", native(dir_.path()));
    setQSettingsFolder(dir_.path());
    // Asked only after the environment and QSettings point at dir_, so the path falls inside it,
    // as the next check expects.
    file_ = which_.path();
    EXPECT_TRUE(file_.startsWith(dir_.path() + QLatin1Char('/'))) << file_.toStdString();
    for (const QString& name : plain) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    // The plain files exist before the node, so the node's snapshot and the folder listing include
    // them.
    node_ = row.odd.make(file_);
    fileBefore_ = odd_paths::nodeOnDisk(file_);
    nodeBefore_ = odd_paths::nodeOnDisk(node_);
    folderBefore_ = everything(dir_.path());
    if (row.odd.pipe) watchdog_ = std::make_unique<odd_paths::PipeWatchdog>(node_);
    // Started last, so nothing the set-up printed counts; capturing_ makes sure GetCapturedStderr
    // is called only once for this capture.
    testing::internal::CaptureStderr();
    capturing_ = true;
}

OddSettings::~OddSettings() {
    // Ends a capture still running and drops its text.
    stderrText();
    if (watchdog_) watchdog_->stop();
    if (hadConfigHome_) {
        qputenv("XDG_CONFIG_HOME", oldConfigHome_);
        // The test program's set-up keeps QSettings where XDG_CONFIG_HOME leads.
        setQSettingsFolder(QFile::decodeName(oldConfigHome_));
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

std::string OddSettings::expectedLine() const {
    // Example: program "p", file "/t/p.conf", kind "a socket" gives: p: settings file "/t/p.conf"
    // is a socket, not a plain file: the defaults are used and no settings are saved.
    return program_.toStdString() + ": " + which_.what + " \"" + file_.toStdString() + "\" is " +
           row_.kind + ", not a plain file: " + which_.outcome + "\n";
}

std::string OddSettings::stderrText() {
    if (!capturing_) return {};
    capturing_ = false;
    return testing::internal::GetCapturedStderr();
}

void OddSettings::expectNamedOnce() {
    expectNamedOnceIn(stderrText());
}

void OddSettings::expectNamedOnceIn(const std::string& text) const {
    const auto count = [&text](const std::string& part) {
        std::size_t n = 0;
        // The search resumes one character past each hit, so overlapping matches count too.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    // The bare path must appear once as well, so a second line naming the file in other words
    // fails the test even when the expected line appears once.
    EXPECT_EQ(count(file_.toStdString()), 1u) << text;
    EXPECT_EQ(count(expectedLine()), 1u) << text;
}

void OddSettings::expectKept() {
    // Stopped first, so a command still blocked on the pipe is released before the disk is
    // compared; true means it had to be released.
    if (watchdog_) EXPECT_FALSE(watchdog_->stop()) << "a command waited on the pipe";
    EXPECT_EQ(odd_paths::nodeOnDisk(file_), fileBefore_) << "the settings file was replaced";
    EXPECT_EQ(odd_paths::nodeOnDisk(node_), nodeBefore_) << "the node was replaced";
    // Any lock, temporary file or other new entry beside the node shows up as a difference in the
    // listing.
    EXPECT_EQ(everything(dir_.path()), folderBefore_) << "something was written beside it";
}

} // namespace odd_settings
