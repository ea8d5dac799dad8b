#pragma once
// Close All while one window refuses to close, the same in both programs and
// from each menu that offers it: every time, the window asks once, stays, and
// keeps the Window items on.

#include "platform/ui/scripted_responder.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QMdiArea>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One Close All the user picks, named by the menu it comes from.
struct CloseAllRound {
    std::string name;
    QAction* item;
};

// How the window refuses: what it asks, and the answers that keep it, queued
// afresh before each Close All.
struct CloseAllRefusal {
    QStringList questions;
    std::function<void(ui::ScriptedResponder&)> answer;
};

// A window with unsaved changes whose "Save changes?" is answered Cancel.
inline CloseAllRefusal saveChangesCancelled() {
    return {{QStringLiteral("Save changes?")},
            [](ui::ScriptedResponder& responder) { responder.queueAnswer(ui::Answer::Cancel); }};
}

// Runs the rounds in order: Close All from the round's item and the deferred
// deletions; then the questions were asked once with every answer used, each
// of `windowItems` is still on, and `expectKept` (given the round's name)
// checks what stayed. False after a fatal failure, so that the test stops
// before it reaches a window that is gone.
inline bool closeAllRefused(ui::ScriptedResponder& responder,
                            const std::vector<CloseAllRound>& rounds,
                            const CloseAllRefusal& refusal, const QList<QAction*>& windowItems,
                            const std::function<void(const std::string&)>& expectKept) {
    for (const CloseAllRound& round : rounds) {
        responder.clear();
        refusal.answer(responder);
        round.item->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder.messageTexts(), refusal.questions) << round.name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << round.name;
        for (const QAction* a : windowItems)
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString() << " after " << round.name;
        expectKept(round.name);
        if (::testing::Test::HasFatalFailure()) return false;
    }
    return true;
}

// The Close All that ends the rounds, each of the window's questions answered
// No: asked once, no window left in `area`, and every Window item off.
inline void closeAllAnsweredNo(ui::ScriptedResponder& responder, QAction* item,
                               const QStringList& questions, const QMdiArea* area,
                               const QList<QAction*>& windowItems) {
    responder.clear();
    for (qsizetype k = 0; k < questions.size(); ++k)
        responder.queueAnswer(ui::Answer::No);
    item->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(responder.messageTexts(), questions);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    for (const QAction* a : windowItems)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString() << " with no window left";
}
