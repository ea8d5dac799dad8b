// The event rules of the stand-in controls that the panels rely on.

#include "platform/widgets/binding.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/cell_delegate.h"
#include "platform/widgets/check_group.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_check_box.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/lamp.h"

#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The spy starts after the first setText, so only the two later calls count: the same text again
// raises nothing, and a different text raises one change.
TEST(HexEditTest, TextFromCodeRaisesChangeOnlyWhenItChanges) {
    widgets::HexEdit edit;
    edit.setText(QStringLiteral("FF"));
    QSignalSpy changed(&edit, &widgets::HexEdit::changed);
    edit.setText(QStringLiteral("FF"));
    EXPECT_EQ(changed.count(), 0);
    edit.setText(QStringLiteral("3C"));
    EXPECT_EQ(changed.count(), 1);
}

// While read-only, the box takes no focus, and a mouse click or Space leaves it unchecked with no
// clicked signal. show sets state and caption from code without a click. Once writable, a click
// unchecks the box that show checked and counts as one click.
TEST(HtmlCheckBoxTest, AReadOnlyBoxTakesNoClickOrKeyButShowsWhatTheProgramSets) {
    widgets::HtmlCheckBox box;
    box.resize(120, 20);
    box.setReadOnly(true);
    EXPECT_EQ(box.focusPolicy(), Qt::NoFocus);
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, 10));
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicked.count(), 0);
    box.show(true, QStringLiteral("Over Temperature"));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.text(), "Over Temperature");
    box.setReadOnly(false);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, 10));
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(HexEditTest, ShowsUpperCase) {
    widgets::HexEdit edit;
    edit.setMaxLength(2);
    // Typed "abc" becomes "AB": letters show upper-case, and the third key is dropped at the
    // maximum length of two.
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), "AB");
}

// A paste or drop is taken only when all of it is what the edit's keys type;
// otherwise the edit keeps its text and raises no change.
TEST(HexEditTest, PasteTakesOnlyWhatItsKeysType) {
    const struct {
        widgets::KeySet keys;
        const char* pasted;
        const char* text; // afterwards, from "12" with the cursor at its end
    } cases[] = {
        {widgets::KeySet::Hex, "ab", "12AB"},   {widgets::KeySet::Hex, "ZZ", "12"},
        {widgets::KeySet::Hex, "a b", "12"},    {widgets::KeySet::Hex, "0x5A", "12"},
        {widgets::KeySet::Hex, "s", "12"},      {widgets::KeySet::HexAndS, "s", "12S"},
        {widgets::KeySet::HexAndS, "sq", "12"}, {widgets::KeySet::Hex, "\t1", "12"},
        {widgets::KeySet::Hex, "\u00e9", "12"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh edit with the key set under test. HexAndS adds S, shown
        // upper-case, yet "sq" is refused whole because q is in neither set.
        widgets::HexEdit edit(nullptr, c.keys);
        edit.setText(QStringLiteral("12"));
        QSignalSpy changed(&edit, &widgets::HexEdit::changed);
        edit.setCursorPosition(2);
        edit.insert(QString::fromUtf8(c.pasted)); // what paste and drop do
        EXPECT_EQ(edit.text(), QLatin1String(c.text)) << c.pasted;
        // A refused insert leaves "12" and must raise no change; a taken one raises exactly one.
        EXPECT_EQ(changed.count(), QLatin1String(c.text) == QLatin1String("12") ? 0 : 1)
            << c.pasted;
    }
}

TEST(CellDelegateTest, AnInPlaceEditorTakesOnlyWhatItsKeysType) {
    // The rule is the same with upper-case off and on: "1A" holds a letter outside Digits, so none
    // of it goes in, while "12" does.
    for (const bool upperCase : {false, true}) {
        QTableWidget grid(1, 1);
        widgets::CellEditing editing;
        editing.keys = widgets::KeySet::Digits;
        editing.upperCase = upperCase;
        editing.maxLength = 4;
        widgets::CellDelegate delegate(&grid, editing);
        // The editor is made with no parent, so the unique_ptr deletes it.
        std::unique_ptr<QWidget> editor(
            delegate.createEditor(nullptr, QStyleOptionViewItem(), grid.model()->index(0, 0)));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(line, nullptr);
        line->insert(QStringLiteral("1A"));
        EXPECT_EQ(line->text(), QString()) << upperCase;
        line->insert(QStringLiteral("12"));
        EXPECT_EQ(line->text(), QStringLiteral("12")) << upperCase;
    }
}

TEST(HexEditTest, ParsesLikeADollarNumber) {
    const std::tuple<const char*, bool, uint32_t> cases[] = {
        {"FF", true, 0xFF}, {"0a", true, 0x0A}, {"7", true, 7},   {"", false, 0},
        {"XX", false, 0},   {"1G", false, 0},   {" 1", false, 0}, {"123456789", false, 0},
    };
    // parseHex returns whether it succeeded, and the value is checked only then. Either case is
    // read, while empty text, non-hex characters, a leading blank and nine digits fail.
    for (const auto& [text, ok, value] : cases) {
        uint32_t parsed = 0;
        EXPECT_EQ(widgets::parseHex(QString::fromLatin1(text), parsed), ok) << text;
        if (ok) {
            EXPECT_EQ(parsed, value) << text;
        }
    }
    // hex2 writes two upper-case digits, padding with a zero.
    EXPECT_EQ(widgets::hex2(0x0A), "0A");
}

TEST(CheckGroupTest, ItemZeroIsTheHighestBitAndOnlyAUserClickIsAClick) {
    widgets::CheckGroup group({"P15", "P14", "P13", "P12", "P11", "P10", "P9", "P8", "P7", "P6",
                               "P5", "P4", "P3", "P2", "P1", "P0"},
                              8);
    QSignalSpy clicked(&group, &widgets::CheckGroup::clicked);
    // Item i stands for bit 15 - i: 0x81A5 checks item 0 (bit 15) and item 15 (bit 0) but not item
    // 1 (bit 14). byteAt takes the index of a byte's first item, so 0 gives the high byte and 8
    // the low one.
    group.setValue(0x81A5);
    EXPECT_TRUE(group.isChecked(0));
    EXPECT_TRUE(group.isChecked(15));
    EXPECT_FALSE(group.isChecked(1));
    EXPECT_EQ(group.byteAt(0), 0x81);
    EXPECT_EQ(group.byteAt(8), 0xA5);
    // Setting the low byte to 0x0F from code gives 0x810F and raises no clicked signal.
    group.setByteAt(8, 0x0F);
    EXPECT_EQ(group.value(), 0x810Fu);
    EXPECT_EQ(clicked.count(), 0);
    // Item 9 is bit 6, so its click adds 0x40 and 0x810F becomes 0x814F; the signal carries the
    // item index 9.
    group.item(9)->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 9);
    EXPECT_EQ(group.value(), 0x814Fu);
    EXPECT_EQ(group.item(9)->text(), "P6");
}

TEST(BitCheckBoxTest, StateFromCodeIsNoClick) {
    widgets::BitCheckBox box;
    QSignalSpy clicked(&box, &QCheckBox::clicked);
    // show and setChecked change the state without clicked, and only click emits it. setGrayed
    // gives the grayed look with its caption, and the next show clears it.
    box.show(true, QStringLiteral("High"));
    box.setChecked(false);
    EXPECT_EQ(clicked.count(), 0);
    box.click();
    EXPECT_EQ(clicked.count(), 1);
    box.setGrayed(QStringLiteral("Undefined"));
    EXPECT_TRUE(box.grayed());
    box.show(false, QStringLiteral("Low"));
    EXPECT_FALSE(box.grayed());
    EXPECT_EQ(box.text(), "Low");
}

// A lamp is switched by the program only, and looks lit or dark.
TEST(LampTest, LitAndDarkLookDifferentAndAClickChangesNothing) {
    widgets::Lamp lamp(nullptr, QColor(0, 255, 0));
    lamp.resize(lamp.sizeHint());
    // Samples the middle pixel of a rendering, so the test compares the lamp's look and not only
    // its state.
    const auto centre = [&] {
        return lamp.grab().toImage().pixelColor(lamp.width() / 2, lamp.height() / 2);
    };
    EXPECT_FALSE(lamp.isLit());
    const QColor dark = centre();
    lamp.setLit(true);
    EXPECT_TRUE(lamp.isLit());
    EXPECT_EQ(centre(), QColor(0, 255, 0));
    EXPECT_NE(dark, QColor(0, 255, 0));
    // A click neither switches the lamp nor gives it focus.
    QTest::mouseClick(&lamp, Qt::LeftButton);
    EXPECT_TRUE(lamp.isLit());
    EXPECT_EQ(lamp.focusPolicy(), Qt::NoFocus);
}

TEST(BindingTest, DetachedForAScopeAndBackAfter) {
    QPushButton button;
    int calls = 0;
    // The slot counts calls. Detached cuts the binding for the inner scope and reconnects on
    // leaving it, so of three clicks only the first and third count.
    widgets::Binding binding(&button, &QPushButton::clicked, &button, [&] { ++calls; });
    button.click();
    {
        widgets::Detached guard(binding);
        button.click();
    }
    button.click();
    EXPECT_EQ(calls, 2);
}

TEST(KeyFilterTest, OnlyTheHexSetPassesOfThePrintableCharacters) {
    // A printable text passes only as a hex digit, in either case, and Alt or Ctrl+Alt does not
    // turn a letter into a shortcut. Control texts, empty texts and Ctrl shortcuts pass whatever
    // their text.
    const std::tuple<int, Qt::KeyboardModifiers, const char*, bool> cases[] = {
        {Qt::Key_0, Qt::NoModifier, "0", true},
        {Qt::Key_9, Qt::NoModifier, "9", true},
        {Qt::Key_A, Qt::NoModifier, "A", true},
        {Qt::Key_F, Qt::NoModifier, "f", true},
        {Qt::Key_G, Qt::NoModifier, "G", false},
        {Qt::Key_Z, Qt::NoModifier, "z", false},
        {Qt::Key_Space, Qt::NoModifier, " ", false},
        {Qt::Key_Minus, Qt::NoModifier, "-", false},
        {Qt::Key_unknown, Qt::NoModifier, "\xc3\xa9", false},
        // Alt does not make a character a shortcut; nor does AltGr sent as Ctrl+Alt.
        {Qt::Key_G, Qt::AltModifier, "g", false},
        {Qt::Key_G, Qt::ControlModifier | Qt::AltModifier, "g", false},
        // Keys that type no printable character keep their work.
        {Qt::Key_Backspace, Qt::NoModifier, "\b", true},
        {Qt::Key_Tab, Qt::NoModifier, "\t", true},
        {Qt::Key_Return, Qt::NoModifier, "\r", true},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", true},
        {Qt::Key_Delete, Qt::NoModifier, "", true},
        {Qt::Key_Left, Qt::ShiftModifier, "", true},
        {Qt::Key_Home, Qt::NoModifier, "", true},
        {Qt::Key_V, Qt::ControlModifier, "\x16", true},
        {Qt::Key_V, Qt::ControlModifier, "v", true},
        {Qt::Key_C, Qt::ControlModifier, "\x03", true},
        {Qt::Key_X, Qt::ControlModifier, "\x18", true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", true},
    };
    for (const auto& [key, mods, text, allowed] : cases) {
        // The text is read as UTF-8, so the two-byte escape becomes one non-ASCII character.
        const QKeyEvent event(QEvent::KeyPress, key, mods, QString::fromUtf8(text));
        EXPECT_EQ(widgets::hexKeyAllowed(event), allowed) << text << " " << key;
    }
}

} // namespace
