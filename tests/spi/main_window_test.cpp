// The SPI program's main window as a user meets it: start-up and settings,
// the quick start, the menus, the status bar and its texts, the supplies
// behind the warning, the double-clicks, the About box and the update page.

#include "tests/spi/serevo_fixture.h"

#include "common/dialogs/about_box.h"
#include "common/dialogs/warning.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/url_opener.h"
#include "spi/core/device_menu.h"
#include "spi/core/spi_config.h"
#include "spi/core/splash.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using serevo::TfrmMain;

// Lists a menu's action texts with each separator as "-", so a whole menu layout compares as one
// string list.
QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

class MainWindow : public SerevoFixture {
  protected:
    // The URL opener is replaced by one that records each URL and reports success, so the update
    // item opens nothing outside the test; TearDown puts nullptr back.
    void SetUp() override {
        SerevoFixture::SetUp();
        ui::setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        ui::setUrlOpener(nullptr);
        SerevoFixture::TearDown();
    }
    // URLs handed to the opener, in order.
    std::vector<QUrl> opened;
};

// With no stored settings both flags start true, the quick start opens, and the configuration
// dialog is created but hidden; destroying the window writes both settings and takes the
// configuration dialog with it.
TEST_F(MainWindow, FirstStartShowsTheQuickStartAndWritesBothSettings) {
    window = serevo::startSerevo();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Serevo"));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Serevo"));
    ASSERT_TRUE(window->ShowSplash);
    ASSERT_TRUE(window->ShowWarning);
    ASSERT_NE(serevo::frmConfig, nullptr) << "created hidden at start";
    EXPECT_FALSE(serevo::frmConfig->isVisible());
    ASSERT_NE(serevo::frmSplash, nullptr);
    EXPECT_EQ(serevo::frmSplash->windowTitle(), QStringLiteral("Serevo Quick Start"));
    EXPECT_EQ(serevo::frmSplash->chbShow->text(), QStringLiteral("Open each time Serevo starts"));
    EXPECT_TRUE(serevo::frmSplash->chbShow->isChecked());
    // The splash text is compared line by line, so its line breaks and double spaces count.
    EXPECT_EQ(
        serevo::frmSplash->memSplash->toPlainText().split('\n'),
        (QStringList{"Step 1: Read the Quick Start, Hardware, and Software User's ", "Manuals.", "",
                     "Step 2: The software automatically detects the presence of ",
                     "the USB hardware.", "",
                     "Step 3:  If necessary, adjust the SPI operating frequency in ",
                     "the Options Menu.  Default frequency is 1 MHz.", "",
                     "Step 4:  Select a device, or create your own SPI device",
                     "using the Expert Mode from the Device Menu."}));
    EXPECT_TRUE(serevo::frmSplash->memSplash->isReadOnly());
    // Destroying the window is what writes the settings read next.
    window.reset();
    const QSettings s = serevoSettings();
    EXPECT_TRUE(s.value("ShowSplash").toBool());
    EXPECT_TRUE(s.value("ShowWarning").toBool());
    EXPECT_EQ(serevo::frmConfig, nullptr);
}

// A stored false for ShowSplash keeps the quick start closed and the MDI area empty; the false is
// written back at exit, and removing the key makes the flag true again.
TEST_F(MainWindow, StoredFalseKeepsTheQuickStartAwayAndDeletingItBringsItBack) {
    serevoSettings().setValue("ShowSplash", false);
    window = serevo::startSerevo();
    EXPECT_FALSE(window->ShowSplash);
    EXPECT_TRUE(window->ShowWarning) << "absent counts as true";
    EXPECT_EQ(serevo::frmSplash, nullptr);
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    window.reset();
    EXPECT_FALSE(serevoSettings().value("ShowSplash").toBool());

    serevoSettings().remove("ShowSplash");
    window = serevo::startSerevo();
    EXPECT_TRUE(window->ShowSplash);
    EXPECT_NE(serevo::frmSplash, nullptr);
}

// The click lands 5 pixels in from the checkbox's left edge; the flag changes at once and reaches
// the settings only when the window is destroyed.
TEST_F(MainWindow, UncheckingTheQuickStartBoxIsRememberedAtExit) {
    window = serevo::startSerevo();
    ASSERT_NE(serevo::frmSplash, nullptr);
    QTest::mouseClick(serevo::frmSplash->chbShow, Qt::LeftButton, {},
                      QPoint(5, serevo::frmSplash->chbShow->height() / 2));
    EXPECT_FALSE(window->ShowSplash);
    window.reset();
    EXPECT_FALSE(serevoSettings().value("ShowSplash").toBool());
}

// Activating any other child closes the quick start; its pointer clears only after flushDeletes
// runs the deferred deletions.
TEST_F(MainWindow, TheQuickStartGoesWhenAnotherWindowIsActivated) {
    window = serevo::startSerevo();
    ASSERT_NE(serevo::frmSplash, nullptr);
    auto* other = window->mdiArea->addSubWindow(new QWidget);
    other->show();
    window->mdiArea->setActiveSubWindow(other);
    flushDeletes();
    EXPECT_EQ(serevo::frmSplash, nullptr);
}

// Menus are checked on a bare TfrmMain with no adapter, so the Options menu ends in the disabled
// placeholder.
TEST_F(MainWindow, MenusAsTheUserSeesThem) {
    window = std::make_unique<TfrmMain>();
    QStringList top;
    for (const QAction* a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "&Device", "&Options", "&Window", "&About"}));
    EXPECT_EQ(captions(window->File1), QStringList{"E&xit"});
    EXPECT_EQ(
        captions(window->mnuOptions),
        (QStringList{"SPI Configuration", "-", "Enable 3.3V Output Power", "Enable 5V Output Power",
                     "-", "Update Serevo", "-", "No device connected"}));
    // mnuDevice1 carries 1 as its data, as the flash items found below carry their own tags.
    EXPECT_FALSE(window->mnuDevice1->isEnabled());
    EXPECT_EQ(window->mnuDevice1->data().toInt(), 1);
    EXPECT_EQ(captions(window->mnuDeviceMenu), (QStringList{"EEPROM / Flash", "Universal Modes"}));
    EXPECT_EQ(captions(window->mnuEEPROMFlash), (QStringList{"16 x 8 (128 bit)",
                                                             "128 x 8 (1 kb)",
                                                             "256 x 8 (2 kb)",
                                                             "512 x 8 (4 kb)",
                                                             "-",
                                                             "1k x 8 (8 kb)",
                                                             "2k x 8 (16 kb)",
                                                             "4k x 8 (32 kb)",
                                                             "8k x 8 (64 kb)",
                                                             "16k x 8 (128 kb)",
                                                             "32k x 8 (256 kb)",
                                                             "64k x 8 (512 kb)",
                                                             "-",
                                                             "128k x 8 (1 Mb)",
                                                             "256k x 8 (2 Mb)",
                                                             "512k x 8 (4 Mb)",
                                                             "1M x 8 (8 Mb)",
                                                             "-",
                                                             "2M x 8 (16 Mb)",
                                                             "4M x 8 (32 Mb)",
                                                             "8M x 8 (64 Mb)",
                                                             "16M x 8 (128 Mb)"}));
    EXPECT_EQ(captions(window->mnuUniversalModes), QStringList{"Expert"});
    // The panels come later: every memory item and the expert mode wait disabled.
    for (const QAction* a : window->mnuEEPROMFlash->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_FALSE(window->mnuExpert->isEnabled());
    // Flash items found by the names mnu2M to mnu16M each carry their number as data.
    const int tags[] = {2, 4, 8, 16};
    for (int i = 0; i < 4; ++i) {
        const QAction* flash =
            ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu%1M").arg(tags[i]));
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->data().toInt(), tags[i]);
    }
    // With no child window open, every Window item is disabled.
    EXPECT_EQ(captions(window->Window1), (QStringList{"&Cascade", "&Tile", "&Minimize All"}));
    for (const QAction* a : window->Window1->actions())
        EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(captions(window->mnuAbout), QStringList{"&About"});
}

// Binding a handler to an item enables it, and the handler receives the triggering action, whose
// data still holds the tag 4.
TEST_F(MainWindow, ABoundDeviceItemIsEnabledAndGetsTheClick) {
    window = std::make_unique<TfrmMain>();
    QAction* clicked = nullptr;
    ui::bindMenuAction(window->mnuDeviceMenu, QStringLiteral("mnu4M"),
                       [&](QAction* sender) { clicked = sender; });
    QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu4M"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(clicked, item);
    EXPECT_EQ(clicked->data().toInt(), 4);
}

// There are seven items with fixed widths, the progress item is drawn as a bar, and the text items
// start grey with 100 kHz and MODE 0.
TEST_F(MainWindow, StatusBarItemsAtStart) {
    window = std::make_unique<TfrmMain>();
    ui::StatusBar* bar = window->pnlStatusBar;
    ASSERT_EQ(bar->itemCount(), 7);
    const int widths[] = {250, 0, 180, 60, 60, 76, 146};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar->itemWidth(i), widths[i]) << i;
    EXPECT_EQ(bar->itemStyle(TfrmMain::sbProgress), ui::StatusBar::ItemStyle::Progress);
    EXPECT_TRUE(itemText(TfrmMain::sbMessage).isEmpty());
    EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clGray", "Hardware Not Detected"));
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clGray", "3.3V Off"));
    EXPECT_EQ(itemText(TfrmMain::sb5V), statusText("clGray", "5.0V Off"));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clGray", "100 kHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clGray", "MODE 0"));
}

// Codes in the status table replace the message; codes outside it, 5 among them, leave the last
// message as it was, here "Transmission successful" from code 0.
TEST_F(MainWindow, ErrorMessageShowsTheTableAndLeavesOtherCodesAlone) {
    window = std::make_unique<TfrmMain>();
    window->ErrorMessage(73);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), statusText("clRed", "Verification not completed"));
    window->ErrorMessage(74);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), statusText("clGreen", "SPI Transmission Complete"));
    window->ErrorMessage(64);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), statusText("clGreen", "Write and Verify Successful"));
    window->ErrorMessage(0);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), statusText("clGreen", "Transmission successful"));
    for (const uint8_t outside : {9, 11, 80, 100, 5, 254}) {
        window->ErrorMessage(outside);
        EXPECT_EQ(itemText(TfrmMain::sbMessage), statusText("clGreen", "Transmission successful"))
            << int(outside);
    }
    // ResetWarning empties the message item.
    window->ResetWarning();
    EXPECT_TRUE(itemText(TfrmMain::sbMessage).isEmpty());
}

// With ShowWarning set, the first switch-on opens the warning; clearing its box and pressing OK
// sends 0x71, turns the supply on and clears ShowWarning, which reaches the settings at exit.
TEST_F(MainWindow, SupplyBehindTheWarningWhichOkWithTheBoxClearedSilences) {
    auto a = openWithAdapter();
    window->ShowWarning = true;
    responder.queueDialog([](QDialog& d) {
        auto& warning = static_cast<TdlgWarning&>(d);
        EXPECT_EQ(warning.windowTitle(), QStringLiteral("Warning !"));
        EXPECT_EQ(warning.CancelBtn, nullptr) << "OK only";
        EXPECT_TRUE(warning.chbShow->isChecked());
        warning.chbShow->setChecked(false);
        warning.OKBtn->click();
    });
    window->mnu3VPower->trigger();
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x71}));
    EXPECT_TRUE(a->supply3V3On());
    EXPECT_TRUE(window->mnu3VPower->isChecked());
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clGreen", "3.3V On"));
    EXPECT_FALSE(window->ShowWarning);
    // Switching off never asks; the next switch-on does not either.
    window->mnu3VPower->trigger();
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x70}));
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clRed", "3.3V Off"));
    window->mnu5VPower->trigger();
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x75}));
    EXPECT_EQ(itemText(TfrmMain::sb5V), statusText("clGreen", "5.0V On"));
    // Across all three switches, only one warning was shown.
    EXPECT_EQ(responder.dialogTitles(), QStringList{"Warning !"});
    window.reset();
    EXPECT_FALSE(serevoSettings().value("ShowWarning").toBool());
}

// queueDialog(0) closes the warning with result 0: no frame goes out, the item stays unchecked and
// ShowWarning stays set.
TEST_F(MainWindow, AWarningClosedWithoutOkSendsNothing) {
    auto a = openWithAdapter();
    window->ShowWarning = true;
    responder.queueDialog(0);
    window->mnu5VPower->trigger();
    EXPECT_TRUE(a->frames().empty());
    EXPECT_FALSE(window->mnu5VPower->isChecked());
    EXPECT_TRUE(window->ShowWarning);
}

// The switch-off frame does not go out whole, so the item and the bar keep showing On, and the
// emulated supply is still on.
TEST_F(MainWindow, ASupplyCommandThatDidNotGoOutLeavesTheItem) {
    auto a = openWithAdapter();
    window->ShowWarning = false;
    window->mnu3VPower->trigger();
    ASSERT_TRUE(window->mnu3VPower->isChecked());
    a->acceptOnlyNextOut(1);
    window->mnu3VPower->trigger();
    EXPECT_TRUE(window->mnu3VPower->isChecked()) << "the supply may still be on";
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clGreen", "3.3V On"));
    EXPECT_TRUE(a->supply3V3On());
}

// Message, progress and hardware items ignore double-clicks; the supply items toggle their supply
// without a warning because ShowWarning is false; frequency and mode open the configuration
// dialog.
TEST_F(MainWindow, DoubleClicksOnTheStatusItems) {
    auto a = openWithAdapter();
    window->ShowWarning = false;
    for (const int item :
         {int(TfrmMain::sbMessage), int(TfrmMain::sbProgress), int(TfrmMain::sbHardware)}) {
        window->pnlStatusBarPanelDblClick(item);
        EXPECT_TRUE(a->frames().empty()) << item;
        EXPECT_FALSE(serevo::frmConfig && serevo::frmConfig->isVisible()) << item;
    }
    window->pnlStatusBarPanelDblClick(TfrmMain::sb3V);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x71}));
    window->pnlStatusBarPanelDblClick(TfrmMain::sb5V);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x75}));
    for (const int item : {int(TfrmMain::sbFrequency), int(TfrmMain::sbMode)}) {
        SCOPED_TRACE(item);
        a->clearLog();
        window->pnlStatusBarPanelDblClick(item);
        ASSERT_NE(serevo::frmConfig, nullptr);
        EXPECT_TRUE(serevo::frmConfig->isVisible());
        EXPECT_FALSE(serevo::frmConfig->isModal()) << "shown modelessly";
        // Opening the dialog queries the adapter's SPI setting with 0x66; Cancel deletes the
        // dialog, and its pointer clears after flushDeletes.
        EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x66})) << "it reads the adapter back";
        serevo::frmConfig->btnCancel->click();
        flushDeletes();
        EXPECT_EQ(serevo::frmConfig, nullptr);
    }
}

// The Window items are enabled while a child is open, and disabled again once the last one is
// closed and deleted.
TEST_F(MainWindow, WindowItemsFollowTheOpenChildren) {
    window = std::make_unique<TfrmMain>();
    auto* child = window->mdiArea->addSubWindow(new QWidget);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    window->mdiArea->setActiveSubWindow(child);
    EXPECT_TRUE(window->WindowCascadeItem->isEnabled());
    EXPECT_TRUE(window->WindowTileItem->isEnabled());
    EXPECT_TRUE(window->WindowMinimizeItem->isEnabled());
    window->WindowMinimizeItem->trigger();
    EXPECT_TRUE(child->isMinimized());
    child->close();
    flushDeletes();
    EXPECT_FALSE(window->WindowCascadeItem->isEnabled());
    EXPECT_FALSE(window->WindowMinimizeItem->isEnabled());
}

// Revision 0x19 is shown as 1.9, its high and low nibbles joined by a dot.
TEST_F(MainWindow, AboutShowsSerevoAndTheFirmware) {
    auto a = openWithAdapter();
    a->setFirmwareRevision(0x19);
    responder.queueDialog([](QDialog& d) {
        auto& about = static_cast<TAboutBox&>(d);
        EXPECT_EQ(about.Label1->text(), QStringLiteral("Serevo"));
        EXPECT_EQ(about.lblFirmware->text(), QStringLiteral("Firmware Revision: 1.9"));
        about.btnOK->click();
    });
    window->AboutItem->trigger();
    EXPECT_EQ(responder.dialogTitles(), QStringList{"About Serevo"});
}

TEST_F(MainWindow, UpdateOpensTheUpdatePage) {
    window = std::make_unique<TfrmMain>();
    window->mnuUpdate->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // Exactly one URL goes to the opener, the one updateUrl gives.
    EXPECT_EQ(opened.front(), QUrl(TfrmMain::updateUrl()));
}

// The quick start is made the active child before the window is destroyed, and its pointer ends
// cleared.
TEST_F(MainWindow, TheProgramEndsCleanlyWithTheQuickStartActive) {
    auto a = std::make_shared<emu::Adapter>(0x2001, u"0001");
    adapters.push_back(a);
    emu::plug(a);
    window = serevo::startSerevo();
    window->show();
    settle();
    ASSERT_NE(serevo::frmSplash, nullptr);
    window->mdiArea->setActiveSubWindow(window->mdiArea->subWindowList().front());
    window.reset(); // the area goes after the window's own part: no call back into it
    EXPECT_EQ(serevo::frmSplash, nullptr);
}

// Exit hides the window.
TEST_F(MainWindow, ExitClosesTheWindow) {
    openWithAdapter();
    window->mnuExit->trigger();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
