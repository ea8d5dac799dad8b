#pragma once
// What a memory panel needs of its program's main window. Both programs' main
// windows implement it; tests use a small stand-in.

#include <cstdint>

class QMdiArea;
namespace ui {
class StatusBar;
}

class MemoryHost {
  public:
    // Items of the main window's status bar.
    static constexpr int sbMessage = 0;
    static constexpr int sbProgress = 1;

    virtual ui::StatusBar* memoryStatusBar() = 0;
    // The program's status text for an adapter status, in sbMessage.
    virtual void memoryErrorMessage(uint8_t status) = 0;
    // Clears sbMessage.
    virtual void memoryResetWarning() = 0;
    virtual void memoryEnableMenus() = 0;
    virtual void memoryDisableMenus() = 0;
    virtual QMdiArea* memoryMdiArea() = 0;
    // Ends the program.
    virtual void memoryExit() = 0;

  protected:
    ~MemoryHost() = default;
};

// A program's main window as a memory host: its status bar and MDI area, and
// its own ErrorMessage, ResetWarning, EnableMenus, DisableMenus and close.
template <class Window> class MainWindowMemoryHost : public MemoryHost {
  public:
    ui::StatusBar* memoryStatusBar() override { return window()->pnlStatusBar; }
    void memoryErrorMessage(uint8_t status) override { window()->ErrorMessage(status); }
    void memoryResetWarning() override { window()->ResetWarning(); }
    void memoryEnableMenus() override { window()->EnableMenus(); }
    void memoryDisableMenus() override { window()->DisableMenus(); }
    QMdiArea* memoryMdiArea() override { return window()->mdiArea; }
    void memoryExit() override { window()->close(); }

  protected:
    ~MainWindowMemoryHost() = default;

  private:
    Window* window() { return static_cast<Window*>(this); }
};
