// What the main window shows of the adapter (Ignore Acknowledge, the bus rate,
// the supplies, the I2C Frequency dialog, the About box's firmware) after the
// active adapter changed to another: the new adapter's state, or plainly
// unknown until it is read, never the gone adapter's.
#include "tests/support/link_fixture.h"

#include "common/dialogs/about_box.h"
#include "i2c/core/bitrate.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/about_firmware.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

class AdapterState : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        openWindow();
        window->ShowWarning = false;
    }

    // An adapter set up before it is plugged in.
    std::shared_ptr<emu::Adapter> adapter(const std::u16string& serial, uint8_t firmware,
                                          uint8_t high = 40, uint8_t low = 40) {
        auto a = std::make_shared<emu::Adapter>(0x2004, serial);
        a->setFirmwareRevision(firmware);
        a->setClockCounts(high, low);
        adapters.push_back(a);
        return a;
    }
    void plug(const std::shared_ptr<emu::Adapter>& a) {
        emu::plug(a);
        settle();
    }
    // The adapter's item in Options, picked.
    void choose(const std::shared_ptr<emu::Adapter>& a) {
        if (chooseAdapter(window->adapterItems(), *a)) ASSERT_EQ(activeAdapter(), a);
    }

    void expectIgnoreAck(bool enabled, bool checked, const std::string& where) {
        EXPECT_EQ(window->mnuIgnoreAck->isEnabled(), enabled) << where;
        EXPECT_EQ(window->mnuIgnoreAck->isChecked(), checked) << where;
    }

    QString aboutFirmware() { return ::aboutFirmware(responder, *window->AboutItem); }
};

// A (firmware 1.10) active with Ignore Acknowledge switched on; B, which
// cannot ignore acknowledges (1.7), takes over when A is unplugged (or, once
// the user has picked A, is picked when A is gone): the item goes grey and
// unchecked. A plugged back and chosen shows its own mark again. Twice in a
// row.
TEST_F(AdapterState, IgnoreAcknowledgeOfAnAdapterThatCannotIsGreyAndUnchecked) {
    auto a = adapter(u"0001", 0x1A);
    auto b = adapter(u"0002", 0x17);
    plug(a);
    plug(b);
    ASSERT_EQ(activeAdapter(), a);
    window->mnuIgnoreAck->trigger();
    ASSERT_TRUE(a->ignoreAck());
    expectIgnoreAck(true, true, "A switched on");
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "round " + std::to_string(round);
        unplugAdapter(a);
        if (round > 1) {
            // A was picked in the round before: none takes its place.
            EXPECT_EQ(hDevice, nullptr) << at;
            choose(b);
        }
        ASSERT_EQ(activeAdapter(), b) << at;
        expectIgnoreAck(false, false, at + ": B after A went");
        EXPECT_EQ(aboutFirmware(), TAboutBox::firmwareText(0x17)) << at;
        plug(a);
        ASSERT_EQ(activeAdapter(), b) << at << ": the active adapter stays";
        expectIgnoreAck(false, false, at + ": B with A back beside it");
        choose(a);
        expectIgnoreAck(true, true, at + ": A chosen again");
        EXPECT_EQ(aboutFirmware(), TAboutBox::firmwareText(0x1A)) << at;
    }
    // The same adapter no longer able to: grey and unchecked as well.
    a->setFirmwareRevision(0x18);
    choose(a);
    expectIgnoreAck(false, false, "A at 1.8");
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// The same from the adapter menu, with what B answers: its mark where it
// tells it, unchecked where its firmware or its state does not come back.
// Each swap twice in a row, and A's own mark back each time.
TEST_F(AdapterState, IgnoreAcknowledgeAfterAnotherAdapterIsChosen) {
    const struct {
        const char* name;
        uint8_t firmware;
        bool ignoring;
        std::function<void(emu::Adapter&)> fault;
        bool enabled, checked;
    } cases[] = {
        {"cannot ignore", 0x17, false, nullptr, false, false},
        {"ignores, off", 0x1A, false, nullptr, true, false},
        {"ignores, on", 0x1A, true, nullptr, true, true},
        {"its state unanswered", 0x1A, false, [](emu::Adapter& b) { b.cutNextReplyTo(0x44, 0); },
         true, false},
        {"its state dropped", 0x1A, false,
         [](emu::Adapter& b) {
             b.dropNextReply();
             b.delayFaults(2); // past the hardware and firmware queries
         },
         true, false},
        {"its firmware unanswered", 0x1A, false, [](emu::Adapter& b) { b.cutNextReplyTo(0xF0, 0); },
         false, false},
        // Byte 0 is the adapter's state: the least answer, one byte, tells it.
        {"ignores, on, its state in one byte", 0x1A, true,
         [](emu::Adapter& b) { b.cutNextReplyTo(0x44, 1); }, true, true},
        {"ignores, on, its state empty", 0x1A, true,
         [](emu::Adapter& b) { b.cutNextReplyTo(0x44, 0); }, true, false},
        {"ignores, on, its state dropped", 0x1A, true,
         [](emu::Adapter& b) {
             b.dropNextReply();
             b.delayFaults(2);
         },
         true, false},
        {"ignores, on, its firmware in one byte", 0x1A, true,
         [](emu::Adapter& b) { b.cutNextReplyTo(0xF0, 1); }, true, true},
        {"ignores, on, its firmware empty", 0x1A, true,
         [](emu::Adapter& b) { b.cutNextReplyTo(0xF0, 0); }, false, false},
    };
    int serial = 0;
    for (const auto& c : cases) {
        for (const auto& old : adapters)
            emu::unplug(old);
        settle();
        adapters.clear();
        auto a = adapter(
            QStringLiteral("%1").arg(++serial, 4, 10, QLatin1Char('0')).toStdU16String(), 0x1A);
        auto b =
            adapter(QStringLiteral("%1").arg(++serial, 4, 10, QLatin1Char('0')).toStdU16String(),
                    c.firmware);
        b->setIgnoreAck(c.ignoring);
        plug(a);
        plug(b);
        // Picked: after the first case the user's pick is an adapter gone.
        choose(a);
        window->mnuIgnoreAck->trigger();
        ASSERT_TRUE(a->ignoreAck()) << c.name;
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(c.name) + ", round " + std::to_string(round);
            if (c.fault) c.fault(*b);
            choose(b);
            expectIgnoreAck(c.enabled, c.checked, at + ": B chosen");
            choose(a);
            expectIgnoreAck(true, true, at + ": A chosen again");
        }
    }
}

// The same adapter asked again, its state changed behind the window's back:
// an empty state reply leaves the mark as it was shown; an answer sets it,
// one byte or two. Both ways, twice.
TEST_F(AdapterState, IgnoreAcknowledgeChangesOnlyOnAnAnswer) {
    auto a = adapter(u"0001", 0x1A);
    plug(a);
    for (const bool on : {true, false})
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(on ? "switched on" : "switched off") + ", round " +
                                   std::to_string(round);
            a->setIgnoreAck(!on);
            window->ChooseActiveDevice(1);
            ASSERT_EQ(window->mnuIgnoreAck->isChecked(), !on) << at;
            a->setIgnoreAck(on);
            a->cutNextReplyTo(0x44, 0);
            window->ChooseActiveDevice(1);
            expectIgnoreAck(true, !on, at + ": the reply empty");
            a->cutNextReplyTo(0x44, 1);
            window->ChooseActiveDevice(1);
            expectIgnoreAck(true, on, at + ": one byte");
            a->setIgnoreAck(!on);
            window->ChooseActiveDevice(1);
            expectIgnoreAck(true, !on, at + ": two bytes");
            a->setIgnoreAck(on);
        }
}

// A runs at 400 kHz with 3.3 V on; B's counts are 0 and 0 (the adapter's
// default rate) and its supplies are off. B taking over, by A unplugged or by
// the menu, shows B's rate and supplies; A back shows A's. Twice each: A
// unplugged after the user picked it leaves none in use, and B is picked.
TEST_F(AdapterState, TheRateAndSuppliesShownAreTheActiveAdapters) {
    const struct {
        const char* name;
        std::function<void(const std::shared_ptr<emu::Adapter>&,
                           const std::shared_ptr<emu::Adapter>&, int round)>
            toB;
    } paths[] = {
        {"A unplugged",
         [this](const auto& a, const auto& b, int round) {
             unplugAdapter(a);
             if (round > 1) {
                 EXPECT_EQ(hDevice, nullptr) << "A picked in round 1";
                 choose(b);
             }
         }},
        {"B chosen", [this](const auto&, const auto& b, int) { choose(b); }},
    };
    for (const auto& path : paths) {
        for (const auto& old : adapters)
            emu::unplug(old);
        settle();
        adapters.clear();
        auto a = adapter(u"0001", 0x1A, 10, 10);
        auto b = adapter(u"0002", 0x1A, 0, 0);
        plug(a);
        window->mnu3VPower->trigger();
        ASSERT_TRUE(a->supply3V3On()) << path.name;
        plug(b);
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(path.name) + ", round " + std::to_string(round);
            ASSERT_EQ(activeAdapter(), a) << at;
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz")) << at;
            EXPECT_TRUE(window->mnu3VPower->isChecked()) << at;
            path.toB(a, b, round);
            ASSERT_EQ(activeAdapter(), b) << at;
            EXPECT_EQ(itemText(TfrmMain::sbHardware), html("clGreen", "Hardware Detected")) << at;
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "100 kHz")) << at;
            EXPECT_EQ(I2CFrequency, 100) << at;
            EXPECT_EQ(SCLH, 40) << at;
            EXPECT_EQ(SCLL, 40) << at;
            EXPECT_FALSE(window->mnu3VPower->isChecked()) << at;
            EXPECT_EQ(itemText(TfrmMain::sb3V), html("clRed", "3.3V Off")) << at;
            if (!a->present()) plug(a);
            choose(a);
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz")) << at;
            EXPECT_EQ(I2CFrequency, 400) << at;
            EXPECT_EQ(itemText(TfrmMain::sb3V), html("clGreen", "3.3V On")) << at;
        }
    }
    // A itself at counts 0 and 0, asked again: its rate is the default one.
    auto a = adapters.front();
    a->setClockCounts(0, 0);
    choose(a);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "100 kHz"));
    EXPECT_EQ(I2CFrequency, 100);
    EXPECT_EQ(SCLH, 40);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// B chosen while its hardware query goes unanswered: nothing of B is known,
// so the rate and the supplies show as unknown (grey), not as A's; the same
// adapter asked again keeps what it showed.
TEST_F(AdapterState, AnotherAdapterWhoseQueryGoesUnansweredShowsNothingOfTheOld) {
    auto a = adapter(u"0001", 0x1A, 10, 10);
    auto b = adapter(u"0002", 0x1A, 20, 20);
    plug(a);
    window->mnu3VPower->trigger();
    window->mnu5VPower->trigger();
    plug(b);
    const struct {
        const char* name;
        std::function<void(emu::Adapter&)> fault;
    } faults[] = {
        {"dropped", [](emu::Adapter& b) { b.dropNextReply(); }},
        {"empty", [](emu::Adapter& b) { b.cutNextReplyTo(0xF7, 0); }},
        {"cut", [](emu::Adapter& b) { b.cutNextReplyTo(0xF7, 3); }},
    };
    for (const auto& f : faults) {
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(f.name) + ", round " + std::to_string(round);
            choose(a);
            ASSERT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz")) << at;
            f.fault(*b);
            choose(b);
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clGray", "100 kHz")) << at;
            EXPECT_EQ(I2CFrequency, 100) << at;
            EXPECT_EQ(SCLH, 40) << at;
            for (QAction* supply : {window->mnu3VPower, window->mnu5VPower})
                EXPECT_FALSE(supply->isChecked()) << at << " " << supply->text().toStdString();
            EXPECT_EQ(itemText(TfrmMain::sb3V), html("clGray", "3.3V Off")) << at;
            EXPECT_EQ(itemText(TfrmMain::sb5V), html("clGray", "5.0V Off")) << at;
            // B asked again, unanswered again: what B showed stays.
            window->ChooseActiveDevice(2);
            f.fault(*b);
            window->ChooseActiveDevice(2);
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "200 kHz")) << at;
            EXPECT_EQ(itemText(TfrmMain::sb3V), html("clRed", "3.3V Off")) << at;
        }
    }
}

// An open I2C Frequency dialog the user has not typed in follows the
// program's rate as adapters come and go, and OK sends what it shows to the
// adapter in use; typed counts are never changed under the user.
TEST_F(AdapterState, AnUntouchedFrequencyDialogFollowsTheRate) {
    auto a = adapter(u"0001", 0x1A);         // 100 kHz
    auto b = adapter(u"0002", 0x1A, 10, 10); // 400 kHz
    plug(a);
    window->BitRate->trigger();
    TfrmBitrate* dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    const auto shows = [&](const char* kHz, int count, const std::string& at) {
        ASSERT_EQ(frmBitrate, dialog) << at;
        EXPECT_EQ(dialog->edtFrequency->text(), QString::fromLatin1(kHz)) << at;
        EXPECT_EQ(dialog->spnSCLh->value(), count) << at;
        EXPECT_EQ(dialog->spnSCLl->value(), count) << at;
        EXPECT_EQ(itemText(TfrmMain::sbFrequency),
                  html("clBlue", (std::string(kHz) + " kHz").c_str()))
            << at;
    };
    shows("100", 40, "at start");
    // The only adapter out, another at 400 kHz in.
    unplugAdapter(a);
    plug(b);
    shows("400", 10, "B in A's place");
    plug(a);
    shows("400", 10, "A beside B");
    // The edit may have the focus: a look is not a change.
    QApplication::setActiveWindow(dialog);
    dialog->edtFrequency->setFocus();
    QCoreApplication::processEvents();
    for (int round = 1; round <= 2; ++round) {
        const std::string at = "round " + std::to_string(round);
        choose(a);
        shows("100", 40, at + ": A chosen");
        unplugAdapter(b);
        shows("100", 40, at + ": B out");
        plug(b);
        choose(b);
        shows("400", 10, at + ": B chosen");
    }
    for (const auto& adapter : adapters)
        adapter->clearLog();
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(b->frames(), (std::vector<Bytes>{{0x01, 0x90, 10, 10}}));
    EXPECT_TRUE(a->frames().empty());
    EXPECT_EQ(b->sclHigh(), 10);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz"));
    EXPECT_EQ(frmBitrate, nullptr);

    // Typed: the dialog keeps it across a change, and OK sends it.
    window->BitRate->trigger();
    dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    dialog->edtFrequency->setFocus();
    QCoreApplication::processEvents();
    dialog->edtFrequency->selectAll();
    QTest::keyClicks(dialog->edtFrequency, "250");
    choose(a);
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("250"));
    EXPECT_EQ(dialog->spnSCLh->value(), 16);
    for (const auto& adapter : adapters)
        adapter->clearLog();
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(a->frames(), (std::vector<Bytes>{{0x01, 0x90, 16, 16}}));

    // A count stepped by its arrow is the user's too.
    window->BitRate->trigger();
    dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    dialog->spnSCLh->setFocus();
    QCoreApplication::processEvents();
    dialog->spnSCLh->stepBy(4);
    ASSERT_EQ(dialog->spnSCLh->value(), 20);
    choose(b);
    EXPECT_EQ(dialog->spnSCLh->value(), 20);
    EXPECT_EQ(dialog->spnSCLl->value(), 16);
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("222")); // 8000 / 36
    for (const auto& adapter : adapters)
        adapter->clearLog();
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(b->frames(), (std::vector<Bytes>{{0x01, 0x90, 20, 16}}));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
