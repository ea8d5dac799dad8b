// A quit request (the desktop ending the session) while dialogs stay open
// beside their windows and the expert table holds unsaved changes: it asks as
// the main window's close does, and a Cancel keeps every dialog as the user
// left it, whatever the order Qt keeps its windows in.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/exit_steps.h"

#include "common/dialogs/goto.h"
#include "common/memory/memory_panel.h"
#include "platform/ui/menu_items.h"
#include "platform/widgets/html_radio_group.h"
#include "spi/core/spi_config.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>

namespace {

class SerevoQuitDialogs : public SpiExpertFixture {
  protected:
    void SetUp() override {
        SpiExpertFixture::SetUp();
        serevo::bindMemoryMenu(*window);
    }
    void TearDown() override {
        delete frmGoTo.data();
        SpiExpertFixture::TearDown();
    }
};

TEST_F(SerevoQuitDialogs, AQuitAnsweredCancelKeepsTheDialogsBesideTheirWindows) {
    form = openExpert();
    ASSERT_NE(form, nullptr);
    editMessage(1, QStringLiteral("9F00"));
    ASSERT_TRUE(serevo::DataChanged);
    QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu8Kx8"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* panel = qobject_cast<MemoryPanel*>(window->mdiArea->subWindowList().last()->widget());
    ASSERT_NE(panel, nullptr);

    const auto quit = [] { QCoreApplication::quit(); };
    for (int round = 1; round <= 20; ++round) {
        const std::string name = "round " + std::to_string(round);
        // Each round its own dialogs, so that the windows' order varies.
        window->mnuConfig->trigger();
        const QPointer<serevo::TfrmConfig> config(serevo::frmConfig);
        ASSERT_FALSE(config.isNull()) << name;
        const int picked = (config->rdgFrequency->itemIndex() + 1) % 4;
        config->rdgFrequency->setItemIndex(picked);
        panel->mnuGoTo->trigger();
        const QPointer<TfrmGoTo> goTo(frmGoTo.data());
        ASSERT_FALSE(goTo.isNull()) << name;
        goTo->edtDecimal->clear();
        QTest::keyClicks(goTo->edtDecimal, QString::number(100 + round));

        responder.clear();
        responder.queueAnswer(ui::Answer::Cancel);
        EXPECT_TRUE(loopGoesOnAfter(quit)) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Save changes?")}) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(serevo::frmMessage, form) << name;
        ASSERT_FALSE(config.isNull()) << name << ": SPI Configuration went";
        EXPECT_TRUE(config->isVisible()) << name;
        EXPECT_EQ(config->rdgFrequency->itemIndex(), picked) << name;
        ASSERT_FALSE(goTo.isNull()) << name << ": Go To went";
        EXPECT_TRUE(goTo->isVisible()) << name;
        EXPECT_EQ(goTo->edtDecimal->text(), QString::number(100 + round)) << name;
        config->btnCancel->click();
        goTo->btnCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    serevo::DataChanged = false;
}

} // namespace
