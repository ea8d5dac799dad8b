// Promises of the SPI memory panels over all of them: a Verify whose block
// read fails never reports success, Read All reports a failed block with its
// panel's status, Write All and Program whose last acknowledgement never came
// report a failed transfer, bulk erase waits for its write enable's answer,
// and the 16-, 128- and 256-byte chips of the small panel read, write and
// verify in the blocks and pages their size gives.

#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_views.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/small_ee.h"
#include "spi/panels/spi_memory_panel.h"
#include "tests/emulator/emulated_device.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <string_view>

using serevo::TSpiMemoryPanel;

namespace {

enum class Fault { FrameCut, ReplyShort, ReplyEmpty };

struct ReadFault {
    const char* name;
    const char* item;
    std::size_t chipSize;
    uint8_t readCommand; // the block read's command byte
    Fault fault;
    const char* status; // what the panel shows
};

void PrintTo(const ReadFault& c, std::ostream* os) {
    *os << c.name;
}

class FailedBlockRead : public SpiMemoryFixture, public ::testing::WithParamInterface<ReadFault> {
  protected:
    // The chip is blank and the panel's image blank: a block read whose
    // failure went unnoticed would compare the previous block's bytes and
    // find them equal.
    QWidget* openBlank(const ReadFault& c) {
        if (std::string_view(c.item).starts_with("mnu2M"))
            attach(emu::spiFlash(c.chipSize));
        else
            attach(emu::spiEeprom(c.chipSize, 16));
        QWidget* panel = open(c.item);
        if (auto* flash = qobject_cast<serevo::TfrmLargeFlash*>(panel)) {
            const QString path = dir.filePath("blank.bin");
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1024, '\xFF'));
            file.close();
            EXPECT_TRUE(flash->openDataFile(path));
        }
        return panel;
    }
    // The fault hits the second block read.
    void armOnSecondRead(const ReadFault& c) {
        switch (c.fault) {
        case Fault::FrameCut:
            adapter->acceptOnlyNextOutOf(c.readCommand, 3);
            break;
        case Fault::ReplyShort:
            adapter->cutNextReplyTo(c.readCommand, 100);
            break;
        case Fault::ReplyEmpty:
            adapter->cutNextReplyTo(c.readCommand, 0);
            break;
        }
        adapter->delayFaults(1);
    }
    QTemporaryDir dir;
};

TEST_P(FailedBlockRead, VerifyNeverReportsSuccess) {
    const ReadFault& c = GetParam();
    QWidget* panel = openBlank(c);
    ASSERT_NE(panel, nullptr);
    armOnSecondRead(c);
    click(panel->findChild<QPushButton*>("btnVerify"));
    EXPECT_EQ(framesOf(c.readCommand).size(), 2u) << "Verify ends at the failed read";
    EXPECT_EQ(shown(), status("clRed", c.status));
    if (auto* memory = qobject_cast<MemoryPanel*>(panel)) {
        EXPECT_TRUE(memory->stgMemory->isEnabled());
        EXPECT_FALSE(memory->busy());
    }

    // Nothing armed: the same Verify succeeds.
    responder.clear();
    adapter->clearLog();
    click(panel->findChild<QPushButton*>("btnVerify"));
    EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, FailedBlockRead,
    ::testing::Values(
        ReadFault{"TwoByteFrameCut", "mnu8K", 1024, 0x62, Fault::FrameCut, "Hardware Not Detected"},
        ReadFault{"TwoByteReplyShort", "mnu8K", 1024, 0x62, Fault::ReplyShort,
                  "Hardware Not Detected"},
        ReadFault{"SmallFrameCut", "mnu4K", 512, 0x61, Fault::FrameCut, "Verification Error"},
        ReadFault{"SmallReplyShort", "mnu4K", 512, 0x61, Fault::ReplyShort, "Verification Error"},
        ReadFault{"SmallReplyEmpty", "mnu4K", 512, 0x61, Fault::ReplyEmpty, "Verification Error"},
        ReadFault{"ThreeByteFrameCut", "mnu128k", 131072, 0x62, Fault::FrameCut,
                  "Hardware Not Detected"},
        ReadFault{"ThreeByteReplyShort", "mnu128k", 131072, 0x62, Fault::ReplyShort,
                  "Hardware Not Detected"},
        ReadFault{"FlashFrameCut", "mnu2M", 2 * 1024 * 1024, 0x62, Fault::FrameCut,
                  "Hardware Not Detected"},
        ReadFault{"FlashReplyShort", "mnu2M", 2 * 1024 * 1024, 0x62, Fault::ReplyShort,
                  "Hardware Not Detected"},
        ReadFault{"FlashReplyEmpty", "mnu2M", 2 * 1024 * 1024, 0x62, Fault::ReplyEmpty,
                  "Hardware Not Detected"}),
    [](const auto& info) { return std::string(info.param.name); });

class FailedReadAll : public FailedBlockRead {};

// Read All stops at the failed block with its panel's status; the block read
// before it keeps its bytes and the rest of the image stays as it was.
TEST_P(FailedReadAll, ShowsThePanelsStatus) {
    const ReadFault& c = GetParam();
    const auto chip = attach(emu::spiEeprom(c.chipSize, 16));
    for (std::size_t a = 0; a < c.chipSize; ++a)
        chip->set(a, static_cast<uint8_t>(a * 3 + 1));
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    armOnSecondRead(c);
    click(panel->btnRead);
    EXPECT_EQ(framesOf(c.readCommand).size(), 2u) << "Read All ends at the failed block";
    EXPECT_EQ(shown(), status("clRed", c.status));
    const auto image = imageOf(panel);
    for (std::size_t a = 0; a < 256; ++a)
        ASSERT_EQ(image[a], static_cast<uint8_t>(a * 3 + 1)) << a;
    for (std::size_t a = 256; a < c.chipSize; ++a)
        ASSERT_EQ(image[a], 0xFF) << a;
    // Where Read All shows a bar, the widths go back.
    EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);
    EXPECT_NE(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbMessage), 0);
    EXPECT_FALSE(panel->busy());
}

INSTANTIATE_TEST_SUITE_P(Panels, FailedReadAll,
                         ::testing::Values(ReadFault{"TwoByteFrameCut", "mnu8K", 1024, 0x62,
                                                     Fault::FrameCut, "Hardware Not Detected"},
                                           ReadFault{"TwoByteReplyShort", "mnu8K", 1024, 0x62,
                                                     Fault::ReplyShort, "Hardware Not Detected"},
                                           ReadFault{"SmallFrameCut", "mnu4K", 512, 0x61,
                                                     Fault::FrameCut, "Verification Error"},
                                           ReadFault{"SmallReplyShort", "mnu4K", 512, 0x61,
                                                     Fault::ReplyShort, "Verification Error"},
                                           ReadFault{"ThreeByteFrameCut", "mnu128k", 131072, 0x62,
                                                     Fault::FrameCut, "Hardware Not Detected"},
                                           ReadFault{"ThreeByteReplyEmpty", "mnu128k", 131072, 0x62,
                                                     Fault::ReplyEmpty, "Hardware Not Detected"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LateUnplug {
    const char* name;
    const char* item;
    std::size_t chipSize;
    int pageIndex; // -1: the panel's own page size
};

void PrintTo(const LateUnplug& c, std::ostream* os) {
    *os << c.name;
}

class LostLastAcknowledgement : public SpiMemoryFixture,
                                public ::testing::WithParamInterface<LateUnplug> {
  protected:
    // The panel with something to write (a 512-byte file for the flash, an
    // image for the others); its Write All (Program) button.
    QPushButton* openToWrite(const LateUnplug& c) {
        QWidget* panel = nullptr;
        if (std::string_view(c.item) == "mnu2M") {
            attach(emu::spiFlash(c.chipSize));
            auto* flash = openPanel<serevo::TfrmLargeFlash>(c.item);
            if (!flash) return nullptr;
            const QString path = dir.filePath("program.bin");
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return nullptr;
            const auto bytes = pattern(512, 7);
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            file.close();
            if (!flash->openDataFile(path)) return nullptr;
            panel = flash;
        } else {
            attach(emu::spiEeprom(c.chipSize, 256));
            auto* memory = openPanel<TSpiMemoryPanel>(c.item);
            if (!memory) return nullptr;
            setImage(memory, pattern(c.chipSize, 5));
            panel = memory;
        }
        auto* pageSize = panel->findChild<QComboBox*>("cmbPageSize");
        if (!pageSize) return nullptr;
        if (c.pageIndex >= 0) pageSize->setCurrentIndex(c.pageIndex);
        return panel->findChild<QPushButton*>("btnWrite");
    }
    QTemporaryDir dir;
};

// The adapter takes the last page of Write All and goes before it answers:
// the write is not known to be done, so no success is shown. Twice, with a
// replug between, and a whole Write All afterwards.
TEST_P(LostLastAcknowledgement, EndsWriteAllAsAFailedTransfer) {
    const LateUnplug& c = GetParam();
    QPushButton* write = openToWrite(c);
    ASSERT_NE(write, nullptr);

    // A whole Write All first, for the frames it takes.
    adapter->clearLog();
    click(write);
    ASSERT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    const std::size_t frames = adapter->frames().size();
    const std::size_t pages = framesOf(0x63).size();
    ASSERT_GE(pages, 2u);
    ASSERT_EQ(lastFrame(*adapter)[1], 0x63);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        adapter->clearLog();
        responder.clear();
        adapter->detachAfterNextFrame();
        adapter->delayFaults(static_cast<uint32_t>(frames - 1));
        click(write);
        EXPECT_EQ(framesOf(0x63).size(), pages) << "the last page went out";
        EXPECT_FALSE(adapter->present());
        EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
        EXPECT_EQ(responder.messageTexts().size(), 1) << "the lost read's message only";
        EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);
        settle();
        EXPECT_EQ(itemText(serevo::TfrmMain::sbHardware), status("clRed", "Hardware Not Detected"));
        emu::plug(adapter);
        settle();
    }

    adapter->clearLog();
    responder.clear();
    click(write);
    EXPECT_EQ(framesOf(0x63).size(), pages);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// A page's acknowledgement that comes empty is no acknowledgement: Write All
// ends at that page, in the middle or at the last, with the failed transfer
// shown. Twice at each; then one byte of it, and two, are answers.
TEST_P(LostLastAcknowledgement, ACutAcknowledgementEndsWriteAllThere) {
    const LateUnplug& c = GetParam();
    QPushButton* write = openToWrite(c);
    ASSERT_NE(write, nullptr);
    adapter->clearLog();
    click(write);
    ASSERT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    const std::size_t pages = framesOf(0x63).size();
    ASSERT_EQ(adapter->frames().size(), pages) << "Write All sends pages only";
    ASSERT_GE(pages, 2u);

    for (const std::size_t page : {pages / 2, pages - 1}) {
        for (const uint32_t cut : {0u}) {
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE("page " + std::to_string(page) + " of " + std::to_string(pages) +
                             ", acknowledgement cut to " + std::to_string(cut) +
                             (round ? ", again" : ""));
                adapter->clearLog();
                responder.clear();
                adapter->cutNextReplyTo(0x63, cut);
                adapter->delayFaults(static_cast<uint32_t>(page));
                click(write);
                EXPECT_EQ(framesOf(0x63).size(), page + 1) << "no page after the cut one";
                EXPECT_EQ(shown(), status("clRed", "Hardware Not Detected"));
                EXPECT_TRUE(responder.messageTexts().isEmpty());
                EXPECT_EQ(window->pnlStatusBar->itemWidth(serevo::TfrmMain::sbProgress), 0);
                adapter->clearFaults();
            }
        }
    }

    for (const auto shape :
         {emu::Adapter::AnswerShape::Least, emu::Adapter::AnswerShape::Longest}) {
        adapter->setAnswerShape(shape);
        adapter->clearLog();
        click(write);
        EXPECT_EQ(framesOf(0x63).size(), pages);
        EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, LostLastAcknowledgement,
                         ::testing::Values(LateUnplug{"TwoByteEeprom", "mnu8K", 1024, -1},
                                           LateUnplug{"ThreeByteEeprom", "mnu128k", 131072, 4},
                                           LateUnplug{"SmallEeprom", "mnu4K", 512, -1},
                                           LateUnplug{"FlashProgram", "mnu2M", 2 * 1024 * 1024, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EraseFault {
    const char* name;
    const char* item;
    bool unplug; // the adapter goes after the write enable, else its reply is lost
};

void PrintTo(const EraseFault& c, std::ostream* os) {
    *os << c.name;
}

class UnansweredWriteEnable : public SpiMemoryFixture,
                              public ::testing::WithParamInterface<EraseFault> {};

// Bulk erase sends the erase only after the write enable was answered: one
// message for the failure, and the same click erases once all is well.
TEST_P(UnansweredWriteEnable, StopsBulkErase) {
    const EraseFault& c = GetParam();
    attach(std::string_view(c.item) == "mnu2M" ? emu::spiFlash(2 * 1024 * 1024)
                                               : emu::spiEeprom(131072, 256));
    QWidget* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    auto* erase = panel->findChild<QPushButton*>("btnWriteBE");
    ASSERT_NE(erase, nullptr);
    const Bytes writeEnable{0x01, 0x60, 0x00, 0x01, 0x06};
    if (c.unplug)
        adapter->detachAfterNextFrame();
    else
        adapter->dropNextReply();
    click(erase);
    EXPECT_EQ(adapter->frames(), std::vector<Bytes>{writeEnable});
    EXPECT_EQ(responder.messageTexts().size(), 1);
    if (c.unplug) {
        settle();
        emu::plug(adapter);
        settle();
    }

    adapter->clearLog();
    responder.clear();
    click(erase);
    EXPECT_EQ(adapter->frames(), (std::vector<Bytes>{writeEnable, {0x01, 0x60, 0x00, 0x01, 0xC7}}));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Panels, UnansweredWriteEnable,
                         ::testing::Values(EraseFault{"ThreeByteReplyLost", "mnu128k", false},
                                           EraseFault{"ThreeByteUnplugged", "mnu128k", true},
                                           EraseFault{"FlashReplyLost", "mnu2M", false},
                                           EraseFault{"FlashUnplugged", "mnu2M", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SmallSize {
    const char* item;
    std::size_t size;
    std::size_t page; // selected by the menu item
    Bytes blockRead;
};

void PrintTo(const SmallSize& c, std::ostream* os) {
    *os << c.item;
}

class SmallSizes : public SpiMemoryFixture, public ::testing::WithParamInterface<SmallSize> {};

// One block of the whole chip, one frame a page: written, read back into a
// fresh panel and verified.
TEST_P(SmallSizes, WriteReadAndVerifyInTheirBlocks) {
    const SmallSize& c = GetParam();
    const auto chip = attach(emu::spiEeprom(c.size, 16));
    auto* panel = openPanel<serevo::TfrmSmallEE>(c.item);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cmbPageSize->currentText().toUInt(), c.page);
    const auto bytes = pattern(c.size, static_cast<unsigned>(c.size) + 11);
    setImage(panel, bytes);
    click(panel->btnWrite);
    const auto pages = framesOf(0x63);
    ASSERT_EQ(pages.size(), c.size / c.page);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t a = p * c.page;
        EXPECT_EQ(pages[p], concat({0x01, 0x63, 0x00, static_cast<uint8_t>(c.page + 2), 0x06, 0x02,
                                    static_cast<uint8_t>(a)},
                                   Bytes(bytes.begin() + a, bytes.begin() + a + c.page)))
            << p;
    }
    EXPECT_EQ(waits, std::vector<uint32_t>(pages.size(), 10));
    EXPECT_EQ(barAtWaits.back(), 100);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    EXPECT_EQ(bytesOf(*chip), bytes);
    EXPECT_EQ(chip->busyRefusals(), 0);

    auto* fresh = openPanel<serevo::TfrmSmallEE>(c.item);
    ASSERT_NE(fresh, nullptr);
    click(fresh->btnRead);
    EXPECT_EQ(adapter->frames(), std::vector<Bytes>{c.blockRead});
    EXPECT_EQ(imageOf(fresh), bytes);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));

    adapter->clearLog();
    click(fresh->btnVerify);
    EXPECT_EQ(adapter->frames(), std::vector<Bytes>{c.blockRead});
    EXPECT_EQ(shown(), status("clGreen", "Verification Successful"));

    // One byte changed on the chip is found at its address.
    chip->set(c.size - 1, static_cast<uint8_t>(bytes[c.size - 1] ^ 0x10));
    click(fresh->btnVerify);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(responder.messageTexts().front().startsWith(
        QStringLiteral("Device failed Verify at Address 0x") +
        QString::number(c.size - 1, 16).toUpper().rightJustified(2, '0') + "\r"))
        << responder.messageTexts().front().toStdString();
    EXPECT_EQ(shown(), status("clRed", "Verification Error"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallSizes,
    ::testing::Values(SmallSize{"mnu16B", 16, 8, {0x01, 0x61, 0x00, 0x12, 0x03, 0x00}},
                      SmallSize{"mnu1K", 128, 16, {0x01, 0x61, 0x00, 0x82, 0x03, 0x00}},
                      SmallSize{"mnu2K", 256, 8, {0x01, 0x61, 0x01, 0x02, 0x03, 0x00}}),
    [](const auto& info) { return std::string(info.param.item); });

} // namespace
