// Ending the program while the expert table holds unsaved changes: every way
// of ending it (the main window's Exit and close box, each window's own Exit)
// asks first, and a Cancel leaves every window open as it was, the windows
// beside the one that asks too.
#include "tests/support/close_all_steps.h"
#include "tests/support/exit_steps.h"
#include "tests/tools/expert_fixture.h"

#include "common/memory/memory_image.h"
#include "i2c/core/main.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "i2c/panels/memory_sensor/pct2075.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"
#include "tests/emulator/chips/temp_sensors.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <ostream>
#include <string>
#include <vector>

namespace {

class LintaraExit : public ExpertFixture {
  protected:
    // The expert window with a changed table first, then a memory panel
    // holding what it read from a RAM and a LED panel: closed one by one from
    // the last, the other two would go before the expert window asks.
    void openWindows() {
        if (!frmMessage) form = openExpert();
        ASSERT_NE(form, nullptr);
        Edit edit;
        edit.data = QStringLiteral("5A");
        editRow(1, edit);
        ASSERT_TRUE(MessagesChanged);
        // A RAM at A8, the panel's preset address.
        auto chip = emu::MemoryChip::make(emu::smallRam(256));
        chip->attach(*adapter, 0xA8, 2);
        for (std::size_t a = 0; a < chip->bytes().size(); ++a)
            chip->set(a, static_cast<uint8_t>(a ^ 0xA5));
        memory = lastPanel<TMemoryChipPanel>("mnuRAM_2K_bit");
        ASSERT_NE(memory, nullptr);
        click(memory->btnRead);
        ASSERT_EQ(memory->image()->at(7), 0xA2);
        led = lastPanel<QWidget>("mnuPCA9635");
        ASSERT_NE(led, nullptr);
        ASSERT_EQ(childCount(), children);
    }

    template <class T> QPointer<T> lastPanel(const char* item) {
        clickMenu(item);
        const QList<QMdiSubWindow*> children = window->mdiArea->subWindowList();
        return children.isEmpty() ? nullptr : qobject_cast<T*>(children.last()->widget());
    }

    void expectEveryWindowAsItWas(const std::string& name) {
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(childCount(), children) << name;
        ASSERT_EQ(frmMessage, form) << name; // the table is read through it below
        EXPECT_TRUE(MessagesChanged) << name;
        EXPECT_EQ(text(1, MessageGrid::colData), "5A") << name;
        ASSERT_FALSE(memory.isNull()) << name;
        EXPECT_EQ(memory->image()->at(7), 0xA2) << name;
        EXPECT_EQ(memory->image()->at(255), 0x5A) << name;
        EXPECT_FALSE(led.isNull()) << name;
        EXPECT_TRUE(window->mnuCloseAll->isEnabled()) << name;
    }

    QPointer<TMemoryChipPanel> memory;
    QPointer<QWidget> led;
    int children = 3; // the windows open
};

enum class Way { MainExit, MainCloseBox, ExpertExit, MemoryExit, LedExit };

class LintaraExitPath : public LintaraExit, public ::testing::WithParamInterface<ExitPath> {
  protected:
    void exit() {
        switch (static_cast<Way>(GetParam().way)) {
        case Way::MainExit:
            window->mnuExit->trigger();
            break;
        case Way::MainCloseBox:
            window->close();
            break;
        case Way::ExpertExit:
            form->mnuExit->trigger();
            break;
        case Way::MemoryExit:
            memory->mnuExit->trigger();
            break;
        case Way::LedExit:
            led->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
            break;
        }
    }
};

// A quit request while the question is open leaves the answer to the user.
TEST_P(LintaraExitPath, AQuitRequestWhileAskedKeepsEveryWindowAtACancel) {
    openWindows();
    const auto exitAndSettle = [this] {
        exit();
        flushDeletes();
    };
    if (!quitWhileAskedCancelTwiceThenNo(responder, exitAndSettle, [this](const std::string& name) {
            expectEveryWindowAsItWas(name);
        }))
        return;
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_TRUE(memory.isNull());
    EXPECT_TRUE(led.isNull());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

// A polling sensor panel opened first is asked last, after the RAM panel and
// the expert window have been answered No: its refusal still keeps every
// window, both of theirs changed. Once the panel stops polling, Exit ends the
// program.
TEST_P(LintaraExitPath, APollingPanelRefusesTheWholeExit) {
    // The fixture's expert window, unchanged, goes so that the sensor is first.
    window->mnuCloseAllClick();
    flushDeletes();
    ASSERT_EQ(childCount(), 0);
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    const QPointer<TfrmPCT2075> sensor = frmPCT2075;
    ASSERT_NE(sensor, nullptr);
    children = 4;
    openWindows();
    ASSERT_EQ(window->mdiArea->subWindowList().at(0)->widget(), sensor.data());
    memory->setChanged(true);
    whilePolling(sensor, [&] {
        EXPECT_TRUE(PCT2075Unit.PollActive);
        for (int round = 1; round <= 2 && !HasFatalFailure() && !sensor.isNull(); ++round) {
            const std::string name = "Exit " + std::to_string(round) + " while polling";
            responder.clear();
            // No to the RAM panel, then to the expert window.
            responder.queueAnswer(ui::Answer::No);
            responder.queueAnswer(ui::Answer::No);
            exit();
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(),
                      (QStringList{"Save changes?", "Save changes?", pollMessage()}))
                << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            expectEveryWindowAsItWas(name);
            EXPECT_FALSE(sensor.isNull()) << name;
            EXPECT_TRUE(!memory.isNull() && memory->changed()) << name;
            EXPECT_TRUE(PCT2075Unit.PollActive) << name;
        }
    });
    if (HasFatalFailure()) return;
    ASSERT_FALSE(sensor.isNull());
    ASSERT_FALSE(PCT2075Unit.PollActive);

    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::No);
    exit();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    EXPECT_EQ(childCount(), 0);
    EXPECT_TRUE(sensor.isNull());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

TEST_P(LintaraExitPath, ACancelledExitLeavesEveryWindowOpen) {
    openWindows();
    const auto exitAndSettle = [this] {
        exit();
        flushDeletes();
    };
    if (!cancelTwiceThenNo(responder, exitAndSettle,
                           [this](const std::string& name) { expectEveryWindowAsItWas(name); }))
        return;
    // The No: every window closes and the program ends.
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_TRUE(memory.isNull());
    EXPECT_TRUE(led.isNull());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LintaraExitPath,
    ::testing::Values(ExitPath{"the main window's File > Exit", int(Way::MainExit)},
                      ExitPath{"the main window's close box", int(Way::MainCloseBox)},
                      ExitPath{"the expert window's File > Exit", int(Way::ExpertExit)},
                      ExitPath{"the memory panel's File > Exit", int(Way::MemoryExit)},
                      ExitPath{"the LED panel's File > Exit", int(Way::LedExit)}),
    [](const auto& info) { return std::to_string(info.index); });

// Two windows that ask: each is asked once, from the last; a No to the memory
// panel and a Cancel to the expert window keep both with their changes.
TEST_F(LintaraExit, ACancelAfterAnotherWindowsNoKeepsThatWindowChanged) {
    openWindows();
    memory->setChanged(true);
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::Cancel);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    expectEveryWindowAsItWas("No, then Cancel");
    ASSERT_FALSE(memory.isNull());
    EXPECT_TRUE(memory->changed());

    // Asked again at the next Exit; No to both ends the program, without a
    // third question while the windows close.
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::No);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

// The two questions read the same; what a Yes saves tells the windows apart.
// The RAM panel, opened after the expert window, is asked first: its Yes
// saves the image, and the expert window's Cancel then keeps every window.
TEST_F(LintaraExit, ExitAsksFromTheLastWindowToTheFirst) {
    openWindows();
    memory->setChanged(true);
    const QString file = path(QStringLiteral("first.bin"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    responder.queueAnswer(ui::Answer::Cancel);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    EXPECT_EQ(responder.unusedAnswers(), 0);
    expectEveryWindowAsItWas("Yes, then Cancel");
    ASSERT_FALSE(memory.isNull());
    EXPECT_FALSE(memory->changed());
    EXPECT_EQ(QFileInfo(file).size(), 256);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("I²C Expert Mode"));
}

// The expert window opened after the RAM panel is asked first: its No, in an
// Exit that the RAM panel's Cancel stops, settles nothing, and the next Exit
// asks it again.
TEST_F(LintaraExit, AnExpertTableAnsweredNoIsAskedAgainAfterALaterCancel) {
    window->mnuCloseAllClick();
    flushDeletes();
    ASSERT_EQ(childCount(), 0);
    memory = lastPanel<TMemoryChipPanel>("mnuRAM_2K_bit");
    ASSERT_NE(memory, nullptr);
    memory->setChanged(true);
    form = openExpert();
    ASSERT_NE(form, nullptr);
    Edit edit;
    edit.data = QStringLiteral("5A");
    editRow(1, edit);
    ASSERT_TRUE(MessagesChanged);
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "No, then Cancel " + std::to_string(round);
        responder.clear();
        responder.queueAnswer(ui::Answer::No);
        responder.queueAnswer(ui::Answer::Cancel);
        window->mnuExit->trigger();
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}))
            << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(childCount(), 2) << name;
        ASSERT_EQ(frmMessage, form) << name;
        EXPECT_TRUE(MessagesChanged) << name;
        EXPECT_EQ(text(1, MessageGrid::colData), "5A") << name;
        ASSERT_FALSE(memory.isNull()) << name;
        EXPECT_TRUE(memory->changed()) << name;
    }
    // Asked again: a Yes now saves the table, then the RAM panel's No ends the
    // program.
    const QString table = path(QStringLiteral("table.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(table);
    responder.queueAnswer(ui::Answer::No);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    EXPECT_TRUE(QFileInfo::exists(table));
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

// Close All keeps closing the windows whose own question was not cancelled;
// the window that stayed keeps the Window items, and Close All, from the main
// window or from the expert window that stayed, asks it again.
TEST_F(LintaraExit, CloseAllClosesTheWindowsThatDidNotRefuse) {
    openWindows();
    QAction* expertCloseAll = form->findChild<QAction*>(QStringLiteral("mnuCloseAll"));
    ASSERT_NE(expertCloseAll, nullptr);
    const std::vector<CloseAllRound> rounds{{"main window", window->mnuCloseAll},
                                            {"main window again", window->mnuCloseAll},
                                            {"expert window", expertCloseAll},
                                            {"expert window again", expertCloseAll}};
    if (!closeAllRefused(responder, rounds, saveChangesCancelled(), windowItems(),
                         [this](const std::string& name) {
                             EXPECT_EQ(childCount(), 1) << name;
                             ASSERT_EQ(frmMessage, form) << name;
                             EXPECT_TRUE(MessagesChanged) << name;
                             EXPECT_TRUE(memory.isNull()) << name;
                             EXPECT_TRUE(led.isNull()) << name;
                             EXPECT_TRUE(window->isVisible()) << name;
                         }))
        return;
    closeAllAnsweredNo(responder, expertCloseAll, {"Save changes?"}, window->mdiArea,
                       windowItems());
    EXPECT_EQ(frmMessage, nullptr);
    form = nullptr;
}

// ---- A quit request while one window asks its own close question

enum class OneWindow { ExpertCloseBox, MainCloseAll, ExpertCloseAll, PollingSensorCloseBox };

struct OneWindowCase {
    const char* name;
    OneWindow way;
    friend void PrintTo(const OneWindowCase& c, std::ostream* os) { *os << c.name; }
};

class LintaraQuitWhileOneWindowAsks : public LintaraExit,
                                      public ::testing::WithParamInterface<OneWindowCase> {};

// The question is asked once and its answer keeps the window and the
// program; a later quit request still ends the program after its question.
TEST_P(LintaraQuitWhileOneWindowAsks, TheAnswerDecides) {
    const OneWindow way = GetParam().way;
    const bool sensorAsks = way == OneWindow::PollingSensorCloseBox;
    attach(emu::makePct2075(), 0x50);
    openWindows();
    clickMenu("mnuPCT2075");
    const QPointer<TfrmPCT2075> sensor = frmPCT2075;
    ASSERT_NE(sensor, nullptr);
    QAction* expertCloseAll = form->findChild<QAction*>(QStringLiteral("mnuCloseAll"));
    ASSERT_NE(expertCloseAll, nullptr);
    const auto ask = [&] {
        switch (way) {
        case OneWindow::ExpertCloseBox:
            form->subWindow()->close();
            break;
        case OneWindow::MainCloseAll:
            window->mnuCloseAll->trigger();
            break;
        case OneWindow::ExpertCloseAll:
            expertCloseAll->trigger();
            break;
        case OneWindow::PollingSensorCloseBox:
            // Its close box while it polls.
            whilePolling(sensor, [&] {
                EXPECT_TRUE(PCT2075Unit.PollActive);
                sensor->subWindow()->close();
            });
            break;
        }
        flushDeletes();
    };
    const auto expectKept = [&](const std::string& name) {
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_EQ(frmMessage, form) << name;
        EXPECT_TRUE(MessagesChanged) << name;
        EXPECT_EQ(text(1, MessageGrid::colData), "5A") << name;
        if (sensorAsks) {
            EXPECT_FALSE(sensor.isNull()) << name;
            EXPECT_EQ(childCount(), 4) << name;
        }
        expectWindowItems(true, name);
    };
    const QString question = sensorAsks ? pollMessage() : QStringLiteral("Save changes?");
    quitWhileOneWindowAsks(responder, question, sensorAsks ? ui::Answer::Ok : ui::Answer::Cancel,
                           ask, expectKept, {QStringLiteral("Save changes?")});
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, LintaraQuitWhileOneWindowAsks,
    ::testing::Values(OneWindowCase{"ExpertCloseBox", OneWindow::ExpertCloseBox},
                      OneWindowCase{"MainCloseAll", OneWindow::MainCloseAll},
                      OneWindowCase{"ExpertCloseAll", OneWindow::ExpertCloseAll},
                      OneWindowCase{"PollingSensorCloseBox", OneWindow::PollingSensorCloseBox}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
