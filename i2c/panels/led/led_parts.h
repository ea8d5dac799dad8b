#pragma once
// Widgets the LED driver panels build alike: sunken value labels, a channel's
// slider column, the LED output lists, the panel's File menu and the decimal
// separator of their percent and time texts.

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QSlider;
class QWidget;

namespace widgets {
class HexEdit;
}

// One PWM channel: its name, hex value, vertical slider and duty text.
struct LedChannel {
    QLabel* caption = nullptr;
    QLabel* hex = nullptr;
    QLabel* duty = nullptr;
    QSlider* slider = nullptr;
};

namespace led {

// A centred label with a sunken frame, named when a name is given.
QLabel* sunkenLabel(const QString& text, QWidget* parent, const char* name = nullptr);
// stem followed by the number: ("PWM", 3) gives "PWM3".
QString numbered(const char* stem, int i);
// The user's decimal separator.
QChar decimalSeparator();

// Channel column of `channel` on `page`: "PWMn" (stPWMn), "0x00" (lblPWMn),
// slider 0-255 (trbDCn, Tag n), "0.00%" (stcDCn). The caller connects it.
LedChannel channelColumn(QWidget* page, int channel);

// The four items of LED `led`'s output list: short ("LED3: PWM3") or long
// ("LED3 controlled by PWM3").
void fillLedOutItems(QComboBox* list, int led, bool shortItems);

// The address edit edtAddress ("C0", two characters) behind its label, and
// chbAutoWrite, checked as its caption "Auto Write On" says, added to the row.
void addressRow(QWidget* panel, QBoxLayout* row, const char* label, widgets::HexEdit*& address,
                QCheckBox*& autoWrite);

// The group "Subaddresses (SUBADRx)" (grbSubaddresses): edtSUBADR1-3 and
// edtAllCall with their labels, showing the values; each edit's Tag is its
// register, from `first` on. The edits are appended to `edits`.
QGroupBox* subaddressGroup(QWidget* parent, uint8_t first, std::span<const uint8_t, 4> values,
                           std::vector<widgets::HexEdit*>& edits);

// The panel's File menu: ("Export Register Data" when exportClick is set),
// "Close", "Close All", a separator and "Exit" (Ctrl+X). Close All closes every
// MDI child from the last, clears the message item and switches the window
// items off; Exit closes every child and the main window.
QMenuBar* fileMenu(QWidget* panel, const std::function<void()>& close,
                   const std::function<void()>& exportClick = {});

} // namespace led
