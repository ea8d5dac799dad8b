#pragma once
// A settings file that is no plain file: the user's configuration folder
// moved to a fresh folder of the test's own for the helper's life (where
// XDG_CONFIG_HOME leads, and where QSettings looks for the user's settings,
// so that a program reading its settings through a plain QSettings meets the
// node too), the settings file there made into the node of a row (a named
// pipe watched so that a program waiting on it fails the test instead of
// hanging it), and standard error captured. Afterwards the node must be there
// as it was made, nothing else beside it, and one line on standard error
// naming the file.

#include "tests/support/odd_paths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace odd_settings {

// One kind of settings file: how it is made, and the word for it that the
// programs' line on standard error uses.
struct Row {
    odd_paths::OddPath odd;
    const char* kind;
    friend void PrintTo(const Row& row, std::ostream* os) { *os << row.odd.name; }
};

// A pipe, a device node, a socket and a folder, each directly and through a
// link; and a link that leads back to itself.
const std::vector<Row>& rows();

// A settings file of the user's configuration folder, and the words of the
// line that names it when it is no plain file.
struct SettingsFile {
    std::function<QString()> path; // asked once the folder is the test's
    std::string what;
    std::string outcome;
};
// A program's own settings ("Tessmark/PROGRAM.conf").
SettingsFile programSettings(const QString& program);
// The state of Qt's file dialogs ("QtProject.conf").
SettingsFile dialogSettings();
// The lock file QSettings takes beside the state of Qt's file dialogs.
SettingsFile dialogLock();

class OddSettings {
  public:
    // `program`'s settings file ("Lintara", "Serevo") made as `row` gives.
    OddSettings(const QString& program, const Row& row);
    // `file`, named by `program`, made as `row` gives; the files `plain`
    // (relative to the folder) made beside it first, plain and empty.
    OddSettings(const QString& program, const Row& row, const SettingsFile& file,
                const QStringList& plain = {});
    ~OddSettings();
    OddSettings(const OddSettings&) = delete;
    OddSettings& operator=(const OddSettings&) = delete;

    QString file() const { return file_; }
    // The folder that stands for the user's configuration folder.
    QString folder() const { return dir_.path(); }
    // The line the programs write on standard error for this file.
    std::string expectedLine() const;
    // Standard error since the helper was made; the capture ends.
    std::string stderrText();
    // Standard error named the file once, in the programs' line; the capture
    // ends.
    void expectNamedOnce();
    // `text` (another process's standard error) names the file once, in the
    // programs' line.
    void expectNamedOnceIn(const std::string& text) const;
    // Nothing waited on a pipe; the node and any link to it are as they were
    // made, and the folder holds nothing else (no lock, no new file).
    void expectKept();

  private:
    QString program_;
    const Row& row_;
    SettingsFile which_;
    QTemporaryDir dir_;
    QByteArray oldConfigHome_;
    bool hadConfigHome_ = false;
    QString file_;
    QString node_;
    odd_paths::NodeOnDisk fileBefore_;
    odd_paths::NodeOnDisk nodeBefore_;
    QStringList folderBefore_;
    std::unique_ptr<odd_paths::PipeWatchdog> watchdog_;
    bool capturing_ = false;
};

// A row's test name.
template <class Info> std::string rowName(const Info& info) {
    return info.param.odd.name;
}

} // namespace odd_settings
