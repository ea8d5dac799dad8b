#pragma once
// A continuous run whose adapter goes between two passes while another
// adapter stays plugged in, the same in both programs' expert modes: the
// detach refresh makes the other adapter the active one while the run lets
// events run, and the run must end there as when its adapter fails (one
// message, the failure status, the button back to "Send Continuously")
// instead of sending the user's messages to the other adapter's bus. Written
// once; each program instantiates the cases with its fixture P, which gives:
//   void prepareRun()            message 1 with a pause after it, sequence 01
//   std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial)
//                                another adapter, not plugged in yet, whose bus
//                                answers message 1 as the first one's does
//   bool isRunFrame(const std::vector<uint8_t>& frame)   message 1 on the wire
//   QPushButton* continuousButton()
//   std::function<void(uint32_t)>& pauseHook()           runs at every pause
//   QString shownMessage()       the status bar's message item
//   QString failureShown()       what it shows for a failed transfer (255)
// and the fixture's `adapter` (the one the window starts on), responder,
// settle(), activeAdapter() and click().

#include "common/adapter/adapter_watch.h"
#include "platform/driverkit/driverkit_source.h"
#include "tests/emulator/emulated_device.h"
#include "tests/ui/qt_print.h"

#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

template <typename P> class ContinuousRunAdapterSwap : public P {
  protected:
    std::shared_ptr<emu::Adapter> plugOther(const std::u16string& serial) {
        auto a = this->newAdapter(serial);
        emu::plug(a);
        this->settle();
        return a;
    }

    int runFrames(const emu::Adapter& a) {
        const auto frames = a.frames();
        return static_cast<int>(std::count_if(
            frames.begin(), frames.end(), [this](const auto& f) { return this->isRunFrame(f); }));
    }
};

TYPED_TEST_SUITE_P(ContinuousRunAdapterSwap);

// Twice in a row: the run starts on the adapter in use, which is unplugged in
// the pause after the first message; the kit's detach notice is queued before
// the pause ends, so the run's own event processing after the pass handles it.
TYPED_TEST_P(ContinuousRunAdapterSwap, EndsWhenAnotherAdapterTakesOverBetweenPasses) {
    this->prepareRun();
    std::shared_ptr<emu::Adapter> running = this->adapter;
    std::shared_ptr<emu::Adapter> other = this->plugOther(u"0002");
    ASSERT_EQ(this->activeAdapter(), running);
    const std::u16string nextSerials[] = {u"0003", u"0004"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "second run");
        running->clearLog();
        other->clearLog();
        this->responder.clear();
        int pauses = 0;
        this->pauseHook() = [&](uint32_t) {
            if (++pauses == 1) {
                emu::unplug(running);
                driverkit::waitIdle();
                return;
            }
            // A run that went on: stop it after this pass.
            if (this->continuousButton()->text() != "Send Continuously")
                this->click(this->continuousButton());
        };
        this->click(this->continuousButton());
        this->pauseHook() = nullptr;

        EXPECT_EQ(this->runFrames(*running), 1);
        EXPECT_EQ(this->runFrames(*other), 0) << "the run went on with the other adapter";
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(this->responder.messageTexts(),
                  QStringList{QString::fromLatin1(adapter::kAdapterReplaced)});
        EXPECT_EQ(this->shownMessage(), this->failureShown());
        EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
        // The refresh did make the other adapter the active one.
        EXPECT_EQ(this->activeAdapter(), other);

        // Another adapter plugged in beside it for the next round.
        running = other;
        other = this->plugOther(nextSerials[round]);
        ASSERT_EQ(this->activeAdapter(), running);
    }
}

// An adapter plugged in between passes leaves the one in use active (the
// refresh selects each adapter in turn, then the one in use again): the run
// goes on with it, and nothing reaches the new one.
TYPED_TEST_P(ContinuousRunAdapterSwap, GoesOnWhenAnotherAdapterIsPluggedInBetweenPasses) {
    this->prepareRun();
    const std::shared_ptr<emu::Adapter> running = this->adapter;
    const std::shared_ptr<emu::Adapter> other = this->newAdapter(u"0002");
    running->clearLog();
    this->responder.clear();
    int pauses = 0;
    this->pauseHook() = [&](uint32_t) {
        if (++pauses == 1) {
            emu::plug(other);
            driverkit::waitIdle();
        } else if (pauses == 3) {
            this->click(this->continuousButton());
        }
    };
    this->click(this->continuousButton());
    this->pauseHook() = nullptr;
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(this->runFrames(*running), 3);
    EXPECT_EQ(this->runFrames(*other), 0);
    EXPECT_EQ(this->responder.messageTexts(), QStringList());
    EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
    EXPECT_EQ(this->activeAdapter(), running);
}

// The only adapter unplugged in the pause: no adapter is active after the
// refresh, and the next message fails in the transport with its own message.
TYPED_TEST_P(ContinuousRunAdapterSwap, EndsWithTheTransportsMessageWhenNoAdapterIsLeft) {
    this->prepareRun();
    const std::shared_ptr<emu::Adapter> running = this->adapter;
    running->clearLog();
    this->responder.clear();
    int pauses = 0;
    this->pauseHook() = [&](uint32_t) {
        if (++pauses == 1) {
            emu::unplug(running);
            driverkit::waitIdle();
        } else if (this->continuousButton()->text() != "Send Continuously") {
            this->click(this->continuousButton());
        }
    };
    this->click(this->continuousButton());
    this->pauseHook() = nullptr;
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(this->runFrames(*running), 1);
    EXPECT_EQ(this->responder.messageTexts(), QStringList{"No Hardware connected"});
    EXPECT_EQ(this->continuousButton()->text(), "Send Continuously");
}

REGISTER_TYPED_TEST_SUITE_P(ContinuousRunAdapterSwap, EndsWhenAnotherAdapterTakesOverBetweenPasses,
                            GoesOnWhenAnotherAdapterIsPluggedInBetweenPasses,
                            EndsWithTheTransportsMessageWhenNoAdapterIsLeft);
