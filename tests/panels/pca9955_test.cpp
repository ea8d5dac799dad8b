// The PCA9955 constant-current LED driver panel driven as a user would,
// against its emulated chip: the frame each control writes, the chip's
// registers, what the panel shows, and the MODE2 read-back.

#include "tests/panels/panel_fixture.h"

#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/pca9955.h"
#include "platform/ui/panel_menus.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "tests/emulator/chips/pca9955.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0xC0;

// Copies the frame that regio::writeByteFrame builds into a plain byte vector, so it compares
// directly with the frames the adapter logs. The address defaults to the panel's start address
// 0xC0.
Bytes writeFrame(uint8_t reg, uint8_t value, uint8_t address = kAddress) {
    const auto frame = regio::writeByteFrame(address, reg, value);
    return {frame.begin(), frame.end()};
}
// Read MODE2: write the register number 1, read one byte.
const Bytes kReadMode2{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xC0, 0xC1, 0x01};

// Reads the HtmlCheckBox's own caption, which these tests compare instead of text(), because the
// caption changes with the box's state.
QString caption(const widgets::HtmlCheckBox* box) {
    return box->caption();
}

// Fixture for the PCA9955 panel. Each test attaches an emulated chip at kAddress and keeps it in
// chip, so tests can set its registers and read back what the panel wrote.
class Pca9955PanelTest : public PanelFixture {
  protected:
    // Attaches the emulator before the menu click so the panel talks to it from the start. The log
    // is cleared afterwards so frames() holds only what the test's own gestures send.
    TfrmPCA9955* open() {
        chip = attach(std::make_shared<emu::Pca9955>(), kAddress);
        clickMenu("mnuPCA9955");
        adapter->clearLog();
        return frmPCA9955;
    }
    // Moves the slider the way a drag would. The PWM gestures expect exactly one frame per call,
    // so one position change gives one write.
    static void slide(QSlider* slider, int position) { slider->setSliderPosition(position); }
    // The spin edit's up arrow, as the keyboard gives it.
    static void stepUp(QSpinBox* spin, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(spin, Qt::Key_Up);
    }
    // Each key press is a separate one-step change, and each step writes its own frame. Seven
    // steps up from OFFSET 8 send seven frames, the last one carrying 15.
    static void stepDown(QSpinBox* spin, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(spin, Qt::Key_Down);
    }
    // Selects the tab whose text matches the title exactly, spaces included (the first tab is "
    // PWM 0 to 7 "). An unmatched title leaves the current tab as it is.
    static void page(TfrmPCA9955& p, const char* title) {
        for (int i = 0; i < p.pagRegisters->count(); ++i)
            if (p.pagRegisters->tabText(i) == QLatin1String(title))
                p.pagRegisters->setCurrentIndex(i);
    }
    // Returns an empty vector when nothing was sent, so a comparison fails cleanly instead of
    // calling back() on an empty list.
    Bytes last() const { return frames().empty() ? Bytes{} : frames().back(); }

    std::shared_ptr<emu::Pca9955> chip;
};

// ---- Opening

TEST_F(Pca9955PanelTest, OpensOnceWithItsStartStateAndSendsNothing) {
    chip = attach(std::make_shared<emu::Pca9955>(), kAddress);
    clickMenu("mnuPCA9955");
    // Opening the panel must send nothing. The start values below come from the panel's register
    // table, not from a read of the chip.
    TfrmPCA9955* panel = frmPCA9955;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(panel->windowTitle(), "PCA9955 Sixteen-bit Constant Current LED drivers");
    EXPECT_EQ(panel->edtAddress->text(), "C0");
    // Auto Write starts on, as its caption says.
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
    // The group titles show MODE1 and MODE2 in hex, and they match PCA9955Registers[0x00] and
    // [0x01] checked further down.
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x89");
    EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x05");
    EXPECT_EQ(panel->lblAutoIncrement->text(), "Auto-Increment: All registers");
    const std::tuple<widgets::HtmlCheckBox*, bool, const char*> boxes[] = {
        {panel->chbSleep, false, "Normal mode"},
        {panel->chbSUB1, true, "Responds to subaddress 1"},
        {panel->chbSUB2, false, "Does not respond to subaddress 2"},
        {panel->chbSUB3, false, "Does not respond to subaddress 3"},
        {panel->chbAllCall, true, "Responds to All Call addresses"},
        {panel->chbOverTemp, false, "Temperature O.K."},
        {panel->chbGroupControl, false, "Group control = dimming"},
        {panel->chbOCH, false, "Outputs changed on STOP"},
        {panel->chbFault, false, "Fault test complete"},
    };
    for (const auto& [box, checked, text] : boxes) {
        EXPECT_EQ(box->isChecked(), checked) << text;
        EXPECT_EQ(caption(box), QString::fromLatin1(text));
    }
    QStringList subaddresses;
    // The four subaddress edits map to registers 0x3B to 0x3E in order. Edit 3 shows E0, matching
    // register 0x3E.
    for (const widgets::HexEdit* e : panel->subaddressEdits)
        subaddresses << e->text();
    EXPECT_EQ(subaddresses, (QStringList{"EC", "EC", "EC", "E0"}));
    EXPECT_EQ(panel->spnOffset->value(), 8);
    // OFFSET is shown in 0.125 ns steps: 8 × 0.125 = 1.000.
    EXPECT_EQ(panel->lblOffset->text(), "1.000 nSeconds");
    // At start the GRPPWM value 0xFF shows as 255/256 = 99.61%, with no space before the percent
    // sign. After a slide, the same value is shown as "99.61 %".
    EXPECT_EQ(panel->edtGRPPWM->text(), "99.61%");
    EXPECT_EQ(panel->lblGRPPWM->text(), "0xFF");
    EXPECT_EQ(panel->edtGRPFREQ->text(), "0.04 sec");
    EXPECT_EQ(panel->lblPWM_All->text(), "0.00%");
    EXPECT_EQ(panel->ledCombos[15]->itemText(3), "LED15: PWM15 & GRPPWM");
    QStringList tabs;
    for (int i = 0; i < panel->pagRegisters->count(); ++i)
        tabs << panel->pagRegisters->tabText(i);
    EXPECT_EQ(tabs, (QStringList{" PWM 0 to 7 ", "PWM 8 to 15", "Output Gain", "LEDOUT", "Other"}));
    EXPECT_EQ(PCA9955Registers[0x00], 0x89);
    EXPECT_EQ(PCA9955Registers[0x01], 0x05);
    EXPECT_EQ(PCA9955Registers[0x08], 0xFF);
    // 0x3A is OFFSET, matching the spin's start value of 8.
    EXPECT_EQ(PCA9955Registers[0x3A], 0x08);
    EXPECT_EQ(PCA9955Registers[0x3D], 0xEC);
    EXPECT_EQ(PCA9955Registers[0x3E], 0xE0);
    // The File menu, in the main window's menu bar, has no export.
    QStringList items;
    for (QAction* a : window->menuBar()->actions().first()->menu()->actions())
        items << a->text();
    // The empty string is the menu separator between Close All and Exit.
    EXPECT_EQ(items, (QStringList{"Close", "Close All", "", "Exit"}));
    // A second click shows the same panel.
    clickMenu("mnuPCA9955");
    EXPECT_EQ(frmPCA9955, panel);
    // The second click must reuse the existing panel, so the main window still has one child.
    EXPECT_EQ(childCount(), 1);
}

// ---- Every control writes its own register at once

struct Gesture {
    const char* name;
    std::function<void(TfrmPCA9955&)> act;
    uint8_t reg;
    uint8_t value; // on the wire and in the chip afterwards
    std::function<void(TfrmPCA9955&)> check;
    // Spin gestures step once per frame, so sent equals their step count. Only the last frame is
    // compared with value.
    size_t sent = 1; // frames the gesture sends, the last one the value's
};

TEST_F(Pca9955PanelTest, EachGestureWritesItsRegisterInOneFrame) {
    // The gestures run in order on one panel, so MODE1 and MODE2 values build on the previous
    // gesture. For example, MODE1 goes 0x89 → 0x99 (Sleep, 0x10) → 0x91 (SUB1 cleared, 0x08) →
    // 0x95 (SUB2, 0x04) → 0x97 (SUB3, 0x02) → 0x96 (All Call cleared, 0x01).
    const Gesture gestures[] = {
        {"PWM3 to 128", [](TfrmPCA9955& p) { slide(p.channels[3].slider, 128); }, 0x0D, 0x80,
         [](TfrmPCA9955& p) {
             // PWM3 is written to 0x0A + 3 = 0x0D, and 128/256 = 50.00%.
             EXPECT_EQ(p.channels[3].hex->text(), "0x80");
             EXPECT_EQ(p.channels[3].duty->text(), "50.00%");
         }},
        {"PWM15 to 255",
         [](TfrmPCA9955& p) {
             page(p, "PWM 8 to 15");
             slide(p.channels[15].slider, 255);
         },
         0x19, 0xFF, [](TfrmPCA9955& p) { EXPECT_EQ(p.channels[15].duty->text(), "99.61%"); }},
        {"IREF0 up three",
         [](TfrmPCA9955& p) {
             page(p, "Output Gain");
             // IREF0 is register 0x22. Three key steps send three frames with the values 1, 2 and
             // 3.
             stepUp(p.irefSpins[0], 3);
         },
         0x22, 0x03, [](TfrmPCA9955& p) { EXPECT_EQ(p.irefSpins[0]->value(), 3); }, 3},
        {"IREF12 up", [](TfrmPCA9955& p) { stepUp(p.irefSpins[12]); }, 0x2E, 0x01,
         [](TfrmPCA9955&) {}},
        {"LED6 by PWM6",
         [](TfrmPCA9955& p) {
             page(p, "LEDOUT");
             // LEDOUT1 (0x03) holds LED4 to LED7 in two bits each. LED6 sits in bits 5:4, so
             // choice 2 gives 2 << 4 = 0x20. Likewise LED15's choice 3 in LEDOUT3 (0x05) gives 3
             // << 6 = 0xC0.
             choose(p.ledCombos[6], 2);
         },
         0x03, 0x20,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.ledCombos[6]->currentText(), "LED6: PWM6"); }},
        {"LED15 PWM and group", [](TfrmPCA9955& p) { choose(p.ledCombos[15], 3); }, 0x05, 0xC0,
         [](TfrmPCA9955&) {}},
        {"GRPPWM to 128",
         [](TfrmPCA9955& p) {
             page(p, "Other");
             slide(p.trbGRPPWM, 128);
         },
         0x08, 0x80,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(p.lblGRPPWM->text(), "0x80");
             EXPECT_EQ(p.edtGRPPWM->text(), "50.00 %");
         }},
        {"GRPPWM to 255", [](TfrmPCA9955& p) { slide(p.trbGRPPWM, 255); }, 0x08, 0xFF,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.edtGRPPWM->text(), "99.61 %"); }},
        {"GRPFREQ to 255", [](TfrmPCA9955& p) { slide(p.trbGRPFREQ, 255); }, 0x09, 0xFF,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(p.lblGRPFREQ->text(), "0xFF");
             // Consistent with (value + 1) / 24 seconds: 256 / 24 ≈ 10.67.
             EXPECT_EQ(p.edtGRPFREQ->text(), "10.67 sec");
         }},
        {"OFFSET up to 15", [](TfrmPCA9955& p) { stepUp(p.spnOffset, 7); }, 0x3A, 0x0F,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.lblOffset->text(), "1.875 nSeconds"); }, 7},
        {"OFFSET down to 0", [](TfrmPCA9955& p) { stepDown(p.spnOffset, 15); }, 0x3A, 0x00,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.lblOffset->text(), "0.000 nSeconds"); }, 15},
        {"OFFSET up to 1", [](TfrmPCA9955& p) { stepUp(p.spnOffset); }, 0x3A, 0x01,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.lblOffset->text(), "0.125 nSeconds"); }},
        {"PWMALL to 128", [](TfrmPCA9955& p) { slide(p.trbPWM_All, 128); }, 0x42, 0x80,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(p.lblPWM->text(), "0x80");
             EXPECT_EQ(p.lblPWM_All->text(), "50.00%");
         }},
        {"IREFALL up two", [](TfrmPCA9955& p) { stepUp(p.spnIREFALL, 2); }, 0x43, 0x02,
         [](TfrmPCA9955&) {}, 2},
        {"tick Sleep", [](TfrmPCA9955& p) { tick(p.chbSleep); }, 0x00, 0x99,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(caption(p.chbSleep), "Low power mode. Oscillator off.");
             EXPECT_EQ(p.grbMode1->title(), "Mode 1 = 0x99");
         }},
        {"clear SUB1", [](TfrmPCA9955& p) { tick(p.chbSUB1); }, 0x00, 0x91,
         [](TfrmPCA9955& p) { EXPECT_EQ(caption(p.chbSUB1), "Does not respond to subaddress 1"); }},
        {"tick SUB2", [](TfrmPCA9955& p) { tick(p.chbSUB2); }, 0x00, 0x95, [](TfrmPCA9955&) {}},
        {"tick SUB3", [](TfrmPCA9955& p) { tick(p.chbSUB3); }, 0x00, 0x97,
         [](TfrmPCA9955& p) { EXPECT_EQ(caption(p.chbSUB3), "Responds to subaddress 3"); }},
        {"clear All Call", [](TfrmPCA9955& p) { tick(p.chbAllCall); }, 0x00, 0x96,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(caption(p.chbAllCall), "Does not respond to All Call addresses");
             EXPECT_EQ(p.grbMode1->title(), "Mode 1 = 0x96");
         }},
        {"tick Fault", [](TfrmPCA9955& p) { tick(p.chbFault); }, 0x01, 0x45,
         [](TfrmPCA9955& p) {
             // MODE2 goes 0x05 → 0x45 (Fault, 0x40) → 0x65 (Group, 0x20) → 0x6D (OCH, 0x08) → 0x2D
             // (Fault cleared).
             EXPECT_EQ(caption(p.chbFault), "Start fault test");
             EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x45");
         }},
        {"tick Group Control", [](TfrmPCA9955& p) { tick(p.chbGroupControl); }, 0x01, 0x65,
         [](TfrmPCA9955& p) { EXPECT_EQ(caption(p.chbGroupControl), "Group control = blinking"); }},
        {"tick OCH", [](TfrmPCA9955& p) { tick(p.chbOCH); }, 0x01, 0x6D,
         [](TfrmPCA9955& p) { EXPECT_EQ(caption(p.chbOCH), "Outputs change on ACK"); }},
        {"clear Fault", [](TfrmPCA9955& p) { tick(p.chbFault); }, 0x01, 0x2D,
         [](TfrmPCA9955& p) {
             EXPECT_EQ(caption(p.chbFault), "Fault test complete");
             EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x2D");
         }},
        {"SUBADR2 typed", [](TfrmPCA9955& p) { typeInto(p.subaddressEdits[1], "a6"); }, 0x3C, 0xA6,
         [](TfrmPCA9955& p) { EXPECT_EQ(p.subaddressEdits[1]->text(), "A6"); }},
        {"ALLCALLADR typed", [](TfrmPCA9955& p) { typeInto(p.subaddressEdits[3], "D0"); }, 0x3E,
         0xD0, [](TfrmPCA9955&) {}},
    };
    TfrmPCA9955* panel = open();
    for (const Gesture& g : gestures) {
        // Clearing per gesture makes frames() count only this gesture's traffic.
        adapter->clearLog();
        g.act(*panel);
        // ASSERT stops the loop, because every later gesture depends on the state this one left.
        ASSERT_EQ(frames().size(), g.sent) << g.name;
        EXPECT_EQ(last(), writeFrame(g.reg, g.value)) << g.name;
        // Each write must reach the emulator and the panel's register table alike. Status 0 is the
        // success status.
        EXPECT_EQ(chip->stored(g.reg), g.value) << g.name;
        EXPECT_EQ(PCA9955Registers[g.reg], g.value) << g.name;
        EXPECT_EQ(shownStatus(), statusText(0)) << g.name;
        g.check(*panel);
    }
}

TEST_F(Pca9955PanelTest, SpinEditsTakeNoTypingAndOneSubaddressDigitWritesNothing) {
    TfrmPCA9955* panel = open();
    page(*panel, "Other");
    // A digit typed into these spin edits must not change their value; only the arrow keys step
    // them.
    QTest::keyClicks(panel->spnIREFALL, "9");
    QTest::keyClicks(panel->spnOffset, "3");
    EXPECT_EQ(panel->spnIREFALL->value(), 0);
    EXPECT_EQ(panel->spnOffset->value(), 8);
    // One hex digit is not a full value, so nothing is sent and register 0x3B keeps 0xEC.
    typeInto(panel->subaddressEdits[0], "7");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(PCA9955Registers[0x3B], 0xEC);
}

// ---- Read MODE2

struct Mode2Case {
    uint8_t chip;  // MODE2 as written to the chip
    bool hot;      // over-temperature
    // When hot, the read returns the written value with 0x80 set, so 0x05 reads as 0x85 and 0x2D
    // as 0xAD.
    uint8_t shown; // what the read brings
    bool overTemp, fault, group, och;
    const char* overTempText;
    const char* faultText;
    const char* groupText;
    const char* ochText;
};

TEST_F(Pca9955PanelTest, ReadMode2ShowsOverTemperatureAndTheFaultTestState) {
    // The fault box follows bit 0x40 of the read byte: 0x6D ticks it, 0x2D and 0x05 leave it
    // clear. Its caption after a read ends with a period, unlike the caption set by a tick.
    const Mode2Case cases[] = {
        {0x05, true, 0x85, true, false, false, false, "Over Temperature", "Fault test complete.",
         "Group control = dimming", "Outputs changed on STOP"},
        {0x6D, false, 0x6D, false, true, true, true, "Temperature O.K.", "Start fault test",
         "Group control = blinking", "Outputs changed on ACK"},
        {0x2D, true, 0xAD, true, false, true, true, "Over Temperature", "Fault test complete.",
         "Group control = blinking", "Outputs changed on ACK"},
        {0x05, false, 0x05, false, false, false, false, "Temperature O.K.", "Fault test complete.",
         "Group control = dimming", "Outputs changed on STOP"},
    };
    TfrmPCA9955* panel = open();
    for (const Mode2Case& c : cases) {
        // Setting the chip directly means PCA9955Registers[0x01] still holds the panel's 0x05.
        chip->set(0x01, c.chip);
        chip->setOverTemperature(c.hot);
        adapter->clearLog();
        click(panel->btnReadMode2);
        ASSERT_EQ(frames().size(), 1u);
        EXPECT_EQ(frames()[0], kReadMode2);
        EXPECT_EQ(shownStatus(), statusText(0));
        // Formats the expected byte as two upper-case hex digits, so 0x5 becomes "05". After a
        // read the title reads "Mode2 = 0x…", without the space used by "Mode 2 = " elsewhere.
        const QString hex = QString::number(c.shown, 16).toUpper().rightJustified(2, '0');
        EXPECT_EQ(panel->grbMode2->title(), "Mode2 = 0x" + hex);
        EXPECT_EQ(panel->chbOverTemp->isChecked(), c.overTemp) << hex.toStdString();
        EXPECT_EQ(panel->chbFault->isChecked(), c.fault) << hex.toStdString();
        EXPECT_EQ(panel->chbGroupControl->isChecked(), c.group) << hex.toStdString();
        EXPECT_EQ(panel->chbOCH->isChecked(), c.och) << hex.toStdString();
        EXPECT_EQ(caption(panel->chbOverTemp), c.overTempText);
        EXPECT_EQ(caption(panel->chbFault), c.faultText);
        EXPECT_EQ(caption(panel->chbGroupControl), c.groupText);
        EXPECT_EQ(caption(panel->chbOCH), c.ochText);
        // The read changes neither MODE1's group nor the stored MODE2.
        EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x89");
        // The read shows the chip's byte but never copies it into the panel's table.
        EXPECT_EQ(PCA9955Registers[0x01], 0x05);
    }
}

TEST_F(Pca9955PanelTest, AfterAReadTheNextMode2ClickStartsFromTheStoredValue) {
    TfrmPCA9955* panel = open();
    // Group control bit 0x20 set in the chip, so the read ticks the group box.
    chip->set(0x01, 0x65);
    chip->setOverTemperature(true);
    click(panel->btnReadMode2);
    ASSERT_TRUE(panel->chbGroupControl->isChecked());
    adapter->clearLog();
    // The box was ticked by the read; clicking clears it and writes from 0x05.
    tick(panel->chbGroupControl);
    // The tick unchecks the box, and the new MODE2 is built from the stored 0x05 with the group
    // bit clear. That gives 0x05, not 0x65 minus 0x20 from the read.
    EXPECT_EQ(last(), writeFrame(0x01, 0x05));
    EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x05");
    tick(panel->chbOCH);
    // 0x05 | 0x08 = 0x0D.
    EXPECT_EQ(last(), writeFrame(0x01, 0x0D));
    // A click cannot change the over-temperature box.
    tick(panel->chbOverTemp);
    EXPECT_TRUE(panel->chbOverTemp->isChecked());
    // The over-temperature click sent nothing, so only the two box writes are logged.
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(Pca9955PanelTest, AFailedMode2ReadShowsItsStatusAndChangesNoBox) {
    TfrmPCA9955* panel = open();
    chip->set(0x01, 0x6D);
    chip->setOverTemperature(true);
    // Each fault affects only the next transfer, as the final read shows. Failures caught in the
    // adapter report status 255; a forced NACK reports the forced status 1.
    const std::tuple<const char*, std::function<void()>, uint8_t> faults[] = {
        {"not sent", [&] { adapter->acceptOnlyNextOut(4); }, 255},
        {"no reply", [&] { adapter->dropNextReply(); }, 255},
        {"status only", [&] { adapter->cutNextReply(1); }, 255},
        {"address NACK", [&] { adapter->forceNextStatus(1); }, 1},
    };
    // Every failed read must leave the title and the boxes as they were at open.
    for (const auto& [name, fault, status] : faults) {
        fault();
        click(panel->btnReadMode2);
        EXPECT_EQ(shownStatus(), statusText(status)) << name;
        EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x05") << name;
        EXPECT_FALSE(panel->chbOverTemp->isChecked()) << name;
        EXPECT_EQ(caption(panel->chbOverTemp), "Temperature O.K.") << name;
        EXPECT_FALSE(panel->chbFault->isChecked()) << name;
        EXPECT_FALSE(panel->chbOCH->isChecked()) << name;
    }
    // The same read succeeds once the adapter answers.
    click(panel->btnReadMode2);
    // 0x6D with over-temperature bit 0x80 gives 0xED.
    EXPECT_EQ(panel->grbMode2->title(), "Mode2 = 0xED");
}

// ---- Auto Write

TEST_F(Pca9955PanelTest, AFailedWriteTurnsAutoWriteOffOnlyWhereTheControlSaysSo) {
    // The flag says whether a failed write (forced status 2) turns Auto Write off. Sliders and
    // spins do; the combo, the MODE boxes and the subaddress edit leave it on.
    const std::tuple<const char*, std::function<void(TfrmPCA9955&)>, bool> cases[] = {
        {"PWM", [](TfrmPCA9955& p) { slide(p.channels[2].slider, 9); }, true},
        {"IREF", [](TfrmPCA9955& p) { stepUp(p.irefSpins[4]); }, true},
        {"IREFALL", [](TfrmPCA9955& p) { stepUp(p.spnIREFALL); }, true},
        {"OFFSET", [](TfrmPCA9955& p) { stepUp(p.spnOffset); }, true},
        {"GRPPWM", [](TfrmPCA9955& p) { slide(p.trbGRPPWM, 3); }, true},
        {"GRPFREQ", [](TfrmPCA9955& p) { slide(p.trbGRPFREQ, 3); }, true},
        {"PWMALL", [](TfrmPCA9955& p) { slide(p.trbPWM_All, 3); }, true},
        {"LEDOUT", [](TfrmPCA9955& p) { pick(p.ledCombos[9], 1); }, false},
        {"MODE1 box", [](TfrmPCA9955& p) { tick(p.chbSUB2); }, false},
        {"MODE2 box", [](TfrmPCA9955& p) { tick(p.chbOCH); }, false},
        {"SUBADR", [](TfrmPCA9955& p) { typeInto(p.subaddressEdits[2], "E4"); }, false},
    };
    TfrmPCA9955* panel = open();
    for (const auto& [name, act, turnsOff] : cases) {
        // Turns Auto Write back on if the previous case turned it off, so every case starts from
        // the same state.
        if (!panel->chbAutoWrite->isChecked()) click(panel->chbAutoWrite);
        ASSERT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
        adapter->forceNextStatus(2);
        act(*panel);
        EXPECT_EQ(shownStatus(), statusText(2)) << name;
        EXPECT_EQ(panel->chbAutoWrite->isChecked(), !turnsOff) << name;
        EXPECT_EQ(panel->chbAutoWrite->text(),
                  turnsOff ? QStringLiteral("Auto Write Off") : QStringLiteral("Auto Write On"))
            << name;
    }
}

TEST_F(Pca9955PanelTest, WithAutoWriteOffChangesAreStoredAndNothingIsSent) {
    TfrmPCA9955* panel = open();
    // With Auto Write off, each control still updates PCA9955Registers and the MODE1 title, but no
    // frame is sent.
    click(panel->chbAutoWrite);
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write Off");
    slide(panel->channels[0].slider, 0x40);
    stepUp(panel->irefSpins[1], 2);
    tick(panel->chbSleep);
    pick(panel->ledCombos[0], 1);
    typeInto(panel->subaddressEdits[0], "E2");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(PCA9955Registers[0x0A], 0x40);
    EXPECT_EQ(PCA9955Registers[0x23], 0x02);
    // Sleep sets 0x10 in MODE1: 0x89 | 0x10 = 0x99.
    EXPECT_EQ(PCA9955Registers[0x00], 0x99);
    // LED0 is in bits 1:0 of LEDOUT0 (0x02), so choice 1 stores 0x01.
    EXPECT_EQ(PCA9955Registers[0x02], 0x01);
    EXPECT_EQ(PCA9955Registers[0x3B], 0xE2);
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x99");
    // The emulator never saw the PWM0 change.
    EXPECT_EQ(chip->stored(0x0A), 0x00);
    click(panel->chbAutoWrite);
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
    slide(panel->channels[0].slider, 0x41);
    // Once Auto Write is on again, the next change is written at once.
    EXPECT_EQ(last(), writeFrame(0x0A, 0x41));
}

// ---- The address

TEST_F(Pca9955PanelTest, TheAddressIsTakenAtEachWriteWithBit0Cleared) {
    TfrmPCA9955* panel = open();
    // A second emulated chip at 0xC4 shows which address a write actually used.
    auto other = attach(std::make_shared<emu::Pca9955>(), 0xC4);
    // Characters that are not hex digits are dropped and the rest shown upper case, so "Gx-c5"
    // shows "C5".
    typeInto(panel->edtAddress, "Gx-c5");
    EXPECT_EQ(panel->edtAddress->text(), "C5");
    // Before the edit is left, an odd address still writes as 0xC4.
    slide(panel->channels[1].slider, 7);
    // The address is read from the edit at each transfer, with bit 0 cleared: 0xC5 & 0xFE = 0xC4.
    // So only the chip at 0xC4 receives PWM1 (0x0B).
    EXPECT_EQ(last(), writeFrame(0x0B, 7, 0xC4));
    EXPECT_EQ(other->stored(0x0B), 7);
    EXPECT_EQ(chip->stored(0x0B), 0);
    click(panel->btnReadMode2);
    // The same frame as kReadMode2, with 0xC4 and 0xC5 in place of 0xC0 and 0xC1.
    EXPECT_EQ(last(), (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xC4, 0xC5, 0x01}));
    leave(panel->edtAddress);
    // Leaving the edit rewrites it with bit 0 cleared.
    EXPECT_EQ(panel->edtAddress->text(), "C4");
    typeInto(panel->edtAddress, "5");
    leave(panel->edtAddress);
    // 0x05 with bit 0 cleared is 0x04, shown with two digits.
    EXPECT_EQ(panel->edtAddress->text(), "04");
}

TEST_F(Pca9955PanelTest, AnEmptyAddressStopsEachTransferWithTheConversionError) {
    TfrmPCA9955* panel = open();
    // Every transfer converts the edit's text first, so an empty edit makes each one fail before
    // anything is sent.
    panel->edtAddress->setText("");
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"leaving the edit", [&] { leave(panel->edtAddress); }},
        {"slider", [&] { slide(panel->channels[0].slider, 5); }},
        {"MODE box", [&] { tick(panel->chbSUB1); }},
        {"Read MODE2", [&] { click(panel->btnReadMode2); }},
    };
    for (const auto& [name, act] : operations) {
        responder.clear();
        act();
        EXPECT_TRUE(frames().empty()) << name;
        ASSERT_EQ(responder.messageTexts().size(), 1) << name;
        // The message quotes '$', which is what the conversion sees when the edit is empty.
        EXPECT_EQ(responder.messageTexts()[0], "'$' is not a valid integer value") << name;
    }
    // Leaving the empty edit does not refill it, and the error does not turn Auto Write off.
    EXPECT_EQ(panel->edtAddress->text(), "");
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
}

// ---- Closing

TEST_F(Pca9955PanelTest, CloseAllFromItsMenuClosesEveryPanelAndUnsetsTheForm) {
    TfrmPCA9955* panel = open();
    // A second panel makes sure Close All closes every panel, not only this one.
    clickMenu("mnuPCA9634");
    ASSERT_EQ(childCount(), 2);
    // Close All is triggered from this panel's own File menu.
    QMenu* file = ui::PanelMenus::of(panel)->fileMenu();
    for (QAction* a : file->actions())
        if (a->objectName() == "mnuCloseAll") a->trigger();
    // The panels are deleted later, so pending deletions must run before children are counted.
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(frmPCA9955, nullptr);
    // With no panels left, the main window's Close All is disabled.
    EXPECT_FALSE(window->mnuCloseAll->isEnabled());
}

} // namespace
