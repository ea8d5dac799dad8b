// The SPI program's adapter link: the three adapter identities and their
// pipes, the queries every selection sends and what the status bar shows of
// them, the adapter list of the Options menu, unplugging, and start-up
// without an adapter.

#include "tests/spi/serevo_fixture.h"

#include "platform/ui/status_bar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

#include <string>

namespace {

using serevo::TfrmMain;

// Returns the frames the emulated adapter has logged.
std::vector<Bytes> framesOf(const emu::Adapter& a) {
    return a.frames();
}

class Link : public SerevoFixture {
  protected:
    // Builds an emulated adapter and keeps it in the fixture's adapters list, which holds it alive
    // until the list is cleared; the vendor is 0x18E4 unless given.
    std::shared_ptr<emu::Adapter> adapterFor(uint16_t product, const std::u16string& serial,
                                             uint16_t vendor = 0x18E4) {
        auto a = std::make_shared<emu::Adapter>(product, serial, vendor);
        adapters.push_back(a);
        return a;
    }
    // Positions count from 1, as in the adapter list; the click goes straight to mnuDeviceClick
    // with that item.
    void select(int position) { window->mnuDeviceClick(window->adapterItems().at(position - 1)); }
};

// Each selection sends the hardware query 0xF7, the firmware query 0xF0, the SPI-setting query
// 0x66 and the firmware query again; revisions 0x1A and 19 add a second hardware query, revision
// 18 does not.
TEST_F(Link, EverySelectionQueriesSupplyFirmwareAndSpiSetting) {
    struct Case {
        uint8_t revision;
        std::vector<Bytes> frames;
    };
    const Bytes info{1, 0xF7}, revision{1, 0xF0}, config{1, 0x66};
    const Case cases[] = {{0x1A, {info, revision, config, revision, info}},
                          {19, {info, revision, config, revision, info}},
                          {18, {info, revision, config, revision}}};
    auto a = openWithAdapter();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.revision));
        a->setFirmwareRevision(c.revision);
        // Clearing the log first leaves only this selection's frames to compare.
        a->clearLog();
        select(1);
        EXPECT_EQ(framesOf(*a), c.frames);
    }
}

// Each adapter is preset before it is plugged, so the values shown can only come from the queries
// at attach. 0x0E has mode bits 11 and clock 10, MODE 3 at 250 KHz; 0xD4 has mode 01 and clock 00,
// MODE 1 at 4 MHz.
TEST_F(Link, AttachShowsSuppliesClockAndModeFromTheAdapter) {
    struct Case {
        uint8_t configuration;
        bool supply3V, supply5V;
        const char* clock;
        const char* mode;
    };
    const Case cases[] = {{0x0E, true, false, "250 KHz", "MODE 3"},
                          {0x0D, false, true, "1 MHz", "MODE 3"},
                          {0xD4, false, false, "4 MHz", "MODE 1"},
                          {0x0B, true, true, "125 KHz", "MODE 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.configuration));
        auto a = adapterFor(0x2001, u"0001");
        preset(*a, {1, 0x65, c.configuration});
        preset(*a, {1, static_cast<uint8_t>(c.supply3V ? 0x71 : 0x70)});
        preset(*a, {1, static_cast<uint8_t>(c.supply5V ? 0x75 : 0x74)});
        emu::plug(a);
        openWindow();
        EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clGreen", "Hardware Detected"));
        EXPECT_EQ(itemText(TfrmMain::sb3V),
                  c.supply3V ? statusText("clGreen", "3.3V On") : statusText("clRed", "3.3V Off"));
        EXPECT_EQ(itemText(TfrmMain::sb5V),
                  c.supply5V ? statusText("clGreen", "5.0V On") : statusText("clRed", "5.0V Off"));
        EXPECT_EQ(window->mnu3VPower->isChecked(), c.supply3V);
        EXPECT_EQ(window->mnu5VPower->isChecked(), c.supply5V);
        EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", c.clock));
        EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", c.mode));
        EXPECT_TRUE(a->problems().empty());
        // Window first, adapter second, then settle, so each round starts with no window and
        // nothing plugged.
        window.reset();
        emu::unplug(a);
        settle();
    }
}

// The two 0x18E4 products and the 0x04CC product each get their pipe pair from the pipe table, and
// frames reaching the adapter show that pair is the one in use.
TEST_F(Link, ThreeIdentitiesEachWithItsPipes) {
    struct Case {
        uint16_t vendor, product;
        uint32_t out, in;
    };
    for (const Case c : {Case{0x18E4, 0x2001, 2, 0x82}, Case{0x18E4, 0x2004, 3, 0x83},
                         Case{0x04CC, 0xF298, 2, 0x82}}) {
        SCOPED_TRACE(c.product);
        auto a = adapterFor(c.product, u"0007", c.vendor);
        emu::plug(a);
        openWindow();
        EXPECT_EQ(OutPipe, c.out);
        EXPECT_EQ(InPipe, c.in);
        EXPECT_EQ(adapterCaptions(), QStringList{"SN 0007"});
        EXPECT_EQ(activeAdapter(), a) << "frames reach it on its pipes";
        window.reset();
        emu::unplug(a);
        settle();
        // Clearing drops the unplugged adapter, so the next round's list holds only its own.
        adapters.clear();
    }
}

// Product 0x2003 has pipes in the table, yet an adapter of it plugged after the window opened on
// SN 0001 stays out of the list.
TEST_F(Link, AnAdapterOfAnotherProductIsNotTaken) {
    openWithAdapter(u"0001");
    plugAdapter(u"0002", 0x2003);
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0001"});
}

// The Options menu keeps seven items ahead of the adapter list, so the one remaining adapter item
// sits at index 7, still checked as the chosen one.
TEST_F(Link, TheChosenAdapterStaysChosenWhenAnotherGoes) {
    auto first = adapterFor(0x2001, u"0001");
    auto second = adapterFor(0x2001, u"0002");
    emu::plug(first);
    emu::plug(second);
    openWindow();
    ASSERT_EQ(adapterCaptions(), (QStringList{"SN 0001", "SN 0002"}));
    EXPECT_TRUE(window->adapterItems().at(0)->isChecked());
    window->adapterItems().at(1)->trigger();
    EXPECT_EQ(activeAdapter(), second);
    EXPECT_EQ(SelectedAdapterCaption, QStringLiteral("SN 0002"));

    unplugAdapter(first);
    ASSERT_EQ(adapterCaptions(), QStringList{"SN 0002"});
    QAction* item = window->adapterItems().at(0);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(window->mnuOptions->actions().indexOf(item), 7);
    EXPECT_EQ(activeAdapter(), second);
    EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clGreen", "Hardware Detected"));
}

// The chosen adapter is found again by its caption, also where it is not the
// first of the rebuilt list.
TEST_F(Link, TheChosenSecondAdapterStaysChosenWhenOthersComeAndGo) {
    auto first = adapterFor(0x2001, u"0001");
    auto second = adapterFor(0x2001, u"0002");
    emu::plug(first);
    emu::plug(second);
    openWindow();
    ASSERT_EQ(adapterCaptions(), (QStringList{"SN 0001", "SN 0002"}));
    window->adapterItems().at(1)->trigger();
    ASSERT_EQ(activeAdapter(), second);

    // The second item of the list must be the only one checked wherever the list grows or shrinks;
    // with seven items before the list, its index in the Options menu is 8.
    const auto chosenSecond = [&](const QStringList& captions) {
        ASSERT_EQ(adapterCaptions(), captions);
        const QList<QAction*> items = window->adapterItems();
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(items.at(i)->isChecked(), i == 1) << i;
        EXPECT_EQ(window->mnuOptions->actions().indexOf(items.at(1)), 8);
        EXPECT_EQ(SelectedAdapterCaption, QStringLiteral("SN 0002"));
        EXPECT_EQ(activeAdapter(), second);
    };
    auto third = plugAdapter(u"0003", 0x2001);
    chosenSecond({"SN 0001", "SN 0002", "SN 0003"});
    unplugAdapter(third);
    chosenSecond({"SN 0001", "SN 0002"});
}

// Unplugging the only adapter turns every item grey with 1 MHz and MODE 0 rather than the
// adapter's 0xDE, clears the message set by ErrorMessage(0) and the 3.3 V item, and shows no
// message box.
TEST_F(Link, WhenTheLastAdapterGoesTheBarShowsNoHardware) {
    auto a = adapterFor(0x2001, u"0001");
    preset(*a, {1, 0x71});
    preset(*a, {1, 0x65, 0xDE});
    emu::plug(a);
    openWindow();
    ASSERT_TRUE(window->mnu3VPower->isChecked());
    window->ErrorMessage(0);
    unplugAdapter(a);
    EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clRed", "Hardware Not Detected"));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clGray", "1 MHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clGray", "MODE 0"));
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clGray", "3.3V Off"));
    EXPECT_EQ(itemText(TfrmMain::sb5V), statusText("clGray", "5.0V Off"));
    EXPECT_TRUE(itemText(TfrmMain::sbMessage).isEmpty());
    EXPECT_FALSE(window->mnu3VPower->isChecked());
    EXPECT_TRUE(adapterCaptions().isEmpty());
    EXPECT_EQ(hDevice, nullptr);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(Link, WithoutAnAdapterStartUpWaitsForOneAndChangesNothing) {
    // Timing starts before openWindow because the wait happens inside it; the bound of 1900 ms
    // leaves room for timer granularity.
    QElapsedTimer timer;
    timer.start();
    openWindow();
    EXPECT_GE(timer.elapsed(), 1900) << "the link waits up to two seconds for a first adapter";
    // Without an adapter the bar keeps its start-up texts, including 100 kHz, not the 1 MHz shown
    // after an unplug.
    EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clGray", "Hardware Not Detected"));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clGray", "100 kHz"));
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clGray", "MODE 0"));
    EXPECT_EQ(adapterCaptions(), QStringList{"No device connected"});
    // The placeholder item is in the list but cannot be chosen.
    EXPECT_FALSE(window->adapterItems().at(0)->isEnabled());
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    // One plugged in later is found.
    plugAdapter(u"0003", 0x2001);
    EXPECT_EQ(adapterCaptions(), QStringList{"SN 0003"});
    EXPECT_EQ(itemText(TfrmMain::sbHardware), statusText("clGreen", "Hardware Detected"));
}

TEST_F(Link, AShortReplyDecidesNothingAndTheStatusQuerySetsBarAndItemAlike) {
    auto a = openWithAdapter();
    ASSERT_EQ(itemText(TfrmMain::sb3V), statusText("clRed", "3.3V Off"));
    preset(*a, {1, 0x71}); // the supply comes on behind the window's back
    // The attach's hardware reply cut: the hardware-status query that follows
    // sets the status item and the Options item together; they never tell
    // two states.
    a->cutNextReplyTo(0xF7, 2);
    select(1);
    EXPECT_TRUE(window->mnu3VPower->isChecked());
    EXPECT_EQ(itemText(TfrmMain::sb3V), statusText("clGreen", "3.3V On"));
    // Its firmware reply empty is no revision: the supplies are not asked
    // again. Byte 0 alone is the revision: they are.
    a->clearLog();
    // With the cut held back by delayFaults(3), it falls on the second firmware reply, the one
    // that decides the last hardware query: empty gives four frames, a single byte gives five.
    a->cutNextReply(0);
    a->delayFaults(3);
    select(1);
    EXPECT_EQ(framesOf(*a), (std::vector<Bytes>{{1, 0xF7}, {1, 0xF0}, {1, 0x66}, {1, 0xF0}}));
    a->clearLog();
    a->cutNextReply(1);
    a->delayFaults(3);
    select(1);
    EXPECT_EQ(framesOf(*a),
              (std::vector<Bytes>{{1, 0xF7}, {1, 0xF0}, {1, 0x66}, {1, 0xF0}, {1, 0xF7}}));

    // The adapter now holds 0xDE, mode 3 at 250 KHz, yet with the 0x66 reply empty the bar keeps
    // the 4 MHz and MODE 0 it read before.
    a->cutNextReplyTo(0x66, 0);
    preset(*a, {1, 0x65, 0xDE});
    select(1);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "4 MHz"))
        << "an empty reply leaves the clock as shown";
    EXPECT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 0"));
}

// The bar shows what it read from the active adapter: another one chosen
// whose query goes unanswered shows that item as not known, never the
// adapter before. A (3.3 V on, 250 KHz, mode 3) and B (supplies off, its
// firmware not asked for its supplies again), chosen in turn, twice.
TEST_F(Link, AnotherAdapterWhoseQueryGoesUnansweredShowsNothingOfTheOneBefore) {
    auto a = adapterFor(0x2001, u"0001");
    auto b = adapterFor(0x2001, u"0002");
    preset(*a, {1, 0x71});
    preset(*a, {1, 0x65, 0x0E});
    // B's 0x0D reads as 1 MHz and MODE 3; with revision 18 its one hardware query is the only
    // source for its supplies, so cutting that reply leaves them unknown.
    preset(*b, {1, 0x65, 0x0D});
    b->setFirmwareRevision(18);
    emu::plug(a);
    emu::plug(b);
    openWindow();
    ASSERT_EQ(activeAdapter(), a);
    struct Case {
        const char* name;
        uint8_t command;
        bool suppliesKnown, settingKnown;
    };
    // The hardware reply is cut to two bytes, and the SPI-setting reply to none.
    const Case cases[] = {{"hardware query cut", 0xF7, false, true},
                          {"SPI setting empty", 0x66, true, false}};
    for (const Case& c : cases)
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + (round ? ", again" : ""));
            ASSERT_EQ(itemText(TfrmMain::sb3V), statusText("clGreen", "3.3V On"));
            ASSERT_EQ(itemText(TfrmMain::sbMode), statusText("clBlue", "MODE 3"));
            b->cutNextReplyTo(c.command, c.command == 0xF7 ? 2 : 0);
            select(2);
            ASSERT_EQ(activeAdapter(), b);
            // Unknown items turn grey: the supplies show a grey Off, and an unknown setting falls
            // back to 1 MHz and MODE 0 rather than A's 250 KHz and MODE 3.
            EXPECT_EQ(itemText(TfrmMain::sb3V), c.suppliesKnown ? statusText("clRed", "3.3V Off")
                                                                : statusText("clGray", "3.3V Off"));
            EXPECT_FALSE(window->mnu3VPower->isChecked());
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), c.settingKnown
                                                           ? statusText("clBlue", "1 MHz")
                                                           : statusText("clGray", "1 MHz"));
            EXPECT_EQ(itemText(TfrmMain::sbMode), c.settingKnown ? statusText("clBlue", "MODE 3")
                                                                 : statusText("clGray", "MODE 0"));
            // A, chosen again, shows its own state.
            select(1);
            ASSERT_EQ(activeAdapter(), a);
        }
    // After the last return to A, its 3.3 V supply and 250 KHz show again.
    EXPECT_TRUE(window->mnu3VPower->isChecked());
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), statusText("clBlue", "250 KHz"));
}

TEST_F(Link, AQueryThatDidNotGoOutStopsTheOthers) {
    auto a = openWithAdapter();
    // The log then holds only one byte, {1}, of the first frame; after that failure a single
    // firmware query follows, and no SPI-setting query is sent.
    a->acceptOnlyNextOut(1);
    select(1);
    const Bytes revision{1, 0xF0}, info{1, 0xF7};
    // The attach message stops; the hardware-status query still runs.
    EXPECT_EQ(framesOf(*a), (std::vector<Bytes>{{1}, revision, info}));
    // The failed query is reported through exactly one message.
    EXPECT_EQ(responder.messageTexts().size(), 1);
}

} // namespace
