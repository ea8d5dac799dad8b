#pragma once
// The main window on the emulated bench with memory chips on the bus: opens
// memory panels from the Device menu, clicks their buttons, and lets the
// panels' write-time waits move the bus's virtual time.

#include "platform/ui/delay.h"
#include "tests/emulator/chips/i2c_memories.h"
#include "tests/support/link_fixture.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"
#include "platform/ui/status_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

class MemoryFixture : public LinkFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks a Device-menu item and returns the panel it opened.
    TMemoryChipPanel* open(const char* item);
    static void click(QWidget* button);
    // Picks an entry of a list as a user would (keyboard).
    static void pick(QComboBox* list, int index);
    static void flushDeletes();

    // A chip on the bus, its blocks from base8 on in steps of step8.
    std::shared_ptr<emu::MemoryChip> attach(const emu::MemoryChipSpec& spec, uint8_t base8 = 0xA0,
                                            uint8_t step8 = 2);
    // Lets virtual time pass on the bus (the user taking a while).
    void elapseMs(uint32_t ms);

    // The panel's image replaced as a file load would; a byte pattern of a seed.
    static void setImage(TMemoryChipPanel* panel, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> pattern(std::size_t size, unsigned seed = 1);
    static std::vector<uint8_t> imageOf(TMemoryChipPanel* panel);
    static std::vector<uint8_t> bytesOf(const emu::MemoryChip& chip);

    QString statusText(uint8_t status) const;
    QString shownStatus() const { return itemText(0); }
    std::vector<std::vector<uint8_t>> frames() const { return adapter->frames(); }

    std::shared_ptr<emu::Adapter> adapter;
    std::vector<uint32_t> waits; // every write-time wait, in ms
    std::unique_ptr<ui::DelayScope> delay;
};
