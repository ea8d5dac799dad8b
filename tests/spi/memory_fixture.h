#pragma once
// The SPI program's main window with its memory items bound, an adapter with
// an SPI memory on its bus, and the panels' write-time waits moving the bus's
// virtual time.

#include "platform/ui/delay.h"
#include "tests/emulator/chips/spi_memories.h"
#include "tests/spi/serevo_fixture.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class MemoryPanel;

class SpiMemoryFixture : public SerevoFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks a Device-menu item and returns the panel it opened.
    QWidget* open(const char* item);
    template <class T> T* openPanel(const char* item) { return qobject_cast<T*>(open(item)); }
    static void click(QWidget* button);

    std::shared_ptr<emu::SpiMemorySlave> attach(emu::SpiMemoryLayout layout);
    // Lets virtual time pass on the bus (the user taking a while).
    void elapseMs(uint32_t ms);
    static void setImage(MemoryPanel* panel, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> imageOf(MemoryPanel* panel);
    static std::vector<uint8_t> bytesOf(const emu::SpiMemorySlave& chip);
    static std::vector<uint8_t> pattern(std::size_t size, unsigned seed = 1);
    // Frames of one command byte in the log.
    std::vector<Bytes> framesOf(uint8_t command) const;
    QString shown() const { return itemText(serevo::TfrmMain::sbMessage); }
    static QString status(const char* colour, const char* text) { return statusText(colour, text); }

    std::shared_ptr<emu::Adapter> adapter;
    std::vector<uint32_t> waits; // every write-time wait, in ms
    std::vector<int> barAtWaits; // the progress bar's position at each wait
    std::unique_ptr<ui::DelayScope> delay;
};
