#pragma once
// The frame of the four I2C memory panels: the memory panel base plus the
// adapter transfers (Read All, Write All, Read Byte, Write Byte, Verify) and
// the chip settings. The panels differ only in the tables below: one or two
// sub-address bytes, EEPROM (page writes with a write-time wait) or RAM / FRAM
// (block writes without waiting), and a few texts.

#include "common/memory/memory_panel.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

// What one panel class is.
struct MemoryChipKind {
    bool twoByte = true; // two sub-address bytes, 256-byte blocks
    bool eeprom = true;  // page writes and write time; else RAM / FRAM
    MemoryPanelStyle style;
    QString readingText;       // shown while Read All runs ("" for none)
    bool readProgress = false; // Read All moves the progress bar
    QString verifyingText;
    int pageSizeIndex = 1; // entry of cmbPageSize at creation
    int addressIndex = 0;  // entry of cmbAddress at creation
};

// What a Device-menu handler sets on a new panel.
struct MemoryPanelSetup {
    int size = 16;
    const char* caption = "";
    const char* fillFrom = nullptr; // null: the form's text
    const char* fillTo = "";
    const char* copyStart = "";
    const char* copyEnd = "";
    const char* targetStart = "";
    int editLength = 1;
    int copyEndLength = 1;
    std::vector<const char*> addresses; // empty: the form's list
    bool wordAddress0000 = false;
    bool showSplit = false;
};

class TMemoryChipPanel : public MemoryPanel {
    Q_OBJECT
  public:
    TMemoryChipPanel(const MemoryChipKind& kind, const MemoryPanelSetup& setup);

    const MemoryChipKind& kind() const { return kind_; }

    // EEPROM panels only (null otherwise); chbSplit in the two-byte EEPROM panel.
    QComboBox* cmbPageSize = nullptr;
    QSpinBox* spnWriteCycle = nullptr;
    QCheckBox* chbSplit = nullptr;

    memfile::MemSettings memSettings() const override;
    void applyMemSettings(const memfile::MemSettings& settings) override;

  public slots:
    void btnReadOneClick() override;
    void btnReadClick() override;
    void btnWriteOneClick() override;
    void btnWriteClick() override;
    void btnVerifyClick() override;
    void chbSplitClick();

  protected:
    // The last step of a subclass's constructor: into the main window.
    void showAsChild();

  private:
    // One block of the block reads: its frame and where its bytes go.
    struct Block {
        std::vector<uint8_t> frame;
        std::size_t start = 0;
        std::size_t length = 0;
    };
    // One frame of Write All.
    struct WriteUnit {
        uint8_t slave = 0;
        std::size_t start = 0; // image address of the first byte
        uint32_t address = 0;  // sub-address sent
        std::size_t length = 0;
    };

    void applySetup(const MemoryPanelSetup& setup);
    bool split() const;
    // The slave address of the address box in write form; null (after the
    // error box) when the box does not hold a hex number.
    std::optional<uint8_t> slaveAddress();
    std::vector<Block> blocks(uint8_t slave) const;
    std::vector<WriteUnit> writeUnits(uint8_t slave, std::size_t page) const;
    // Sends one Write All frame; false when it did not go out whole.
    bool sendWrite(const WriteUnit& unit, std::span<const uint8_t> image);
    // The slave and sub-address of a byte address.
    std::pair<uint8_t, uint32_t> byteTarget(uint8_t slave, uint32_t address) const;
    // Reads a reply of `wanted` bytes; the status, 255 when nothing came or a
    // success came short.
    // Moves the progress bar when the percentage changed.
    void moveBar(int& shown, std::size_t percent);
    static uint8_t readReply(std::vector<uint8_t>& reply, std::size_t wanted);
    uint8_t readAll(uint8_t slave);
    uint8_t writeAll(uint8_t slave);
    uint8_t verify(uint8_t slave);

    const MemoryChipKind kind_;
    QStringList fullList_;
};
