// The main window as a user meets it: start-up and settings, supplies behind
// the warning, the bus rate, ignore acknowledge, the status bar and the Help
// menu, against the emulated adapter.
#include "tests/support/link_fixture.h"

#include "common/dialogs/about_box.h"
#include "common/dialogs/warning.h"
#include "i2c/core/bitrate.h"
#include "i2c/core/splash.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/ui/url_opener.h"
#include "tests/support/about_firmware.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the status-bar markup for a colour name and text through the same ui::statusHtml the
// window uses, so item texts compare equal only when both colour and words match.
QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

// Opens the settings store the program reads at start and writes when its window is destroyed.
// SetUp clears it, so each test begins as a first run unless the test writes values itself.
QSettings lintaraSettings() {
    return QSettings(QStringLiteral("Tessmark"), QStringLiteral("Lintara"));
}

// Fixture for the main-window tests. Each test starts from empty settings. Help items open
// nothing: the URL opener is replaced by one that records each URL in `opened` and reports
// success.
class MainWindow : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        lintaraSettings().clear();
        // Returning true tells the window the open worked, so no error path runs while the URLs
        // are only collected.
        ui::setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Cleared before the base teardown, because the installed lambda captures this and must
        // not be called after the fixture is gone.
        ui::setUrlOpener(nullptr);
        LinkFixture::TearDown();
    }
    // A window with one adapter and no warning before the supplies.
    std::shared_ptr<emu::Adapter> openWithAdapter() {
        openWindow();
        window->ShowWarning = false;
        auto a = plugAdapter(u"0001");
        a->clearLog();
        return a;
    }
    std::vector<QUrl> opened;
};

// Settings were cleared, so both flags start true and the quick start exists at once. Accepting
// the warning with result 1 lets the 3.3V switch-on frame 0x71 out. Destroying the window writes
// both flags as 1.
TEST_F(MainWindow, FirstRunShowsTheQuickStartAndWarningAndWritesBothSettings) {
    window = startLintara();
    ASSERT_TRUE(window->ShowSplash);
    ASSERT_TRUE(window->ShowWarning);
    ASSERT_NE(frmSplash, nullptr);
    EXPECT_EQ(frmSplash->windowTitle(), QStringLiteral("Lintara Quick Start"));
    EXPECT_EQ(frmSplash->chbShow->text(), QStringLiteral("Open each time Lintara starts"));
    EXPECT_TRUE(frmSplash->chbShow->isChecked());
    window->show();
    settle();
    auto a = plugAdapter(u"0001");
    a->clearLog();

    // Result 1 is queued for the next dialog, the power warning, before the item is triggered; the
    // dialog would otherwise wait for a user.
    responder.queueDialog(1);
    window->mnu3VPower->trigger();
    EXPECT_EQ(responder.dialogTitles(), QStringList{"Warning !"});
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x71}));
    EXPECT_TRUE(a->supply3V3On());

    // The stored values are read only after the window is destroyed, since the test expects them
    // written at that point.
    window.reset();
    const QSettings s = lintaraSettings();
    EXPECT_EQ(s.value("ShowSplash").toInt(), 1);
    EXPECT_EQ(s.value("ShowWarning").toInt(), 1);
}

// Stored zeros must switch both off: no quick start is created, and the MDI area holds no child at
// all.
TEST_F(MainWindow, StoredSettingsAreReadBack) {
    {
        QSettings s = lintaraSettings();
        s.setValue("ShowSplash", 0);
        s.setValue("ShowWarning", 0);
    }
    window = startLintara();
    EXPECT_FALSE(window->ShowSplash);
    EXPECT_FALSE(window->ShowWarning);
    EXPECT_EQ(frmSplash, nullptr);
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
}

TEST_F(MainWindow, UncheckingTheQuickStartBoxIsRememberedAtExit) {
    window = startLintara();
    window->show();
    ASSERT_NE(frmSplash, nullptr);
    // The click lands inside the check box near its left edge, at half its height, so it toggles
    // the box as a user's click would.
    QTest::mouseClick(frmSplash->chbShow, Qt::LeftButton, {},
                      QPoint(5, frmSplash->chbShow->height() / 2));
    EXPECT_FALSE(window->ShowSplash);
    window.reset();
    EXPECT_EQ(lintaraSettings().value("ShowSplash").toInt(), 0);
}

// The quick start must vanish once another MDI child is activated. Posted deferred deletions are
// delivered before frmSplash is checked, so a deleteLater on the quick start has taken effect.
TEST_F(MainWindow, TheQuickStartGoesWhenAnotherWindowIsActivated) {
    window = startLintara();
    window->show();
    ASSERT_NE(frmSplash, nullptr);
    auto* other = window->mdiArea->addSubWindow(new QWidget);
    other->show();
    window->mdiArea->setActiveSubWindow(other);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSplash, nullptr);
}

// Dialog result 2 is the answer the test name calls Cancel. Nothing is sent, the item stays
// unchecked, the 3.3V status text is unchanged and the warning stays enabled.
TEST_F(MainWindow, WarningAnsweredWithCancelChangesNothing) {
    openWindow();
    auto a = plugAdapter(u"0001");
    a->clearLog();
    const QString before = itemText(TfrmMain::sb3V);
    responder.queueDialog(2);
    window->mnu3VPower->trigger();
    EXPECT_TRUE(a->frames().empty());
    EXPECT_FALSE(window->mnu3VPower->isChecked());
    EXPECT_EQ(itemText(TfrmMain::sb3V), before);
    EXPECT_TRUE(window->ShowWarning);
}

// The queued handler checks the warning's texts, clears its box and presses OK. The 5V frame 0x75
// goes out; switching off then sends 0x74 without a second dialog, which the single recorded title
// shows.
TEST_F(MainWindow, WarningOkWithTheBoxClearedIsNotShownAgain) {
    openWindow();
    auto a = plugAdapter(u"0001");
    responder.queueDialog([](QDialog& d) {
        auto& warning = static_cast<TdlgWarning&>(d);
        EXPECT_EQ(warning.chbShow->text(), QStringLiteral("Open each time Power is enabled"));
        EXPECT_TRUE(warning.chbShow->isChecked());
        EXPECT_TRUE(
            warning.Memo1->toPlainText().startsWith("Important note:\n\nThe total current"));
        warning.chbShow->setChecked(false);
        warning.OKBtn->click();
    });
    window->mnu5VPower->trigger();
    EXPECT_FALSE(window->ShowWarning);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x75}));
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clGreen", "5.0V On"));
    window->mnu5VPower->trigger();
    EXPECT_EQ(responder.dialogTitles().size(), 1);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x74}));
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clRed", "5.0V Off"));
    EXPECT_FALSE(window->mnu5VPower->isChecked());
}

// The supply is on. With acceptOnlyNextOut(1) the switch-off frame is expected not to go out, so
// the item stays checked and the status still reads green On.
TEST_F(MainWindow, ASupplyCommandThatDidNotGoOutLeavesTheItem) {
    auto a = openWithAdapter();
    window->mnu3VPower->trigger();
    ASSERT_TRUE(window->mnu3VPower->isChecked());
    a->acceptOnlyNextOut(1);
    window->mnu3VPower->trigger();
    EXPECT_TRUE(window->mnu3VPower->isChecked()) << "the supply may still be on";
    EXPECT_EQ(itemText(TfrmMain::sb3V), html("clGreen", "3.3V On"));
}

// Each supply is switched on while its frame does not go out. Both items end unchecked, both
// status texts red Off, and the emulated adapter has neither supply on.
TEST_F(MainWindow, ASwitchOnThatDidNotGoOutShowsTheSupplyOff) {
    auto a = openWithAdapter();
    for (QAction* item : {window->mnu3VPower, window->mnu5VPower}) {
        SCOPED_TRACE(item->text().toStdString());
        a->acceptOnlyNextOut(1);
        item->trigger();
        EXPECT_FALSE(item->isChecked());
    }
    EXPECT_EQ(itemText(TfrmMain::sb3V), html("clRed", "3.3V Off"));
    EXPECT_EQ(itemText(TfrmMain::sb5V), html("clRed", "5.0V Off"));
    EXPECT_FALSE(a->supply3V3On());
    EXPECT_FALSE(a->supply5VOn());
}

// The window must show the rate the adapter already holds. Each case's counts are written into the
// adapter before the window opens, and the window's reading of them is checked.
TEST_F(MainWindow, BusRateFromTheAdapter) {
    struct Case {
        uint8_t high, low;
        int frequency;
    };
    // 83/84, 1/2 and 255/255 round up where cutting gives one less; 64/64 is
    // the half (62.5), kept even.
    for (const Case c : {Case{40, 40, 100}, Case{13, 14, 296}, Case{8, 8, 500}, Case{64, 64, 62},
                         Case{83, 84, 48}, Case{1, 2, 2667}, Case{255, 255, 16}}) {
        // Rate here is 8000 / (high + low), rounded: 40+40=80 gives 100; 13+14=27 gives 296.3, so
        // 296; 1+2=3 gives 2666.7, so 2667.
        SCOPED_TRACE(c.frequency);
        auto a = std::make_shared<emu::Adapter>(0x2004, u"0001");
        // The same frame layout the window sends for a rate, given straight to the adapter's out
        // endpoint so it holds these counts before any window exists.
        const uint8_t rate[4] = {1, 0x90, c.high, c.low};
        uint32_t accepted = 0;
        a->bulkOut(a->outEndpoint(), rate, 4, &accepted);
        // Replaces the fixture's adapter list, so this case's adapter is the only one plugged.
        adapters = {a};
        emu::plug(a);
        openWindow();
        EXPECT_EQ(I2CFrequency, c.frequency);
        EXPECT_EQ(itemText(TfrmMain::sbFrequency),
                  html("clBlue", (std::to_string(c.frequency) + " kHz").c_str()));
        // Window closed and adapter unplugged and settled, so the next case's fresh window reads
        // new counts rather than keeping old ones.
        window.reset();
        emu::unplug(a);
        settle();
    }
}

// In these cases the total count is 8000 / typed, rounded, with an odd total's extra count on low:
// 48 gives 166.7, so 167, split 83/84. The returned frequency is 8000 over that total cut down:
// 167 gives 47, and 12 gives 666. 9999 stops at 4/4, 1000 kHz.
TEST(BusRateArithmetic, FromAFrequency) {
    struct Case {
        int typed;
        int high, low, frequency;
    };
    const Case cases[] = {{100, 40, 40, 100}, {400, 10, 10, 400}, {1000, 4, 4, 1000},
                          {16, 250, 250, 16}, {48, 83, 84, 47},   {128, 31, 31, 129},
                          {640, 6, 6, 666},   {9999, 4, 4, 1000}};
    for (const Case& c : cases) {
        const auto counts = bitrate::fromFrequency(c.typed);
        ASSERT_TRUE(counts) << c.typed;
        EXPECT_EQ(counts->high, c.high) << c.typed;
        EXPECT_EQ(counts->low, c.low) << c.typed;
        EXPECT_EQ(counts->frequency, c.frequency) << c.typed;
    }
    // Rates below 16 kHz give no counts; 16 is the lowest, 250/250.
    for (int typed : {-5, 0, 1, 15})
        EXPECT_FALSE(bitrate::fromFrequency(typed)) << typed;
}

// frequencyOf rounds where fromFrequency's result cuts down: 3+3=6 gives 1333.3, so 1333;
// 255+255=510 gives 15.7, so 16; 64+64=128 gives 62.5, so 62.
TEST(BusRateArithmetic, FromTheCounts) {
    EXPECT_EQ(bitrate::frequencyOf(3, 3), 1333);
    EXPECT_EQ(bitrate::frequencyOf(255, 255), 16);
    EXPECT_EQ(bitrate::frequencyOf(64, 64), 62);
    EXPECT_EQ(bitrate::frequencyOf(40, 40), 100);
}

// Typed text drives the counts at once, but the program's rate only on OK. "15" is below the
// lowest rate, so the counts stay 40. Adding "0" makes 150: 8000/150 = 53.3, so 53, split 26/27.
TEST_F(MainWindow, TypingAFrequencySetsTheCountsAndOkSendsThem) {
    auto a = openWithAdapter();
    window->BitRateClick();
    ASSERT_NE(frmBitrate, nullptr);
    TfrmBitrate* dialog = frmBitrate;
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("100"));
    dialog->activateWindow();
    dialog->edtFrequency->setFocus();
    QCoreApplication::processEvents();
    dialog->edtFrequency->selectAll();
    QTest::keyClicks(dialog->edtFrequency, "15");
    EXPECT_EQ(dialog->spnSCLh->value(), 40) << "15 and below change nothing";
    QTest::keyClicks(dialog->edtFrequency, "0");
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog->spnSCLh->value(), 26);
    EXPECT_EQ(dialog->spnSCLl->value(), 27);
    EXPECT_EQ(I2CFrequency, 100) << "the program's rate changes on OK";
    // Two Backspaces leave "1"; "28" then makes 128: 62.5 gives 62 counts, 31/31, and OK reports
    // 8000/62 = 129.
    QTest::keyClick(dialog->edtFrequency, Qt::Key_Backspace);
    QTest::keyClick(dialog->edtFrequency, Qt::Key_Backspace);
    QTest::keyClicks(dialog->edtFrequency, "28");
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("128"));
    EXPECT_EQ(dialog->spnSCLh->value(), 31);
    EXPECT_EQ(SCLH, 40);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x90, 31, 31}));
    EXPECT_EQ(I2CFrequency, 129);
    EXPECT_EQ(SCLH, 31);
    EXPECT_EQ(SCLL, 31);
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "129 kHz"));
    EXPECT_EQ(frmBitrate, nullptr);
}

// A rate set is what the dialog shows when it opens again, and its OK keeps
// it: the dialog starts from the program's counts, not from the default ones.
TEST_F(MainWindow, TheFrequencyDialogOpensOnTheRateLastSet) {
    // Each typed rate is set by OK, then the dialog is reopened. It must show that rate and
    // counts, 400 as 10/10 and 250 as 16/16, and an untouched OK resends them.
    auto a = openWithAdapter();
    for (const auto& [typed, count] : {std::pair{"400", 10}, std::pair{"250", 16}}) {
        window->BitRate->trigger();
        TfrmBitrate* dialog = frmBitrate;
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        dialog->edtFrequency->setFocus();
        QCoreApplication::processEvents();
        dialog->edtFrequency->selectAll();
        QTest::keyClicks(dialog->edtFrequency, typed);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        ASSERT_EQ(frmBitrate, nullptr) << typed;

        window->BitRate->trigger();
        dialog = frmBitrate;
        ASSERT_NE(dialog, nullptr) << typed;
        EXPECT_EQ(dialog->edtFrequency->text(), QString::fromLatin1(typed));
        EXPECT_EQ(dialog->spnSCLh->value(), count) << typed;
        EXPECT_EQ(dialog->spnSCLl->value(), count) << typed;
        // The log is cleared, so lastFrame is the frame sent by this second OK, not the first.
        a->clearLog();
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x90, uint8_t(count), uint8_t(count)})) << typed;
        EXPECT_EQ(a->sclHigh(), count) << typed;
        EXPECT_EQ(itemText(TfrmMain::sbFrequency),
                  html("clBlue", (std::string(typed) + " kHz").c_str()));
    }
}

TEST_F(MainWindow, TheSpinArrowsSetTheFrequency) {
    // Both counts are stepped from 40 to 64, a 128 total: 8000/128 = 62.5, shown as 62. Stepping
    // low down by 100 stops at 3, its least value.
    auto a = openWithAdapter();
    window->BitRateClick();
    TfrmBitrate* dialog = frmBitrate;
    dialog->activateWindow();
    dialog->spnSCLh->setFocus();
    QCoreApplication::processEvents();
    dialog->spnSCLh->stepBy(24); // 64
    dialog->spnSCLl->setFocus();
    QCoreApplication::processEvents();
    dialog->spnSCLl->stepBy(24);
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("62"));
    EXPECT_EQ(I2CFrequency, 100) << "the program's rate changes on OK";
    dialog->spnSCLl->stepBy(-100);
    EXPECT_EQ(dialog->spnSCLl->value(), 3) << "the counts stay within what the adapter takes";
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("119")); // 8000 / 67
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x90, 64, 3}));
    EXPECT_EQ(I2CFrequency, 119);
    EXPECT_EQ(SCLH, 64);
    EXPECT_EQ(SCLL, 3);
}

// The dialog has no close button, and Escape on the dialog or on its edit neither closes it nor
// sends anything. Only OK ends it, here by Return after typing 400: 8000/400 = 20 counts, 10/10.
TEST_F(MainWindow, TheFrequencyDialogEndsOnlyWithOk) {
    auto a = openWithAdapter();
    window->BitRateClick();
    TfrmBitrate* dialog = frmBitrate;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    dialog->activateWindow();
    dialog->edtFrequency->setFocus();
    QCoreApplication::processEvents();
    dialog->edtFrequency->selectAll();
    QTest::keyClicks(dialog->edtFrequency, "400");
    const QString before = itemText(TfrmMain::sbFrequency);

    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(dialog->edtFrequency, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(frmBitrate, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(a->frames().empty());
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), before);

    // Pressing Return is the default button.
    QTest::keyClick(dialog->edtFrequency, Qt::Key_Return);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x90, 10, 10}));
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), html("clBlue", "400 kHz"));
    EXPECT_EQ(frmBitrate, nullptr);
}

// The dialog's frame must be centred on the screen's available area, not on the main window that
// opened it.
TEST_F(MainWindow, TheFrequencyDialogIsCentredOnTheScreen) {
    openWindow();
    // Away from the screen's centre, so that centring on it would show.
    window->setGeometry(0, 0, 500, 400);
    window->BitRateClick();
    ASSERT_NE(frmBitrate, nullptr);
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    // Placed before the window manager adds its frame: off by at most that.
    const QRect frame = frmBitrate->frameGeometry();
    // The slack is half the border the frame adds on each axis, plus one: a frame 8 px wider than
    // the client area allows 5 px in x.
    const QPoint slack((frame.width() - frmBitrate->width()) / 2 + 1,
                       (frame.height() - frmBitrate->height()) / 2 + 1);
    const QPoint off = frame.center() - screenCentre;
    EXPECT_LE(std::abs(off.x()), slack.x())
        << frame.center().x() << " against " << screenCentre.x();
    EXPECT_LE(std::abs(off.y()), slack.y())
        << frame.center().y() << " against " << screenCentre.y();
}

// The counts change only through the arrow buttons. Arrow and page keys, typed digits and the
// wheel, on the inner child and on the box, must all leave 40. A click on the up arrow then gives
// 41, and 81 total counts.
TEST_F(MainWindow, TheSpinEditsChangeOnlyByTheirArrows) {
    openWithAdapter();
    window->BitRateClick();
    TfrmBitrate* dialog = frmBitrate;
    QSpinBox* spin = dialog->spnSCLh;
    dialog->activateWindow();
    spin->setFocus();
    QCoreApplication::processEvents();
    // Each on its own, so that no two of them could cancel out.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        QTest::keyClick(spin, key);
        EXPECT_EQ(spin->value(), 40) << QKeySequence(key).toString().toStdString();
    }
    QTest::keyClicks(spin, "9");
    EXPECT_EQ(spin->value(), 40) << "typed";
    // The child at the box's centre is the widget a real wheel event reaches first, so both it and
    // the box itself are tried.
    QWidget* underMouse = spin->childAt(spin->rect().center());
    ASSERT_NE(underMouse, nullptr);
    for (QWidget* target : {underMouse, static_cast<QWidget*>(spin)}) {
        for (const int delta : {120, -120}) {
            // A delta of 120 is one wheel notch; both directions are sent.
            QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPointF(5, 5)), {}, {0, delta},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(target, &wheel);
            EXPECT_EQ(spin->value(), 40) << "wheel " << delta;
        }
    }
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("100"));

    // A style option filled as the box is drawn, with both steps enabled, so subControlRect
    // returns the area where the up arrow is painted and can be clicked.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.frame = true;
    option.subControls = QStyle::SC_All;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(spin->value(), 41);
    EXPECT_EQ(dialog->edtFrequency->text(), QStringLiteral("99")); // 8000 / 81
    EXPECT_EQ(SCLH, 40) << "the program's rate changes on OK";
}

// With no adapter, OK only shows "No Hardware connected". The dialog's counts, 10/10 for 400, do
// not become the program's rate, and the status bar keeps its text.
TEST_F(MainWindow, OkWithoutAnAdapterLeavesTheStatusBar) {
    openWindow();
    const QString before = itemText(TfrmMain::sbFrequency);
    window->BitRateClick();
    QApplication::setActiveWindow(frmBitrate);
    frmBitrate->edtFrequency->setFocus();
    QCoreApplication::processEvents();
    frmBitrate->edtFrequency->selectAll();
    QTest::keyClicks(frmBitrate->edtFrequency, "400");
    EXPECT_EQ(frmBitrate->spnSCLh->value(), 10);
    frmBitrate->btnOK->click();
    EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
    EXPECT_EQ(itemText(TfrmMain::sbFrequency), before);
    // The rate the adapter was not told is not the program's.
    EXPECT_EQ(I2CFrequency, 100);
    EXPECT_EQ(SCLH, 40);
}

// The switch frame is {1, 0x43, state}. A second switch whose frame does not go out leaves the
// mark on and shows Hardware Not Detected.
TEST_F(MainWindow, IgnoreAcknowledgeIsSwitchedOnTheAdapter) {
    openWindow();
    auto a = plugAdapter(u"0001");
    ASSERT_TRUE(window->mnuIgnoreAck->isEnabled());
    a->clearLog();
    window->mnuIgnoreAck->trigger();
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x43, 0x01}));
    EXPECT_TRUE(window->mnuIgnoreAck->isChecked());
    EXPECT_TRUE(a->ignoreAck());
    a->acceptOnlyNextOut(2);
    window->mnuIgnoreAck->trigger();
    EXPECT_TRUE(window->mnuIgnoreAck->isChecked()) << "not switched when the frame did not go out";
    EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"));
}

// The switch counts only once the adapter answered it whole: a reply dropped,
// empty, or lost with the adapter gone after the frame shows the failure and
// leaves the mark as it was, switching on and off, twice in a row.
TEST_F(MainWindow, IgnoreAcknowledgeIsTickedOnlyWhenTheAdapterAnswered) {
    // Each fault is armed on the adapter just before the click, so it hits the reply to the 0x43
    // frame.
    const struct {
        const char* name;
        void (*fault)(emu::Adapter&);
    } cases[] = {
        {"dropped", [](emu::Adapter& a) { a.dropNextReply(); }},
        {"empty", [](emu::Adapter& a) { a.cutNextReplyTo(0x43, 0); }},
        // One byte cut short is none: the reply cut on its way.
        {"cut", [](emu::Adapter& a) { a.cutNextReply(0); }},
        {"adapter gone after the frame", [](emu::Adapter& a) { a.detachAfterNextFrame(); }},
    };
    openWindow();
    auto a = plugAdapter(u"0001");
    for (const auto& c : cases) {
        for (const bool on : {true, false}) {
            for (int round = 1; round <= 2; ++round) {
                const std::string at = std::string(c.name) + (on ? ", on" : ", off") + ", round " +
                                       std::to_string(round);
                // The detach case leaves the adapter unplugged, so it is plugged and settled again
                // before the next round.
                if (!a->present()) {
                    emu::plug(a);
                    settle();
                }
                // The adapter is set opposite to the wanted state and reselected, so the window
                // reads it back and the mark starts at !on.
                a->setIgnoreAck(!on);
                window->ChooseActiveDevice(1);
                ASSERT_TRUE(window->mnuIgnoreAck->isEnabled()) << at;
                ASSERT_EQ(window->mnuIgnoreAck->isChecked(), !on) << at;
                // ResetWarning runs before each click. The message checked after it is expected
                // red after a fault and empty after an answer.
                window->ResetWarning();
                a->clearLog();
                c.fault(*a);
                window->mnuIgnoreAck->trigger();
                // Exactly one frame is expected even when the reply fails; the window does not
                // resend.
                EXPECT_EQ(a->frames(), (std::vector<Bytes>{{0x01, 0x43, uint8_t(on ? 1 : 0)}}))
                    << at;
                EXPECT_EQ(window->mnuIgnoreAck->isChecked(), !on) << at;
                EXPECT_EQ(itemText(TfrmMain::sbMessage), html("clRed", "Hardware Not Detected"))
                    << at;
                // Settling lets the window handle a detach before the next round checks present().
                settle();
            }
        }
    }
    // Answered: switched, twice over.
    if (!a->present()) emu::plug(a);
    settle();
    // Starting each time from the opposite state, this sequence switches on, off and on.
    for (const bool on : {true, false, true}) {
        a->setIgnoreAck(!on);
        window->ChooseActiveDevice(1);
        window->ResetWarning();
        window->mnuIgnoreAck->trigger();
        EXPECT_EQ(window->mnuIgnoreAck->isChecked(), on);
        EXPECT_EQ(a->ignoreAck(), on);
        EXPECT_EQ(itemText(TfrmMain::sbMessage), QString());
    }
}

// Items 0, 1 and 2 do nothing on a double-click. A real mouse double-click on the 3.3V item sends
// 0x71, since the warning is off. The 5V item sends 0x75, and the frequency item opens the dialog.
TEST_F(MainWindow, DoubleClicksOnTheStatusBar) {
    auto a = openWithAdapter();
    for (int item : {0, 1, 2}) {
        window->pnlStatusBarPanelDblClick(item);
        EXPECT_TRUE(a->frames().empty()) << item;
        EXPECT_EQ(frmBitrate, nullptr) << item;
    }
    const QRect rect3V = window->pnlStatusBar->itemRect(TfrmMain::sb3V);
    QTest::mouseDClick(window->pnlStatusBar, Qt::LeftButton, {}, rect3V.center());
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x71}));
    window->pnlStatusBarPanelDblClick(TfrmMain::sb5V);
    EXPECT_EQ(lastFrame(*a), (Bytes{0x01, 0x75}));
    window->pnlStatusBarPanelDblClick(TfrmMain::sbFrequency);
    EXPECT_NE(frmBitrate, nullptr);
}

// The pop-up's supply items copy the checks of the menu items: only 5V is on. The status bar's
// hint joins its three lines with CR LF.
TEST_F(MainWindow, ThePopUpMenuFollowsTheSupplyItems) {
    openWithAdapter();
    window->mnu5VPower->trigger();
    window->mnuPopUpOptionsPopup();
    EXPECT_FALSE(window->Enable33VOutputPower1->isChecked());
    EXPECT_TRUE(window->Enable5VOutputPower1->isChecked());
    EXPECT_EQ(window->pnlStatusBar->hint(),
              QStringLiteral("Double-click 3.3V to turn on/off 3.3V power\r\n"
                             "Double-click 5V to turn on/off 5V power\r\n"
                             "Double-click the frequency panel to change frequency"));
}

// In these cases the revision byte is shown as high nibble, dot, low nibble, both in decimal: 0x19
// shows 1.9, 0x2A shows 2.10.
TEST_F(MainWindow, AboutShowsVersionAndFirmwareRevision) {
    struct Case {
        uint8_t revision;
        const char* text;
    };
    openWindow();
    auto a = plugAdapter(u"0001");
    for (const Case c :
         {Case{0x19, "Firmware Revision: 1.9"}, Case{0x2A, "Firmware Revision: 2.10"}}) {
        a->setFirmwareRevision(c.revision);
        QString firmware, version, title;
        // The handler reads the labels while the About box is open, then answers it with 1, so the
        // trigger returns.
        responder.queueDialog(1, [&](QDialog& d) {
            auto& about = static_cast<TAboutBox&>(d);
            firmware = about.lblFirmware->text();
            version = about.Version->text();
            title = about.windowTitle();
        });
        window->AboutItem->trigger();
        EXPECT_EQ(firmware, QString::fromLatin1(c.text));
        EXPECT_EQ(version, QStringLiteral("Software Version:  " LINTARA_VERSION));
        EXPECT_EQ(title, QStringLiteral("About Lintara"));
    }
}

// With no adapter to ask, the label keeps its bare caption, and no message box is shown.
TEST_F(MainWindow, AboutWithoutAnAdapterKeepsTheFirmwareCaption) {
    openWindow();
    EXPECT_EQ(aboutFirmware(responder, [&] { window->AboutItemClick(); }),
              QStringLiteral("Firmware Version:"));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Each of the four manual items opens its PDF as a local file under a Documentation directory, in
// menu order. Update opens exactly the address stored in the settings.
TEST_F(MainWindow, HelpItemsOpenTheManualsAndTheUpdatePage) {
    openWindow();
    window->mnuUsersGuide->trigger();
    window->mnuOpenHardwareManual->trigger();
    window->mnuQuickStartGuide->trigger();
    window->mnuDLLUsersManual->trigger();
    // Written just before the click, so the update item must read the setting when clicked, not
    // when the window opened.
    lintaraSettings().setValue("UpdateURL", "https://updates.example/lintara");
    window->mnuUpdate->trigger();
    ASSERT_EQ(opened.size(), 5u);
    const char* names[] = {"LintaraDLL_Software_Users_Manual.pdf",
                           "LintaraDLL_Installation_Hardware_Manual.pdf",
                           "LintaraDLL_Quick_Start_Guide.pdf", "LintaraDLL_DLL-Users_Manual.pdf"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(opened[i].isLocalFile());
        EXPECT_TRUE(opened[i].toLocalFile().endsWith(QStringLiteral("/Documentation/") + names[i]))
            << opened[i].toString().toStdString();
    }
    EXPECT_EQ(opened[4], QUrl("https://updates.example/lintara"));
    EXPECT_EQ(window->mnuUpdate->text(), QStringLiteral("Update Lintara"));
    EXPECT_FALSE(window->mnuI2CHomePage->isVisible());
    EXPECT_EQ(window->mnuI2CHomePage->text(), QStringLiteral("I2C Home Page"));
    EXPECT_FALSE(window->mnuLintara_Doc->isVisible());
}

// The three children delete themselves when closed. EnableMenus runs once they exist, so the
// window items' disabled state afterwards comes from Close All.
TEST_F(MainWindow, CloseAllClosesEveryChildAndDisablesTheWindowItems) {
    openWindow();
    for (int i = 0; i < 3; ++i) {
        auto* child = window->mdiArea->addSubWindow(new QWidget);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
    }
    window->EnableMenus();
    window->mnuCloseAll->trigger();
    // Delivers the deferred deletions Close All left, so the list is checked after the children
    // are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    for (QAction* a : {window->WindowCascadeItem, window->WindowTileItem,
                       window->WindowMinimizeItem, window->mnuClose, window->mnuCloseAll})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

// The fresh window's captions, title and tooltip. With no adapter, Ignore Acknowledge is disabled,
// and with no child window both close items are disabled.
TEST_F(MainWindow, MenuCaptions) {
    openWindow();
    EXPECT_EQ(window->BitRate->text(), QStringLiteral("I²C Frequency "));
    EXPECT_EQ(window->mnu3VPower->text(), QStringLiteral("Enable 3.3V Output Power"));
    EXPECT_EQ(window->mnu5VPower->text(), QStringLiteral("Enable 5V Output Power"));
    EXPECT_EQ(window->mnuIgnoreAck->text(), QStringLiteral("Ignore Acknowledge"));
    EXPECT_FALSE(window->mnuIgnoreAck->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lintara (64-bit)"));
    EXPECT_EQ(window->mnuOptions->toolTip(), QStringLiteral("Change device, I²C speed"));
    EXPECT_FALSE(window->mnuClose->isEnabled());
    EXPECT_FALSE(window->mnuCloseAll->isEnabled());
}

} // namespace
