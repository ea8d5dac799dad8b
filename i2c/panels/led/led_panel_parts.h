#pragma once
// Pieces both LED driver frames share: the "&File" menu ("Export Register
// Data" where the panel has an export, "Close", "Close All", a separator and
// "Exit" with Ctrl+X), the register export, sunken texts and numbered names.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenuBar;
class QWidget;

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
