#pragma once
// Qt's file dialog keeps its own state (the folders visited, the last one,
// the view) in "QtProject.conf" in the user's configuration folder, through
// QSettings: it reads the file when the dialog is made and when it is first
// shown, and replaces it when the dialog goes. A named pipe there would hold
// the window until someone writes to it; a folder, a device node or a socket
// would be opened or replaced.

#include <QString>

namespace ui {

// While one lives and that file is no plain file (directly or through links,
// or a loop of links), or its lock file is something else than a plain file,
// the dialogs made meanwhile start from their defaults and write nothing:
// Qt's settings of the user are looked for in a place that cannot hold a
// file, so the file is never opened nor replaced. One line on standard error,
// once per run, names the file. Otherwise nothing changes. GUI thread only.
class DialogStateFile {
  public:
    DialogStateFile();
    ~DialogStateFile();
    DialogStateFile(const DialogStateFile&) = delete;
    DialogStateFile& operator=(const DialogStateFile&) = delete;

    // Where Qt's file dialog keeps its state.
    static QString fileName();

  private:
    bool moved_ = false;
};

} // namespace ui
