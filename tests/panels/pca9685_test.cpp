// The 16-channel 12-bit PWM LED driver panel: its count, percent and
// frequency texts, and the panel driven as a user would against the emulated
// chip: the frames on the wire, the chip's registers and what the window shows.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/frames.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/pca9685.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "tests/emulator/chips/pwm12_led_drivers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;
// The 8-bit bus address the emulated chip is attached at, and the address every expected write
// frame carries unless a helper is given another.
constexpr uint8_t kAddress = 0xC0;

// Copies a fixed-size frame into a vector, so it compares directly with the frames the adapter
// logged.
template <size_t N> Bytes bytes(const std::array<uint8_t, N>& a) {
    return {a.begin(), a.end()};
}
// A one-register write frame as regio builds it; the MODE1, MODE2 and sub-address gestures are
// checked against it.
Bytes byteFrame(uint8_t reg, uint8_t value, uint8_t address = kAddress) {
    return bytes(regio::writeByteFrame(address, reg, value));
}
// A count pair as the panel sends it: sub-address, low, high, and the spare byte.
Bytes pairFrame(uint8_t reg, uint8_t low, uint8_t high, uint8_t address = kAddress) {
    return {0x01, 0x00, 0x00, 0x03, address, reg, low, high, 0x00};
}
// PRE_SCALE sits alone at 0xFE and is written alone; like pairFrame, the frame ends with one spare
// 0x00 after the value.
Bytes prescaleFrame(uint8_t value, uint8_t address = kAddress) {
    return {0x01, 0x00, 0x00, 0x02, address, 0xFE, value, 0x00};
}
// The panel's start image of registers 0x00-0x45: every output fully off.
Bytes startImage() {
    Bytes image(0x46, 0x00);
    // MODE1 opens as 0x31 and MODE2 as 0x04, which the two group titles show when the panel opens.
    image[0] = 0x31;
    image[1] = 0x04;
    // Registers 2 to 5 back the four sub-address edits in order: edit 0 shows E2, edit 1 writes
    // 0x03 and D0 typed into edit 3 lands at 5.
    image[2] = 0xE2, image[3] = 0xE4, image[4] = 0xE8, image[5] = 0xE0;
    // Each fourth register from 0x09 is the high byte of an LEDn OFF count; 0x10 there is the full
    // bit 0x1000 of the odd columns, which open ticked. For example, 0x09 is column 1 and 0x45 is
    // column 31.
    for (size_t r = 0x09; r < 0x46; r += 4)
        image[r] = 0x10;
    return image;
}

// ---- The texts, apart from any window

TEST(Pca9685TextsTest, CountPairsEncodeWithTheFullBitAndShowTheirPercentOfTheCycle) {
    // Each case pairs a slider position and full box with the 16-bit value, its four-digit hex
    // text and its share of a 4096-count cycle.
    struct Case {
        int position;
        bool full;
        uint16_t value;
        const char* text;
        const char* percent;
    };
    const Case cases[] = {
        {0x123, true, 0x1123, "1123", "7.10%"}, {4095, false, 0x0FFF, "0FFF", "99.98%"},
        {4095, true, 0x1FFF, "1FFF", "99.98%"}, {0, true, 0x1000, "1000", "0.00%"},
        {0, false, 0x0000, "0000", "0.00%"},    {2048, false, 0x0800, "0800", "50.00%"},
        {1, false, 0x0001, "0001", "0.02%"},
    };
    // countValue ORs 0x1000 into a full count, so 0x123 full gives 0x1123. The percent comes from
    // the 12-bit position alone: 0x123 is 291, and 291 / 4096 gives 7.10%. 4095 shows 99.98% with
    // or without the full bit.
    for (const Case& c : cases) {
        const uint16_t v = pca9685::countValue(c.position, c.full);
        EXPECT_EQ(v, c.value) << c.position;
        EXPECT_EQ(pca9685::countText(v), c.text) << c.position;
        EXPECT_EQ(pca9685::percentText(v), c.percent) << c.position;
    }
    // Column 3 is LED1's OFF count, low byte at 0x0C.
    EXPECT_EQ(pca9685::columnRegister(0), 0x06);
    EXPECT_EQ(pca9685::columnRegister(3), 0x0C);
    EXPECT_EQ(pca9685::columnRegister(31), 0x44);
}

TEST(Pca9685TextsTest, PrescaleShowsItsHexAndTheRoundedFrequency) {
    // The hex text is 0x plus two upper-case digits. The hertz fall as the prescale rises, and
    // every case is near 6104 / (prescale + 1), rounded: 3 gives 1526, 5 gives 1017, 121 gives 50
    // and 255 gives 24.
    const std::tuple<uint8_t, const char*, const char*> cases[] = {{30, "0x1E", "197 Hz"},
                                                                   {3, "0x03", "1526 Hz"},
                                                                   {255, "0xFF", "24 Hz"},
                                                                   {121, "0x79", "50 Hz"},
                                                                   {5, "0x05", "1017 Hz"}};
    for (const auto& [prescale, hex, hz] : cases) {
        EXPECT_EQ(pca9685::prescaleText(prescale), hex);
        EXPECT_EQ(pca9685::frequencyText(prescale), hz);
    }
}

// ---- The panel

class Pca9685PanelTest : public PanelFixture {
  protected:
    // Attaches a fresh emulated chip at kAddress, opens the panel from its menu item and clears
    // the log, so each test sees only the frames its own gestures send. The chip is kept for
    // register checks.
    TfrmPCA9685* open() {
        chip = attach(std::make_shared<emu::Pca9685>(), kAddress);
        clickMenu("mnuPCA9685");
        adapter->clearLog();
        return frmPCA9685;
    }
    // A user first brings the control's page to the front.
    static void reveal(QWidget* control) {
        // Walks up from the control. A widget whose grandparent is a QTabWidget, and which is one
        // of that widget's pages, is brought to the front; a tab widget's pages sit in its inner
        // stack, hence the grandparent. Controls on no page leave the tabs as they are.
        for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget())
            if (auto* pages = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
                if (pages->indexOf(w) >= 0) pages->setCurrentWidget(w);
    }
    static void slide(QSlider* slider, int position) {
        reveal(slider);
        // setSliderPosition emits sliderMoved, and valueChanged while tracking is on, so the panel
        // reacts as it would to a drag.
        slider->setSliderPosition(position);
    }
    static void tick(QWidget* box) {
        reveal(box);
        // If revealing did not make the box visible, the test stops here and names the box.
        ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString();
        PanelFixture::tick(box);
    }
    static void click(QWidget* button) {
        reveal(button);
        PanelFixture::click(button);
    }
    static void typeInto(QWidget* edit, const QString& keys) {
        reveal(edit);
        PanelFixture::typeInto(edit, keys);
    }
    static void pick(QComboBox* list, int index) {
        reveal(list);
        PanelFixture::pick(list, index);
    }
    // Returns empty bytes when nothing was sent, so a comparison with an expected frame fails
    // instead of reading from an empty log.
    Bytes last() const { return frames().empty() ? Bytes{} : frames().back(); }
    // Reads registers 0x00 to 0x45 back from the emulated chip: the same span as the panel's image
    // and its block transfers.
    Bytes chipImage() const {
        Bytes values;
        for (size_t r = 0; r < 0x46; ++r)
            values.push_back(chip->stored(r));
        return values;
    }
    // The status captions are kept on HtmlCheckBox, not in the QCheckBox text; the cast takes the
    // box to be one.
    static QString caption(QWidget* box) {
        return static_cast<widgets::HtmlCheckBox*>(box)->caption();
    }

    std::shared_ptr<emu::Pca9685> chip;
};

TEST_F(Pca9685PanelTest, TheMenuItemOpensOnePanelInItsStartStateAndSetsTheAddress) {
    TfrmPCA9685* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "PCA9685 16-channel 12-bit LED driver");
    EXPECT_TRUE(frames().empty()); // nothing is read when the panel opens
    // The group titles show the start image's MODE1 and MODE2 in hex.
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x31");
    EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x04");
    EXPECT_EQ(caption(panel->chbSleep),
              "<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>");
    EXPECT_EQ(caption(panel->chbRestart), "Restart disabled");
    EXPECT_EQ(caption(panel->chbOCH), "Outputs changed on STOP");
    EXPECT_TRUE(panel->chbAutoIncrement->isChecked());
    EXPECT_EQ(panel->cmbOUTNE->currentText(), "When OE=1, LEDn=0");
    EXPECT_EQ(panel->lblPrescale->text(), "0x1E");
    EXPECT_EQ(panel->lblFrequency->text(), "197 Hz");
    EXPECT_EQ(panel->lblAllOnValue->text(), "1000");
    EXPECT_EQ(panel->chbAll_LED_Off->text(), "All LED Full Off");
    // Columns: the even ones ON counts, the odd ones OFF counts with the full bit.
    const std::tuple<int, const char*, const char*, const char*, bool, const char*> columns[] = {
        {0, "LED0 ON", "0000", "LED0 Full On", false, "chbLEDOn0"},
        {1, "LED0 OFF", "1000", "LED0 Full Off", true, "chbLEDOff0"},
        {30, "LED15 ON", "0000", "LED15 Full On", false, "chbLEDOn15"},
        {31, "LED15 OFF", "1000", "LED15 Full Off", true, "chbLEDOff15"},
    };
    // For the first and last LED, the check covers the column index, label, count text, full
    // caption, whether the full box opens ticked and its object name. Each slider's Tag property
    // holds its column.
    for (const auto& [t, name, value, full, checked, boxName] : columns) {
        const CountColumn& c = panel->columns[size_t(t)];
        EXPECT_EQ(c.name->text(), name);
        EXPECT_EQ(c.value->text(), value);
        EXPECT_EQ(c.percent->text(), "0.00%");
        EXPECT_EQ(c.full->text(), full);
        EXPECT_EQ(c.full->isChecked(), checked);
        EXPECT_EQ(c.full->objectName(), boxName);
        EXPECT_EQ(c.slider->maximum(), 4095);
        EXPECT_EQ(c.slider->property("Tag").toInt(), t);
    }
    QTabWidget* pages = panel->pagRegisters;
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(3), "PWM 8 to 11 ");
    // Column 17 is LED8's OFF count, so its slider sits on the fourth page, the one titled "PWM 8
    // to 11 ".
    EXPECT_EQ(panel->columns[17].slider->parentWidget(), pages->widget(3));
    // The shared register array opens as the start image, full bits included.
    EXPECT_EQ(Bytes(PCA9685Registers.begin(), PCA9685Registers.begin() + 0x46), startImage());

    // A second click shows the same panel and sets the address again.
    panel->edtAddress->setText("C4");
    clickMenu("mnuPCA9685");
    EXPECT_EQ(frmPCA9685, panel);
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(panel->edtAddress->text(), "C0");
    // Closing all windows and flushing the deferred deletes clears frmPCA9685, so a later click
    // makes a new panel.
    panel->findChild<QAction*>("mnuCloseAll")->trigger();
    flushDeletes();
    EXPECT_EQ(frmPCA9685, nullptr);
}

// One row of the gesture table: what the user does, the last frame expected on the wire, chip
// registers to check afterwards and any further checks on the window.
struct Gesture {
    const char* name;
    std::function<void(TfrmPCA9685&)> act;
    Bytes frame;                                   // the last frame sent
    std::vector<std::pair<uint8_t, uint8_t>> chip; // registers afterwards
    std::function<void(TfrmPCA9685&)> check;
};

TEST_F(Pca9685PanelTest, EachGestureWritesItsRegistersAtOnce) {
    // The gestures run in order on one panel, so each starts from the state the earlier ones left.
    // MODE1 goes 0x31, then 0xB1 (Restart), 0xF1 (EXTCLK), 0xE1 (Sleep off) and 0xE5 (SUB2). MODE2
    // goes 0x04, then 0x14, 0x1C, 0x1E and 0x1A.
    const Gesture gestures[] = {
        {"column 3 to 0x123, full",
         [](TfrmPCA9685& p) { slide(p.columns[3].slider, 0x123); },
         pairFrame(0x0C, 0x23, 0x11),
         {{0x0C, 0x23}, {0x0D, 0x11}},
         [](TfrmPCA9685& p) {
             // Column 3's box opens ticked, so position 0x123 is sent as 0x1123: low byte 0x23 at
             // 0x0C and high byte 0x11 at 0x0D.
             EXPECT_EQ(p.columns[3].value->text(), "1123");
             EXPECT_EQ(p.columns[3].percent->text(), "7.10%");
             EXPECT_EQ(PCA9685Registers[0x0C], 0x23);
             EXPECT_EQ(PCA9685Registers[0x0D], 0x11);
         }},
        {"column 0 to 4095",
         [](TfrmPCA9685& p) { slide(p.columns[0].slider, 4095); },
         pairFrame(0x06, 0xFF, 0x0F),
         {{0x06, 0xFF}, {0x07, 0x0F}},
         [](TfrmPCA9685& p) {
             EXPECT_EQ(p.columns[0].value->text(), "0FFF");
             EXPECT_EQ(p.columns[0].percent->text(), "99.98%");
         }},
        {"LED0 Full On ticked",
         [](TfrmPCA9685& p) { tick(p.columns[0].full); },
         pairFrame(0x06, 0xFF, 0x1F),
         {{0x07, 0x1F}},
         [](TfrmPCA9685& p) {
             // Ticking LED0 Full On keeps the 4095 from the step before and adds the full bit, so
             // 0x0FFF becomes 0x1FFF.
             EXPECT_EQ(p.columns[0].value->text(), "1FFF");
             EXPECT_EQ(p.columns[0].percent->text(), "99.98%");
         }},
        {"column 31 to 2048 (no full)",
         [](TfrmPCA9685& p) {
             tick(p.columns[31].full); // writes 0x0000 first
             // With its full bit now cleared, the slide sends 2048 plain: 0x0800, with high byte
             // 0x08 at 0x45.
             slide(p.columns[31].slider, 2048);
         },
         pairFrame(0x44, 0x00, 0x08),
         {{0x44, 0x00}, {0x45, 0x08}},
         [](TfrmPCA9685& p) { EXPECT_EQ(p.columns[31].percent->text(), "50.00%"); }},
        {"ALL LED ON to 2048, full",
         [](TfrmPCA9685& p) { slide(p.trbAllOn, 2048); },
         pairFrame(0xFA, 0x00, 0x18),
         {{0x07, 0x18}, {0x43, 0x18}},
         [](TfrmPCA9685& p) {
             // 2048 goes out as 0x1800 with the full bit. The chip's LED0 and LED15 ON high bytes,
             // 0x07 and 0x43, both take 0x18.
             EXPECT_EQ(p.lblAllOnValue->text(), "1800");
             EXPECT_EQ(p.lblAllOnPercent->text(), "50.00%");
         }},
        {"All LED Full Off cleared",
         [](TfrmPCA9685& p) { tick(p.chbAll_LED_Off); },
         pairFrame(0xFC, 0x00, 0x00),
         {{0x09, 0x00}, {0x45, 0x00}},
         [](TfrmPCA9685& p) { EXPECT_EQ(p.lblAllOffValue->text(), "0000"); }},
        {"PRE_SCALE to 3",
         [](TfrmPCA9685& p) { slide(p.trbPrescale, 3); },
         prescaleFrame(0x03),
         {{0xFE, 0x03}},
         [](TfrmPCA9685& p) {
             EXPECT_EQ(p.lblPrescale->text(), "0x03");
             EXPECT_EQ(p.lblFrequency->text(), "1526 Hz");
         }},
        {"Restart ticked",
         [](TfrmPCA9685& p) { tick(p.chbRestart); },
         byteFrame(0x00, 0xB1),
         {{0x00, 0xB1}},
         [](TfrmPCA9685& p) {
             EXPECT_EQ(caption(p.chbRestart), "Restart enabled");
             EXPECT_EQ(p.grbMode1->title(), "Mode 1 = 0xB1");
         }},
        {"EXTCLK ticked",
         [](TfrmPCA9685& p) { tick(p.chbEXTCLK); },
         byteFrame(0x00, 0xF1),
         {{0x00, 0xF1}},
         [](TfrmPCA9685& p) { EXPECT_EQ(caption(p.chbEXTCLK), "Use EXTCLK pin clock"); }},
        {"Sleep cleared",
         [](TfrmPCA9685& p) { tick(p.chbSleep); },
         byteFrame(0x00, 0xE1),
         {{0x00, 0xE1}},
         [](TfrmPCA9685& p) {
             EXPECT_EQ(caption(p.chbSleep), "<FONT color=\"#008000\">Normal mode</FONT>");
         }},
        {"SUB2 ticked",
         [](TfrmPCA9685& p) { tick(p.chbSUB2); },
         byteFrame(0x00, 0xE5),
         {{0x00, 0xE5}},
         [](TfrmPCA9685& p) { EXPECT_EQ(caption(p.chbSUB2), "Responds to subaddress 2"); }},
        {"INVRT ticked",
         [](TfrmPCA9685& p) { tick(p.chbINVRT); },
         byteFrame(0x01, 0x14),
         {{0x01, 0x14}},
         [](TfrmPCA9685& p) {
             // INVRT adds 0x10 to MODE2, so 0x04 becomes 0x14.
             EXPECT_EQ(caption(p.chbINVRT), "Outputs inverted");
             EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x14");
         }},
        {"OCH ticked",
         [](TfrmPCA9685& p) { tick(p.chbOCH); },
         byteFrame(0x01, 0x1C),
         {{0x01, 0x1C}},
         [](TfrmPCA9685& p) { EXPECT_EQ(caption(p.chbOCH), "Outputs change on ACK"); }},
        {"OUTNE item 2",
         [](TfrmPCA9685& p) { pick(p.cmbOUTNE, 2); },
         byteFrame(0x01, 0x1E),
         {{0x01, 0x1E}},
         [](TfrmPCA9685& p) { EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x1E"); }},
        {"OUTDRV cleared",
         [](TfrmPCA9685& p) { tick(p.chbOUTDRV); },
         byteFrame(0x01, 0x1A),
         {{0x01, 0x1A}},
         [](TfrmPCA9685& p) { EXPECT_EQ(caption(p.chbOUTDRV), "Open-drain outputs"); }},
        {"SUBADR2 typed",
         [](TfrmPCA9685& p) { typeInto(p.subaddressEdits[1], "a6"); },
         byteFrame(0x03, 0xA6),
         {{0x03, 0xA6}},
         [](TfrmPCA9685& p) { EXPECT_EQ(PCA9685Registers[0x03], 0xA6); }},
    };
    TfrmPCA9685* panel = open();
    // The chip steps through a pair only with MODE1's auto-increment on, which
    // the panel's MODE1 carries.
    click(panel->btnWriteAll);
    // The assert makes sure the chip holds MODE1 0x31 before any gesture relies on it.
    ASSERT_EQ(chip->stored(0x00), 0x31);
    for (const Gesture& g : gestures) {
        adapter->clearLog();
        g.act(*panel);
        // With Auto Write on, each gesture writes at once. The last frame, the chip's registers
        // and status 0 are all checked straight after the act.
        EXPECT_EQ(last(), g.frame) << g.name;
        for (const auto& [reg, value] : g.chip)
            EXPECT_EQ(chip->stored(reg), value) << g.name << " register " << int(reg);
        EXPECT_EQ(shownStatus(), statusText(0)) << g.name;
        g.check(*panel);
    }
    // No gesture's write failed, so Auto Write is still on at the end.
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
}

TEST_F(Pca9685PanelTest, AnOddAddressIsSentInWriteFormInEveryWriteFrame) {
    TfrmPCA9685* panel = open();
    typeInto(panel->edtAddress, "C1");
    leave(panel->edtAddress);
    // C1 is odd, and leaving the edit keeps it exactly as typed.
    EXPECT_EQ(panel->edtAddress->text(), "C1"); // leaving pads, it does not mask
    adapter->clearLog();
    tick(panel->chbSUB1);
    slide(panel->columns[3].slider, 0x123);
    slide(panel->trbPrescale, 40);
    click(panel->btnReadAll);
    click(panel->btnWriteAll);
    const auto sent = frames();
    // The nine frames are the SUB1 write (0x31 + 0x08 = 0x39), the pair and the prescale. Read All
    // then adds its MODE1 write, block read and PRE_SCALE read, and Write All adds its MODE1,
    // block and PRE_SCALE writes.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[0], byteFrame(0x00, 0x39));
    EXPECT_EQ(sent[1], pairFrame(0x0C, 0x23, 0x11));
    EXPECT_EQ(sent[2], prescaleFrame(40));
    EXPECT_EQ(sent[4], bytes(regio::readBlockFrame(kAddress, 0x00, 0x46)));
    EXPECT_EQ(sent[4][6], 0xC0);
    EXPECT_EQ(sent[4][7], 0xC1);
    // Write frames carry 0xC0; the reads 0xC0 then 0xC1.
    for (const Bytes& frame : sent) {
        // Frames whose second byte is 0x40 are taken as reads. A read holds the address at
        // positions 6 and 7; a write holds it at position 4.
        const bool read = frame[1] == 0x40;
        EXPECT_EQ(frame[read ? 6 : 4], 0xC0);
        if (read) {
            EXPECT_EQ(frame[7], 0xC1);
        }
    }
    // The pair write reached the chip at 0xC0 even though the edit shows C1.
    EXPECT_EQ(chip->stored(0x0D), 0x11);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(Pca9685PanelTest, ReadAllShowsTheChipAndSendsNothingWhileLoading) {
    TfrmPCA9685* panel = open();
    // Auto Write is off around the EXTCLK tick, so only the image's MODE1 becomes 0x31 | 0x40 =
    // 0x71 and the chip is not written.
    click(panel->chbAutoWrite);
    tick(panel->chbEXTCLK); // Auto Write off: only the image's MODE1 changes
    click(panel->chbAutoWrite);
    // The chip is set directly, giving Read All values that differ from the start image.
    chip->set(0x01, 0x1B); // INVRT, OCH, no OUTDRV, OUTNE 11
    chip->set(0x02, 0xA0);
    chip->set(0x06, 0xFF), chip->set(0x07, 0x0F); // LED0 ON 4095
    chip->set(0x0C, 0x23), chip->set(0x0D, 0x11); // LED1 OFF 0x123, full
    chip->set(0x45, 0x00);                        // LED15 OFF 0, not full
    chip->set(0xFE, 0x79);
    adapter->clearLog();
    click(panel->btnReadAll);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 3u);
    // Read All first writes the image's MODE1, so the chip now holds 0x71. It then reads the
    // 0x46-register block and PRE_SCALE.
    EXPECT_EQ(sent[0], byteFrame(0x00, 0x71));
    EXPECT_EQ(sent[1], bytes(regio::readBlockFrame(kAddress, 0x00, 0x46)));
    // PRE_SCALE: one byte asked, one read, nothing left behind.
    EXPECT_EQ(sent[2], bytes(regio::readBlockFrame(kAddress, 0xFE, 1)));
    EXPECT_FALSE(adapter->pendingReply().has_value());
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");

    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x71");
    EXPECT_EQ(caption(panel->chbEXTCLK), "Use EXTCLK pin");
    EXPECT_EQ(caption(panel->chbSleep),
              "<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>");
    EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x1B");
    EXPECT_TRUE(panel->chbINVRT->isChecked());
    EXPECT_EQ(caption(panel->chbOCH), "Outputs changed on ACK");
    EXPECT_FALSE(panel->chbOUTDRV->isChecked());
    // MODE2 0x1B carries OUTNE 3, which has no item in the list, so the combo shows no choice.
    EXPECT_EQ(panel->cmbOUTNE->currentIndex(), -1);
    EXPECT_EQ(panel->subaddressEdits[0]->text(), "A0");
    const CountColumn& c0 = panel->columns[0];
    EXPECT_EQ(c0.slider->value(), 4095);
    EXPECT_FALSE(c0.full->isChecked());
    EXPECT_EQ(c0.value->text(), "0FFF");
    EXPECT_EQ(c0.percent->text(), "99.98%");
    const CountColumn& c3 = panel->columns[3];
    // 0x1123 splits into slider position 0x123 and a ticked full box.
    EXPECT_EQ(c3.slider->value(), 0x123);
    EXPECT_TRUE(c3.full->isChecked());
    EXPECT_EQ(c3.value->text(), "1123");
    // An LED15 OFF high byte of 0 clears the full box that opens ticked.
    EXPECT_FALSE(panel->columns[31].full->isChecked());
    EXPECT_EQ(panel->columns[31].value->text(), "0000");
    EXPECT_EQ(panel->lblPrescale->text(), "0x79");
    EXPECT_EQ(panel->lblFrequency->text(), "50 Hz");
    // The image holds what was read, so Write All sends the chip back unchanged.
    EXPECT_EQ(PCA9685Registers[0xFE], 0x79);
    EXPECT_EQ(Bytes(PCA9685Registers.begin(), PCA9685Registers.begin() + 0x46), chipImage());
    // A Write All of the image just read leaves every chip register as it was.
    const Bytes before = chipImage();
    click(panel->btnWriteAll);
    EXPECT_EQ(chipImage(), before);
}

TEST_F(Pca9685PanelTest, ReadAllThatFailsOrComesBackShortChangesNoControl) {
    TfrmPCA9685* panel = open();
    chip->set(0x02, 0x55);
    chip->set(0x0C, 0x10);
    // Each fault row holds its name, how it is set up and the status then shown. The first three
    // show 255, and the forced NACK shows 1.
    const std::tuple<const char*, std::function<void()>, uint8_t> faults[] = {
        {"not sent", [&] { adapter->acceptOnlyNextOut(4); }, 255},
        {"short reply", [&] { adapter->cutNextReply(10); }, 255},
        {"no reply", [&] { adapter->dropNextReply(); }, 255},
        {"address NACK", [&] { adapter->forceNextStatus(1); }, 1},
    };
    for (const auto& [name, fault, status] : faults) {
        // The fault hits the block read, after the MODE1 write.
        fault();
        adapter->delayFaults(1);
        click(panel->btnReadAll);
        // After each fault the sub-address edit, column 3 and the image keep their start values,
        // even though the chip holds 0x55 and 0x10.
        EXPECT_EQ(panel->subaddressEdits[0]->text(), "E2") << name;
        EXPECT_EQ(panel->columns[3].slider->value(), 0) << name;
        EXPECT_EQ(panel->columns[3].value->text(), "1000") << name;
        EXPECT_EQ(PCA9685Registers[0x02], 0xE2) << name;
        EXPECT_EQ(shownStatus(), statusText(status)) << name;
    }
    // A PRE_SCALE read that fails is shown, and leaves the track bar.
    chip->set(0xFE, 0x10);
    adapter->cutNextReply(1);
    // delayFaults(2) lets the MODE1 write and the block read pass. The block's 0x55 therefore
    // reaches the edit, and the cut reply falls on the PRE_SCALE read.
    adapter->delayFaults(2);
    click(panel->btnReadAll);
    EXPECT_EQ(panel->subaddressEdits[0]->text(), "55");
    // The prescale slider keeps its start value 30 rather than taking the chip's 0x10.
    EXPECT_EQ(panel->trbPrescale->value(), 30);
    EXPECT_EQ(shownStatus(), statusText(255));
}

TEST_F(Pca9685PanelTest, WriteAllSetsAutoIncrementThenTheRegistersFromMode1ThenPrescale) {
    TfrmPCA9685* panel = open();
    // With Auto Write off, the changes below reach only the image, and nothing is sent until Write
    // All.
    click(panel->chbAutoWrite);
    slide(panel->columns[5].slider, 0x2AB);
    // Unticking column 1 clears LED0 OFF's full bit, so 0x09 goes from 0x10 to 0x00.
    tick(panel->columns[1].full);
    typeInto(panel->subaddressEdits[3], "D0");
    slide(panel->trbPrescale, 99);
    // SUB3 adds 0x02 to MODE1, so 0x31 becomes 0x33; that is the first frame Write All sends.
    tick(panel->chbSUB3);
    EXPECT_TRUE(frames().empty());
    click(panel->btnWriteAll);
    Bytes image = startImage();
    image[0] = 0x33;
    image[5] = 0xD0;
    image[0x08] = 0x00, image[0x09] = 0x00; // LED0 OFF without its full bit
    image[0x10] = 0xAB, image[0x11] = 0x12; // column 5: LED2 OFF 0x2AB, full
    // The block write carries the 0x46 image bytes plus one trailing 0x00, under a count of 0x47.
    Bytes block = image;
    block.push_back(0x00);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], byteFrame(0x00, 0x33));
    EXPECT_EQ(sent[1], frames::i2cWriteArray(kAddress, 0x00, 0x47, block));
    EXPECT_EQ(sent[2], prescaleFrame(99));
    EXPECT_EQ(chipImage(), image);
    EXPECT_EQ(chip->stored(0xFE), 99);
    EXPECT_EQ(shownStatus(), statusText(0));

    // A failure stops the sequence where it happened and is shown.
    const std::tuple<const char*, std::function<void()>, size_t, uint8_t> faults[] = {
        {"MODE1 NACK", [&] { adapter->forceNextStatus(1); }, 1, 1},
        {"block cut", [&] { adapter->acceptOnlyNextOutOf(0x00, 20), adapter->delayFaults(1); }, 2,
         255},
        {"block reply lost", [&] { adapter->dropNextReply(), adapter->delayFaults(1); }, 2, 255},
    };
    for (const auto& [name, fault, count, status] : faults) {
        adapter->clearLog();
        fault();
        click(panel->btnWriteAll);
        EXPECT_EQ(frames().size(), count) << name;
        EXPECT_EQ(shownStatus(), statusText(status)) << name;
        // The faults are cleared after each case, so none carries over into the next.
        adapter->clearFaults();
    }
}

TEST_F(Pca9685PanelTest, ResetSendsTheGeneralCallAndLeavesThePanelAsItWas) {
    TfrmPCA9685* panel = open();
    // Write All first puts the image on the chip, so the slide below can be checked in register
    // 0x0A (column 2, LED1 ON).
    click(panel->btnWriteAll);
    slide(panel->columns[2].slider, 77);
    ASSERT_EQ(chip->stored(0x0A), 77);
    // Only part of the reset frame is accepted: status 255 is shown, and the chip keeps its
    // registers and is not reset.
    adapter->acceptOnlyNextOut(3);
    click(panel->AdvGlowButton2);
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_EQ(chip->stored(0x0A), 77);
    adapter->clearLog();
    click(panel->AdvGlowButton2);
    // The reset is one fixed frame that carries none of the panel's addresses.
    EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x01, 0x00, 0x06}}));
    EXPECT_EQ(chip->resets(), 1);
    EXPECT_EQ(chip->stored(0x0A), 0);
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_EQ(PCA9685Status, 0);
    // The chip's registers are cleared, but the slider and the image keep 77, so panel and chip
    // now differ.
    EXPECT_EQ(panel->columns[2].slider->value(), 77);
    EXPECT_EQ(PCA9685Registers[0x0A], 77);
}

TEST_F(Pca9685PanelTest, OnlyAColumnsFailedWriteTurnsAutoWriteOff) {
    TfrmPCA9685* panel = open();
    // A write from any of these controls that comes back with status 2 shows that status and
    // leaves Auto Write on.
    const std::pair<const char*, std::function<void()>> keepOn[] = {
        {"Full box", [&] { tick(panel->columns[4].full); }},
        {"ALL LED ON", [&] { slide(panel->trbAllOn, 9); }},
        {"ALL LED box", [&] { tick(panel->chbAll_LED_On); }},
        {"PRE_SCALE", [&] { slide(panel->trbPrescale, 50); }},
        {"MODE1 box", [&] { tick(panel->chbSUB1); }},
        {"OUTNE", [&] { pick(panel->cmbOUTNE, 1); }},
        {"sub-address", [&] { typeInto(panel->subaddressEdits[0], "A2"); }},
    };
    for (const auto& [name, act] : keepOn) {
        adapter->forceNextStatus(2);
        act();
        EXPECT_EQ(shownStatus(), statusText(2)) << name;
        EXPECT_TRUE(panel->chbAutoWrite->isChecked()) << name;
    }
    // A column slide whose frame is only partly taken shows 255 and turns Auto Write off.
    adapter->acceptOnlyNextOut(3);
    slide(panel->columns[6].slider, 100);
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_FALSE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write Off");
    EXPECT_EQ(PCA9685Registers[0x12], 100); // the image follows the slider
    adapter->clearLog();
    // With Auto Write off, a further slide sends nothing.
    slide(panel->columns[6].slider, 101);
    EXPECT_TRUE(frames().empty());
    // Clicking the button turns Auto Write back on, and its text changes with it.
    click(panel->chbAutoWrite);
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
}

TEST_F(Pca9685PanelTest, KeysAndLeavingTheAddressEdit) {
    TfrmPCA9685* panel = open();
    // Keys that are not hex digits are dropped and letters are upper-cased, so "Gx-c2" keeps "c2"
    // and shows "C2".
    typeInto(panel->edtAddress, "Gx-c2");
    EXPECT_EQ(panel->edtAddress->text(), "C2");
    // Leaving an empty edit gives C0, a single digit is padded on the left with 0, and two digits
    // stay as typed.
    const std::pair<const char*, const char*> cases[] = {{"", "C0"}, {"5", "05"}, {"E1", "E1"}};
    for (const auto& [typed, shown] : cases) {
        typeInto(panel->edtAddress, typed);
        if (!*typed) QTest::keyClick(panel->edtAddress, Qt::Key_Backspace);
        leave(panel->edtAddress);
        EXPECT_EQ(panel->edtAddress->text(), shown) << typed;
    }
    // One digit in a sub-address edit writes nothing.
    adapter->clearLog();
    typeInto(panel->subaddressEdits[2], "7");
    EXPECT_TRUE(frames().empty());
    // Register 0x04 in the image keeps its start value 0xE8.
    EXPECT_EQ(PCA9685Registers[0x04], 0xE8);
}

// Builds the exact export text: a header line, then one "Register[0xNN] = 0xNN" line for each byte
// of head from register 0, and one for each byte of tail from 0xFA. Every line ends with CRLF.
QByteArray expectedExport(const Bytes& head, const Bytes& tail) {
    QByteArray text = "PCA9685 Data File\r\n";
    auto line = [&text](int reg, uint8_t value) {
        text += QString::asprintf("Register[0x%02X] = 0x%02X\r\n", reg, value).toLatin1();
    };
    for (size_t r = 0; r < head.size(); ++r)
        line(int(r), head[r]);
    for (size_t i = 0; i < tail.size(); ++i)
        line(0xFA + int(i), tail[i]);
    return text;
}

TEST_F(Pca9685PanelTest, ExportWritesTheRegisterFileByteForByte) {
    QTemporaryDir dir;
    TfrmPCA9685* panel = open();
    QAction* item = panel->findChild<QAction*>("mnuExport");
    ASSERT_NE(item, nullptr);
    const QString path = dir.filePath("regs.txt");
    // The responder answers the next file dialog with this path.
    responder.queueFile(path);
    item->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A fresh panel: the full bits are no part of the file.
    Bytes head(0x46, 0x00);
    head[0] = 0x31, head[1] = 0x04, head[2] = 0xE2, head[3] = 0xE4, head[4] = 0xE8;
    head[5] = 0xE0;
    const QByteArray fresh = file.readAll();
    file.close();
    // The tail is registers 0xFA to 0xFE: the two ALL LED pairs at 0, then PRE_SCALE 0x1E.
    EXPECT_EQ(fresh, expectedExport(head, {0x00, 0x00, 0x00, 0x00, 0x1E}));
    EXPECT_TRUE(fresh.startsWith("PCA9685 Data File\r\nRegister[0x00] = 0x31\r\n"));
    EXPECT_TRUE(fresh.endsWith("Register[0x45] = 0x00\r\nRegister[0xFA] = 0x00\r\n"
                               "Register[0xFB] = 0x00\r\nRegister[0xFC] = 0x00\r\n"
                               "Register[0xFD] = 0x00\r\nRegister[0xFE] = 0x1E\r\n"));
    // One header line, 0x46 register lines and five tail lines make 76 line ends.
    EXPECT_EQ(fresh.count("\r\n"), 1 + 0x46 + 5);
    // The last dialog's setup: the text filter first, the default extension, and a prompt before
    // an existing file is replaced.
    const ui::FileDialogSetup setup = responder.fileDialogs().back().setup;
    EXPECT_EQ(setup.filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(setup.defaultExt, "txt");
    EXPECT_TRUE(setup.askBeforeReplace);

    // Changed controls replace the file: positions split low and high, the
    // boxes of MODE1 / MODE2 and OUTNE composed.
    click(panel->chbAutoWrite);
    slide(panel->columns[3].slider, 0x123);
    tick(panel->chbRestart);
    tick(panel->chbAutoIncrement);
    pick(panel->cmbOUTNE, 1);
    tick(panel->chbINVRT);
    slide(panel->trbAllOn, 0xABC);
    slide(panel->trbAllOff, 0x101);
    slide(panel->trbPrescale, 255);
    typeInto(panel->subaddressEdits[1], "5");
    responder.queueFile(path);
    item->trigger();
    // MODE1 is 0x31 + 0x80 (Restart) − 0x20 (auto-increment) = 0x91. MODE2 is 0x04 + 1 (OUTNE) +
    // 0x10 (INVRT) = 0x15. Sub-address 2 "5" gives 0x05, and column 3 gives 0x23 and 0x01, its
    // full bit dropped.
    head[0] = 0x91, head[1] = 0x15, head[3] = 0x05;
    head[0x0C] = 0x23, head[0x0D] = 0x01;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray changed = file.readAll();
    file.close();
    // ALL LED ON 0xABC splits into 0xBC and 0x0A, ALL LED OFF 0x101 into 0x01 and 0x01, and
    // PRE_SCALE is 255.
    EXPECT_EQ(changed, expectedExport(head, {0xBC, 0x0A, 0x01, 0x01, 0xFF}));

    // A sub-address edit that holds no number: a message, and the file stays.
    panel->subaddressEdits[0]->setText("");
    responder.queueFile(path);
    item->trigger();
    EXPECT_TRUE(responder.messageTexts().last().contains("not a valid integer value"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), changed);
    // The directory still holds only the one file, so the refused export left nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"regs.txt"});
    // A cancelled dialog writes nothing.
    responder.queueFileCancel();
    item->trigger();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"regs.txt"});
}

} // namespace
