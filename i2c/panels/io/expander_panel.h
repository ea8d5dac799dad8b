/*
 * Describes the four registers of an 8-bit or 4-bit expander as row definitions for
 * TRegisterPanel, and gives the panel named access and click slots. expanderRows fills registers 0
 * to 3 with the default texts, and with four bits it uses shorter labels. Only the Input row has
 * no write button name. The slots forward each button to readClick or writeClick with the row of
 * the same index. So the row order here, the constructor's row indices and the slot numbers must
 * agree.
 */
#pragma once
// The 8-bit expander panels' common part: the four rows (input, output,
// polarity, configuration) under their own names and the buttons' handlers.

#include "i2c/panels/io/register_panel.h"

#include <QCheckBox>

#include <array>
#include <cstdint>

// The texts a new panel shows in its four rows.
struct ExpanderDefaults {
    // Hex texts each row shows when the panel is made; a chip can override any of them.
    const char* input = "FF";
    const char* output = "FF";
    const char* polarity = "00";
    const char* config = "FF";
};

// The four rows of an 8-bit (or, with bits = 4, a 4-bit) expander.
constexpr std::array<RegisterRowDef, 4> expanderRows(ExpanderDefaults d, int bits = 8) {
    // Any bits other than 4 gives the eight-bit labels; bits is passed to every row unchanged.
    const bool four = bits == 4;
    return {{
        {.reg = 0,
         .group = "Register 0",
         .title = "Input",
         .edit = "edtRead",
         .boxes = "chbReg0",
         .container = "pnlReg0",
         .labels = four ? "I3 I2 I1 I0" : "I7 I6 I5 I4 I3 I2 I1 I0",
         .captions = captions::HighLow,
         .defaultText = d.input,
         .read = "btnReg0Read",
         .bits = bits},
        {.reg = 1,
         .group = "Register 1",
         .title = "Output",
         .edit = "edtOutput",
         .boxes = "chbReg1",
         .container = "pnlReg1",
         .labels = four ? "O3 O2 O1 O0" : "O7 O6 O5 O4 O3 O2 O1 O0",
         .captions = captions::HighLow,
         .defaultText = d.output,
         .read = "btnReg1Read",
         .write = "btnReg1Write",
         .bits = bits},
        {.reg = 2,
         .group = "Register 2",
         .title = "Polarity",
         .edit = "edtPolarity",
         .boxes = "chbReg2",
         .container = "pnlReg2",
         .labels = four ? "N3 N2 N1 N0" : "N7 N6 N5 N4 N3 N2 N1 N0",
         .captions = captions::Inverted,
         .defaultText = d.polarity,
         .read = "btnReg2Read",
         .write = "btnReg2Write",
         .bits = bits},
        {.reg = 3,
         .group = "Register 3",
         .title = "Configuration",
         .edit = "edtConfig",
         .boxes = "chbReg3",
         .container = "pnlReg3",
         .labels = four ? "C3 C2 C1 C0" : "C7 C6 C5 C4 C3 C2 C1 C0",
         .captions = captions::Direction,
         .defaultText = d.config,
         .read = "btnReg3Read",
         .write = "btnReg3Write",
         .bits = bits},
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
    // There is no write slot for register 0, because the Input row names no write button.
    void btnReg1WriteClick() { writeClick(row(1)); }
    void btnReg2WriteClick() { writeClick(row(2)); }
    void btnReg3WriteClick() { writeClick(row(3)); }
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }
};
