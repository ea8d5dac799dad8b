#pragma once
// The panel of the PCAL6524 24-bit agile-I/O expander: registers in triples
// (one per port) read and written with the auto-increment flag, the drive
// strengths and interrupt edges as blocks of six with one selector per pin,
// six pages, a help topic per group, the Device ID and the general-call
// software reset.

#include "i2c/panels/io/agile_panel.h"

#include <array>
#include <cstdint>
#include <optional>

class DeviceIdGroup;
class SoftwareResetGroup;

extern uint8_t PCAL6524Address;
extern std::array<uint8_t, 7> PCAL6524ReceiveBuffer;
// What each register's edit shows, by register number.
extern std::array<uint8_t, 0x77> PCAL6524Registers;

class TfrmPCAL6524 : public TAgilePanel {
    Q_OBJECT
  public:
    explicit TfrmPCAL6524(QWidget* parent = nullptr);

    QCheckBox* chbAutoWrite = nullptr;
    DeviceIdGroup* grbDeviceID = nullptr;
    SoftwareResetGroup* grbSoftwareReset = nullptr;

    // The triple from RegNumber in one read into its three edits (whose
    // change handling runs); from its edits in one write.
    uint8_t Read3Reg(uint8_t RegNumber);
    std::optional<uint8_t> Write3Reg(uint8_t RegNumber);
    // The blocks: six drive strengths, six interrupt edges, the debounce
    // enables, and the single registers.
    std::optional<uint8_t> WriteReg40() { return writeBlock(0x40, 6); }
    std::optional<uint8_t> WriteReg60() { return writeBlock(0x60, 6); }
    std::optional<uint8_t> WriteReg74() { return writeBlock(0x74, 2); }
    std::optional<uint8_t> WriteReg5C() { return writeSingle(0x5C); }
    std::optional<uint8_t> WriteReg76() { return writeSingle(0x76); }

  public slots:
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }
    void btnReadDeviceIDClick();
    void btnResetClick();

  protected:
    void groupRead(int tag) override;
    void groupWrite(int tag) override;
    void readAllClick() override;
    void writeAllClick() override;
    void editChange(RegisterRow& row) override;
    void selectorChanged(const SelectorSet& set, uint32_t value) override;

  private:
    uint8_t readBlock(uint8_t first, int count);
    uint8_t readSingle(uint8_t reg);
    std::optional<uint8_t> writeBlock(uint8_t first, int count);
    std::optional<uint8_t> writeSingle(uint8_t reg);
    // The chip returns interrupt-clear bits to 0 once written.
    void clearWritten(uint8_t first, int count);
};

extern TfrmPCAL6524* frmPCAL6524;
