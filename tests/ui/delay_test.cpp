// The exact pause as the program takes it, on the real clock: it never ends
// before the time asked. Only a generous upper bound, for a loaded machine.
#include "platform/ui/delay.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Short pauses end on the watched clock, not on a sleep's wake-up; a pause
// that skipped that watch would end early in at least one of many tries.
TEST(ExactDelayTest, NeverEndsBeforeTheTimeAsked) {
    constexpr int kTries = 20;
    for (const uint32_t ms : {1u, 2u, 3u, 5u}) {
        for (int i = 0; i < kTries; ++i) {
            const Clock::time_point start = Clock::now();
            ui::exactDelayMs(ms);
            const Clock::duration lasted = Clock::now() - start;
            ASSERT_GE(lasted, std::chrono::milliseconds(ms))
                << ms << " ms asked, try " << i << ": "
                << std::chrono::duration_cast<std::chrono::microseconds>(lasted).count() << " us";
            ASSERT_LT(lasted, std::chrono::seconds(2)) << ms << " ms asked";
        }
    }
}

} // namespace
