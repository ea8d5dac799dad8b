// Ending the program while the expert table holds unsaved changes: every way
// of ending it (the main window's Exit and close box, each window's own Exit)
// asks first, and a Cancel leaves every window open as it was, the windows
// beside the one that asks too.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/close_all_steps.h"
#include "tests/support/exit_steps.h"

#include "common/memory/memory_image.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/menu_items.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <ostream>
#include <string>
#include <vector>

namespace {

class SerevoExit : public SpiExpertFixture {
  protected:
    void SetUp() override {
        SpiExpertFixture::SetUp();
        serevo::bindMemoryMenu(*window);
    }

    // The expert window with a changed table first, then a memory panel
    // holding what it read from an EEPROM and the flash panel: closed one by
    // one from the last, the other two would go before the expert window asks.
    void openWindows() {
        if (!serevo::frmMessage) form = openExpert();
        ASSERT_NE(form, nullptr);
        editMessage(1, QStringLiteral("9F00"));
        ASSERT_TRUE(serevo::DataChanged);
        auto eeprom = emu::makeSpiMemory(emu::spiEeprom(1024, 16));
        for (std::size_t a = 0; a < eeprom->size(); ++a)
            eeprom->set(a, static_cast<uint8_t>(a ^ 0xA5));
        adapter->attachSpiSlave(eeprom);
        memory = lastPanel<serevo::TfrmEEPROM>("mnu8K");
        ASSERT_NE(memory, nullptr);
        click(memory->btnRead);
        ASSERT_EQ(memory->image()->at(7), 0xA2);
        ASSERT_FALSE(memory->changed());
        flashPanel = lastPanel<serevo::TfrmLargeFlash>("mnu2M");
        ASSERT_NE(flashPanel, nullptr);
        ASSERT_EQ(window->mdiArea->subWindowList().size(), 3);
    }

    template <class T> QPointer<T> lastPanel(const char* item) {
        QAction* action = ui::menuAction(window->mnuDeviceMenu, QLatin1String(item));
        if (!action) return nullptr;
        action->trigger();
        const QList<QMdiSubWindow*> children = window->mdiArea->subWindowList();
        return children.isEmpty() ? nullptr : qobject_cast<T*>(children.last()->widget());
    }

    void expectEveryWindowAsItWas(const std::string& name) {
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->mdiArea->subWindowList().size(), 3) << name;
        EXPECT_EQ(serevo::frmMessage, form) << name;
        EXPECT_TRUE(serevo::DataChanged) << name;
        EXPECT_EQ(text(1, serevo::MessageGrid::colData), "9F,00") << name;
        ASSERT_FALSE(memory.isNull()) << name;
        EXPECT_EQ(memory->image()->at(7), 0xA2) << name;
        EXPECT_EQ(memory->image()->at(1023), uint8_t(1023 ^ 0xA5)) << name;
        EXPECT_FALSE(flashPanel.isNull()) << name;
    }

    QPointer<serevo::TfrmEEPROM> memory;
    QPointer<serevo::TfrmLargeFlash> flashPanel;
};

enum class Way { MainExit, MainCloseBox, ExpertExit, MemoryExit, FlashExit };

class SerevoExitPath : public SerevoExit, public ::testing::WithParamInterface<ExitPath> {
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
        case Way::FlashExit:
            flashPanel->mnuExit->trigger();
            break;
        }
    }
};

// A quit request while the question is open leaves the answer to the user.
TEST_P(SerevoExitPath, AQuitRequestWhileAskedKeepsEveryWindowAtACancel) {
    openWindows();
    const auto exitAndSettle = [this] {
        exit();
        flushDeletes();
    };
    if (!quitWhileAskedCancelTwiceThenNo(responder, exitAndSettle, [this](const std::string& name) {
            expectEveryWindowAsItWas(name);
        }))
        return;
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_TRUE(memory.isNull());
    EXPECT_TRUE(flashPanel.isNull());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

TEST_P(SerevoExitPath, ACancelledExitLeavesEveryWindowOpen) {
    openWindows();
    const auto exitAndSettle = [this] {
        exit();
        flushDeletes();
    };
    if (!cancelTwiceThenNo(responder, exitAndSettle,
                           [this](const std::string& name) { expectEveryWindowAsItWas(name); }))
        return;
    // The No: every window closes and the program ends.
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_TRUE(memory.isNull());
    EXPECT_TRUE(flashPanel.isNull());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SerevoExitPath,
    ::testing::Values(ExitPath{"the main window's File > Exit", int(Way::MainExit)},
                      ExitPath{"the main window's close box", int(Way::MainCloseBox)},
                      ExitPath{"the expert window's File > Exit", int(Way::ExpertExit)},
                      ExitPath{"the memory panel's File > Exit", int(Way::MemoryExit)},
                      ExitPath{"the flash panel's File > Exit", int(Way::FlashExit)}),
    [](const auto& info) { return std::to_string(info.index); });

// The expert window opened after the flash panel is asked first: its No, in
// an Exit that the flash panel refuses while it writes, settles nothing, and
// the next Exit asks it again.
TEST_F(SerevoExit, AnExpertTableAnsweredNoIsAskedAgainAfterALaterRefusal) {
    ui::closeAll(window->mdiArea);
    flushDeletes();
    ASSERT_TRUE(window->mdiArea->subWindowList().isEmpty());
    flashPanel = lastPanel<serevo::TfrmLargeFlash>("mnu2M");
    ASSERT_NE(flashPanel, nullptr);
    const QString data = path(QStringLiteral("three_pages.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3 * 64, char(0x3C)));
    }
    ASSERT_TRUE(flashPanel->openDataFile(data));
    form = openExpert();
    ASSERT_NE(form, nullptr);
    editMessage(1, QStringLiteral("9F00"));
    ASSERT_TRUE(serevo::DataChanged);
    // An Exit at the pause after each of the first two pages, the flash panel
    // still writing.
    int pages = 0;
    onWait = [&](uint32_t) {
        const int round = ++pages;
        if (round > 2 || flashPanel.isNull()) return;
        const std::string name = "No, then the refusal " + std::to_string(round);
        responder.clear();
        responder.queueAnswer(ui::Answer::No);
        window->mnuExit->trigger();
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->mdiArea->subWindowList().size(), 2) << name;
        EXPECT_FALSE(flashPanel.isNull()) << name;
        ASSERT_EQ(serevo::frmMessage, form) << name;
        EXPECT_TRUE(serevo::DataChanged) << name;
        EXPECT_EQ(text(1, serevo::MessageGrid::colData), "9F,00") << name;
    };
    click(flashPanel->btnWrite);
    onWait = nullptr;
    if (HasFatalFailure()) return;
    ASSERT_GE(pages, 2);
    ASSERT_FALSE(flashPanel.isNull());

    // Asked again: its No ends the program.
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

// A Yes whose save is cancelled keeps every window as well; a Yes that saves
// ends the program.
TEST_F(SerevoExit, AYesWhoseSaveDidNotHappenKeepsEveryWindow) {
    openWindows();
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    expectEveryWindowAsItWas("Yes, save cancelled");

    const QString file = path(QStringLiteral("closing.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFile::exists(file));
    form = nullptr;
}

// Close All from the expert window keeps closing the windows whose own
// question was not cancelled; the expert window that stayed keeps the Window
// items, and its Close All asks it again.
TEST_F(SerevoExit, CloseAllClosesTheWindowsThatDidNotRefuse) {
    openWindows();
    const std::vector<CloseAllRound> rounds{{"expert window", form->mnuCloseAll},
                                            {"expert window again", form->mnuCloseAll}};
    if (!closeAllRefused(responder, rounds, saveChangesCancelled(), windowItems(),
                         [this](const std::string& name) {
                             EXPECT_EQ(window->mdiArea->subWindowList().size(), 1) << name;
                             ASSERT_EQ(serevo::frmMessage, form) << name;
                             EXPECT_TRUE(serevo::DataChanged) << name;
                             EXPECT_EQ(text(1, serevo::MessageGrid::colData), "9F,00") << name;
                             EXPECT_TRUE(memory.isNull()) << name;
                             EXPECT_TRUE(flashPanel.isNull()) << name;
                             EXPECT_TRUE(window->isVisible()) << name;
                         }))
        return;
    closeAllAnsweredNo(responder, form->mnuCloseAll, {"Save changes?"}, window->mdiArea,
                       windowItems());
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_TRUE(window->isVisible());
    form = nullptr;
}

// A quit request while the expert window asks its own close question (its
// close box, Close All): asked once, the Cancel keeps it and the program; a
// later quit request still ends the program after its question.
enum class OneWindow { ExpertCloseBox, ExpertCloseAll };

struct OneWindowCase {
    const char* name;
    OneWindow way;
    friend void PrintTo(const OneWindowCase& c, std::ostream* os) { *os << c.name; }
};

class SerevoQuitWhileOneWindowAsks : public SerevoExit,
                                     public ::testing::WithParamInterface<OneWindowCase> {};

TEST_P(SerevoQuitWhileOneWindowAsks, TheAnswerDecides) {
    openWindows();
    QAction* expertCloseAll = form->findChild<QAction*>(QStringLiteral("mnuCloseAll"));
    ASSERT_NE(expertCloseAll, nullptr);
    const auto ask = [&] {
        switch (GetParam().way) {
        case OneWindow::ExpertCloseBox:
            ASSERT_NE(form->parentWidget(), nullptr);
            form->parentWidget()->close();
            break;
        case OneWindow::ExpertCloseAll:
            expertCloseAll->trigger();
            break;
        }
        flushDeletes();
    };
    const auto expectKept = [&](const std::string& name) {
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_EQ(serevo::frmMessage, form) << name;
        EXPECT_TRUE(serevo::DataChanged) << name;
        EXPECT_EQ(text(1, serevo::MessageGrid::colData), "9F,00") << name;
    };
    quitWhileOneWindowAsks(responder, QStringLiteral("Save changes?"), ui::Answer::Cancel, ask,
                           expectKept, {QStringLiteral("Save changes?")});
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Questions, SerevoQuitWhileOneWindowAsks,
    ::testing::Values(OneWindowCase{"ExpertCloseBox", OneWindow::ExpertCloseBox},
                      OneWindowCase{"ExpertCloseAll", OneWindow::ExpertCloseAll}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
