#pragma once
// The expert modes' trigger line against the adapter it shows, the same in
// both programs: the output field names a level only once its whole frame
// went out (a failed command is told and leaves the field as it was), and
// once the active adapter is another one (another taking over after an
// unplug, another chosen in the adapter menu, the same one replugged, none
// left) both fields are back as they start, so that neither shows a level
// of an adapter the transfers no longer go to. An adapter plugged in or
// unplugged beside the active one leaves them. Written once; each program
// instantiates the cases with its fixture P, which gives:
//   std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial)
//                                another adapter, not plugged in yet
//   QString outStart()           the output field's text at start
// and the fixture's `adapter` (the one the window starts on), `form` (with
// btnTriggerHigh, btnTriggerLow, btnRead, lblTriggerOut, lblTrigger),
// `window` (with adapterItems()), responder, settle(), activeAdapter() and
// click().

#include "platform/driverkit/driverkit_source.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/adapter_bench.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

template <typename P> class TriggerAdapter : public P {
  protected:
    void SetUp() override {
        P::SetUp();
        if (this->HasFatalFailure()) return;
        startInput_ = this->form->lblTrigger->palette();
        this->responder.clear();
    }

    std::shared_ptr<emu::Adapter> plugOther(const std::u16string& serial) {
        auto a = this->newAdapter(serial);
        emu::plug(a);
        this->settle();
        return a;
    }

    // Chooses the adapter's item in the adapter menu, as a user does.
    void choose(const std::shared_ptr<emu::Adapter>& a) {
        this->chooseAdapter(this->window->adapterItems(), *a);
    }

    QString out() const { return this->form->lblTriggerOut->text(); }
    QString in() const { return this->form->lblTrigger->text(); }
    QColor inField() const { return this->form->lblTrigger->palette().color(QPalette::Window); }
    QColor inText() const { return this->form->lblTrigger->palette().color(QPalette::WindowText); }

    // Drives the line high and reads the input on the active adapter.
    void highAndRead(const std::shared_ptr<emu::Adapter>& a, bool inputHigh) {
        a->setTriggerInputHigh(inputHigh);
        a->clearLog();
        this->click(this->form->btnTriggerHigh);
        this->click(this->form->btnRead);
        EXPECT_EQ(a->frames(), (std::vector<std::vector<uint8_t>>{{1, 0x87}, {1, 0x83}}));
        EXPECT_TRUE(a->triggerOutputHigh());
        EXPECT_EQ(out(), "GPIO High");
        EXPECT_EQ(in(), inputHigh ? "Input High" : "Input Low");
        EXPECT_EQ(inField(), QColor(0, 128, 0));
        EXPECT_EQ(inText(), QColor(Qt::white));
    }

    // Both fields as the window opened with them.
    void expectStart() {
        EXPECT_EQ(out(), this->outStart());
        EXPECT_EQ(in(), "Input State unkown");
        EXPECT_EQ(inField(), QColor(Qt::yellow));
        EXPECT_EQ(inText(), startInput_.color(QPalette::WindowText));
    }

    // One message, from the link, for the failed transfer: it begins with one
    // of the starts.
    void expectOneFailure(std::initializer_list<const char*> starts) {
        const QStringList shown = this->responder.messageTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](const char* start) {
            return shown.front().startsWith(QLatin1String(start));
        })) << shown.front().toStdString();
        this->responder.clear();
    }
    static constexpr const char* kTransferFailed = "WDU_Transfer() failed";
    static constexpr const char* kGoneHandle = "ReadWritePipesMenu: WDU_GetDeviceInfo() failed";

  private:
    QPalette startInput_;
};

TYPED_TEST_SUITE_P(TriggerAdapter);

// The command's frame cut short: the link tells of it and the field keeps
// the level it showed; twice, then the whole frame sets it.
TYPED_TEST_P(TriggerAdapter, OutputKeepsItsLevelWhenTheFrameIsCut) {
    const auto a = this->adapter;
    this->click(this->form->btnTriggerLow);
    ASSERT_EQ(this->out(), "GPIO Low");
    ASSERT_FALSE(a->triggerOutputHigh());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "second");
        a->clearLog();
        a->acceptOnlyNextOutOf(0x87, 1);
        this->click(this->form->btnTriggerHigh);
        EXPECT_EQ(a->frames(), (std::vector<std::vector<uint8_t>>{{1}}));
        this->expectOneFailure({this->kTransferFailed});
        EXPECT_EQ(this->out(), "GPIO Low");
        EXPECT_FALSE(a->triggerOutputHigh());
    }
    this->click(this->form->btnTriggerHigh);
    EXPECT_EQ(this->out(), "GPIO High");
    EXPECT_TRUE(a->triggerOutputHigh());
    EXPECT_EQ(this->responder.messageTexts(), QStringList());
}

// The only adapter unplugged. Before the window has heard of it the command
// goes to the gone adapter and fails: the fields keep what they showed. Once
// it has, both are back at their start, and each command, twice, is "No
// Hardware connected" with the fields left there.
TYPED_TEST_P(TriggerAdapter, OnlyAdapterUnplugged) {
    const auto a = this->adapter;
    this->click(this->form->btnTriggerLow);
    a->setTriggerInputHigh(true);
    this->click(this->form->btnRead);
    ASSERT_EQ(this->out(), "GPIO Low");
    ASSERT_EQ(this->in(), "Input High");

    emu::unplug(a);
    driverkit::waitIdle();
    this->click(this->form->btnTriggerHigh);
    this->expectOneFailure({this->kGoneHandle});
    EXPECT_EQ(this->out(), "GPIO Low");
    this->click(this->form->btnRead);
    this->expectOneFailure({this->kGoneHandle});
    EXPECT_EQ(this->in(), "Input High");
    EXPECT_EQ(this->inField(), QColor(Qt::yellow));

    this->settle();
    this->expectStart();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "second");
        for (auto* button : {this->form->btnTriggerHigh, this->form->btnTriggerLow}) {
            this->click(button);
            EXPECT_EQ(this->responder.messageTexts(), QStringList{"No Hardware connected"});
            this->responder.clear();
            EXPECT_EQ(this->out(), this->outStart());
        }
        this->click(this->form->btnRead);
        EXPECT_EQ(this->responder.messageTexts(), QStringList{"No Hardware connected"});
        this->responder.clear();
        this->expectStart();
    }
}

// The adapter unplugs itself right after a command's frame. The output's
// frame went out whole: the field names the level the adapter took. The
// read's reply never comes: the input keeps its text. Once the window hears
// of the unplug both are back at their start.
TYPED_TEST_P(TriggerAdapter, AdapterGoneRightAfterTheFrame) {
    const auto a = this->adapter;
    this->click(this->form->btnTriggerLow);
    a->detachAfterNextFrame();
    this->click(this->form->btnTriggerHigh);
    EXPECT_EQ(lastFrame(*a), (std::vector<uint8_t>{1, 0x87}));
    EXPECT_TRUE(a->triggerOutputHigh());
    EXPECT_EQ(this->responder.messageTexts(), QStringList());
    EXPECT_EQ(this->out(), "GPIO High");
    this->settle();
    this->expectStart();

    // Plugged again, read, and gone with the read's reply.
    emu::plug(a);
    this->settle();
    a->setTriggerInputHigh(true);
    this->click(this->form->btnRead);
    ASSERT_EQ(this->in(), "Input High");
    this->click(this->form->btnTriggerLow);
    ASSERT_EQ(this->out(), "GPIO Low");
    a->setTriggerInputHigh(false);
    a->detachAfterNextFrame();
    this->click(this->form->btnRead);
    EXPECT_EQ(lastFrame(*a), (std::vector<uint8_t>{1, 0x83}));
    // The kit may have dropped the gone adapter before the read.
    this->expectOneFailure({this->kTransferFailed, this->kGoneHandle});
    EXPECT_EQ(this->in(), "Input High");
    EXPECT_EQ(this->inField(), QColor(Qt::yellow));
    EXPECT_EQ(this->out(), "GPIO Low");
    this->settle();
    this->expectStart();
}

// Twice in a row: the active adapter is unplugged while another stays, which
// takes over. Both fields are back at their start, and the next commands show
// the new adapter's own levels. An adapter plugged in beside the active one
// leaves the fields as they were.
TYPED_TEST_P(TriggerAdapter, AnotherAdapterTakesOverAfterAnUnplug) {
    std::shared_ptr<emu::Adapter> running = this->adapter;
    std::shared_ptr<emu::Adapter> other = this->plugOther(u"0002");
    ASSERT_EQ(this->activeAdapter(), running);
    const std::u16string nextSerials[] = {u"0003", u"0004"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first swap" : "second swap");
        this->highAndRead(running, true);
        other->setTriggerInputHigh(false);

        this->unplugAdapter(running);
        ASSERT_EQ(this->activeAdapter(), other);
        this->expectStart();
        EXPECT_EQ(this->responder.messageTexts(), QStringList());

        // The other adapter's own input, and a level it took.
        this->click(this->form->btnRead);
        EXPECT_EQ(this->in(), "Input Low");
        this->click(this->form->btnTriggerLow);
        EXPECT_EQ(this->out(), "GPIO Low");
        EXPECT_EQ(lastFrame(*other), (std::vector<uint8_t>{1, 0x86}));

        // Another plugged in beside it: still the same adapter.
        running = other;
        other = this->plugOther(nextSerials[round]);
        ASSERT_EQ(this->activeAdapter(), running);
        EXPECT_EQ(this->out(), "GPIO Low");
        EXPECT_EQ(this->in(), "Input Low");
        EXPECT_EQ(this->inField(), QColor(0, 128, 0));
    }
}

// Another adapter chosen in the adapter menu, back and forth: both fields are
// back at their start each time. Choosing the adapter in use again, or
// unplugging one beside it, leaves them.
TYPED_TEST_P(TriggerAdapter, AnotherAdapterChosenInTheMenu) {
    const std::shared_ptr<emu::Adapter> first = this->adapter;
    const std::shared_ptr<emu::Adapter> second = this->plugOther(u"0002");
    ASSERT_EQ(this->activeAdapter(), first);
    struct Step {
        std::shared_ptr<emu::Adapter> from, to;
    };
    for (const Step& step : {Step{first, second}, Step{second, first}}) {
        SCOPED_TRACE(step.to == second ? "to the second" : "back to the first");
        this->highAndRead(step.from, true);
        this->choose(step.from);
        EXPECT_EQ(this->out(), "GPIO High") << "the same adapter chosen again";
        EXPECT_EQ(this->in(), "Input High");

        this->choose(step.to);
        ASSERT_EQ(this->activeAdapter(), step.to);
        this->expectStart();
        step.to->setTriggerInputHigh(false);
        this->click(this->form->btnRead);
        EXPECT_EQ(this->in(), "Input Low");
    }
    // A third plugged in and unplugged beside the one in use.
    this->highAndRead(first, true);
    const auto third = this->plugOther(u"0003");
    this->unplugAdapter(third);
    this->unplugAdapter(second);
    ASSERT_EQ(this->activeAdapter(), first);
    EXPECT_EQ(this->out(), "GPIO High");
    EXPECT_EQ(this->in(), "Input High");
}

// The adapter in use unplugged and plugged in again before the window hears
// of either: it is a new adapter to the window (it may have started afresh),
// so both fields are back at their start; twice.
TYPED_TEST_P(TriggerAdapter, SameAdapterReplugged) {
    const auto a = this->adapter;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "second");
        this->highAndRead(a, true);
        emu::unplug(a);
        driverkit::waitIdle();
        emu::plug(a);
        this->settle();
        ASSERT_EQ(this->activeAdapter(), a);
        this->expectStart();
    }
}

// An adapter plugged in beside the one in use that reads its serial number
// leaves it in use and both fields as they were; once the adapter in use is
// unplugged, that one takes over and both fields are back at their start.
TYPED_TEST_P(TriggerAdapter, ATwinBesideTakesOverOnlyOnceTheAdapterInUseGoes) {
    const auto a = this->adapter;
    this->highAndRead(a, true);
    const auto twin = this->plugOther(a->serial());
    ASSERT_EQ(this->activeAdapter(), a) << "the adapter in use stays while plugged in";
    EXPECT_EQ(this->out(), "GPIO High");
    EXPECT_EQ(this->in(), "Input High");
    EXPECT_EQ(this->inField(), QColor(0, 128, 0));
    this->unplugAdapter(a);
    ASSERT_EQ(this->activeAdapter(), twin);
    this->expectStart();
    EXPECT_EQ(this->responder.messageTexts(), QStringList());
}

REGISTER_TYPED_TEST_SUITE_P(TriggerAdapter, OutputKeepsItsLevelWhenTheFrameIsCut,
                            OnlyAdapterUnplugged, AdapterGoneRightAfterTheFrame,
                            AnotherAdapterTakesOverAfterAnUnplug, AnotherAdapterChosenInTheMenu,
                            SameAdapterReplugged, ATwinBesideTakesOverOnlyOnceTheAdapterInUseGoes);
