#pragma once
// The message editor beside the sends, the same in both programs' expert
// modes: a send that includes the editor's message (Send Message on it, Send
// All, Send Sequence or a continuous run whose sequence holds it) first closes
// the editor as its Close Editor does, so the message goes out as the editor
// shows it; an editor that cannot write a cell stops the send; an editor on a
// message the send leaves out (another message, an empty one, one outside the
// sequence) stays open with what it shows. Written once; each program
// instantiates the cases with its fixture P, which gives what
// editor_table_cases.h lists and also:
//   void setMessage(int m, const QString& bytes)  a written message, no pause
//   QStringList sentData()            each message frame since clearWire()
//   bool wireQuiet()                  no frame at all since clearWire()
//   void clearWire()
//   QString spoilByteCell()           a cell the open editor cannot write; its message
//   QLineEdit* sequenceField()
//   QString barShown()                the status bar's message
//   void showOnBar(uint8_t status)    what an earlier command left there
// and the fixtures' form, typeSequence(), typeCells() and click().

#include "common/expert/message_editor_base.h"
#include "tests/ui/qt_print.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

enum class SendButton { Message, All, Sequence, Continuously };

inline const char* nameOf(SendButton send) {
    switch (send) {
    case SendButton::Message:
        return "Send Message";
    case SendButton::All:
        return "Send All";
    case SendButton::Sequence:
        return "Send Sequence";
    case SendButton::Continuously:
        return "Send Continuously";
    }
    return "";
}

inline constexpr SendButton kSendButtons[] = {SendButton::Message, SendButton::All,
                                              SendButton::Sequence, SendButton::Continuously};

template <typename P> class SendUnderEditor : public P {
  protected:
    void SetUp() override {
        P::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        this->responder.setDefaultAnswer(ui::Answer::No);
    }

    QPushButton* button(SendButton send) {
        switch (send) {
        case SendButton::Message:
            return this->form->btnSendOne;
        case SendButton::All:
            return this->form->btnSendAll;
        case SendButton::Sequence:
            return this->form->btnSequence;
        case SendButton::Continuously:
            return this->form->btnSendContinuous;
        }
        return nullptr;
    }

    // Clicks the button; a continuous run is stopped once its first pass
    // ends, when the events run.
    void press(SendButton send) {
        if (send == SendButton::Continuously) {
            QPushButton* run = button(send);
            QTimer::singleShot(0, run, [run] {
                if (run->text() != QLatin1String("Send Continuously"))
                    QTest::mouseClick(run, Qt::LeftButton);
            });
        }
        this->click(button(send));
        QCoreApplication::processEvents();
    }

    // Runs Send Continuously; after each pass, while the events run,
    // `between` gets the pass's number and says whether the run goes on
    // (false: Stop is clicked).
    void runContinuouslyWith(const std::function<bool(int pass)>& between) {
        QPushButton* run = button(SendButton::Continuously);
        int passes = 0;
        // A step still due when the run ended by itself goes with it.
        const QObject steps;
        std::function<void()> afterPass = [&] {
            if (between(++passes))
                QTimer::singleShot(0, &steps, afterPass);
            else if (run->text() != QLatin1String("Send Continuously"))
                QTest::mouseClick(run, Qt::LeftButton);
        };
        QTimer::singleShot(0, &steps, afterPass);
        this->click(run);
        QCoreApplication::processEvents();
    }

    bool editorShown() { return this->editor() && this->editor()->isVisible(); }

    // A new table: message 1 writes 00,10 and message 2 00,20, the others
    // are empty; the sequence is `sequence`.
    void startTable(const QStringList& sequence) {
        this->responder.clear();
        this->command("mnuNew")->trigger();
        this->setMessage(1, QStringLiteral("0010"));
        this->setMessage(2, QStringLiteral("0020"));
        // Empty cells after the items drop those a new window starts with.
        QStringList cells = sequence;
        while (cells.size() < 12)
            cells << QString();
        this->typeSequence(cells);
        ASSERT_FALSE(editorShown());
        ASSERT_EQ(this->dataOf(1), "00,10");
        ASSERT_EQ(this->dataOf(2), "00,20");
        ASSERT_EQ(this->dataOf(3), "");
        QStringList items;
        for (const QString& cell : sequence)
            items << cell.rightJustified(2, QLatin1Char('0'));
        ASSERT_EQ(this->sequenceField()->text(), items.join(QLatin1Char(',')));
    }

    // Opens the editor on message m and types the notes "kept", nothing closed.
    void typeNotesOn(int m) {
        this->openEditorOn(m);
        if (::testing::Test::HasFatalFailure()) return;
        QLineEdit* edit = this->notesEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("kept"));
        ASSERT_EQ(edit->text(), "kept");
    }
};

TYPED_TEST_SUITE_P(SendUnderEditor);

// Message 1 writes 00,10; the editor open on it shows byte 2 changed to 11,
// nothing closed. Each send first closes the editor as Close Editor does: the
// adapter gets 00,11 (Send All then message 2), which the row then shows.
// Twice over.
TYPED_TEST_P(SendUnderEditor, ASendTakesWhatTheEditorShows) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (const SendButton send : kSendButtons) {
            const std::string name = std::string(nameOf(send)) + ", pass " + std::to_string(pass);
            this->startTable({"1"});
            if (this->HasFatalFailure()) return;
            this->openEditorOn(1);
            if (this->HasFatalFailure()) return;
            this->typeCells(this->editor()->grdWrite, 1, QStringLiteral("11"));
            this->selectMessage(1);
            this->clearWire();
            this->press(send);
            const QStringList sent =
                send == SendButton::All ? QStringList{"00,11", "00,20"} : QStringList{"00,11"};
            EXPECT_EQ(this->sentData(), sent) << name;
            EXPECT_FALSE(this->editorShown()) << name;
            EXPECT_EQ(this->dataOf(1), "00,11") << name;
            EXPECT_TRUE(this->changedMark()) << name;
        }
    }
}

// An editor on the sent message that cannot write a cell stops the send: its
// message once, nothing goes to the adapter, the editor stays with its text,
// and the progress text and the status bar stay as they were (no "Done";
// the bar showing a failure, then a success). Twice over.
TYPED_TEST_P(SendUnderEditor, ARefusingEditorStopsTheSend) {
    this->startTable({"1"});
    if (this->HasFatalFailure()) return;
    this->typeNotesOn(1);
    if (this->HasFatalFailure()) return;
    const QString refusal = this->spoilByteCell();
    const QString progress = this->form->lblSending->text();
    for (int pass = 1; pass <= 2; ++pass) {
        for (const SendButton send : kSendButtons) {
            const std::string name = std::string(nameOf(send)) + ", pass " + std::to_string(pass);
            this->selectMessage(1);
            this->responder.clear();
            this->clearWire();
            this->showOnBar(pass == 1 ? 255 : 0);
            const QString bar = this->barShown();
            ASSERT_FALSE(bar.isEmpty());
            this->press(send);
            EXPECT_EQ(this->barShown(), bar) << name;
            EXPECT_EQ(this->responder.messageTexts(), QStringList{refusal}) << name;
            EXPECT_TRUE(this->wireQuiet()) << name;
            EXPECT_TRUE(this->editorShown()) << name;
            EXPECT_EQ(this->notesEdit()->text(), "kept") << name;
            EXPECT_EQ(this->dataOf(1), "00,10") << name;
            EXPECT_EQ(this->form->lblSending->text(), progress) << name;
            EXPECT_EQ(this->form->btnSendContinuous->text(), "Send Continuously") << name;
        }
    }
}

// A continuous run over message 1 (00,10): after its first and its second
// pass the user opens the editor on message 1 and types byte 2 (11, then 12),
// nothing closed. Every pass first closes the editor as Close Editor does and
// sends what it shows: 00,10, 00,11, 00,12, then Stop. Twice over.
TYPED_TEST_P(SendUnderEditor, EveryPassOfARunTakesAnEditorOpenedDuringIt) {
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "round " + std::to_string(round);
        this->startTable({"1"});
        if (this->HasFatalFailure()) return;
        this->clearWire();
        QStringList shownWhenOpened;
        this->runContinuouslyWith([&](int pass) {
            if (pass > 2) return false;
            this->openEditorOn(1);
            if (this->HasFatalFailure()) return false;
            shownWhenOpened << this->dataOf(1);
            this->typeCells(this->editor()->grdWrite, 1,
                            pass == 1 ? QStringLiteral("11") : QStringLiteral("12"));
            return true;
        });
        EXPECT_EQ(shownWhenOpened, (QStringList{"00,10", "00,11"})) << name;
        EXPECT_EQ(this->sentData(), (QStringList{"00,10", "00,11", "00,12"})) << name;
        EXPECT_FALSE(this->editorShown()) << name;
        EXPECT_EQ(this->dataOf(1), "00,12") << name;
        EXPECT_TRUE(this->changedMark()) << name;
        EXPECT_EQ(this->form->btnSendContinuous->text(), "Send Continuously") << name;
    }
}

// An editor opened during a run that cannot write a cell ends the run at the
// next pass: its message once, nothing more goes out, the editor stays with
// its text and the run's button is back.
TYPED_TEST_P(SendUnderEditor, ARefusingEditorOpenedDuringARunEndsIt) {
    this->startTable({"1"});
    if (this->HasFatalFailure()) return;
    this->clearWire();
    QString refusal;
    this->runContinuouslyWith([&](int pass) {
        if (pass > 1) return false;
        this->typeNotesOn(1);
        if (this->HasFatalFailure()) return false;
        refusal = this->spoilByteCell();
        return true;
    });
    EXPECT_EQ(this->responder.messageTexts(), QStringList{refusal});
    EXPECT_EQ(this->sentData(), QStringList{"00,10"});
    ASSERT_TRUE(this->editorShown());
    EXPECT_EQ(this->notesEdit()->text(), "kept");
    EXPECT_EQ(this->dataOf(1), "00,10");
    EXPECT_EQ(this->form->btnSendContinuous->text(), "Send Continuously");
}

// One send with the editor open on a message it leaves out; what goes out.
struct LeftOut {
    const char* name;
    int editorOn;
    SendButton send;
    QStringList sent;
};

// Each send leaves the editor as it was: open, with the notes typed and not
// written into its row (the next table's New takes them). Twice over. The
// sequence is 01,03; message 3 is empty.
TYPED_TEST_P(SendUnderEditor, AnEditorOnAMessageTheSendLeavesOutStaysOpen) {
    const QStringList first{"00,10"};
    const QStringList both{"00,10", "00,20"};
    const LeftOut cases[] = {
        {"Send Message on another message", 2, SendButton::Message, first},
        {"Send All, the editor on an empty message", 3, SendButton::All, both},
        {"Send Sequence, the editor on an empty message in it", 3, SendButton::Sequence, first},
        {"Send Continuously, the editor on an empty message in it", 3, SendButton::Continuously,
         first},
        {"Send Sequence, the editor on a message outside it", 2, SendButton::Sequence, first},
        {"Send Continuously, the editor on a message outside it", 2, SendButton::Continuously,
         first},
    };
    for (int pass = 1; pass <= 2; ++pass) {
        for (const LeftOut& c : cases) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            this->startTable({"1", "3"});
            if (this->HasFatalFailure()) return;
            this->typeNotesOn(c.editorOn);
            if (this->HasFatalFailure()) return;
            this->selectMessage(1);
            this->responder.clear();
            this->clearWire();
            this->press(c.send);
            EXPECT_EQ(this->responder.messageTexts(), QStringList{}) << name;
            EXPECT_EQ(this->sentData(), c.sent) << name;
            ASSERT_TRUE(this->editorShown()) << name;
            EXPECT_EQ(this->notesEdit()->text(), "kept") << name;
            EXPECT_EQ(this->notesOf(c.editorOn), "") << name;
            EXPECT_EQ(this->dataOf(3), "") << name;
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(SendUnderEditor, ASendTakesWhatTheEditorShows,
                            ARefusingEditorStopsTheSend, EveryPassOfARunTakesAnEditorOpenedDuringIt,
                            ARefusingEditorOpenedDuringARunEndsIt,
                            AnEditorOnAMessageTheSendLeavesOutStaysOpen);
