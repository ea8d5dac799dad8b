/*
 * Test fixture that opens the SPI program's window with its memory menu bound and an emulated
 * adapter, then installs a delay hook. Each wait that passes through the hook is logged together
 * with the progress bar's position, and then moves the SPI bus on by the wait times 1,000,000. The
 * helpers open menu panels, attach chips, copy images, build byte patterns and filter logged
 * frames.
 */
#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_image.h"
#include "common/memory/memory_panel.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/memory_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

void SpiMemoryFixture::SetUp() {
    SerevoFixture::SetUp();
    adapter = openWithAdapter();
    serevo::bindMemoryMenu(*window);
    // The hook records before it advances the bus, so barAtWaits holds the bar as it stood when
    // each wait began.
    delay = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
        waits.push_back(ms);
        barAtWaits.push_back(window->pnlStatusBar->progressPosition());
        adapter->withSpiBus([ms](emu::SpiBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
    });
}

void SpiMemoryFixture::TearDown() {
    // The hook captures this and uses window and adapter, so it is dropped before the windows
    // close.
    delay.reset();
    if (window) window->mdiArea->closeAllSubWindows();
    flushDeletes();
    SerevoFixture::TearDown();
}

QWidget* SpiMemoryFixture::open(const char* item) {
    QAction* action = ui::menuAction(window->mnuDeviceMenu, QLatin1String(item));
    if (!action || !action->isEnabled()) return nullptr;
    action->trigger();
    // QList::value returns null for index -1, so an empty sub-window list gives nullptr; otherwise
    // the newest sub-window is taken.
    QMdiSubWindow* sub =
        window->mdiArea->subWindowList().value(window->mdiArea->subWindowList().size() - 1);
    // This leaves only the frames sent after the panel opened in the log that tests count.
    adapter->clearLog();
    return sub ? sub->widget() : nullptr;
}

void SpiMemoryFixture::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

std::shared_ptr<emu::SpiMemorySlave> SpiMemoryFixture::attach(emu::SpiMemoryLayout layout) {
    auto chip = emu::makeSpiMemory(std::move(layout));
    adapter->attachSpiSlave(chip);
    return chip;
}

void SpiMemoryFixture::elapseMs(uint32_t ms) {
    adapter->withSpiBus([ms](emu::SpiBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
}

void SpiMemoryFixture::setImage(MemoryPanel* panel, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> copy = bytes;
    panel->image()->replace(std::move(copy));
}

std::vector<uint8_t> SpiMemoryFixture::imageOf(MemoryPanel* panel) {
    const auto bytes = panel->committedImage();
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> SpiMemoryFixture::bytesOf(const emu::SpiMemorySlave& chip) {
    std::vector<uint8_t> b(chip.size());
    for (std::size_t a = 0; a < b.size(); ++a)
        b[a] = chip.at(a);
    return b;
}

std::vector<uint8_t> SpiMemoryFixture::pattern(std::size_t size, unsigned seed) {
    std::vector<uint8_t> b(size);
    // The multiply scrambles the seed, and each byte takes bits 16 to 23 of one linear
    // congruential step, so the same size and seed always give the same bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<uint8_t>(x >> 16);
        if (v == 0xFF) v = 0x5A; // no byte equals a blank cell
    }
    return b;
}

std::vector<Bytes> SpiMemoryFixture::framesOf(uint8_t command) const {
    std::vector<Bytes> out;
    for (const auto& f : adapter->frames())
        if (f.size() > 1 && f[1] == command) out.push_back(f);
    return out;
}
