// The PWM LED driver panels driven as a user would, against their emulated
// chips: the frames on the wire, the chips' registers and what the panels show.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/frames.h"
#include "common/memory/memory_panel.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/pca9626.h"
#include "i2c/panels/led/pca9633.h"
#include "i2c/panels/led/pca9634.h"
#include "i2c/panels/led/pca9635.h"
#include "i2c/panels/memory_sensor/pct2075.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "tests/emulator/chips/pwm_led_drivers.h"
#include "tests/emulator/chips/temp_sensors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
// Every test's chip answers here, and open() attaches it at this address.
constexpr uint8_t kAddress = 0xC0;

// Turns a builder's fixed-size array into Bytes for comparison with the log.
template <size_t N> Bytes bytes(const std::array<uint8_t, N>& a) {
    return {a.begin(), a.end()};
}
// The byte write the panel sends for a single register, by default to the chip at 0xC0.
Bytes writeFrame(uint8_t reg, uint8_t value, uint8_t address = kAddress) {
    return bytes(regio::writeByteFrame(address, reg, value));
}
// Write All's frame: sub-address 0x80, the image and the spare byte.
Bytes writeAllFrame(Bytes image, uint8_t address = kAddress) {
    // The spare zero is added before the size is taken, so the count includes it.
    image.push_back(0);
    return frames::i2cWriteArray(address, 0x80, uint16_t(image.size()), image);
}
// The power-on image can be longer than the map. It is cut to map.count() registers, e.g. 18 for 8
// channels and 39 for 24 with chase.
Bytes powerOn(int channels, bool chase = false) {
    const led::RegisterMap map{channels, chase};
    const auto image = led::powerOnImage(map);
    return {image.begin(), image.begin() + map.count()};
}

class LedPanelTest : public PanelFixture {
  protected:
    // Opens the panel of the item with its chip at 0xC0 and the reset call on the bus.
    TLedDriverPanel* open(const char* item, std::shared_ptr<emu::RegisterFileSlave> model,
                          const std::function<TLedDriverPanel*()>& form) {
        // Order matters: the chip is attached before the reset listener links to it, so a reset
        // call on the bus restores this chip.
        chip = attach(std::move(model), kAddress);
        reset = attach(std::make_shared<emu::LedSoftwareReset>(), led::kResetAddress);
        reset->listen(chip);
        // The panel is opened from the Device menu, as a user would.
        clickMenu(item);
        // Anything sent while opening is dropped, so each test counts only its own frames.
        adapter->clearLog();
        // form() reads the panel's global after clickMenu has set it.
        return form();
    }
    // Moves the slider as a drag would, rather than calling setValue.
    static void slide(QSlider* slider, int position) { slider->setSliderPosition(position); }
    // The chip's stored registers, indexed from 0, for comparing with an expected image.
    Bytes registers() const {
        Bytes values;
        for (size_t i = 0; i < chip->size(); ++i)
            values.push_back(chip->stored(i));
        return values;
    }
    // An empty log yields an empty vector, so comparisons fail instead of reading past the end.
    Bytes last() const { return frames().empty() ? Bytes{} : frames().back(); }
    // The MODE and OUTDRV boxes are HtmlCheckBox widgets; their caption is the HTML text, not
    // text().
    static QString caption(QWidget* box) {
        return static_cast<widgets::HtmlCheckBox*>(box)->caption();
    }

    // Set by open(). Tests set its registers before a read and check them after a write.
    std::shared_ptr<emu::RegisterFileSlave> chip;
    // Counts the reset calls it has heard; the failed reset in the LEDOUT caption test is not
    // counted.
    std::shared_ptr<emu::LedSoftwareReset> reset;
};

// The panel accessors are functions, so they return the global as it is after the menu click, not
// when the case table was built.
TLedDriverPanel* p9634() {
    return frmPCA9634;
}
TLedDriverPanel* p9633() {
    return frmPCA9633;
}
TLedDriverPanel* p9635() {
    return frmPCA9635;
}
TLedDriverPanel* p9626() {
    return frmPCA9626;
}

// ---- Device menu

TEST_F(LedPanelTest, Pca9624HidesOutneAndOutdrvWithItsCaptionAndAddressC0) {
    // The PCA9624 item opens the PCA9634 panel class.
    TLedDriverPanel* panel = open("mnuPCA9624", emu::makePca9634(), p9634);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "PCA9624 8-bit FM+ LED Driver");
    EXPECT_TRUE(panel->cmbOUTNE->isHidden());
    EXPECT_TRUE(panel->chbOUTDRV->isHidden());
    EXPECT_EQ(panel->edtAddress->text(), "C0");
    EXPECT_TRUE(window->findChild<QAction*>("mnuCloseAll")->isEnabled());
    // The other item reuses the open panel and sets only caption and address.
    panel->edtAddress->setText("C4");
    clickMenu("mnuPCA9634");
    EXPECT_EQ(frmPCA9634, panel);
    // Still one window: the second item reused the open panel.
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(panel->windowTitle(), "PCA9634 8-bit FM+ LED Driver");
    EXPECT_EQ(panel->edtAddress->text(), "C0");
    // The PCA9624 still sends MODE2 bits 2:0 as 101.
    click(panel->btnWriteAll);
    // With the power-on image unchanged, Write All sends exactly that image.
    EXPECT_EQ(last(), writeAllFrame(powerOn(8)));
}

TEST_F(LedPanelTest, EachItemOpensItsPanelWithTheCaptionItsTableGives) {
    // Several items share one panel class, e.g. PCA9622 and PCA9635 both open the PCA9635 panel.
    const std::tuple<const char*, std::function<TLedDriverPanel*()>, const char*> cases[] = {
        {"mnuPCA9632", p9633, "PCA9632 and PCA9633 Four-bit LED dimmer"},
        {"mnuPCA9634", p9634, "PCA9634 8-bit FM+ LED Driver"},
        {"mnuPCA9622", p9635, "PCA9622 16-bit FM+ LED Driver"},
        {"mnuPCA9635", p9635, "PCA9635 16-bit FM+ LED Driver"},
        {"mnuPCA9626", p9626, "PCA9626 24-bit LED driver"},
    };
    for (const auto& [item, form, title] : cases) {
        clickMenu(item);
        ASSERT_NE(form(), nullptr) << item;
        EXPECT_EQ(form()->windowTitle(), QString::fromLatin1(title)) << item;
        EXPECT_EQ(form()->edtAddress->text(), "C0") << item;
    }
    // The 4-channel panel stores its address in this global.
    EXPECT_EQ(PCA9633Address, 0xC0);
    EXPECT_TRUE(frmPCA9635->cmbOUTNE->isHidden()); // the PCA9622 hid them on the open panel
    // Five items and four windows, because PCA9622 and PCA9635 share one.
    EXPECT_EQ(childCount(), 4);
    window->mnuCloseAllClick();
    // Deletions are deferred; the globals read as null only after they run.
    flushDeletes();
    EXPECT_EQ(frmPCA9634, nullptr);
    EXPECT_EQ(frmPCA9626, nullptr);
}

// ---- The 8-channel panel

struct Gesture {
    // Shown with a failing expectation.
    const char* name;
    // The user action applied to the open panel.
    std::function<void(TLedDriverPanel&)> act;
    // Compared with last(), since the log is cleared before each gesture.
    Bytes frame; // the last frame sent
    // The register checked in the chip afterwards.
    uint8_t reg;
    // The register's value in the chip after the gesture.
    uint8_t value; // the chip's register afterwards
    // Further checks of what the panel shows.
    std::function<void(TLedDriverPanel&)> check;
};

TEST_F(LedPanelTest, Pca9634GesturesWriteTheirRegisterAtOnce) {
    // The gestures run in order on one panel, so each starts from the state the previous one left.
    // MODE1 starts at 0x91: SUB1 sets bit 3 (0x99) and Sleep clears bit 4 (0x89). MODE2 starts at
    // 0x05: OCH sets bit 3 (0x0D) and OUTNE item 2 makes bits 1:0 10 (0x0E). Channel k's PWM is
    // register 2 + k. LED5 is field 1 of LEDOUT1 (0x0D), so item 2 gives 2 << 2 = 0x08.
    const Gesture gestures[] = {
        {"slider 3 to 128", [](TLedDriverPanel& p) { slide(p.channels[3].slider, 128); },
         writeFrame(0x05, 0x80), 0x05, 0x80,
         [](TLedDriverPanel& p) {
             EXPECT_EQ(p.channels[3].hex->text(), "0x80");
             EXPECT_EQ(p.channels[3].duty->text(), "50.00 %");
         }},
        {"GRPFREQ to 255", [](TLedDriverPanel& p) { slide(p.trbGRPFREQ, 255); },
         writeFrame(0x0B, 0xFF), 0x0B, 0xFF,
         [](TLedDriverPanel& p) { EXPECT_EQ(p.edtGRPFREQ->text(), "10.67 sec"); }},
        {"GRPPWM to 128", [](TLedDriverPanel& p) { slide(p.trbGRPPWM, 128); },
         writeFrame(0x0A, 0x80), 0x0A, 0x80,
         [](TLedDriverPanel& p) { EXPECT_EQ(p.edtGRPPWM->text(), "50.00 %"); }},
        {"tick SUB1", [](TLedDriverPanel& p) { click(p.chbSUB1); }, writeFrame(0x00, 0x99), 0x00,
         0x99,
         [](TLedDriverPanel& p) {
             EXPECT_EQ(p.grbMode1->title(), "Mode 1 = 0x99");
             EXPECT_EQ(caption(p.chbSUB1), "Responds to subaddress 1");
         }},
        {"clear Sleep", [](TLedDriverPanel& p) { click(p.chbSleep); }, writeFrame(0x00, 0x89), 0x00,
         0x89,
         [](TLedDriverPanel& p) {
             EXPECT_EQ(caption(p.chbSleep), "<FONT color=\"#008000\">Normal mode</FONT>");
         }},
        {"tick OCH", [](TLedDriverPanel& p) { click(p.chbOCH); }, writeFrame(0x01, 0x0D), 0x01,
         0x0D,
         [](TLedDriverPanel& p) {
             EXPECT_EQ(caption(p.chbOCH), "Outputs change on ACK");
             EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x0D");
         }},
        {"OUTNE item 2", [](TLedDriverPanel& p) { pick(p.cmbOUTNE, 2); }, writeFrame(0x01, 0x0E),
         0x01, 0x0E, [](TLedDriverPanel& p) { EXPECT_EQ(p.grbMode2->title(), "Mode 2 = 0x0E"); }},
        {"LED5 by PWM5", [](TLedDriverPanel& p) { pick(p.ledCombos[5], 2); },
         writeFrame(0x0D, 0x08), 0x0D, 0x08,
         [](TLedDriverPanel& p) {
             EXPECT_EQ(p.ledCombos[5]->currentText(), "LED5 controlled by PWM5");
         }},
        {"SUBADR2 typed", [](TLedDriverPanel& p) { typeInto(p.subaddressEdits[1], "a6"); },
         writeFrame(0x0F, 0xA6), 0x0F, 0xA6,
         [](TLedDriverPanel& p) { EXPECT_EQ(p.subaddressEdits[1]->text(), "A6"); }},
    };
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    for (const Gesture& g : gestures) {
        // Cleared per gesture, so last() is this gesture's frame.
        adapter->clearLog();
        g.act(*panel);
        EXPECT_EQ(last(), g.frame) << g.name;
        EXPECT_EQ(chip->stored(g.reg), g.value) << g.name;
        // Every gesture must succeed with status 0.
        EXPECT_EQ(shownStatus(), statusText(0)) << g.name;
        g.check(*panel);
    }
}

TEST_F(LedPanelTest, Pca9634OneSubaddressDigitWritesNothingAndTheKeyFilterDropsOthers) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // A single sub-address digit is not a byte and is not sent.
    typeInto(panel->subaddressEdits[0], "7");
    EXPECT_TRUE(frames().empty());
    // The key filter keeps only hex digits, upper-cased: "Gx-c1" becomes "C1".
    typeInto(panel->edtAddress, "Gx-c1");
    EXPECT_EQ(panel->edtAddress->text(), "C1");
    leave(panel->edtAddress);
    // On leaving, bit 0 is cleared in the text: C1 shows as C0.
    EXPECT_EQ(panel->edtAddress->text(), "C0");
    typeInto(panel->edtAddress, "5");
    leave(panel->edtAddress);
    // "5" is padded, and bit 0 is cleared: 05 becomes 04.
    EXPECT_EQ(panel->edtAddress->text(), "04");
}

TEST_F(LedPanelTest, Pca9634FailedSliderWriteTurnsAutoWriteOffAndAModeFailureLeavesItOn) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // A failed MODE box write shows its status but leaves auto write on.
    adapter->forceNextStatus(2);
    click(panel->chbSUB3);
    EXPECT_EQ(shownStatus(), statusText(2));
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    adapter->acceptOnlyNextOut(3); // the frame does not go out whole
    // A slider write that fails turns auto write off and relabels the box. The duty text still
    // follows the slider.
    slide(panel->channels[3].slider, 128);
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_FALSE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write Off");
    EXPECT_EQ(panel->channels[3].duty->text(), "50.00 %");
    adapter->clearLog();
    // With auto write off, a slider move sends nothing.
    slide(panel->channels[4].slider, 7);
    EXPECT_TRUE(frames().empty());
    // Clicking the box turns auto write on again.
    click(panel->chbAutoWrite);
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
}

TEST_F(LedPanelTest, Pca9634ReadAllShowsTheChipAndWritesBackWhatChangedAControl) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    chip->set(0x00, 0x01);
    // 0x17: bits 1:0 give OUTNE 11, bit 2 OUTDRV, bit 4 INVRT; bit 3 is clear, so OCH is on STOP.
    chip->set(0x01, 0x17); // OUTNE 11, OUTDRV, INVRT
    chip->set(0x04, 0x40);
    chip->set(0x0C, 0x93);
    chip->set(0x10, 0xEA);
    click(panel->btnReadAll);
    const auto sent = frames();
    ASSERT_GE(sent.size(), 1u);
    // One block read of all 18 registers from 0, with 0x80 set for auto-increment.
    EXPECT_EQ(sent[0], bytes(regio::readBlockFrame(kAddress, 0, 18, 0x80)));
    // The two controls the read changed are written back, nothing else.
    EXPECT_EQ(sent.size(), 3u);
    // Register 0x04 is channel 2's PWM (2 + 2) and 0x10 is SUBADR3.
    EXPECT_EQ(sent[1], writeFrame(0x04, 0x40));
    EXPECT_EQ(sent[2], writeFrame(0x10, 0xEA));
    // MODE1 0x01 has bit 7 clear, so no auto-increment, and bit 4 clear, so not sleeping.
    EXPECT_EQ(panel->lblAutoIncrement->text(), "Auto-Increment:  None");
    EXPECT_FALSE(panel->chbSleep->isChecked());
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x01");
    // OUTNE 11 has no list item, so nothing is selected.
    EXPECT_EQ(panel->cmbOUTNE->currentIndex(), -1);
    EXPECT_TRUE(panel->chbINVRT->isChecked());
    EXPECT_EQ(caption(panel->chbOCH), "Outputs change on STOP");
    // 0x40 is 64 of 256, i.e. 25.00 %.
    EXPECT_EQ(panel->channels[2].duty->text(), "25.00 %");
    // LEDOUT0 0x93: LED0 is bits 1:0 = 3 and LED3 is bits 7:6 = 2.
    EXPECT_EQ(panel->ledCombos[0]->currentIndex(), 3);
    EXPECT_EQ(panel->ledCombos[3]->currentIndex(), 2);
    EXPECT_EQ(panel->subaddressEdits[2]->text(), "EA");
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(shownStatus(), statusText(0));
    // Write All sends MODE2 as read (OUTNE 11 kept) and the LEDOUT shown.
    adapter->clearLog();
    click(panel->btnWriteAll);
    // The chip after Write All must match the frame, and keeps MODE2 0x17 and LEDOUT0 0x93 as
    // read.
    Bytes image = registers();
    EXPECT_EQ(last(), writeAllFrame(image));
    EXPECT_EQ(image[1], 0x17);
    EXPECT_EQ(image[0x0C], 0x93);
}

TEST_F(LedPanelTest, ReadAllThatFailsOrComesBackShortChangesNoControl) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // Would show as channel 0's slider if any read were taken.
    chip->set(0x02, 0x55);
    // Each fault is armed for one Read All only.
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"not sent", [&] { adapter->acceptOnlyNextOut(4); }},
        {"short reply", [&] { adapter->cutNextReply(10); }},
        {"no reply", [&] { adapter->dropNextReply(); }},
        {"address NACK", [&] { adapter->forceNextStatus(1); }},
    };
    for (const auto& [name, fault] : faults) {
        fault();
        click(panel->btnReadAll);
        // The slider stays at 0 and MODE1's title at its power-on 0x91: a failed or short read
        // loads no control.
        EXPECT_EQ(panel->channels[0].slider->value(), 0) << name;
        EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x91") << name;
        // Each failure must show a non-zero status.
        EXPECT_NE(shownStatus(), statusText(0)) << name;
    }
}

TEST_F(LedPanelTest, WriteAllCountsAsSentOnlyWhenTheWholeFrameWentOutAndItsReplyCame) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // Sent at once while auto write is on.
    slide(panel->channels[0].slider, 9);
    // Auto write off, so the next slider move is only shown.
    click(panel->chbAutoWrite);
    // Channel 1's 0x11 is held by the panel and goes out with Write All.
    slide(panel->channels[1].slider, 0x11);
    adapter->clearLog();
    click(panel->btnWriteAll);
    Bytes expected = powerOn(8);
    // Registers 2 and 3 are channels 0 and 1.
    expected[2] = 9;
    expected[3] = 0x11;
    EXPECT_EQ(last(), writeAllFrame(expected));
    EXPECT_EQ(registers(), expected);
    EXPECT_EQ(shownStatus(), statusText(0));
    // 0x100 bytes would have a low byte of 0; a cut frame whose count is not
    // is no success either.
    adapter->acceptOnlyNextOut(7);
    click(panel->btnWriteAll);
    EXPECT_EQ(shownStatus(), statusText(255));
    // A whole frame with no reply is no success either.
    adapter->dropNextReply();
    click(panel->btnWriteAll);
    EXPECT_EQ(shownStatus(), statusText(255));
}

TEST_F(LedPanelTest, SoftwareResetSendsTheCallAndShowsThePowerOnState) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    slide(panel->trbGRPPWM, 3);
    click(panel->chbSUB2);
    // Picks LED7 item 1, a non-power-on setting that the reset must undo.
    pick(panel->ledCombos[7], 1);
    typeInto(panel->subaddressEdits[3], "D0");
    // Confirms the typed sub-address reached the chip, so the reset's effect can be seen.
    ASSERT_EQ(chip->stored(0x11), 0xD0);
    // Without an adapter nothing changes.
    adapter->acceptOnlyNextOut(2);
    click(panel->btnReset);
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_EQ(panel->trbGRPPWM->value(), 3);
    adapter->clearLog();
    click(panel->btnReset);
    ASSERT_GE(frames().size(), 1u);
    // The reset call is the first frame, sent to the reset address, not the chip's.
    EXPECT_EQ(frames()[0], writeFrame(0xA5, 0x5A, led::kResetAddress));
    EXPECT_EQ(reset->resets(), 1);
    // A successful reset shows the power-on state in every control and the chip's registers, and
    // turns auto write on.
    EXPECT_EQ(panel->trbGRPPWM->value(), 255);
    EXPECT_EQ(panel->lblAutoIncrement->text(), "Auto-Increment: All registers");
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x91");
    EXPECT_EQ(panel->grbMode2->title(), "Mode 2 = 0x05");
    EXPECT_FALSE(panel->chbSUB2->isChecked());
    EXPECT_EQ(panel->ledCombos[7]->currentIndex(), 0);
    EXPECT_EQ(panel->subaddressEdits[3]->text(), "E0");
    EXPECT_EQ(registers(), powerOn(8));
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    adapter->clearLog();
    click(panel->btnWriteAll);
    EXPECT_EQ(last(), writeAllFrame(powerOn(8)));
}

TEST_F(LedPanelTest, ExportWritesTheRegisterFileAndAConversionErrorStopsIt) {
    // Removed, with the files written in it, when the test ends.
    QTemporaryDir dir;
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    QAction* item = panel->findChild<QAction*>("mnuExport");
    ASSERT_NE(item, nullptr);
    const QString path = dir.filePath("regs.txt");
    // The chosen name has no extension; the file is written as regs.txt.
    responder.queueFile(dir.filePath("regs"));
    item->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The header, then one line per power-on register.
    QByteArray expected = "PCA9624/PCA9634 Data File\r\n";
    const Bytes start = powerOn(8);
    for (size_t i = 0; i < start.size(); ++i)
        expected += QStringLiteral("Register[0x%1] = 0x%2\r\n")
                        .arg(widgets::hex2(uint8_t(i)), widgets::hex2(start[i]))
                        .toLatin1();
    EXPECT_EQ(file.readAll(), expected);
    file.close();
    // Two description|pattern pairs separated by '|'.
    EXPECT_EQ(responder.fileDialogs().back().setup.filter,
              "Text files (*.txt)|*.txt|All files (*.*)|*.*");

    // A sub-address that is no number: a message, and the old file stays.
    panel->subaddressEdits[0]->setText("");
    responder.queueFile(path);
    item->trigger();
    EXPECT_TRUE(responder.messageTexts().last().contains("not a valid integer value"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file from the first export is unchanged.
    EXPECT_EQ(file.readAll(), expected);
    // Write All stops there too, before anything goes out.
    adapter->clearLog();
    // Write All converts the same edits and stops before sending.
    click(panel->btnWriteAll);
    EXPECT_TRUE(frames().empty());
}

TEST_F(LedPanelTest, AnAddressThatIsNoNumberStopsEachOperationWithAMessage) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // Each operation that uses the address must stop with one message and no frame.
    panel->edtAddress->setText("");
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"leaving the edit", [&] { leave(panel->edtAddress); }},
        {"slider", [&] { slide(panel->channels[0].slider, 5); }},
        {"MODE box", [&] { click(panel->chbSUB1); }},
        {"Read All", [&] { click(panel->btnReadAll); }},
        {"Write All", [&] { click(panel->btnWriteAll); }},
    };
    for (const auto& [name, act] : operations) {
        // Cleared so that each operation's single message is counted alone.
        responder.clear();
        act();
        EXPECT_TRUE(frames().empty()) << name;
        ASSERT_EQ(responder.messageTexts().size(), 1) << name;
        EXPECT_EQ(responder.messageTexts()[0], "'$' is not a valid integer value") << name;
    }
    // The stopped operations left auto write on.
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    // The MODE box click still updated the title, 0x91 | 0x08 = 0x99, though its write was
    // stopped.
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x99");
}

// ---- The 4-channel panel

TEST_F(LedPanelTest, Pca9633AddressEditSetsTheUnitByteAndLeavesBit0InTheText) {
    TLedDriverPanel* panel = open("mnuPCA9633", emu::makePca9633(), p9633);
    // Typed text, shown text, and the unit byte. Bit 0 is cleared only in the byte: "C3" stays C3
    // but stores 0xC2, and "5" shows 05 but stores 0x04.
    const std::tuple<const char*, const char*, uint8_t> cases[] = {
        {"", "C0", 0xC0}, {"5", "05", 0x04}, {"C3", "C3", 0xC2}};
    for (const auto& [typed, shown, address] : cases) {
        typeInto(panel->edtAddress, typed);
        // An empty entry is made by pressing Backspace after typing nothing.
        if (!*typed) QTest::keyClick(panel->edtAddress, Qt::Key_Backspace);
        leave(panel->edtAddress);
        EXPECT_EQ(panel->edtAddress->text(), shown);
        EXPECT_EQ(PCA9633Address, address);
    }
    // The same chip also answers at 0xC2, so the next write is acknowledged.
    attach(chip, 0xC2);
    adapter->clearLog();
    slide(panel->channels[0].slider, 1);
    // Channel 0's PWM is register 2, sent to the stored 0xC2.
    EXPECT_EQ(last(), writeFrame(0x02, 0x01, 0xC2));
}

TEST_F(LedPanelTest, Pca9633LedOutCaptionAndWhichSlidersKeepAutoWriteOn) {
    TLedDriverPanel* panel = open("mnuPCA9632", emu::makePca9633(), p9633);
    // LED2 item 2 gives 2 << 4 = 0x20 in LEDOUT, register 0x08.
    pick(panel->ledCombos[2], 2);
    EXPECT_EQ(panel->grbLEDOUT->title(), "LED Driver Outputs (LEDOUT) = 0x20");
    EXPECT_EQ(last(), writeFrame(0x08, 0x20));
    EXPECT_EQ(panel->cmbOUTNE->itemText(2), "10");
    // A cut write from sliders 0 to 2 keeps auto write on; only channel 3's, below, turns it off.
    for (int channel : {0, 1, 2}) {
        adapter->acceptOnlyNextOut(1);
        slide(panel->channels[size_t(channel)].slider, 10 + channel);
        EXPECT_EQ(shownStatus(), statusText(255));
        EXPECT_TRUE(panel->chbAutoWrite->isChecked()) << channel;
    }
    adapter->acceptOnlyNextOut(1);
    slide(panel->channels[3].slider, 1);
    EXPECT_FALSE(panel->chbAutoWrite->isChecked());
    adapter->clearLog();
    click(panel->btnWriteAll);
    Bytes image = powerOn(4);
    // Channels 0 to 3 are registers 2 to 5, and LEDOUT is 8.
    image[2] = 10, image[3] = 11, image[4] = 12, image[5] = 1, image[8] = 0x20;
    EXPECT_EQ(last(), writeAllFrame(image));
    EXPECT_EQ(registers(), image);
    chip->set(0x01, 0x07);
    click(panel->btnReadAll);
    // frames()[1], because the log still holds the Write All frame at [0]. 13 registers from 0
    // with 0x80 set.
    EXPECT_EQ(frames()[1], bytes(regio::readBlockFrame(kAddress, 0, 13, 0x80)));
    // MODE2 0x07 gives OUTNE 11, which has no list item.
    EXPECT_EQ(panel->cmbOUTNE->currentIndex(), -1);
}

TEST_F(LedPanelTest, Pca9633LedOutCaptionFollowsEveryChangeOfTheValue) {
    TLedDriverPanel* panel = open("mnuPCA9633", emu::makePca9633(), p9633);
    const struct {
        const char* step;
        std::function<void()> act;
        const char* caption;
        int led2; // the item LED2's list shows
    } steps[] = {
        {"at start", [] {}, "LED Driver Outputs (LEDOUT) = 0x00", 0},
        {"LED2 by PWM2", [panel] { pick(panel->ledCombos[2], 2); },
         "LED Driver Outputs (LEDOUT) = 0x20", 2},
        {"reset not sent",
         [this, panel] {
             adapter->acceptOnlyNextOut(2);
             click(panel->btnReset);
         },
         "LED Driver Outputs (LEDOUT) = 0x20", 2},
        {"reset", [panel] { click(panel->btnReset); }, "LED Driver Outputs (LEDOUT) = 0x00", 0},
        {"Read All",
         [this, panel] {
             chip->set(0x08, 0x5A);
             click(panel->btnReadAll);
         },
         "LED Driver Outputs (LEDOUT) = 0x5A", 1},
        {"reset again", [panel] { click(panel->btnReset); }, "LED Driver Outputs (LEDOUT) = 0x00",
         0},
    };
    for (const auto& s : steps) {
        // Failures report the step's name.
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(panel->grbLEDOUT->title(), s.caption);
        EXPECT_EQ(panel->ledCombos[2]->currentIndex(), s.led2);
    }
    // Two resets, because the one whose frame was cut never reached the bus.
    EXPECT_EQ(reset->resets(), 2);
}

// ---- The 16-channel panel

TEST_F(LedPanelTest, Pca9635KeepsAnImageThatWriteAllSendsWhole) {
    TLedDriverPanel* panel = open("mnuPCA9635", emu::makePca9635(), p9635);
    QSlider* nine = panel->channels[9].slider;
    // The slider's Tag property holds its channel number.
    EXPECT_EQ(nine->property("Tag").toInt(), 9);
    // Channel 9 is on the tab named tabPWM8.
    EXPECT_EQ(nine->parentWidget()->objectName(), "tabPWM8");
    slide(nine, 64);
    // Channel 9's PWM is register 2 + 9 = 0x0B.
    EXPECT_EQ(last(), writeFrame(0x0B, 0x40));
    EXPECT_EQ(panel->channels[9].hex->text(), "0x40");
    // This panel writes the percent with no space.
    EXPECT_EQ(panel->channels[9].duty->text(), "25.00%");
    pick(panel->ledCombos[13], 3);
    // LED13 is field 1 of LEDOUT3 (0x17), so item 3 gives 3 << 2 = 0x0C. The panel's register
    // image holds it as well.
    EXPECT_EQ(PCA9635Registers[23], 0x0C);
    EXPECT_EQ(last(), writeFrame(0x17, 0x0C));
    EXPECT_EQ(panel->ledCombos[14]->itemText(3), "LED14: PWM14 & GRPPWM");
    EXPECT_EQ(caption(panel->chbSleep),
              "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>");
    // The address is masked at every use, also while "C1" is still in the edit.
    typeInto(panel->edtAddress, "C1");
    adapter->clearLog();
    click(panel->btnWriteAll);
    // The image is the power-on state plus the two changes above; the frame still goes to 0xC0.
    Bytes image = powerOn(16);
    image[0x0B] = 0x40;
    image[0x17] = 0x0C;
    EXPECT_EQ(last(), writeAllFrame(image));
    EXPECT_EQ(registers(), image);
    // After a reset GRPPWM is 0xFF in the image wherever its slider stood.
    click(panel->chbAutoWrite);
    // Auto write is off, so GRPPWM 0 is only shown.
    slide(panel->trbGRPPWM, 0);
    click(panel->btnReset);
    EXPECT_EQ(panel->trbGRPPWM->value(), 255);
    // Register 18 (0x12) is GRPPWM in the 16-channel map.
    EXPECT_EQ(PCA9635Registers[18], 0xFF);
    adapter->clearLog();
    click(panel->btnWriteAll);
    EXPECT_EQ(last(), writeAllFrame(powerOn(16)));
}

TEST_F(LedPanelTest, Pca9622ReadAllAndExport) {
    QTemporaryDir dir;
    TLedDriverPanel* panel = open("mnuPCA9622", emu::makePca9635(), p9635);
    EXPECT_TRUE(panel->chbOUTDRV->isHidden());
    chip->set(0x00, 0x93);
    chip->set(0x11, 0x80);
    click(panel->btnReadAll);
    // 28 registers, the 16-channel count.
    EXPECT_EQ(frames()[0], bytes(regio::readBlockFrame(kAddress, 0, 28, 0x80)));
    // Channel 15 is register 0x11; 0x80 is half of 256.
    EXPECT_EQ(panel->channels[15].duty->text(), "50.00%");
    EXPECT_EQ(caption(panel->chbSleep),
              "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>");
    // The panel's image takes the register as read.
    EXPECT_EQ(PCA9635Registers[0], 0x93);
    responder.queueFile(dir.filePath("x.txt"));
    panel->findChild<QAction*>("mnuExport")->trigger();
    QFile file(dir.filePath("x.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // split('\n') also returns the empty text after the final CR LF, so header + 28 + 1 = 30.
    ASSERT_EQ(lines.size(), 30); // header, 28 registers, and the end after the last CR LF
    EXPECT_EQ(lines[0], "PCA9622/PCA9635 Data File\r");
    EXPECT_EQ(lines[1], "Register[0x00] = 0x93\r"); // 0x80 and the MODE1 boxes
    // Register 0x11 is the 17th after the header, so its line is lines[18].
    EXPECT_EQ(lines[18], "Register[0x11] = 0x80\r");
    EXPECT_EQ(lines[28], "Register[0x1B] = 0xE0\r");
}

// ---- The 24-channel panel

TEST_F(LedPanelTest, Pca9626ComposesEveryWriteFromItsControls) {
    TLedDriverPanel* panel = open("mnuPCA9626", emu::makePca9626(), p9626);
    QSlider* seventeen = panel->channels[17].slider;
    EXPECT_EQ(seventeen->property("Tag").toInt(), 17);
    // Channel 17 is on the tab named tabPWM16.
    EXPECT_EQ(seventeen->parentWidget()->objectName(), "tabPWM16");
    slide(seventeen, 1);
    // Channel 17's PWM is register 2 + 17 = 0x13.
    EXPECT_EQ(last(), writeFrame(0x13, 0x01));
    click(panel->chbSUB2);
    // SUB2 is bit 2: 0x91 | 0x04 = 0x95.
    EXPECT_EQ(last(), writeFrame(0x00, 0x95));
    EXPECT_EQ(panel->grbMode1->title(), "Mode 1 = 0x95");
    // Clearing Sleep, SUB2 and AllCall in turn takes 0x95 to 0x85, 0x81 and then 0x80.
    for (QCheckBox* box : {panel->chbSleep, panel->chbSUB2, panel->chbAllCall})
        click(box);
    EXPECT_EQ(last(), writeFrame(0x00, 0x80));
    adapter->clearLog();
    click(panel->chbINVRT);
    // INVRT sends nothing by itself; its bit goes out with Write All, as image[1] = 0x15 shows.
    EXPECT_TRUE(frames().empty());
    panel->spnChase->setValue(96);
    // 96 goes to the chase register 0x1C as 0x60.
    EXPECT_EQ(last(), writeFrame(0x1C, 0x60));
    click(panel->btnWriteAll);
    Bytes image = powerOn(24, true);
    image[0] = 0x80, image[1] = 0x15, image[0x13] = 0x01, image[0x1C] = 0x60;
    EXPECT_EQ(last(), writeAllFrame(image));
    EXPECT_EQ(registers(), image);
    // Auto write off. Send Chase still writes the chase register, because the button sends it.
    click(panel->chbAutoWrite);
    adapter->clearLog();
    click(panel->btnSendChase);
    EXPECT_EQ(last(), writeFrame(0x1C, 0x60));
    // MODE1 0xA1 read: bits 6:5 are not kept by the next Write All.
    chip->set(0x00, 0xA1);
    click(panel->btnReadAll);
    EXPECT_EQ(panel->lblAutoIncrement->text(), "Auto-Increment:  Brightness registers only");
    click(panel->btnWriteAll);
    // Bits 6:5 of the 0xA1 read are dropped: 0xA1 & ~0x60 = 0x81.
    EXPECT_EQ(chip->stored(0), 0x81);
}

TEST_F(LedPanelTest, Pca9626EveryFailedAutoWriteTurnsItOff) {
    TLedDriverPanel* panel = open("mnuPCA9626", emu::makePca9626(), p9626);
    const std::pair<const char*, std::function<void()>> gestures[] = {
        {"slider", [&] { slide(panel->channels[0].slider, 5); }},
        {"MODE1", [&] { click(panel->chbSUB1); }},
        {"LED list", [&] { pick(panel->ledCombos[20], 1); }},
        {"sub-address", [&] { typeInto(panel->subaddressEdits[0], "A0"); }},
        {"chase", [&] { panel->spnChase->setValue(3); }},
    };
    for (const auto& [name, act] : gestures) {
        // Turns auto write on again, since the previous gesture turned it off.
        if (!panel->chbAutoWrite->isChecked()) click(panel->chbAutoWrite);
        // Only one byte of the next frame goes out.
        adapter->acceptOnlyNextOut(1);
        act();
        EXPECT_EQ(shownStatus(), statusText(255)) << name;
        EXPECT_FALSE(panel->chbAutoWrite->isChecked()) << name;
    }
    click(panel->chbAutoWrite);
    // The reset is sent with auto write on, and brings every control back to its power-on value.
    click(panel->btnReset);
    EXPECT_EQ(panel->ledCombos[20]->currentText(), "LED20: off");
    EXPECT_EQ(panel->spnChase->value(), 0);
}

} // namespace

namespace {

// ---- Read All loads, it does not change the chip

TEST_F(LedPanelTest, Pca9626ReadAllShowsAChaseAboveItsRangeAndWritesBackExactlyIt) {
    TLedDriverPanel* panel = open("mnuPCA9626", emu::makePca9626(), p9626);
    // 100 is above the spin box's maximum of 96.
    chip->set(0x1C, 100);
    click(panel->btnReadAll);
    // The read is followed by one write-back of exactly 100; nothing else is sent.
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(regio::readBlockFrame(kAddress, 0, 39, 0x80)),
                                            writeFrame(0x1C, 100)}));
    // The spin box shows 100 though the user's range ends at 96.
    EXPECT_EQ(panel->spnChase->value(), 100);
    EXPECT_EQ(chip->stored(0x1C), 100);
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    // What the panel shows is what it writes.
    adapter->clearLog();
    click(panel->btnSendChase);
    EXPECT_EQ(last(), writeFrame(0x1C, 100));
    // A value in range is shown and the user's range is 0 to 96 again.
    chip->set(0x1C, 7);
    click(panel->btnReadAll);
    EXPECT_EQ(panel->spnChase->value(), 7);
    // A value in range restores the maximum of 96.
    EXPECT_EQ(panel->spnChase->maximum(), 96);
}

TEST_F(LedPanelTest, Pca9634AutoWriteIsOnAgainAfterAReadAllWhoseWriteBackFailed) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    chip->set(0x04, 0x40);
    // The next fault is held back one transfer, so the forced status hits the write-back, not the
    // read.
    adapter->delayFaults(1); // the read goes through, its write-back fails
    adapter->forceNextStatus(2);
    click(panel->btnReadAll);
    ASSERT_GE(frames().size(), 2u);
    EXPECT_EQ(frames()[1], writeFrame(0x04, 0x40));
    EXPECT_EQ(panel->channels[2].slider->value(), 0x40);
    // A failed write-back after Read All leaves auto write on, unlike a failed gesture.
    EXPECT_TRUE(panel->chbAutoWrite->isChecked());
    EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write On");
}

TEST_F(LedPanelTest, Pca9634FailedGroupSliderWritesTurnAutoWriteOff) {
    TLedDriverPanel* panel = open("mnuPCA9634", emu::makePca9634(), p9634);
    // Both group sliders must turn auto write off when their write fails.
    for (QSlider* group : {panel->trbGRPPWM, panel->trbGRPFREQ}) {
        // Auto write is turned on again after the previous slider turned it off.
        if (!panel->chbAutoWrite->isChecked()) click(panel->chbAutoWrite);
        adapter->forceNextStatus(2);
        slide(group, 0x21);
        // GRPPWM is 0x0A and GRPFREQ is 0x0B.
        EXPECT_EQ(last(), writeFrame(group == panel->trbGRPPWM ? 0x0A : 0x0B, 0x21));
        EXPECT_EQ(shownStatus(), statusText(2));
        EXPECT_FALSE(panel->chbAutoWrite->isChecked()) << group->objectName().toStdString();
        EXPECT_EQ(panel->chbAutoWrite->text(), "Auto Write Off");
    }
}

TEST_F(LedPanelTest, Pca9635WriteAllAfterReadAllSendsTheLedOutValuesRead) {
    TLedDriverPanel* panel = open("mnuPCA9635", emu::makePca9635(), p9635);
    // LEDOUT0 to LEDOUT3 are registers 0x14 to 0x17.
    const uint8_t ledout[4] = {0xE4, 0x1B, 0xFF, 0x96};
    for (int k = 0; k < 4; ++k)
        chip->set(size_t(0x14 + k), ledout[k]);
    click(panel->btnReadAll);
    EXPECT_EQ(panel->ledCombos[0]->currentIndex(), 0);
    // 0xE4 >> 6 is 3, so LED3 shows item 3; LED0 is bits 1:0 of 0xE4, which is 0.
    EXPECT_EQ(panel->ledCombos[3]->currentIndex(), 3);
    for (int k = 0; k < 4; ++k)
        chip->set(size_t(0x14 + k), 0x00);
    adapter->clearLog();
    click(panel->btnWriteAll);
    Bytes image = powerOn(16);
    for (int k = 0; k < 4; ++k)
        image[size_t(0x14 + k)] = ledout[k];
    EXPECT_EQ(last(), writeAllFrame(image));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(chip->stored(size_t(0x14 + k)), ledout[k]);
}

TEST_F(LedPanelTest, Pca9635OutdrvCaptionsSayTotemPoleOrOpenDrain) {
    TLedDriverPanel* panel = open("mnuPCA9635", emu::makePca9635(), p9635);
    // OUTDRV is set at power-on.
    ASSERT_TRUE(panel->chbOUTDRV->isChecked());
    click(panel->chbOUTDRV);
    EXPECT_EQ(caption(panel->chbOUTDRV), "Outputs are open-drain");
    // Clearing bit 2 of MODE2's 0x05 gives 0x01.
    EXPECT_EQ(last(), writeFrame(0x01, 0x01));
    click(panel->chbOUTDRV);
    EXPECT_EQ(caption(panel->chbOUTDRV), "Outputs are totem-pole");
}

TEST_F(LedPanelTest, Pca9626ExportsTheRegistersItsControlsShow) {
    QTemporaryDir dir;
    TLedDriverPanel* panel = open("mnuPCA9626", emu::makePca9626(), p9626);
    // Exports to a fresh name in the temporary folder and returns the file's bytes.
    const auto exported = [&](const QString& name) {
        responder.queueFile(dir.filePath(name));
        panel->findChild<QAction*>("mnuExport")->trigger();
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    QByteArray expected = "PCA9626 Data File\r\n";
    const Bytes start = powerOn(24, true);
    for (size_t i = 0; i < start.size(); ++i)
        expected += QStringLiteral("Register[0x%1] = 0x%2\r\n")
                        .arg(widgets::hex2(uint8_t(i)), widgets::hex2(start[i]))
                        .toLatin1();
    EXPECT_EQ(exported("start.txt"), expected);
    EXPECT_EQ(start.size(), 39u);
    // GRPPWM 0x1A, the chase register 0x1C, and the last register 0x26 at power-on.
    EXPECT_EQ(start[0x1A], 0xFF);
    EXPECT_EQ(start[0x1C], 0x00);
    EXPECT_EQ(start[0x26], 0xE0);
    // The chase and a slider as shown, not as last written.
    click(panel->chbAutoWrite);
    panel->spnChase->setValue(0x21);
    slide(panel->channels[23].slider, 0x80);
    const QList<QByteArray> lines = exported("moved.txt").split('\n');
    // The header, 39 registers and the empty text after the last CR LF.
    ASSERT_EQ(lines.size(), 41);
    // Channel 23 is register 2 + 23 = 0x19; its line follows the header.
    EXPECT_EQ(lines[1 + 0x19], "Register[0x19] = 0x80\r");
    EXPECT_EQ(lines[1 + 0x1C], "Register[0x1C] = 0x21\r");
}

// ---- Close All from an LED panel's own File menu

// Whose File menu's Close All is used.
enum class CloseAllMenu { Led, Main, Memory };

struct CloseAllCase {
    const char* name;
    // Also opened in the Main and Memory cases, which take Close All from elsewhere.
    const char* led; // the LED panel's Device-menu item
    // Whose menu's Close All the test triggers.
    CloseAllMenu menu;
    // Gives each parameter its case name in test output.
    friend void PrintTo(const CloseAllCase& c, std::ostream* os) { *os << c.name; }
};

// Every LED panel's Close All, like the main window's and the memory panels':
// each window closes, from the last to the first, unless its own question was
// cancelled; a Cancel stops no other.
class LedPanelCloseAll : public PanelFixture, public ::testing::WithParamInterface<CloseAllCase> {
  protected:
    // Returns the newest subwindow's widget, or null when no window opened. The QPointer becomes
    // null when that widget is deleted.
    QPointer<QWidget> openLast(const char* item) {
        clickMenu(item);
        const QList<QMdiSubWindow*> children = window->mdiArea->subWindowList();
        return children.isEmpty() ? nullptr : children.last()->widget();
    }
    // Close All from the case's menu: the LED panel's, the main window's or
    // the memory panel's that stays open throughout.
    void closeAll() {
        QAction* item = nullptr;
        switch (GetParam().menu) {
        case CloseAllMenu::Led:
            ASSERT_FALSE(led.isNull());
            item = led->findChild<QAction*>(QStringLiteral("mnuCloseAll"));
            break;
        case CloseAllMenu::Main:
            item = window->mnuCloseAll;
            break;
        case CloseAllMenu::Memory:
            ASSERT_NE(qobject_cast<MemoryPanel*>(kept), nullptr);
            item = qobject_cast<MemoryPanel*>(kept)->mnuCloseAll;
            break;
        }
        ASSERT_NE(item, nullptr);
        item->trigger();
        flushDeletes();
    }

    // Reopened in some phases of a test, and null once its window is deleted.
    QPointer<QWidget> led;
    // The memory panel that stays open, and whose Close All the Memory case uses.
    QPointer<QWidget> kept;
};

TEST_P(LedPanelCloseAll, ClosesEachWindowWhoseQuestionWasNotCancelled) {
    // The LED panel first, two changed RAM panels, an I/O panel last.
    led = openLast(GetParam().led);
    kept = openLast("mnuRAM_2K_bit");
    QPointer<QWidget> answeredNo = openLast("mnuRAM_2K_bit");
    QPointer<QWidget> io = openLast("mnuPCA9554");
    ASSERT_EQ(childCount(), 4);
    // Both RAM panels are marked changed, so each asks before closing.
    for (QWidget* memory : {kept.data(), answeredNo.data()}) {
        ASSERT_NE(qobject_cast<MemoryPanel*>(memory), nullptr);
        qobject_cast<MemoryPanel*>(memory)->setChanged(true);
    }
    // Answers are used in the order asked, last window first. The I/O panel closes without a
    // question; answeredNo is asked first and takes No; kept takes Cancel and stays. The LED panel
    // still closes.
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::Cancel);
    closeAll();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    // Both answers were used, i.e. exactly two questions were asked.
    EXPECT_EQ(responder.unusedAnswers(), 0);
    EXPECT_TRUE(io.isNull());
    EXPECT_TRUE(answeredNo.isNull());
    EXPECT_TRUE(led.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(childCount(), 1);
    EXPECT_TRUE(qobject_cast<MemoryPanel*>(kept)->changed());
    EXPECT_TRUE(window->isVisible());
    // The window that stayed keeps the Window items: the main window's Close
    // All asks it again.
    expectWindowItems(true, "after a Cancel");
    responder.clear();
    // The main window's Close All asks the kept panel again, and the Cancel keeps it.
    responder.queueAnswer(ui::Answer::Cancel);
    window->mnuCloseAll->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_EQ(childCount(), 1);
    expectWindowItems(true, "after a second Cancel");

    // Again, with the LED panel last: the Cancel keeps its window once more.
    responder.clear();
    // The LED panel is now the last window. It closes, though the earlier panel's Cancel keeps
    // that one.
    led = openLast(GetParam().led);
    ASSERT_FALSE(led.isNull());
    responder.queueAnswer(ui::Answer::Cancel);
    closeAll();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(led.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(childCount(), 1);

    // A No closes the last one.
    responder.clear();
    led = openLast(GetParam().led);
    ASSERT_FALSE(led.isNull());
    // With No, the kept panel closes too, leaving no window; the main window stays visible.
    responder.queueAnswer(ui::Answer::No);
    closeAll();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(childCount(), 0);
    EXPECT_TRUE(window->isVisible());
    expectWindowItems(false, "with no window left");
}

// A sensor panel that refuses while it polls keeps its window and the Window
// items; the others close. Once it has stopped, Close All closes it too.
TEST_P(LedPanelCloseAll, APollingSensorKeepsItsWindowAndTheWindowItems) {
    // The sensor panel needs a chip at 0x50 to poll.
    attach(emu::makePct2075(), 0x50);
    QPointer<QWidget> sensor = openLast("mnuPCT2075");
    led = openLast(GetParam().led);
    kept = openLast("mnuRAM_2K_bit");
    ASSERT_EQ(childCount(), 3);
    ASSERT_EQ(sensor.data(), frmPCT2075);
    // While polling, Close All brings the poll message and leaves the sensor open. The LED and RAM
    // panels close.
    whilePolling(frmPCT2075, [&] {
        EXPECT_TRUE(PCT2075Unit.PollActive);
        responder.clear();
        closeAll();
        EXPECT_EQ(responder.messageTexts(), QStringList{pollMessage()});
        EXPECT_FALSE(sensor.isNull());
        EXPECT_TRUE(led.isNull());
        EXPECT_TRUE(kept.isNull());
        EXPECT_EQ(childCount(), 1);
        expectWindowItems(true, "after the refusal");
        // Twice in a row, from the main window's Close All.
        responder.clear();
        // A second Close All, from the main window, is refused the same way.
        window->mnuCloseAll->trigger();
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{pollMessage()});
        EXPECT_EQ(childCount(), 1);
        expectWindowItems(true, "after the second refusal");
    });
    // Polling has stopped once whilePolling returns.
    ASSERT_FALSE(PCT2075Unit.PollActive);
    responder.clear();
    // With polling stopped, Close All closes the sensor without any message.
    window->mnuCloseAll->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{});
    EXPECT_TRUE(sensor.isNull());
    EXPECT_EQ(childCount(), 0);
    expectWindowItems(false, "with no window left");
}

// Six LED panels use their own File menu; the last two open the PCA9635 and take Close All from
// the main window and from the kept memory panel. Each test is named by its case's name.
INSTANTIATE_TEST_SUITE_P(
    Menus, LedPanelCloseAll,
    ::testing::Values(CloseAllCase{"PCA9635", "mnuPCA9635", CloseAllMenu::Led},
                      CloseAllCase{"PCA9626", "mnuPCA9626", CloseAllMenu::Led},
                      CloseAllCase{"PCA9685", "mnuPCA9685", CloseAllMenu::Led},
                      CloseAllCase{"PCA9955", "mnuPCA9955", CloseAllMenu::Led},
                      CloseAllCase{"PCA9956A", "mnuPCA9956A", CloseAllMenu::Led},
                      CloseAllCase{"SAA1064", "mnuSAA1064", CloseAllMenu::Led},
                      CloseAllCase{"MainWindow", "mnuPCA9635", CloseAllMenu::Main},
                      CloseAllCase{"MemoryPanel", "mnuPCA9635", CloseAllMenu::Memory}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
