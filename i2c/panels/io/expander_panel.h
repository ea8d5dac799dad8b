#pragma once
// The 8-bit expander panels' common part: the four rows (input, output,
// polarity, configuration) under their own names, the buttons' handlers, and
// the input row's update.

#include "i2c/panels/io/register_panel.h"

#include <QCheckBox>

#include <array>
#include <cstdint>

// The texts a new panel shows in its four rows.
struct ExpanderDefaults {
    const char* input = "FF";
    const char* output = "FF";
    const char* polarity = "00";
    const char* config = "FF";
};

// The four rows of an 8-bit (or, with bits = 4, a 4-bit) expander.
constexpr std::array<RegisterRowDef, 4> expanderRows(ExpanderDefaults d, int bits = 8) {
    const bool four = bits == 4;
    return {{
        {0, RegisterKind::Input, "Register 0", "Input", "edtRead", "chbReg0", "pnlReg0",
         four ? "I3 I2 I1 I0" : "I7 I6 I5 I4 I3 I2 I1 I0", d.input, "btnReg0Read", "", bits},
        {1, RegisterKind::Output, "Register 1", "Output", "edtOutput", "chbReg1", "pnlReg1",
         four ? "O3 O2 O1 O0" : "O7 O6 O5 O4 O3 O2 O1 O0", d.output, "btnReg1Read", "btnReg1Write",
         bits},
        {2, RegisterKind::Polarity, "Register 2", "Polarity", "edtPolarity", "chbReg2", "pnlReg2",
         four ? "N3 N2 N1 N0" : "N7 N6 N5 N4 N3 N2 N1 N0", d.polarity, "btnReg2Read",
         "btnReg2Write", bits},
        {3, RegisterKind::Configuration, "Register 3", "Configuration", "edtConfig", "chbReg3",
         "pnlReg3", four ? "C3 C2 C1 C0" : "C7 C6 C5 C4 C3 C2 C1 C0", d.config, "btnReg3Read",
         "btnReg3Write", bits},
    }};
}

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
