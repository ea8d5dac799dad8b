// The LED blinker and dimmer panels driven as a user drives them, on the
// emulated adapter: what goes out on the wire, what the chip then holds and
// what the panel shows.

#include "tests/panels/panel_fixture.h"

#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/led_blinker_panel.h"
#include "tests/emulator/chips/led_blinkers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <functional>

namespace {

// The frame builders return spans; copying one into a vector lets EXPECT_EQ compare it with a
// logged frame.
std::vector<uint8_t> bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

// One row per chip, read by every LedPanelTest; psc0 is the panel register index of PSC0, followed
// by PWM0, PSC1, PWM1 and then the selectors, and the four NotSent bytes are the status each
// operation shows when its outgoing frame is cut short.
struct LedCase {
    const char* name;
    const char* menu;
    std::function<std::shared_ptr<emu::RegisterFileSlave>()> model;
    const char* caption;
    uint8_t address; // at creation
    int leds;
    int registers;
    uint8_t psc0;
    int periodStart;
    std::vector<uint8_t> selectors; // at creation
    const char* autoWrite;
    // Read-outs at creation: period, frequency and duty of PWM 0.
    const char* period0;
    const char* freq0;
    const char* dc1;
    // The period slider moved to its other end: period and frequency of PWM 0.
    const char* movedPeriod;
    const char* movedFreq;
    const char* duty129; // duty of 129
    // The last LED's switch moved one up: its selector byte and the mode shown
    // (a text, or the name of the label drawn in the selected colour).
    uint8_t lastLedSelector;
    const char* lastLedShown;
    const char* selectedColour; // "": a mode text
    uint8_t writeByteNotSent, writeAllNotSent, readAllNotSent, readInputNotSent;
    // inputFrom and inputCount are the sub-address and byte count that the Read Input frame
    // carries.
    uint8_t inputFrom;
    uint8_t inputCount;
};

// clang-format off
const LedCase kCases[] = {
    {"PCA9530", "mnuPCA9530", emu::makePca9530, "PCA9530 2-bit LED Dimmer", 0xC2, 2, 6, 1, 0,
     {0xF0}, "btnAutoWrite", "0.007 sec", "152.00 Hz", "50.00%", "1.684 sec", "0.594 Hz",
     "50.39 %", 0xF4, "lblLED1On", "lime", 170, 170, 170, 170, 0x00, 1},
    {"PCA9531", "mnuPCA9531", emu::makePca9531, "PCA9531 8-bit LED Driver / Blinker", 0xC0, 8, 7,
     1, 0, {0x00, 0x00}, "chbAutoWrite", "0.007 sec", "152.000 Hz", "50.00 %", "1.684 sec",
     "0.594 Hz", "50.39 %", 0x40, "ON", "", 170, 170, 170, 170, 0x00, 1},
    {"PCA9551", "mnuPCA9551", emu::makePca9551, "PCA9551 8-bit LED Driver / Blinker", 0xC0, 8, 7,
     1, 255, {0x55, 0x55}, "btnAutoWrite", "6.400 sec", "0.156 Hz", "50.00 %", "0.025 sec",
     "40.000 Hz", "49.61 %", 0x95, "PWM0", "", 255, 255, 170, 170, 0x00, 1},
    {"PCA9532", "mnuPCA9532", emu::makePca9532, "PCA9532 16-bit LED Driver / Blinker", 0xC0, 16,
     10, 2, 0, {0, 0, 0, 0}, "btnAutoWrite", "0.007 sec", "152.000 Hz", "50.00 %", "1.684 sec",
     "0.594 Hz", "50.39 %", 0x40, "ON", "", 170, 170, 170, 170, 0x19, 3},
    {"PCA9552", "mnuPCA9552", emu::makePca9552, "PCA9552 16-bit LED Driver / Blinker", 0xC0, 16,
     10, 2, 255, {0x55, 0x55, 0x55, 0x55}, "btnAutoWrite", "6.400 sec", "0.156 Hz", "50.00 %",
     "0.025 sec", "40.000 Hz", "50.39 %", 0x95, "PWM0", "", 170, 255, 170, 170, 0x19, 3},
    {"PCA9533", "mnuPCA9533", emu::makePca9533, "PCA9533 4-bit LED Dimmer", 0xC4, 4, 6, 1, 0,
     {0x00}, "btnAutoWrite", "0.007 sec", "152.000 Hz", "50.00 %", "1.684 sec", "0.594 Hz",
     "50.39 %", 0x40, "lblLED3On", "blue", 170, 255, 255, 255, 0x00, 1},
    {"PCA9553", "mnuPCA9553", emu::makePca9553, "PCA9553 4-bit LED Driver / Blinker", 0xC4, 4, 6,
     1, 255, {0x55}, "btnAutoWrite", "6.400 sec", "0.15625 Hz", "50.00 %", "0.025 sec",
     "40.00000 Hz", "49.61 %", 0x95, "lblLED3PWM0", "blue", 170, 255, 255, 255, 0x00, 1},
    {"PCA9550", "mnuPCA9550", emu::makePca9550, "PCA9550 2-bit LED Driver / Blinker", 0xC0, 2, 6,
     1, 255, {0xF5}, "btnAutoWrite", "6.400 sec", "0.156 Hz", "50.00 %", "0.025 sec",
     "40.000 Hz", "49.61 %", 0xF9, "PWM0", "", 255, 255, 255, 255, 0x00, 1},
};
// clang-format on

void PrintTo(const LedCase& c, std::ostream* os) {
    *os << c.name;
}

// SetUp attaches the case's emulated chip at its start address before the menu opens the panel, so
// the first frames reach a device; open then clears the adapter log, so each test counts only the
// frames its own gestures send.
class LedPanelTest : public PanelFixture, public ::testing::WithParamInterface<LedCase> {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        chip = attach(GetParam().model(), GetParam().address);
        open();
    }

    void open() {
        clickMenu(GetParam().menu);
        panel = window->mdiArea->findChild<TLedBlinkerPanel*>();
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }

    // panel is reset after the close so nothing later in the test reaches the closed widget.
    void closePanel() {
        panel->subWindow()->close();
        flushDeletes();
        panel = nullptr;
    }

    // The selectors follow the four generator registers: PCA9532 with psc0 2 puts LS3 at 2 + 4 + 3
    // = 9, the register the LED 15 test writes.
    uint8_t selectorReg(int index) const { return uint8_t(GetParam().psc0 + 4 + index); }
    // Four LEDs per selector byte, rounded up: 2 LEDs need one byte, 16 need four.
    int selectorCount() const { return (GetParam().leds + 3) / 4; }

    // What the panel shows for each register display.
    QStringList displays() const {
        QStringList texts;
        for (QLabel* l : panel->edtReg)
            texts << l->text();
        return texts;
    }
    // A snapshot of the four generator sliders and every LED switch, compared whole so a failed
    // read that moved any control shows up.
    std::vector<int> positions() const {
        std::vector<int> p;
        for (QSlider* s :
             {panel->trbPeriod[0], panel->trbDC[0], panel->trbPeriod[1], panel->trbDC[1]})
            p.push_back(s->value());
        for (QSlider* s : panel->vswLED)
            p.push_back(s->value());
        return p;
    }
    // The mode the panel shows for the LED, as the case names it.
    bool showsMode(int ledIndex, const char* shown) const {
        // An empty selectedColour means the mode is a text on the LED's own label; otherwise the
        // case names a label that must carry the selected colour in its style sheet.
        if (!*GetParam().selectedColour)
            return panel->lblLED[size_t(ledIndex)]->text() == QLatin1String(shown);
        auto* label = child<QLabel>(panel, shown);
        return label && label->styleSheet().contains(
                            QStringLiteral("color: %1;").arg(GetParam().selectedColour));
    }

    std::shared_ptr<emu::RegisterFileSlave> chip;
    TLedBlinkerPanel* panel = nullptr;
};

// The start state comes from the panel alone, since no frame is sent when it opens.
TEST_P(LedPanelTest, OpensWithTheStartState) {
    const LedCase& c = GetParam();
    EXPECT_EQ(panel->windowTitle(), c.caption);
    EXPECT_EQ(panel->cmbAddress->currentText(), addressText(c.address));
    EXPECT_EQ(panel->address(), c.address);
    EXPECT_EQ(panel->autoWrite->objectName(), c.autoWrite);
    EXPECT_TRUE(panel->autoWrite->isChecked());
    EXPECT_EQ(panel->autoWrite->text(), "Auto Write On");
    EXPECT_TRUE(frames().empty()) << "nothing is read when the panel opens";
    EXPECT_EQ(panel->stcPeriod[0]->text(), c.period0);
    EXPECT_EQ(panel->stcFreq[0]->text(), c.freq0);
    EXPECT_EQ(panel->stcDC[1]->text(), c.dc1);
    ASSERT_EQ(int(panel->edtReg.size()), c.registers);
    // Both PSC registers start at periodStart, shown as two upper-case hex digits (255 as FF);
    // both PWM registers start at 0x80.
    const QString period = QStringLiteral("%1").arg(c.periodStart, 2, 16, QChar(u'0')).toUpper();
    EXPECT_EQ(panel->edtReg[c.psc0]->text(), period);
    EXPECT_EQ(panel->edtReg[c.psc0 + 1]->text(), "80");
    EXPECT_EQ(panel->edtReg[c.psc0 + 2]->text(), period);
    EXPECT_EQ(panel->edtReg[c.psc0 + 3]->text(), "80");
    // INPUT stays blank until a read fills it.
    EXPECT_EQ(panel->edtReg[0]->text(), "");
    for (int i = 0; i < selectorCount(); ++i) {
        EXPECT_EQ(panel->selector(i), c.selectors[size_t(i)]);
        EXPECT_EQ(panel->edtReg[selectorReg(i)]->text(),
                  QStringLiteral("%1").arg(c.selectors[size_t(i)], 2, 16, QChar(u'0')).toUpper());
    }
    ASSERT_EQ(int(panel->vswLED.size()), c.leds);
    // Each switch sits at its two-bit field: PCA9551's 0x55 puts every LED at 1.
    for (int n = 0; n < c.leds; ++n)
        EXPECT_EQ(panel->vswLED[size_t(n)]->value(),
                  (c.selectors[size_t(n / 4)] >> 2 * (n % 4)) & 3)
            << n;
}

// The hints of trbPeriod0, trbPeriod1, trbDC0 and trbDC1 as each form gives them.
std::array<QString, 4> sliderHints(const std::string& chip) {
    const QString period0 = "Change the period (frequency) of PWM0";
    const QString period1 = "Change the period (frequency) of PWM1";
    const QString duty0 = "Change the Duty Cyle of PWM0";
    const QString duty1 = "Change the Duty Cyle of PWM1";
    if (chip == "PCA9530" || chip == "PCA9550") return {period0, period1, duty0, duty1};
    // On PCA9531 and PCA9551 the second period slider carries the PWM1 duty hint and the second
    // duty slider has none.
    if (chip == "PCA9531" || chip == "PCA9551") return {period0, duty1, duty0, ""};
    // The remaining forms leave only trbDC1 without a hint.
    return {period0, period1, duty0, ""};
}

TEST_P(LedPanelTest, SlidersCarryTheHintsOfTheirForm) {
    const std::array<QString, 4> hints = sliderHints(GetParam().name);
    const std::array<QSlider*, 4> sliders = {panel->trbPeriod[0], panel->trbPeriod[1],
                                             panel->trbDC[0], panel->trbDC[1]};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sliders[i]->toolTip(), hints[i]) << sliders[i]->objectName().toStdString();
}

TEST_P(LedPanelTest, EachGestureWritesItsRegisterAtOnce) {
    const LedCase& c = GetParam();
    // The slider goes to its other end: a chip starting at 0 is pushed to 255 with End, one
    // starting at 255 to 0 with Home.
    const int moved = c.periodStart == 0 ? 255 : 0;
    QTest::keyClick(panel->trbPeriod[0], c.periodStart == 0 ? Qt::Key_End : Qt::Key_Home);
    // With Auto Write on, the single move sends exactly one byte write to PSC0, and the chip
    // stores it.
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(c.address, c.psc0, uint8_t(moved))));
    EXPECT_EQ(chip->stored(c.psc0), moved);
    EXPECT_EQ(panel->edtReg[c.psc0]->text(), moved ? "FF" : "00");
    EXPECT_EQ(panel->stcPeriod[0]->text(), c.movedPeriod);
    EXPECT_EQ(panel->stcFreq[0]->text(), c.movedFreq);
    EXPECT_EQ(shownStatus(), statusText(0));

    // Up raises the PWM1 duty from 0x80 to 129, which the register display shows as 81.
    QTest::keyClick(panel->trbDC[1], Qt::Key_Up);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1], bytes(regio::writeByteFrame(c.address, uint8_t(c.psc0 + 3), 129)));
    EXPECT_EQ(chip->stored(c.psc0 + 3), 129);
    EXPECT_EQ(panel->edtReg[c.psc0 + 3]->text(), "81");
    EXPECT_EQ(panel->stcDC[1]->text(), c.duty129);

    // On 16 LEDs, LED 15 is in selector byte 3 at psc0 + 7; one step up raises its two-bit field
    // by one, e.g. 0x55 becomes 0x95.
    const int last = c.leds - 1;
    const uint8_t reg = selectorReg(last / 4);
    QTest::keyClick(panel->vswLED[size_t(last)], Qt::Key_Up);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[2], bytes(regio::writeByteFrame(c.address, reg, c.lastLedSelector)));
    EXPECT_EQ(chip->stored(reg), c.lastLedSelector);
    EXPECT_EQ(panel->edtReg[reg]->text(),
              QStringLiteral("%1").arg(c.lastLedSelector, 2, 16, QChar(u'0')).toUpper());
    EXPECT_TRUE(showsMode(last, c.lastLedShown));
}

TEST_P(LedPanelTest, WriteAllSendsEveryRegisterFromPsc0InOneFrame) {
    const LedCase& c = GetParam();
    panel->autoWrite->click(); // off: the moves only change the panel
    // With Auto Write off no frame goes out: PWM0 drops from 128 to 127, and LED 0's field rises
    // by one, which adds 1 to the first selector byte.
    QTest::keyClick(panel->trbDC[0], Qt::Key_Down);
    QTest::keyClick(panel->vswLED[0], Qt::Key_Up);
    ASSERT_TRUE(frames().empty());
    // The Write All payload in register order: PSC0, PWM0, PSC1, PWM1, then each selector byte as
    // the panel holds it.
    std::vector<uint8_t> values{uint8_t(c.periodStart), 127, uint8_t(c.periodStart), 128};
    for (int i = 0; i < selectorCount(); ++i)
        values.push_back(panel->selector(i));
    EXPECT_EQ(values[4], uint8_t(c.selectors[0] + 1));
    click(panel->btnWriteAll);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], regio::writeBlockFrame(c.address, c.psc0, values, 0x10));
    // The count is the sub-address plus one byte per register from PSC0: 6 - 1 + 1 = 6 on PCA9530,
    // 10 - 2 + 1 = 9 on the 16-LED chips.
    EXPECT_EQ(frames()[0][3], c.registers - c.psc0 + 1) << "count: sub-address and data";
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(chip->stored(c.psc0 + i), values[i]) << i;
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_FALSE(panel->autoWrite->isChecked()) << "Write All leaves Auto Write";
}

TEST_P(LedPanelTest, ReadAllLoadsEveryControlThroughTheWrapWithoutWriting) {
    const LedCase& c = GetParam();
    // A different pattern for each selector, so each byte is seen landing on its own switches.
    const uint8_t sel[] = {0xE4, 0x1B, 0x93, 0x6C};
    chip->set(c.psc0, 0x12);
    chip->set(c.psc0 + 1, 0x34);
    chip->set(c.psc0 + 2, 0x56);
    chip->set(c.psc0 + 3, 0x78);
    for (int i = 0; i < selectorCount(); ++i)
        chip->set(selectorReg(i), sel[i]);
    // Pins for both input registers; only the 16-LED chips show the second one.
    chip->setPins(0, 0xA5);
    chip->setPins(1, 0x5A);
    click(panel->btnReadAll);
    ASSERT_EQ(frames().size(), 1u) << "nothing is written back while the controls load";
    // A single read of c.registers bytes starting at register 1.
    EXPECT_EQ(frames()[0], bytes(regio::readBlockFrame(c.address, 1, uint8_t(c.registers), 0x10)));
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_TRUE(panel->autoWrite->isChecked());
    EXPECT_EQ(panel->autoWrite->text(), "Auto Write On");
    // INPUT (INPUT0) arrives last, after the wrap; on 16 LEDs INPUT1 first.
    EXPECT_EQ(panel->edtReg[0]->text(), "A5");
    // Only the chips with psc0 2 have a second input register, at index 1.
    if (c.psc0 == 2) {
        EXPECT_EQ(panel->edtReg[1]->text(), "5A");
    }
    EXPECT_EQ(panel->trbPeriod[0]->value(), 0x12);
    EXPECT_EQ(panel->trbDC[0]->value(), 0x34);
    EXPECT_EQ(panel->trbPeriod[1]->value(), 0x56);
    EXPECT_EQ(panel->trbDC[1]->value(), 0x78);
    EXPECT_EQ(panel->edtReg[c.psc0 + 2]->text(), "56");
    for (int i = 0; i < selectorCount(); ++i) {
        EXPECT_EQ(panel->selector(i), sel[i]);
        EXPECT_EQ(panel->edtReg[selectorReg(i)]->text(),
                  QStringLiteral("%1").arg(sel[i], 2, 16, QChar(u'0')).toUpper());
    }
    for (int n = 0; n < c.leds; ++n)
        EXPECT_EQ(panel->vswLED[size_t(n)]->value(), (sel[n / 4] >> 2 * (n % 4)) & 3) << n;
    // The chip kept what it had.
    EXPECT_EQ(chip->stored(c.psc0), 0x12);
}

TEST_P(LedPanelTest, ReadAllThatFailsChangesNoControl) {
    const LedCase& c = GetParam();
    chip->set(c.psc0, 0x12);
    chip->set(selectorReg(0), 0xAA);
    // The snapshots are taken before any fault, so every attempt is checked against the start
    // state, not against the previous attempt.
    const QStringList before = displays();
    const std::vector<int> where = positions();
    // A NACK shows status 1 on every chip; the other faults show the case's readAllNotSent status.
    const std::tuple<const char*, std::function<void()>, uint8_t> faults[] = {
        {"NACK", [&] { adapter->forceNextStatus(1); }, 1},
        {"short reply", [&] { adapter->cutNextReply(3); }, c.readAllNotSent},
        {"no reply", [&] { adapter->dropNextReply(); }, c.readAllNotSent},
        {"frame not sent", [&] { adapter->acceptOnlyNextOut(4); }, c.readAllNotSent},
    };
    for (const auto& [name, inject, status] : faults) {
        SCOPED_TRACE(name);
        // The log is cleared each round, so the size check counts only this attempt's frame.
        adapter->clearLog();
        inject();
        click(panel->btnReadAll);
        EXPECT_EQ(displays(), before);
        EXPECT_EQ(positions(), where);
        EXPECT_EQ(panel->selector(0), c.selectors[0]);
        EXPECT_EQ(frames().size(), 1u);
        EXPECT_EQ(shownStatus(), statusText(status));
        EXPECT_TRUE(panel->autoWrite->isChecked());
        // Faults are cleared so that one cannot carry over into the next attempt.
        adapter->clearFaults();
    }
}

TEST_P(LedPanelTest, ReadInputShowsOnlyTheInputRegisters) {
    const LedCase& c = GetParam();
    chip->setPins(0, 0x3C);
    chip->setPins(1, 0xC3);
    // A changed value in a non-input register must not reach its display after Read Input.
    chip->set(9, 0x77); // LS3 of the 16-LED chips: read, not shown
    const QStringList before = displays();
    click(panel->btnReadInput);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::readBlockFrame(c.address, c.inputFrom, c.inputCount)));
    EXPECT_EQ(shownStatus(), statusText(0));
    // Only INPUT, and on the 16-LED chips also INPUT1, are expected to change.
    QStringList expected = before;
    expected[0] = "3C";
    if (c.psc0 == 2) expected[1] = "C3";
    EXPECT_EQ(displays(), expected);

    // A failed or short read leaves the display.
    chip->setPins(0, 0x11);
    const std::tuple<const char*, std::function<void()>, uint8_t> faults[] = {
        {"NACK", [&] { adapter->forceNextStatus(1); }, 1},
        {"short reply", [&] { adapter->cutNextReply(1); }, c.readInputNotSent},
        {"frame not sent", [&] { adapter->acceptOnlyNextOut(2); }, c.readInputNotSent},
    };
    for (const auto& [name, inject, status] : faults) {
        SCOPED_TRACE(name);
        inject();
        click(panel->btnReadInput);
        EXPECT_EQ(displays(), expected);
        EXPECT_EQ(shownStatus(), statusText(status));
        adapter->clearFaults();
    }
}

TEST_P(LedPanelTest, AFailedWriteTurnsAutoWriteOff) {
    const LedCase& c = GetParam();
    // Status 2 is forced on the next exchange, so the first auto write fails.
    adapter->forceNextStatus(2);
    QTest::keyClick(panel->trbDC[0], Qt::Key_Up);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_FALSE(panel->autoWrite->isChecked());
    EXPECT_EQ(panel->autoWrite->text(), "Auto Write Off");
    EXPECT_EQ(shownStatus(), statusText(2));
    EXPECT_EQ(panel->edtReg[c.psc0 + 1]->text(), "81") << "the control keeps what the user set";
    // With Auto Write now off, the moves change only the panel: PWM0 goes to 82 and no frame is
    // sent.
    QTest::keyClick(panel->trbDC[0], Qt::Key_Up);
    QTest::keyClick(panel->vswLED[0], Qt::Key_Up);
    EXPECT_EQ(frames().size(), 1u) << "nothing more is sent";
    EXPECT_EQ(panel->edtReg[c.psc0 + 1]->text(), "82");
    // The user turns it on again.
    click(panel->autoWrite);
    EXPECT_EQ(panel->autoWrite->text(), "Auto Write On");
    // After Auto Write is turned on again, a cut-short frame also fails, turns it off and shows
    // writeByteNotSent.
    adapter->acceptOnlyNextOut(3);
    QTest::keyClick(panel->trbDC[0], Qt::Key_Up);
    EXPECT_FALSE(panel->autoWrite->isChecked());
    EXPECT_EQ(shownStatus(), statusText(c.writeByteNotSent));
}

TEST_P(LedPanelTest, WriteAllNotSentShowsItsStatus) {
    const LedCase& c = GetParam();
    const uint8_t before = chip->stored(c.psc0 + 1);
    // The Write All frame is cut short, so the chip keeps its PWM0, and Auto Write stays on,
    // unlike after a failed single write.
    adapter->acceptOnlyNextOut(5);
    click(panel->btnWriteAll);
    EXPECT_EQ(chip->stored(c.psc0 + 1), before);
    EXPECT_EQ(shownStatus(), statusText(c.writeAllNotSent));
    EXPECT_TRUE(panel->autoWrite->isChecked());
}

TEST_P(LedPanelTest, AddressChoiceGoesToTheNextFrames) {
    const LedCase& c = GetParam();
    // The last item, or the first where the panel starts on the last.
    const int last = panel->cmbAddress->count() - 1;
    // Taking the other end of the list ensures an address different from the current one.
    const int pickIndex = panel->cmbAddress->currentIndex() == last ? 0 : last;
    const uint8_t chosen = uint8_t(panel->cmbAddress->itemText(pickIndex).toUInt(nullptr, 16));
    ASSERT_NE(chosen, c.address);
    // A second chip at the chosen address answers the read, so the status is 0.
    auto other = attach(GetParam().model(), chosen);
    pick(panel->cmbAddress, pickIndex);
    EXPECT_TRUE(frames().empty()) << "choosing an address writes nothing";
    EXPECT_EQ(panel->address(), chosen);
    click(panel->btnReadAll);
    ASSERT_EQ(frames().size(), 1u);
    // Bytes 6 and 7 of a read frame are the chip address and the same address with the read bit
    // set.
    EXPECT_EQ(frames()[0][6], chosen);
    EXPECT_EQ(frames()[0][7], chosen | 1);
    EXPECT_EQ(shownStatus(), statusText(0));
}

// Each instance is named after its chip.
INSTANTIATE_TEST_SUITE_P(Chips, LedPanelTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The chips' own cases

class LedChipTest : public PanelFixture {
  protected:
    // Unlike LedPanelTest::open this does not assert, so callers check for null themselves.
    TLedBlinkerPanel* open(const char* menu) {
        clickMenu(menu);
        auto* p = window->mdiArea->findChild<TLedBlinkerPanel*>();
        adapter->clearLog();
        return p;
    }
    void close(TLedBlinkerPanel* p) {
        p->subWindow()->close();
        flushDeletes();
    }
};

// Two Up steps move LED 1 from 0 to 1 to 2: 0xF0 becomes 0xF4, then 0xF8, with bits 7:4 still set.
TEST_F(LedChipTest, Pca9530Led1ToPwm0KeepsTheUpperSelectorBits) {
    auto chip = attach(emu::makePca9530(), 0xC2);
    TLedBlinkerPanel* p = open("mnuPCA9530");
    QTest::keyClick(p->vswLED[1], Qt::Key_Up);
    QTest::keyClick(p->vswLED[1], Qt::Key_Up);
    ASSERT_EQ(frames().size(), 2u);
    // Byte 3 is the count (sub-address plus one data byte), byte 4 the address, byte 5 sub-address
    // 5 (LS0), byte 6 the data.
    EXPECT_EQ(frames()[1], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x02, 0xC2, 0x05, 0xF8}));
    EXPECT_EQ(p->edtReg[5]->text(), "F8");
    EXPECT_EQ(chip->stored(5), 0xF8);
    // The label column: the selected state lime, the others white, on black.
    EXPECT_TRUE(child<QLabel>(p, "lblLED1PWM0")->styleSheet().contains("color: lime;"));
    EXPECT_TRUE(child<QLabel>(p, "lblLED1On")->styleSheet().contains("color: white;"));
    EXPECT_TRUE(child<QLabel>(p, "lblOff")->styleSheet().contains("color: lime;"));
    EXPECT_EQ(child<QLabel>(p, "lblPWM1Rate")->text(), "PWM1 Rate");
    // Write All: 11 bytes, count 6, the upper selector bits included.
    click(p->btnWriteAll);
    // Four header bytes, the address, sub-address 0x11 and five data bytes: PSC0 0, PWM0 0x80,
    // PSC1 0, PWM1 0x80, LS0 0xF8.
    EXPECT_EQ(frames()[2], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x06, 0xC2, 0x11, 0x00, 0x80,
                                                 0x00, 0x80, 0xF8}));
}

TEST_F(LedChipTest, Pca9530ReadAllTakesInputFromTheLastByte) {
    auto chip = attach(emu::makePca9530(), 0xC2);
    TLedBlinkerPanel* p = open("mnuPCA9530");
    chip->setPins(0, 0x0C);
    chip->set(1, 0x99);
    chip->set(5, 0x3E);
    click(p->btnReadAll);
    EXPECT_EQ(frames()[0],
              (std::vector<uint8_t>{0x01, 0x40, 0x00, 0x01, 0x00, 0x06, 0xC2, 0xC3, 0x11}));
    EXPECT_EQ(p->edtReg[0]->text(), "0C");
    EXPECT_EQ(p->edtReg[1]->text(), "99");
    // 0x3E splits into LED 0 = 2 (bits 1:0) and LED 1 = 3 (bits 3:2).
    EXPECT_EQ(p->selector(0), 0x3E);
    EXPECT_EQ(p->vswLED[0]->value(), 2);
    EXPECT_EQ(p->vswLED[1]->value(), 3);
}

TEST_F(LedChipTest, Pca9552Led5ToPwm0) {
    auto chip = attach(emu::makePca9552(), 0xC0);
    TLedBlinkerPanel* p = open("mnuPCA9552");
    // All 16 LEDs start at mode 1 (every selector 0x55) and show OFF.
    for (int n = 0; n < 16; ++n)
        ASSERT_EQ(p->lblLED[size_t(n)]->text(), "OFF") << n;
    EXPECT_EQ(p->edtReg[9]->text(), "55");
    // LED 5 is in LS1 (register 7) at bits 3:2; one step up moves it from 1 to 2, so 0x55 becomes
    // 0x59.
    QTest::keyClick(p->vswLED[5], Qt::Key_Up);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x02, 0xC0, 0x07, 0x59}));
    EXPECT_EQ(p->edtReg[7]->text(), "59");
    EXPECT_EQ(p->lblLED[5]->text(), "PWM0");
    EXPECT_EQ(chip->stored(7), 0x59);
}

TEST_F(LedChipTest, Pca9532WritesLed15ToRegister9AndAllIn14Bytes) {
    auto chip = attach(emu::makePca9532(), 0xC6);
    TLedBlinkerPanel* p = open("mnuPCA9532");
    pick(p->cmbAddress, 3);
    // Three steps move LED 15 from 0 to 3, which sets bits 7:6 of LS3 (register 9) and gives 0xC0.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(p->vswLED[15], Qt::Key_Up);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[2], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x02, 0xC6, 0x09, 0xC0}));
    EXPECT_EQ(chip->stored(9), 0xC0);
    click(p->btnWriteAll);
    // Count 9: sub-address 0x12, then PSC0, PWM0, PSC1, PWM1 and the four selectors.
    EXPECT_EQ(frames()[3], (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x09, 0xC6, 0x12, 0x00, 0x80,
                                                 0x00, 0x80, 0x00, 0x00, 0x00, 0xC0}));
    click(p->btnReadInput);
    EXPECT_EQ(frames()[4],
              (std::vector<uint8_t>{0x01, 0x40, 0x00, 0x01, 0x00, 0x03, 0xC6, 0xC7, 0x19}));
}

TEST_F(LedChipTest, Pca9553ShowsModesInBlueLabelColumns) {
    attach(emu::makePca9553(), 0xC4);
    TLedBlinkerPanel* p = open("mnuPCA9553");
    EXPECT_TRUE(child<QLabel>(p, "lblLED0Off")->styleSheet().contains("color: blue;"));
    EXPECT_TRUE(child<QLabel>(p, "lblLED0On")->styleSheet().contains("color: black;"));
    // Down moves LED 0 from 1 to 0, so 0x55 becomes 0x54, and the selected colour moves from the
    // Off label to the On label.
    QTest::keyClick(p->vswLED[0], Qt::Key_Down);
    EXPECT_TRUE(child<QLabel>(p, "lblLED0On")->styleSheet().contains("color: blue;"));
    EXPECT_TRUE(child<QLabel>(p, "lblLED0Off")->styleSheet().contains("color: black;"));
    EXPECT_EQ(p->selector(0), 0x54);
    EXPECT_EQ(p->stcFreq[1]->text(), "0.15625 Hz");
}

TEST_F(LedChipTest, Pca9550FrequencyDecimalsDifferByGenerator) {
    attach(emu::makePca9550(), 0xC0);
    TLedBlinkerPanel* p = open("mnuPCA9550");
    // Both generators start at the same period, yet PWM1's frequency is shown with five decimals
    // and PWM0's with three.
    EXPECT_EQ(p->stcFreq[0]->text(), "0.156 Hz");
    EXPECT_EQ(p->stcFreq[1]->text(), "0.15625 Hz");
    EXPECT_EQ(p->lblLED[0]->text(), "OFF");
    EXPECT_EQ(p->lblLED[1]->text(), "OFF");
}

TEST_F(LedChipTest, PanelsOfTheSecondGroupStartAgainWhenReopened) {
    attach(emu::makePca9552(), 0xC0);
    TLedBlinkerPanel* p = open("mnuPCA9552");
    pick(p->cmbAddress, 2);
    // Auto Write is off, so the LED move only changes the panel, taking 0x55 to 0x56.
    p->autoWrite->click();
    QTest::keyClick(p->vswLED[0], Qt::Key_Up);
    EXPECT_EQ(p->selector(0), 0x56);
    close(p);
    p = open("mnuPCA9552");
    // After reopening, the address, the selectors and Auto Write are all back at their start
    // values.
    EXPECT_EQ(p->address(), 0xC0);
    EXPECT_EQ(p->cmbAddress->currentIndex(), 0);
    EXPECT_EQ(p->selector(0), 0x55);
    EXPECT_EQ(p->vswLED[0]->value(), 1);
    EXPECT_TRUE(p->autoWrite->isChecked());
}

TEST_F(LedChipTest, PanelsOfTheFirstGroupKeepAddressAndSelectorsForTheRunAndShowThem) {
    attach(emu::makePca9551(), 0xC4);
    TLedBlinkerPanel* p = open("mnuPCA9551");
    // The address picked and the LED move (0x55 to 0x56) are kept after closing, and the reopened
    // panel shows them again.
    pick(p->cmbAddress, 2);
    QTest::keyClick(p->vswLED[0], Qt::Key_Up);
    EXPECT_EQ(p->selector(0), 0x56);
    close(p);
    p = open("mnuPCA9551");
    EXPECT_EQ(p->address(), 0xC4);
    EXPECT_EQ(p->cmbAddress->currentText(), "0xC4");
    EXPECT_EQ(p->selector(0), 0x56);
    EXPECT_EQ(p->vswLED[0]->value(), 2);
    EXPECT_EQ(p->edtReg[5]->text(), "56");
    EXPECT_EQ(p->lblLED[0]->text(), "PWM0");
    adapter->clearLog();
    click(p->btnWriteAll);
    // Write All goes to the address that was kept.
    EXPECT_EQ(frames()[0][4], 0xC4);
}

TEST_F(LedChipTest, Pca9531MenuChoosesTheFirstAddressOnEveryClick) {
    attach(emu::makePca9531(), 0xC0);
    TLedBlinkerPanel* p = open("mnuPCA9531");
    EXPECT_EQ(p->address(), 0xC0);
    pick(p->cmbAddress, 5);
    EXPECT_EQ(p->address(), 0xCA);
    // The menu shows the panel that is already open and resets it to the first address each time.
    EXPECT_EQ(open("mnuPCA9531"), p) << "shown again, not made anew";
    EXPECT_EQ(p->address(), 0xC0);
    EXPECT_EQ(p->cmbAddress->currentIndex(), 0);
}

TEST_F(LedChipTest, TheSecondGroupOpensMaximised) {
    // Only PCA9530, PCA9531 and PCA9551 open in a sub-window that is not maximised.
    const std::pair<const char*, bool> cases[] = {
        {"mnuPCA9530", false}, {"mnuPCA9531", false}, {"mnuPCA9551", false}, {"mnuPCA9532", true},
        {"mnuPCA9533", true},  {"mnuPCA9550", true},  {"mnuPCA9552", true},  {"mnuPCA9553", true}};
    for (const auto& [menu, maximised] : cases) {
        TLedBlinkerPanel* p = open(menu);
        ASSERT_NE(p, nullptr) << menu;
        EXPECT_EQ(p->subWindow()->isMaximized(), maximised) << menu;
        close(p);
    }
}

TEST_F(LedChipTest, Pca9530FormTextsStayUntilTheFirstChange) {
    attach(emu::makePca9530(), 0xC2);
    TLedBlinkerPanel* p = open("mnuPCA9530");
    EXPECT_EQ(p->stcFreq[1]->text(), "152.00 Hz");
    EXPECT_EQ(p->stcDC[1]->text(), "50.00%");
    // Moving each slider one step and back leaves the values as they were, but the computed
    // read-outs replace the start texts and differ in decimals and spacing.
    QTest::keyClick(p->trbPeriod[1], Qt::Key_Up);
    QTest::keyClick(p->trbPeriod[1], Qt::Key_Down);
    QTest::keyClick(p->trbDC[1], Qt::Key_Up);
    QTest::keyClick(p->trbDC[1], Qt::Key_Down);
    EXPECT_EQ(p->stcFreq[1]->text(), "152.000 Hz");
    EXPECT_EQ(p->stcDC[1]->text(), "50.00 %");
}

} // namespace
