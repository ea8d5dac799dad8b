// Ending the program while the flash panel programs or verifies the chip:
// every way of ending it finds the panel busy, so no window closes and the
// program stays; the expert table beside it keeps its changes. Once the
// transfer has ended, Exit ends the program.
#include "tests/spi/spi_expert_fixture.h"

#include "platform/ui/menu_items.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Transfer { WriteAll, Verify };
enum class Way { MainExit, MainCloseBox, ExpertExit, FlashExit };

struct BusyExit {
    const char* name;
    Transfer transfer;
    Way way;
    // The expert window opened after the flash panel, so that Exit asks it
    // first; else before it, and the flash panel's refusal comes first.
    bool expertLast;
    friend void PrintTo(const BusyExit& c, std::ostream* os) { *os << c.name; }
};

class FlashBusyExit : public SpiExpertFixture, public ::testing::WithParamInterface<BusyExit> {
  protected:
    void SetUp() override {
        SpiExpertFixture::SetUp();
        serevo::bindMemoryMenu(*window);
    }

    // The expert window with a changed table and the flash panel with a
    // 1000-byte data file in 256-byte pages, in the case's order.
    void openWindows() {
        if (GetParam().expertLast) {
            window->mdiArea->closeAllSubWindows();
            flushDeletes();
            openFlash();
            form = openExpert();
        } else {
            openFlash();
        }
        ASSERT_NE(form, nullptr);
        expert = form;
        ASSERT_FALSE(flashPanel.isNull());
        editMessage(1, QStringLiteral("9F00"));
        ASSERT_TRUE(serevo::DataChanged);
        ASSERT_EQ(window->mdiArea->subWindowList().size(), 2);
        bytes.resize(1000);
        for (std::size_t a = 0; a < bytes.size(); ++a)
            bytes[a] = static_cast<uint8_t>(a * 7 + 3);
        const QString file = path(QStringLiteral("busy.bin"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        out.close();
        ASSERT_TRUE(flashPanel->openDataFile(file));
        flashPanel->cmbPageSize->setCurrentIndex(2);
        adapter->clearLog();
    }

    void openFlash() {
        QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu2M"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        flashPanel = serevo::frmLargeFlash;
    }

    void exit() {
        switch (GetParam().way) {
        case Way::MainExit:
            window->mnuExit->trigger();
            break;
        case Way::MainCloseBox:
            window->close();
            break;
        case Way::ExpertExit:
            expert->mnuExit->trigger();
            break;
        case Way::FlashExit:
            flashPanel->mnuExit->trigger();
            break;
        }
    }

    void expectKept(const std::string& when) {
        EXPECT_TRUE(window->isVisible()) << when;
        ASSERT_FALSE(flashPanel.isNull()) << when;
        EXPECT_TRUE(flashPanel->parentWidget()->isVisible()) << when;
        // A closed window is gone: nothing of it may be touched.
        ASSERT_FALSE(expert.isNull()) << when;
        EXPECT_EQ(serevo::frmMessage, form) << when;
        EXPECT_TRUE(expert->parentWidget()->isVisible()) << when;
        EXPECT_TRUE(serevo::DataChanged) << when;
        EXPECT_EQ(text(1, serevo::MessageGrid::colData), "9F,00") << when;
    }

    // Exit twice while the panel is busy: each time the expert window, when
    // it comes first, asks once (No), and the panel's refusal closes nothing.
    void exitTwiceWhileBusy() {
        for (int round = 1; round <= 2 && !HasFatalFailure(); ++round) {
            const std::string name = "Exit " + std::to_string(round) + " while busy";
            ASSERT_TRUE(flashPanel->busy()) << name;
            const qsizetype before = responder.messageTexts().size();
            if (GetParam().expertLast) responder.queueAnswer(ui::Answer::No);
            exit();
            ++attempts;
            EXPECT_EQ(responder.messageTexts().mid(before),
                      GetParam().expertLast ? QStringList{"Save changes?"} : QStringList{})
                << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            expectKept(name);
        }
    }

    QPointer<serevo::TfrmLargeFlash> flashPanel;
    QPointer<serevo::TfrmMessage> expert;
    std::vector<uint8_t> bytes;
    int attempts = 0;
};

TEST_P(FlashBusyExit, ClosesNothingUntilTheTransferEnds) {
    openWindows();
    if (HasFatalFailure()) return;
    if (GetParam().transfer == Transfer::WriteAll) {
        int waited = 0;
        onWait = [&](uint32_t) {
            if (++waited == 2) exitTwiceWhileBusy();
        };
        click(flashPanel->btnWrite);
        onWait = nullptr;
        EXPECT_EQ(waited, 4);
        EXPECT_EQ(shown(), statusText("clGreen", "SPI Transmission Complete"));
        for (std::size_t a = 0; a < bytes.size(); ++a)
            ASSERT_EQ(flash->at(a), bytes[a]) << a;
    } else {
        for (std::size_t a = 0; a < bytes.size(); ++a)
            flash->set(a, a == 600 ? uint8_t(bytes[a] ^ 0x01) : bytes[a]);
        // The difference's box is open while Verify holds the panel busy.
        responder.queueAnswer(ui::Answer::Ok, [this] { exitTwiceWhileBusy(); });
        click(flashPanel->btnVerify);
        ASSERT_FALSE(responder.messageTexts().isEmpty());
        EXPECT_TRUE(
            responder.messageTexts().front().startsWith("Device failed Verify at Address 0x258\r"));
        EXPECT_EQ(shown(), statusText("clRed", "Verification Error"));
    }
    EXPECT_EQ(attempts, 2);
    flushDeletes();
    expectKept("after the transfer");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(flashPanel->busy());

    // Idle again: Exit asks the expert window once and ends the program.
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    exit();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(flashPanel.isNull());
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FlashBusyExit,
    ::testing::Values(
        BusyExit{"WriteAllMainExit", Transfer::WriteAll, Way::MainExit, true},
        BusyExit{"WriteAllMainCloseBox", Transfer::WriteAll, Way::MainCloseBox, true},
        BusyExit{"WriteAllExpertExit", Transfer::WriteAll, Way::ExpertExit, true},
        BusyExit{"WriteAllFlashExit", Transfer::WriteAll, Way::FlashExit, true},
        BusyExit{"WriteAllMainExitFlashLast", Transfer::WriteAll, Way::MainExit, false},
        BusyExit{"WriteAllFlashExitFlashLast", Transfer::WriteAll, Way::FlashExit, false},
        BusyExit{"VerifyMainExit", Transfer::Verify, Way::MainExit, true},
        BusyExit{"VerifyMainCloseBox", Transfer::Verify, Way::MainCloseBox, true},
        BusyExit{"VerifyFlashExit", Transfer::Verify, Way::FlashExit, true},
        BusyExit{"VerifyExpertExitFlashLast", Transfer::Verify, Way::ExpertExit, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
