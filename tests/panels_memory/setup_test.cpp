// What the 22 Device-menu items of the memory sizes set on their new panels,
// and the panels' settings controls.
#include "tests/panels_memory/memory_fixture.h"

#include "i2c/panels/memory_sensor/eeprom.h"
#include "i2c/panels/memory_sensor/large_ram.h"
#include "i2c/panels/memory_sensor/small_ee.h"
#include "i2c/panels/memory_sensor/small_ram.h"

#include "common/memory/memory_image.h"
#include "common/memory/memory_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// A row holds the menu item, the expected panel class name, the size and caption, and the preset
// texts of the fill and copy edits. It also holds the maxLength of most address edits (length) and
// of Copy End (copyEndLength), the address list with its selected index, and the word-address
// label.
struct SetupCase {
    const char* item;
    const char* form;
    int size;
    const char* caption;
    const char* fillFrom;
    const char* fillTo;
    const char* copyStart;
    const char* copyEnd;
    const char* target;
    int length;
    int copyEndLength;
    QStringList addresses;
    int selected;
    const char* wordAddress;
};

// These are all eight even device addresses. The 512-byte rows keep every second one, 1024 bytes
// keeps two and 2048 bytes keeps only A0.
const QStringList kAll = {"A0", "A2", "A4", "A6", "A8", "AA", "AC", "AE"};

// Each row as the set-up tables give it; the narrowed lists select their first entry.
const SetupCase kCases[] = {
    {"mnu16Byte", "TfrmSmallEE", 16, "16 Byte (128 bit) EEPROM", "0", "F", "0", "7", "8", 1, 1,
     kAll, 0, "000"},
    {"mnu1K", "TfrmSmallEE", 128, "128 Byte (1024 bit) EEPROM", "00", "7F", "00", "3F", "40", 2, 2,
     kAll, 0, "000"},
    {"mnu2K", "TfrmSmallEE", 256, "256 Byte (2048 bit) EEPROM", "00", "FF", "00", "7F", "80", 2, 2,
     kAll, 0, "000"},
    {"mnu4K",
     "TfrmSmallEE",
     512,
     "512 Byte (4096 bit) EEPROM",
     "000",
     "1FF",
     "000",
     "0FF",
     "100",
     3,
     3,
     {"A0", "A4", "A8", "AC"},
     0,
     "000"},
    {"mnu8K",
     "TfrmSmallEE",
     1024,
     "1024 Byte (8192 bit) EEPROM",
     "000",
     "3FF",
     "000",
     "1FF",
     "200",
     3,
     3,
     {"A0", "A8"},
     0,
     "000"},
    {"mnu16K",
     "TfrmSmallEE",
     2048,
     "2048 Byte (16384 bit) EEPROM",
     "000",
     "7FF",
     "000",
     "3FF",
     "400",
     3,
     3,
     {"A0"},
     0,
     "000"},
    {"mnu4Kx8", "TfrmEEPROM", 4096, "4096 Byte (32768 bit) EEPROM", "0000", "FFF", "000", "7FF",
     "800", 3, 4, kAll, 0, "000"},
    {"mnu8Kx8", "TfrmEEPROM", 8192, "8192 Byte (64K bit) EEPROM", "0000", "1FFF", "0000", "FFF",
     "1000", 4, 4, kAll, 0, "0000"},
    {"mnu16Kx8", "TfrmEEPROM", 16384, "16384 Byte (128K bit) EEPROM", "0000", "3FFF", "0000",
     "1FFF", "2000", 4, 4, kAll, 0, "000"},
    {"mnu32Kx8", "TfrmEEPROM", 32768, "32768 Byte (256K bit) EEPROM", "0000", "7FFF", "0000",
     "3FFF", "4000", 4, 4, kAll, 0, "000"},
    {"mnu64Kx8", "TfrmEEPROM", 65536, "65536 Byte (512K bit) EEPROM", "0000", "FFFF", "0000",
     "7FFF", "8000", 4, 4, kAll, 0, "000"},
    {"mnuRAM_128_bit", "TfrmSmallRAM", 16, "16 Byte (128 bit) RAM / FRAM", "0", "F", "0", "7", "8",
     1, 1, kAll, 4, "000"},
    {"mnuRAM_1K_bit", "TfrmSmallRAM", 128, "128 Byte (1024 bit) RAM / FRAM", "00", "7F", "00", "3F",
     "40", 2, 2, kAll, 4, "000"},
    {"mnuRAM_2K_bit", "TfrmSmallRAM", 256, "256 Byte (2048 bit) RAM / FRAM", "00", "FF", "00", "7F",
     "80", 2, 2, kAll, 4, "000"},
    {"mnuRAM_4K_bit",
     "TfrmSmallRAM",
     512,
     "512 Byte (4096 bit) RAM / FRAM",
     "000",
     "1FF",
     "000",
     "0FF",
     "100",
     3,
     3,
     {"A0", "A4", "A8", "AC"},
     0,
     "000"},
    {"mnuRAM_8K_bit",
     "TfrmSmallRAM",
     1024,
     "1024 Byte (8192 bit) RAM / FRAM",
     "000",
     "3FF",
     "000",
     "1FF",
     "200",
     3,
     3,
     {"A0", "A8"},
     0,
     "000"},
    {"mnuRAM_16K_bit",
     "TfrmSmallRAM",
     2048,
     "2048 Byte (16384 bit) RAM / FRAM",
     "000",
     "7FF",
     "000",
     "3FF",
     "400",
     3,
     3,
     {"A0"},
     0,
     "000"},
    {"mnuRAM_32K_bit", "TfrmLargeRAM", 4096, "4096 Byte (32768 bit) RAM / FRAM", "0000", "FFF",
     "000", "7FF", "800", 3, 4, kAll, 0, "000"},
    {"mnuRAM_64K_bit", "TfrmLargeRAM", 8192, "8192 Byte (64K bit) RAM / FRAM", "0000", "1FFF",
     "0000", "FFF", "1000", 4, 4, kAll, 0, "0000"},
    {"mnuRAM_128K_bit", "TfrmLargeRAM", 16384, "16384 Byte (128K bit) RAM / FRAM", "0000", "3FFF",
     "0000", "1FFF", "2000", 4, 4, kAll, 0, "000"},
    {"mnuRAM_256K_bit", "TfrmLargeRAM", 32768, "32768 Byte (256K bit) RAM / FRAM", "0000", "7FFF",
     "0000", "3FFF", "4000", 4, 4, kAll, 0, "000"},
    {"mnuRAM_512K_bit", "TfrmLargeRAM", 65536, "65536 Byte (512K bit) RAM / FRAM", "0000", "FFFF",
     "0000", "7FFF", "8000", 4, 4, kAll, 0, "000"},
};

// Entries are gathered in display order so that a whole list compares in one EXPECT_EQ.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

class MemorySetup : public MemoryFixture, public ::testing::WithParamInterface<SetupCase> {};

// Every field of a row is checked against a freshly opened panel, together with the panel's grid
// shape, its EEPROM settings and the split box.
TEST_P(MemorySetup, ItemOpensItsPanelSetUpAsTheTablesSay) {
    const SetupCase& c = GetParam();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    // The class name comes from the Qt meta-object, so the concrete panel class is checked without
    // a cast.
    EXPECT_STREQ(panel->metaObject()->className(), c.form);
    EXPECT_EQ(panel->windowTitle(), QString::fromLatin1(c.caption));
    // The MDI subwindow carries the same caption as the panel.
    EXPECT_EQ(panel->parentWidget()->windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(panel->lblDeviceSize->text(), QString::number(c.size));
    EXPECT_EQ(panel->deviceSize(), std::size_t(c.size));
    // One grid row per 16 bytes, labelled with the address / 16, all "FF" and ".".
    const int rows = c.size / 16;
    EXPECT_EQ(panel->stgMemory->model()->rowCount(), rows);
    // For 512 bytes there are 32 rows, so the last row header is 31 in hex, "1F".
    EXPECT_EQ(panel->stgMemory->model()->headerData(rows - 1, Qt::Vertical).toString(),
              QString::number(rows - 1, 16).toUpper());
    // Column headers are single hex digits, so column 15 reads F.
    EXPECT_EQ(panel->stgMemory->model()->headerData(15, Qt::Horizontal).toString(), "F");
    EXPECT_EQ(panel->stgMemory->model()->index(rows - 1, 15).data().toString(), "FF");
    EXPECT_EQ(panel->stgText->model()->index(0, 0).data().toString(), ".");

    // Preset texts come straight from the row with their padding, for example "000" to "1FF" for
    // 512 bytes.
    EXPECT_EQ(panel->edtFillFrom->text(), c.fillFrom);
    EXPECT_EQ(panel->edtFillTo->text(), c.fillTo);
    EXPECT_EQ(panel->edtCopyStart->text(), c.copyStart);
    EXPECT_EQ(panel->edtCopyEnd->text(), c.copyEnd);
    EXPECT_EQ(panel->edtTargetStart->text(), c.target);
    // The From edit shows its whole text: the 4 KB panels' form text "0000"
    // has one digit more than their edits' length.
    EXPECT_EQ(panel->edtFillFrom->maxLength(),
              std::max(c.length, static_cast<int>(std::strlen(c.fillFrom))));
    // The other edits take exactly the row's length. Only mnu4Kx8 and mnuRAM_32K_bit differ, with
    // 3 here and 4 for Copy End.
    EXPECT_EQ(panel->edtFillTo->maxLength(), c.length);
    EXPECT_EQ(panel->edtCopyStart->maxLength(), c.length);
    EXPECT_EQ(panel->edtTargetStart->maxLength(), c.length);
    EXPECT_EQ(panel->edtCopyEnd->maxLength(), c.copyEndLength);
    EXPECT_EQ(panel->edtFillWith->text(), "FF");

    // Narrowed lists select index 0. The three small RAM rows with all eight addresses select
    // index 4, which is A8.
    EXPECT_EQ(itemsOf(panel->cmbAddress), c.addresses);
    EXPECT_EQ(panel->cmbAddress->currentIndex(), c.selected);
    EXPECT_FALSE(panel->cmbAddress->currentText().isEmpty());
    // The 8 KB panels preset four digits; the others keep the form's "000"
    // until a cell is clicked (the grid taking the focus is no click).
    EXPECT_EQ(panel->lblWordAddress->text(), c.wordAddress);

    const bool eeprom = panel->kind().eeprom;
    // Only EEPROM kinds build a page-size list, so RAM panels must leave the pointer null.
    ASSERT_EQ(panel->cmbPageSize != nullptr, eeprom);
    if (eeprom) {
        // The default page size is 16 for twoByte kinds and 8 otherwise, with a write cycle of 10
        // out of at most 100.
        EXPECT_EQ(panel->cmbPageSize->currentText(), panel->kind().twoByte ? "16" : "8");
        EXPECT_EQ(panel->spnWriteCycle->value(), 10);
        EXPECT_EQ(panel->spnWriteCycle->maximum(), 100);
    }
    // Only mnu64Kx8 shows the split box; mnuRAM_512K_bit has the same size but is no EEPROM.
    // chbSplit may be null, so the && guards isVisible.
    const bool split = c.size == 65536 && eeprom;
    EXPECT_EQ(panel->chbSplit && panel->chbSplit->isVisible(), split);
    // A new panel starts unchanged, and opening it enables the window menu items.
    EXPECT_FALSE(panel->changed());
    EXPECT_TRUE(window->mnuCloseAll->isEnabled());
    EXPECT_TRUE(window->WindowTileItem->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(AllSizes, MemorySetup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.item); });

// Two clicks of one item give two subwindows. Closing the newer one clears frmEEPROM rather than
// pointing it back at the older panel, which is still open.
TEST_F(MemoryFixture, EveryClickOpensANewPanelAndTheVariableFollowsTheNewest) {
    TMemoryChipPanel* first = open("mnu4Kx8");
    TMemoryChipPanel* second = open("mnu4Kx8");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(frmEEPROM, second);
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 2);
    // Which of the two panels is maximized is not fixed, only that one of them is.
    EXPECT_TRUE(first->parentWidget()->isMaximized() || second->parentWidget()->isMaximized());
    second->parentWidget()->close();
    // The flush destroys the closed panel, so the class variable is read after its panel is really
    // gone.
    flushDeletes();
    EXPECT_EQ(frmEEPROM, nullptr);
    EXPECT_TRUE(window->mnuClose->isEnabled());
    first->parentWidget()->close();
    flushDeletes();
    // The last panel gone: the window items are off.
    EXPECT_FALSE(window->mnuClose->isEnabled());
    EXPECT_FALSE(window->WindowCascadeItem->isEnabled());
}

// The unit variable of each class holds its newest panel and is emptied when
// that panel goes.
TEST_F(MemoryFixture, EachClassVariableFollowsItsNewestPanel) {
    // Each case pairs a menu item with a getter that is called after every step, so the current
    // value of the class variable is read each time.
    struct Case {
        const char* item;
        std::function<QWidget*()> variable;
    };
    const Case cases[] = {
        {"mnu4Kx8", [] { return static_cast<QWidget*>(frmEEPROM); }},
        {"mnuRAM_32K_bit", [] { return static_cast<QWidget*>(frmLargeRAM); }},
        {"mnu2K", [] { return static_cast<QWidget*>(frmSmallEE); }},
        {"mnuRAM_2K_bit", [] { return static_cast<QWidget*>(frmSmallRAM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TMemoryChipPanel* first = open(c.item);
        EXPECT_EQ(c.variable(), first);
        TMemoryChipPanel* second = open(c.item);
        ASSERT_NE(first, second);
        EXPECT_EQ(c.variable(), second);
        second->parentWidget()->close();
        flushDeletes();
        EXPECT_EQ(c.variable(), nullptr);
        first->parentWidget()->close();
        flushDeletes();
        // The variable stays null once the older panel closes too.
        EXPECT_EQ(c.variable(), nullptr);
    }
}

// An edit marks only its own panel. Closing the changed panel asks once and Cancel keeps it, while
// closing the clean one asks nothing.
TEST_F(MemoryFixture, EachPanelAsksForItsOwnUnsavedEdits) {
    TMemoryChipPanel* first = open("mnu1K");
    ASSERT_NE(first, nullptr);
    // The user types a byte into the first panel's hex grid.
    first->stgMemory->setFocus();
    first->stgMemory->setCurrentIndex(first->stgMemory->model()->index(0, 0));
    // Keys go to the cell editor once one is open and to the grid otherwise. The lambda is called
    // again before each key because the editor may appear only after the first digit.
    const auto target = [first]() -> QWidget* {
        if (QWidget* editor = first->stgMemory->cellEditor()) return editor;
        return first->stgMemory;
    };
    // Typing 1, 2 and Return commits the byte 0x12 to address 0.
    QTest::keyClick(target(), '1');
    QTest::keyClick(target(), '2');
    QTest::keyClick(target(), Qt::Key_Return);
    EXPECT_TRUE(first->changed());
    // A second panel of the same kind starts clean and leaves the first's mark.
    TMemoryChipPanel* second = open("mnu1K");
    EXPECT_FALSE(second->changed());
    EXPECT_TRUE(first->changed());
    // The queued Cancel answers the panel's "Save changes?", so the close is refused.
    responder.queueAnswer(ui::Answer::Cancel);
    first->parentWidget()->close();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    // Both subwindows remain after the refused close.
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 2);
    // The clean one closes without a question.
    second->parentWidget()->close();
    flushDeletes();
    // There is still only one message, because the clean panel closed without asking.
    EXPECT_EQ(responder.messageTexts().size(), 1);
}

// Every way of ending the program asks the changed panel first; its Cancel
// keeps the program running with the panel and its edit.
TEST_F(MemoryFixture, CancelToSaveChangesKeepsTheProgramRunning) {
    // Three exits are tried, each on a fresh panel: the main window's close, its File > Exit, and
    // the panel's own File > Exit.
    struct Way {
        const char* name;
        std::function<void(TMemoryChipPanel*)> close;
    };
    const Way ways[] = {
        {"close box", [this](TMemoryChipPanel*) { window->close(); }},
        {"File > Exit", [this](TMemoryChipPanel*) { window->mnuExit->trigger(); }},
        {"the panel's File > Exit", [](TMemoryChipPanel* p) { p->mnuExit->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // QPointer becomes null if the panel is deleted, so the checks below can tell a kept panel
        // from a destroyed one.
        const QPointer<TMemoryChipPanel> panel = open("mnu4Kx8");
        ASSERT_NE(panel, nullptr);
        // The user types 12 into the first cell.
        panel->stgMemory->setFocus();
        panel->stgMemory->setCurrentIndex(panel->stgMemory->model()->index(0, 0));
        const auto target = [&panel]() -> QWidget* {
            if (QWidget* editor = panel->stgMemory->cellEditor()) return editor;
            return panel->stgMemory;
        };
        QTest::keyClick(target(), '1');
        QTest::keyClick(target(), '2');
        QTest::keyClick(target(), Qt::Key_Return);
        ASSERT_TRUE(panel->changed());
        responder.clear();
        responder.queueAnswer(ui::Answer::Cancel);
        way.close(panel);
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
        // The main window is still shown, and the panel keeps 0x12 at address 0 along with its
        // changed mark.
        EXPECT_TRUE(window->isVisible());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
        EXPECT_EQ(panel->image()->at(0), 0x12);
        EXPECT_TRUE(panel->changed());
        EXPECT_TRUE(window->mnuClose->isEnabled());

        // With No as the default answer the panel closes, so the next way starts with an empty MDI
        // area. The default is then unset and the main window shown again for the next way.
        responder.setDefaultAnswer(ui::Answer::No);
        panel->parentWidget()->close();
        flushDeletes();
        ASSERT_TRUE(window->mdiArea->subWindowList().isEmpty());
        responder.setDefaultAnswer(std::nullopt);
        window->show();
    }
}

// The copy and fill edits as each size's creator presets them: Copy Block
// copies what they say, and padding them (on leaving an edit, before each
// operation, after the fill warning) never cuts the number they hold, even in
// edits of one or two characters.
TEST_F(MemoryFixture, ThePresetCopyAndFillEditsKeepTheirNumbers) {
    struct Case {
        const char* item;
        std::size_t start, end, target; // the copy presets
        const char* tooFar;             // typed into the fill To edit; null: none fits
    };
    // tooFar is null for sizes where every text that fits the To edit still lies inside the chip.
    // For example, mnuRAM_2K_bit has 256 bytes, and any two hex digits are at most FF, its last
    // address.
    const Case cases[] = {
        {"mnu16Byte", 0x0, 0x7, 0x8, nullptr},
        {"mnuRAM_128_bit", 0x0, 0x7, 0x8, nullptr},
        {"mnu1K", 0x00, 0x3F, 0x40, "FF"},
        {"mnuRAM_2K_bit", 0x00, 0x7F, 0x80, nullptr},
        {"mnu4K", 0x000, 0x0FF, 0x100, "FFF"},
        {"mnu4Kx8", 0x000, 0x7FF, 0x800, nullptr},
        {"mnuRAM_64K_bit", 0x0000, 0xFFF, 0x1000, "FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TMemoryChipPanel* panel = open(c.item);
        ASSERT_NE(panel, nullptr);
        // A seeded pattern makes every byte position distinct enough that a copy to the wrong
        // place changes the comparison.
        const std::vector<uint8_t> image = pattern(panel->deviceSize(), 11);
        setImage(panel, image);
        responder.clear();
        click(panel->btnCopy);
        EXPECT_TRUE(responder.messageTexts().isEmpty())
            << responder.messageTexts().join("|").toStdString();
        std::vector<uint8_t> copied = image;
        // end is inclusive, hence the +1. For mnu1K, bytes 0x00 to 0x3F land at 0x40 to 0x7F, the
        // upper half of the chip.
        std::copy(image.begin() + c.start, image.begin() + c.end + 1, copied.begin() + c.target);
        EXPECT_EQ(imageOf(panel), copied);
        // After Copy the edits still parse back to the presets, so any padding kept their values.
        for (auto [edit, value] :
             {std::pair{panel->edtCopyStart, c.start}, std::pair{panel->edtCopyEnd, c.end},
              std::pair{panel->edtTargetStart, c.target}})
            EXPECT_EQ(edit->text().toUInt(nullptr, 16), value) << edit->text().toStdString();

        // Typed and left with Enter: the number stays.
        panel->edtCopyStart->selectAll();
        // The edit may be padded on Return, for example to "05" on mnu1K, but it must still read
        // 5.
        QTest::keyClicks(panel->edtCopyStart, "5");
        QTest::keyClick(panel->edtCopyStart, Qt::Key_Return);
        EXPECT_EQ(panel->edtCopyStart->text().toUInt(nullptr, 16), 5u)
            << panel->edtCopyStart->text().toStdString();

        if (c.tooFar) {
            panel->edtFillTo->selectAll();
            QTest::keyClicks(panel->edtFillTo, c.tooFar);
            ASSERT_EQ(panel->edtFillTo->text(), c.tooFar);
            responder.clear();
            click(panel->btnFill);
            EXPECT_EQ(responder.messageTexts().size(), 1);
            // The warning sets To to the last address, for example 0x7F for the 128-byte mnu1K and
            // 0x1FFF for mnuRAM_64K_bit.
            EXPECT_EQ(panel->edtFillTo->text().toUInt(nullptr, 16), panel->deviceSize() - 1)
                << panel->edtFillTo->text().toStdString();
        }
        // The copy is an edit: closing asks, and No closes.
        responder.queueAnswer(ui::Answer::No);
        panel->parentWidget()->close();
        flushDeletes();
    }
}

// Split allows only A0 to A6. A pick outside that range drops to A0 when the box is checked, and
// unchecking restores all eight entries while keeping the pick.
TEST_F(MemoryFixture, SplitBoxNarrowsTheAddressListAndBringsItBack) {
    TMemoryChipPanel* panel = open("mnu64Kx8");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->chbSplit->text(), "2 x 256 kbits\n(24LC515)");
    EXPECT_FALSE(panel->chbSplit->isChecked());
    // Index 6 of kAll is AC.
    pick(panel->cmbAddress, 6); // "AC"
    ASSERT_EQ(panel->cmbAddress->currentText(), "AC");
    click(panel->chbSplit);
    EXPECT_TRUE(panel->chbSplit->isChecked());
    EXPECT_EQ(itemsOf(panel->cmbAddress), (QStringList{"A0", "A2", "A4", "A6"}));
    // AC is not in the narrowed list, so the selection falls back to the first entry.
    EXPECT_EQ(panel->cmbAddress->currentText(), "A0");
    pick(panel->cmbAddress, 2);
    click(panel->chbSplit);
    EXPECT_EQ(itemsOf(panel->cmbAddress), kAll);
    // A4 was picked while the list was narrowed and survives widening.
    EXPECT_EQ(panel->cmbAddress->currentText(), "A4");
    click(panel->chbSplit);
    // A4 is among the first four entries, so narrowing again keeps it.
    EXPECT_EQ(panel->cmbAddress->currentText(), "A4"); // one of the first four stays
}

// Page size and write cycle are stored in the .mem file and restored by loading that file into a
// second panel of the same size.
TEST_F(MemoryFixture, PageSizeAndWriteTimeGoIntoTheMemFileAndComeBack) {
    TMemoryChipPanel* panel = open("mnu2K");
    ASSERT_NE(panel, nullptr);
    // The load below expects index 3 of the page-size list to read back as "32".
    pick(panel->cmbPageSize, 3);
    panel->spnWriteCycle->setValue(25);
    // The process id in the file name keeps parallel test runs from sharing one file.
    const QString path = QDir::temp().filePath(
        QStringLiteral("ee_settings_%1.mem").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(panel->saveToFile(path, MemFileKind::Mem));
    TMemoryChipPanel* other = open("mnu2K");
    ASSERT_TRUE(other->loadFile(path, MemFileKind::Mem));
    EXPECT_EQ(other->cmbPageSize->currentText(), "32");
    EXPECT_EQ(other->spnWriteCycle->value(), 25);
    QFile::remove(path);
}

} // namespace
