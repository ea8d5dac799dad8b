// The File menu as the user drives it: Open and Save As through the dialogs,
// refused files, and the "Save changes?" question on closing.
#include "tests/memory/panel_fixture.h"

#include "common/memory/image_codecs.h"
#include "tests/memory/failing_writes.h"
#include "tests/support/save_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Drives memory panels through the File menu using a scripted responder. Each queueFile,
// queueFileCancel or queueAnswer call supplies the next dialog's reply in order, and fileDialogs,
// messages and messageTexts record what the panel asked. Each test opens panels through the
// fixture, edits cells or sets the mark and caption, triggers a menu action, then checks the bytes
// on disk, the changed mark, the caption and how many panels the host still holds. The
// parameterised suites cover saves that fail after the new file is opened, loads that are refused,
// and each answer to "Save changes?". readAll gives an empty array when the file cannot be opened,
// so a missing file compares equal to empty content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE here returns only from this helper, so the calling test goes on after a failed open.
// The bytes reach the disk when f is closed by its destructor at the end of the scope.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Turns writer output into QByteArray so it can be compared byte for byte with readAll, or chopped
// and patched for a refused-file row.
QByteArray bytes(const memfile::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}
QByteArray bytes(const std::string& s) {
    return QByteArray::fromStdString(s);
}

} // namespace

// Clicking a cell and typing "5" without pressing Return leaves the edit open. Save As must commit
// it before writing, so the expected image gets 0x05 at 0x10 on top of the 0xFF fill.
TEST_F(PanelTest, SaveAsWritesTheChosenTypeAndTakesTheName) {
    MemoryPanel* p = open(twoByteStyle(4096));
    clickCell(p->stgMemory, 0x10);
    type(p->stgMemory, "5");
    ASSERT_TRUE(p->changed());
    const QString path = dir.filePath("image.hex");
    // Filter index 2 is the hex type, matching the order bin, hex, mem, csv that the other tests
    // use.
    responder.queueFile(path, 2);
    p->mnuSaveAs->trigger();

    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    const ui::FileDialogRequest request = responder.fileDialogs()[0];
    EXPECT_EQ(request.kind, ui::FileDialogKind::Save);
    EXPECT_EQ(request.setup.title, "Save EEPROM Data As");
    EXPECT_EQ(request.setup.filter, kMemoryFileFilter);
    EXPECT_EQ(request.setup.defaultExt, "mem");
    EXPECT_TRUE(request.setup.askBeforeReplace);
    // The cell still being edited was committed first.
    memfile::Bytes expected(4096, 0xFF);
    expected[0x10] = 0x05;
    EXPECT_EQ(readAll(path), bytes(memfile::writeHex(expected)));
    EXPECT_FALSE(p->changed());
    // A successful save clears the mark and makes the caption the file's absolute path.
    EXPECT_EQ(p->windowTitle(), QFileInfo(path).absoluteFilePath());

    // The next save dialog starts with the type chosen last.
    responder.queueFileCancel();
    p->mnuSaveAs->trigger();
    // The first dialog offered "mem", but having picked index 2 the next one starts from hex, both
    // in its extension and in its filter index.
    EXPECT_EQ(responder.fileDialogs()[1].setup.defaultExt, "hex");
    EXPECT_EQ(responder.fileDialogs()[1].setup.filterIndex, 2);
}

TEST_F(PanelTest, EveryTypeRoundTripsThroughTheMenus) {
    // Each of the four types is tried with both panel styles, and each pair gets its own file
    // name, so no round reads a file left by another.
    for (int index = 1; index <= 4; ++index) {
        for (const bool twoByte : {true, false}) {
            MemoryPanel* source = open(twoByte ? twoByteStyle(4096) : oneByteStyle(256));
            source->mnuCheckerboard->trigger();
            // The single changed byte breaks the checkerboard, so a reader that only reproduced
            // the pattern would fail the comparison.
            source->image()->set(7, 0x12);
            const QString path =
                dir.filePath(QString("rt%1%2.%3")
                                 .arg(index)
                                 .arg(twoByte)
                                 .arg(QStringList{"bin", "hex", "mem", "csv"}[index - 1]));
            responder.queueFile(path, index);
            source->mnuSaveAs->trigger();

            MemoryPanel* target = open(twoByte ? twoByteStyle(4096) : oneByteStyle(256));
            responder.queueFile(path, index);
            target->mnuOpen->trigger();
            // Only the source's range is compared against the target's start; both panels come
            // from the same style and so have the same size.
            EXPECT_TRUE(std::equal(source->image()->bytes().begin(), source->image()->bytes().end(),
                                   target->image()->bytes().begin()))
                << index << twoByte;
            EXPECT_EQ(target->windowTitle(), QFileInfo(path).absoluteFilePath());
        }
    }
    // None of the eight saves or loads may have raised a message box.
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join("|").toStdString();
}

TEST_F(PanelTest, SavingOverALargerBinFileLeavesTheImagesSize) {
    MemoryPanel* p = open(twoByteStyle(4096));
    const QString path = dir.filePath("old.bin");
    // The old file is twice the image's size, so a save that wrote over it without cutting its
    // length would leave 4096 stale bytes behind.
    writeAll(path, QByteArray(8192, 'x'));
    responder.queueFile(path, 1);
    p->mnuSaveAs->trigger();
    EXPECT_EQ(QFileInfo(path).size(), 4096);
}

TEST_F(PanelTest, AFailedSaveKeepsTheMarkAndTheCaption) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->setWindowTitle("before");
    p->setChanged(true);
    // The missing folder makes the save fail, so the single message is its error and neither the
    // mark nor the caption may change.
    responder.queueFile(dir.filePath("missing/folder/x.bin"), 1);
    p->mnuSaveAs->trigger();
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(p->changed());
    EXPECT_EQ(p->windowTitle(), "before");
}

// Saves that fail after the new file was opened: while writing (the disk
// full), at closing it, or at putting it in place of the target (a folder of
// that name). Each is reported, leaves the target as it was and no stray
// file, and keeps the changed mark and the caption.
struct LateFailure {
    const char* name;
    const char* file;
    int filterIndex;
    std::function<void(const QString& target)> prepare;
    // Called just before the menu action; the function it returns undoes the fault and is called
    // right after.
    std::function<std::function<void()>()> arm; // returns the disarm
    friend void PrintTo(const LateFailure& c, std::ostream* os) { *os << c.name; }
};

class LateSaveFailure : public PanelTest, public ::testing::WithParamInterface<LateFailure> {
  protected:
    // Hidden entries are listed as well, so a leftover dot-named temporary file would still change
    // the list.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
};

TEST_P(LateSaveFailure, IsReportedAndKeepsTheMark) {
    const LateFailure& c = GetParam();
    MemoryPanel* p = open(twoByteStyle(4096));
    p->setWindowTitle("before");
    clickCell(p->stgMemory, 0x20);
    type(p->stgMemory, "3C");
    // Return commits the edit, so the mark is set before any save is tried.
    press(p->stgMemory, Qt::Key_Return);
    ASSERT_TRUE(p->changed());
    const QString target = dir.filePath(c.file);
    c.prepare(target);
    const QStringList before = entries();
    // Only a plain file has bytes to keep; in the folder row the target is a directory and old
    // stays empty.
    const QByteArray old = QFileInfo(target).isFile() ? readAll(target) : QByteArray();

    responder.queueFile(target, c.filterIndex);
    // Arming just around the trigger confines the fault to this one save.
    const std::function<void()> disarm = c.arm();
    p->mnuSaveAs->trigger();
    disarm();

    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.messages()[0].text.startsWith("Cannot write"))
        << responder.messages()[0].text.toStdString();
    EXPECT_TRUE(p->changed());
    EXPECT_EQ(p->windowTitle(), "before");
    EXPECT_EQ(entries(), before);
    // The folder row skips this check, because a directory has no bytes to compare.
    if (QFileInfo(target).isFile()) {
        EXPECT_EQ(readAll(target), old);
    }

    // Closing still asks, and a Yes whose save fails again keeps the panel.
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(target, c.filterIndex);
    const std::function<void()> disarmAgain = c.arm();
    p->mnuClose->trigger();
    disarmAgain();
    // Two messages: the "Save changes?" question, then the error from the failed save.
    EXPECT_EQ(responder.messageTexts().size(), 2);
    EXPECT_EQ(responder.messageTexts().value(0), "Save changes?");
    // The failed save cancels the close, so the panel stays and the host still has one child.
    EXPECT_EQ(host->childCount(), 1);
    EXPECT_TRUE(p->changed());
    EXPECT_EQ(entries(), before);
}

// In theNameIsAFolder the directory at the target is the fault itself, so its arm does nothing.
// The other two rows arm a fault in the write or in the closing of the new file.
INSTANTIATE_TEST_SUITE_P(
    Ways, LateSaveFailure,
    ::testing::Values(LateFailure{"theNameIsAFolder", "image.hex", 2,
                                  [](const QString& target) { QDir().mkpath(target); },
                                  [] { return std::function<void()>([] {}); }},
                      LateFailure{"theDiskIsFull", "image.bin", 1,
                                  [](const QString& target) { writeAll(target, "old"); },
                                  [] { return save_faults::fillDiskAfter(100); }},
                      LateFailure{"closingFails", "image.mem", 3,
                                  [](const QString& target) { writeAll(target, "old"); },
                                  [] {
                                      memory_test::failClosingPartFiles(true);
                                      return std::function<void()>(
                                          [] { memory_test::failClosingPartFiles(false); });
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, OpenLoadsAndClearsTheMarkAndCancelChangesNothing) {
    MemoryPanelStyle style = oneByteStyle(256);
    // Setting the open default to "hex" makes the Open dialog start at filter index 2.
    style.openDefaultExt = "hex";
    MemoryPanel* p = open(style);
    p->setChanged(true);
    responder.queueFileCancel();
    p->mnuOpen->trigger();
    // A cancelled Open dialog leaves the mark as it was.
    EXPECT_TRUE(p->changed());
    const ui::FileDialogRequest request = responder.fileDialogs()[0];
    EXPECT_EQ(request.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(request.setup.title, "Open Data File");
    EXPECT_EQ(request.setup.defaultExt, "hex");
    EXPECT_EQ(request.setup.filterIndex, 2);
    EXPECT_TRUE(request.setup.mustExist);

    // HEX: addresses the file does not cover read FF, not their old values.
    p->image()->set(0x80, 0x00);
    const QString path = dir.filePath("part.hex");
    // The record covers only address 0x10, which the panel shows as 42 in the memory grid and B in
    // the text grid.
    writeAll(path, ":0100100042AD\r\n:00000001FF\r\n");
    responder.queueFile(path, 2);
    p->mnuOpen->trigger();
    EXPECT_FALSE(p->changed());
    EXPECT_EQ(cell(p->stgMemory, 0x10), "42");
    EXPECT_EQ(cell(p->stgText, 0x10), "B");
    // The 0x00 stored at 0x80 before the load reads FF afterwards, so loading a hex file starts
    // from a full FF image.
    EXPECT_EQ(cell(p->stgMemory, 0x80), "FF");
}

struct RefusedFile {
    const char* name;
    int filterIndex;
    bool twoByte;
    QByteArray content; // empty: the file does not exist
    QString statusText; // expected sbMessage, or empty when a message box says why
};

class RefusedLoad : public PanelTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedLoad, LeavesImageCaptionAndMarkAsTheyWere) {
    const RefusedFile& c = GetParam();
    MemoryPanel* p = open(c.twoByte ? twoByteStyle(4096) : oneByteStyle(256));
    p->image()->set(3, 0x33);
    p->setChanged(true);
    p->setWindowTitle("caption");
    // Copied into a vector because image()->bytes() is read again after the load and would no
    // longer show the old values.
    const std::vector<uint8_t> before(p->image()->bytes().begin(), p->image()->bytes().end());
    const QString path = dir.filePath(QString("bad_") + c.name + "." +
                                      QStringList{"bin", "hex", "mem", "csv"}[c.filterIndex - 1]);
    // An empty content writes no file, which gives the "missing" row its absent file.
    if (!c.content.isEmpty()) writeAll(path, c.content);
    responder.queueFile(path, c.filterIndex);
    p->mnuOpen->trigger();

    EXPECT_TRUE(std::equal(before.begin(), before.end(), p->image()->bytes().begin()));
    EXPECT_TRUE(p->changed());
    EXPECT_EQ(p->windowTitle(), "caption");
    // Hex faults are reported in the status line with no message box; every other refusal gives
    // exactly one error box.
    if (c.statusText.isEmpty()) {
        ASSERT_EQ(responder.messages().size(), 1u);
        EXPECT_EQ(responder.messages()[0].icon, ui::Icon::Error);
        EXPECT_FALSE(responder.messages()[0].text.isEmpty());
    } else {
        EXPECT_EQ(message(), c.statusText);
        EXPECT_TRUE(responder.messages().empty());
    }
}

// Most hex rows append this end record so that their only fault is the one the row names.
const QByteArray kEndRecord = ":00000001FF\r\n";
const QString kInvalidHex = R"(<P align="center"><FONT color="clRed">Invalid Hex File</FONT>)";
const QString kInvalidAddress =
    R"(<P align="center"><FONT color="clRed">Invalid Hex File Address</FONT>)";

// hexChecksum differs from the good record only in the last checksum digit, and hexTruncated omits
// the end record. csvTooManyRows holds 17 rows of 16 fields, which is 272 values for a 256-byte
// panel. The mem rows drop the last byte or zero two bytes at offset 22 of a file the writer
// produced.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLoad,
    ::testing::Values(
        RefusedFile{"hexChecksum", 2, true, ":0100100042AE\r\n" + kEndRecord, kInvalidHex},
        RefusedFile{"hexBlankLine", 2, true, ":0100100042AD\r\n\r\n" + kEndRecord, kInvalidHex},
        RefusedFile{"hexTruncated", 2, true, ":0100100042AD\r\n", kInvalidHex},
        RefusedFile{"hexNoColon", 2, false, "0100100042AD\r\n" + kEndRecord, kInvalidHex},
        RefusedFile{"hexAddress", 2, true, ":01100000AA45\r\n" + kEndRecord, kInvalidAddress},
        RefusedFile{"hexAddressSmall", 2, false, ":01010000AA54\r\n" + kEndRecord, kInvalidAddress},
        RefusedFile{"csvFields", 4, true, "00,01\r\n", ""},
        RefusedFile{
            "csvTooManyRows", 4, false,
            QByteArray(17, 'x').replace('x', "FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF\r\n"),
            ""},
        RefusedFile{"memLargeTruncated", 3, true,
                    bytes(memfile::writeMemLarge(memfile::Bytes(4096, 0), {})).chopped(1), ""},
        RefusedFile{"memSmallTruncated", 3, false,
                    bytes(memfile::writeMemSmall(memfile::Bytes(256, 0), {})).chopped(1), ""},
        RefusedFile{"memLargeNoRow", 3, true,
                    bytes(memfile::writeMemLarge(memfile::Bytes(4096, 0), {}))
                        .replace(22, 2, QByteArray(2, '\0')),
                    ""},
        RefusedFile{"missing", 1, true, QByteArray(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, HexErrorTextMayCarryThePanelsPrefix) {
    MemoryPanelStyle style = twoByteStyle(4096);
    // The prefix is inserted inside the font tag, right before "Invalid Hex File".
    style.hexErrorPrefix = " ";
    MemoryPanel* p = open(style);
    const QString path = dir.filePath("bad.hex");
    writeAll(path, "x\r\n");
    responder.queueFile(path, 2);
    p->mnuOpen->trigger();
    EXPECT_EQ(message(), R"(<P align="center"><FONT color="clRed"> Invalid Hex File</FONT>)");
}

TEST_F(PanelTest, LargeMemFileBiggerThanTheDeviceSaysSoAndLoadsTheDevicesRows) {
    memfile::Bytes image(65536);
    // Each byte is a*7 cut to 8 bits, so address 1 holds 7, and address 37 holds 259 mod 256,
    // which is 3.
    for (std::size_t a = 0; a < image.size(); ++a)
        image[a] = static_cast<uint8_t>(a * 7);
    const QString path = dir.filePath("big.mem");
    writeAll(path, bytes(memfile::writeMemLarge(image, memfile::MemSettings{0xA6, 10, 16})));

    MemoryPanel* full = open(twoByteStyle(65536));
    responder.queueFile(path, 3);
    full->mnuOpen->trigger();
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    // The file is exactly the device's size, so there is no message, and the 0xA6 stored by the
    // writer comes back as the address box's text.
    EXPECT_EQ(full->cmbAddress->currentText(), "A6");

    MemoryPanel* half = open(twoByteStyle(32768));
    responder.queueFile(path, 3);
    half->mnuOpen->trigger();
    // On the 32768-byte panel the same file raises one message, and the panel still takes the
    // first 32768 bytes of the image.
    EXPECT_EQ(responder.messageTexts(), QStringList{"Data file bigger than device."});
    EXPECT_TRUE(
        std::equal(half->image()->bytes().begin(), half->image()->bytes().end(), image.begin()));
}

TEST_F(PanelTest, SmallMemFileBringsItsSlaveAddressBack) {
    MemoryPanel* source = open(oneByteStyle(512));
    for (MemoryPanel* p : {source}) {
        p->cmbAddress->clear();
        p->cmbAddress->addItems({"A0", "A4", "A8", "AC"});
    }
    // Index 1 selects "A4". The saved header's nineteenth byte, 0xA4, must match it, and loading
    // the file into a fresh panel must select A4 again.
    source->cmbAddress->setCurrentIndex(1);
    const QString path = dir.filePath("small.mem");
    responder.queueFile(path, 3);
    source->mnuSaveAs->trigger();
    EXPECT_EQ(readAll(path).left(19), QByteArray("TavrenoxSmallEE512\xA4"));

    MemoryPanel* target = open(oneByteStyle(512));
    target->cmbAddress->clear();
    target->cmbAddress->addItems({"A0", "A4", "A8", "AC"});
    responder.queueFile(path, 3);
    target->mnuOpen->trigger();
    EXPECT_EQ(target->cmbAddress->currentText(), "A4");
}

// ---- Closing

TEST_F(PanelTest, ClosingAnUnchangedPanelAsksNothing) {
    MemoryPanel* p = open(twoByteStyle(4096));
    p->mnuClose->trigger();
    EXPECT_TRUE(responder.messages().empty());
    EXPECT_EQ(host->childCount(), 0);
    // With no panel left, the host disables its menus.
    EXPECT_FALSE(host->menusEnabled);
}

struct CloseCase {
    const char* name;
    ui::Answer answer;
    // Whether the Save As dialog that follows a Yes picks a file or is cancelled.
    bool saveChosen;
    bool closes;
    bool saved;
};

class SaveChanges : public PanelTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SaveChanges, FollowsTheAnswer) {
    const CloseCase& c = GetParam();
    // A first panel stays open throughout, so a count of 1 means the edited panel closed and 2
    // means it stayed.
    open(twoByteStyle(4096));
    MemoryPanel* p = open(oneByteStyle(256));
    clickCell(p->stgMemory, 1);
    type(p->stgMemory, "AB");
    responder.queueAnswer(c.answer);
    const QString path = dir.filePath("closing.bin");
    if (c.saveChosen)
        responder.queueFile(path, 1);
    else
        responder.queueFileCancel();
    p->mnuClose->trigger();
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(responder.messages()[0].text, "Save changes?");
    EXPECT_EQ(responder.messages()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(host->childCount(), c.closes ? 1 : 2);
    EXPECT_EQ(QFileInfo::exists(path), c.saved);
    if (c.saved) {
        // The panel is one-byte and the file is bin, so the value typed into cell 1 lands at byte
        // 1.
        EXPECT_EQ(readAll(path).at(1), char(0xAB));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveChanges,
    ::testing::Values(CloseCase{"cancelKeepsThePanel", ui::Answer::Cancel, false, false, false},
                      CloseCase{"noCloses", ui::Answer::No, false, true, false},
                      CloseCase{"yesSavesThenCloses", ui::Answer::Yes, true, true, true},
                      CloseCase{"yesWithTheSaveCancelledKeepsThePanel", ui::Answer::Yes, false,
                                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, CloseAllAsksEachChangedPanelFromTheLast) {
    MemoryPanel* a = open(twoByteStyle(4096));
    MemoryPanel* b = open(twoByteStyle(4096));
    a->setWindowTitle("a");
    b->setWindowTitle("b");
    a->setChanged(true);
    b->setChanged(true);
    // Answers are used in the order asked: No goes to b, the last opened, and Cancel goes to a.
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::Cancel);
    a->mnuCloseAll->trigger();
    EXPECT_EQ(responder.messageTexts(), (QStringList{"Save changes?", "Save changes?"}));
    // b went first (No); a said Cancel and stays, so the menus stay enabled.
    ASSERT_EQ(host->childCount(), 1);
    EXPECT_EQ(host->area->subWindowList()[0]->widget()->windowTitle(), "a");
    EXPECT_TRUE(host->menusEnabled);

    responder.queueAnswer(ui::Answer::No);
    a->mnuCloseAll->trigger();
    EXPECT_EQ(host->childCount(), 0);
    EXPECT_FALSE(host->menusEnabled);
    // Close All empties the host but does not end the program.
    EXPECT_EQ(host->exits, 0);
}

TEST_F(PanelTest, ExitClosesEveryPanelThenEndsTheProgram) {
    MemoryPanel* a = open(twoByteStyle(4096));
    open(oneByteStyle(16))->setChanged(true);
    // Only the changed panel asks. Its Cancel stops Exit altogether, so both panels stay and
    // nothing exits.
    responder.queueAnswer(ui::Answer::Cancel);
    a->mnuExit->trigger();
    EXPECT_EQ(host->exits, 0);
    EXPECT_EQ(host->childCount(), 2);

    responder.queueAnswer(ui::Answer::No);
    a->mnuExit->trigger();
    EXPECT_EQ(host->childCount(), 0);
    // After No, every panel has closed and the program ends exactly once.
    EXPECT_EQ(host->exits, 1);
}
