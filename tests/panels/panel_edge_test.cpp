// The Device-menu handlers and the life cycle of the panels, and the cases of
// single panels that the shared table does not cover.

#include "tests/panels/panel_fixture.h"

#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "i2c/panels/io/pca9556.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/support/menu_bar_probe.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

namespace {

// Copies a span from the regio frame builders into a vector, so it can be compared with an entry
// of frames().
std::vector<uint8_t> bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

using PanelEdgeTest = PanelFixture;

// The panel is already open at index 0 (0x40). The PCA9539 item reuses it: frmPCA9555 keeps the
// same pointer, there is still one child, and the list moves to index 8, "0xE8".
TEST_F(PanelEdgeTest, Pca9539OnTheOpenPanelSelectsE8WithoutASecondPanel) {
    clickMenu("mnuPCA9555");
    TfrmPCA9555* first = frmPCA9555;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cmbAddress->currentIndex(), 0);
    EXPECT_EQ(PCA9555Address, 0x40);

    auto chip = attach(emu::makePca9555(), 0xE8);
    // The pin values 0x12 and 0x34 are what the single Input read must put into the two register
    // edits.
    chip->setPortPins(0, 0x12);
    chip->setPortPins(1, 0x34);
    chip->set(6, 0x00); // all outputs: the inputs show the output register
    chip->set(7, 0xFF);
    chip->set(2, 0x12);
    clickMenu("mnuPCA9539");
    EXPECT_EQ(frmPCA9555, first);
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(first->cmbAddress->currentIndex(), 8);
    EXPECT_EQ(first->cmbAddress->currentText(), "0xE8");
    EXPECT_EQ(PCA9555Address, 0xE8);

    adapter->clearLog();
    click(first->btnInputRead);
    // One read frame brings both input bytes.
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0],
              (std::vector<uint8_t>{0x01, 0x40, 0x00, 0x01, 0x00, 0x02, 0xE8, 0xE9, 0x00}));
    EXPECT_EQ(first->edtRegister0->text(), "12");
    EXPECT_EQ(first->edtRegister1->text(), "34");

    // The PCA9535 item, on the same panel, goes back to index 0 and 0x40, still without opening a
    // second child.
    clickMenu("mnuPCA9535");
    EXPECT_EQ(first->cmbAddress->currentIndex(), 0);
    EXPECT_EQ(PCA9555Address, 0x40);
    EXPECT_EQ(childCount(), 1);
}

TEST_F(PanelEdgeTest, Pca9538SelectsE0AndTheNextReadGoesThere) {
    // The chip is on the bus before the panel opens. The register-3 button's frame carries 0xE0
    // and 0xE1 and ends in 0x03.
    attach(emu::makePca9554(), 0xE0);
    clickMenu("mnuPCA9538");
    ASSERT_NE(frmPCA9554, nullptr);
    EXPECT_EQ(frmPCA9554->cmbAddress->currentText(), "0xE0");
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9554, "btnReg3Read"));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0],
              (std::vector<uint8_t>{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xE0, 0xE1, 0x03}));
}

TEST_F(PanelEdgeTest, ChoosingAnotherChipKeepsTheRows) {
    // Moving from PCA9554A to PCA9554 changes only the address, 0x70 to 0x40. The polarity typed
    // with Auto on stays "A5", so the form is not rebuilt.
    clickMenu("mnuPCA9554A");
    EXPECT_EQ(frmPCA9554->cmbAddress->currentText(), "0x70");
    EXPECT_EQ(PCA9554Address, 0x70);
    click(frmPCA9554->chbAuto);
    typeInto(frmPCA9554->edtPolarity, QStringLiteral("A5"));
    clickMenu("mnuPCA9554");
    EXPECT_EQ(frmPCA9554->cmbAddress->currentText(), "0x40");
    EXPECT_EQ(PCA9554Address, 0x40);
    EXPECT_EQ(frmPCA9554->edtPolarity->text(), "A5");
}

TEST_F(PanelEdgeTest, AnAddressPickedFromTheListGoesIntoEveryFrame) {
    attach(emu::makePca9554(), 0x7E);
    clickMenu("mnuPCA9554");
    // Index 15 is 0x7E, and the chip sits at that address, so every read and write gets an answer.
    pick(frmPCA9554->cmbAddress, 15);
    EXPECT_EQ(frmPCA9554->cmbAddress->currentText(), "0x7E");
    EXPECT_EQ(PCA9554Address, 0x7E);
    adapter->clearLog();
    click(frmPCA9554->btnReadAll);
    click(frmPCA9554->btnWriteAll);
    // Read All and Write All together log seven frames. Frames whose second byte is 0x40 carry the
    // address at indexes 6 and 7 (0x7E, 0x7F); every other frame carries it at index 4.
    ASSERT_EQ(frames().size(), 7u);
    for (const auto& f : frames()) {
        if (f[1] == 0x40) {
            EXPECT_EQ(f[6], 0x7E);
            EXPECT_EQ(f[7], 0x7F);
        } else {
            EXPECT_EQ(f[4], 0x7E);
        }
    }
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(PanelEdgeTest, Pca9537FramesCarry92And93) {
    // The PCA9537 item opens the PCA9536 form with its address label showing 0x92.
    auto chip = attach(emu::makePca9536(), 0x92);
    clickMenu("mnuPCA9537");
    ASSERT_NE(frmPCA9536, nullptr);
    EXPECT_EQ(frmPCA9536->lblAddress->text(), "0x92");
    adapter->clearLog();
    click(frmPCA9536->btnReadAll);
    typeInto(frmPCA9536->edtConfig, QStringLiteral("0E"));
    // Read All sends four single-register reads, for registers 0 to 3. Typing "0E" into the
    // configuration edit sends one write to register 3, five frames in all.
    ASSERT_EQ(frames().size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frames()[i], bytes(regio::readFrame(0x92, static_cast<uint8_t>(i), 1)));
    EXPECT_EQ(frames()[4], bytes(regio::writeByteFrame(0x92, 3, 0x0E)));
    EXPECT_EQ(chip->stored(3), 0x0E);
}

TEST_F(PanelEdgeTest, Pca9536BitThreeClickClearsOnlyThatBit) {
    auto chip = attach(emu::makePca9536(), 0x82);
    clickMenu("mnuPCA9536");
    // With the output at 0x0F, clicking bit 3 clears 0x08, which leaves 0x07 and sends one write
    // to register 1.
    typeInto(frmPCA9536->edtOutput, QStringLiteral("0F"));
    adapter->clearLog();
    auto* bit3 = child<widgets::BitCheckBox>(frmPCA9536, "chbReg13");
    ASSERT_NE(bit3, nullptr);
    click(bit3);
    EXPECT_EQ(frmPCA9536->edtOutput->text(), "07");
    EXPECT_EQ(bit3->text(), "Low");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(0x82, 1, 0x07)));
    EXPECT_EQ(chip->stored(1), 0x07);
}

TEST_F(PanelEdgeTest, Pca9556StartsAt30WithTheInputsUndefined) {
    auto chip = attach(emu::makePca9556(), 0x30);
    // Until the first read, the input edit shows "XX" and bit 7's box is grayed and reads
    // "Undefined".
    chip->setPortPins(0, 0x5A);
    clickMenu("mnuPCA9557");
    ASSERT_NE(frmPCA9556, nullptr);
    EXPECT_EQ(frmPCA9556->cmbAddress->currentText(), "0x30");
    EXPECT_EQ(PCA9556Address, 0x30);
    EXPECT_EQ(frmPCA9556->edtRead->text(), "XX");
    auto* in7 = child<widgets::BitCheckBox>(frmPCA9556, "chbReg07");
    ASSERT_NE(in7, nullptr);
    EXPECT_TRUE(in7->grayed());
    EXPECT_EQ(in7->text(), "Undefined");

    adapter->clearLog();
    click(child<QPushButton>(frmPCA9556, "btnReg0Read"));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::readFrame(0x30, 0, 1)));
    // The expected texts come from inputValue(0): hex2 of it for the edit, and its bit 7 for the
    // box, which reads High when 0x80 is set.
    const uint8_t value = chip->inputValue(0);
    EXPECT_EQ(frmPCA9556->edtRead->text(), widgets::hex2(value));
    EXPECT_FALSE(in7->grayed());
    EXPECT_EQ(in7->text(), (value & 0x80) ? "High" : "Low");
}

TEST_F(PanelEdgeTest, Pca9556ReadAllAfterAnEarlierFailureReadsAllFour) {
    attach(emu::makePca9556(), 0x30);
    clickMenu("mnuPCA9556");
    // The forced status 1 makes the single-register read fail and sets PCA9556ReadFailed to 1.
    // Read All still sends all four frames and ends with status 0.
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmPCA9556, "btnReg1Read"));
    EXPECT_EQ(PCA9556ReadFailed, 1);
    adapter->clearLog();
    click(frmPCA9556->btnReadAll);
    EXPECT_EQ(frames().size(), 4u);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(PanelEdgeTest, Pca9555PairWritesAndReads) {
    auto chip = attach(emu::makePca9555(), 0x40);
    clickMenu("mnuPCA9555");
    TfrmPCA9555* f = frmPCA9555;
    // With Auto Write on, typing the polarities sends the pair later as a single frame. It carries
    // 0x0F and 0xF0 for registers 4 and 5, and register 2 stays at 0xFF.
    click(f->chbAutoWrite);
    typeInto(f->edtPolarity0, QStringLiteral("0F"));
    typeInto(f->edtPolarity1, QStringLiteral("F0"));
    adapter->clearLog();
    click(f->btnWrite45);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x03, 0x40, 0x04, 0x0F, 0xF0}));
    EXPECT_EQ(chip->stored(4), 0x0F);
    EXPECT_EQ(chip->stored(5), 0xF0);
    EXPECT_EQ(chip->stored(2), 0xFF);

    // Read Reg 2/3 with Auto Write on and new values: each register written back.
    click(f->chbAutoWrite);
    chip->set(2, 0x12);
    chip->set(3, 0x34);
    adapter->clearLog();
    // The order is fixed: first one two-byte read of registers 2 and 3, then two single-byte
    // writes, register 2 before register 3.
    click(f->btnRead23);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[0], bytes(regio::readFrame(0x40, 2, 2)));
    EXPECT_EQ(frames()[1], bytes(regio::writeByteFrame(0x40, 2, 0x12)));
    EXPECT_EQ(frames()[2], bytes(regio::writeByteFrame(0x40, 3, 0x34)));
    EXPECT_EQ(f->edtRegister2->text(), "12");
    EXPECT_EQ(f->edtRegister3->text(), "34");
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(PanelEdgeTest, Pca9555SecondDigitWritesTheConfigurationOnce) {
    auto chip = attach(emu::makePca9555(), 0x40);
    clickMenu("mnuPCA9555");
    adapter->clearLog();
    // The digit "8" alone sends nothing. The second digit completes 0x81 and sends one write to
    // register 7. Bit 7 is set and shows Input; bit 6 is clear and shows Output.
    typeInto(frmPCA9555->edtConfig1, QStringLiteral("8"));
    EXPECT_TRUE(frames().empty());
    QTest::keyClicks(frmPCA9555->edtConfig1, QStringLiteral("1"));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(0x40, 7, 0x81)));
    EXPECT_EQ(chip->stored(7), 0x81);
    EXPECT_EQ(child<widgets::BitCheckBox>(frmPCA9555, "chb77")->text(), "Input");
    EXPECT_EQ(child<widgets::BitCheckBox>(frmPCA9555, "chb76")->text(), "Output");
}

TEST_F(PanelEdgeTest, LeavingAnEditCompletesItsValue) {
    auto chip = attach(emu::makePca9554(), 0x40);
    clickMenu("mnuPCA9554");
    adapter->clearLog();
    // A lone "7" sends nothing. Leaving the edit with Tab pads it to "07" and sends one write. An
    // edit emptied with Backspace becomes "00" when left.
    typeInto(frmPCA9554->edtOutput, QStringLiteral("7"));
    EXPECT_TRUE(frames().empty());
    leave(frmPCA9554->edtOutput);
    EXPECT_EQ(frmPCA9554->edtOutput->text(), "07");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(chip->stored(1), 0x07);

    typeInto(frmPCA9554->edtPolarity, QStringLiteral("3"));
    QTest::keyClick(frmPCA9554->edtPolarity, Qt::Key_Backspace);
    EXPECT_EQ(frmPCA9554->edtPolarity->text(), "");
    leave(frmPCA9554->edtPolarity);
    EXPECT_EQ(frmPCA9554->edtPolarity->text(), "00");
}

TEST_F(PanelEdgeTest, TheKeyFilterLetsOnlyHexDigitsThrough) {
    clickMenu("mnuPCA9554");
    click(frmPCA9554->chbAuto);
    // Of "g -Z3xc", only 3 and c get through, and c is shown uppercase, which gives "3C".
    typeInto(frmPCA9554->edtOutput, QStringLiteral("g -Z3xc"));
    EXPECT_EQ(frmPCA9554->edtOutput->text(), "3C");
}

TEST_F(PanelEdgeTest, AClickWhileTheHandlerRunsIsNotActedOn) {
    attach(emu::makePca9554(), 0x40);
    clickMenu("mnuPCA9554");
    auto* read = child<QPushButton>(frmPCA9554, "btnReg1Read");
    // The missing reply brings up the link's message; the user clicks Read again
    // while it is open.
    responder.queueAnswer(ui::Answer::Ok, [read] { read->click(); });
    adapter->clearLog();
    adapter->dropNextReply();
    read->click();
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(responder.unusedAnswers(), 0);
    // Attached again afterwards.
    read->click();
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(PanelEdgeTest, WriteAllWithNoAdapterStopsAtTheFirstFrame) {
    clickMenu("mnuPCA9554");
    // With no adapter, Write All brings up exactly one message, so it stops after the first failed
    // frame instead of reporting every frame.
    unplugAdapter(adapter);
    responder.clear();
    click(frmPCA9554->btnWriteAll);
    EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
    EXPECT_EQ(shownStatus(), statusText(170));
}

TEST_F(PanelEdgeTest, ItemsWithoutHandlersDoNothing) {
    for (const char* name :
         {"mnuPCA9500", "mnuPCA9501", "mnuGPIO", "mnuSlaveDevice", "I2CMonitor1"}) {
        // None of these items opens a child window, and the window items stay disabled after each
        // one.
        clickMenu(name);
        EXPECT_EQ(childCount(), 0) << name;
        expectWindowItems(false);
    }
}

// Closing one of two panels, by its close box or by the main window's File >
// Close, leaves the Window items on for the other; File > Close on the last
// one switches them off.
TEST_F(PanelEdgeTest, ClosingTheLastPanelSwitchesTheWindowItemsOff) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"its close box", [this] { frmPCA9555->subWindow()->close(); }},
        {"File > Close", [this] { window->mnuClose->trigger(); }}};
    // Each pass ends with no child left, so the disabled check at the top holds again for the
    // second way.
    for (const auto& [way, closeFirst] : ways) {
        SCOPED_TRACE(way);
        expectWindowItems(false);
        clickMenu("mnuPCA9554");
        clickMenu("mnuPCA9555");
        EXPECT_EQ(childCount(), 2);
        expectWindowItems(true);
        ASSERT_NE(frmPCA9555, nullptr);
        // The panel opened last is the active one, so closeFirst closes the PCA9555 panel in both
        // ways.
        ASSERT_EQ(window->mdiArea->activeSubWindow(), frmPCA9555->subWindow());
        // Neither panel has menus of its own: File is the main window's.
        ASSERT_EQ(menu_probe::firstMenu(*window), window->File1);

        closeFirst();
        flushDeletes();
        EXPECT_EQ(frmPCA9555, nullptr);
        EXPECT_EQ(childCount(), 1);
        expectWindowItems(true);

        ASSERT_NE(frmPCA9554, nullptr);
        // The remaining panel is made active first, so that File > Close acts on it.
        window->mdiArea->setActiveSubWindow(frmPCA9554->subWindow());
        window->mnuClose->trigger();
        flushDeletes();
        EXPECT_EQ(frmPCA9554, nullptr);
        EXPECT_EQ(childCount(), 0);
        expectWindowItems(false);
    }
}

TEST_F(PanelEdgeTest, CloseAllClosesEveryPanel) {
    clickMenu("mnuPCA9554");
    clickMenu("mnuPCA9536");
    clickMenu("mnuPCA9556");
    EXPECT_EQ(childCount(), 3);
    // After Close All and the deferred deletions, all three form pointers are null. The next click
    // builds a new form, and its output edit starts at "FF".
    window->mnuCloseAll->trigger();
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(frmPCA9554, nullptr);
    EXPECT_EQ(frmPCA9536, nullptr);
    EXPECT_EQ(frmPCA9556, nullptr);
    expectWindowItems(false);

    // A fresh form from the next click, with the form's defaults again.
    clickMenu("mnuPCA9554");
    ASSERT_NE(frmPCA9554, nullptr);
    EXPECT_EQ(frmPCA9554->edtOutput->text(), "FF");
    expectWindowItems(true);
}

TEST_F(PanelEdgeTest, ComingToTheFrontClearsTheMessage) {
    clickMenu("mnuPCA9554");
    clickMenu("mnuPCA9556");
    // ErrorMessage(1) puts up a status text, and bringing the other child to the front empties it.
    window->ErrorMessage(1);
    ASSERT_FALSE(shownStatus().isEmpty());
    window->mdiArea->setActiveSubWindow(frmPCA9554->subWindow());
    EXPECT_TRUE(shownStatus().isEmpty());
}

} // namespace
