// The SPI Configuration dialog: what it reads back when shown, what OK sends
// and shows, Cancel and Esc, and the frames that do not go out.

#include "tests/spi/serevo_fixture.h"

#include "platform/widgets/html_radio_group.h"
#include "spi/core/spi_config.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using serevo::frmConfig;
using serevo::TfrmMain;

class Config : public SerevoFixture {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        adapter = openWithAdapter();
    }
    // The Options item, as a user opens the dialog.
    serevo::TfrmConfig* open() {
        window->mnuConfig->trigger();
        return frmConfig;
    }
    void choose(int frequency, int mode) {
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
    EXPECT_FALSE(frmConfig->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Config, AClickOnAnItemsTextSelectsIt) {
    ASSERT_NE(open(), nullptr);
    for (QLabel* label : frmConfig->rdgFrequency->findChildren<QLabel*>()) {
        if (label->text() != QStringLiteral("125 kHz")) continue;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 4);
    const QList<QLabel*> modes = frmConfig->grbSPI_Mode->findChildren<QLabel*>();
    ASSERT_EQ(modes.size(), 4);
    QTest::mouseClick(modes[2], Qt::LeftButton);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 2);
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 4) << "each group keeps its own choice";
}

TEST_F(Config, ShowingReadsTheAdapterBack) {
    struct Case {
        uint8_t configuration;
        int frequency, mode;
    };
    for (const Case c : {Case{0x00, 1, 0}, Case{0x0D, 2, 3}, Case{0x0E, 3, 3}, Case{0xD7, 4, 1},
                         Case{0xD8, 1, 2}}) {
        SCOPED_TRACE(int(c.configuration));
        preset(*adapter, {1, 0x65, c.configuration});
        adapter->clearLog();
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x66}}));
        EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), c.frequency);
        EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), c.mode);
        frmConfig->btnCancel->click();
        flushDeletes();
    }
}

TEST_F(Config, OkSendsModeAndClockInTheirOwnBitsThenTheClock) {
    struct Case {
        int frequency, mode;
        uint8_t configuration, code;
        const char* clock;
    };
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
        EXPECT_EQ(adapter->spiConfiguration() >> 2 & 3, c.mode);
        EXPECT_EQ(adapter->spiClockCode(), c.code);
        EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", c.clock));
        EXPECT_EQ(itemText(TfrmMain::sbMode),
                  statusText("clBlue", ("MODE " + std::to_string(c.mode)).c_str()));
        EXPECT_EQ(frmConfig, nullptr) << "released";
        flushDeletes();
    }
}

TEST_F(Config, AfterSixMegahertzTheDialogShowsWhatTheClockBitsSay) {
    open();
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
    const QString shown = itemText(TfrmMain::sbFrequency);
    open();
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
    QTest::keyClick(frmConfig, Qt::Key_Escape);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(frmConfig, nullptr);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), shown);
}

TEST_F(Config, AConfigurationThatDidNotGoOutWholeSendsNoClock) {
    open();
    choose(2, 1);
    adapter->clearLog();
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
    adapter->acceptOnlyNextOutOf(0x64, 2);
    frmConfig->btnOK->click();
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{{0x01, 0x65, 0xDA}, {0x01, 0x64}}));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "4 MHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 0"));
    EXPECT_EQ(frmConfig, nullptr);
}

TEST_F(Config, AMissingReadBackKeepsTheDefaults) {
    preset(*adapter, {1, 0x65, 0xDE});
    adapter->cutNextReplyTo(0x66, 0);
    open();
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 0);
}

TEST_F(Config, WithoutAnAdapterNothingIsReadAndTheDefaultsShow) {
    unplugAdapter(adapter);
    adapter->clearLog();
    open();
    EXPECT_EQ(frmConfig->rdgFrequency->itemIndex(), 1);
    EXPECT_EQ(frmConfig->grbSPI_Mode->itemIndex(), 0);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
