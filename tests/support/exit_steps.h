#pragma once
// Ending a program while one window holds unsaved changes, the same in both
// programs: the user answers the window's question with Cancel twice in a row,
// then with No.

#include "platform/ui/scripted_responder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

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

// Runs `steps` inside the program's event loop, as a user's Exit runs there.
// True when the loop goes on after them: a loop told to end returns at once,
// a nested one too, so the probe below finds a quit honoured meanwhile.
inline bool loopGoesOnAfter(const std::function<void()>& steps) {
    bool goesOn = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        steps();
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
        goesOn = probe.exec() == 1;
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    return goesOn;
}

// Runs `steps` inside the program's event loop; true when the program then
// ends by itself. The bound only keeps a loop that never ends from hanging
// the test.
inline bool loopEndsAfter(const std::function<void()>& steps) {
    bool ended = true;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&ended] {
        ended = false;
        QCoreApplication::exit(0);
    });
    bound.start(120'000);
    QTimer::singleShot(0, QCoreApplication::instance(), steps);
    QCoreApplication::exec();
    return ended;
}

// cancelTwiceThenNo's rounds with a quit request (what the desktop sends when
// the session ends) arriving while each question is open, run inside the
// program's event loop: each Cancel keeps the loop running and every window,
// and the No ends the program as the Exit would.
inline bool
quitWhileAskedCancelTwiceThenNo(ui::ScriptedResponder& responder, const std::function<void()>& exit,
                                const std::function<void(const std::string&)>& expectKept) {
    const auto quit = [] { QCoreApplication::quit(); };
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "Cancel " + std::to_string(round) + " with a quit request";
        responder.clear();
        responder.queueAnswer(ui::Answer::Cancel, quit);
        EXPECT_TRUE(loopGoesOnAfter(exit)) << name;
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        expectKept(name);
        if (::testing::Test::HasFatalFailure()) return false;
    }
    responder.clear();
    responder.queueAnswer(ui::Answer::No, quit);
    EXPECT_TRUE(loopEndsAfter(exit)) << "No with a quit request";
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    return true;
}

// A quit request while one window asks its own close question (its close box,
// Close All), run inside the program's event loop: `ask` makes the window ask
// and `keep` is the answer that keeps it. Twice in a row the question is
// asked once, the window stays (`expectKept`) and the program goes on. Then a
// quit request alone still ends the program: its Exit asks what is left, each
// question answered No (`lastQuestions`).
inline void quitWhileOneWindowAsks(ui::ScriptedResponder& responder, const QString& question,
                                   ui::Answer keep, const std::function<void()>& ask,
                                   const std::function<void(const std::string&)>& expectKept,
                                   const QStringList& lastQuestions) {
    const auto quit = [] { QCoreApplication::quit(); };
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "question " + std::to_string(round) + " with a quit request";
        responder.clear();
        responder.queueAnswer(keep, quit);
        EXPECT_TRUE(loopGoesOnAfter(ask)) << name;
        EXPECT_EQ(responder.messageTexts(), QStringList{question}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        expectKept(name);
        if (::testing::Test::HasFatalFailure()) return;
    }
    responder.clear();
    for (qsizetype k = 0; k < lastQuestions.size(); ++k)
        responder.queueAnswer(ui::Answer::No);
    EXPECT_TRUE(loopEndsAfter(quit)) << "a quit request after the questions";
    EXPECT_EQ(responder.messageTexts(), lastQuestions);
}
