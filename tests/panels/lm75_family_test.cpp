// The LM75A, PCT2075 and PCT2202 panels driven as a user would, against the
// sensor models on the emulated adapter.
#include "tests/panels/sensor_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/memory_sensor/lm75.h"
#include "i2c/panels/memory_sensor/pct2022.h"
#include "i2c/panels/memory_sensor/pct2075.h"
#include "tests/emulator/chips/temp_sensors.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture for the LM75A, PCT2075 and PCT2202 panels. Its one helper types a limit, commits it by
// Enter or by moving focus away, and then checks the edit, the hex text, the write frame and the
// chip model all at once.
class Lm75FamilyTest : public SensorFixture {
  protected:
    // A number typed into a limit edit, then Enter or leaving the edit: what
    // the edit and its hex text show then, in half degrees the count.
    struct TypedLimit {
        const char* typed;
        bool enter;
        const char* shown;
        const char* hex;
        // The limit in half degrees; the register word is this count times 128, which puts it in
        // bits 15..7.
        int count;
    };
    // Types `c` into the PCT2075 panel's limit edit: it shows c.shown, its
    // hex text c.hex, and Auto Write sends the word of c.count to register
    // `reg` at once, and nothing else.
    void expectTypedLimit(const char* edit, const char* hexText, uint8_t reg,
                          const emu::SensorSlave& chip, const TypedLimit& c) {
        SCOPED_TRACE(std::string(edit) + " " + c.typed + (c.enter ? " Enter" : " leave"));
        auto* edt = child<QLineEdit>(frmPCT2075, edit);
        // Clearing the log first makes the frame check below see only what this commit sent.
        adapter->clearLog();
        typeInto(edt, QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(edt, Qt::Key_Return);
        else
            leave(edt);
        EXPECT_EQ(edt->text(), c.shown);
        EXPECT_EQ(text(frmPCT2075, hexText), c.hex);
        // The cast to uint16_t wraps negative counts into the two's-complement word: -20 * 128 =
        // -2560 becomes 0xF600.
        const auto word = static_cast<uint16_t>(c.count * 128);
        // Exactly one frame must appear: a word write to the sensor at 0x50, high byte first.
        EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(
                                0x50, reg, uint8_t(word >> 8), uint8_t(word)))});
        // The chip model must end up holding the same word that the frame carried.
        EXPECT_EQ(chip.value(reg), word);
    }
};

TEST_F(Lm75FamilyTest, Pct2075ReadAllShowsEveryRegisterInOrder) {
    // Register 0 is the temperature, 1 the configuration byte, and 2 and 3 the Thyst and TOS limit
    // words. The chip is preloaded so that Read All has known values to show.
    auto chip = attach(emu::makePct2075(), 0x50);
    chip->set(0, 0x1910);
    chip->set(1, 0x1A);
    chip->set(2, 0xFF80);
    chip->set(3, 0x8000);
    clickMenu("mnuPCT2075");
    ASSERT_NE(frmPCT2075, nullptr);
    EXPECT_EQ(frmPCT2075->windowTitle(), "PCT2075 Fm+ Temperature Sensor with 1°C accuracy ");
    EXPECT_TRUE(frames().empty()); // nothing is read when the panel opens
    click(child<QPushButton>(frmPCT2075, "btnReadAll"));
    // Read All runs in register order. The configuration is a one-byte read and the other three
    // registers are two-byte reads.
    EXPECT_EQ(frames(), (std::vector<Frame>{
                            f(regio::readFrame(0x50, 0, 2)), f(regio::readFrame(0x50, 1, 1)),
                            f(regio::readFrame(0x50, 2, 2)), f(regio::readFrame(0x50, 3, 2))}));
    EXPECT_EQ(text(frmPCT2075, "txtTempHex"), "0x1910");
    // 0x1910 shows as 25.000: the 0x10 in the low byte does not appear in the text.
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "25.000°C");
    EXPECT_EQ(text(frmPCT2075, "txtConfig"), "0x1A");
    // 0x1A is 0x18 | 0x02. In the mask table of EachConfigurationItemComposesTheRegister, that is
    // fault queue index 3 and OS mode index 1, with the shut-down bit clear.
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbOSFault")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbOSMode")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbShutdown")->currentIndex(), 0);
    // 0xFF80 taken as a signed word and shifted right by 7 gives -1 half degree, which is -0.5.
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "-0.5");
    EXPECT_EQ(text(frmPCT2075, "txtThystHex"), "0xFF80");
    EXPECT_EQ(text(frmPCT2075, "edtTOS"), "-128.0");
    // 0x8000 gives -256 half degrees, the lowest count and the value the spin buttons stop at.
    EXPECT_EQ(PCT2075Unit.TOSValue, -256);
    EXPECT_TRUE(frames().size() == 4); // reading wrote nothing back
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(Lm75FamilyTest, ReadAllStopsAtTheFirstFailure) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // The forced status fails the first transfer, which is the temperature read. No further
    // register is tried.
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmPCT2075, "btnReadAll"));
    EXPECT_EQ(frames().size(), 1u);
    // A failed read leaves the placeholder text instead of a stale temperature.
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "XX °C");
    EXPECT_EQ(shownStatus(), statusText(1));
}

TEST_F(Lm75FamilyTest, ShortReplyShowsNoStaleData) {
    auto chip = attach(emu::makePct2075(), 0x50);
    chip->set(0, 0x1910);
    clickMenu("mnuPCT2075");
    // The adapter model shortens the next reply. The panel must then show placeholders and report
    // no hardware, not the bytes it held before.
    adapter->cutNextReply(2);
    click(child<QPushButton>(frmPCT2075, "btnReadTemp"));
    EXPECT_EQ(text(frmPCT2075, "txtTempHex"), "0xXXXX");
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
}

TEST_F(Lm75FamilyTest, TypedLimitsByEnterAndByLeaving) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtThyst");
    // Enter takes the typed number times two, cut toward zero and clamped to -256..255. For
    // example, -10.3 gives -20.6, cut to -20, shown as -10.0. Leaving the edit clamps differently:
    // 200 gives 127.0 (254) and -300 gives -55.0 (-110).
    const TypedLimit cases[] = {
        {"75.3", true, "75.0", "0x4B00", 150},    {"200", true, "127.5", "0x7F80", 255},
        {"-10.3", true, "-10.0", "0xF600", -20},  {"-300", true, "-128.0", "0x8000", -256},
        {"-0.2", true, "0.0", "0x0000", 0},       {"200", false, "127.0", "0x7F00", 254},
        {"-300", false, "-55.0", "0xC900", -110},
    };
    for (const auto& c : cases) {
        expectTypedLimit("edtThyst", "txtThystHex", 2, *chip, c);
        // The panel's image of the limit must follow each commit, not only the chip.
        EXPECT_EQ(PCT2075Unit.ThystValue, c.count) << c.typed;
    }
    // Leaving without typing converts nothing and writes nothing.
    adapter->clearLog();
    leave(edt);
    EXPECT_TRUE(frames().empty());
}

// Leaving a limit edit first rounds the typed number to one decimal, as the
// edit shows it, and converts that: 75.96 is 76.0, where Enter (no such
// rounding) cuts 151.92 half degrees to 151.
TEST_F(Lm75FamilyTest, LeavingALimitRoundsToOneDecimalFirst) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // Both limit edits follow the same commit rule, each writing its own register.
    const struct {
        const char* edit;
        const char* hexText;
        uint8_t reg;
    } edits[] = {{"edtThyst", "txtThystHex", 2}, {"edtTOS", "txtTOSHex", 3}};
    const TypedLimit cases[] = {
        {"75.96", false, "76.0", "0x4C00", 152},   {"-10.46", false, "-10.5", "0xF580", -21},
        {"0.46", false, "0.5", "0x0080", 1},       {"-0.96", false, "-1.0", "0xFF00", -2},
        {"126.96", false, "127.0", "0x7F00", 254}, {"75.96", true, "75.5", "0x4B80", 151},
    };
    for (const auto& e : edits)
        for (const auto& c : cases)
            expectTypedLimit(e.edit, e.hexText, e.reg, *chip, c);
    // After the Enter case the final count of both limits is 151, whatever the earlier cases
    // wrote.
    EXPECT_EQ(PCT2075Unit.ThystValue, 151);
    EXPECT_EQ(PCT2075Unit.TOSValue, 151);
}

// Any key but Enter marks the edit as typed in, also one that leaves its text
// as it was: leaving the edit then converts that text and writes it under Auto
// Write. Enter converts only what was marked, so Enter alone writes nothing,
// and after Enter has written, leaving writes nothing more.
TEST_F(Lm75FamilyTest, AnyKeyButEnterMarksTheEditEvenWhenTheTextStays) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // Auto Write must start checked on this panel, or no key press here could write.
    ASSERT_TRUE(child<QCheckBox>(frmPCT2075, "chbAutoWrite")->isChecked());
    const struct {
        const char* edit;
        const char* shown;
        Frame written;
    } edits[] = {
        {"edtThyst", "75.0", f(regio::writeWordFrame(0x50, 2, 0x4B, 0x00))},
        {"edtTOS", "80.0", f(regio::writeWordFrame(0x50, 3, 0x50, 0x00))},
        {"edtTidle", "100", f(regio::writeByteFrame(0x50, 4, 0x01))},
    };
    // This pins the bytes writeWordFrame builds for the Thyst case, so the frame comparisons below
    // rest on a known layout.
    ASSERT_EQ(edits[0].written, (Frame{0x01, 0x00, 0x00, 0x03, 0x50, 0x02, 0x4B, 0x00}));
    const struct {
        const char* what;
        // Home then Backspace deletes nothing, and the letter X is refused by the edit. Both leave
        // the text unchanged yet still count as typing.
        std::vector<Qt::Key> keys;
        bool writtenByKeys;
        bool writtenOnLeaving;
    } presses[] = {
        {"Backspace at the start", {Qt::Key_Home, Qt::Key_Backspace}, false, true},
        {"a refused letter", {Qt::Key_X}, false, true},
        {"Enter alone", {Qt::Key_Return}, false, false},
        {"Backspace at the start, then Enter",
         {Qt::Key_Home, Qt::Key_Backspace, Qt::Key_Return},
         true,
         false},
    };
    for (const auto& e : edits) {
        auto* edt = child<QLineEdit>(frmPCT2075, e.edit);
        ASSERT_NE(edt, nullptr) << e.edit;
        for (const auto& p : presses) {
            SCOPED_TRACE(std::string(e.edit) + ", " + p.what);
            // The window is made active before focusing, so the edit really holds focus and the
            // later focus change delivers a focus-out to it.
            QApplication::setActiveWindow(edt->window());
            edt->setFocus(Qt::OtherFocusReason);
            adapter->clearLog();
            for (const Qt::Key key : p.keys)
                QTest::keyClick(edt, key);
            // The text stays the default after every press, because each write sends back the
            // value that was already shown.
            EXPECT_EQ(edt->text(), QLatin1String(e.shown));
            EXPECT_EQ(frames(),
                      p.writtenByKeys ? std::vector<Frame>{e.written} : std::vector<Frame>{});
            adapter->clearLog();
            leave(edt);
            // Confirms that leave() really moved focus away; otherwise the expected leaving writes
            // would be checked against nothing.
            EXPECT_NE(QApplication::focusWidget(), edt);
            EXPECT_EQ(frames(),
                      p.writtenOnLeaving ? std::vector<Frame>{e.written} : std::vector<Frame>{});
            EXPECT_EQ(edt->text(), QLatin1String(e.shown));
        }
    }
    // The Thyst chip word ends as the write of 75.0: 150 * 128 = 0x4B00.
    EXPECT_EQ(chip->value(2), 0x4B00);
    // No key sequence may raise a message box.
    EXPECT_EQ(responder.messageTexts(), QStringList{});
}

TEST_F(Lm75FamilyTest, TypedLimitThatIsNoNumberShowsTheConversionError) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtTOS");
    // A lone minus sign cannot be parsed as a number, so Enter reports the conversion error.
    typeInto(edt, QStringLiteral("-"));
    QTest::keyClick(edt, Qt::Key_Return);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(responder.messageTexts()[0], "'-' is not a valid floating point value");
    // 160 half degrees is the panel's starting TOS of 80.0, left untouched by the failed
    // conversion.
    EXPECT_EQ(PCT2075Unit.TOSValue, 160);
    EXPECT_TRUE(PCT2075Unit.TOSEdited); // the next exit or Enter tries again
    EXPECT_TRUE(frames().empty());
}

TEST_F(Lm75FamilyTest, SpinButtonsStepAndStopAtTheEnds) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // Ticking the box turns Auto Write off on this panel, so the steps below change only the
    // display.
    tick(child<QCheckBox>(frmPCT2075, "chbAutoWrite"));
    EXPECT_EQ(child<QCheckBox>(frmPCT2075, "chbAutoWrite")->text(), "Auto Write Off");
    auto* up = child<QToolButton>(frmPCT2075, "spnThystUp");
    click(up);
    // Each up click adds one half degree to the 75.0 the panel starts with.
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "75.5");
    click(up);
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "76.0");
    EXPECT_TRUE(frames().empty()); // Auto Write off
    // The count is set straight to its top, 255 (127.5), to show that the up button does not pass
    // it.
    PCT2075Unit.ThystValue = 255;
    click(up);
    EXPECT_EQ(PCT2075Unit.ThystValue, 255);
    // Idle time: 3101 gives 31, 250 gives 2, the up button stops at 31.
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    // The idle time is shown as the register value times 100. Typed text is divided by 100 and
    // cut: 3101 gives 31, shown back as 3100 and 0x1F.
    typeInto(idle, QStringLiteral("3101"));
    QTest::keyClick(idle, Qt::Key_Return);
    EXPECT_EQ(idle->text(), "3100");
    EXPECT_EQ(text(frmPCT2075, "txtTidleHex"), "0x1F");
    // 31 is the top value, so the up click leaves it there.
    click(child<QToolButton>(frmPCT2075, "spnTidleUp"));
    EXPECT_EQ(PCT2075Unit.TidleValue, 31);
    // 250 divided by 100 and cut gives 2, which is shown as 200.
    typeInto(idle, QStringLiteral("250"));
    leave(idle);
    EXPECT_EQ(idle->text(), "200");
    EXPECT_EQ(PCT2075Unit.TidleValue, 2);
}

TEST_F(Lm75FamilyTest, ConfigurationChoiceWritesUnderAutoWrite) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // From the starting configuration, fault queue index 2 gives 0x10. The single byte write to
    // register 1 is the last frame.
    pick(child<QComboBox>(frmPCT2075, "cmbOSFault"), 2);
    EXPECT_EQ(text(frmPCT2075, "txtConfig"), "0x10");
    EXPECT_EQ(frames().back(), f(regio::writeByteFrame(0x50, 1, 0x10)));
    EXPECT_EQ(chip->value(1), 0x10);
}

TEST_F(Lm75FamilyTest, PollReadsUntilStoppedAndTheCloseGuardHolds) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* poll = child<QPushButton>(frmPCT2075, "btnPoll");
    int passes = 0;
    // A zero-interval timer fires from the event loop that the poll runs. This lets the test act
    // mid-poll while click(poll) has not yet returned.
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        ++passes;
        if (passes == 1) {
            // 0x7FE0 / 256 = 127.875, which the later polls must pick up and show.
            chip->set(0, 0x7FE0);
            EXPECT_EQ(poll->text(), "Stop Poll");
            EXPECT_TRUE(PCT2075Unit.PollActive);
        }
        if (passes == 3) {
            // Closing the sub-window while polling is refused with a message, and the panel
            // pointer stays set.
            frmPCT2075->subWindow()->close(); // refused while polling
            EXPECT_NE(frmPCT2075, nullptr);
            EXPECT_EQ(
                responder.messageTexts(),
                QStringList{"Please stop PCT20xx temperature polling, then try closing again."});
        }
        if (passes == 4) {
            // The timer is stopped before the second click, so no further pass runs after polling
            // ends.
            during.stop();
            click(poll);
        }
    });
    during.start();
    // This click returns only once the poll loop has ended, at pass 4.
    click(poll);
    ASSERT_NE(frmPCT2075, nullptr);
    // At least one temperature read happens per pass, and every frame is such a read: polling
    // never writes.
    EXPECT_GE(frames().size(), 4u);
    for (const Frame& fr : frames())
        EXPECT_EQ(fr, f(regio::readFrame(0x50, 0, 2)));
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "127.875°C");
    EXPECT_EQ(poll->text(), "Poll");
    EXPECT_FALSE(poll->isChecked());
    EXPECT_FALSE(PCT2075Unit.PollActive);
    // Once polling is stopped the close is accepted. Processing the deferred deletes then clears
    // the panel pointer.
    frmPCT2075->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmPCT2075, nullptr);
}

TEST_F(Lm75FamilyTest, PollEndsAtAFailedRead) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* poll = child<QPushButton>(frmPCT2075, "btnPoll");
    // The first poll read fails, which ends the poll at once: the button is released and
    // relabeled, and the status shows the failure.
    adapter->forceNextStatus(1);
    click(poll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_FALSE(poll->isChecked());
    EXPECT_EQ(poll->text(), "Poll");
    EXPECT_EQ(shownStatus(), statusText(1));
}

TEST_F(Lm75FamilyTest, Pct2202ThirteenBitAfterAConfigurationRead) {
    // This emulated PCT2202 answers at 0x90. Its configuration is a 16-bit word.
    auto chip = attach(emu::makePct2202(), 0x90);
    chip->set(0, 0x1900);
    clickMenu("mnuPCT2022");
    ASSERT_NE(frmPCT2022, nullptr);
    // 0x60A0 is the configuration image shown before anything has been read.
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x60A0");
    click(child<QPushButton>(frmPCT2022, "btnReadTemp"));
    EXPECT_EQ(text(frmPCT2022, "txtTemp"), "25.0000°C");
    // The new configuration differs from 0x60A0 in bit 4. The panel only sees it through the
    // configuration read inside Read All.
    chip->set(1, 0x60B0);
    click(child<QPushButton>(frmPCT2022, "btnReadAll"));
    // Temp, config, Thyst, TOS, config again.
    ASSERT_EQ(frames().size(), 6u);
    EXPECT_EQ(frames()[5], f(regio::readFrame(0x90, 1, 2)));
    click(child<QPushButton>(frmPCT2022, "btnReadTemp"));
    // The same temperature word 0x1900 now reads 50 instead of 25. The panel interprets it
    // according to the configuration it last read.
    EXPECT_EQ(text(frmPCT2022, "txtTemp"), "50.0000°C");
}

TEST_F(Lm75FamilyTest, Pct2202ConfigurationMasks) {
    auto chip = attach(emu::makePct2202(), 0x90);
    clickMenu("mnuPCT2022");
    // Auto Write starts on here, so ticking turns it off.
    tick(child<QCheckBox>(frmPCT2022, "chbAutoWrite")); // off: only shown
    const struct {
        const char* list;
        int index;
        const char* shown;
    } cases[] = {{"cmbOSFault", 2, "0x70A0"},
                 {"cmbConversion", 0, "0x7020"},
                 {"cmbOS", 1, "0xF020"},
                 {"cmbPolarity", 1, "0xF420"}};
    for (const auto& c : cases) {
        pick(child<QComboBox>(frmPCT2022, c.list), c.index);
        EXPECT_EQ(text(frmPCT2022, "txtConfig"), c.shown) << c.list;
    }
    EXPECT_TRUE(frames().empty());
    // With 0x60AF read, polarity index 1 keeps the low bits (0x64AF), while index 0 gives 0x60A0
    // without them.
    chip->set(1, 0x60AF);
    click(child<QPushButton>(frmPCT2022, "btnReadConfig"));
    pick(child<QComboBox>(frmPCT2022, "cmbPolarity"), 1);
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x64AF");
    pick(child<QComboBox>(frmPCT2022, "cmbPolarity"), 0);
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x60A0");
    adapter->clearLog();
    // Write All sends the image even with Auto Write off. Its order is configuration, Thyst 75.0,
    // TOS 80.0 and the configuration again.
    click(child<QPushButton>(frmPCT2022, "btnWriteAll"));
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::writeWordFrame(0x90, 1, 0x60, 0xA0)),
                                            f(regio::writeWordFrame(0x90, 2, 0x4B, 0x00)),
                                            f(regio::writeWordFrame(0x90, 3, 0x50, 0x00)),
                                            f(regio::writeWordFrame(0x90, 1, 0x60, 0xA0))}));
}

TEST_F(Lm75FamilyTest, Lm75BothItemsOpenOnePanel) {
    // The LM75A model sits at 0x92, so the address list must be switched to reach it.
    auto chip = attach(emu::makeLm75A(), 0x92);
    clickMenu("mnuLM75A");
    TfrmLM75A* first = frmLM75A;
    ASSERT_NE(first, nullptr);
    clickMenu("mnuLM75B");
    // Both menu items reuse the panel that is already open, and only one sub-window exists.
    EXPECT_EQ(frmLM75A, first);
    EXPECT_EQ(childCount(), 1);
    // Unlike the PCT2075 panel, this one starts with Auto Write off and has no poll button.
    EXPECT_EQ(child<QCheckBox>(first, "chbAutoWrite")->text(), "Auto Write Off");
    EXPECT_EQ(child<QPushButton>(first, "btnPoll"), nullptr);
    pick(child<QComboBox>(first, "cmbAddress"), 1);
    EXPECT_EQ(LM75AAddress, 0x92);
    // One down click takes TOS from 80.0 to 79.5, which is 159 half degrees. With Auto Write off,
    // nothing is sent.
    click(child<QToolButton>(first, "spnTOSDown"));
    EXPECT_EQ(text(first, "txtTOS"), "79.5°C");
    EXPECT_TRUE(frames().empty());
    click(child<QPushButton>(first, "btnWriteAll"));
    // 159 * 128 = 0x4F80 reaches the chip, and the first frame of Write All is the configuration
    // byte.
    EXPECT_EQ(chip->value(3), 0x4F80);
    EXPECT_EQ(frames().front(), f(regio::writeByteFrame(0x92, 1, 0x00)));
}

TEST_F(Lm75FamilyTest, WriteAllStopsWhenTheConfigurationWriteFails) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // The configuration write comes first in Write All, so its failure leaves exactly one frame.
    adapter->forceNextStatus(2);
    click(child<QPushButton>(frmPCT2075, "btnWriteAll"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(2));
}

// A limit typed with either decimal separator is the number it reads, in
// either locale; on leaving as on Enter.
TEST_F(Lm75FamilyTest, EitherDecimalSeparatorInEitherLocale) {
    const struct {
        bool german;
        const char* edit;
        const char* typed;
        bool enter;
        uint8_t reg;
        int count;
        const char* shownC; // with ',' in the German locale
    } cases[] = {
        {true, "edtTOS", "75.3", false, 3, 150, "75.0"},
        {true, "edtTOS", "75,3", true, 3, 150, "75.0"},
        {false, "edtThyst", "70,5", false, 2, 141, "70.5"},
        {false, "edtThyst", "-10,3", true, 2, -20, "-10.0"},
        {true, "edtThyst", "200.5", false, 2, 254, "127.0"},
    };
    // The destructor puts back the C locale even if an ASSERT ends the test early, so later tests
    // are not run in German.
    struct CLocaleAfter {
        ~CLocaleAfter() { QLocale::setDefault(QLocale::c()); }
    } restore;
    auto chip = attach(emu::makePct2075(), 0x50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The default locale is set before the panel is built. Each case therefore opens a fresh
        // panel under that locale.
        QLocale::setDefault(c.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        clickMenu("mnuPCT2075");
        ASSERT_NE(frmPCT2075, nullptr);
        adapter->clearLog();
        auto* edt = child<QLineEdit>(frmPCT2075, c.edit);
        typeInto(edt, QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(edt, Qt::Key_Return);
        else
            leave(edt);
        QString shown = QString::fromLatin1(c.shownC);
        // The expected text is written with a point and converted to the German separator where
        // needed.
        if (c.german) shown.replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(edt->text(), shown);
        // Leaving rounds to one decimal before converting: 75.3 stays 75.3, times two is 150.6,
        // cut to 150. Enter gives the same count here.
        const auto word = uint16_t(c.count * 128);
        EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(
                                0x50, c.reg, uint8_t(word >> 8), uint8_t(word)))});
        EXPECT_EQ(chip->value(c.reg), word);
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        // Closing every panel and flushing the deletes makes the next clickMenu build a new panel.
        window->mnuCloseAllClick();
        flushDeletes();
    }
}

// Leaving a limit edit whose text is still no number shows the conversion
// error as Enter does: nothing is written, the image and the chip stay, the
// text stays as typed for the next try. An empty text is 0.0, the edit's rule.
TEST_F(Lm75FamilyTest, LeavingALimitThatIsNoNumberWritesNothing) {
    auto chip = attach(emu::makePct2075(), 0x50);
    // The chip already holds 0x5000, the word of the panel's starting 80.0 (160 * 128). A write of
    // the same value would therefore still show in the frame log.
    chip->set(3, 0x5000);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtTOS");
    // A minus sign, a point and a minus with a comma are each not a number in either separator
    // style.
    for (const char* typed : {"-", ".", "-,"}) {
        SCOPED_TRACE(typed);
        // Messages are cleared per case, so each case expects exactly its own error.
        responder.clear();
        typeInto(edt, QString::fromLatin1(typed));
        leave(edt);
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QStringLiteral("'%1' is not a valid floating point value")
                                  .arg(QLatin1String(typed))});
        EXPECT_EQ(edt->text(), QLatin1String(typed));
        EXPECT_EQ(PCT2075Unit.TOSValue, 160);
        EXPECT_EQ(text(frmPCT2075, "txtTOSHex"), "0x5000");
        EXPECT_TRUE(frames().empty());
        EXPECT_EQ(chip->value(3), 0x5000);
    }
    // The flag is kept: the next number is taken and written.
    typeInto(edt, QStringLiteral("81"));
    leave(edt);
    EXPECT_EQ(edt->text(), "81.0");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x50, 3, 0x51, 0x00))});
    // An empty text becomes 0.0 on leaving, and is written as such.
    adapter->clearLog();
    // Selecting all and pressing Backspace empties the edit, which counts as typing.
    edt->selectAll();
    QTest::keyClick(edt, Qt::Key_Backspace);
    leave(edt);
    EXPECT_EQ(edt->text(), "0.0");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x50, 3, 0x00, 0x00))});
}

// A pasted limit counts as typed: leaving the edit converts and writes it.
TEST_F(Lm75FamilyTest, APastedLimitIsConverted) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtThyst");
    // A comma in the pasted text is accepted as the separator here as well.
    QApplication::clipboard()->setText(QStringLiteral("60,5"));
    edt->setFocus();
    edt->selectAll();
    QTest::keyClick(edt, Qt::Key_V, Qt::ControlModifier);
    leave(edt);
    EXPECT_EQ(edt->text(), "60.5");
    // 60.5 is 121 half degrees, so the chip receives 121 * 128.
    EXPECT_EQ(chip->value(2), 121 * 128);
}

// Tidle: a byte read above 31 shows its whole product (200 gives 20000) and
// the down button steps from it; the buttons stop at 0 and 31; Write sends
// register 4.
TEST_F(Lm75FamilyTest, IdleTimeShowsWhatIsReadAndStepsDownFromIt) {
    auto chip = attach(emu::makePct2075(), 0x50);
    // 200 is above the 31 the buttons allow, to show that a read value is displayed unclamped.
    chip->set(4, 200);
    clickMenu("mnuPCT2075");
    click(child<QPushButton>(frmPCT2075, "btnReadIDLE"));
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    EXPECT_EQ(idle->text(), "20000");
    EXPECT_EQ(text(frmPCT2075, "txtTidleHex"), "0xC8");
    adapter->clearLog();
    // 200 already lies above the top, so the up button does nothing and sends nothing.
    click(child<QToolButton>(frmPCT2075, "spnTidleUp")); // at its top already
    EXPECT_TRUE(frames().empty());
    // Down steps from the value as read, 200 to 199, and writes it at once under Auto Write.
    click(child<QToolButton>(frmPCT2075, "spnTidleDown"));
    EXPECT_EQ(idle->text(), "19900");
    EXPECT_EQ(text(frmPCT2075, "txtTidleHex"), "0xC7");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 199))});
    EXPECT_EQ(chip->value(4), 199 & 0x1F); // the chip keeps five bits
    // Typing keeps its limit of four characters.
    typeInto(idle, QStringLiteral("12345"));
    EXPECT_EQ(idle->text(), "1234");
    QTest::keyClick(idle, Qt::Key_Return);
    EXPECT_EQ(PCT2075Unit.TidleValue, 12);
    // Down to 0, where the button stops.
    PCT2075Unit.TidleValue = 1;
    adapter->clearLog();
    // The first click writes 0, the second finds 0 and stops, so only one frame is logged.
    click(child<QToolButton>(frmPCT2075, "spnTidleDown"));
    click(child<QToolButton>(frmPCT2075, "spnTidleDown"));
    EXPECT_EQ(idle->text(), "0");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 0))});
    // The Write button sends the held value to register 4, Auto Write or not.
    tick(child<QCheckBox>(frmPCT2075, "chbAutoWrite"));
    click(child<QToolButton>(frmPCT2075, "spnTidleUp"));
    adapter->clearLog();
    click(child<QPushButton>(frmPCT2075, "btnWriteTIDLE"));
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 1))});
    EXPECT_EQ(chip->value(4), 1);
}

// Leaving the idle-time edit with no number writes nothing either.
TEST_F(Lm75FamilyTest, LeavingTheIdleTimeWithNoNumberWritesNothing) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    // A minus sign alone is not an integer. The idle time keeps its starting value of 1 and
    // nothing is sent.
    typeInto(idle, QStringLiteral("-"));
    leave(idle);
    EXPECT_EQ(responder.messageTexts(), QStringList{"'-' is not a valid integer value"});
    EXPECT_EQ(PCT2075Unit.TidleValue, 1);
    EXPECT_TRUE(frames().empty());
}

// The limit spin stops at -256 half degrees (-128.0), as at 255.
TEST_F(Lm75FamilyTest, LimitSpinStopsAtItsLowerEnd) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // One step above the bottom, so the next click lands exactly on -256 and is written as 0x8000.
    PCT2075Unit.ThystValue = -255;
    auto* down = child<QToolButton>(frmPCT2075, "spnThystDown");
    click(down);
    EXPECT_EQ(PCT2075Unit.ThystValue, -256);
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "-128.0");
    EXPECT_EQ(text(frmPCT2075, "txtThystHex"), "0x8000");
    EXPECT_EQ(chip->value(2), 0x8000);
    adapter->clearLog();
    // At -256 the down button changes nothing and sends nothing.
    click(down);
    EXPECT_EQ(PCT2075Unit.ThystValue, -256);
    EXPECT_TRUE(frames().empty());
    // The LM75A panel's spin stops there as well.
    clickMenu("mnuLM75A");
    // The LM75A panel keeps its own limit image, which is set here to its bottom.
    LM75AUnit.TOSValue = -256;
    click(child<QToolButton>(frmLM75A, "spnTOSDown"));
    EXPECT_EQ(LM75AUnit.TOSValue, -256);
    // From -256, one up click gives -255, shown as -127.5°C.
    click(child<QToolButton>(frmLM75A, "spnTOSUp"));
    EXPECT_EQ(text(frmLM75A, "txtTOS"), "-127.5°C");
}

// The spin stops at 255 half degrees (127.5) at the top: the last step is
// written, the next one does nothing.
TEST_F(Lm75FamilyTest, LimitSpinStopsAtItsUpperEnd) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // One step below the top: the click reaches 255, which is written as 0x7F80 (255 * 128).
    PCT2075Unit.TOSValue = 254;
    auto* up = child<QToolButton>(frmPCT2075, "spnTOSUp");
    click(up);
    EXPECT_EQ(PCT2075Unit.TOSValue, 255);
    EXPECT_EQ(text(frmPCT2075, "edtTOS"), "127.5");
    EXPECT_EQ(text(frmPCT2075, "txtTOSHex"), "0x7F80");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(0x50, 3, 0x7F, 0x80))});
    adapter->clearLog();
    // At 255 a further up click neither changes the value nor writes.
    click(up);
    EXPECT_EQ(PCT2075Unit.TOSValue, 255);
    EXPECT_TRUE(frames().empty());
}

// A typed idle time goes to register 4 at once under Auto Write, by Enter
// or by leaving the edit; with Auto Write off it is only shown.
TEST_F(Lm75FamilyTest, TypedIdleTimeIsWrittenUnderAutoWrite) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    // 250 gives 2 and 900 gives 9: the value written is the typed number divided by 100 and cut.
    typeInto(idle, QStringLiteral("250"));
    QTest::keyClick(idle, Qt::Key_Return);
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 2))});
    EXPECT_EQ(chip->value(4), 2);
    adapter->clearLog();
    typeInto(idle, QStringLiteral("900"));
    leave(idle);
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 9))});
    // With Auto Write off, 1500 still converts to 15 (0x0F) on screen, but nothing is sent.
    tick(child<QCheckBox>(frmPCT2075, "chbAutoWrite"));
    adapter->clearLog();
    typeInto(idle, QStringLiteral("1500"));
    QTest::keyClick(idle, Qt::Key_Return);
    EXPECT_EQ(text(frmPCT2075, "txtTidleHex"), "0x0F");
    EXPECT_TRUE(frames().empty());
}

// Read All and Write All stop at the first register that fails, wherever
// it lies in their order (the PCT2202 runs the configuration twice).
TEST_F(Lm75FamilyTest, SequencesStopWhereAFailureFalls) {
    // reads and writes count the transfers of Read All and Write All on each panel.
    struct Panel {
        const char* menu;
        uint8_t address;
        size_t reads;
        size_t writes;
        QWidget* (*form)();
    };
    const Panel panels[] = {
        {"mnuPCT2075", 0x50, 4, 3, []() -> QWidget* { return frmPCT2075; }},
        {"mnuLM75A", 0x90, 4, 3, []() -> QWidget* { return frmLM75A; }},
        {"mnuPCT2022", 0x90, 5, 4, []() -> QWidget* { return frmPCT2022; }},
    };
    attach(emu::makePct2075(), 0x50);
    // The PCT2202 model at 0x90 serves both the LM75A panel and the PCT2202 panel, which both use
    // 0x90.
    attach(emu::makePct2202(), 0x90);
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.menu);
        clickMenu(p.menu);
        QWidget* form = p.form();
        ASSERT_NE(form, nullptr);
        for (const auto& [button, count] :
             {std::pair{"btnReadAll", p.reads}, std::pair{"btnWriteAll", p.writes}}) {
            // The fault is moved to transfer index `failing`, so the run should stop after failing
            // + 1 frames. failing == count injects no fault and expects the full sequence.
            for (size_t failing = 0; failing <= count; ++failing) {
                SCOPED_TRACE(testing::Message() << button << " " << failing);
                adapter->clearLog();
                if (failing < count) {
                    adapter->forceNextStatus(1);
                    adapter->delayFaults(static_cast<uint32_t>(failing));
                }
                click(child<QPushButton>(form, button));
                EXPECT_EQ(frames().size(), failing < count ? failing + 1 : count);
                // Faults are cleared after every run, so no forced status carries into the next
                // one.
                adapter->clearFaults();
            }
        }
    }
}

// Write All takes no click of its own while it runs: a click in the message
// box of its first transfer starts nothing.
TEST_F(Lm75FamilyTest, WriteAllTakesNoClickWhileItRuns) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* writeAll = child<QPushButton>(frmPCT2075, "btnWriteAll");
    // With the adapter unplugged, the first transfer of Write All fails and raises a message box.
    unplugAdapter(adapter);
    responder.clear();
    // The queued answer clicks Write All again while that box is up. The expected single message
    // shows that the nested click started nothing.
    responder.queueAnswer(ui::Answer::Ok, [writeAll] { writeAll->click(); });
    click(writeAll);
    EXPECT_EQ(responder.messageTexts(), QStringList{"No Hardware connected"});
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected)); // the byte write's own
}

// The idle-time buttons step by one up to 31, writing each step; leaving the
// edit without typing converts and writes nothing.
TEST_F(Lm75FamilyTest, IdleTimeUpToItsTopAndLeavingUntouched) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    // One below the top, so the single click reaches 31, is shown as 3100 and is written.
    PCT2075Unit.TidleValue = 30;
    auto* up = child<QToolButton>(frmPCT2075, "spnTidleUp");
    click(up);
    EXPECT_EQ(PCT2075Unit.TidleValue, 31);
    EXPECT_EQ(text(frmPCT2075, "edtTidle"), "3100");
    EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeByteFrame(0x50, 4, 31))});
    adapter->clearLog();
    click(up);
    EXPECT_TRUE(frames().empty());
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    // Focus comes without any key press, so the edit is not marked and leaving it converts and
    // writes nothing.
    idle->setFocus();
    leave(idle);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(PCT2075Unit.TidleValue, 31);
}

// Every item of every configuration list, chosen after a configuration of all
// ones and after one of all zeros: the AND mask of its row clears, its OR
// value sets, and the result is shown and written under Auto Write.
TEST_F(Lm75FamilyTest, EachConfigurationItemComposesTheRegister) {
    struct Choice {
        const char* list;
        int index;
        // fromOnes and fromZeros are the expected register values after choosing the item,
        // starting from a configuration of all ones or of all zeros. For example, fault queue
        // index 1 from 0xFF clears 0x18 and sets 0x08, giving 0xEF.
        uint16_t fromOnes;
        uint16_t fromZeros;
    };
    const Choice lm75[] = {
        {"cmbShutdown", 0, 0xFE, 0x00}, {"cmbShutdown", 1, 0xFF, 0x01},
        {"cmbOSMode", 0, 0xFD, 0x00},   {"cmbOSMode", 1, 0xFF, 0x02},
        {"cmbPolarity", 0, 0xFB, 0x00}, {"cmbPolarity", 1, 0xFF, 0x04},
        {"cmbOSFault", 0, 0xE7, 0x00},  {"cmbOSFault", 1, 0xEF, 0x08},
        {"cmbOSFault", 2, 0xF7, 0x10},  {"cmbOSFault", 3, 0xFF, 0x18},
    };
    // For most PCT2202 items, the value from all ones also has bits 3..0 clear. Only some items
    // leave 0xFFFF.
    const Choice pct2202[] = {
        {"cmbOS", 0, 0x7FF0, 0x0000},         {"cmbOS", 1, 0xFFFF, 0x8000},
        {"cmbOSFault", 0, 0xE7F0, 0x0000},    {"cmbOSFault", 1, 0xEFF0, 0x0800},
        {"cmbOSFault", 2, 0xF7F0, 0x1000},    {"cmbOSFault", 3, 0xFFF0, 0x1800},
        {"cmbPolarity", 0, 0xFBF0, 0x0000},   {"cmbPolarity", 1, 0xFFFF, 0x0400},
        {"cmbTMMode", 0, 0xFDF0, 0x0000},     {"cmbTMMode", 1, 0xFFFF, 0x0200},
        {"cmbShutdown", 0, 0xFEF0, 0x0000},   {"cmbShutdown", 1, 0xFFFF, 0x0100},
        {"cmbConversion", 0, 0xFF30, 0x0000}, {"cmbConversion", 1, 0xFF70, 0x0040},
        {"cmbConversion", 2, 0xFFB0, 0x0080}, {"cmbConversion", 3, 0xFFF0, 0x00C0},
    };
    struct Panel {
        const char* menu;
        uint8_t address;
        bool word;
        std::span<const Choice> choices;
        QWidget* (*form)();
    };
    const Panel panels[] = {
        {"mnuPCT2075", 0x50, false, lm75, []() -> QWidget* { return frmPCT2075; }},
        {"mnuLM75A", 0x92, false, lm75, []() -> QWidget* { return frmLM75A; }},
        {"mnuPCT2022", 0x90, true, pct2202, []() -> QWidget* { return frmPCT2022; }},
    };
    // The LM75A panel is tested against a PCT2075 model at 0x92; its configuration is a byte like
    // the LM75A's.
    auto pct2075 = attach(emu::makePct2075(), 0x50);
    auto lm75a = attach(emu::makePct2075(), 0x92);
    auto pct = attach(emu::makePct2202(), 0x90);
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.menu);
        clickMenu(p.menu);
        QWidget* form = p.form();
        ASSERT_NE(form, nullptr);
        if (p.address == 0x92) {
            // The LM75A panel starts at another address and with Auto Write off. Index 1 selects
            // 0x92, and the tick turns Auto Write on so each choice is written.
            choose(child<QComboBox>(form, "cmbAddress"), 1);
            tick(child<QCheckBox>(form, "chbAutoWrite")); // off on this panel
        }
        auto& chip = p.address == 0x50 ? *pct2075 : p.address == 0x92 ? *lm75a : *pct;
        for (const Choice& c : p.choices) {
            for (const bool ones : {true, false}) {
                SCOPED_TRACE(testing::Message() << c.list << " " << c.index << " ones " << ones);
                // The configuration read loads the ones or zeros into the panel's image before the
                // item is chosen.
                chip.set(1, ones ? (p.word ? 0xFFFF : 0xFF) : 0x0000);
                click(child<QPushButton>(form, "btnReadConfig"));
                adapter->clearLog();
                choose(child<QComboBox>(form, c.list), c.index);
                const uint16_t v = ones ? c.fromOnes : c.fromZeros;
                // The expected text has two hex digits for a byte and four for a word, in upper
                // case with a lower-case 0x prefix.
                EXPECT_EQ(text(form, "txtConfig"),
                          QStringLiteral("0x%1")
                              .arg(v, p.word ? 4 : 2, 16, QLatin1Char('0'))
                              .toUpper()
                              .replace(QLatin1String("0X"), QLatin1String("0x")));
                const Frame write =
                    p.word ? f(regio::writeWordFrame(p.address, 1, uint8_t(v >> 8), uint8_t(v)))
                           : f(regio::writeByteFrame(p.address, 1, uint8_t(v)));
                EXPECT_EQ(frames(), std::vector<Frame>{write});
            }
        }
    }
}

// Every entry of each panel's address list against a sensor at its address:
// the temperature comes from that sensor and a limit write reaches it alone.
TEST_F(Lm75FamilyTest, EveryAddressEntryReachesItsSensor) {
    // One PCT2075 model is attached per address. The LM75A and PCT2202 address lists are subsets
    // of this one, so the same sensors serve all three panels.
    const std::vector<uint8_t> pct2075List{0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x6A,
                                           0x6C, 0x6E, 0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C,
                                           0x9E, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE};
    // One sensor per address, each at its own temperature (index + 1 degrees).
    std::vector<std::shared_ptr<emu::SensorSlave>> chips;
    for (std::size_t k = 0; k < pct2075List.size(); ++k) {
        chips.push_back(attach(emu::makePct2075(), pct2075List[k]));
        // The temperature word (k + 1) << 8 reads as k + 1 whole degrees.
        chips.back()->set(0, static_cast<uint16_t>((k + 1) << 8));
    }
    const auto degreesAt = [&](uint8_t address) {
        for (std::size_t k = 0; k < pct2075List.size(); ++k)
            if (pct2075List[k] == address) return static_cast<int>(k + 1);
        // 0 is returned for an address not in the list, which would fail the temperature check.
        return 0;
    };
    const struct {
        const char* item;
        QWidget* (*form)();
        std::vector<uint8_t> addresses;
        const char* decimals; // of the temperature text
    } panels[] = {
        {"mnuPCT2075", []() -> QWidget* { return frmPCT2075; }, pct2075List, "000"},
        {"mnuLM75A",
         []() -> QWidget* { return frmLM75A; },
         {0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E},
         "000"},
        {"mnuPCT2022", []() -> QWidget* { return frmPCT2022; }, {0x90, 0x92, 0x94, 0x96}, "0000"},
    };
    for (const auto& p : panels)
        eachAddressEntry(
            p.item, p.form, p.addresses, [&](QWidget* form, std::size_t, uint8_t address) {
                adapter->clearLog();
                click(child<QPushButton>(form, "btnReadTemp"));
                EXPECT_EQ(frames(), std::vector<Frame>{f(regio::readFrame(address, 0, 2))});
                EXPECT_EQ(text(form, "txtTemp"), QStringLiteral("%1.%2°C")
                                                     .arg(degreesAt(address))
                                                     .arg(QLatin1String(p.decimals)));
                // Thyst is reset on every sensor first, so the check below can show that only the
                // chosen one was written.
                for (const auto& chip : chips)
                    chip->set(2, 0);
                adapter->clearLog();
                click(child<QPushButton>(form, "btnWriteThyst"));
                EXPECT_EQ(frames(),
                          std::vector<Frame>{f(regio::writeWordFrame(address, 2, 0x4B, 0x00))});
                for (std::size_t k = 0; k < chips.size(); ++k)
                    EXPECT_EQ(chips[k]->value(2), pct2075List[k] == address ? 0x4B00 : 0)
                        << "sensor at 0x" << std::hex << int(pct2075List[k]);
            });
}

// A limit read shows the register word as read, bits 6..0 included, and
// takes the count from bits 15..7.
TEST_F(Lm75FamilyTest, LimitReadShowsTheWordAsRead) {
    auto chip = attach(emu::makePct2075(), 0x50);
    // 0x4B7F has all of bits 6..0 set. The count is 0x4B7F >> 7 = 150, shown as 75.0, while the
    // hex text keeps the word as read.
    chip->set(2, 0x4B7F);
    clickMenu("mnuPCT2075");
    click(child<QPushButton>(frmPCT2075, "btnReadThyst"));
    EXPECT_EQ(text(frmPCT2075, "txtThystHex"), "0x4B7F");
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "75.0");
    EXPECT_EQ(PCT2075Unit.ThystValue, 150);
}

// The configuration controls each panel names, with their labels and items.
TEST_F(Lm75FamilyTest, ConfigurationListsOfEachPanel) {
    struct ListDef {
        const char* list;
        const char* label;
        QStringList items;
    };
    const ListDef lm75[] = {
        {"cmbShutdown", "Shut-down", {"Normal", "Shut-down"}},
        {"cmbOSMode", "OS Mode", {"Comparator", "Interrupt"}},
        {"cmbPolarity", "OS Polarity", {"Low", "High"}},
        {"cmbOSFault", "OS Fault Queue", {"1", "2", "4", "6"}},
    };
    const ListDef pct2202[] = {
        {"cmbOS", "One-Shot/Conversion (OS)", {"-", "Start Conversion"}},
        {"cmbResolution", "Converter Resolution (R1/R0)", {"12 bits"}},
        {"cmbOSFault", "OS Fault (F1/F0)", {"1 Fault", "2 Faults", "4 Faults", "6 Faults"}},
        {"cmbPolarity", "Polarity (POL)", {"Alert Active Low", "Alert Active High"}},
        {"cmbTMMode", "Thermostat Mode (TM)", {"Comparator", "Interrupt"}},
        {"cmbShutdown", "Shut-down mode (SD)", {"Normal", "Shut-down"}},
        {"cmbConversion",
         "Conversion Rate (CR1/CR0)",
         {"0.25 Hz", "1.00 Hz", "4.00 Hz", "8.00 Hz"}},
    };
    // ASSERT inside the lambda only returns from the lambda, so a missing group skips that panel's
    // list checks.
    const auto check = [](QWidget* form, std::span<const ListDef> lists) {
        auto* group = child<QGroupBox>(form, "grbConfig");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), "Configuration Register");
        QStringList labels;
        // Labels are gathered from the whole group, so each list's label only needs to appear
        // somewhere within it.
        for (QLabel* l : group->findChildren<QLabel*>())
            labels << l->text();
        for (const ListDef& d : lists) {
            auto* list = child<QComboBox>(form, d.list);
            ASSERT_NE(list, nullptr) << d.list;
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            EXPECT_EQ(items, d.items) << d.list;
            EXPECT_TRUE(labels.contains(QString::fromUtf8(d.label))) << d.label;
        }
    };
    clickMenu("mnuPCT2075");
    check(frmPCT2075, lm75);
    clickMenu("mnuLM75A");
    check(frmLM75A, lm75);
    clickMenu("mnuPCT2022");
    check(frmPCT2022, pct2202);
    auto* al = child<QCheckBox>(frmPCT2022, "chbAL");
    EXPECT_EQ(al->text(), "ALERT (AL)");
    EXPECT_TRUE(al->isChecked()); // bit 5 of 0x60A0
    // A read shows bit 5 and each field's index.
    auto chip = attach(emu::makePct2202(), 0x90);
    // 0x9A40 is 0x8000 | 0x1800 | 0x0200 | 0x0040 under the PCT2202 masks above. That is index 1
    // for OS, 3 for the fault queue, 1 for the thermostat mode and 1 for the conversion rate, with
    // bit 5 clear.
    chip->set(1, 0x9A40); // OS, 4 faults, TM, 1 Hz, AL clear
    click(child<QPushButton>(frmPCT2022, "btnReadConfig"));
    EXPECT_FALSE(al->isChecked());
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbOS")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbOSFault")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbPolarity")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbTMMode")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbShutdown")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(frmPCT2022, "cmbConversion")->currentIndex(), 1);
}

} // namespace
