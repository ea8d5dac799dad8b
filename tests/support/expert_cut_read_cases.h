#pragma once
// An expert-mode read whose reply comes back cut, the same in both programs:
// a reply that does not bring every byte asked for is no read. Send Message
// and Send All show the failed transfer (255, "Hardware Not Detected"), the
// read's data stay as they were, Send All stops there and a continuous run
// ends. Each cut length from the empty reply to
// one byte short of the whole. Written once; each program instantiates the
// cases with its fixture P, which gives:
//   void prepareRead()      a read message, read once whole, in a sequence
//                           of its own with a pause after the read, and a
//                           message after it that Send All sends
//   uint8_t readCommand()   the read's command byte on the wire
//   std::size_t replyBytes()    the bytes of its whole reply
//   std::size_t framesPerPass() the frames of one pass of the sequence
//   std::size_t framesToRead()  the frames Send All sends up to the read
//   void selectRead()       selects the read message for Send Message
//   QString readData()      what the window shows of the bytes read
//   QPushButton* sendOneButton(), sendAllButton(), continuousButton()
//   std::function<void(uint32_t)>& pauseHook()   runs at every pause
//   QString shownMessage(), failureShown()
// and the fixture's `adapter` and click().

#include "tests/emulator/adapter.h"

#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

template <typename P> class ExpertCutRead : public P {
  protected:
    // Arms the cut for the next reply to the read.
    void cutNextRead(std::size_t bytes) {
        this->adapter->cutNextReplyTo(this->readCommand(), static_cast<uint32_t>(bytes));
    }
};

TYPED_TEST_SUITE_P(ExpertCutRead);

TYPED_TEST_P(ExpertCutRead, IsNoReadForSendMessageOrSendAll) {
    this->prepareRead();
    const QString before = this->readData();
    ASSERT_FALSE(before.isEmpty());
    for (std::size_t cut = 0; cut < this->replyBytes(); ++cut) {
        SCOPED_TRACE("reply cut to " + std::to_string(cut) + " of " +
                     std::to_string(this->replyBytes()) + " bytes");
        this->selectRead();
        this->cutNextRead(cut);
        this->click(this->sendOneButton());
        EXPECT_EQ(this->readData(), before);
        EXPECT_EQ(this->shownMessage(), this->failureShown());

        this->adapter->clearLog();
        this->cutNextRead(cut);
        this->click(this->sendAllButton());
        EXPECT_EQ(this->readData(), before);
        EXPECT_EQ(this->shownMessage(), this->failureShown());
        EXPECT_EQ(this->adapter->frames().size(), this->framesToRead())
            << "Send All stops at the failed read";
        this->adapter->clearFaults();
    }
    // Nothing cut: the same Send All reads the chip's new bytes and goes on.
    this->adapter->clearLog();
    this->click(this->sendAllButton());
    EXPECT_NE(this->readData(), before);
    EXPECT_GT(this->adapter->frames().size(), this->framesToRead());
}

TYPED_TEST_P(ExpertCutRead, EndsAContinuousRun) {
    this->prepareRead();
    for (std::size_t cut = 0; cut < this->replyBytes(); ++cut) {
        SCOPED_TRACE("reply cut to " + std::to_string(cut) + " of " +
                     std::to_string(this->replyBytes()) + " bytes");
        this->adapter->clearLog();
        // The second pass's read comes back cut.
        this->cutNextRead(cut);
        this->adapter->delayFaults(static_cast<uint32_t>(this->framesPerPass()));
        int pauses = 0;
        QString afterFirstPass;
        this->pauseHook() = [&](uint32_t) {
            if (++pauses == 1) afterFirstPass = this->readData();
            // A run that went on: stop it after this pass.
            if (pauses > 1 && this->continuousButton()->text() != "Send Continuously")
                this->click(this->continuousButton());
        };
        this->click(this->continuousButton());
        this->pauseHook() = nullptr;
        EXPECT_EQ(pauses, 1) << "the run went on after the cut read";
        EXPECT_EQ(this->adapter->frames().size(), 2 * this->framesPerPass());
        EXPECT_EQ(this->readData(), afterFirstPass);
        EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
        this->adapter->clearFaults();
    }
}

REGISTER_TYPED_TEST_SUITE_P(ExpertCutRead, IsNoReadForSendMessageOrSendAll, EndsAContinuousRun);
