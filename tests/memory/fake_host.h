#pragma once
// A main window for the memory panels under test: an MDI area, the status bar
// with its message and progress items, and a record of what the panels asked.

#include "common/memory/memory_host.h"

#include <QMainWindow>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class MemoryPanel;
struct MemoryPanelStyle;

class FakeHost : public QMainWindow, public MemoryHost {
  public:
    FakeHost();

    ui::StatusBar* memoryStatusBar() override { return bar; }
    void memoryErrorMessage(uint8_t status) override;
    void memoryResetWarning() override;
    void memoryEnableMenus() override { menusEnabled = true; }
    void memoryDisableMenus() override { menusEnabled = false; }
    QMdiArea* memoryMdiArea() override { return area; }
    void memoryExit() override { ++exits; }

    // A new panel in its own MDI child, shown.
    MemoryPanel* addPanel(const MemoryPanelStyle& style);
    int childCount() const;

    ui::StatusBar* bar = nullptr;
    QMdiArea* area = nullptr;
    std::vector<uint8_t> statuses; // every memoryErrorMessage
    int resets = 0;
    bool menusEnabled = true;
    int exits = 0;
};

// Styles of the four I2C panel kinds, by size.
MemoryPanelStyle twoByteStyle(int size);
MemoryPanelStyle oneByteStyle(int size);
