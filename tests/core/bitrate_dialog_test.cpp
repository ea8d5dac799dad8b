// The I2C Frequency dialog while adapters come and go under it: OK sends the
// counts it shows, and only then are they the program's rate.
#include "tests/support/link_fixture.h"

#include "i2c/core/bitrate.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

QString blue(const QString& text) {
    return ui::statusHtml(QStringLiteral("clBlue"), text);
}

class BitrateDialogTest : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        openWindow();
        window->ShowWarning = false;
        a = plugAdapter(u"0001");
    }

    // Options > I2C Frequency with a rate typed as the user types it.
    TfrmBitrate* typeRate(const char* kHz) {
        window->BitRate->trigger();
        TfrmBitrate* dialog = frmBitrate;
        if (!dialog) return nullptr;
        QApplication::setActiveWindow(dialog);
        dialog->edtFrequency->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->edtFrequency->hasFocus());
        dialog->edtFrequency->selectAll();
        QTest::keyClicks(dialog->edtFrequency, QString::fromLatin1(kHz));
        return dialog;
    }

    // Every 0x90 frame any adapter took since the logs were cleared.
    std::vector<Bytes> rateFrames() const {
        std::vector<Bytes> sent;
        for (const auto& adapter : adapters)
            for (const Bytes& f : adapter->frames())
                if (f.size() >= 2 && f[1] == 0x90) sent.push_back(f);
        return sent;
    }
    void clearLogs() {
        for (const auto& adapter : adapters)
            adapter->clearLog();
    }

    // A second adapter, chosen in the adapter menu.
    void chooseOtherAdapter() {
        for (QAction* item : window->adapterItems())
            if (item->isCheckable() && !item->isChecked()) {
                item->trigger();
                settle();
                return;
            }
        ADD_FAILURE() << "no other adapter in the menu";
    }

    std::u16string nextSerial() {
        ++serials_;
        return QStringLiteral("%1").arg(serials_, 4, 10, QLatin1Char('0')).toStdU16String();
    }

    std::shared_ptr<emu::Adapter> a;
    std::shared_ptr<emu::Adapter> inUse;

  private:
    int serials_ = 1;
};

// A rate typed, then an adapter change under the open dialog, each of which
// rereads the rate of the adapter it attaches; OK sends the dialog's counts to
// the adapter in use and shows its rate. Each path twice, with another rate.
TEST_F(BitrateDialogTest, OkSendsTheShownCountsWhateverAdapterCameMeanwhile) {
    const struct {
        const char* name;
        std::function<void()> change;
        bool secondAtStart;
    } paths[] = {
        {"unplugged and plugged back",
         [&] {
             unplugAdapter(inUse);
             emu::plug(inUse);
             settle();
         },
         false},
        {"another plugged in its place",
         [&] {
             unplugAdapter(inUse);
             inUse = plugAdapter(nextSerial());
         },
         false},
        {"another plugged in beside it", [&] { plugAdapter(nextSerial()); }, false},
        {"another chosen in the adapter menu", [&] { chooseOtherAdapter(); }, true},
    };
    const struct {
        const char* typed;
        uint8_t count;
        const char* shown;
    } rates[] = {{"400", 10, "400 kHz"}, {"250", 16, "250 kHz"}};
    for (const auto& path : paths) {
        // A fresh bench for each path: one adapter at 100 kHz.
        for (const auto& adapter : adapters)
            emu::unplug(adapter);
        settle();
        adapters.clear();
        inUse = a = plugAdapter(nextSerial());
        if (path.secondAtStart) plugAdapter(nextSerial());
        for (const auto& rate : rates) {
            const std::string name = std::string(path.name) + ", " + rate.typed;
            TfrmBitrate* dialog = typeRate(rate.typed);
            ASSERT_NE(dialog, nullptr) << name;
            path.change();
            ASSERT_EQ(frmBitrate, dialog) << name;
            EXPECT_EQ(dialog->edtFrequency->text(), QString::fromLatin1(rate.typed)) << name;
            EXPECT_EQ(dialog->spnSCLh->value(), rate.count) << name;
            EXPECT_EQ(dialog->spnSCLl->value(), rate.count) << name;
            clearLogs();
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            EXPECT_EQ(rateFrames(), (std::vector<Bytes>{{0x01, 0x90, rate.count, rate.count}}))
                << name;
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), blue(QString::fromLatin1(rate.shown)))
                << name;
            EXPECT_EQ(SCLH, rate.count) << name;
            EXPECT_EQ(SCLL, rate.count) << name;
            EXPECT_EQ(frmBitrate, nullptr) << name;
            // The adapter in use took it.
            const auto active = activeAdapter();
            ASSERT_NE(active, nullptr) << name;
            EXPECT_EQ(active->sclHigh(), rate.count) << name;
        }
    }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Every copy of the dialog, the first and each made after an OK, opened from
// the Options item and from the status bar, shows the rate the window read
// from the active adapter; OK on it untouched sends that rate back, so the
// adapter keeps it. Twice each.
TEST_F(BitrateDialogTest, EveryNewCopyShowsTheKnownRateAndAnUntouchedOkKeepsIt) {
    unplugAdapter(a);
    a->setClockCounts(10, 10); // 400 kHz
    emu::plug(a);
    settle();
    ASSERT_EQ(itemText(TfrmMain::sbFrequency), blue(QStringLiteral("400 kHz")));
    const struct {
        const char* name;
        std::function<void()> open;
    } openers[] = {
        {"the Options item", [this] { window->BitRate->trigger(); }},
        {"a double-click on the rate",
         [this] { window->pnlStatusBarPanelDblClick(TfrmMain::sbFrequency); }},
    };
    for (const auto& opener : openers)
        for (int round = 1; round <= 2; ++round) {
            const std::string at = std::string(opener.name) + ", round " + std::to_string(round);
            ASSERT_EQ(frmBitrate, nullptr) << at;
            opener.open();
            TfrmBitrate* dialog = frmBitrate;
            ASSERT_NE(dialog, nullptr) << at;
            EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("400")) << at;
            EXPECT_EQ(dialog->spnSCLh->value(), 10) << at;
            EXPECT_EQ(dialog->spnSCLl->value(), 10) << at;
            clearLogs();
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            EXPECT_EQ(rateFrames(), (std::vector<Bytes>{{0x01, 0x90, 10, 10}})) << at;
            EXPECT_EQ(a->sclHigh(), 10) << at;
            EXPECT_EQ(a->sclLow(), 10) << at;
            EXPECT_EQ(itemText(TfrmMain::sbFrequency), blue(QStringLiteral("400 kHz"))) << at;
            EXPECT_EQ(frmBitrate, nullptr) << at;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Typing is no rate yet: an attach whose rate query tells nothing (counts of
// 0 and 0) shows the program's rate, not the one typed and not sent.
TEST_F(BitrateDialogTest, AnAttachDoesNotShowARateTypedButNotSent) {
    a->setClockCounts(0, 0);
    for (const char* typed : {"400", "250"}) {
        TfrmBitrate* dialog = typeRate(typed);
        ASSERT_NE(dialog, nullptr) << typed;
        EXPECT_EQ(I2CFrequency, 100) << typed << ": before OK";
        auto b = std::make_shared<emu::Adapter>(0x2004, u"0002");
        b->setClockCounts(0, 0);
        adapters.push_back(b);
        emu::plug(b);
        settle();
        EXPECT_EQ(itemText(TfrmMain::sbFrequency), blue(QStringLiteral("100 kHz"))) << typed;
        unplugAdapter(b);
        adapters.pop_back();
        EXPECT_EQ(frmBitrate, dialog) << typed;
        EXPECT_EQ(dialog->edtFrequency->text(), QString::fromLatin1(typed)) << typed;
        // Leaves the dialog without sending: the program ends it.
        delete dialog;
    }
}

} // namespace
