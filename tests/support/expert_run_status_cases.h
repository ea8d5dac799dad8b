#pragma once
// What Send Message, Send Sequence and Send Continuously leave on the status
// bar, the same in both programs: the command's own outcome, never an earlier
// command's. Message 2's reply cut to nothing, dropped, or the adapter gone
// after its frame: the bar shows the failed transfer whether the Send All
// before went through or failed, the run stops at message 2 and the button
// reads "Send Continuously" again. A whole run after a Send All that failed
// shows its success. A run that sends nothing (its sequence names only an
// empty message) empties the bar. Each twice. A send command clicked while
// another is under way (a continuous run between its passes, ending after a
// Stop or not; a run's transport message box) is refused: nothing more goes
// out and the running command ends on its own outcome. A run whose first
// message fails shows no earlier run's "Done" beside its failure. Written
// once; each program instantiates the cases with its fixture P, which gives:
//   void prepareMessages()  message 1 with a pause after it, message 2, the
//                           sequence 01,02; nothing sent yet
//   std::vector<uint8_t> frameOf(int m)   message m's frame on the wire
//   std::vector<std::vector<uint8_t>> messageFrames()   those in the log
//   void selectMessage(int m)   makes message m the one Send Message sends
//   QPushButton* sendOneButton(), sendAllButton(), sequenceButton(),
//                continuousButton()
//   std::function<void(uint32_t)>& pauseHook()   runs at every pause
//   QString shownMessage(), successShown(), failureShown()
//   QString progress()   the progress text beside the Send buttons
//   static QString progressAfterFirstFails(Command c, const QString& before)
//                        what it shows once command c failed at its first
//                        message, `before` having shown before it
//   void typeSequence(const QStringList& cells)
// and the fixture's `adapter`, `responder`, settle() and click().

#include "platform/ui/dialogs_seam.h"
#include "tests/emulator/adapter.h"
#include "tests/emulator/emulated_device.h"
#include "tests/ui/qt_print.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace expert_run_status {

enum class Command { SendMessage, SendAll, SendSequence, SendContinuously };

struct Named {
    Command command;
    const char* name;
};

inline const Named kCommands[] = {{Command::SendMessage, "Send Message (message 2)"},
                                  {Command::SendSequence, "Send Sequence"},
                                  {Command::SendContinuously, "Send Continuously"}};

// The runs: the commands that write the progress text.
inline const Named kRuns[] = {{Command::SendAll, "Send All"},
                              {Command::SendSequence, "Send Sequence"},
                              {Command::SendContinuously, "Send Continuously"}};

// Every send command, as the user clicks it while another runs.
inline const Named kClicks[] = {{Command::SendContinuously, "Send Continuously"},
                                {Command::SendSequence, "Send Sequence"},
                                {Command::SendAll, "Send All"},
                                {Command::SendMessage, "Send Message"}};

// Each fault hits the next reply or frame it applies to.
inline const struct {
    const char* name;
    void (*arm)(emu::Adapter&);
    int boxes; // the transport's message boxes it brings
    bool gone; // the adapter is unplugged afterwards
} kFaults[] = {
    {"reply cut to nothing", [](emu::Adapter& a) { a.cutNextReply(0); }, 0, false},
    {"reply dropped", [](emu::Adapter& a) { a.dropNextReply(); }, 1, false},
    {"adapter unplugged after the frame", [](emu::Adapter& a) { a.detachAfterNextFrame(); }, 1,
     true},
};

} // namespace expert_run_status

template <typename P> class ExpertRunStatus : public P {
  protected:
    using Command = expert_run_status::Command;

    QPushButton* button(Command c) {
        switch (c) {
        case Command::SendMessage:
            return this->sendOneButton();
        case Command::SendAll:
            return this->sendAllButton();
        case Command::SendSequence:
            return this->sequenceButton();
        case Command::SendContinuously:
            break;
        }
        return this->continuousButton();
    }

    // Send All over both messages; with `fails`, message 1's reply comes
    // back empty and the run ends there.
    void sendAllBefore(bool fails) {
        this->adapter->clearLog();
        if (fails) this->adapter->cutNextReply(0);
        this->click(this->sendAllButton());
        this->adapter->clearFaults();
        ASSERT_EQ(this->shownMessage(), fails ? this->failureShown() : this->successShown());
        ASSERT_EQ(this->messageFrames().size(), fails ? 1u : 2u);
        this->adapter->clearLog();
        this->responder.clear();
    }

    // The command, with message 2 as the one Send Message sends.
    void run(Command c) {
        if (c == Command::SendMessage) this->selectMessage(2);
        this->click(button(c));
    }

    // The frames of message 2 alone (Send Message) or of messages 1 and 2.
    std::vector<std::vector<uint8_t>> framesUpTo2(Command c) {
        if (c == Command::SendMessage) return {this->frameOf(2)};
        return {this->frameOf(1), this->frameOf(2)};
    }

    // A continuous run started from here on stops at its first pause (its
    // pass still runs whole).
    void stopRunsAtTheirFirstPause() {
        this->pauseHook() = [this](uint32_t) {
            if (this->continuousButton()->text() != "Send Continuously")
                this->click(this->continuousButton());
        };
    }

    void plugBackIfGone(bool gone) {
        if (!gone) return;
        this->settle();
        emu::plug(this->adapter);
        this->settle();
    }
};

TYPED_TEST_SUITE_P(ExpertRunStatus);

TYPED_TEST_P(ExpertRunStatus, AFailureShowsItselfOverTheSendAllBefore) {
    using namespace expert_run_status;
    this->prepareMessages();
    for (const auto& command : kCommands)
        for (const auto& fault : kFaults)
            for (const bool sendAllFailed : {false, true})
                for (int round = 0; round < 2; ++round) {
                    SCOPED_TRACE(std::string(command.name) + ", " + fault.name +
                                 (sendAllFailed ? ", after a Send All that failed"
                                                : ", after a Send All that went through") +
                                 (round ? ", again" : ""));
                    this->sendAllBefore(sendAllFailed);
                    if (this->HasFatalFailure()) return;
                    fault.arm(*this->adapter);
                    // Message 2 is hit: a run sends message 1 first.
                    if (command.command != Command::SendMessage) this->adapter->delayFaults(1);
                    this->run(command.command);
                    EXPECT_EQ(this->shownMessage(), this->failureShown());
                    // The run stopped at message 2: nothing after it, no second pass.
                    EXPECT_EQ(this->messageFrames(), this->framesUpTo2(command.command));
                    EXPECT_EQ(this->responder.messageTexts().size(), std::size_t(fault.boxes));
                    EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
                    this->adapter->clearFaults();
                    this->plugBackIfGone(fault.gone);
                }
}

TYPED_TEST_P(ExpertRunStatus, AWholeRunShowsItsSuccessOverTheFailedSendAllBefore) {
    using namespace expert_run_status;
    this->prepareMessages();
    for (const auto& command : kCommands)
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(command.name) + (round ? ", again" : ""));
            this->sendAllBefore(true);
            if (this->HasFatalFailure()) return;
            // The continuous run is stopped during its first pass, which
            // still runs whole.
            this->pauseHook() = [this](uint32_t) {
                if (this->continuousButton()->text() != "Send Continuously")
                    this->click(this->continuousButton());
            };
            this->run(command.command);
            this->pauseHook() = nullptr;
            EXPECT_EQ(this->shownMessage(), this->successShown());
            EXPECT_EQ(this->messageFrames(), this->framesUpTo2(command.command));
            EXPECT_TRUE(this->responder.messageTexts().isEmpty());
            EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
        }
}

TYPED_TEST_P(ExpertRunStatus, ARunThatSendsNothingLeavesNoEarlierStatus) {
    using namespace expert_run_status;
    this->prepareMessages();
    for (const auto& command : kCommands) {
        if (command.command == Command::SendMessage) continue; // an empty message is no command
        for (const bool sendAllFailed : {false, true})
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(command.name) +
                             (sendAllFailed ? ", after a Send All that failed"
                                            : ", after a Send All that went through") +
                             (round ? ", again" : ""));
                this->typeSequence({"1", "2"});
                this->sendAllBefore(sendAllFailed);
                if (this->HasFatalFailure()) return;
                // Message 3 is empty: the sequence sends nothing and never pauses.
                this->typeSequence({"3", "3"});
                this->adapter->clearLog();
                this->responder.clear();
                // A continuous run sends nothing either; the Stop click comes
                // while events run between two passes.
                QPushButton* stop = this->continuousButton();
                QTimer stopper;
                QObject::connect(&stopper, &QTimer::timeout, [this, stop, &stopper] {
                    if (stop->text() == "Send Continuously") return;
                    stopper.stop();
                    this->click(stop);
                });
                if (command.command == Command::SendContinuously) stopper.start(0);
                this->run(command.command);
                stopper.stop();
                EXPECT_EQ(this->shownMessage(), QString());
                EXPECT_TRUE(this->messageFrames().empty());
                EXPECT_TRUE(this->responder.messageTexts().isEmpty());
                EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
            }
    }
}

// During a continuous run's first pass the user clicks Stop and then another
// send command (Send Continuously again, as a double click does); both clicks
// wait for the events run after the pass. Or the command alone, during the
// run, which goes on and is stopped after its second pass. The command is
// refused: nothing more goes out (the next frame would fail, and a command
// that ran would show it), the click leaves the bar, the progress text and
// the caption as they were, and the run ends on its own success, its
// progress text and its button's caption, no box. Twice each.
TYPED_TEST_P(ExpertRunStatus, ASendCommandClickedDuringAContinuousRunIsRefused) {
    using namespace expert_run_status;
    this->prepareMessages();
    QPushButton* run = this->continuousButton();
    for (const auto& clicked : kClicks)
        for (const bool stopFirst : {true, false}) {
            // Without Stop, a click on the run's button is the Stop itself.
            if (!stopFirst && clicked.command == Command::SendContinuously) continue;
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(clicked.name) +
                             (stopFirst ? " after Stop" : " during the run") +
                             (round ? ", again" : ""));
                // The bar shows a failure before the run (Serevo's runs show
                // nothing until their end).
                this->sendAllBefore(true);
                if (this->HasFatalFailure()) return;
                this->selectMessage(2);
                const std::size_t passes = stopFirst ? 1 : 2;
                this->adapter->delayFaults(static_cast<uint32_t>(2 * passes));
                this->adapter->cutNextReply(0);
                QPushButton* other = this->button(clicked.command);
                int pauses = 0;
                // The bar, the progress text and the run's caption just before
                // the refused click and just after it.
                QStringList before;
                QStringList after;
                const auto shownNow = [&] {
                    return QStringList{this->shownMessage(), this->progress(), run->text()};
                };
                this->pauseHook() = [&](uint32_t) {
                    if (++pauses == 1)
                        QTimer::singleShot(0, run, [&] {
                            if (stopFirst) this->click(run);
                            before = shownNow();
                            this->click(other);
                            after = shownNow();
                        });
                    else if (pauses == 2 && !stopFirst)
                        QTimer::singleShot(0, run, [&] { this->click(run); });
                };
                this->click(run);
                this->pauseHook() = nullptr;
                ASSERT_EQ(before.size(), 3);
                EXPECT_FALSE(before[0].isEmpty());
                EXPECT_FALSE(before[1].isEmpty());
                EXPECT_EQ(after, before);
                std::vector<std::vector<uint8_t>> sent;
                for (std::size_t i = 0; i < passes; ++i)
                    for (const auto& frame : this->framesUpTo2(Command::SendSequence))
                        sent.push_back(frame);
                EXPECT_EQ(this->messageFrames(), sent);
                EXPECT_EQ(this->shownMessage(), this->successShown());
                EXPECT_EQ(this->progress(), "Sending Msg # 2");
                EXPECT_EQ(run->text(), "Send Continuously");
                EXPECT_TRUE(this->responder.messageTexts().isEmpty());
                this->adapter->clearFaults();
            }
        }
}

// Each command's first message loses its reply, and while the transport's
// box is open (the events run) the user clicks each send command: it is
// refused (Send Continuously's own button is the Stop of its run) and
// leaves the bar, the progress text and the caption as they were; the
// command ends on its failure, its progress text and one box.
TYPED_TEST_P(ExpertRunStatus, ASendCommandClickedUnderARunsMessageBoxIsRefused) {
    using namespace expert_run_status;
    this->prepareMessages();
    // Were a run let in, it would end after one pass.
    this->stopRunsAtTheirFirstPause();
    for (const auto& [running, runName] : kClicks)
        for (const auto& clicked : kClicks) {
            SCOPED_TRACE(std::string(clicked.name) + " under the box of " + runName);
            // The bar shows the success of a Send All before.
            this->sendAllBefore(false);
            if (this->HasFatalFailure()) return;
            this->selectMessage(2);
            const QString before = this->progress();
            this->adapter->dropNextReply();
            // The bar, the progress text and Send Continuously's caption just
            // before the refused click and just after it.
            QStringList atClick;
            QStringList afterClick;
            const auto shownNow = [&] {
                return QStringList{this->shownMessage(), this->progress(),
                                   this->continuousButton()->text()};
            };
            this->responder.queueAnswer(ui::Answer::Ok, [&] {
                atClick = shownNow();
                this->click(this->button(clicked.command));
                afterClick = shownNow();
            });
            this->run(running);
            ASSERT_EQ(atClick.size(), 3);
            EXPECT_FALSE(atClick[0].isEmpty());
            // A click on a running Send Continuously is its Stop.
            if (running == Command::SendContinuously && clicked.command == running)
                atClick[2] = QStringLiteral("Send Continuously");
            EXPECT_EQ(afterClick, atClick);
            EXPECT_EQ(this->messageFrames(),
                      std::vector<std::vector<uint8_t>>{this->framesUpTo2(running).front()});
            EXPECT_EQ(this->shownMessage(), this->failureShown());
            EXPECT_EQ(this->progress(), TypeParam::progressAfterFirstFails(running, before));
            EXPECT_EQ(this->responder.messageTexts().size(), 1);
            EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
            this->adapter->clearFaults();
        }
    this->pauseHook() = nullptr;
}

// After a Send All that went through ("Done"), each run whose first message
// fails by each fault: the progress text is this run's (in Serevo nothing,
// as no message got through), never the "Done" before. Twice each.
TYPED_TEST_P(ExpertRunStatus, ARunThatFailsAtOnceShowsNoEarlierDone) {
    using namespace expert_run_status;
    this->prepareMessages();
    for (const auto& failing : kRuns)
        for (const auto& fault : kFaults)
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(failing.name) + ", " + fault.name +
                             (round ? ", again" : ""));
                this->sendAllBefore(false);
                if (this->HasFatalFailure()) return;
                ASSERT_EQ(this->progress(), "Done");
                fault.arm(*this->adapter);
                this->run(failing.command);
                EXPECT_EQ(this->shownMessage(), this->failureShown());
                EXPECT_EQ(this->messageFrames(),
                          std::vector<std::vector<uint8_t>>{this->frameOf(1)});
                EXPECT_EQ(this->progress(),
                          TypeParam::progressAfterFirstFails(failing.command, "Done"));
                EXPECT_EQ(this->responder.messageTexts().size(), std::size_t(fault.boxes));
                EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
                this->adapter->clearFaults();
                this->plugBackIfGone(fault.gone);
            }
}

REGISTER_TYPED_TEST_SUITE_P(ExpertRunStatus, AFailureShowsItselfOverTheSendAllBefore,
                            AWholeRunShowsItsSuccessOverTheFailedSendAllBefore,
                            ARunThatSendsNothingLeavesNoEarlierStatus,
                            ASendCommandClickedDuringAContinuousRunIsRefused,
                            ASendCommandClickedUnderARunsMessageBoxIsRefused,
                            ARunThatFailsAtOnceShowsNoEarlierDone);
