// Write All, Read All and Verify of every panel class against the chip models,
// with the frames on the wire; the byte operations; the status bar meanwhile.
#include "tests/panels_memory/memory_fixture.h"

#include "common/memory/memory_image.h"
#include "platform/ui/status_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <QTest>

#include <functional>

namespace {

// Passes everything to a chip's block and lets the test look at the program
// each time the block is addressed.
class Probe : public emu::I2cSlave {
  public:
    // Keeps a share of the wrapped block and the callback; the block stays reachable through the
    // chip as well, so the test can still read the chip's bytes afterwards.
    Probe(std::shared_ptr<emu::I2cSlave> inner, std::function<void()> onStart)
        : inner_(std::move(inner)), onStart_(std::move(onStart)) {}
    // The callback runs before the START is passed on, so it sees the panel and status bar as they
    // are when this block is addressed, once for each START, a repeated START included.
    emu::Ack start(bool read) override {
        onStart_();
        return inner_->start(read);
    }
    // The other bus events go straight to the wrapped block, so wrapping it changes no byte on the
    // wire.
    emu::Ack write(uint8_t byte) override { return inner_->write(byte); }
    uint8_t read(bool masterAcks) override { return inner_->read(masterAcks); }
    void stop() override { inner_->stop(); }
    void elapse(uint64_t ns) override { inner_->elapse(ns); }

  private:
    std::shared_ptr<emu::I2cSlave> inner_;
    std::function<void()> onStart_;
};

// Which emulated chip chipFor builds for a row; Split is the one whose upper half the frames
// address at 0xA8 instead of 0xA0.
enum class Chip { SmallEE, SmallRAM, LargeEE, Split, LargeRAM };

// One row per panel class and size, with the frame shapes Write All and Read All must produce.
// Example, mnu4Kx8: 4096 bytes in 256 frames gives 16 data bytes per frame, and 23 = 7 header
// bytes + 16.
struct RoundTrip {
    const char* item;
    Chip chip;
    int size;
    int page;        // panel page size (EEPROM panels)
    int writeFrames; // Write All frames
    int frameLength; // bytes of each
    uint8_t packets; // its packet count
    int readFrames;  // Read All and Verify frames each
    int readLength;  // bytes of each block read frame
};

// mnu64Kx8 appears twice, once with Split; the naming lambda below adds "_split" so the two test
// names differ.
const RoundTrip kTrips[] = {
    {"mnu16Byte", Chip::SmallEE, 16, 8, 2, 15, 1, 1, 10},
    {"mnu1K", Chip::SmallEE, 128, 8, 16, 15, 1, 1, 10},
    {"mnu4K", Chip::SmallEE, 512, 16, 32, 23, 1, 2, 10},
    {"mnu16K", Chip::SmallEE, 2048, 8, 256, 15, 1, 8, 10},
    {"mnuRAM_128_bit", Chip::SmallRAM, 16, 0, 1, 23, 1, 1, 10},
    {"mnuRAM_2K_bit", Chip::SmallRAM, 256, 0, 1, 263, 5, 1, 10},
    {"mnuRAM_8K_bit", Chip::SmallRAM, 1024, 0, 4, 263, 5, 4, 10},
    {"mnu4Kx8", Chip::LargeEE, 4096, 16, 256, 23, 1, 16, 10},
    {"mnu8Kx8", Chip::LargeEE, 8192, 32, 256, 39, 1, 32, 10},
    {"mnu32Kx8", Chip::LargeEE, 32768, 64, 512, 71, 2, 128, 10},
    {"mnu64Kx8", Chip::LargeEE, 65536, 64, 1024, 71, 2, 256, 10},
    {"mnu64Kx8", Chip::Split, 65536, 64, 1024, 71, 2, 256, 10},
    {"mnuRAM_32K_bit", Chip::LargeRAM, 4096, 0, 16, 263, 5, 16, 10},
    {"mnuRAM_512K_bit", Chip::LargeRAM, 65536, 0, 256, 263, 5, 256, 10},
};

class MemoryRoundTrip : public MemoryFixture, public ::testing::WithParamInterface<RoundTrip> {
  protected:
    // Attaches the row's chip model to the adapter's bus and returns it, so the test can compare
    // its bytes with the image afterwards.
    std::shared_ptr<emu::MemoryChip> chipFor(const RoundTrip& t) {
        switch (t.chip) {
        case Chip::SmallEE:
            return attach(emu::smallEeprom(t.size));
        case Chip::SmallRAM:
            return attach(emu::smallRam(t.size));
        case Chip::LargeEE:
            return attach(emu::largeEeprom(t.size));
        case Chip::Split:
            return attach(emu::splitEeprom(), 0xA0, 8);
        case Chip::LargeRAM:
            return attach(emu::largeRam(t.size));
        }
        // Reached only for a Chip value that the switch does not list.
        return nullptr;
    }
};

TEST_P(MemoryRoundTrip, WriteAllReadAllVerifyGiveTheImageBack) {
    const RoundTrip& t = GetParam();
    auto chip = chipFor(t);
    const std::vector<uint8_t> image = pattern(t.size, t.size + t.page);

    TMemoryChipPanel* writer = open(t.item);
    ASSERT_NE(writer, nullptr);
    // The split box is ticked before the address is picked, so every later frame uses the split
    // addressing.
    if (t.chip == Chip::Split) click(writer->chbSplit);
    pick(writer->cmbAddress, 0);
    // RAM rows have page 0 and no page-size box, so the pointer is checked before use.
    if (writer->cmbPageSize) writer->cmbPageSize->setCurrentText(QString::number(t.page));
    setImage(writer, image);
    click(writer->btnWrite);
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_EQ(bytesOf(*chip), image);

    // The frames on the wire.
    const auto written = frames();
    ASSERT_EQ(int(written.size()), t.writeFrames);
    // Bytes per Write All frame; for mnu32Kx8, 32768 / 512 = 64.
    const std::size_t chunk = t.size / t.writeFrames;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& f = written[i];
        ASSERT_EQ(int(f.size()), t.frameLength) << i;
        EXPECT_EQ(f[0], t.packets);
        EXPECT_EQ(f[1], 0x00);
        const std::size_t start = i * chunk;
        // The larger chips take a two-byte sub-address after the slave address, so their header is
        // one byte longer than the small chips'.
        if (t.chip == Chip::LargeEE || t.chip == Chip::Split || t.chip == Chip::LargeRAM) {
            // The count covers the two sub-address bytes and the data; a 64-byte page gives 66.
            const unsigned count = unsigned(chunk + 2);
            EXPECT_EQ(f[2] << 8 | f[3], count);
            // In the Split case the upper half goes to 0xA8 with its sub-address rebased: start
            // 0x8040 gives slave 0xA8 and sub-address 0x0040.
            const bool upper = t.chip == Chip::Split && start >= 0x8000;
            EXPECT_EQ(f[4], upper ? 0xA8 : 0xA0) << i;
            const std::size_t sub = upper ? start - 0x8000 : start;
            EXPECT_EQ(f[5] << 8 | f[6], sub) << i;
            EXPECT_TRUE(std::equal(f.begin() + 7, f.end(), image.begin() + start)) << i;
        } else {
            // Write-array frames: the count covers the sub-address and the data.
            EXPECT_EQ(f[2] << 8 | f[3], unsigned(chunk + 1));
            // Small chips carry the address bits above the low eight in the slave address: start
            // 0x1F0 gives slave 0xA0 + 2 * 1 = 0xA2 and sub-address 0xF0.
            EXPECT_EQ(f[4], 0xA0 + 2 * (start / 256)) << i;
            EXPECT_EQ(f[5], start % 256) << i;
            EXPECT_TRUE(std::equal(f.begin() + 6, f.begin() + 6 + chunk, image.begin() + start));
        }
    }
    const bool eeprom = t.chip != Chip::SmallRAM && t.chip != Chip::LargeRAM;
    // A write-time wait after every page, the last one too; none for RAM.
    EXPECT_EQ(waits, std::vector<uint32_t>(eeprom ? t.writeFrames : 0, 10));

    // The log is cleared so that frames() holds only the Read All traffic.
    adapter->clearLog();
    // A second panel is used, so the image can only have come from the chip and not from the
    // writer's buffer.
    TMemoryChipPanel* reader = open(t.item);
    if (t.chip == Chip::Split) click(reader->chbSplit);
    pick(reader->cmbAddress, 0);
    click(reader->btnRead);
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_EQ(imageOf(reader), image);
    // A freshly read image is not marked as edited.
    EXPECT_FALSE(reader->changed());
    const auto reads = frames();
    ASSERT_EQ(int(reads.size()), t.readFrames);
    // Bytes per read frame; for mnu16K, 2048 / 8 = 256.
    const std::size_t block = t.size / t.readFrames;
    for (std::size_t b = 0; b < reads.size(); ++b) {
        const auto& f = reads[b];
        ASSERT_EQ(int(f.size()), t.readLength);
        // Small-chip block reads name the write and read forms of the slave address and the block
        // length; block 1 of mnu16K uses 0xA2 and 0xA3 with length 0x0100.
        if (t.chip == Chip::SmallEE || t.chip == Chip::SmallRAM) {
            const uint8_t s = uint8_t(0xA0 + 2 * b);
            EXPECT_EQ(f, (std::vector<uint8_t>{1, 0x40, 0, 1, uint8_t(block >> 8),
                                               uint8_t(block & 0xFF), s, uint8_t(s + 1), 0, 0}));
        } else {
            // Large chips are read in 256-byte blocks chosen by the high address byte; in the
            // Split case block 130 goes to 0xA8 with high byte 2.
            const bool upper = t.chip == Chip::Split && b >= 128;
            const uint8_t s = upper ? 0xA8 : 0xA0;
            EXPECT_EQ(f, (std::vector<uint8_t>{1, 0x40, 0, 2, 1, 0, s, uint8_t(s + 1),
                                               uint8_t(upper ? b - 128 : b), 0}));
        }
    }

    adapter->clearLog();
    // Verify runs on the reader panel, whose image already matches the chip.
    click(reader->btnVerify);
    // Verify ends with a status different from Read All's, and sends exactly the Read All frames.
    EXPECT_EQ(shownStatus(), statusText(65));
    EXPECT_EQ(frames(), reads);
    // No message box may appear during the whole round trip; the joined texts show which ones did.
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join("|").toStdString();
}

// The test names are built from the menu item, which keeps them readable in the output.
INSTANTIATE_TEST_SUITE_P(Sizes, MemoryRoundTrip, ::testing::ValuesIn(kTrips), [](const auto& info) {
    return std::string(info.param.item) + (info.param.chip == Chip::Split ? "_split" : "");
});

TEST_F(MemoryFixture, EepromWriteAllShowsTheBarAndEndsWithTheMessageBack) {
    auto chip = attach(emu::largeEeprom(4096));
    TMemoryChipPanel* panel = open("mnu4Kx8");
    std::vector<int> percents;
    std::vector<std::pair<int, int>> widths;
    // The Probe replaces the plain block at 0x50, so the bar position and the two item widths are
    // recorded at each page's START.
    adapter->bus().attach(0x50, std::make_shared<Probe>(chip->block(0), [&] {
                              percents.push_back(window->pnlStatusBar->progressPosition());
                              widths.emplace_back(window->pnlStatusBar->itemWidth(0),
                                                  window->pnlStatusBar->itemWidth(1));
                          }));
    // Page size 64 splits 4096 bytes into 64 pages.
    pick(panel->cmbPageSize, 4); // 64: 64 pages
    click(panel->btnWrite);
    ASSERT_EQ(percents.size(), 64u);
    // Each page is addressed before its step is shown.
    for (std::size_t i = 0; i < percents.size(); ++i)
        EXPECT_EQ(percents[i], int(i * 100 / 64));
    // During the write, item 0 is collapsed to 0 and item 1 (the bar) takes the 250 width;
    // afterwards the widths swap back.
    EXPECT_EQ(widths.front(), (std::pair{0, 250}));
    EXPECT_EQ(window->pnlStatusBar->progressPosition(), 100);
    EXPECT_EQ(window->pnlStatusBar->itemWidth(0), 250);
    EXPECT_EQ(window->pnlStatusBar->itemWidth(1), 0);
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(MemoryFixture, EepromReadAllShowsTheWaitingTextAndNoBar) {
    auto chip = attach(emu::largeEeprom(4096));
    TMemoryChipPanel* panel = open("mnu4Kx8");
    QStringList texts;
    adapter->bus().attach(0x50, std::make_shared<Probe>(chip->block(0), [&] {
                              texts << shownStatus();
                              EXPECT_EQ(window->pnlStatusBar->itemWidth(1), 0);
                              // The grid is disabled for as long as the read runs.
                              EXPECT_FALSE(panel->stgMemory->isEnabled());
                          }));
    click(panel->btnRead);
    // 4096 / 256 = 16 blocks, with two STARTs each.
    ASSERT_EQ(texts.size(), 32); // each block: the address, then the repeated START
    EXPECT_EQ(texts.front(), "<FONT color=\"clBlack\">Reading eeprom...please wait</FONT>");
    EXPECT_EQ(shownStatus(), statusText(0));
    EXPECT_TRUE(panel->stgMemory->isEnabled());
}

// Each panel class has its own waiting text, spacing and paragraph tag included, so each is
// compared exactly.
TEST_F(MemoryFixture, VerifyTextsOfThePanels) {
    struct Case {
        const char* item;
        QString text;
    };
    const Case cases[] = {
        {"mnu4Kx8", "<P align=\"center\"><FONT color=\"clBlack\"> Verifying...please wait</FONT>"},
        {"mnuRAM_32K_bit",
         "<P align=\"center\"><FONT color=\"clBlack\">Verifying...please wait</FONT>"},
        {"mnu2K", "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>"},
        {"mnuRAM_2K_bit", "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>"},
    };
    for (const Case& c : cases) {
        // The chip below is made without attach(), so it can only be reached through the Probe
        // attached at 0x50.
        adapter->bus().detach(0x50);
        auto chip = emu::MemoryChip::make(emu::largeRam(4096));
        TMemoryChipPanel* panel = open(c.item);
        if (panel->kind().addressIndex) pick(panel->cmbAddress, 0);
        QStringList texts;
        bool gridEnabled = true;
        adapter->bus().attach(0x50, std::make_shared<Probe>(chip->block(0), [&] {
                                  texts << shownStatus();
                                  // This stays true only if the grid was enabled at no START
                                  // during the Verify.
                                  gridEnabled = gridEnabled && panel->stgMemory->isEnabled();
                              }));
        click(panel->btnVerify);
        ASSERT_FALSE(texts.isEmpty()) << c.item;
        EXPECT_EQ(texts.front(), c.text) << c.item;
        EXPECT_FALSE(gridEnabled) << c.item;
        EXPECT_TRUE(panel->stgMemory->isEnabled());
        EXPECT_EQ(shownStatus(), statusText(65)) << c.item;
    }
}

// 2048 bytes are eight 256-byte blocks; the eighth is at 0x57, and only it is probed.
TEST_F(MemoryFixture, SmallRamReadAllMovesTheBarInEighths) {
    auto chip = attach(emu::smallRam(2048));
    TMemoryChipPanel* panel = open("mnuRAM_16K_bit");
    std::vector<int> percents;
    adapter->bus().attach(0x57, std::make_shared<Probe>(chip->block(7), [&] {
                              percents.push_back(window->pnlStatusBar->progressPosition());
                          }));
    click(panel->btnRead);
    // After seven blocks of eight (the address, then the repeated START).
    EXPECT_EQ(percents, (std::vector<int>{87, 87}));
    EXPECT_EQ(window->pnlStatusBar->progressPosition(), 100);
    EXPECT_EQ(shownStatus(), statusText(0));
}

// Read All of each class: the RAM panels move the bar and show no text; the
// two-byte EEPROM panel shows its waiting text and no bar; the one-byte
// EEPROM panel neither.
TEST_F(MemoryFixture, ReadAllShowsTheBarOnlyInTheRamPanels) {
    struct Case {
        const char* item;
        bool large;
        bool bar;
        // Null means the message item must still show the text set before the click.
        const char* text; // while it reads; null: the message as it was
    };
    const Case cases[] = {
        {"mnu4Kx8", true, false, "<FONT color=\"clBlack\">Reading eeprom...please wait</FONT>"},
        {"mnuRAM_32K_bit", true, true, nullptr},
        {"mnu4K", false, false, nullptr},
        {"mnuRAM_4K_bit", false, true, nullptr},
    };
    const QString before = QStringLiteral("<FONT color=\"clBlack\">before</FONT>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // All eight slave addresses are cleared so that no chip from an earlier case answers.
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        auto chip = emu::MemoryChip::make(c.large ? emu::largeRam(4096) : emu::smallRam(512));
        chip->attach(*adapter, 0xA0, 2);
        TMemoryChipPanel* panel = open(c.item);
        pick(panel->cmbAddress, 0);
        // What the status bar shows when the last block is addressed.
        const uint8_t last = c.large ? 0x50 : 0x51;
        std::vector<std::pair<int, QString>> seen;
        adapter->bus().attach(last, std::make_shared<Probe>(chip->block(c.large ? 0 : 1), [&] {
                                  seen.emplace_back(window->pnlStatusBar->itemWidth(1),
                                                    shownStatus());
                              }));
        // A known message and a zeroed bar are set first, so the check can tell whether the panel
        // wrote over them.
        window->pnlStatusBar->setItemText(0, before);
        window->pnlStatusBar->setProgressPosition(0);
        click(panel->btnRead);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().first, c.bar ? 250 : 0);
        EXPECT_EQ(seen.back().second, c.text ? QString::fromLatin1(c.text) : before);
        EXPECT_EQ(window->pnlStatusBar->progressPosition(), c.bar ? 100 : 0);
        EXPECT_EQ(window->pnlStatusBar->itemWidth(1), 0);
        EXPECT_EQ(shownStatus(), statusText(0));
        // The panel is closed and its deletion flushed, so the next case opens a fresh one.
        panel->parentWidget()->close();
        flushDeletes();
    }
}

// Page index 2 gives 16-byte pages: 1024 / 16 = 64 frames, each with a count of 16 + 1 = 17.
TEST_F(MemoryFixture, SmallEepromWriteAllOfOneKilobyteWithPagesOf16) {
    auto chip = attach(emu::smallEeprom(1024));
    TMemoryChipPanel* panel = open("mnu8K");
    pick(panel->cmbPageSize, 2);
    std::vector<int> percents;
    // DelayScope takes the place of each wait: it records the bar at that moment and then advances
    // emulated time by the requested amount.
    ui::DelayScope probe([&](uint32_t ms) {
        percents.push_back(window->pnlStatusBar->progressPosition());
        elapseMs(ms);
    });
    click(panel->btnWrite);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 64u);
    for (const auto& f : sent)
        EXPECT_EQ(f[3], 17);
    ASSERT_EQ(percents.size(), 64u);
    // The bar is advanced before each page's wait: the first wait sees 1 * 100 / 64 = 1 and the
    // last sees 100.
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(shownStatus(), statusText(0));
}

// Page index 4 is larger than the 16-byte chip, so not one page fits.
TEST_F(MemoryFixture, SmallEepromPageLargerThanTheChipWritesNothing) {
    auto chip = attach(emu::smallEeprom(16));
    TMemoryChipPanel* panel = open("mnu16Byte");
    pick(panel->cmbPageSize, 4);
    setImage(panel, pattern(16));
    click(panel->btnWrite);
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(waits.empty());
    // Nothing written is not shown as a success.
    EXPECT_EQ(shownStatus(), statusText(128));
    // The message item keeps its full width, so the failure status stays visible.
    EXPECT_EQ(window->pnlStatusBar->itemWidth(0), 250);
}

// For each panel class: the address the user picks, the frames expected for Read One and Write
// One, and where that address lands in the chip.
struct ByteCase {
    const char* item;
    bool split;
    uint32_t address;
    std::vector<uint8_t> readFrame;
    std::vector<uint8_t> writeFrame; // with the data byte 0x5A
    std::size_t chipAddress;
};

TEST_F(MemoryFixture, ByteOperationsSendTheirFramesToTheRightSlave) {
    const ByteCase cases[] = {
        {"mnu64Kx8",
         true,
         0x9ABC,
         {1, 0x40, 0, 2, 0, 1, 0xA8, 0xA9, 0x1A, 0xBC},
         {1, 0, 0, 3, 0xA8, 0x1A, 0xBC, 0x5A},
         0x9ABC},
        // The first byte of the upper half goes to the second slave address,
        // the last of the lower half to the first.
        {"mnu64Kx8",
         true,
         0x8000,
         {1, 0x40, 0, 2, 0, 1, 0xA8, 0xA9, 0x00, 0x00},
         {1, 0, 0, 3, 0xA8, 0x00, 0x00, 0x5A},
         0x8000},
        {"mnu64Kx8",
         true,
         0x7FFF,
         {1, 0x40, 0, 2, 0, 1, 0xA0, 0xA1, 0x7F, 0xFF},
         {1, 0, 0, 3, 0xA0, 0x7F, 0xFF, 0x5A},
         0x7FFF},
        {"mnu64Kx8",
         false,
         0x9ABC,
         {1, 0x40, 0, 2, 0, 1, 0xA0, 0xA1, 0x9A, 0xBC},
         {1, 0, 0, 3, 0xA0, 0x9A, 0xBC, 0x5A},
         0x9ABC},
        {"mnuRAM_32K_bit",
         false,
         0x0123,
         {1, 0x40, 0, 2, 0, 1, 0xA0, 0xA1, 0x01, 0x23},
         {1, 0, 0, 3, 0xA0, 0x01, 0x23, 0x5A},
         0x123},
        {"mnu4K",
         false,
         0x1F3,
         {1, 0x40, 0, 1, 0, 1, 0xA2, 0xA3, 0xF3},
         {1, 0, 0, 2, 0xA2, 0xF3, 0x5A},
         0x1F3},
        {"mnuRAM_16K_bit",
         false,
         0x7FE,
         {1, 0x40, 0, 1, 0, 1, 0xAE, 0xAF, 0xFE},
         {1, 0, 0, 2, 0xAE, 0xFE, 0x5A},
         0x7FE},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.item);
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        // The chip model is chosen from the menu item's name: large panels get a 64K large RAM,
        // the rest a 2K small RAM.
        const bool large = QByteArray(c.item).contains("Kx8") || QByteArray(c.item).contains("32K");
        auto chip = c.split ? attach(emu::splitEeprom(), 0xA0, 8)
                    : large ? attach(emu::largeRam(65536))
                            : attach(emu::smallRam(2048));
        // A known byte is preset in the chip, so Read One's result can be checked in the panel
        // image.
        chip->set(c.chipAddress, 0xC3);
        TMemoryChipPanel* panel = open(c.item);
        if (c.split) click(panel->chbSplit);
        pick(panel->cmbAddress, 0);
        // The user clicks the byte's cell.
        const QModelIndex cell = panel->stgMemory->gridModel()->indexOf(c.address);
        panel->stgMemory->scrollTo(cell);
        QTest::mouseClick(panel->stgMemory->viewport(), Qt::LeftButton, {},
                          panel->stgMemory->visualRect(cell).center());
        // The click alone must set the panel's word address that the byte buttons use.
        ASSERT_EQ(panel->wordAddress(), c.address);
        adapter->clearLog();
        click(panel->btnReadOne);
        EXPECT_EQ(frames(), std::vector<std::vector<uint8_t>>{c.readFrame});
        EXPECT_EQ(panel->image()->at(c.address), 0xC3);
        EXPECT_EQ(shownStatus(), statusText(0));

        // The byte is changed in the panel's image, so Write One has 0x5A to send.
        panel->image()->set(c.address, 0x5A);
        adapter->clearLog();
        waits.clear();
        click(panel->btnWriteOne);
        EXPECT_EQ(frames(), std::vector<std::vector<uint8_t>>{c.writeFrame});
        EXPECT_EQ(chip->at(c.chipAddress), 0x5A);
        // A single-byte write, unlike Write All's pages, is followed by no wait.
        EXPECT_TRUE(waits.empty()); // no write-time wait for one byte
        EXPECT_EQ(shownStatus(), statusText(0));
        elapseMs(20);
    }
}

TEST_F(MemoryFixture, AButtonClickedWhileATransferRunsDoesNothing) {
    attach(emu::largeEeprom(4096));
    TMemoryChipPanel* panel = open("mnu4Kx8");
    pick(panel->cmbPageSize, 4);
    int clicks = 0;
    ui::DelayScope probe([&](uint32_t ms) {
        // Only at the first wait are all five buttons clicked, while the page write is still
        // running.
        if (clicks++ == 0) {
            for (QPushButton* b : {panel->btnRead, panel->btnReadOne, panel->btnWriteOne,
                                   panel->btnWrite, panel->btnVerify})
                click(b);
        }
        elapseMs(ms);
    });
    click(panel->btnWrite);
    // 4096 / 64 = 64 page frames; any frame from the extra clicks would raise the count.
    EXPECT_EQ(frames().size(), 64u); // only the pages
    EXPECT_EQ(shownStatus(), statusText(0));
}

} // namespace

// An address typed in its read form is sent in its write form, and the read
// form is that with bit 0 set, in every frame of every panel class.
TEST_F(MemoryFixture, ATypedReadAddressIsSentInItsWriteForm) {
    struct Case {
        const char* item;
        std::vector<uint8_t> readFrame;  // the first block read frame
        std::vector<uint8_t> writeStart; // the first Write All frame's first bytes
    };
    const Case cases[] = {
        {"mnu4Kx8", {1, 0x40, 0, 2, 1, 0, 0xA4, 0xA5, 0, 0}, {1, 0, 0, 18, 0xA4, 0, 0}},
        {"mnuRAM_32K_bit", {1, 0x40, 0, 2, 1, 0, 0xA4, 0xA5, 0, 0}, {5, 0, 1, 2, 0xA4, 0, 0}},
        {"mnu2K", {1, 0x40, 0, 1, 1, 0, 0xA4, 0xA5, 0, 0}, {1, 0, 0, 9, 0xA4, 0}},
        {"mnuRAM_2K_bit", {1, 0x40, 0, 1, 1, 0, 0xA4, 0xA5, 0, 0}, {5, 0, 1, 1, 0xA4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (uint8_t a = 0x50; a < 0x58; ++a)
            adapter->bus().detach(a);
        const bool large = QByteArray(c.item).contains("Kx8") || QByteArray(c.item).contains("32K");
        // The chip sits at 0xA4 so that frames sent to the typed address reach it.
        attach(large ? emu::largeRam(4096) : emu::smallRam(256), 0xA4);
        TMemoryChipPanel* panel = open(c.item);
        // The whole text is selected so that typing "A5" replaces it instead of appending.
        panel->cmbAddress->lineEdit()->selectAll();
        QTest::keyClicks(panel->cmbAddress->lineEdit(), "A5");
        ASSERT_EQ(panel->cmbAddress->currentText(), "A5");
        adapter->clearLog();
        click(panel->btnRead);
        EXPECT_EQ(shownStatus(), statusText(0));
        ASSERT_FALSE(frames().empty());
        // The read frame carries 0xA4 as the write form and 0xA5 as the read form, for both
        // address widths.
        EXPECT_EQ(frames().front(), c.readFrame);

        adapter->clearLog();
        click(panel->btnWrite);
        EXPECT_EQ(shownStatus(), statusText(0));
        ASSERT_FALSE(frames().empty());
        const auto first = frames().front();
        // Only the header is compared, because the data that follows depends on the panel's image.
        EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + c.writeStart.size()),
                  c.writeStart);
        // Closing and flushing make sure each case starts with a fresh panel.
        panel->parentWidget()->close();
        flushDeletes();
    }
}
