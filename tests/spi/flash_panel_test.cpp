// The SPI flash programming panel against the emulator's flash: programming
// from a data file in pages, Verify against the file, bulk erase, and the
// data files it refuses before sending anything.

#include "tests/spi/memory_fixture.h"

#include "platform/ui/delay.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/instruction_set.h"
#include "spi/panels/large_flash.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <string_view>

using serevo::TfrmLargeFlash;

namespace {

class FlashPanel : public SpiMemoryFixture {
  protected:
    QString writeFile(const QString& name, const std::vector<uint8_t>& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    TfrmLargeFlash* openFlash(const char* item = "mnu2M") {
        return qobject_cast<TfrmLargeFlash*>(open(item));
    }
    QTemporaryDir dir;
};

TEST_F(FlashPanel, TheMenuItemsGiveTheSize) {
    const char* items[] = {"mnu2M", "mnu4M", "mnu8M", "mnu16M"};
    const char* sizes[] = {"2097152", "4194304", "8388608", "16777216"};
    for (int i = 0; i < 4; ++i) {
        TfrmLargeFlash* panel = openFlash(items[i]);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lblDeviceSize->text(), sizes[i]);
        EXPECT_EQ(panel->cmbPageSize->currentText(), "64");
        EXPECT_EQ(panel->spnCycleTime->value(), 5);
        EXPECT_EQ(panel->lblFileSize->text(), "0");
    }
}

TEST_F(FlashPanel, ProgramsTheFileInPagesAndVerifies) {
    const auto chip = attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    ASSERT_NE(panel, nullptr);
    const auto bytes = pattern(1000, 5);
    responder.queueFile(writeFile("image.bin", bytes));
    panel->mnuOpen->trigger();
    EXPECT_EQ(panel->lblFileName->text(), "image.bin");
    EXPECT_EQ(panel->lblFileSize->text(), "1000");
    EXPECT_EQ(panel->windowTitle(), dir.filePath("image.bin"));
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    EXPECT_EQ(responder.fileDialogs()[0].setup.filter, "bin files (*.bin)|*.bin");

    panel->cmbPageSize->setCurrentIndex(2);
    click(panel->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].size(), 265u);
    EXPECT_EQ(Bytes(pages[0].begin(), pages[0].begin() + 9),
              (Bytes{0x05, 0x63, 0x01, 0x04, 0x06, 0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(pages[3].size(), 241u);
    EXPECT_EQ(Bytes(pages[3].begin(), pages[3].begin() + 9),
              (Bytes{0x04, 0x63, 0x00, 0xEC, 0x06, 0x02, 0x00, 0x03, 0x00}));
    EXPECT_EQ(waits, std::vector<uint32_t>(4, 5));
    // The bar has moved for each page when the page's wait begins.
    EXPECT_EQ(barAtWaits, (std::vector<int>{0, 33, 66, 100}));
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbMessage), 220);
    for (std::size_t a = 0; a < bytes.size(); ++a)
        ASSERT_EQ(chip->at(a), bytes[a]) << a;

    adapter->clearLog();
    click(panel->btnVerify);
    const auto reads = framesOf(0x62);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[3], (Bytes{0x01, 0x62, 0x00, 0x04, 0x01, 0x00, 0x03, 0x00, 0x03, 0x00}));
    EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Programming only clears bits: a second image written without an erase fails
// Verify at the first byte that needed a bit set.
TEST_F(FlashPanel, WrittenWithoutEraseFailsAtTheFirstChangedByte) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    auto first = std::vector<uint8_t>(0x12400, 0x00);
    ASSERT_TRUE(panel->openDataFile(writeFile("zero.bin", first)));
    panel->cmbPageSize->setCurrentIndex(2);
    panel->spnCycleTime->setValue(1);
    click(panel->btnWrite);
    auto second = first;
    second[0x12345] = 0x80;
    ASSERT_TRUE(panel->openDataFile(writeFile("second.bin", second)));
    click(panel->btnWrite);
    click(panel->btnVerify);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(responder.messageTexts().front(),
              "Device failed Verify at Address 0x12345\rRead value=0x00\rExpected value=0x80");
    EXPECT_EQ(shown(), status("clRed", "Verification Error"));

    // Erased first, the same file programs and verifies.
    responder.clear();
    adapter->clearLog();
    panel->mnuEraseDevice->trigger();
    EXPECT_EQ(adapter->frames(),
              (std::vector<Bytes>{{0x01, 0x60, 0x00, 0x01, 0x06}, {0x01, 0x60, 0x00, 0x01, 0xC7}}));
    // The chip is busy erasing for its erase time.
    adapter->withSpiBus([](emu::SpiBus& bus) { bus.elapse(9'000'000'000ull); });
    click(panel->btnWrite);
    click(panel->btnVerify);
    EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));
}

TEST_F(FlashPanel, RefusedFilesSendNothing) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    // No data file: neither Write All nor Verify send a frame.
    click(panel->btnWrite);
    click(panel->btnVerify);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{"Data file not specified", "Data file not specified"}));
    EXPECT_EQ(shown(), status("clRed", "Verification not completed"));

    // Larger than the device: refused before anything is sent.
    responder.clear();
    ASSERT_TRUE(panel->openDataFile(writeFile("big.bin", std::vector<uint8_t>(2097153, 0))));
    click(panel->btnWrite);
    EXPECT_TRUE(adapter->frames().empty());
    EXPECT_EQ(responder.messageTexts(), QStringList{"Data file larger than device"});

    // Above 16 MiB the three-byte address would wrap: not even opened.
    responder.clear();
    const QString huge = dir.filePath("huge.bin");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    }
    EXPECT_FALSE(panel->openDataFile(huge));
    EXPECT_EQ(responder.messageTexts(), QStringList{"Data file larger than 16 MB"});
    EXPECT_EQ(panel->lblFileName->text(), "big.bin");
}

// Write All and Verify read the data file again: one that is gone since Open,
// or a folder in its place, is named with the reason it cannot be read (a
// pipe or a device node there is in the open fault table), and one that is
// empty (at Open or since) is no file to program or compare; neither sends a
// frame, and Verify never reports success.
TEST_F(FlashPanel, ADataFileGoneOrEmptyAtTheCommandSendsNothing) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* command; // "Write All" or "Verify"
        const char* change;  // what happened to the file after Open
        const char* message;
    };
    const Case cases[] = {
        {"Write All", "deleted", "Cannot open \"data.bin\": No such file or directory"},
        {"Verify", "deleted", "Cannot open \"data.bin\": No such file or directory"},
        {"Write All", "emptied", "Data file not specified"},
        {"Verify", "emptied", "Data file not specified"},
        {"Write All", "empty at Open", "Data file not specified"},
        {"Verify", "empty at Open", "Data file not specified"},
        {"Write All", "a folder", "Cannot open \"data.bin\": Is a directory"},
        {"Verify", "a folder", "Cannot open \"data.bin\": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ", " + c.change);
        const bool emptyAtOpen = std::string_view(c.change) == "empty at Open";
        const QString path =
            writeFile("data.bin", emptyAtOpen ? std::vector<uint8_t>{} : pattern(300, 3));
        ASSERT_TRUE(panel->openDataFile(path));
        if (std::string_view(c.change) == "deleted") ASSERT_TRUE(QFile::remove(path));
        if (std::string_view(c.change) == "emptied") ASSERT_TRUE(QFile::resize(path, 0));
        if (std::string_view(c.change) == "a folder")
            ASSERT_TRUE(QFile::remove(path) && QDir().mkdir(path));
        const bool verify = std::string_view(c.command) == "Verify";
        const QString before = shown();
        responder.clear();
        adapter->clearLog();
        // Twice: a refusal leaves nothing behind that changes the next one.
        for (int i = 0; i < 2; ++i)
            click(verify ? panel->btnVerify : panel->btnWrite);
        EXPECT_TRUE(adapter->frames().empty());
        EXPECT_EQ(responder.messageTexts().join(u'|').toStdString(),
                  std::string(c.message) + "|" + c.message);
        EXPECT_EQ(shown().toStdString(),
                  (verify ? status("clRed", "Verification not completed") : before).toStdString());
        QFile::remove(path);
        QDir().rmdir(path);
    }
}

TEST_F(FlashPanel, EachPanelKeepsItsOwnFile) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* a = openFlash();
    TfrmLargeFlash* b = openFlash();
    ASSERT_TRUE(a->openDataFile(writeFile("a.bin", std::vector<uint8_t>(64, 0x11))));
    ASSERT_TRUE(b->openDataFile(writeFile("b.bin", std::vector<uint8_t>(128, 0x22))));
    adapter->clearLog();
    click(a->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 64u + 9);
    EXPECT_EQ(pages[0].back(), 0x11);
    EXPECT_EQ(a->lblFileSize->text(), "64");
    EXPECT_EQ(b->lblFileSize->text(), "128");
}

TEST_F(FlashPanel, AClickOnTheButtonBoxStartsWriteAll) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    ASSERT_TRUE(panel->openDataFile(writeFile("c.bin", std::vector<uint8_t>(256, 0x33))));
    adapter->clearLog();
    QTest::mouseClick(panel->GroupBox4, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(framesOf(0x63).size(), 4u);
}

TEST_F(FlashPanel, AOnePageFileLeavesTheBarWhereItStarts) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    ASSERT_TRUE(panel->openDataFile(writeFile("one.bin", std::vector<uint8_t>(256, 0x21))));
    panel->cmbPageSize->setCurrentIndex(2);
    window->pnlStatusBar->setProgressPosition(57);
    click(panel->btnWrite);
    EXPECT_EQ(framesOf(0x63).size(), 1u);
    ASSERT_EQ(barAtWaits.size(), 1u);
    EXPECT_EQ(barAtWaits[0], 0) << "the bar starts at 0 and is not moved";
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
}

TEST_F(FlashPanel, APageThatDoesNotGoOutStopsWriteAll) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    TfrmLargeFlash* panel = openFlash();
    ASSERT_TRUE(panel->openDataFile(writeFile("d.bin", std::vector<uint8_t>(640, 0x44))));
    adapter->acceptOnlyNextOutOf(0x63, 10);
    click(panel->btnWrite);
    EXPECT_EQ(framesOf(0x63).size(), 1u);
    EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);
    EXPECT_FALSE(panel->busy());
}

// ---- Closing while a transfer runs

// The panel's own Close and Close All while it transfers: Close keeps it,
// Close All closes the other window and keeps it; the transfer runs to its end.
TEST_F(FlashPanel, CloseAndCloseAllWhileATransferRunsKeepThePanel) {
    attach(emu::spiFlash(2 * 1024 * 1024));
    QPointer<serevo::TfrmEEPROM> memory = openPanel<serevo::TfrmEEPROM>("mnu8K");
    QPointer<TfrmLargeFlash> flash = openFlash();
    ASSERT_FALSE(memory.isNull());
    ASSERT_FALSE(flash.isNull());
    ASSERT_TRUE(flash->openDataFile(writeFile("close.bin", pattern(1000, 4))));
    flash->cmbPageSize->setCurrentIndex(2);
    int waited = 0;
    const ui::DelayScope closeMidway([&](uint32_t ms) {
        elapseMs(ms);
        ++waited;
        if (waited == 1) flash->mnuClose->trigger();
        if (waited == 2) flash->mnuCloseAll->trigger();
        if (waited <= 2) {
            EXPECT_TRUE(flash->parentWidget()->isVisible()) << waited;
        }
    });
    click(flash->btnWrite);
    flushDeletes();
    EXPECT_EQ(waited, 4);
    EXPECT_EQ(framesOf(0x63).size(), 4u);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    ASSERT_FALSE(flash.isNull());
    EXPECT_TRUE(memory.isNull());
    EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(responder.messageTexts().isEmpty());

    // Idle again, Close closes it.
    flash->mnuClose->trigger();
    flushDeletes();
    EXPECT_TRUE(flash.isNull());
}

} // namespace
