#include "platform/ui/modal_scope.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Lets the posted work run, as the main loop would once control is back there.
void runPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

class ModalScopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(ui::modalDepth(), 0);
        ASSERT_EQ(ui::pendingModalIdleCalls(), 0);
    }
    void TearDown() override {
        runPostedEvents();
        EXPECT_EQ(ui::modalDepth(), 0);
        EXPECT_EQ(ui::pendingModalIdleCalls(), 0);
    }
    std::string log;
};

TEST_F(ModalScopeTest, DepthFollowsNesting) {
    {
        const ui::ModalScope outer;
        EXPECT_EQ(ui::modalDepth(), 1);
        {
            const ui::ModalScope inner;
            EXPECT_EQ(ui::modalDepth(), 2);
        }
        EXPECT_EQ(ui::modalDepth(), 1);
    }
    EXPECT_EQ(ui::modalDepth(), 0);
}

TEST_F(ModalScopeTest, RunsAtOnceWhenNoModalIsOpen) {
    ui::whenModalIdle([this] { log += "a"; });
    EXPECT_EQ(log, "a");
}

TEST_F(ModalScopeTest, WaitsForOutermostModalAndTheMainLoop) {
    {
        const ui::ModalScope outer;
        {
            const ui::ModalScope inner;
            ui::whenModalIdle([this] { log += "a"; });
            ui::whenModalIdle([this] { log += "b"; });
        }
        runPostedEvents(); // the outer modal's own loop turns: still not time
        EXPECT_EQ(log, "");
        ui::whenModalIdle([this] { log += "c"; });
    }
    // Not inside the code that opened the modal either.
    EXPECT_EQ(log, "");
    EXPECT_EQ(ui::pendingModalIdleCalls(), 3);
    // A new call must not overtake the kept ones.
    ui::whenModalIdle([this] { log += "d"; });
    EXPECT_EQ(log, "");
    runPostedEvents();
    EXPECT_EQ(log, "abcd");
}

TEST_F(ModalScopeTest, KeptCallThatOpensAModalHoldsBackTheRest) {
    std::optional<int> depthSeenBySecond;
    {
        const ui::ModalScope scope;
        ui::whenModalIdle([this] {
            log += "a";
            const ui::ModalScope nested;
            // Queued while its modal is open: must wait for that to end.
            ui::whenModalIdle([this] { log += "c"; });
            runPostedEvents();
            log += "b";
        });
        ui::whenModalIdle([this, &depthSeenBySecond] {
            log += "d";
            depthSeenBySecond = ui::modalDepth();
        });
    }
    runPostedEvents();
    runPostedEvents();
    EXPECT_EQ(log, "abdc");
    EXPECT_EQ(depthSeenBySecond, 0);
}

} // namespace
