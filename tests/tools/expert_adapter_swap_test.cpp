// The I2C expert mode against an adapter change: a continuous run whose
// adapter goes between passes while another stays, and the trigger fields;
// the cases both programs share, on this program's window.
#include "tests/support/adapter_swap_run_cases.h"
#include "tests/support/trigger_adapter_cases.h"
#include "tests/tools/expert_fixture.h"

#include "common/adapter/status.h"
#include "common/expert/runner.h"
#include "i2c/tools/universal_iii.h"
#include "platform/driverkit/driverkit_source.h"

#include <QLineEdit>

#include <algorithm>

namespace {

class LintaraAdapterSwap : public ExpertFixture {
  protected:
    void prepareRun() {
        editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("5A"), 10, {}});
        typeSequence({"1"});
        ASSERT_EQ(form->edtSequence->text(), "01");
    }
    std::shared_ptr<emu::Adapter> newAdapter(const std::u16string& serial) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        emu::MemoryChip::make(emu::smallRam(256))->attach(*a, 0xA0, 2);
        adapters.push_back(a);
        return a;
    }
    static bool isRunFrame(const std::vector<uint8_t>& f) {
        return f == std::vector<uint8_t>{1, 0x00, 0, 1, 0xA0, 0x5A};
    }
    QPushButton* continuousButton() const { return form->btnSendContinuous; }
    std::function<void(uint32_t)>& pauseHook() { return onWait; }
    QString shownMessage() const { return shownStatus(); }
    static QString failureShown() { return statusText(255); }
    static QString outStart() { return QStringLiteral("GPIO ?"); }
};

// A run whose first message went without an Ack (a status it goes on after)
// and whose adapter then goes between passes: the adapter's message and
// failure come, and the run ends on its first failure, as a run ended in a
// pass does. Twice in a row.
TEST_F(LintaraAdapterSwap, ARunEndedByItsAdapterGoingKeepsItsFirstFailureShown) {
    prepareRun();
    std::shared_ptr<emu::Adapter> running = adapter;
    auto other = newAdapter(u"0002");
    emu::plug(other);
    settle();
    ASSERT_EQ(activeAdapter(), running);
    for (const std::u16string next : {u"0003", u"0004"}) {
        SCOPED_TRACE(next == u"0003" ? "first run" : "second run");
        responder.clear();
        other->clearLog();
        running->forceNextStatus(stSentWithNoAck);
        std::vector<QString> shownAtPause;
        onWait = [&](uint32_t) {
            shownAtPause.push_back(shownStatus());
            emu::unplug(running);
            driverkit::waitIdle();
        };
        click(form->btnSendContinuous);
        onWait = nullptr;
        EXPECT_EQ(shownAtPause, std::vector<QString>{statusText(stSentWithNoAck)});
        const auto frames = other->frames();
        EXPECT_EQ(std::count_if(frames.begin(), frames.end(), isRunFrame), 0)
            << "the run went on with the other adapter";
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QString::fromLatin1(adapter::kAdapterReplaced)});
        EXPECT_EQ(shownStatus(), statusText(stSentWithNoAck));
        EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
        EXPECT_EQ(activeAdapter(), other);
        running = other;
        other = newAdapter(next);
        emu::plug(other);
        settle();
        ASSERT_EQ(activeAdapter(), running);
    }
}

// A continuous run whose passes send nothing (their messages empty) and
// whose adapter goes while events run after the first pass, another adapter
// taking over: the run ends as when its adapter fails, with status 255 (no
// message sent gave it another), the failure's one message and its status
// shown. Twice in a row.
TEST_F(LintaraAdapterSwap, ARunReplacedBeforeAnyFrameEndsWithTheFailureStatus) {
    std::shared_ptr<emu::Adapter> running = adapter;
    auto other = newAdapter(u"0002");
    emu::plug(other);
    settle();
    ASSERT_EQ(activeAdapter(), running);
    for (const std::u16string next : {u"0003", u"0004"}) {
        SCOPED_TRACE(next == u"0003" ? "first run" : "second run");
        responder.clear();
        running->clearLog();
        other->clearLog();
        int passes = 0;
        const expert::RunOutcome outcome = expert::runContinuously(
            [&] {
                if (++passes == 1) {
                    emu::unplug(running);
                    driverkit::waitIdle();
                }
                return expert::RunOutcome{std::nullopt, true, false};
            },
            [&] { return passes < 100; });
        EXPECT_EQ(outcome.status, std::optional<uint8_t>(stHardwareNotDetected));
        EXPECT_FALSE(outcome.completed);
        EXPECT_LT(passes, 100) << "the run went on with the other adapter";
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QString::fromLatin1(adapter::kAdapterReplaced)});
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
        EXPECT_EQ(activeAdapter(), other);
        running = other;
        other = newAdapter(next);
        emu::plug(other);
        settle();
        ASSERT_EQ(activeAdapter(), running);
    }
}

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, ContinuousRunAdapterSwap, LintaraAdapterSwap);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, TriggerAdapter, LintaraAdapterSwap);
