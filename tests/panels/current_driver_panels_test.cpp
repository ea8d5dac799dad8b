// The constant-current LED driver panels driven as a user would, against their
// emulated chips: the frames on the wire, the chips' registers and what the
// panels show.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/frames.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/current_driver_logic.h"
#include "i2c/panels/led/gradation_page.h"
#include "i2c/panels/led/pca9955a.h"
#include "i2c/panels/led/pca9956a.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/hex_spin_box.h"
#include "platform/widgets/html_check_box.h"
#include "tests/emulator/chips/current_led_drivers.h"
#include "tests/support/drawn_look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x02; // item 0 of both address lists

// One register byte written to one address, the way a single control change sends it.
Bytes writeFrame(uint8_t reg, uint8_t value, uint8_t address = kAddress) {
    const auto f = regio::writeByteFrame(address, reg, value);
    return {f.begin(), f.end()};
}
// A read of count registers from reg. Block reads pass reg with the 0x80 flag set, e.g. 0x80 for a
// block from register 0.
Bytes readFrame(uint8_t reg, uint16_t count, uint8_t address = kAddress) {
    const auto f = frames::i2cReadArray(address, reg, count);
    return {f.begin(), f.end()};
}
// A block of Write All: the register byte with the increment flag, then the
// image from `first` and one byte more, which the chip does not take.
Bytes blockFrame(const Bytes& image, uint8_t first, int count, uint8_t address = kAddress) {
    // Takes count + 1 bytes from first, so the image must hold at least first + count + 1 bytes.
    // For first 0x28 and count 28, bytes 0x28 to 0x44 go out, and the last one sits at PWMALL's
    // place.
    const Bytes data(image.begin() + first, image.begin() + first + count + 1);
    return frames::i2cWriteArray(address, uint8_t(0x80 | first), uint16_t(count + 1), data);
}
// The 16-channel map with 23 gradation registers: the image the panel must start with.
Bytes start55() {
    return cc::startImage({.channels = 16, .gradation = 23}, {});
}
// The 24-channel map with MODE2 0x05 and subaddress 0xEE.
Bytes start56() {
    return cc::startImage({.channels = 24}, {.mode2 = 0x05, .subaddress = 0xEE});
}
QString caption(QWidget* box) {
    // Valid only on a box that is an HtmlCheckBox; the static cast does not check this.
    return static_cast<widgets::HtmlCheckBox*>(box)->caption();
}

class CurrentPanelTest : public PanelFixture {
  protected:
    TfrmPCA9955A* open55() {
        // A chip is attached only when none is held. Repeated calls therefore share one emulated
        // chip, while each menu click opens a new panel.
        if (!chip) chip = attach(emu::makePca9955a(), kAddress);
        clickMenu("mnuPCA9955A");
        // Frames sent while opening are cleared, so the tests see only their own.
        adapter->clearLog();
        return frmPCA9955A;
    }
    TfrmPCA9956A* open56() {
        // Always attaches a fresh chip and replaces the held one.
        chip = attach(emu::makePca9956a(), kAddress);
        clickMenu("mnuPCA9956A");
        adapter->clearLog();
        return frmPCA9956A;
    }
    // The frames with the logged read frames cut to their nine meaningful bytes.
    std::vector<Bytes> wire() const {
        std::vector<Bytes> all = frames();
        for (Bytes& f : all)
            if (f.size() > 9 && f[1] == 0x40) f.resize(9);
        return all;
    }
    // The chip's stored values from `from` up to, but not including, `to`.
    Bytes registers(size_t from, size_t to) const {
        Bytes values;
        for (size_t i = from; i < to; ++i)
            values.push_back(chip->stored(i));
        return values;
    }
    template <typename T> static T* find(QWidget* panel, const QString& name) {
        // A missing widget is reported as a failure but still returned as null.
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Selects the tab whose text equals title. With no match the page stays as it is; with several
    // matches the last one wins.
    static void showPage(TCurrentDriverPanel* panel, const QString& title) {
        for (int i = 0; i < panel->pagRegisters->count(); ++i)
            if (panel->pagRegisters->tabText(i) == title) panel->pagRegisters->setCurrentIndex(i);
    }

    // The chip most recently attached. Tests reset it between cases so open55 attaches a fresh
    // one.
    std::shared_ptr<emu::CurrentLedDriver> chip;
};

// ---- Opening

TEST_F(CurrentPanelTest, Pca9955aOpensANewPanelPerClickAndPca9956aOnlyOnce) {
    TfrmPCA9955A* first = open55();
    ASSERT_NE(first, nullptr);
    TfrmPCA9955A* second = open55();
    EXPECT_NE(first, second);
    // A second menu click gives a second 16-channel panel, so two windows are open.
    EXPECT_EQ(childCount(), 2);
    EXPECT_EQ(second->windowTitle(),
              "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver");
    EXPECT_TRUE(second->subWindow()->isMaximized());
    TfrmPCA9956A* b = open56();
    clickMenu("mnuPCA9956A");
    EXPECT_EQ(frmPCA9956A, b);
    // The 24-channel menu item only reopens its single panel, which makes three windows in all.
    EXPECT_EQ(childCount(), 3);
    EXPECT_EQ(b->windowTitle(), "PCA9956A  24-bit 57 mA/20 V constant current LED driver");
    EXPECT_TRUE(window->findChild<QAction*>("mnuCloseAll")->isEnabled());
    // Opening sent nothing.
    EXPECT_TRUE(frames().empty());
}

TEST_F(CurrentPanelTest, StartStateOfBothPanels) {
    struct Case {
        TCurrentDriverPanel* panel;
        // Number of entries in the address list, and the text of its last entry.
        int items;
        const char* lastItem;
        const char* mode1;
        const char* mode2;
        const char* sub;
        const char* firstPage;
        // Largest value the offset spin box allows.
        int offsetMax;
    };
    TfrmPCA9955A* a = open55();
    TfrmPCA9956A* b = open56();
    const Case cases[] = {
        {a, 117, "0xFA", "Mode 1 = 0x89", "Mode 2 = 0x01", "EC", " PWM 0 to 7 ", 15},
        {b, 125, "0xFA", "Mode 1 = 0x91", "Mode 2 = 0x05", "EE", "LEDOUT", 11},
    };
    for (const Case& c : cases) {
        TCurrentDriverPanel* p = c.panel;
        EXPECT_EQ(p->cmbAddress->count(), c.items);
        EXPECT_EQ(p->cmbAddress->currentText(), "0x02");
        EXPECT_EQ(p->cmbAddress->itemText(c.items - 1), c.lastItem);
        EXPECT_EQ(p->grbMode1->title(), c.mode1);
        EXPECT_EQ(p->grbMode2->title(), c.mode2);
        EXPECT_EQ(p->subaddressEdits[0]->text(), c.sub);
        EXPECT_EQ(p->subaddressEdits[3]->text(), "E0");
        EXPECT_EQ(p->pagRegisters->tabText(0), c.firstPage);
        EXPECT_EQ(p->spnOffset->maximum(), c.offsetMax);
        // Both panels start with offset 8, shown as 1.000 µs.
        EXPECT_EQ(p->spnOffset->value(), 8);
        EXPECT_EQ(p->lblOffset->text(), QString::fromUtf8("1.000 µseconds"));
        EXPECT_EQ(p->edtGRPFREQ->text(), "0.07 sec");
        EXPECT_EQ(p->edtGRPPWM->text(), "99.61%");
        EXPECT_EQ(p->ledCombos[0]->currentText(), "LED0: PWM0");
        EXPECT_EQ(p->ledCombos.back()->itemText(3),
                  QStringLiteral("LED%1: PWM%1 & GRPPWM").arg(p->ledCombos.size() - 1));
        EXPECT_TRUE(p->chbAutoWrite->isChecked());
        EXPECT_EQ(p->chbAutoWrite->text(), "Auto Write On");
        EXPECT_TRUE(p->chbSUB1->isChecked());
        EXPECT_EQ(caption(p->chbError), "<FONT color=\"#008040\">No error at LED outputs</FONT>");
    }
    // The 16-channel list leaves out 0xD0: 0xCE at item 102 is followed directly by 0xE0 at item
    // 103.
    EXPECT_EQ(a->cmbAddress->findText("0xD0"), -1);
    EXPECT_EQ(a->cmbAddress->findText("0xCE"), 102);
    EXPECT_EQ(a->cmbAddress->itemText(103), "0xE0");
    EXPECT_EQ(caption(a->chbSleep), "Normal mode");
    EXPECT_EQ(caption(b->chbSleep), "<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>");
    EXPECT_EQ(a->registers(), start55());
    // Registers 0x3A to 0x43 of the start image, checked byte by byte.
    EXPECT_EQ(Bytes(a->registers().begin() + 0x3A, a->registers().begin() + 0x44),
              (Bytes{0x00, 0x55, 0xAA, 0xFF, 0x00, 0x08, 0xEC, 0xEC, 0xEC, 0xE0}));
    // The image sizes equal each map's count(), 0x4A and 0x47, as checked in
    // RegisterMapsOfBothChips.
    EXPECT_EQ(a->registers().size(), 0x4Au);
    EXPECT_EQ(b->registers().size(), 0x47u);
    EXPECT_EQ(b->registers(), start56());
    EXPECT_EQ(find<QComboBox>(a, "cmbGRAD_GRP_SEL1_LED5")->currentText(), "Group 1");
    EXPECT_EQ(caption(find<QWidget>(a, "chbReg28_bit7")), "Ramp-up disabled");
    EXPECT_TRUE(b->btnReset->isHidden());
}

// ---- Control changes

TEST_F(CurrentPanelTest, ChannelSliderWritesItsRegisterAndShowsHexAndDuty) {
    struct Case {
        bool pca9955a;
        uint8_t reg;
        const char* full;
    };
    // Channel 5's PWM register is pwm(0) + 5: 0x08 + 5 = 0x0D on the 16-channel map, and 0x0A + 5
    // = 0x0F on the 24-channel one.
    for (const Case c : {Case{true, 0x0D, "100 %"}, Case{false, 0x0F, "99.61%"}}) {
        TCurrentDriverPanel* p = c.pca9955a ? static_cast<TCurrentDriverPanel*>(open55())
                                            : static_cast<TCurrentDriverPanel*>(open56());
        const CurrentChannel& ch = p->channels[5];
        // 128 is 0x80, half of 256 steps, which shows as 50.00%.
        ch.slider->setSliderPosition(128);
        EXPECT_EQ(frames().back(), writeFrame(c.reg, 0x80));
        EXPECT_EQ(chip->stored(c.reg), 0x80);
        EXPECT_EQ(ch.hex->text(), "0x80");
        EXPECT_EQ(ch.duty->text(), "50.00%");
        ch.slider->setSliderPosition(255);
        // Full scale, 255, reads "100 %" on the 16-channel panel but 255/256, "99.61%", on the
        // other.
        EXPECT_EQ(ch.duty->text(), c.full);
        EXPECT_EQ(p->registers()[c.reg], 0xFF);
        // Drops the chip so the next case starts with a fresh one.
        chip.reset();
    }
}

TEST_F(CurrentPanelTest, OffsetGroupAndAllControlsWriteTheirRegisters) {
    TfrmPCA9955A* p = open55();
    // Offset 15 at 0.125 µs a step gives 1.875 µs.
    p->spnOffset->setValue(15);
    EXPECT_EQ(p->lblOffset->text(), QString::fromUtf8("1.875 µseconds"));
    p->trbGRPFREQ->setSliderPosition(255);
    EXPECT_EQ(p->edtGRPFREQ->text(), "16.78 sec");
    p->trbGRPPWM->setSliderPosition(128);
    EXPECT_EQ(p->edtGRPPWM->text(), "50.00 %");
    p->trbPWMAll->setSliderPosition(255);
    EXPECT_EQ(p->lblPWMAllDuty->text(), "99.61%");
    EXPECT_EQ(p->lblPWMAllHex->objectName(), "lblPWM");
    p->spnIREFALL->setValue(0x3C);
    p->channels[15].iref->setValue(0x11);
    // The writes come in the order of the changes: OFFSET at 0x3F, GRPFREQ 0x07, GRPPWM 0x06,
    // PWMALL 0x44, IREFALL 0x45, and channel 15's IREF at 0x18 + 15 = 0x27.
    EXPECT_EQ(wire(), (std::vector<Bytes>{writeFrame(0x3F, 15), writeFrame(0x07, 0xFF),
                                          writeFrame(0x06, 0x80), writeFrame(0x44, 0xFF),
                                          writeFrame(0x45, 0x3C), writeFrame(0x27, 0x11)}));
    EXPECT_EQ(chip->stored(0x45), 0x3C);
    EXPECT_EQ(chip->stored(0x27), 0x11);
}

TEST_F(CurrentPanelTest, ModeBoxesLedListsAndTheirCaptions) {
    TfrmPCA9955A* a = open55();
    // Sleep adds 0x10 to MODE1, so 0x89 becomes 0x99.
    tick(a->chbSleep);
    EXPECT_EQ(caption(a->chbSleep), "Low power mode. Oscillator off.");
    EXPECT_EQ(a->grbMode1->title(), "Mode 1 = 0x99");
    // OCH adds 0x08 to MODE2 and EXP_EN adds 0x04: 0x01 becomes 0x09 and then 0x0D, and each
    // change is written at once.
    tick(a->chbOCH);
    EXPECT_EQ(caption(a->chbOCH), "Outputs change on ACK");
    tick(a->chbEXP_EN);
    EXPECT_EQ(caption(a->chbEXP_EN), "Exponential gradation adjustment");
    EXPECT_EQ(a->grbMode2->title(), "Mode 2 = 0x0D");
    showPage(a, "LEDOUT");
    // LED 6's mode is the field at bits 4-5 of register 0x02 + 6/4 = 0x03, and the item equals the
    // field value. Item 0 clears those bits and leaves 0x8A.
    choose(a->ledCombos[6], 0);
    EXPECT_EQ(wire(), (std::vector<Bytes>{writeFrame(0x00, 0x99), writeFrame(0x01, 0x09),
                                          writeFrame(0x01, 0x0D), writeFrame(0x03, 0x8A)}));

    // The 24-channel panel composes MODE1 and MODE2 from all its boxes.
    TfrmPCA9956A* b = open56();
    // This panel also goes from 0x89 to 0x99 but shows its own caption.
    tick(b->chbSleep);
    EXPECT_EQ(caption(b->chbSleep),
              "<FONT color=\"#FF0000\">Sleep enabled (oscillator off).</FONT>");
    // Group control adds 0x20, so 0x05 becomes 0x25; ticking it again writes 0x05.
    tick(b->chbGroupControl);
    EXPECT_EQ(caption(b->chbGroupControl), "Group control = blinking");
    EXPECT_EQ(b->grbMode2->title(), "Mode 2 = 0x25");
    tick(b->chbGroupControl);
    EXPECT_EQ(caption(b->chbOCH), "Outputs changed on STOP");
    EXPECT_EQ(wire(), (std::vector<Bytes>{writeFrame(0x00, 0x99), writeFrame(0x01, 0x25),
                                          writeFrame(0x01, 0x05)}));
}

TEST_F(CurrentPanelTest, FailedAutoWritesTurnAutoWriteOffByEachPanelsRule) {
    // PCA9955A: a MODE1 box keeps Auto Write on, a slider turns it off.
    TfrmPCA9955A* a = open55();
    // Only the next transfer is made to fail.
    adapter->forceNextStatus(stAddressNotAcknowledged);
    tick(a->chbSUB2);
    // On this panel a failed MODE1 box write keeps Auto Write on.
    EXPECT_TRUE(a->chbAutoWrite->isChecked());
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    adapter->forceNextStatus(stAddressNotAcknowledged);
    a->channels[3].slider->setSliderPosition(9);
    // A failed slider write turns Auto Write off.
    EXPECT_FALSE(a->chbAutoWrite->isChecked());
    EXPECT_EQ(a->chbAutoWrite->text(), "Auto Write Off");
    // With Auto Write off the image still takes the value and nothing goes out.
    adapter->clearLog();
    a->channels[3].slider->setSliderPosition(10);
    EXPECT_TRUE(frames().empty());
    // Channel 3's PWM register is 0x08 + 3 = 0x0B.
    EXPECT_EQ(a->registers()[0x0B], 10);

    // PCA9956A: a MODE1 box turns it off too.
    TfrmPCA9956A* b = open56();
    adapter->forceNextStatus(stAddressNotAcknowledged);
    tick(b->chbSUB2);
    // Here a failed MODE1 box write turns Auto Write off as well.
    EXPECT_FALSE(b->chbAutoWrite->isChecked());
    EXPECT_EQ(b->chbAutoWrite->text(), "Auto Write Off");
}

TEST_F(CurrentPanelTest, SubaddressEditTakesTwoHexDigitsAndTheKeyFilterDropsOthers) {
    TfrmPCA9955A* p = open55();
    widgets::HexEdit* edit = p->subaddressEdits[0];
    // Neither character is a hex digit, so the edit keeps "EC" and nothing is sent.
    typeInto(edit, "Gx");
    EXPECT_EQ(edit->text(), "EC");
    EXPECT_TRUE(frames().empty());
    // A single digit is not yet a byte, so nothing is written.
    typeInto(edit, "1");
    EXPECT_TRUE(frames().empty());
    // The second digit completes "1F", which is written to the first subaddress register at 0x40.
    QTest::keyClicks(edit, "F");
    EXPECT_EQ(edit->text(), "1F");
    EXPECT_EQ(wire(), std::vector<Bytes>{writeFrame(0x40, 0x1F)});
    EXPECT_EQ(chip->stored(0x40), 0x1F);
}

TEST_F(CurrentPanelTest, TheChosenAddressServesEveryLaterTransfer) {
    TfrmPCA9955A* p = open55();
    auto far = attach(emu::makePca9955a(), 0xFA);
    // Choosing an address sends nothing by itself.
    choose(p->cmbAddress, p->cmbAddress->count() - 1);
    EXPECT_TRUE(frames().empty());
    p->channels[0].slider->setSliderPosition(1);
    click(p->btnReadMode2);
    // Both the slider's write to PWM0 at 0x08 and the MODE2 read go to 0xFA.
    EXPECT_EQ(wire(), (std::vector<Bytes>{writeFrame(0x08, 1, 0xFA), readFrame(0x01, 1, 0xFA)}));
    EXPECT_EQ(far->stored(0x08), 1);
    // The chip at the first address stays untouched.
    EXPECT_EQ(chip->stored(0x08), 0);
}

// ---- Several PCA9955A panels

TEST_F(CurrentPanelTest, EachPca9955aPanelKeepsItsOwnImageAndAddress) {
    TfrmPCA9955A* older = open55();
    older->channels[5].slider->setSliderPosition(0x40);
    attach(emu::makePca9955a(), 0x04);
    // Item 1 of the older panel's list is 0x04, where the second chip sits.
    choose(older->cmbAddress, 1);
    TfrmPCA9955A* newer = open55();
    // The new panel starts from the defaults without touching the older one.
    EXPECT_EQ(newer->registers(), start55());
    // The newer panel starts at item 0, while the older one keeps its own item and image.
    EXPECT_EQ(newer->address(), 0x02);
    EXPECT_EQ(older->registers()[0x0D], 0x40);
    EXPECT_EQ(older->address(), 0x04);
    newer->channels[5].slider->setSliderPosition(0x20);
    adapter->clearLog();
    // The older panel writes what it shows, to its own address.
    click(older->btnWriteAll);
    Bytes image = start55();
    image[0x0D] = 0x40;
    ASSERT_EQ(frames().size(), 2u);
    // Two blocks go out: 40 registers from 0x00, then 28 from 0x28, each with the following byte
    // appended.
    EXPECT_EQ(frames()[0], blockFrame(image, 0x00, 40, 0x04));
    EXPECT_EQ(frames()[1], blockFrame(image, 0x28, 28, 0x04));
}

// ---- Write All

TEST_F(CurrentPanelTest, WriteAllSendsTheImageInTwoBlocksAndTheChipTakesIt) {
    struct Case {
        bool pca9955a;
        uint8_t second;
        int counts[2];
    };
    // Block limits per map: the 16-channel image is sent as 0x00 + 40 and 0x28 + 28, the
    // 24-channel image as 0x00 + 34 and 0x22 + 29.
    for (const Case c : {Case{true, 0x28, {40, 28}}, Case{false, 0x22, {34, 29}}}) {
        TCurrentDriverPanel* p = c.pca9955a ? static_cast<TCurrentDriverPanel*>(open55())
                                            : static_cast<TCurrentDriverPanel*>(open56());
        // With Auto Write off, the changes below only change the image.
        click(p->chbAutoWrite);
        EXPECT_EQ(p->chbAutoWrite->text(), "Auto Write Off");
        p->channels[2].slider->setSliderPosition(0x33);
        p->channels[7].iref->setValue(0x44);
        p->trbPWMAll->setSliderPosition(0x55); // never part of Write All
        EXPECT_TRUE(frames().empty());
        click(p->btnWriteAll);
        const Bytes image = p->registers();
        ASSERT_EQ(frames().size(), 2u);
        EXPECT_EQ(frames()[0], blockFrame(image, 0, c.counts[0]));
        EXPECT_EQ(frames()[1], blockFrame(image, c.second, c.counts[1]));
        // second + count is each map's PWMALL, 0x44 or 0x3F. The trailing byte of the second block
        // falls there, and the chip must not store it.
        const size_t pwmall = size_t(c.second + c.counts[1]);
        // Every register below PWMALL must match the image, including the changed ones.
        EXPECT_EQ(registers(0, pwmall), Bytes(image.begin(), image.begin() + pwmall));
        EXPECT_EQ(chip->stored(pwmall), 0x00);
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
        chip.reset();
    }
}

TEST_F(CurrentPanelTest, WriteAllIsASuccessOnlyWithTheWholeFrameAndItsReply) {
    TfrmPCA9955A* p = open55();
    // A first block the chip refuses: no second block, its status shown.
    adapter->forceNextStatus(stDataNotAcknowledged);
    click(p->btnWriteAll);
    // The refused first block ends Write All, so the second block never goes out.
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
    // A first frame that did not go out whole.
    adapter->clearLog();
    // The adapter takes only 20 bytes of the next frame. That frame does not go out whole, so
    // Write All stops with Hardware not detected.
    adapter->acceptOnlyNextOut(20);
    click(p->btnWriteAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    // A second block without its reply.
    adapter->clearLog();
    adapter->forceNextStatus(stTransmissionSuccessful);
    click(p->btnWriteAll);
    adapter->clearLog();
    adapter->dropNextReply();
    click(p->btnWriteAll);
    // With the reply to the next frame dropped, only one frame is logged and Hardware not detected
    // is shown.
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
}

TEST_F(CurrentPanelTest, WriteAllWithoutAnAdapterTriesOneFrame) {
    TfrmPCA9955A* p = open55();
    // With no adapter, the panel must fail with Hardware not detected and show at most one
    // message.
    adapter->detach();
    click(p->btnWriteAll);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    EXPECT_LE(responder.messageTexts().size(), 1);
}

// ---- Read All, MODE2, error flags

TEST_F(CurrentPanelTest, ReadAllShowsBothBlocksAndTheErrorFlags) {
    TfrmPCA9955A* p = open55();
    chip->set(0x00, 0x10 | 0x80 | 0x02); // SLEEP, SUB3, auto-increment all
    chip->set(0x01, 0x08);
    chip->set(0x02, 0x1B); // LED0 on, LED1 PWM & GRPPWM, LED2 PWM, LED3 off
    chip->set(0x0A, 0x80); // PWM2
    chip->set(0x19, 0x0F); // IREF1
    chip->set(0x2A, 0x20); // HOLD_CNTL_GRP0: hold ON 1.00
    // Offset 2.
    chip->set(0x3F, 0x02);
    // Second subaddress register, 0x41.
    chip->set(0x41, 0x5A);
    // An error value of 1 for LED 5 reads back as a short circuit.
    chip->setLedError(5, 1);
    chip->setOverTemperature(true);
    click(p->btnReadAll);
    EXPECT_EQ(caption(p->chbSleep),
              "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>");
    EXPECT_EQ(caption(p->chbSUB1), "Does not respond to subaddress 1");
    EXPECT_TRUE(p->chbSUB3->isChecked());
    EXPECT_EQ(p->lblAutoIncrement->text(), "Auto-Increment:  All registers");
    // 0x10 | 0x80 | 0x02 = 0x92.
    EXPECT_EQ(p->grbMode1->title(), "Mode 1 = 0x92");
    EXPECT_EQ(caption(p->chbOCH), "Outputs changed on ACK");
    EXPECT_EQ(caption(p->chbError), "Open/short detected");
    EXPECT_EQ(caption(p->chbOverTemp), "Over temperature condition");
    // The 0x08 that was set reads back with 0xC0 added by the error and over-temperature flags.
    EXPECT_EQ(p->grbMode2->title(), "Mode 2 = 0xC8");
    // Each combo index equals its two-bit field in 0x1B: LED0 is 3, LED1 2, LED2 1, LED3 0.
    EXPECT_EQ(p->ledCombos[0]->currentIndex(), 3);
    EXPECT_EQ(p->ledCombos[1]->currentIndex(), 2);
    EXPECT_EQ(p->ledCombos[2]->currentIndex(), 1);
    EXPECT_EQ(p->ledCombos[3]->currentIndex(), 0);
    EXPECT_EQ(p->channels[2].hex->text(), "0x80");
    EXPECT_EQ(p->channels[1].iref->value(), 0x0F);
    EXPECT_EQ(p->spnOffset->value(), 2);
    EXPECT_EQ(p->subaddressEdits[1]->text(), "5A");
    EXPECT_EQ(find<QComboBox>(p, "cmbHOLD_CNTL_GRP0_HOLD_ON")->currentText(), "1.00");
    EXPECT_EQ(find<QComboBox>(p, "cmbHOLD_CNTL_GRP0_HOLD_OFF")->currentText(), "0.00");
    EXPECT_EQ(caption(find<QWidget>(p, "chbHOLD_CNTL_GRP0_bit7")), "Hold ON disable");
    EXPECT_EQ(caption(find<QWidget>(p, "chbHOLD_CNTL_GRP0_bit6")), "Hold OFF disable");
    EXPECT_EQ(find<QComboBox>(p, "cmbGRAD_GRP_SEL1_LED6")->currentText(), "Group 1");
    QTableWidget* list = p->errorLists[0];
    EXPECT_EQ(list->objectName(), "lstLEDerrors");
    EXPECT_EQ(list->item(5, 1)->text(), "Detected LED short-circuit condition");
    EXPECT_EQ(list->item(4, 1)->text(), "In normal operation and no error");
    EXPECT_EQ(p->registers()[0x0A], 0x80);
    EXPECT_EQ(p->registers()[0x41], 0x5A);
    // With Auto Write on the PCA9955A panel writes back each slider, spin
    // edit and edit whose value changed; the first two frames are the reads.
    const std::vector<Bytes> w = wire();
    ASSERT_GE(w.size(), 6u);
    // The first block is read from 0x80, register 0 with the increment flag, 40 bytes long.
    EXPECT_EQ(w[0], readFrame(0x80, 40));
    // Register 0x0A differs from its start value, so Auto Write sends it back.
    EXPECT_NE(std::find(w.begin(), w.end(), writeFrame(0x0A, 0x80)), w.end());
    // The second block is read from 0xA8, register 0x28 with the flag, 28 bytes long.
    EXPECT_NE(std::find(w.begin(), w.end(), readFrame(0xA8, 28)), w.end());
    // The error flag reads come last, ending at 0x49, the fourth flag register from 0x46.
    EXPECT_EQ(w.back(), readFrame(0x49, 1));
}

TEST_F(CurrentPanelTest, Pca9956aReadAllSendsOnlyReadsAndAFailedBlockLeavesTheNextOnes) {
    TfrmPCA9956A* p = open56();
    chip->set(0x0A, 0x11);
    chip->set(0x22, 0x22);
    chip->set(0x00, 0xC9);
    adapter->forceNextStatus(stAddressNotAcknowledged);
    click(p->btnReadAll);
    // The first block failed: its controls keep the start values.
    EXPECT_EQ(p->channels[0].slider->value(), 0);
    EXPECT_EQ(p->channels[0].iref->value(), 0x22);
    // Two blocks come first, 34 registers from 0x00 and 29 from 0x22, each read with the 0x80
    // flag. Then comes one read each for 0x41 to 0x46, and no writes even with Auto Write on.
    EXPECT_EQ(wire(),
              (std::vector<Bytes>{readFrame(0x80, 34), readFrame(0xA2, 29), readFrame(0x41, 1),
                                  readFrame(0x42, 1), readFrame(0x43, 1), readFrame(0x44, 1),
                                  readFrame(0x45, 1), readFrame(0x46, 1)}));
    adapter->clearLog();
    click(p->btnReadAll);
    EXPECT_EQ(p->channels[0].hex->text(), "0x11");
    // MODE1 0xC9, read this time, gives this auto-increment text.
    EXPECT_EQ(p->lblAutoIncrement->text(), "Auto-Increment:  Auto-Increment for MODE1 to IREF23");
    EXPECT_EQ(frames().size(), 8u);
    // The earlier failure did not turn Auto Write off.
    EXPECT_TRUE(p->chbAutoWrite->isChecked());
}

TEST_F(CurrentPanelTest, ErrorFlagTextsForEveryField) {
    TfrmPCA9956A* p = open56();
    const char* const texts[] = {
        "In normal operation and no error", "Detected LED short-circuit condition",
        "Detected LED open-circuit condition", "This condition does not exist"};
    for (int led = 0; led < 24; ++led)
        chip->setLedError(led, led % 4);
    adapter->forceNextStatus(stAddressNotAcknowledged); // EFLAG0 fails: LEDs 0-3 keep "-"
    click(p->btnErrorFlags);
    // All six flag registers, four LEDs each, are read even though the first one fails.
    EXPECT_EQ(frames().size(), 6u);
    for (int led = 0; led < 24; ++led) {
        // Each list holds twelve LEDs, so LED 13 is row 1 of the second list.
        QTableWidget* list = p->errorLists[size_t(led / 12)];
        EXPECT_EQ(list->item(led % 12, 0)->text(), QStringLiteral("LED%1").arg(led));
        EXPECT_EQ(list->item(led % 12, 1)->text(), led < 4 ? "-" : texts[led % 4]) << led;
    }
    EXPECT_EQ(p->errorLists[1]->objectName(), "lstLEDerrors1");
}

TEST_F(CurrentPanelTest, ReadMode2ShowsTheStatusBitsAndSendsNothing) {
    TfrmPCA9955A* p = open55();
    chip->setLedError(0, 2);
    chip->setOverTemperature(true);
    click(p->btnReadMode2);
    EXPECT_EQ(wire(), std::vector<Bytes>{readFrame(0x01, 1)});
    EXPECT_TRUE(p->chbOverTemp->isChecked());
    EXPECT_EQ(caption(p->chbOverTemp), "Over Temperature");
    EXPECT_TRUE(p->chbError->isChecked());
    EXPECT_EQ(caption(p->chbError), "<FONT color=\"#FF0000\">Error at LED outputs</FONT>");
    // This title is "Mode2", without the space used in the other titles.
    EXPECT_EQ(p->grbMode2->title(), "Mode2 = 0xC1");
    // The image keeps MODE2 at 0x01; the status bits that were read do not enter it.
    EXPECT_EQ(p->registers()[1], 0x01);
}

// The error box shows a state and takes no click: it is drawn disabled, its
// caption in the colour its text names, dimmed, or, where the caption names
// none, in the disabled colour of any caption, whatever it showed before.
class CurrentPanelLookTest : public CurrentPanelTest {
    // Held for the whole test, so every drawing below uses it.
    drawn_look::SlateStyle style_; // as the program starts
};

TEST_F(CurrentPanelLookTest, Pca9955aErrorBoxIsDrawnInTheColourOfEachCaption) {
    TfrmPCA9955A* p = open55();
    // The disabled text colour that plain captions are compared with.
    const QColor plain = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    const struct {
        const char* step;
        std::function<void()> act;
        const char* caption;
        QColor colour; // invalid: a plain caption
    } steps[] = {
        {"at start", [] {}, "No error at LED outputs", QColor(0x00, 0x80, 0x40)},
        {"Read All", [p] { click(p->btnReadAll); }, "No error", {}},
        {"Read, an error",
         [this, p] {
             chip->setLedError(3, 2);
             click(p->btnReadMode2);
         },
         "Error at LED outputs", QColor(0xFF, 0x00, 0x00)},
        {"Read All, an error", [p] { click(p->btnReadAll); }, "Open/short detected", {}},
        {"Read, no error",
         [this, p] {
             chip->setLedError(3, 0);
             click(p->btnReadMode2);
         },
         "No error at LED outputs", QColor(0x00, 0x80, 0x40)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        QCheckBox* box = p->chbError;
        // The box must be shown and disabled at every step.
        ASSERT_TRUE(box->isVisible());
        ASSERT_FALSE(box->isEnabled());
        EXPECT_EQ(box->text(), s.caption);
        const QRect area = drawn_look::captionArea(box);
        const QImage drawn = drawn_look::drawnIn(p, box);
        // The panel is drawn, and the ink is the colour in the caption area that stands apart from
        // the area's background.
        const QRgb inked = drawn_look::ink(drawn, area, drawn_look::fieldOf(drawn, area));
        const std::string shown = drawn_look::rgb(inked);
        if (!s.colour.isValid()) {
            // A plain caption must be within 40 of the disabled colour.
            EXPECT_LT(drawn_look::distance(inked, plain.rgb()), 40) << "caption drawn " << shown;
            continue;
        }
        // A coloured caption must keep its hue within 20, yet be more than 60 from the full colour
        // (so it is drawn dimmed) and more than 60 from a plain caption.
        EXPECT_LE(drawn_look::hueApart(inked, s.colour.rgb()), 20) << "caption drawn " << shown;
        EXPECT_GT(drawn_look::distance(inked, s.colour.rgb()), 60)
            << "caption drawn " << shown << " as if enabled";
        EXPECT_GT(drawn_look::distance(inked, plain.rgb()), 60)
            << "caption drawn " << shown << " as a plain one";
    }
}

TEST_F(CurrentPanelTest, Pca9955aReadMode2LoadsEachModeBoxWithoutAClickOrAWrite) {
    TfrmPCA9955A* p = open55();
    // Each bit set alone and together, then cleared again.
    for (const uint8_t mode2 : {0x04, 0x08, 0x20, 0x2C, 0x00}) {
        SCOPED_TRACE(mode2);
        chip->set(0x01, mode2);
        adapter->clearLog();
        click(p->btnReadMode2);
        // Only the read goes out: loading the boxes must not write anything.
        EXPECT_EQ(wire(), std::vector<Bytes>{readFrame(0x01, 1)});
        EXPECT_EQ(p->grbMode2->title(), QString::asprintf("Mode2 = 0x%02X", mode2));
        // The bits checked are 0x04 for EXP_EN, 0x08 for OCH and 0x20 for group control; 0x2C sets
        // all three.
        const bool exp = mode2 & 0x04, och = mode2 & 0x08, group = mode2 & 0x20;
        EXPECT_EQ(p->chbEXP_EN->isChecked(), exp);
        EXPECT_EQ(caption(p->chbEXP_EN),
                  exp ? "Exponential gradation adjustment" : "Linear gradation adjustment");
        EXPECT_EQ(p->chbOCH->isChecked(), och);
        EXPECT_EQ(caption(p->chbOCH), och ? "Outputs change on ACK" : "Outputs change on STOP");
        EXPECT_EQ(p->chbGroupControl->isChecked(), group);
        EXPECT_EQ(caption(p->chbGroupControl),
                  group ? "Group control = blinking" : "Group control = dimming");
        // The image keeps 0x01 whatever was read.
        EXPECT_EQ(p->registers()[1], 0x01);
    }
}

TEST_F(CurrentPanelTest, ClrerrIsAOneShotThatNeverStaysInTheImage) {
    TfrmPCA9955A* p = open55();
    chip->setLedError(3, 1);
    click(p->chbAutoWrite);
    // With Auto Write off, CLRERR sends nothing.
    click(p->btnCLRERR);
    EXPECT_TRUE(frames().empty());
    click(p->chbAutoWrite);
    adapter->forceNextStatus(stAddressNotAcknowledged);
    click(p->btnCLRERR);
    // The forced failure makes the first write fail, yet Auto Write stays on.
    EXPECT_TRUE(p->chbAutoWrite->isChecked()); // a failure leaves Auto Write on
    click(p->btnCLRERR);
    // Both attempts write MODE2 0x01 with 0x10 added.
    EXPECT_EQ(wire(), (std::vector<Bytes>{writeFrame(0x01, 0x11), writeFrame(0x01, 0x11)}));
    // Only the second write reached the chip, so there is one clear, and LED 3's error in EFLAG0
    // at 0x46 is gone.
    EXPECT_EQ(chip->clears(), 1);
    EXPECT_EQ(chip->value(0x46), 0x00);
    // The image never keeps the 0x10 bit.
    EXPECT_EQ(p->registers()[1], 0x01);
}

// ---- Gradation

TEST_F(CurrentPanelTest, GradationControlsEncodeTheirBitFields) {
    TfrmPCA9955A* p = open55();
    showPage(p, "Gradation Control");
    // Hold ON "2.00" of group 1 with HOLD_CNTL_GRP1 at 0xC3 gives 0xEB.
    tick(find<QWidget>(p, "chbHOLD_CNTL_GRP1_bit7"));
    // Both hold enables are set, so HOLD_CNTL_GRP1 at 0x2E becomes 0xC0.
    tick(find<QWidget>(p, "chbHOLD_CNTL_GRP1_bit6"));
    // Hold OFF item 3 fills bits 0-2, giving 0xC3.
    choose(find<QComboBox>(p, "cmbHOLD_CNTL_GRP1_HOLD_OFF"), 3);
    EXPECT_EQ(chip->stored(0x2E), 0xC3);
    // Hold ON item 5 goes into bits 3-5: 0xC3 | 5 << 3 = 0xEB.
    choose(find<QComboBox>(p, "cmbHOLD_CNTL_GRP1_HOLD_ON"), 5);
    EXPECT_EQ(frames().back(), writeFrame(0x2E, 0xEB));
    EXPECT_EQ(caption(find<QWidget>(p, "chbHOLD_CNTL_GRP1_bit7")), "Hold ON enable");
    // Ramp rate 63 with both ramps enabled gives 0xFF.
    tick(find<QWidget>(p, "chbReg34_bit7"));
    tick(find<QWidget>(p, "chbReg34_bit6"));
    // Both ramps give 0xC0, and rate 63 in bits 0-5 makes 0xFF, written to group 3's ramp register
    // at 0x34.
    find<QSpinBox>(p, "spnReg34_RampRate")->setValue(63);
    EXPECT_EQ(frames().back(), writeFrame(0x34, 0xFF));
    EXPECT_EQ(caption(find<QWidget>(p, "chbReg34_bit6")), "Ramp-down enable");
    // The cycle time is bit 6 and keeps the factor.
    find<QSpinBox>(p, "spnSTEP_TIME_GRP2")->setValue(5);
    // Factor 5 fills bits 0-5 and cycle item 1 adds bit 6, giving 0x45; item 0 clears bit 6 again,
    // giving 0x05.
    choose(find<QComboBox>(p, "cmbSTEP_TIME_GRP2"), 1);
    EXPECT_EQ(frames().back(), writeFrame(0x31, 0x45));
    choose(find<QComboBox>(p, "cmbSTEP_TIME_GRP2"), 0);
    EXPECT_EQ(frames().back(), writeFrame(0x31, 0x05));
    // LED 5 to group 3 while GRAD_GRP_SEL1 holds 0x55.
    choose(find<QComboBox>(p, "cmbGRAD_GRP_SEL1_LED5"), 3);
    // LED 5 is bits 2-3 of GRAD_GRP_SEL1. 0x55 with those bits cleared is 0x51, and putting 3
    // there gives 0x5D.
    EXPECT_EQ(frames().back(), writeFrame(0x3B, 0x5D));
    // GRAD_CNTL: the box's bit and caption.
    QWidget* ss2 = find<QWidget>(p, "chbGRAD_CNTL_SS2");
    EXPECT_EQ(caption(ss2), "Single shot operation for group 2");
    tick(ss2);
    // SS2 is bit 4 of GRAD_CNTL at 0x3E.
    EXPECT_EQ(frames().back(), writeFrame(0x3E, 0x10));
    EXPECT_EQ(caption(ss2), "Continuous operation for group 2");
    find<QSpinBox>(p, "spnIREF_GRP3")->setValue(0xA0);
    find<QSpinBox>(p, "spnGRAD_MODE_SEL1")->setValue(0x0F);
    // IREF_GRP3 at 0x37 and GRAD_MODE_SEL1 at 0x39 were written.
    EXPECT_EQ(chip->stored(0x37), 0xA0);
    EXPECT_EQ(chip->stored(0x39), 0x0F);
    EXPECT_EQ(p->registers()[0x2E], 0xEB);
    // A failed write from this page leaves Auto Write on.
    adapter->forceNextStatus(stAddressNotAcknowledged);
    find<QSpinBox>(p, "spnReg28_RampRate")->setValue(1);
    // A failed write from this page keeps Auto Write on, and the image still takes the value.
    EXPECT_TRUE(p->chbAutoWrite->isChecked());
    EXPECT_EQ(p->registers()[0x28], 0x01);
}

TEST_F(CurrentPanelTest, GradationFieldArithmetic) {
    // Each tuple holds a byte, a field shift, a width, a value, and the byte with that field
    // replaced. The last one clears bits 0-2 of 0xFF, giving 0xF8.
    const std::tuple<uint8_t, int, int, int, uint8_t> cases[] = {
        {0xC3, 3, 3, 5, 0xEB}, {0xC0, 0, 6, 63, 0xFF}, {0x55, 2, 2, 3, 0x5D},
        {0x05, 6, 1, 1, 0x45}, {0xFF, 0, 3, 0, 0xF8},
    };
    for (const auto& [byte, shift, width, value, expected] : cases) {
        EXPECT_EQ(cc::withField(byte, shift, width, value), expected);
        // fieldOf must read back the value withField put in.
        EXPECT_EQ(cc::fieldOf(expected, shift, width), value);
    }
}

// ---- Export

TEST_F(CurrentPanelTest, ExportWritesTheRecordByteForByteAndReplacesAnOldFile) {
    QTemporaryDir dir;
    TfrmPCA9956A* p = open56();
    EXPECT_EQ(p->findChild<QAction*>("mnuExport")->text(), "Export Register Data");
    EXPECT_EQ(p->findChild<QMenu*>("mnuFile")->actions().first()->objectName(), "mnuExport");
    const QString path = dir.filePath("regs.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // An existing 4000-byte file at the path shows whether the export replaced it.
        old.write(QByteArray(4000, 'x'));
    }
    // Cancelling leaves the old file untouched.
    responder.queueFileCancel();
    p->findChild<QAction*>("mnuExport")->trigger();
    EXPECT_EQ(QFileInfo(path).size(), 4000);
    // The next file dialog answers with this path.
    responder.queueFile(path);
    p->findChild<QAction*>("mnuExport")->trigger();
    // The record starts with this header line, and every line ends in CR LF.
    QByteArray expected = "PCA9926 Data File\r\n";
    auto line = [&](int i, int v) {
        expected += QStringLiteral("Register[0x%1] = 0x%2\r\n")
                        .arg(widgets::hex2(uint8_t(i)), widgets::hex2(uint8_t(v)))
                        .toLatin1();
    };
    // Registers 0x00 to 0x26 of the start state follow, one line each.
    line(0, 0x89);
    line(1, 0x05);
    for (int i = 0x02; i <= 0x19; ++i)
        line(i, 0x00);
    line(0x1A, 0xFF);
    line(0x1B, 0x00);
    line(0x1C, 0x00);
    for (int i = 0x1D; i <= 0x22; ++i)
        line(i, 0xAA);
    for (int i = 0x23; i <= 0x25; ++i)
        line(i, 0xEE);
    line(0x26, 0xE0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    file.close();
    // The file dialog must offer text files, default to .txt and ask before replacing a file.
    const auto dialog = responder.fileDialogs().back().setup;
    EXPECT_EQ(dialog.filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(dialog.defaultExt, "txt");
    EXPECT_TRUE(dialog.askBeforeReplace);

    // The record comes from the controls.
    p->channels[23].slider->setSliderPosition(0x7F);
    tick(p->chbOCH);
    showPage(p, "LEDOUT");
    choose(p->ledCombos[23], 1);
    responder.queueFile(path);
    p->findChild<QAction*>("mnuExport")->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines[2], "Register[0x01] = 0x0D\r");
    // The record holds channel 23's PWM at 0x19 and LED 23's mode at 0x22. Item 1 sets bits 6-7 to
    // 01, so 0xAA becomes 0x6A.
    EXPECT_EQ(lines[0x19 + 1], "Register[0x19] = 0x7F\r");
    EXPECT_EQ(lines[0x22 + 1], "Register[0x22] = 0x6A\r");
    // The export itself sends nothing.
    EXPECT_TRUE(frames().size() == 3u); // the three control changes, nothing from the export
}

TEST_F(CurrentPanelTest, Pca9955aHasNoExport) {
    TfrmPCA9955A* p = open55();
    // The 16-channel panel has no Export item but still has Close All.
    EXPECT_EQ(p->findChild<QAction*>("mnuExport"), nullptr);
    EXPECT_NE(p->findChild<QAction*>("mnuCloseAll"), nullptr);
}

} // namespace

namespace {

TEST(CurrentDriverLogic, TextsFromIntegers) {
    EXPECT_EQ(cc::periodText(0), "0.07 sec");
    // The optional argument sets the decimal separator.
    EXPECT_EQ(cc::periodText(255, QLatin1Char(',')), "16,78 sec");
    EXPECT_EQ(cc::periodText(14), "0.98 sec");
    EXPECT_EQ(cc::offsetText(8), QString::fromUtf8("1.000 µseconds"));
    EXPECT_EQ(cc::offsetText(15), QString::fromUtf8("1.875 µseconds"));
    EXPECT_EQ(cc::offsetText(1, QLatin1Char(',')), QString::fromUtf8("0,125 µseconds"));
    EXPECT_EQ(cc::errorFlagText(3), "This condition does not exist");
}

TEST(CurrentDriverLogic, RegisterMapsOfBothChips) {
    const cc::CurrentMap a{.channels = 16, .gradation = 23};
    const cc::CurrentMap b{.channels = 24};
    // Register positions each map derives from its channel and gradation counts; count() is the
    // image size.
    EXPECT_EQ((std::vector<int>{a.grppwm(), a.grpfreq(), a.pwm(0), a.iref(0), a.offset(),
                                a.subaddress(0), a.pwmall(), a.irefall(), a.eflag(0), a.count()}),
              (std::vector<int>{0x06, 0x07, 0x08, 0x18, 0x3F, 0x40, 0x44, 0x45, 0x46, 0x4A}));
    EXPECT_EQ((std::vector<int>{b.grppwm(), b.grpfreq(), b.pwm(0), b.iref(0), b.offset(),
                                b.subaddress(0), b.pwmall(), b.irefall(), b.eflag(0), b.count()}),
              (std::vector<int>{0x08, 0x09, 0x0A, 0x22, 0x3A, 0x3B, 0x3F, 0x40, 0x41, 0x47}));
}

} // namespace

namespace {

TEST_F(CurrentPanelTest, Pca9955aReadAllLoadsTheGradationPageAndExpEn) {
    TfrmPCA9955A* p = open55();
    struct Group {
        uint8_t ramp, step, hold, iref;
        bool up, down;
        int rate, cycle, factor;
        bool holdOn, holdOff;
        const char *onTime, *offTime;
    };
    // Worked rows: ramp 0x85 has bit 7 for ramp-up and rate 5; step 0x41 has bit 6 for cycle 1 and
    // factor 1. Hold 0xA3 has bit 7, an ON field of 4 ("1.00") and an OFF field of 3 ("0.75").
    const Group groups[4] = {
        {0x85, 0x41, 0xA3, 0x11, true, false, 5, 1, 1, true, false, "1.00", "0.75"},
        {0x7F, 0x3F, 0x47, 0x22, false, true, 63, 0, 63, false, true, "0.00", "6.00"},
        {0xC0, 0x80, 0xFF, 0x33, true, true, 0, 0, 0, true, true, "6.00", "6.00"},
        {0x2A, 0x6A, 0x28, 0xFE, false, false, 42, 1, 42, false, false, "2.00", "0.00"},
    };
    for (int g = 0; g < 4; ++g) {
        // Each group has four registers from 0x28: ramp, step, hold and IREF.
        const auto base = size_t(0x28 + 4 * g);
        chip->set(base, groups[g].ramp);
        chip->set(base + 1, groups[g].step);
        chip->set(base + 2, groups[g].hold);
        chip->set(base + 3, groups[g].iref);
    }
    chip->set(0x38, 0x5A);
    chip->set(0x39, 0xC3);
    chip->set(0x3A, 0xE4); // LEDs 0..3 in groups 0, 1, 2, 3
    chip->set(0x3E, 0x9C); // SS1, GS1, SS2, GS3
    chip->set(0x01, 0x04); // EXP_EN
    click(p->btnReadAll);
    for (int g = 0; g < 4; ++g) {
        const Group& e = groups[g];
        // The register number in upper-case hex, e.g. "2C" for group 1, which is part of the box
        // names.
        const QString reg = QStringLiteral("%1").arg(0x28 + 4 * g, 2, 16).toUpper();
        const QString hold = QStringLiteral("HOLD_CNTL_GRP%1").arg(g);
        QCheckBox* up = find<QCheckBox>(p, "chbReg" + reg + "_bit7");
        QCheckBox* down = find<QCheckBox>(p, "chbReg" + reg + "_bit6");
        EXPECT_EQ(up->isChecked(), e.up) << g;
        EXPECT_EQ(caption(up), e.up ? "Ramp-up enable" : "Ramp-up disable") << g;
        EXPECT_EQ(down->isChecked(), e.down) << g;
        EXPECT_EQ(caption(down), e.down ? "Ramp-down enable" : "Ramp-down disable") << g;
        EXPECT_EQ(find<QSpinBox>(p, "spnReg" + reg + "_RampRate")->value(), e.rate) << g;
        EXPECT_EQ(find<QSpinBox>(p, QStringLiteral("spnSTEP_TIME_GRP%1").arg(g))->value(), e.factor)
            << g;
        EXPECT_EQ(find<QComboBox>(p, QStringLiteral("cmbSTEP_TIME_GRP%1").arg(g))->currentIndex(),
                  e.cycle)
            << g;
        QCheckBox* on = find<QCheckBox>(p, "chb" + hold + "_bit7");
        QCheckBox* off = find<QCheckBox>(p, "chb" + hold + "_bit6");
        EXPECT_EQ(on->isChecked(), e.holdOn) << g;
        EXPECT_EQ(caption(on), e.holdOn ? "Hold ON enable" : "Hold ON disable") << g;
        EXPECT_EQ(off->isChecked(), e.holdOff) << g;
        EXPECT_EQ(caption(off), e.holdOff ? "Hold OFF enable" : "Hold OFF disable") << g;
        EXPECT_EQ(find<QComboBox>(p, "cmb" + hold + "_HOLD_ON")->currentText(), e.onTime) << g;
        EXPECT_EQ(find<QComboBox>(p, "cmb" + hold + "_HOLD_OFF")->currentText(), e.offTime) << g;
        EXPECT_EQ(find<QSpinBox>(p, QStringLiteral("spnIREF_GRP%1").arg(g))->value(), e.iref) << g;
    }
    EXPECT_EQ(find<QSpinBox>(p, "spnGRAD_MODE_SEL0")->value(), 0x5A);
    EXPECT_EQ(find<QSpinBox>(p, "spnGRAD_MODE_SEL1")->value(), 0xC3);
    // GRAD_GRP_SEL0 at 0xE4 puts LED n in group n.
    for (int led = 0; led < 4; ++led)
        EXPECT_EQ(
            find<QComboBox>(p, QStringLiteral("cmbGRAD_GRP_SEL0_LED%1").arg(led))->currentIndex(),
            led);
    // 0x9C sets SS1, GS1, SS2 and GS3, as these arrays expect.
    const bool ss[4] = {false, true, true, false}, gs[4] = {false, true, false, true};
    for (int g = 0; g < 4; ++g) {
        QCheckBox* s = find<QCheckBox>(p, QStringLiteral("chbGRAD_CNTL_SS%1").arg(g));
        QCheckBox* start = find<QCheckBox>(p, QStringLiteral("chbGRAD_CNTL_GS%1").arg(g));
        EXPECT_EQ(s->isChecked(), ss[g]) << g;
        EXPECT_EQ(start->isChecked(), gs[g]) << g;
        EXPECT_EQ(caption(start),
                  gs[g] ? QStringLiteral("Gradation start for group %1").arg(g)
                        : QStringLiteral("Gradation stop or done for group %1").arg(g))
            << g;
    }
    EXPECT_TRUE(p->chbEXP_EN->isChecked());
    EXPECT_EQ(caption(p->chbEXP_EN), "Exponential gradation adjustment");
    // Clearing EXP_EN and reading again must untick the box.
    chip->set(0x01, 0x00);
    click(p->btnReadAll);
    EXPECT_FALSE(p->chbEXP_EN->isChecked());
    EXPECT_EQ(caption(p->chbEXP_EN), "Linear gradation adjustment");
}

TEST_F(CurrentPanelTest, Pca9955aOffsetAboveTheSpinRangeIsShownAndNotChanged) {
    TfrmPCA9955A* p = open55();
    // 0x1F is above the offset spin box's maximum of 15.
    chip->set(0x3F, 0x1F);
    click(p->btnReadAll);
    EXPECT_EQ(p->spnOffset->value(), 0x1F);
    EXPECT_EQ(chip->stored(0x3F), 0x1F);
    const std::vector<Bytes> w = wire();
    // The panel shows the value as read, and no write of 0x0F follows.
    EXPECT_EQ(std::find(w.begin(), w.end(), writeFrame(0x3F, 0x0F)), w.end());
    EXPECT_EQ(p->registers()[0x3F], 0x1F);
}

} // namespace
