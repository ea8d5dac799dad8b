#pragma once
// The ways of closing an expert window while its message editor is open, the
// same in both programs: each ending of the program, and the expert window's
// own close box, Close and Close All. Beside the expert window one other panel
// is open, the last.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

enum class EditorExitWay {
    MainExit,
    MainCloseBox,
    ExpertExit,
    PanelExit, // the other panel's File > Exit
    ExpertCloseBox,
    ExpertClose,
    ExpertCloseAll
};

struct EditorExitPath {
    const char* name;
    EditorExitWay way;
    bool endsProgram; // else the program goes on without the expert window
    bool panelStays;  // the other panel is still open when the expert window refuses
};

inline void PrintTo(const EditorExitPath& p, std::ostream* os) {
    *os << p.name;
}

inline auto editorExitPaths() {
    using W = EditorExitWay;
    return ::testing::Values(
        EditorExitPath{"the main window's File > Exit", W::MainExit, true, true},
        EditorExitPath{"the main window's close box", W::MainCloseBox, true, true},
        EditorExitPath{"the expert window's File > Exit", W::ExpertExit, true, true},
        EditorExitPath{"the other panel's File > Exit", W::PanelExit, true, true},
        EditorExitPath{"the expert window's close box", W::ExpertCloseBox, false, true},
        EditorExitPath{"the expert window's File > Close", W::ExpertClose, false, true},
        // Close All closes the other panel, opened last, before it asks.
        EditorExitPath{"the expert window's File > Close All", W::ExpertCloseAll, false, false});
}

// What the user types into the editor: the notes, then digits into the byte
// cells from the first; what the message's data then reads.
struct EditorEdit {
    const char* notes;
    const char* digits;
    const char* data;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
