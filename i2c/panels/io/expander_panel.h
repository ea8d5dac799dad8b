#pragma once
// The 8-bit expander panels' common part: the four rows (input, output,
// polarity, configuration) under their own names, the buttons' handlers, and
// the input row's update.

#include "register_panel.h"

#include <QCheckBox>

#include <cstdint>

class TExpanderPanel : public TRegisterPanel {
    Q_OBJECT
  public:
    TExpanderPanel(const RegisterPanelDef& def, QWidget* parent);

    widgets::HexEdit* edtRead = nullptr;
    widgets::HexEdit* edtOutput = nullptr;
    widgets::HexEdit* edtPolarity = nullptr;
    widgets::HexEdit* edtConfig = nullptr;
    QCheckBox* chbAuto = nullptr;

  public slots:
    void btnReg0ReadClick() { readClick(row(0)); }
    void btnReg1ReadClick() { readClick(row(1)); }
    void btnReg2ReadClick() { readClick(row(2)); }
    void btnReg3ReadClick() { readClick(row(3)); }
    void btnReg1WriteClick() { writeClick(row(1)); }
    void btnReg2WriteClick() { writeClick(row(2)); }
    void btnReg3WriteClick() { writeClick(row(3)); }
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }

  protected:
    // The input row shows the byte read and keeps it in its edit's Tag.
    void Reg0Update(uint8_t value);

    // Read All loads the rows with Auto Write off, so nothing read is written
    // back; the switch is as it was afterwards.
    template <typename Load> void withAutoWriteOff(Load load) {
        const bool wasAuto = chbAuto->isChecked();
        chbAuto->setChecked(false);
        load();
        chbAuto->setChecked(wasAuto);
    }
};
