// The SAA1064 panel driven as a user drives it, on the emulated adapter: the
// frames on the wire, what the chip then holds and what the window shows, and
// its data file read and written through the scripted file dialogs.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/led/saa1064.h"
#include "i2c/panels/led/saa1064_file.h"
#include "platform/ui/status_html.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/lamp.h"
#include "tests/emulator/chips/led_display.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies an encoded frame or record into a vector, so it can be compared whole with EXPECT_EQ
// against the adapter's logged frames or a file's bytes.
Bytes bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

// The exact status-bar HTML for a file whose tag does not match; the next constant is the one for
// a record whose address is not in the list.
const QString kInvalidFile = QStringLiteral("<FONT color=\"clBlack\"> Invalid Data File</FONT>");
const QString kInvalidAddress =
    QStringLiteral("<FONT color=\"clBlack\"> Invalid address in datafile</FONT>");

// What the panel shows and holds, to tell that nothing changed.
struct Shown {
    // The window title, which becomes the file name after a load.
    QString caption;
    // Read from the global SAA1064Address, not from the panel.
    uint8_t address;
    int addressIndex;
    // Control first, then digits 1 to 4, the same order as chipRegisters().
    Bytes registers;
    // The control label's text first, then the four digit labels.
    QStringList displays;
    // The four control boxes first, then eight boxes for each digit, bit 0 first.
    QList<bool> boxes;
    // The brightness slider's position, which holds bits 4 to 6 of the control register.
    int current;
    // True only when the digit 3 and digit 4 groups are both visible.
    bool digits34;
    // Compares every member, so one comparison shows that a refused file or a cancelled dialog
    // changed nothing at all.
    bool operator==(const Shown&) const = default;
};

// Each test opens the panel through open(), which must come first: it attaches the chip that
// chipRegisters() reads and clears the adapter log.
class Saa1064Test : public PanelFixture {
  protected:
    // Attaches a fresh emulated chip at 0x70, the panel's default address, then opens the panel
    // from the menu. Clearing the log afterwards leaves only the frames that the test's own
    // gestures send.
    TfrmSAA1064* open() {
        chip = attach(std::make_shared<emu::Saa1064>(), 0x70);
        clickMenu("mnuSAA1064");
        adapter->clearLog();
        return frmSAA1064;
    }
    // Moving the slider position sends the same signal as a drag, so with Auto Write on a slide
    // writes the control register.
    static void slide(QSlider* slider, int position) { slider->setSliderPosition(position); }
    // Ticks the boxes of the bits that differ, one click each.
    void setDigit(int digit, uint8_t value) {
        // digit is 1-based, as on the panel. Only bits that differ get a tick, so each tick is one
        // gesture and, with Auto Write on, one frame. For example, setDigit(1, 0x3F) from 0x00
        // ticks bits 0 to 5, which is six clicks.
        TfrmSAA1064* p = frmSAA1064;
        for (int bit = 0; bit < 8; ++bit) {
            QCheckBox* b = p->chbDigit[size_t(digit - 1)][size_t(bit)];
            if (b->isChecked() != bool((value >> bit) & 1)) tick(b);
        }
    }
    // Bits 0 to 3 are set with the boxes and bits 4 to 6 with the slider. Bit 7 has no control, so
    // it is dropped: 0x17 ticks boxes 0, 1 and 2 and moves the slider to 1.
    void setControl(uint8_t value) {
        TfrmSAA1064* p = frmSAA1064;
        for (int bit = 0; bit < 4; ++bit)
            if (p->chbControl[size_t(bit)]->isChecked() != bool((value >> bit) & 1))
                tick(p->chbControl[size_t(bit)]);
        slide(p->trbBright, (value >> 4) & 7);
    }
    // Reads the panel's five register values: control at index 0, then digits 1 to 4.
    Bytes registers() const {
        Bytes r;
        for (int reg = 0; reg < 5; ++reg)
            r.push_back(frmSAA1064->registerValue(reg));
        return r;
    }
    // Uses the same order as registers(), so the chip and the panel can be compared directly.
    Bytes chipRegisters() const {
        return {chip->control(), chip->digit(1), chip->digit(2), chip->digit(3), chip->digit(4)};
    }
    Shown shown() const {
        TfrmSAA1064* p = frmSAA1064;
        // Starts displays with the control label; the loop below adds the four digit labels after
        // it.
        Shown s{p->windowTitle(),
                SAA1064Address,
                p->cmbAddress->currentIndex(),
                registers(),
                {p->edtControl->text()},
                {},
                p->trbBright->value(),
                !p->grbDigit[2]->isHidden() && !p->grbDigit[3]->isHidden()};
        for (QLabel* d : p->edtDigit)
            s.displays << d->text();
        for (QCheckBox* b : p->chbControl)
            s.boxes << b->isChecked();
        for (const auto& digit : p->chbDigit)
            for (QCheckBox* b : digit)
                s.boxes << b->isChecked();
        return s;
    }
    // Returns an empty vector when nothing was sent, so a comparison fails cleanly instead of
    // reading past the end.
    Bytes last() const { return frames().empty() ? Bytes{} : frames().back(); }
    // A file that cannot be opened yields no bytes, which never equals a record.
    static Bytes fileBytes(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = f.readAll();
        return {all.begin(), all.end()};
    }
    // Truncates, so a shorter content fully replaces an older, longer file. The ASSERT only
    // returns from this helper.
    static void writeBytes(const QString& path, const Bytes& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(content.data()), qint64(content.size()));
    }
    // Builds the expected file content with the codec under test: the 15-byte tag, then address,
    // control and four digits, 21 bytes in all.
    static Bytes record(uint8_t address, uint8_t control, std::array<uint8_t, 4> digits) {
        return bytes(saa1064::encode({address, control, digits}));
    }
    // The scripted dialog answers from a queue, so the path must be queued before the menu action
    // fires.
    void openFile(const QString& path) {
        responder.queueFile(path);
        frmSAA1064->mnuOpen->trigger();
    }

    // The chip at 0x70 attached by open(); some tests attach it again at a second address.
    std::shared_ptr<emu::Saa1064> chip;
    // Holds the data files and is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(Saa1064Test, ANewPanelShowsTheCreatedState) {
    TfrmSAA1064* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "SAA1064 LED Driver");
    // The panel opens maximized inside the main window's MDI area.
    EXPECT_TRUE(p->subWindow()->isMaximized());
    EXPECT_EQ(SAA1064Address, 0x70);
    QStringList items;
    for (int i = 0; i < p->cmbAddress->count(); ++i)
        items << p->cmbAddress->itemText(i);
    // Four addresses, 2 apart, with the first one selected.
    EXPECT_EQ(items, (QStringList{"0x70", "0x72", "0x74", "0x76"}));
    EXPECT_EQ(p->cmbAddress->currentIndex(), 0);
    EXPECT_EQ(registers(), Bytes(5, 0));
    EXPECT_EQ(p->edtControl->text(), "00");
    for (QLabel* d : p->edtDigit)
        EXPECT_EQ(d->text(), "00");
    // Digits 3 and 4 stay hidden while control bit 0, dynamic mode, is clear.
    EXPECT_TRUE(p->grbDigit[2]->isHidden());
    EXPECT_TRUE(p->grbDigit[3]->isHidden());
    EXPECT_FALSE(p->grbDigit[1]->isHidden());
    // The arrays are zero-based while the names are 1-based: [1][3] is digit 2, bit 3.
    EXPECT_EQ(p->chbDigit[1][3]->objectName(), "chbDigit23");
    EXPECT_EQ(p->chbDigit[1][3]->text(), "Bit 3");
    EXPECT_EQ(p->grbDigit[0]->toolTip(), "Checked=LED On.  Unchecked=LED Off");
    EXPECT_EQ(p->chbControl[0]->text(), "Dynamic mode");
    EXPECT_EQ(p->chbControl[3]->toolTip(), "Control register bit 3");
    EXPECT_TRUE(p->chbEnabled->isChecked());
    EXPECT_EQ(p->chbEnabled->text(), "Auto Write On");
    EXPECT_EQ(p->trbBright->value(), 0);
    EXPECT_EQ(p->ledCurrent->value(), 0.0);
    EXPECT_FALSE(p->ledStatus->isLit());
    EXPECT_EQ(p->btnWrite->text(), "Write All");
    EXPECT_EQ(p->btnRead->text(), "Read Status");
    // The panel's File menu, in the main window's menu bar in place of its own.
    QStringList menu;
    // The first menu of the menu bar, with separators written as "-" so the order is checked.
    for (QAction* a : window->menuBar()->actions().front()->menu()->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{"Open", "-", "Save As..", "Close", "Close All", "Exit"}));
    EXPECT_TRUE(window->mnuCloseAll->isEnabled());
    // Opening the panel sends nothing to the adapter.
    EXPECT_TRUE(frames().empty());
}

// Each user gesture with Auto Write on: the one frame it sends, the register
// the chip then holds, what the window shows.
TEST_F(Saa1064Test, EachGestureWritesTheRegisterItChanged) {
    // One gesture on the panel: the exact frame it must send, the register index it changes, that
    // register's new value, and extra checks on the window.
    struct Gesture {
        const char* name;
        std::function<void(TfrmSAA1064*)> act;
        Bytes frame;
        int reg;
        uint8_t value;
        std::function<void(TfrmSAA1064*)> check;
    };
    // The gestures run in order on one panel, so each value builds on the one before. Bit 2 with
    // dynamic mode already on gives 0x05, clearing bit 0 gives 0x04, and current 5 gives 0x04 | 5
    // << 4 = 0x54.
    const Gesture gestures[] = {
        {"Dynamic mode on", [](auto* p) { tick(p->chbControl[0]); },
         bytes(regio::writeByteFrame(0x70, 0, 0x01)), 0, 0x01,
         [](auto* p) {
             EXPECT_EQ(p->edtControl->text(), "01");
             EXPECT_FALSE(p->grbDigit[2]->isHidden());
             EXPECT_FALSE(p->grbDigit[3]->isHidden());
         }},
        {"digits 2 and 4 on", [](auto* p) { tick(p->chbControl[2]); },
         bytes(regio::writeByteFrame(0x70, 0, 0x05)), 0, 0x05,
         [](auto* p) { EXPECT_EQ(p->edtControl->text(), "05"); }},
        {"Dynamic mode off", [](auto* p) { tick(p->chbControl[0]); },
         bytes(regio::writeByteFrame(0x70, 0, 0x04)), 0, 0x04,
         [](auto* p) {
             EXPECT_TRUE(p->grbDigit[2]->isHidden());
             EXPECT_TRUE(p->grbDigit[3]->isHidden());
         }},
        {"current to 5", [](auto* p) { slide(p->trbBright, 5); },
         bytes(regio::writeByteFrame(0x70, 0, 0x54)), 0, 0x54,
         [](auto* p) {
             EXPECT_EQ(p->edtControl->text(), "54");
             // The current shown is 3 per slider step: 5 × 3 = 15.
             EXPECT_EQ(p->ledCurrent->value(), 15.0);
         }},
        {"bit 7 of digit 2", [](auto* p) { tick(p->chbDigit[1][7]); },
         bytes(regio::writeByteFrame(0x70, 2, 0x80)), 2, 0x80,
         [](auto* p) { EXPECT_EQ(p->edtDigit[1]->text(), "80"); }},
        {"bit 0 of digit 1", [](auto* p) { tick(p->chbDigit[0][0]); },
         bytes(regio::writeByteFrame(0x70, 1, 0x01)), 1, 0x01,
         [](auto* p) { EXPECT_EQ(p->edtDigit[0]->text(), "01"); }},
        {"bit 0 of digit 1 off", [](auto* p) { tick(p->chbDigit[0][0]); },
         bytes(regio::writeByteFrame(0x70, 1, 0x00)), 1, 0x00,
         [](auto* p) { EXPECT_EQ(p->edtDigit[0]->text(), "00"); }},
        {"current to 7", [](auto* p) { slide(p->trbBright, 7); },
         bytes(regio::writeByteFrame(0x70, 0, 0x74)), 0, 0x74,
         [](auto* p) { EXPECT_EQ(p->ledCurrent->value(), 21.0); }},
    };
    // The panel is opened after the table, so the log is clean when the loop starts.
    TfrmSAA1064* p = open();
    for (const Gesture& g : gestures) {
        // Cleared for each gesture, so the count below covers only that gesture.
        adapter->clearLog();
        g.act(p);
        ASSERT_EQ(frames().size(), 1u) << g.name;
        EXPECT_EQ(last(), g.frame) << g.name;
        EXPECT_EQ(chipRegisters()[size_t(g.reg)], g.value) << g.name;
        EXPECT_EQ(p->registerValue(g.reg), g.value) << g.name;
        // The subaddress global follows the register that was written last.
        EXPECT_EQ(SAA1064Subaddress, g.reg) << g.name;
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful)) << g.name;
        // Runs the gesture's own checks after the common ones.
        g.check(p);
    }
    // Digit 3 and 4 boxes, shown in dynamic mode, write their registers.
    tick(p->chbControl[0]);
    // Dynamic mode is back on here, so the digit 4 box is visible; [3][6] is digit 4, bit 6, which
    // gives 0x40 at subaddress 4.
    adapter->clearLog();
    tick(p->chbDigit[3][6]);
    EXPECT_EQ(last(), bytes(regio::writeByteFrame(0x70, 4, 0x40)));
    EXPECT_EQ(chip->digit(4), 0x40);
}

TEST_F(Saa1064Test, AnotherAddressTakesTheNextFramesAndAReopenedPanelStartsAgain) {
    TfrmSAA1064* p = open();
    // A second chip at 0x74, the third entry in the address list.
    auto second = attach(std::make_shared<emu::Saa1064>(), 0x74);
    choose(p->cmbAddress, 2);
    EXPECT_EQ(SAA1064Address, 0x74);
    // Changing the address sends nothing.
    EXPECT_TRUE(frames().empty());
    tick(p->chbDigit[0][2]);
    EXPECT_EQ(last(), bytes(regio::writeByteFrame(0x74, 1, 0x04)));
    EXPECT_EQ(second->digit(1), 0x04);
    // The chip at 0x70 keeps its old value, so the write went only to the new address.
    EXPECT_EQ(chip->digit(1), 0x00);
    click(p->btnRead);
    // Read Status also uses the chosen address.
    EXPECT_EQ(last(), bytes(regio::readOnlyFrame(0x74)));

    p->mnuClose->trigger();
    // The panel is deleted later, so deferred deletions must run before its pointer is back to
    // null.
    flushDeletes();
    EXPECT_EQ(frmSAA1064, nullptr);
    clickMenu("mnuSAA1064");
    ASSERT_NE(frmSAA1064, nullptr);
    // A reopened panel starts at 0x70 again, with all registers cleared.
    EXPECT_EQ(SAA1064Address, 0x70);
    EXPECT_EQ(frmSAA1064->cmbAddress->currentIndex(), 0);
    EXPECT_EQ(registers(), Bytes(5, 0));
}

TEST_F(Saa1064Test, AFailedAutoWriteTurnsAutoWriteOffAndKeepsTheChange) {
    // One failure to arm on the adapter before the next write, and the status the panel must then
    // show.
    struct Fault {
        const char* name;
        std::function<void(emu::Adapter&)> arm;
        uint8_t status;
    };
    const Fault faults[] = {
        {"address not acknowledged", [](auto& a) { a.forceNextStatus(1); }, 1},
        {"frame cut", [](auto& a) { a.acceptOnlyNextOut(3); }, stHardwareNotDetected},
        {"no reply", [](auto& a) { a.dropNextReply(); }, stHardwareNotDetected},
    };
    TfrmSAA1064* p = open();
    // Each round ticks one more bit of digit 1 without clearing the earlier ones. Round i
    // therefore expects (1 << (i + 1)) - 1, which is 0x01, then 0x03, then 0x07.
    for (int i = 0; i < int(std::size(faults)); ++i) {
        const Fault& f = faults[i];
        // The previous round's failure turned Auto Write off, so it is turned on again first.
        if (!p->chbEnabled->isChecked()) tick(p->chbEnabled);
        ASSERT_TRUE(p->chbEnabled->isChecked()) << f.name;
        EXPECT_EQ(p->chbEnabled->text(), "Auto Write On") << f.name;
        // The fault is armed after Auto Write is back on; turning it on sends no frame.
        f.arm(*adapter);
        tick(p->chbDigit[0][size_t(i)]);
        const auto value = uint8_t((1u << (i + 1)) - 1);
        EXPECT_EQ(p->registerValue(1), value) << f.name;
        EXPECT_EQ(p->edtDigit[0]->text(), widgets::hex2(value)) << f.name;
        // A failed write turns Auto Write off but keeps the panel's new value.
        EXPECT_FALSE(p->chbEnabled->isChecked()) << f.name;
        EXPECT_EQ(p->chbEnabled->text(), "Auto Write Off") << f.name;
        EXPECT_EQ(shownStatus(), statusText(f.status)) << f.name;
        // Off until the user turns it on again: the next change writes nothing.
        adapter->clearLog();
        tick(p->chbDigit[1][0]);
        // Slider positions 3, 4 and 5 change control while Auto Write is off, so they must send
        // nothing.
        slide(p->trbBright, 3 + i);
        EXPECT_TRUE(frames().empty()) << f.name;
        // The digit 2 bit 0 box flips each round: on, off, then on again, which is (i + 1) & 1.
        EXPECT_EQ(p->registerValue(2) & 1, (i + 1) & 1) << f.name;
    }
    // The last write reached the chip; only its status was lost.
    EXPECT_EQ(chip->digit(1), 0x07);
    // Turning Auto Write on again makes the next change write normally.
    tick(p->chbEnabled);
    EXPECT_EQ(p->chbEnabled->text(), "Auto Write On");
    tick(p->chbDigit[0][7]);
    // Adds bit 7 to the 0x07 already held, giving 0x87.
    EXPECT_EQ(last(), bytes(regio::writeByteFrame(0x70, 1, 0x87)));
}

TEST_F(Saa1064Test, WriteAllSendsTheFiveRegistersInOneBlock) {
    TfrmSAA1064* p = open();
    // The same chip also answers at 0x72, the address chosen below.
    attach(chip, 0x72);
    tick(p->chbEnabled); // off: the set-up writes nothing
    choose(p->cmbAddress, 1);
    // These calls only set up the panel, since Auto Write is off.
    setControl(0x17);
    setDigit(1, 0x3F);
    setDigit(2, 0x06);
    setDigit(3, 0x5B);
    setDigit(4, 0x4F);
    EXPECT_TRUE(frames().empty());
    click(p->btnWrite);
    ASSERT_EQ(frames().size(), 1u);
    // Following the adapter's leading bytes, the frame holds 0x72, subaddress 0 and the five
    // register values in order.
    EXPECT_EQ(last(),
              (Bytes{0x01, 0x00, 0x00, 0x06, 0x72, 0x00, 0x17, 0x3F, 0x06, 0x5B, 0x4F, 0x00}));
    EXPECT_EQ(chipRegisters(), (Bytes{0x17, 0x3F, 0x06, 0x5B, 0x4F}));
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    EXPECT_FALSE(p->chbEnabled->isChecked()); // Write All leaves Auto Write as it is
}

// The whole frame and its status, or the panel's failure status: a part of a
// frame or a missing reply never passes for a write.
TEST_F(Saa1064Test, WriteAllFailsUnlessTheWholeFrameAndTheReplyGoThrough) {
    // One failure armed before a Write All, with the status expected and whether the chip still
    // got the value.
    struct Fault {
        const char* name;
        std::function<void(emu::Adapter&)> arm;
        uint8_t status;
        bool reachesChip; // the write ran, its status was lost
    };
    // When only the reply is lost or comes back empty, the write still reached the chip. A cut
    // frame or an unacknowledged address does not reach it.
    const Fault faults[] = {
        {"address not acknowledged", [](auto& a) { a.forceNextStatus(1); }, 1, false},
        {"eleven of twelve bytes", [](auto& a) { a.acceptOnlyNextOut(11); }, stNoHardwareConnected,
         false},
        {"no reply", [](auto& a) { a.dropNextReply(); }, stNoHardwareConnected, true},
        {"empty reply", [](auto& a) { a.cutNextReply(0); }, stNoHardwareConnected, true},
    };
    TfrmSAA1064* p = open();
    tick(p->chbEnabled);
    // Each round sets digit 1 to a new value, 0x11 up to 0x14. A value that is still old in the
    // chip then shows the write did not arrive.
    uint8_t value = 0x10;
    for (const Fault& f : faults) {
        setDigit(1, ++value);
        f.arm(*adapter);
        click(p->btnWrite);
        EXPECT_EQ(shownStatus(), statusText(f.status)) << f.name;
        EXPECT_EQ(chip->digit(1) == value, f.reachesChip) << f.name;
        // Auto Write was off before the loop, and a failed Write All leaves it off.
        EXPECT_FALSE(p->chbEnabled->isChecked()) << f.name;
    }
    // With nothing armed, Write All works again after the failures.
    setDigit(1, 0x7E);
    click(p->btnWrite);
    EXPECT_EQ(chip->digit(1), 0x7E);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Saa1064Test, ReadStatusLightsTheLampOnThePowerResetFlag) {
    TfrmSAA1064* p = open();
    click(p->btnRead);
    // The frame ends with 0x71, the chip's address with the read bit set.
    EXPECT_EQ(last(), (Bytes{0x01, 0x20, 0x00, 0x01, 0x71}));
    // A freshly attached chip reports its power-reset flag, so the first read lights the lamp.
    EXPECT_TRUE(p->ledStatus->isLit());
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    // Failures leave the lamp as it was.
    adapter->forceNextStatus(1);
    click(p->btnRead);
    EXPECT_TRUE(p->ledStatus->isLit());
    EXPECT_EQ(shownStatus(), statusText(1));
    // Each of these three failures leaves the lamp lit from the first read.
    adapter->cutNextReply(1); // the status came, the chip's byte did not
    click(p->btnRead);
    EXPECT_TRUE(p->ledStatus->isLit());
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
    // Lets only 4 of the 5 bytes of the read frame out.
    adapter->acceptOnlyNextOut(4);
    click(p->btnRead);
    EXPECT_TRUE(p->ledStatus->isLit());
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
    // The first read cleared the chip's flag.
    click(p->btnRead);
    EXPECT_FALSE(p->ledStatus->isLit());
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    // The lamp was dark before this failed read, so it stays dark.
    adapter->forceNextStatus(2);
    click(p->btnRead);
    EXPECT_FALSE(p->ledStatus->isLit());
    // A power-up sets the chip's flag again, and the next read lights the lamp.
    chip->powerUp();
    click(p->btnRead);
    EXPECT_TRUE(p->ledStatus->isLit());
}

TEST_F(Saa1064Test, TheLampLightsOnlyAtStatus80) {
    TfrmSAA1064* p = open();
    // The lit cases alternate with dark ones, so every case changes the lamp. 0x81 and 0xFF stay
    // dark, which shows the test is for equality with 0x80 and not for bit 7.
    const std::pair<uint8_t, bool> cases[] = {{0x80, true},  {0x81, false}, {0x80, true},
                                              {0xFF, false}, {0x00, false}, {0x7F, false}};
    for (const auto& [status, lit] : cases) {
        chip->setStatus(status);
        click(p->btnRead);
        EXPECT_EQ(p->ledStatus->isLit(), lit) << int(status);
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    }
}

TEST_F(Saa1064Test, TheCurrentSliderClearsControlBit7) {
    TfrmSAA1064* p = open();
    // Control 0xA5 has bit 7 set, and no box or slider can set that bit.
    const QString path = dir.filePath("bit7.saa");
    writeBytes(path, record(0x70, 0xA5, {0, 0, 0, 0}));
    openFile(path);
    EXPECT_EQ(p->edtControl->text(), "A5");
    // The slider shows bits 4 to 6: (0xA5 >> 4) & 7 = 2.
    EXPECT_EQ(p->trbBright->value(), 2);
    adapter->clearLog();
    slide(p->trbBright, 3);
    // (0xA5 & 0x0F) | 3 << 4 = 0x35, so bit 7 is dropped by the slide.
    EXPECT_EQ(p->edtControl->text(), "35");
    EXPECT_EQ(p->registerValue(0), 0x35);
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(regio::writeByteFrame(0x70, 0, 0x35))}));
    EXPECT_EQ(chip->control(), 0x35);
}

// ---- The data file

TEST(Saa1064FileTest, TheRecordIsTheTagThenAddressControlAndDigits) {
    // Calls the codec directly, with no panel or adapter.
    const auto r = saa1064::encode({0x72, 0x17, {0x3F, 0x06, 0x5B, 0x4F}});
    // The first 15 bytes are the text tag, with no terminator.
    const std::string_view tag(reinterpret_cast<const char*>(r.data()), 15);
    EXPECT_EQ(tag, "SAA1064datafile");
    EXPECT_EQ(Bytes(r.begin() + 15, r.end()), (Bytes{0x72, 0x17, 0x3F, 0x06, 0x5B, 0x4F}));
}

TEST(Saa1064FileTest, DecodeRefusesWhatIsNoWholeRecord) {
    // The 21-byte record the cases below are cut from.
    const Bytes good = bytes(saa1064::encode({0x76, 0x80, {1, 2, 3, 4}}));
    Bytes wrongTag = good;
    // Changes only the last byte of the tag.
    wrongTag[14] = 'E';
    Bytes longer = good;
    // Keeps the whole record and adds 43 bytes after it.
    longer.resize(64, 0xEE);
    // A short file that matches the start of the tag is TooShort, while a short file that differs
    // from the tag, such as "XAA", is WrongTag. Every prefix up to 20 bytes counts as TooShort.
    const std::tuple<const char*, Bytes, saa1064::Refusal> cases[] = {
        {"empty", {}, saa1064::Refusal::TooShort},
        {"part of the tag", Bytes(good.begin(), good.begin() + 9), saa1064::Refusal::TooShort},
        {"17 bytes", Bytes(good.begin(), good.begin() + 17), saa1064::Refusal::TooShort},
        {"18 bytes", Bytes(good.begin(), good.begin() + 18), saa1064::Refusal::TooShort},
        {"20 bytes", Bytes(good.begin(), good.begin() + 20), saa1064::Refusal::TooShort},
        {"wrong tag", wrongTag, saa1064::Refusal::WrongTag},
        {"short and strange", Bytes{'X', 'A', 'A'}, saa1064::Refusal::WrongTag},
        {"whole", good, saa1064::Refusal::None},
        {"a tail behind the record", longer, saa1064::Refusal::None},
    };
    for (const auto& [name, file, refusal] : cases) {
        const saa1064::Decoded d = saa1064::decode(file);
        EXPECT_EQ(d.refusal, refusal) << name;
        if (refusal == saa1064::Refusal::None) {
            EXPECT_EQ(d.record, (saa1064::Record{0x76, 0x80, {1, 2, 3, 4}})) << name;
        }
    }
    // Index into the four addresses 0x70 to 0x76. An odd address, or one past the list, gives -1.
    EXPECT_EQ(saa1064::addressIndex(0x74), 2);
    EXPECT_EQ(saa1064::addressIndex(0x71), -1);
    EXPECT_EQ(saa1064::addressIndex(0x78), -1);
}

TEST_F(Saa1064Test, SaveAsThenOpenRestoresAddressControlAndDigits) {
    TfrmSAA1064* p = open();
    // A chip at 0x76, the fourth address, which gets the Write All after the load.
    auto at76 = attach(std::make_shared<emu::Saa1064>(), 0x76);
    // Auto Write off, so the setup and the save send nothing.
    tick(p->chbEnabled);
    choose(p->cmbAddress, 3);
    setControl(0x35);
    setDigit(1, 0xA5);
    setDigit(2, 0x01);
    setDigit(3, 0x80);
    setDigit(4, 0xFF);
    const Shown saved = shown();
    // Control 0x35 has bit 0 set, so digits 3 and 4 are shown and saved.
    EXPECT_TRUE(saved.digits34);

    // The path given has no extension; the save adds the default "mem".
    responder.queueFile(dir.filePath("panel"));
    p->mnuSaveAs->trigger();
    const QString path = dir.filePath("panel.mem");
    // Saves the chosen address and all five registers.
    EXPECT_EQ(fileBytes(path), record(0x76, 0x35, {0xA5, 0x01, 0x80, 0xFF}));
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const ui::FileDialogRequest save = responder.fileDialogs()[0];
    EXPECT_EQ(save.kind, ui::FileDialogKind::Save);
    EXPECT_EQ(save.setup.title, "Save SAA1064 Data As");
    EXPECT_EQ(save.setup.filter, "Mem files (*.mem)|*.mem|All files (*.*)|*.*");
    EXPECT_EQ(save.setup.defaultExt, "mem");
    EXPECT_TRUE(save.setup.askBeforeReplace);
    EXPECT_TRUE(frames().empty());

    // Everything else, then the file back with Auto Write on.
    choose(p->cmbAddress, 0);
    // 0x40 clears dynamic mode, which hides digits 3 and 4 until the load.
    setControl(0x40);
    setDigit(1, 0x00);
    setDigit(2, 0x00);
    tick(p->chbEnabled);
    adapter->clearLog();
    openFile(path);
    Shown expected = saved;
    // Only the caption differs from the saved state: it becomes the file name.
    expected.caption = "panel.mem";
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(p->subWindow()->windowTitle(), "panel.mem");
    // The slider is at 3 again: 3 × 3 = 9.
    EXPECT_EQ(p->ledCurrent->value(), 9.0);
    const ui::FileDialogRequest opened = responder.fileDialogs().back();
    EXPECT_EQ(opened.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(opened.setup.title, "Open SAA1064 Data File");
    EXPECT_EQ(opened.setup.filter, "Mem files (*.mem)|*.mem|All files (*.*)|*.*");
    EXPECT_EQ(opened.setup.defaultExt, "mem");
    // Loading wrote nothing register by register; one Write All follows it.
    ASSERT_EQ(frames().size(), 1u);
    // The frame goes to 0x76, the address from the file, and not to 0x70, which was chosen before
    // the load.
    EXPECT_EQ(last(),
              (Bytes{0x01, 0x00, 0x00, 0x06, 0x76, 0x00, 0x35, 0xA5, 0x01, 0x80, 0xFF, 0x00}));
    EXPECT_EQ(
        (Bytes{at76->control(), at76->digit(1), at76->digit(2), at76->digit(3), at76->digit(4)}),
        (Bytes{0x35, 0xA5, 0x01, 0x80, 0xFF}));
    // Auto Write is still on after the load.
    EXPECT_TRUE(p->chbEnabled->isChecked());
    EXPECT_EQ(p->focusWidget(), p->btnWrite);

    // With Auto Write off the file only sets the panel.
    tick(p->chbEnabled);
    // Changes digit 4 so the load has something to restore.
    setDigit(4, 0x00);
    adapter->clearLog();
    openFile(path);
    EXPECT_EQ(shown(), expected);
    // With Auto Write off, the load only changes the panel; no frame is sent.
    EXPECT_TRUE(frames().empty());
    EXPECT_FALSE(p->chbEnabled->isChecked());
    EXPECT_EQ(p->chbEnabled->text(), "Auto Write Off");
}

// A save puts exactly the record in the file's place: nothing of a longer
// old file stays behind it, and no scratch file is left over.
TEST_F(Saa1064Test, SavingOverALongerFileLeavesOnlyTheRecord) {
    // Auto Write is turned off; only digit 2 is set, to 0x3C.
    TfrmSAA1064* p = open();
    tick(p->chbEnabled);
    setDigit(2, 0x3C);
    const QString path = dir.filePath("old.mem");
    // A 64-byte file at the target path, longer than any record.
    writeBytes(path, Bytes(64, 0xEE));
    responder.queueFile(path);
    p->mnuSaveAs->trigger();
    EXPECT_EQ(fileBytes(path), record(0x70, 0x00, {0x00, 0x3C, 0x00, 0x00}));
    // Hidden files are listed too, so a scratch file left beside the target would fail this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.mem"});
    // Saving over an existing file shows no message, since the scripted dialog picked the path.
    EXPECT_TRUE(responder.messageTexts().isEmpty());

    // Cancelled: nothing written.
    setDigit(2, 0x00);
    responder.queueFileCancel();
    p->mnuSaveAs->trigger();
    // The file still holds 0x3C, not the 0x00 set before the cancelled save.
    EXPECT_EQ(fileBytes(path), record(0x70, 0x00, {0x00, 0x3C, 0x00, 0x00}));
    // A folder that is not there: a message, no file.
    responder.queueFile(dir.filePath("none/x.mem"));
    p->mnuSaveAs->trigger();
    ASSERT_EQ(responder.messageTexts().size(), 1);
    // The save fails with a message and creates no file.
    EXPECT_FALSE(QFile::exists(dir.filePath("none/x.mem")));
}

// Files that are no whole data file are refused with a message before any
// state changes, and Auto Write is given back whatever it was.
TEST_F(Saa1064Test, MalformedFilesAreRefusedAndThePanelStaysAsItWas) {
    // A valid record at 0x72; the cases below cut it short or change its first tag byte.
    const Bytes good = record(0x72, 0x5F, {0x11, 0x22, 0x33, 0x44});
    Bytes wrongTag = good;
    wrongTag[0] = 's';
    struct Case {
        const char* name;
        std::optional<Bytes> content; // nullopt: the file went before it was read
        bool statusText;              // the status-bar text, else a message box
        const char* message;
    };
    // Short, empty or missing files raise a message box that names the byte count or the file; a
    // wrong tag sets only the status text.
    const Case cases[] = {
        {"17 bytes", Bytes(good.begin(), good.begin() + 17), false, "17 of 21 bytes"},
        {"18 bytes", Bytes(good.begin(), good.begin() + 18), false, "18 of 21 bytes"},
        {"20 bytes", Bytes(good.begin(), good.begin() + 20), false, "20 of 21 bytes"},
        {"empty", Bytes{}, false, "0 of 21 bytes"},
        {"wrong tag", wrongTag, true, ""},
        {"a stranger", Bytes{'M', 'Z', 0x90}, true, ""},
        {"missing", std::nullopt, false, "gone.mem"},
    };
    TfrmSAA1064* p = open();
    attach(chip, 0x74);
    // State that the panel must still hold after each refused file.
    choose(p->cmbAddress, 2);
    setControl(0x21);
    setDigit(1, 0x99);
    setDigit(2, 0x42);
    // Runs every case with Auto Write on, then off; the state is taken again for each mode.
    for (const bool autoWrite : {true, false}) {
        if (p->chbEnabled->isChecked() != autoWrite) tick(p->chbEnabled);
        const Shown before = shown();
        const QString caption = p->chbEnabled->text();
        for (const Case& c : cases) {
            // A missing-file case uses its own name, so an earlier bad.mem cannot stand in for it.
            const QString path =
                dir.filePath(c.content ? QStringLiteral("bad.mem") : QStringLiteral("gone.mem"));
            if (c.content) writeBytes(path, *c.content);
            adapter->clearLog();
            // Clears the scripted messages so each case counts its own.
            responder.clear();
            openFile(path);
            const std::string name = std::string(c.name) + (autoWrite ? ", Auto Write on" : "");
            // Nothing the panel shows or holds has changed, and no frame was sent.
            EXPECT_EQ(shown(), before) << name;
            EXPECT_EQ(p->chbEnabled->isChecked(), autoWrite) << name;
            EXPECT_EQ(p->chbEnabled->text(), caption) << name;
            EXPECT_TRUE(frames().empty()) << name;
            if (c.statusText) {
                EXPECT_EQ(shownStatus(), kInvalidFile) << name;
                EXPECT_TRUE(responder.messageTexts().isEmpty()) << name;
            } else {
                ASSERT_EQ(responder.messageTexts().size(), 1) << name;
                // Checks only for the expected substring, not the message's whole wording.
                EXPECT_TRUE(responder.messageTexts()[0].contains(QLatin1String(c.message)))
                    << name << ": " << responder.messageTexts()[0].toStdString();
            }
        }
    }
}

TEST_F(Saa1064Test, AnUnknownAddressIsKeptWhileControlAndDigitsLoad) {
    TfrmSAA1064* p = open();
    attach(chip, 0x74);
    // Auto Write is turned off after 0x74 is chosen.
    choose(p->cmbAddress, 2);
    tick(p->chbEnabled);
    const QString path = dir.filePath("odd.mem");
    // 0x71 is not one of the four addresses.
    writeBytes(path, record(0x71, 0x13, {0x06, 0x5B, 0x4F, 0x66}));
    openFile(path);
    // The address from the file is refused, and the panel keeps 0x74.
    EXPECT_EQ(SAA1064Address, 0x74);
    EXPECT_EQ(p->cmbAddress->currentIndex(), 2);
    // Control and all four digits still load in spite of the bad address.
    EXPECT_EQ(registers(), (Bytes{0x13, 0x06, 0x5B, 0x4F, 0x66}));
    EXPECT_EQ(p->edtDigit[3]->text(), "66");
    // The loaded control 0x13 has bit 0 set, so digit 4 is shown.
    EXPECT_FALSE(p->grbDigit[3]->isHidden());
    EXPECT_EQ(p->windowTitle(), "odd.mem");
    // Only the status text reports the bad address; the load still counts, as the caption shows.
    EXPECT_EQ(shownStatus(), kInvalidAddress);
    EXPECT_TRUE(frames().empty());

    // With Auto Write on, the loaded values go to the address kept.
    tick(p->chbEnabled);
    adapter->clearLog();
    openFile(path);
    ASSERT_EQ(frames().size(), 1u);
    // The address sits at index 4 of a Write All frame, as in the 0x72 frame above.
    EXPECT_EQ(last()[4], 0x74);
    EXPECT_EQ(chipRegisters(), (Bytes{0x13, 0x06, 0x5B, 0x4F, 0x66}));
}

TEST_F(Saa1064Test, CancellingOpenChangesNothingAndGivesAutoWriteBack) {
    TfrmSAA1064* p = open();
    // Written with Auto Write on; the log is cleared inside the loop.
    setDigit(1, 0x08);
    for (const bool autoWrite : {true, false}) {
        if (p->chbEnabled->isChecked() != autoWrite) tick(p->chbEnabled);
        const Shown before = shown();
        adapter->clearLog();
        // The dialog is cancelled whether Auto Write is on or off.
        responder.queueFileCancel();
        p->mnuOpen->trigger();
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(p->chbEnabled->isChecked(), autoWrite);
        EXPECT_TRUE(frames().empty());
    }
    // A cancel shows no message.
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_F(Saa1064Test, TheFileMenuClosesPanels) {
    TfrmSAA1064* p = open();
    // A second panel of another kind opens, so Close All has two windows to close.
    clickMenu("mnuPCA9553");
    ASSERT_EQ(childCount(), 2);
    // Brings the SAA1064 panel to the front, so its own File menu's Close All is the one used.
    p->bringToFront();
    p->mnuCloseAll->trigger();
    // Windows close by deferred deletion, so deletions are flushed before counting.
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_EQ(frmSAA1064, nullptr);
    // With no panel open, the main window's Close All is disabled.
    EXPECT_FALSE(window->mnuCloseAll->isEnabled());
    // Closing all panels clears the status bar.
    EXPECT_EQ(shownStatus(), "");
}

} // namespace
