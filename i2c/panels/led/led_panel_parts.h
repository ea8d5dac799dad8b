#pragma once
// Pieces both LED driver frames share: the "&File" menu ("Export Register
// Data" where the panel has an export, "Close", "Close All", a separator and
// "Exit" with Ctrl+X), the register export, the channel column, the slider
// rows, the sub-address group, sunken texts and numbered names.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QMenuBar;
class QSlider;
class QWidget;

namespace widgets {
class HexEdit;
}

// A channel's column: name "PWMn" (stPWMn), hex text "0x00" (lblPWMn), the
// vertical slider 0-255 (trbDCn, Tag n) and the duty text "0.00%" (stcDCn).
struct LedChannel {
    QLabel* caption = nullptr;
    QLabel* hex = nullptr;
    QLabel* duty = nullptr;
    QSlider* slider = nullptr;
};
LedChannel channelColumn(QWidget* page, int channel);
// Puts the column into column `col` of the grid, top to bottom.
void placeChannel(QGridLayout* grid, int col, const LedChannel& c);

// A row of the grid: the title, a horizontal slider 0-255 at `value`, its hex
// text and a text that shows `shown`.
QSlider* sliderRow(QWidget* parent, QGridLayout* grid, int line, const char* title, int value,
                   QLabel*& hex, const char* hexName, QLabel*& text, const char* textName,
                   const QString& shown);

// "Subaddresses (SUBADRx)" with edtSUBADR1-3 and edtAllCall, two characters
// each, showing `values` and tagged with `registers`; the edits in that order.
QGroupBox* subaddressGroup(QWidget* parent, const std::array<uint8_t, 4>& values,
                           const std::array<int, 4>& registers,
                           std::vector<widgets::HexEdit*>& edits);

// The menu bar, a child of the form; `close` closes the form, `exportClick`
// (empty: no export item) runs the export.
QMenuBar* panelFileMenu(QWidget* form, const std::function<void()>& close,
                        const std::function<void()>& exportClick = {});

// Asks for a text file and saves the record that `record` builds (nothing when
// it gives none) as the export text under `header`; the save is atomic, so a
// failure leaves an old file as it was, and shows the file error.
void exportRegisters(QWidget* form, const char* header,
                     const std::function<std::optional<std::vector<uint8_t>>()>& record);

// A centred text with a sunken frame.
QLabel* sunkenLabel(const QString& text, QWidget* parent, const char* name = nullptr);
// The stem and the number: "PWM" 3 gives "PWM3".
QString numbered(const char* stem, int i);
// The locale's decimal separator.
QChar decimalSeparator();
