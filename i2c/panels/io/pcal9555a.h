#pragma once
// The panel of the 16-bit agile-I/O expanders (PCAL6416A, PCAL9535A,
// PCAL9555A, PCAL9539A): the port registers and the agile registers from
// 0x40, each pair read and written in one transfer, the drive strengths as
// selectors, a help topic per group.

#include "i2c/panels/io/agile_panel.h"

#include <array>
#include <cstdint>
#include <optional>

extern uint8_t PCAL9555AAddress;
extern std::array<uint8_t, 3> PCAL9555AReceiveBuffer;

class TfrmPCAL9555A : public TAgilePanel {
    Q_OBJECT
  public:
    explicit TfrmPCAL9555A(QWidget* parent = nullptr);

    QCheckBox* chbAutoWrite = nullptr;

    // The pair from subaddress in one write (the status read and shown; a
    // failure switches Auto Write off), and in one read into the unit buffer.
    uint8_t WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1);
    uint8_t ReadWord(uint8_t subaddress);

    // The groups' reads: the status of the last read.
    uint8_t ReadRegister0() { return readPair(0x00); }
    uint8_t ReadRegister2() { return readPair(0x02); }
    uint8_t ReadRegister4() { return readPair(0x04); }
    uint8_t ReadRegister6() { return readPair(0x06); }
    uint8_t ReadRegister40();
    uint8_t ReadRegister44() { return readPair(0x44); }
    uint8_t ReadRegister46() { return readPair(0x46); }
    uint8_t ReadRegister48() { return readPair(0x48); }
    uint8_t ReadRegister4A() { return readPair(0x4A); }
    uint8_t ReadRegister4C() { return readPair(0x4C); }
    uint8_t ReadRegister4F();

  public slots:
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }

  protected:
    void groupRead(int tag) override;
    void groupWrite(int tag) override;
    void readAllClick() override;
    void writeAllClick() override;
    void editChange(RegisterRow& row) override;
    void selectorChanged(const SelectorSet& set, uint32_t value) override;

  private:
    uint8_t readPair(uint8_t first);
    // A write step: its status, or none when an edit held no number.
    std::optional<uint8_t> writePair(uint8_t first);
    std::optional<uint8_t> writeDrive(uint8_t first);
    std::optional<uint8_t> writeRegister4F();
};

extern TfrmPCAL9555A* frmPCAL9555A;
