#pragma once
// The ways of closing an expert window while its message editor is open, the
// same in both programs: each ending of the program, and the expert window's
// own close box, Close and Close All. Beside the expert window one other panel
// is open, the last.

#include <QByteArray>
#include <QFile>
#include <QString>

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

inline constexpr EditorExitPath kEditorExitPaths[] = {
    {"the main window's File > Exit", EditorExitWay::MainExit, true, true},
    {"the main window's close box", EditorExitWay::MainCloseBox, true, true},
    {"the expert window's File > Exit", EditorExitWay::ExpertExit, true, true},
    {"the other panel's File > Exit", EditorExitWay::PanelExit, true, true},
    {"the expert window's close box", EditorExitWay::ExpertCloseBox, false, true},
    {"the expert window's File > Close", EditorExitWay::ExpertClose, false, true},
    // Close All closes the other panel, opened last, before it asks.
    {"the expert window's File > Close All", EditorExitWay::ExpertCloseAll, false, false}};

constexpr const EditorExitPath& pathOf(EditorExitWay way) {
    for (const EditorExitPath& p : kEditorExitPaths)
        if (p.way == way) return p;
    return kEditorExitPaths[0];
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
