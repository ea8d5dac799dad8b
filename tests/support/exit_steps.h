#pragma once
// Ending a program while one window holds unsaved changes, the same in both
// programs: the user answers the window's question with Cancel twice in a row,
// then with No.

#include "platform/ui/scripted_responder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// One way of ending the program, by its name for the test's name; `way` is
// the test's own enumeration of them.
struct ExitPath {
    const char* name;
    int way;
};

inline void PrintTo(const ExitPath& p, std::ostream* os) {
    *os << p.name;
}

// Each Cancel is asked once and keeps every window (`expectKept`, given the
// round's name); the No that follows is asked once. `exit` ends the program
// the test's way and runs the deferred deletions. False when a window was
// lost, so that the test stops before it reaches one that is gone.
inline bool cancelTwiceThenNo(ui::ScriptedResponder& responder, const std::function<void()>& exit,
                              const std::function<void(const std::string&)>& expectKept) {
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "Cancel " + std::to_string(round);
        responder.clear();
        responder.queueAnswer(ui::Answer::Cancel);
        exit();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        expectKept(name);
        if (::testing::Test::HasFatalFailure()) return false;
    }
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    exit();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    return true;
}
