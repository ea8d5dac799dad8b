// The SPI Configuration dialog: what it reads back when shown, what OK sends
// and shows, Cancel and Esc, and the frames that do not go out.

#include "tests/spi/serevo_fixture.h"

#include "platform/widgets/html_radio_group.h"
#include "spi/core/spi_config.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

namespace {

using serevo::frmConfig;
using serevo::TfrmMain;

// Each test starts from a main window whose adapter is already open. The dialog is the global
// frmConfig, which is non-null only while a copy exists; the tests below check that OK, Cancel and
// Esc each set it back to null.
class Config : public SerevoFixture {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        // Keeps the opened adapter so tests can preset its configuration, cut its replies and read
        // its frame log.
        adapter = openWithAdapter();
    }
    // The Options item, as a user opens the dialog.
    serevo::TfrmConfig* open() {
        // Opens through the menu action rather than showing the form directly, so the read-back
        // done on opening is part of every test. It returns whatever frmConfig is afterwards, so
        // null means no dialog was made.
        window->mnuConfig->trigger();
        return frmConfig;
    }
    void choose(int frequency, int mode) {
        // Indices follow the item order checked in TheFormAndItsItems: frequency 0 is 6 MHz
        // through 4 for 125 kHz, and mode n is Mode n.
        frmConfig->rdgFrequency->button(frequency)->click();
        frmConfig->grbSPI_Mode->button(mode)->click();
    }
    std::shared_ptr<emu::Adapter> adapter;
};

TEST_F(Config, TheFormAndItsItems) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(frmConfig->windowTitle(), QStringLiteral("SPI Configuration"));
    EXPECT_EQ(frmConfig->rdgFrequency->title(), QStringLiteral("Frequency"));
    EXPECT_EQ(frmConfig->rdgFrequency->items(),
              (QStringList{"6 MHz", "4 MHz", "1 MHz", "250 kHz", "125 kHz"}));
    EXPECT_EQ(frmConfig->grbSPI_Mode->title(), QStringLiteral("SPI Mode"));
    const QStringList modes = frmConfig->grbSPI_Mode->items();
    ASSERT_EQ(modes.size(), 4);
    EXPECT_EQ(modes[0], QStringLiteral("<B>Mode 0:</B> SCLK is low when idle.<BR>Data is sampled "
                                       "on the rising edge of the clock and changes on the "
                                       "falling edge. "));
    EXPECT_EQ(modes[3], QStringLiteral("<B>Mode 3:</B> SCLK is high when idle.<BR>Data is sampled "
                                       "on the rising edge of the clock and changes on the "
                                       "falling edge."));
    EXPECT_EQ(frmConfig->btnOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(frmConfig->btnCancel->text(), QStringLiteral("Cancel"));
    // With no close box, the dialog can only be left by OK, Cancel or Esc.
    EXPECT_FALSE(frmConfig->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Config, AClickOnAnItemsTextSelectsIt) {
    ASSERT_NE(open(), nullptr);
    // Each item's text is a QLabel beside its button. Clicking the 125 kHz label, the fifth item,
    // must select index 4 just as a button click would.
    for (QLabel* label : frmConfig->rdgFrequency->findChildren<QLabel*>()) {
        if (label->text() != QStringLiteral("125 kHz")) continue;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 4);
    const QList<QLabel*> modes = frmConfig->grbSPI_Mode->findChildren<QLabel*>();
    ASSERT_EQ(modes.size(), 4);
    QTest::mouseClick(modes[2], Qt::LeftButton);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 2);
    // The click in the mode group must not disturb the frequency group.
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 4) << "each group keeps its own choice";
}

TEST_F(Config, ShowingReadsTheAdapterBack) {
    struct Case {
        uint8_t configuration;
        int frequency, mode;
    };
    // In these cases the low two bits pick the frequency item one above their value, and bits 2
    // and 3 give the mode. 0xD7 has low bits 3 and mode bits 1, so it reads back as 125 kHz in
    // mode 1. 0xD8 has low bits 0 and mode bits 2, so it reads back as 4 MHz in mode 2.
    for (const Case c : {Case{0x00, 1, 0}, Case{0x0D, 2, 3}, Case{0x0E, 3, 3}, Case{0xD7, 4, 1},
                         Case{0xD8, 1, 2}}) {
        SCOPED_TRACE(int(c.configuration));
        // The configuration frame used to preset the adapter is dropped from the log, so only the
        // dialog's own traffic is compared.
        preset(*adapter, {1, 0x65, c.configuration});
        adapter->clearLog();
        ASSERT_NE(open(), nullptr);
        // Opening sends exactly one frame, the 0x66 read-back.
        EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x66}}));
        EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), c.frequency);
        EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), c.mode);
        frmConfig->btnCancel->click();
        // Pending deletions are flushed so that the next case opens a new copy.
        flushDeletes();
    }
}

TEST_F(Config, OkSendsModeAndClockInTheirOwnBitsThenTheClock) {
    struct Case {
        int frequency, mode;
        uint8_t configuration, code;
        const char* clock;
    };
    // The configuration byte goes out first, then the clock code; for items 0 to 4 that code is 4,
    // 0, 1, 2, 3. For 250 kHz in mode 2, 0xDA shifted right by 2 and masked with 3 gives 2. The
    // bar writes "KHz" where the dialog writes "kHz".
    const Case cases[] = {{3, 2, 0xDA, 2, "250 KHz"}, {4, 0, 0xD3, 3, "125 KHz"},
                          {4, 3, 0xDF, 3, "125 KHz"}, {1, 1, 0xD4, 0, "4 MHz"},
                          {2, 3, 0xDD, 1, "1 MHz"},   {0, 2, 0xD8, 4, "6 MHz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        ASSERT_NE(open(), nullptr);
        adapter->clearLog();
        choose(c.frequency, c.mode);
        frmConfig->btnOK->click();
        EXPECT_EQ(adapter->frames(),
                  (std::vector<Bytes>{{0x01, 0x65, c.configuration}, {0x01, 0x64, c.code}}));
        // Reads the mode back out of bits 2 and 3 of the configuration the adapter now holds.
        EXPECT_EQ(adapter->spiConfiguration() >> 2 & 3, c.mode);
        EXPECT_EQ(adapter->spiClockCode(), c.code);
        EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", c.clock));
        EXPECT_EQ(itemText(TfrmMain::sbMode),
                  statusText("clBlue", ("MODE " + std::to_string(c.mode)).c_str()));
        // OK releases the dialog: frmConfig is already null before any deletions are flushed.
        EXPECT_EQ(frmConfig, nullptr) << "released";
        flushDeletes();
    }
}

TEST_F(Config, AfterSixMegahertzTheDialogShowsWhatTheClockBitsSay) {
    open();
    // Only the clock code, 4, marks 6 MHz. The configuration sent has low bits 0, the same as 4
    // MHz, so the next read-back lands on 4 MHz.
    choose(0, 1);
    frmConfig->btnOK->click();
    flushDeletes();
    ASSERT_EQ(adapter->spiClockCode(), 4);
    open();
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1) << "4 MHz, never 6 MHz";
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 1);
}

TEST_F(Config, CancelSendsNothingAndTheNextShowingReadsAgain) {
    preset(*adapter, {1, 0x65, 0xDE});
    // Kept so the test can show that Cancel and Esc leave the bar untouched.
    const QString shown = itemText(TfrmMain::sbFrequency);
    open();
    // The changed selection is cancelled, so the next copy must show the adapter's 0xDE (250 kHz,
    // mode 3), not 125 kHz in mode 0.
    choose(4, 0);
    adapter->clearLog();
    frmConfig->btnCancel->click();
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(frmConfig, nullptr);
    flushDeletes();
    open();
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x66}}));
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 3);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 3);
    // Esc is Cancel.
    adapter->clearLog();
    // Esc behaves like Cancel: no frame goes out and the copy is released.
    QTest::keyClick(frmConfig, Qt::Key_Escape);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(frmConfig, nullptr);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), shown);
}

TEST_F(Config, AConfigurationThatDidNotGoOutWholeSendsNoClock) {
    open();
    choose(2, 1);
    adapter->clearLog();
    // Only the first two bytes of the next outgoing frame get through, so the configuration frame
    // arrives as {0x01, 0x65}. No clock frame follows, the bar keeps what it showed, and one
    // message is shown.
    adapter->acceptOnlyNextOut(2);
    const QString before = itemText(TfrmMain::sbFrequency);
    frmConfig->btnOK->click();
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x65}}));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), before);
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 0"));
    EXPECT_EQ(frmConfig, nullptr) << "released all the same";
    EXPECT_EQ(responder.messageTexts().size(), 1);
}

TEST_F(Config, AClockThatDidNotGoOutWholeLeavesTheBar) {
    open();
    choose(3, 2);
    adapter->clearLog();
    // The configuration frame goes out whole, but the following 0x64 clock frame is cut to two
    // bytes. The bar keeps its earlier 4 MHz and MODE 0 even though the adapter received a mode 2
    // configuration.
    adapter->acceptOnlyNextOutOf(0x64, 2);
    frmConfig->btnOK->click();
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x65, 0xDA}, {0x01, 0x64}}));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "4 MHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 0"));
    EXPECT_EQ(frmConfig, nullptr);
}

TEST_F(Config, AMissingReadBackKeepsTheDefaults) {
    preset(*adapter, {1, 0x65, 0xDE});
    // The 0x66 read-back gets an empty reply, so the preset 0xDE is never seen and the form keeps
    // its start: 4 MHz, mode 0.
    adapter->cutNextReplyTo(0x66, 0);
    open();
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 0);
}

// An open dialog the user has not chosen in follows the active adapter as
// adapters come and go: another chosen, the active one unplugged, one
// plugged in beside; it shows that adapter's setting, or the form's start
// while nothing of it is known, never the one before's, and OK sends what it
// shows to the adapter in use. A button the user chose stays, and OK sends it.
TEST_F(Config, AnUntouchedDialogFollowsTheActiveAdapter) {
    // Picks an adapter from the window's adapter list, as a user would.
    const auto chooseAdapter = [this](const std::shared_ptr<emu::Adapter>& a) {
        AdapterBench::chooseAdapter(window->adapterItems(), *a);
    };
    // Asserts what the open dialog shows; `at` names the step in any failure message.
    const auto shows = [](int frequency, int mode, const std::string& at) {
        ASSERT_NE(frmConfig, nullptr) << at;
        EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), frequency) << at;
        EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), mode) << at;
    };
    // A's 0x01 has low bits 1 and mode bits 0, so it reads as item 2 (1 MHz) in mode 0. B's 0x0F
    // reads as item 4 (125 kHz) in mode 3.
    auto a = adapter; // 1 MHz, mode 0
    preset(*a, {1, 0x65, 0x01});
    chooseAdapter(a);
    auto b = std::make_shared<emu::Adapter>(0x2001, u"0002"); // 125 kHz, mode 3
    adapters.push_back(b);
    preset(*b, {1, 0x65, 0x0F});
    emu::plug(b);
    settle();
    // The bar shows A's 1 MHz, so A is the active adapter when the dialog opens.
    ASSERT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "1 MHz"));
    ASSERT_NE(open(), nullptr);
    // Kept so that the end of each round can check all switching happened on this one copy.
    serevo::TfrmConfig* dialog = frmConfig;
    shows(2, 0, "A at the start");
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "round " + std::to_string(round);
        chooseAdapter(b);
        shows(4, 3, at + ": B chosen");
        chooseAdapter(a);
        shows(2, 0, at + ": A chosen");
        // A third one beside A: the list's rebuild asks each in turn.
        auto c = std::make_shared<emu::Adapter>(0x2001, u"0003");
        adapters.push_back(c);
        // C's 0x0A (250 kHz, mode 2) differs from A's setting, so a dialog that followed the
        // newcomer would be caught.
        preset(*c, {1, 0x65, 0x0A});
        emu::plug(c);
        settle();
        shows(2, 0, at + ": C plugged in beside A");
        emu::unplug(c);
        settle();
        // A gone: the user picked A, so B takes nothing over until the user
        // picks it.
        emu::unplug(a);
        settle();
        // With the chosen adapter gone no device is open, and the dialog follows nothing until the
        // user picks B.
        EXPECT_EQ(hDevice, nullptr) << at;
        chooseAdapter(b);
        shows(4, 3, at + ": A unplugged, B picked");
        emu::plug(a);
        settle();
        chooseAdapter(a);
        shows(2, 0, at + ": A back");
        // B chosen while its setting does not come back: not A's.
        b->cutNextReplyTo(0x66, 0);
        chooseAdapter(b);
        shows(1, 0, at + ": B unanswered");
        chooseAdapter(a);
        shows(2, 0, at + ": A chosen again");
        // The same copy has stayed open throughout the round.
        ASSERT_EQ(frmConfig, dialog) << at;
    }
    chooseAdapter(b);
    for (const auto& x : adapters)
        x->clearLog();
    // The untouched dialog now shows B's setting. OK sends B's 0xDF and clock code 3 to B and
    // nothing to A.
    frmConfig->btnOK->click();
    EXPECT_EQ(b->frames(), (std::vector<Bytes>{{0x01, 0x65, 0xDF}, {0x01, 0x64, 0x03}}));
    EXPECT_TRUE(a->frames().empty());
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "125 KHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 3"));
    flushDeletes();

    // Chosen by the user: kept across a change, and OK sends it there.
    ASSERT_NE(open(), nullptr);
    shows(4, 3, "B's dialog");
    // The user now chooses 250 kHz in mode 1, which must survive the adapter changes. OK later
    // sends 0xD6 (mode bits 1, low bits 2) with clock code 2.
    choose(3, 1);
    chooseAdapter(a);
    shows(3, 1, "the user's choice after A was chosen");
    emu::unplug(a);
    settle();
    shows(3, 1, "the user's choice after A went");
    // A was picked: nothing goes to B until the user picks it.
    EXPECT_EQ(hDevice, nullptr);
    chooseAdapter(b);
    shows(3, 1, "the user's choice after B was picked");
    for (const auto& x : adapters)
        x->clearLog();
    frmConfig->btnOK->click();
    EXPECT_EQ(b->frames(), (std::vector<Bytes>{{0x01, 0x65, 0xD6}, {0x01, 0x64, 0x02}}));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Every copy of the dialog, the one made at start-up and each made after an
// OK, a Cancel or an Esc, opened from the Options item and from the status
// bar, shows the setting the window read from the adapter, also when its own
// read-back goes unanswered; OK on it untouched leaves the adapter as it was.
TEST_F(Config, EveryNewCopyShowsTheKnownSettingAndAnUntouchedOkKeepsIt) {
    // The fixture's window is destroyed and a new one is started after the preset, so the copy
    // made at start-up sees the adapter's setting.
    window.reset();
    flushDeletes();
    preset(*adapter, {1, 0x65, 0x0F}); // 125 kHz, mode 3
    serevoSettings().setValue("ShowSplash", false);
    window = serevo::startSerevo();
    window->show();
    settle();
    ASSERT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "125 KHz"));
    ASSERT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 3"));
    ASSERT_NE(frmConfig, nullptr) << "made at start-up";
    // Each way of ending the dialog, with whether it should put frames on the wire.
    const struct {
        const char* name;
        std::function<void()> end;
        bool sends;
    } ends[] = {
        {"OK", [] { frmConfig->btnOK->click(); }, true},
        {"Cancel", [] { frmConfig->btnCancel->click(); }, false},
        {"Esc", [] { QTest::keyClick(frmConfig, Qt::Key_Escape); }, false},
    };
    const struct {
        const char* name;
        std::function<void()> open;
    } openers[] = {
        {"the Options item", [this] { window->mnuConfig->trigger(); }},
        {"a double-click on the mode",
         [this] { window->pnlStatusBarPanelDblClick(TfrmMain::sbMode); }},
    };
    // `made` names the copy in use: the start-up one first, then the one made after the previous
    // ending. There are six passes in all, each opener with each ending.
    std::string made = "made at start-up";
    for (const auto& opener : openers)
        for (const auto& e : ends) {
            const std::string at = made + ", opened from " + opener.name + ", ended by " + e.name;
            // The dialog's own read-back gets an empty reply, so the 125 kHz in mode 3 it shows
            // must come from what the window already knows.
            adapter->cutNextReplyTo(0x66, 0);
            adapter->clearLog();
            opener.open();
            ASSERT_NE(frmConfig, nullptr) << at;
            EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x66}})) << at;
            EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 4) << at;
            EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 3) << at;
            // Removes any remaining fault so nothing cuts the frames that OK sends.
            adapter->clearFaults();
            adapter->clearLog();
            e.end();
            EXPECT_EQ(adapter->frames(),
                      e.sends ? (std::vector<Bytes>{{0x01, 0x65, 0xDF}, {0x01, 0x64, 0x03}})
                              : std::vector<Bytes>{})
                << at;
            // After every ending the adapter still holds clock code 3 and mode 3; an untouched OK
            // rewrites the same setting.
            EXPECT_EQ(adapter->spiClockCode(), 3) << at;
            EXPECT_EQ(adapter->spiConfiguration() >> 2 & 3, 3) << at;
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "125 KHz")) << at;
            EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 3")) << at;
            EXPECT_EQ(frmConfig, nullptr) << at << ": released";
            flushDeletes();
            made = std::string("made after ") + e.name;
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// While nothing of the active adapter is known, a new copy shows the form's
// start, never the setting of the adapter before.
TEST_F(Config, ANewCopyShowsNothingOfAnAdapterBefore) {
    // Gives A a known setting, 125 kHz in mode 3, which must not leak into B.
    ASSERT_NE(open(), nullptr);
    choose(4, 3);
    frmConfig->btnOK->click();
    flushDeletes();
    ASSERT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "125 KHz"));
    auto b = std::make_shared<emu::Adapter>(0x2001, u"0002");
    adapters.push_back(b);
    // B's own 0x0E would show 250 kHz in mode 3, but every read of B below gets an empty reply.
    preset(*b, {1, 0x65, 0x0E});
    emu::plug(b);
    settle();
    for (int round = 1; round <= 2; ++round) {
        // Choosing B reads its setting. With the reply cut, the bar must not keep showing A's MODE
        // 3.
        b->cutNextReplyTo(0x66, 0);
        AdapterBench::chooseAdapter(window->adapterItems(), *b);
        ASSERT_NE(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 3")) << round;
        // A second cut, for the dialog's own read-back, so the dialog knows nothing of B and must
        // show the form's start.
        b->cutNextReplyTo(0x66, 0);
        ASSERT_NE(open(), nullptr) << round;
        EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1) << round;
        EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 0) << round;
        frmConfig->btnCancel->click();
        flushDeletes();
        // Returns to A so the second round repeats the switch from a known adapter.
        AdapterBench::chooseAdapter(window->adapterItems(), *adapter);
    }
}

TEST_F(Config, WithoutAnAdapterNothingIsReadAndTheDefaultsShow) {
    // With the adapter unplugged, the dialog shows the form's start without any message.
    unplugAdapter(adapter);
    adapter->clearLog();
    open();
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 0);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
