// The editing keys in every hex edit of the memory and register panels and in
// the cells of the hex and ASCII grids, with key events built as the X11
// platform sends them (Delete carries the text U+007F, Ctrl+C the text U+0003)
// and as a platform that gives Delete no text.
#include "tests/panels_memory/memory_fixture.h"

#include "common/memory/hex_text.h"
#include "common/memory/memory_image.h"
#include "i2c/core/device_menu.h"
#include "i2c/panels/io/pca9554.h"
#include "platform/widgets/hex_edit.h"
#include "tests/support/drop_steps.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <cctype>
#include <functional>
#include <vector>

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString text;
};

// Keys with the texts the X11 platform gives them.
const Key kDelete{Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")};
const Key kDeleteNoText{Qt::Key_Delete, Qt::NoModifier, QString()};
const Key kBackspace{Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
const Key kHome{Qt::Key_Home, Qt::NoModifier, QString()};
const Key kEnd{Qt::Key_End, Qt::NoModifier, QString()};
const Key kLeft{Qt::Key_Left, Qt::NoModifier, QString()};
const Key kRight{Qt::Key_Right, Qt::NoModifier, QString()};
const Key kShiftLeft{Qt::Key_Left, Qt::ShiftModifier, QString()};
const Key kShiftHome{Qt::Key_Home, Qt::ShiftModifier, QString()};
const Key kSelectAll{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")};
const Key kCopy{Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")};
const Key kCut{Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18")};
const Key kPaste{Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")};
const Key kUndo{Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")};
const Key kEscape{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
const Key kTab{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
const Key kF2{Qt::Key_F2, Qt::NoModifier, QString()};

// A printable character as typed without modifiers.
Key typed(char c) {
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {c == ' ' ? Qt::Key_Space : static_cast<Qt::Key>(upper), Qt::NoModifier,
            QString(QChar::fromLatin1(c))};
}

void send(QWidget* target, const Key& k) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, k.text);
    QApplication::sendEvent(target, &release);
}

struct EditScript {
    const char* name;
    const char* clipboard; // put on the clipboard first, unless null
    std::vector<Key> keys;
    const char* text;           // the edit's text afterwards (it starts as "12")
    const char* clipboardAfter; // unless null
};

const EditScript kEditScripts[] = {
    {"deleteAtTheStart", nullptr, {kHome, kDelete}, "2", nullptr},
    {"deleteWithoutText", nullptr, {kHome, kDeleteNoText}, "2", nullptr},
    {"backspaceAtTheEnd", nullptr, {kEnd, kBackspace}, "1", nullptr},
    {"arrowsThenDelete", nullptr, {kHome, kRight, kDelete, kLeft, kDelete}, "", nullptr},
    {"shiftLeftSelects", nullptr, {kEnd, kShiftLeft, kDelete}, "1", nullptr},
    {"shiftHomeSelects", nullptr, {kEnd, kShiftHome, kBackspace}, "", nullptr},
    {"selectAllAndTypeOver", nullptr, {kSelectAll, typed('7')}, "7", nullptr},
    {"nonHexLettersDropped",
     nullptr,
     {kEnd, kBackspace, typed('G'), typed('z'), typed(' ')},
     "1",
     nullptr},
    {"copyThenPaste", nullptr, {kSelectAll, kCopy, kDelete, kPaste}, "12", "12"},
    {"cutThenPaste", nullptr, {kSelectAll, kCut, kPaste}, "12", "12"},
    {"pasteHexFromElsewhere", "A5", {kSelectAll, kPaste}, "A5", nullptr},
    // A paste with anything but hex digits is refused as a whole.
    {"pasteNonHexRefused", "ZZ", {kSelectAll, kPaste}, "12", nullptr},
    {"pastePrefixedHexRefused", "0x5", {kSelectAll, kPaste}, "12", nullptr},
    {"pasteBlankRefused", " 5", {kSelectAll, kPaste}, "12", nullptr},
    {"undo", nullptr, {kHome, kDelete, kUndo}, "12", nullptr},
    {"escapeKeepsTheText", nullptr, {kEscape}, "12", nullptr},
};

struct Edit {
    const char* name;
    std::function<QLineEdit*(TMemoryChipPanel*)> get; // null: the register panel's
};

const Edit kEdits[] = {
    {"edtFillFrom", [](TMemoryChipPanel* p) { return p->edtFillFrom; }},
    {"edtFillTo", [](TMemoryChipPanel* p) { return p->edtFillTo; }},
    {"edtFillWith", [](TMemoryChipPanel* p) { return p->edtFillWith; }},
    {"edtCopyStart", [](TMemoryChipPanel* p) { return p->edtCopyStart; }},
    {"edtCopyEnd", [](TMemoryChipPanel* p) { return p->edtCopyEnd; }},
    {"edtTargetStart", [](TMemoryChipPanel* p) { return p->edtTargetStart; }},
    {"cmbAddress", [](TMemoryChipPanel* p) { return p->cmbAddress->lineEdit(); }},
    {"registerEdit", nullptr},
};

class EditingKeys : public MemoryFixture, public ::testing::WithParamInterface<Edit> {
  protected:
    // The edit in two memory panels, or in the register panel with Auto Write off.
    void openEdits(std::vector<QLineEdit*>& lines) {
        const Edit& edit = GetParam();
        if (edit.get) {
            for (const char* item : {"mnu8Kx8", "mnu2K"}) {
                TMemoryChipPanel* panel = open(item);
                ASSERT_NE(panel, nullptr);
                lines.push_back(edit.get(panel));
            }
        } else {
            QAction* action = device_menu::action(window->mnuDeviceMenu, "mnuPCA9554");
            ASSERT_NE(action, nullptr);
            action->trigger();
            ASSERT_NE(frmPCA9554, nullptr);
            click(frmPCA9554->autoWrite()); // off
            lines.push_back(frmPCA9554->edtOutput);
        }
        adapter->clearLog();
    }
};

TEST_P(EditingKeys, DoTheirWorkInTheEdit) {
    std::vector<QLineEdit*> lines;
    ASSERT_NO_FATAL_FAILURE(openEdits(lines));
    for (QLineEdit* line : lines)
        for (const EditScript& script : kEditScripts) {
            SCOPED_TRACE(script.name);
            line->setFocus();
            line->setText("12");
            if (script.clipboard) QApplication::clipboard()->setText(script.clipboard);
            for (const Key& k : script.keys)
                send(line, k);
            EXPECT_EQ(line->text(), script.text);
            if (script.clipboardAfter) {
                EXPECT_EQ(QApplication::clipboard()->text(), script.clipboardAfter);
            }
        }
    // Nothing went to the adapter: no edit writes while Auto Write is off.
    EXPECT_TRUE(frames().empty());
}

// Hex digits moved onto the edit from elsewhere: a drop it takes nothing of
// (a full edit, no hex digit) is refused, one cut at its length is answered
// as a copy, so that the source keeps its text.
TEST_P(EditingKeys, AnswerADropByWhatTheyTake) {
    std::vector<QLineEdit*> lines;
    ASSERT_NO_FATAL_FAILURE(openEdits(lines));
    const QString digits = QStringLiteral("0123456789ABCDEF");
    for (QLineEdit* line : lines) {
        const int length = line->maxLength();
        ASSERT_LT(length, digits.size());
        const QString full(length, QLatin1Char('1'));
        const struct {
            QString start;
            QString offered;
            Qt::DropAction answer; // Qt::IgnoreAction: refused
            QString text;
        } cases[] = {
            {full, "2", Qt::IgnoreAction, full},
            {"1", "G", Qt::IgnoreAction, "1"},
            {"", digits, Qt::CopyAction, digits.left(length)},
            {"", "2", Qt::MoveAction, "2"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.start.toStdString() + " + " + c.offered.toStdString());
            line->setText(c.start);
            const DropAnswer answer =
                dragAndDrop(line, line->rect().center(), c.offered, Qt::CopyAction | Qt::MoveAction,
                            Qt::ShiftModifier);
            EXPECT_EQ(answer.accepted, c.answer != Qt::IgnoreAction);
            EXPECT_EQ(answer.action, c.answer);
            EXPECT_EQ(line->text(), c.text);
        }
    }
    EXPECT_TRUE(frames().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, EditingKeys, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

struct CellScript {
    const char* name;
    bool ascii;            // keys go to the ASCII grid
    std::vector<Key> keys; // sent to the cell's editor while one is open
    uint8_t at20;          // the byte at 0x20 afterwards (it starts as 0x12)
    uint8_t at21;          // and at 0x21 (0x34)
    bool changed;
};

// The cell at 0x20 is selected, holding 0x12; 0x21 holds 0x34.
const CellScript kCellScripts[] = {
    {"deleteEmptiesTheCell", false, {kDelete, kTab}, 0xFF, 0x34, true},
    {"deleteWithoutTextEmptiesTheCell", false, {kDeleteNoText, kTab}, 0xFF, 0x34, true},
    {"backspaceEmptiesTheCell", false, {kBackspace, kTab}, 0xFF, 0x34, true},
    {"deleteInTheEditor", false, {typed('4'), typed('1'), kHome, kDelete, kTab}, 0x01, 0x34, true},
    {"backspaceInTheEditor", false, {typed('4'), typed('1'), kBackspace, kTab}, 0x04, 0x34, true},
    {"selectionInTheEditor",
     false,
     {kF2, kEnd, kShiftHome, kDelete, typed('9'), kTab},
     0x09,
     0x34,
     true},
    {"arrowsInTheEditor", false, {kF2, kHome, kRight, kDelete, typed('8'), kTab}, 0x18, 0x34, true},
    {"nonHexIgnored", false, {typed('G'), typed('z'), kTab}, 0x12, 0x34, false},
    {"escapeRestores", false, {typed('4'), typed('1'), kEscape}, 0x12, 0x34, true},
    {"escapeAfterDeleteRestores", false, {kDelete, typed('7'), kEscape}, 0x12, 0x34, true},
    {"copyACellPasteInTheNext",
     false,
     {kCopy, kRight, kF2, kSelectAll, kPaste, kTab},
     0x12,
     0x12,
     true},
    {"asciiDeleteWritesNothing", true, {kDelete}, 0x12, 0x34, false},
    {"asciiEscapeWritesNothing", true, {kEscape}, 0x12, 0x34, false},
    {"asciiBackspaceWritesNothing", true, {kBackspace}, 0x12, 0x34, false},
    {"asciiLetterWritesItsCode", true, {typed('z')}, 'z', 0x34, true},
    {"asciiArrowMovesOn", true, {kRight, typed('A')}, 0x12, 'A', true},
};

class CellKeys : public MemoryFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CellKeys, DoTheirWorkInTheGrids) {
    TMemoryChipPanel* panel = open(GetParam());
    ASSERT_NE(panel, nullptr);
    for (const CellScript& script : kCellScripts) {
        SCOPED_TRACE(script.name);
        panel->image()->set(0x20, 0x12);
        panel->image()->set(0x21, 0x34);
        panel->setChanged(false);
        MemoryGridView* grid = script.ascii ? panel->stgText : panel->stgMemory;
        grid->setFocus();
        grid->setCurrentIndex(grid->gridModel()->indexOf(0x20));
        for (const Key& k : script.keys) {
            QWidget* target = grid->cellEditor() ? static_cast<QWidget*>(grid->cellEditor()) : grid;
            send(target, k);
        }
        EXPECT_EQ(panel->image()->at(0x20), script.at20);
        EXPECT_EQ(panel->image()->at(0x21), script.at21);
        EXPECT_EQ(panel->changed(), script.changed);
        // Both grids show the image.
        EXPECT_EQ(panel->stgMemory->gridModel()->indexOf(0x20).data().toString(),
                  QString::fromStdString(memfile::hexByte(script.at20)));
        EXPECT_EQ(panel->stgText->gridModel()->indexOf(0x20).data().toString(),
                  QString(QChar::fromLatin1(memfile::asciiCell(script.at20))));
        panel->commitEdits();
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CellKeys,
                         ::testing::Values("mnu4Kx8", "mnuRAM_32K_bit", "mnu2K", "mnuRAM_2K_bit"));

// While a two-digit value is being typed the ASCII grid already shows it; Escape
// puts the cell, the byte and the ASCII cell back.
TEST_F(MemoryFixture, EscapeRestoresWhatTheEditShowedWhileTyping) {
    TMemoryChipPanel* panel = open("mnu4Kx8");
    ASSERT_NE(panel, nullptr);
    panel->image()->set(0x30, 'Q');
    panel->stgMemory->setFocus();
    panel->stgMemory->setCurrentIndex(panel->stgMemory->gridModel()->indexOf(0x30));
    send(panel->stgMemory, typed('4'));
    ASSERT_NE(panel->stgMemory->cellEditor(), nullptr);
    send(panel->stgMemory->cellEditor(), typed('1'));
    EXPECT_EQ(panel->stgText->gridModel()->indexOf(0x30).data().toString(), "A");
    send(panel->stgMemory->cellEditor(), kEscape);
    EXPECT_EQ(panel->stgMemory->cellEditor(), nullptr);
    EXPECT_EQ(panel->image()->at(0x30), 'Q');
    EXPECT_EQ(panel->stgMemory->gridModel()->indexOf(0x30).data().toString(), "51");
    EXPECT_EQ(panel->stgText->gridModel()->indexOf(0x30).data().toString(), "Q");
}

} // namespace
