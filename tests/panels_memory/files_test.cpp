// Files opened from the File menu of the real panels: the settings a .mem file
// carries land in the panel's controls, capped where a control cannot show them;
// foreign signatures and odd header bytes do not cost the user the image; the
// texts of files that cannot be opened; HEX files as other tools write them.
#include "tests/panels_memory/memory_fixture.h"

#include "common/memory/image_codecs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

class FilesTest : public MemoryFixture {
  protected:
    QString put(const char* name, const memfile::Bytes& data) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
        return path;
    }
    QString put(const char* name, const std::string& text) {
        return put(name, memfile::Bytes(text.begin(), text.end()));
    }
    // File > Open with the file and type chosen in the dialog.
    void openFile(TMemoryChipPanel* panel, const QString& path, int filterIndex) {
        responder.clear();
        responder.queueFile(path, filterIndex);
        panel->mnuOpen->trigger();
    }
    static memfile::Bytes withByte(memfile::Bytes b, std::size_t offset, uint8_t value) {
        b.at(offset) = value;
        return b;
    }
    static memfile::Bytes withWord(memfile::Bytes b, std::size_t offset, uint16_t value) {
        b.at(offset) = static_cast<uint8_t>(value & 0xFF);
        b.at(offset + 1) = static_cast<uint8_t>(value >> 8);
        return b;
    }

    QTemporaryDir dir;
};

struct WriteTimeCase {
    const char* item;
    bool large;
    uint16_t stored;
    int shown;
};

class WriteTimes : public FilesTest, public ::testing::WithParamInterface<WriteTimeCase> {};

// The write-time box holds 0 to 100: a larger stored time shows as 100 and the
// image loads all the same.
TEST_P(WriteTimes, LoadTheImageAndShowTheTimeCapped) {
    const WriteTimeCase& c = GetParam();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    const std::size_t size = panel->deviceSize();
    const std::vector<uint8_t> image = pattern(size, 4);
    const memfile::MemSettings settings{0xA4, 10, 32};
    const memfile::Bytes file =
        c.large ? memfile::writeMemLarge(image, settings) : memfile::writeMemSmall(image, settings);
    openFile(panel, put("times.mem", withWord(file, 20, c.stored)), 3);
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join("|").toStdString();
    EXPECT_EQ(imageOf(panel), image);
    EXPECT_EQ(panel->spnWriteCycle->value(), c.shown);
    EXPECT_EQ(panel->cmbAddress->currentText(), "A4");
    EXPECT_EQ(panel->cmbPageSize->currentText(), "32");
    EXPECT_FALSE(panel->changed());
}

INSTANTIATE_TEST_SUITE_P(Mem, WriteTimes,
                         ::testing::Values(WriteTimeCase{"mnu4Kx8", true, 0, 0},
                                           WriteTimeCase{"mnu4Kx8", true, 100, 100},
                                           WriteTimeCase{"mnu4Kx8", true, 101, 100},
                                           WriteTimeCase{"mnu4Kx8", true, 65535, 100},
                                           WriteTimeCase{"mnu2K", false, 0, 0},
                                           WriteTimeCase{"mnu2K", false, 100, 100},
                                           WriteTimeCase{"mnu2K", false, 101, 100},
                                           WriteTimeCase{"mnu2K", false, 65535, 100}));

// Byte 19 of the two-byte layout is the high byte of the address word: the
// address is byte 18 whatever it holds.
TEST_F(FilesTest, LargeLayoutTakesByte18AsTheAddressWhateverByte19Holds) {
    TMemoryChipPanel* panel = open("mnu8Kx8");
    ASSERT_NE(panel, nullptr);
    const std::vector<uint8_t> image = pattern(8192, 5);
    const memfile::Bytes file = memfile::writeMemLarge(image, {0xA6, 5, 64});
    for (const uint8_t byte19 : {0x00, 0x01, 0x80, 0xFF}) {
        panel->cmbAddress->setCurrentIndex(0);
        openFile(panel, put("b19.mem", withByte(file, 19, byte19)), 3);
        EXPECT_TRUE(responder.messageTexts().isEmpty()) << int(byte19);
        EXPECT_EQ(panel->cmbAddress->currentText(), "A6") << int(byte19);
        EXPECT_EQ(imageOf(panel), image) << int(byte19);
    }
    // An address outside the list and a page size outside it leave both as they were.
    panel->cmbAddress->setCurrentIndex(2);
    openFile(panel, put("odd.mem", withWord(withByte(file, 18, 0xB0), 24, 7)), 3);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(panel->cmbAddress->currentText(), "A4");
    EXPECT_EQ(panel->cmbPageSize->currentText(), "64");
}

// Byte 19 of the one-byte layout is the page size: 0 reads as 8, sizes in the
// list are selected, others leave the selection.
TEST_F(FilesTest, SmallLayoutTakesByte19AsThePageSize) {
    TMemoryChipPanel* panel = open("mnu2K");
    ASSERT_NE(panel, nullptr);
    const memfile::Bytes file = memfile::writeMemSmall(pattern(256, 6), {0xA0, 10, 16});
    // 0 after another size, so that its 8 is seen to be set.
    const std::pair<uint8_t, const char*> cases[] = {
        {16, "16"}, {0, "8"}, {1, "1"}, {64, "64"}, {7, "64"}, {0xFF, "64"}, {32, "32"}, {0, "8"}};
    for (const auto& [byte19, shown] : cases) {
        openFile(panel, put("b19.mem", withByte(file, 19, byte19)), 3);
        EXPECT_TRUE(responder.messageTexts().isEmpty()) << int(byte19);
        EXPECT_EQ(panel->cmbPageSize->currentText(), shown) << int(byte19);
        EXPECT_EQ(imageOf(panel), pattern(256, 6)) << int(byte19);
    }
}

// The one-byte RAM panel shows the stored address as text, also one its
// narrowed list lacks; the EEPROM panel selects it only from its list.
TEST_F(FilesTest, SmallLayoutAddressIsTextInTheRamPanelAndAChoiceInTheEepromPanel) {
    const memfile::Bytes file = memfile::writeMemSmall(pattern(512, 8), {0xA2, 0, 0});
    const std::pair<const char*, const char*> cases[] = {{"mnuRAM_4K_bit", "A2"}, {"mnu4K", "A0"}};
    for (const auto& [item, shown] : cases) {
        SCOPED_TRACE(item);
        TMemoryChipPanel* panel = open(item);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->cmbAddress->findText("A2"), -1);
        openFile(panel, put("a2.mem", file), 3);
        EXPECT_EQ(panel->cmbAddress->currentText(), shown);
        EXPECT_EQ(imageOf(panel), pattern(512, 8));
    }
}

struct SignatureCase {
    const char* item;
    const char* signature;
};

class Signatures : public FilesTest, public ::testing::WithParamInterface<SignatureCase> {};

// The signature is not read: files of other sizes' signatures, of other
// programs or with none at all load by their length word.
TEST_P(Signatures, DoNotStopTheLoad) {
    TMemoryChipPanel* panel = open(GetParam().item);
    ASSERT_NE(panel, nullptr);
    const std::size_t size = panel->deviceSize();
    memfile::Bytes file = memfile::writeMemSmall(pattern(size, 7), {0xA8, 20, 8});
    std::copy_n(GetParam().signature, 18, file.begin());
    openFile(panel, put("sig.mem", file), 3);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(imageOf(panel), pattern(size, 7));
    EXPECT_EQ(panel->cmbAddress->currentText(), "A8");
    EXPECT_EQ(panel->windowTitle(), QFileInfo(dir.filePath("sig.mem")).absoluteFilePath());
}

INSTANTIATE_TEST_SUITE_P(Mem, Signatures,
                         ::testing::Values(SignatureCase{"mnu2K", "TavrenoxSmallEE2KB"},
                                           SignatureCase{"mnu2K", "TavrenoxSmallEE999"},
                                           SignatureCase{"mnu2K", "Another program!!!"},
                                           SignatureCase{"mnu2K",
                                                         "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"},
                                           SignatureCase{"mnuRAM_2K_bit", "TavrenoxSmallEE016"},
                                           SignatureCase{"mnuRAM_2K_bit", "not a signature..."}));

// Refused: a file shorter than what it announces, or without one row of data.
TEST_F(FilesTest, ShortFilesAreRefusedAndTheImageStays) {
    TMemoryChipPanel* small = open("mnu2K");
    TMemoryChipPanel* large = open("mnu4Kx8");
    ASSERT_TRUE(small && large);
    setImage(small, pattern(256, 8));
    setImage(large, pattern(4096, 8));
    const memfile::Bytes smallFile = memfile::writeMemSmall(pattern(256, 9), {0xA2, 1, 1});
    const memfile::Bytes largeFile = memfile::writeMemLarge(pattern(4096, 9), {0xA2, 1, 1});
    const std::pair<TMemoryChipPanel*, memfile::Bytes> cases[] = {
        {small, memfile::Bytes(smallFile.begin(), smallFile.end() - 1)},
        {small, memfile::Bytes(smallFile.begin(), smallFile.begin() + 20)},
        {small, withWord(smallFile, 22, 8)},
        {large, memfile::Bytes(largeFile.begin(), largeFile.end() - 16)},
        {large, withWord(largeFile, 22, 0)},
    };
    for (const auto& [panel, file] : cases) {
        const QString title = panel->windowTitle();
        openFile(panel, put("short.mem", file), 3);
        ASSERT_EQ(responder.messages().size(), 1u);
        EXPECT_TRUE(responder.messages()[0].text.startsWith("Invalid file: "));
        EXPECT_EQ(imageOf(panel), pattern(panel->deviceSize(), 8));
        EXPECT_EQ(panel->cmbAddress->currentText(), "A0");
        EXPECT_EQ(panel->windowTitle(), title);
    }
}

TEST_F(FilesTest, AOneByteMemFileThatCannotBeOpenedSaysFailedToOpenOrCreateFile) {
    for (const char* item : {"mnu2K", "mnuRAM_2K_bit"}) {
        TMemoryChipPanel* panel = open(item);
        ASSERT_NE(panel, nullptr);
        setImage(panel, pattern(256, 10));
        openFile(panel, dir.filePath("nowhere/missing.mem"), 3);
        EXPECT_EQ(responder.messageTexts(), QStringList{"Failed to open or create file"}) << item;
        EXPECT_EQ(imageOf(panel), pattern(256, 10));
    }
    // Other kinds and layouts name the file and the reason.
    TMemoryChipPanel* large = open("mnu4Kx8");
    openFile(large, dir.filePath("nowhere/missing.mem"), 3);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(responder.messageTexts()[0],
              "Cannot open \"missing.mem\": No such file or directory");
    TMemoryChipPanel* small = open("mnu2K");
    openFile(small, dir.filePath("nowhere/missing.bin"), 1);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(responder.messageTexts()[0],
              "Cannot open \"missing.bin\": No such file or directory");
}

struct HexCase {
    const char* name;
    std::string text;
};

class HexFiles : public FilesTest, public ::testing::WithParamInterface<HexCase> {};

// What another tool may write: an empty file, a byte-order mark, blanks at the
// line ends, LF only. Addresses the file does not cover read FF.
TEST_P(HexFiles, LoadAsTheirRecordsSay) {
    TMemoryChipPanel* panel = open("mnu4Kx8");
    ASSERT_NE(panel, nullptr);
    setImage(panel, pattern(4096, 11));
    openFile(panel, put("tool.hex", GetParam().text), 2);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(shownStatus(), "");
    std::vector<uint8_t> expected(4096, 0xFF);
    if (GetParam().text.find(":01") != std::string::npos) expected[0x10] = 0x42;
    EXPECT_EQ(imageOf(panel), expected);
    EXPECT_EQ(panel->windowTitle(), QFileInfo(dir.filePath("tool.hex")).absoluteFilePath());
}

INSTANTIATE_TEST_SUITE_P(
    Hex, HexFiles,
    ::testing::Values(HexCase{"empty", ""}, HexCase{"byteOrderMarkOnly", "\xEF\xBB\xBF"},
                      HexCase{"byteOrderMark", "\xEF\xBB\xBF:0100100042AD\r\n:00000001FF\r\n"},
                      HexCase{"trailingBlanks", ":0100100042AD   \r\n:00000001FF\t\r\n"},
                      HexCase{"lineFeedsOnly", ":0100100042AD\n:00000001FF\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the four panel classes differ: their file dialogs, what Open does to
// the status message, the invalid HEX text, the copy edits' digits, the
// address label and whether a hex click selects the ASCII cell.
struct KindCase {
    const char* item;
    const char* openTitle;
    const char* openExt;
    bool keepsMessage;      // Open leaves sbMessage as it was
    const char* invalidHex; // the status then; null: none shown
    const char* copyEdit;   // "5" typed into the copy start, then Enter
    const char* address;    // the label after a click on the cell of 0x2C
    bool clickSelectsText;
};

const KindCase kKinds[] = {
    {"mnu4Kx8", "Open EEPROM File", "mem", false,
     "<P align=\"center\"><FONT color=\"clRed\"> Invalid Hex File</FONT>", "005", "002C", false},
    {"mnuRAM_32K_bit", "Open Data File", "mem", false,
     "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>", "005", "002C", true},
    // The one-byte EEPROM panel says so too (an invalid file gets a clear error).
    {"mnu4K", "Open EEPROM File", "hex", true,
     "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>", "05", "02C", true},
    // Its copy edits hold 2 characters: they grow to show the 3 digits.
    {"mnuRAM_2K_bit", "Open Data File", "mem", false,
     "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>", "005", "02C", true},
    {"mnuRAM_8K_bit", "Open Data File", "mem", false,
     "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File</FONT>", "005", "02C", true},
};

class PanelKinds : public FilesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PanelKinds, FilesMessagesEditsAndCellsAsTheirClassHasThem) {
    const KindCase& c = GetParam();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    const QString before = QStringLiteral("<FONT color=\"clBlack\">before</FONT>");

    window->pnlStatusBar->setItemText(0, before);
    responder.clear();
    responder.queueFileCancel();
    panel->mnuOpen->trigger();
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    EXPECT_EQ(responder.fileDialogs()[0].setup.title, c.openTitle);
    EXPECT_EQ(responder.fileDialogs()[0].setup.defaultExt, c.openExt);
    EXPECT_EQ(shownStatus(), c.keepsMessage ? before : QString());

    window->pnlStatusBar->setItemText(0, before);
    responder.clear();
    responder.queueFileCancel();
    panel->mnuSaveAs->trigger();
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    EXPECT_EQ(responder.fileDialogs()[0].setup.title, "Save EEPROM Data As");
    EXPECT_EQ(responder.fileDialogs()[0].setup.defaultExt, "mem");
    EXPECT_EQ(shownStatus(), c.keepsMessage ? before : QString());

    const std::vector<uint8_t> image = pattern(panel->deviceSize(), 6);
    setImage(panel, image);
    window->pnlStatusBar->setItemText(0, before);
    openFile(panel, put("bad.hex", std::string("X0000000\r\n")), 2);
    EXPECT_EQ(shownStatus(), c.invalidHex ? QString::fromLatin1(c.invalidHex) : before)
        << shownStatus().toStdString();
    EXPECT_EQ(imageOf(panel), image);

    panel->edtCopyStart->selectAll();
    QTest::keyClicks(panel->edtCopyStart, "5");
    QTest::keyClick(panel->edtCopyStart, Qt::Key_Return);
    EXPECT_EQ(panel->edtCopyStart->text(), c.copyEdit);

    const QModelIndex before2C = panel->stgText->currentIndex();
    const QModelIndex cell = panel->stgMemory->gridModel()->indexOf(0x2C);
    QTest::mouseClick(panel->stgMemory->viewport(), Qt::LeftButton, {},
                      panel->stgMemory->visualRect(cell).center());
    EXPECT_EQ(panel->lblWordAddress->text(), c.address);
    if (c.clickSelectsText)
        EXPECT_EQ(panel->stgText->currentIndex(), panel->stgText->gridModel()->indexOf(0x2C));
    else
        EXPECT_EQ(panel->stgText->currentIndex(), before2C);
}

INSTANTIATE_TEST_SUITE_P(Classes, PanelKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.item); });

} // namespace
