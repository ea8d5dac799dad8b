// The send loops shared by the expert modes: order, skips, the stop rule,
// pauses through the delay service, and the continuous run's stop checks.
#include "common/expert/runner.h"
#include "platform/ui/delay.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Script {
    std::vector<std::string> log;
    std::map<int, uint8_t> statuses; // 0 when not listed
    std::vector<int> empty;

    expert::RunSteps steps(bool announceSkipped = false) {
        expert::RunSteps s;
        s.present = [this](int i) {
            return std::find(empty.begin(), empty.end(), i) == empty.end();
        };
        s.announce = [this](int i) { log.push_back("show " + std::to_string(i)); };
        s.announceSkipped = announceSkipped;
        s.send = [this](int i) {
            log.push_back("send " + std::to_string(i));
            return statuses.count(i) ? statuses[i] : uint8_t{0};
        };
        s.goesOn = [](uint8_t st) { return st == 0 || st == 11; };
        s.pauseMs = [](int i) { return static_cast<uint32_t>(i * 10); };
        return s;
    }
};

class RunnerTest : public ::testing::Test {
  protected:
    Script script;
    ui::DelayScope delay{
        [this](uint32_t ms) { script.log.push_back("wait " + std::to_string(ms)); }};
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(RunnerTest, SendsInOrderAndPausesAfterEach) {
    script.empty = {2};
    script.statuses = {{3, 11}};
    const auto outcome = expert::runPass(std::vector<int>{1, 2, 3}, script.steps());
    EXPECT_EQ(script.log, Log({"show 1", "send 1", "wait 10", "show 3", "send 3", "wait 30"}));
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.status, 11);
}

TEST_F(RunnerTest, TheStopRuleEndsThePassWithoutAPause) {
    script.statuses = {{2, 1}};
    const auto outcome = expert::runPass(std::vector<int>{1, 2, 3}, script.steps());
    EXPECT_EQ(script.log, Log({"show 1", "send 1", "wait 10", "show 2", "send 2"}));
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.status, 1);
}

TEST_F(RunnerTest, SequencesShowTheItemsTheySkip) {
    script.empty = {4};
    const auto outcome = expert::runPass(std::vector<int>{4, 4}, script.steps(true));
    EXPECT_EQ(script.log, Log({"show 4", "show 4"}));
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.status.has_value());
}

TEST_F(RunnerTest, ContinuousRunsEventsBetweenPassesAndStopsWhenAsked) {
    int passes = 0;
    bool stop = false;
    const auto outcome = expert::runContinuously(
        [&] {
            ++passes;
            // An event that arrives during the second pass is handled after it.
            if (passes == 2) QTimer::singleShot(0, [&] { stop = true; });
            EXPECT_FALSE(stop);
            return expert::runPass(std::vector<int>{1}, script.steps());
        },
        [&] { return !stop; });
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(RunnerTest, ContinuousEndsAtOnceWhenAPassStops) {
    int passes = 0;
    int checks = 0;
    script.statuses = {{1, 4}};
    const auto outcome = expert::runContinuously(
        [&] {
            ++passes;
            return expert::runPass(std::vector<int>{1}, script.steps());
        },
        [&] { return ++checks < 100; });
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(checks, 0);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.status, 4);
}

// The pause on the real clock, from the moment one message's send returned to
// the moment the next one starts: never shorter than its Delay asks. Pauses
// of 1 and 2 ms end on the watched clock alone, so one cut short shows.
TEST_F(RunnerTest, ThePauseBetweenMessagesLastsAtLeastItsDelay) {
    using Clock = std::chrono::steady_clock;
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 1);
    const auto asked = [](int item) { return static_cast<uint32_t>(item % 2 + 1); };
    std::vector<Clock::time_point> sent; // each send starts and returns at once
    expert::RunSteps steps = script.steps();
    steps.send = [&](int) {
        sent.push_back(Clock::now());
        return uint8_t{0};
    };
    steps.pauseMs = asked;
    {
        const ui::DelayScope realPause{ui::DelayHandler{}};
        EXPECT_TRUE(expert::runPass(items, steps).completed);
    }
    for (const std::string& line : script.log)
        EXPECT_EQ(line.rfind("wait", 0), std::string::npos) << "a virtual pause: " << line;
    ASSERT_EQ(sent.size(), items.size());
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        const Clock::duration pause = sent[k + 1] - sent[k];
        EXPECT_GE(pause, std::chrono::milliseconds(asked(items[k])))
            << "after message " << items[k] << ": "
            << std::chrono::duration_cast<std::chrono::microseconds>(pause).count() << " us";
        EXPECT_LT(pause, std::chrono::seconds(2)) << "after message " << items[k];
    }
}
