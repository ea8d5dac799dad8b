#pragma once
// The panel of the 8-bit agile-I/O expanders (PCAL6408A, PCAL9538,
// PCAL9554): one row per register, the port registers and the agile ones
// from 0x40, the drive strengths as selectors.

#include "i2c/panels/io/agile_panel.h"

#include <array>
#include <cstdint>

extern uint8_t PCAL9538AAddress;
extern std::array<uint8_t, 2> PCAL9538AReceiveBuffer;

class TfrmPCAL9538A : public TAgilePanel {
    Q_OBJECT
  public:
    explicit TfrmPCAL9538A(QWidget* parent = nullptr);

    QCheckBox* chbAuto = nullptr;

  public slots:
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }

  protected:
    void readClick(RegisterRow& row) override;
    void writeClick(RegisterRow& row) override;
    void editChange(RegisterRow& row) override;
    void selectorChanged(const SelectorSet& set, uint32_t value) override;
};

extern TfrmPCAL9538A* frmPCAL9538A;
