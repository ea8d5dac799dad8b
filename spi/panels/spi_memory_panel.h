#pragma once
// The frame of the SPI EEPROM panels with a memory grid: the memory panel base
// with the page size, the write time and the instruction-set block, the
// presets of the Device menu and the page writes they share. The panels add
// their block reads and byte transfers.

#include "common/memory/memory_panel.h"
#include "spi/panels/instruction_set.h"

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QSpinBox;
class TransferProgress;

namespace serevo {

inline const QString kVerifyingText =
    QStringLiteral("<P align=\"center\"><BODY bgcolor=\"clYellow\"><FONT color=\"clBlack\"> "
                   "Verifying...please wait</FONT>");

// The blank line some panels leave in sbMessage after Close All.
inline const QString kBlankMessage = QStringLiteral(
    "<P align=\"center\"><BODY bgcolor=\"clBtnFace\"><FONT color=\"clBlack\"> </FONT>");

// What a Device-menu item sets on its new panel; null texts stay as created.
struct SpiPanelSetup {
    int size = 1024;
    const char* caption = "";
    int pageIndex = -1; // entry of cmbPageSize, -1: as created
    int fillLength = 3;
    const char* fillFrom = nullptr;
    const char* fillTo = nullptr;
    int copyLength = 3;
    int copyEndLength = 3;
    const char* copyStart = nullptr;
    const char* copyEnd = nullptr;
    const char* targetStart = nullptr;
    const char* wordAddress = nullptr;
};

// The style the SPI panels share: no slave address, no changed mark, hex
// files by default, progress width 220, "Expected value" in Verify's report.
MemoryPanelStyle spiPanelStyle();

// What one panel class is.
struct SpiPanelKind {
    MemoryPanelStyle style;
    std::vector<const char*> pageSizes;
    int cycleTime = 5; // ms at creation
    InstructionSetTexts instructionTexts;
};

class TSpiMemoryPanel : public MemoryPanel {
    Q_OBJECT
  public:
    TSpiMemoryPanel(const SpiPanelKind& kind, const SpiPanelSetup& setup);

    QComboBox* cmbPageSize = nullptr;
    QSpinBox* spnCycleTime = nullptr;
    InstructionSet* instructions = nullptr;

    memfile::MemSettings memSettings() const override;
    // Takes the write time and, only when the list holds it, the page size.
    void applyMemSettings(const memfile::MemSettings& settings) override;

  protected:
    // What Write All needs; nullopt after the error box for a bad opcode.
    struct WriteSettings {
        uint8_t wren = 0x06;
        uint8_t write = 0x02;
        std::size_t page = 8;
        uint32_t timeMs = 0;
    };
    std::optional<WriteSettings> writeSettings();
    // The read opcode; nullopt after the error box.
    std::optional<uint8_t> readOpcode();
    // Write All of the two- and three-byte-address panels: every page of the
    // image in its own frame, the write time after each. 74, or 255 when a
    // frame did not go out whole (no further page is sent).
    uint8_t writePages(const WriteSettings& settings, std::size_t addressBytes,
                       TransferProgress& bar);
    // The last step of a subclass's constructor: into the main window.
    void showAsChild(bool maximized = false);

  private:
    void applySetup(const SpiPanelSetup& setup);
};

} // namespace serevo
