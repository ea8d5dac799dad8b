/*
 * Describes each reader of a window as a ReadingWindow and runs it against odd paths. expertMode
 * and memoryPanel build readers that queue the scripted dialog answers and trigger an Open action.
 * expectRefusedReadsKeepAll makes the node and takes a baseline: the window's shown state, its
 * changed mark, the adapter's frame count and the node on disk. It then runs the reader twice and
 * checks each round against that baseline.
 */
#include "tests/support/open_faults.h"

#include "platform/ui/scripted_responder.h"
#include "tests/support/save_faults.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "tests/ui/qt_print.h"

#include <memory>
#include <optional>

namespace open_faults {

QString notPlain(const QString& file) {
    // Only the file's name appears in the message, not its folder.
    return QStringLiteral("Cannot open \"%1\": not a plain file").arg(QFileInfo(file).fileName());
}

ReadingWindow expertMode(ui::ScriptedResponder& responder, QWidget* form, QAction* open,
                         std::function<bool()> changed) {
    ReadingWindow r;
    r.window = form;
    r.read = [&responder, open](const QString& file) {
        // Queued in the order the command asks: the "Save changes?" question, then the open
        // dialog.
        responder.queueAnswer(ui::Answer::No);
        responder.queueFile(file);
        open->trigger();
    };
    r.messages = [](const QString& file) {
        return QStringList{QStringLiteral("Save changes?"), notPlain(file)};
    };
    r.changed = std::move(changed);
    return r;
}

ReadingWindow memoryPanel(ui::ScriptedResponder& responder, QWidget* panel, QAction* open,
                          int filterIndex, bool smallMem) {
    ReadingWindow r;
    r.window = panel;
    r.read = [&responder, open, filterIndex](const QString& file) {
        // The open dialog is answered with both the file and a filter; memory panels ask no
        // question, and changed stays empty, so their mark is not checked.
        responder.queueFile(file, filterIndex);
        open->trigger();
    };
    r.messages = [smallMem](const QString& file) {
        return QStringList{smallMem ? QStringLiteral("Failed to open or create file")
                                    : notPlain(file)};
    };
    return r;
}

void expectRefusedReadsKeepAll(ui::ScriptedResponder& responder, const ReadingWindow& reader,
                               const odd_paths::OddPath& odd, const QString& file) {
    ASSERT_NE(reader.window, nullptr);
    const QPointer<QWidget> window(reader.window);
    const QString node = odd.make(file);
    // Carries out pending deferred deletions first, so the baseline does not include widgets that
    // are about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList shown = save_faults::shownState(window);
    // changed and frames are read only where the reader supplies them; empty means that check is
    // skipped.
    const std::optional<bool> changed =
        reader.changed ? std::optional<bool>(reader.changed()) : std::nullopt;
    const std::size_t frames = reader.frames ? reader.frames() : 0;
    const odd_paths::NodeOnDisk before = odd_paths::nodeOnDisk(file);
    const QStringList messages = reader.messages(file);
    // Two rounds against the same baseline: the second shows that the first left nothing behind
    // that changes the result.
    for (const int round : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "read " << round);
        responder.clear();
        {
            // A reader that waits on the pipe gets its other end, late.
            std::unique_ptr<odd_paths::PipeWatchdog> watchdog;
            // A watchdog is made for each read and stopped right after it, so a reader blocked on
            // the pipe is released and fails its own round.
            if (odd.pipe) watchdog = std::make_unique<odd_paths::PipeWatchdog>(node);
            reader.read(file);
            if (watchdog) {
                EXPECT_FALSE(watchdog->stop()) << "the reader waited on the pipe";
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exact and in order: no missing or extra messages; leftover answers and unexpected
        // prompts fail on the next lines.
        EXPECT_EQ(responder.messageTexts(), messages);
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.unexpected(), QStringList());
        // Fatal, because the remaining checks read the window.
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(save_faults::changes(shown, save_faults::shownState(window)), QStringList());
        if (changed) {
            EXPECT_EQ(reader.changed(), *changed);
        }
        if (reader.frames) {
            EXPECT_EQ(reader.frames(), frames);
        }
        EXPECT_EQ(odd_paths::nodeOnDisk(file), before);
    }
}

} // namespace open_faults
