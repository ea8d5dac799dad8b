// The adapter list, the Options menu's adapter items and the choice of the
// active adapter, as a user plugs adapters in and out.
#include "tests/support/link_fixture.h"

#include "platform/ui/status_html.h"

#include <QAction>
#include <QMenu>

namespace {

// Builds the expected status text through the same ui::statusHtml the window uses, so each check
// compares whole formatted strings, colour name included.
QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

using Link = LinkFixture;

// With no adapter, the Options menu still holds one disabled placeholder item, and each of the
// three I/O calls returns 0 and posts its own message, which is why three identical texts are
// expected.
TEST_F(Link, NoAdapterAtStart) {
    openWindow();
    EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clRed", "Hardware Not Detected"));
    const QList<QAction*> items = window->adapterItems();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first()->text(), QStringLiteral("No device connected"));
    EXPECT_FALSE(items.first()->isEnabled());
    EXPECT_EQ(hDevice, nullptr);

    uint8_t buffer[2] = {0, 0};
    EXPECT_EQ(UsbWrite(2, buffer), 0u);
    EXPECT_EQ(UsbRead(2, buffer), 0u);
    EXPECT_EQ(ReadSerial(buffer), 0u);
    EXPECT_EQ(responder.messageTexts(), QStringList(3, QStringLiteral("No Hardware connected")));
}

// Attach order decides the list order, and the first adapter attached stays active when a second
// arrives.
TEST_F(Link, AdaptersAreListedInAttachOrderAndTheFirstIsActive) {
    openWindow();
    auto first = plugAdapter(u"0017");
    auto second = plugAdapter(u"0042");
    EXPECT_EQ(adapterCaptions(), (QStringList{"SN 0017", "SN 0042"}));
    const QList<QAction*> items = window->adapterItems();
    // Each item's data is its position counted from one, the same numbering ChooseActiveDevice
    // takes in the later tests.
    EXPECT_EQ(items[0]->data().toInt(), 1);
    EXPECT_EQ(items[1]->data().toInt(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(activeAdapter(), first);
    // These pipe values are set by the attach; a later test checks that a bad choice leaves them
    // as they are.
    EXPECT_EQ(OutPipe, 3u);
    EXPECT_EQ(InPipe, 0x83u);
    EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clGreen", "Hardware Detected"));
    // Streaming the texts makes a failure show which unexpected messages were raised.
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join('\n').toStdString();
}

// The adapter is plugged before openWindow, so it is found by the start-up scan rather than by a
// plug event.
TEST_F(Link, AdaptersPresentBeforeStartAreFound) {
    auto a = std::make_shared<emu::Adapter>(0x2004, u"0005");
    adapters.push_back(a);
    emu::plug(a);
    openWindow();
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0005"});
    EXPECT_TRUE(window->adapterItems().first()->isChecked());
    EXPECT_EQ(activeAdapter(), a);
}

// The same serial under another identity (0x2001 rather than 0x2004) is never listed, so the
// placeholder stays and no handle is opened.
TEST_F(Link, OtherIdentitiesAreNotTaken) {
    openWindow();
    auto spi = std::make_shared<emu::Adapter>(0x2001, u"0099");
    adapters.push_back(spi);
    emu::plug(spi);
    settle();
    EXPECT_EQ(adapterCaptions(), QStringList{"No device connected"});
    EXPECT_EQ(hDevice, nullptr);
}

// Triggering an item stores its caption in SelectedAdapterCaption. When a third adapter rebuilds
// the list, that caption finds the same adapter again, still at index 1.
TEST_F(Link, TheChosenAdapterSurvivesARebuild) {
    openWindow();
    plugAdapter(u"0017");
    auto second = plugAdapter(u"0042");
    window->adapterItems()[1]->trigger();
    EXPECT_EQ(activeAdapter(), second);
    EXPECT_EQ(SelectedAdapterCaption, QStringLiteral("SN 0042"));

    plugAdapter(u"0099");
    EXPECT_EQ(adapterCaptions(), (QStringList{"SN 0017", "SN 0042", "SN 0099"}));
    EXPECT_TRUE(window->adapterItems()[1]->isChecked());
    EXPECT_EQ(activeAdapter(), second);
}

// Losing the active adapter makes the remaining one active at index 0; the status stays green and
// the driver counts one device.
TEST_F(Link, UnpluggingTheActiveAdapterMovesToTheNextOne) {
    openWindow();
    auto first = plugAdapter(u"0017");
    auto second = plugAdapter(u"0042");
    unplugAdapter(first);
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0042"});
    EXPECT_TRUE(window->adapterItems()[0]->isChecked());
    EXPECT_EQ(activeAdapter(), second);
    EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clGreen", "Hardware Detected"));
    EXPECT_EQ(DriverState.DeviceCount, 1u);
}

// Removing the only adapter clears the list and the driver state, and turns the power and
// frequency items gray; the frequency goes back to 100 kHz.
TEST_F(Link, UnpluggingTheLastAdapterResetsTheWindow) {
    openWindow();
    auto only = plugAdapter(u"0017");
    only->setFirmwareRevision(0x20);
    unplugAdapter(only);
    EXPECT_EQ(hDevice, nullptr);
    EXPECT_TRUE(adapterCaptions().isEmpty());
    EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clRed", "Hardware Not Detected"));
    EXPECT_EQ(itemText(TfrmMain::sb3V), html("clGray", "3.3V Off"));
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clGray", "5.0V Off"));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clGray", "100 kHz"));
    EXPECT_EQ(I2CFrequency, 100);
    EXPECT_EQ(DriverState.DeviceCount, 0u);
    EXPECT_EQ(DriverState.DeviceList, nullptr);
    EXPECT_EQ(DriverState.ActiveDevice, nullptr);
}

// A choice of 5 with one adapter clears DriverState.ActiveDevice and turns the status red, but
// hDevice and both pipes keep their values from the attach.
TEST_F(Link, AChoiceBeyondTheListLeavesTheHandleAndPipes) {
    openWindow();
    plugAdapter(u"0017");
    WDU_DEVICE_HANDLE before = hDevice;
    window->ChooseActiveDevice(5);
    EXPECT_EQ(hDevice, before);
    EXPECT_EQ(OutPipe, 3u);
    EXPECT_EQ(InPipe, 0x83u);
    EXPECT_EQ(DriverState.ActiveDevice, nullptr);
    EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clRed", "Hardware Not Detected"));
}

// Only the low byte of each UTF-16 unit is kept: 0x0130 gives 0x30 '0', 0x0231 gives '1', '2'
// stays, and 0xFF33 gives 0x33 '3', so the caption is "SN 0123".
TEST_F(Link, SerialCharactersAbove255GiveTheirLowByte) {
    openWindow();
    plugAdapter(std::u16string{char16_t(0x0130), char16_t(0x0231), u'2', char16_t(0xFF33)});
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0123"});
}

// The item's text is given an '&' before it is triggered. The caption is stored without it, so the
// rebuilt plain "SN 0042" item at index 1 still matches.
TEST_F(Link, AnAcceleratorInTheCaptionIsDroppedBeforeItIsRemembered) {
    openWindow();
    plugAdapter(u"0017");
    plugAdapter(u"0042");
    QAction* second = window->adapterItems()[1];
    second->setText(QStringLiteral("SN &0042"));
    second->trigger();
    EXPECT_EQ(SelectedAdapterCaption, QStringLiteral("SN 0042"));
    plugAdapter(u"0099");
    EXPECT_TRUE(window->adapterItems()[1]->isChecked());
}

// Both frames are queued into the adapter before it is plugged, and the window reads the resulting
// state during its attach; the accepted count is not checked.
TEST_F(Link, AttachReadsTheBusRateAndSupplies) {
    auto a = std::make_shared<emu::Adapter>(0x2004, u"0001");
    adapters.push_back(a);
    const uint8_t rate[4] = {1, 0x90, 10, 10};
    uint32_t accepted = 0;
    a->bulkOut(a->outEndpoint(), rate, 4, &accepted);
    const uint8_t on3V[2] = {1, 0x71};
    a->bulkOut(a->outEndpoint(), on3V, 2, &accepted);
    emu::plug(a);
    openWindow();
    EXPECT_EQ(I2CFrequency, 400);
    EXPECT_EQ(SCLH, 10);
    EXPECT_EQ(SCLL, 10);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz"));
    EXPECT_EQ(itemText(TfrmMain::sb3V), html("clGreen", "3.3V On"));
    EXPECT_TRUE(window->mnu3VPower->isChecked());
    // An adapter that is present but has 5 V off shows red, unlike the gray the window shows with
    // no adapter.
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clRed", "5.0V Off"));
    EXPECT_FALSE(window->mnu5VPower->isChecked());
}

// 0x18 disables the item, while 0x19 and 0x21 enable it. The adapter reports ignore-ack as set, so
// the checked state follows enabled. Each round resets the window, unplugs and settles, so the
// next round starts with no window and no adapter.
TEST_F(Link, IgnoreAcknowledgeFollowsTheFirmwareRevision) {
    struct Case {
        uint8_t revision;
        bool enabled;
    };
    for (const Case c : {Case{0x18, false}, Case{0x19, true}, Case{0x21, true}}) {
        SCOPED_TRACE(int(c.revision));
        auto a = std::make_shared<emu::Adapter>(0x2004, u"0001");
        a->setFirmwareRevision(c.revision);
        a->setIgnoreAck(true);
        adapters = {a};
        emu::plug(a);
        openWindow();
        EXPECT_EQ(window->mnuIgnoreAck->isEnabled(), c.enabled);
        EXPECT_EQ(window->mnuIgnoreAck->isChecked(), c.enabled);
        window.reset();
        emu::unplug(a);
        settle();
    }
}

// ChooseActiveDevice(1) triggers a refresh whose hardware query gets no reply. The frequency,
// clock counts and 5 V state the attach read are kept, rather than reset to defaults.
TEST_F(Link, AQueryWithoutReplyKeepsWhatTheWindowShowed) {
    auto a = std::make_shared<emu::Adapter>(0x2004, u"0001");
    adapters.push_back(a);
    uint32_t accepted = 0;
    const uint8_t rate[4] = {1, 0x90, 10, 10};
    a->bulkOut(a->outEndpoint(), rate, 4, &accepted);
    const uint8_t on5V[2] = {1, 0x75};
    a->bulkOut(a->outEndpoint(), on5V, 2, &accepted);
    emu::plug(a);
    openWindow();
    ASSERT_EQ(I2CFrequency, 400);
    ASSERT_TRUE(window->mnu5VPower->isChecked());

    a->dropNextReply(); // the hardware query of the next refresh goes unanswered
    window->ChooseActiveDevice(1);
    EXPECT_EQ(I2CFrequency, 400);
    EXPECT_EQ(SCLH, 10);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz"));
    EXPECT_TRUE(window->mnu5VPower->isChecked());
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clGreen", "5.0V On"));
}

// Zero clock counts leave the 100 kHz default, shown blue rather than the gray used when no
// adapter is present.
TEST_F(Link, ZeroClockCountsKeepTheDefaultRate) {
    auto a = std::make_shared<emu::Adapter>(0x2004, u"0001");
    adapters.push_back(a);
    uint32_t accepted = 0;
    const uint8_t rate[4] = {1, 0x90, 0, 0};
    a->bulkOut(a->outEndpoint(), rate, 4, &accepted);
    emu::plug(a);
    openWindow();
    EXPECT_EQ(I2CFrequency, 100);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "100 kHz"));
}

// The adapter goes away after the write frame, so the read gets nothing: the status byte is 255
// and the message is red. Only after settle() has the removal cleared the handle and the list.
TEST_F(Link, DetachBetweenAWriteAndItsReadFailsCleanly) {
    openWindow();
    auto a = plugAdapter(u"0001");
    a->detachAfterNextFrame();
    std::array<uint8_t, 2> buffer{0, 0x77};
    window->I2CReadByte(0x40, 0x00, buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));
    settle();
    EXPECT_EQ(hDevice, nullptr);
    EXPECT_TRUE(adapterCaptions().isEmpty());
}

} // namespace
