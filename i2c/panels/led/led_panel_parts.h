#pragma once
// Pieces the LED driver panels share whatever their register layout: the
// MODE1 / MODE2 box captions, the OUTNE items, the sunken read-out labels,
// the channel columns and slider rows, the sub-address group, the panel's
// File menu and the register export through the save dialog.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QWidget;

namespace widgets {
class HexEdit;
} // namespace widgets

namespace led {

// A mode box: its component name, its bit, its checked and unchecked captions.
struct ModeCaptions {
    const char* name;
    uint8_t bit;
    const char* on;
    const char* off;
};

inline constexpr const char* kSleepOn =
    "<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>";
inline constexpr const char* kSleepOff = "<FONT color=\"#008000\">Normal mode</FONT>";

// MODE1 SLEEP, SUB1-3 and ALLCALL, in that order.
inline constexpr ModeCaptions kMode1Boxes[] = {
    {"chbSleep", 0x10, kSleepOn, kSleepOff},
    {"chbSUB1", 0x08, "Responds to subaddress 1", "Does not respond to subaddress 1"},
    {"chbSUB2", 0x04, "Responds to subaddress 2", "Does not respond to subaddress 2"},
    {"chbSUB3", 0x02, "Responds to subaddress 3", "Does not respond to subaddress 3"},
    {"chbAllCall", 0x01, "Responds to All Call addresses",
     "Does not respond to All Call addresses"},
};
inline constexpr ModeCaptions kInvert{"chbINVRT", 0x10, "Outputs inverted", "Outputs not inverted"};
// OCH reads differently after a click and after Read All.
inline constexpr ModeCaptions kOchClick{"chbOCH", 0x08, "Outputs change on ACK",
                                        "Outputs changed on STOP"};
inline constexpr ModeCaptions kOchRead{"chbOCH", 0x08, "Outputs changed on ACK",
                                       "Outputs change on STOP"};
inline constexpr uint8_t kOutdrv = 0x04;

inline constexpr const char* kOutneItems[] = {
    "When OE=1, LEDn=0", "When OE=1, LEDn=1 when OUTDRV=1", "When OE=1, LEDn=high-impedance"};

// A spin edit of a register the user sets within 0..max whose chip may hold
// more (OFFSET, CHASE). The range is 0..max, and returns to it whenever the
// value is inside it again.
void userRange(QSpinBox* spin, int max);
// Shows a value read from the chip as it is: the range grows to hold a value
// above it (growing never clamps, so the change handling does not run for
// it), then the change handling runs once, with exactly that value, when the
// value changes; with Auto Write on it writes back what the chip holds.
void loadRead(QSpinBox* spin, int value);

// A centred label with a sunken frame, named when a name is given.
QLabel* sunken(const QString& text, QWidget* parent, const char* name = nullptr);
// The stem followed by the number in decimal: "trbDC" 3 gives "trbDC3".
QString numbered(const char* stem, int i);
// The decimal separator of the user's locale.
QChar decimalSeparator();

// The four items of LED `led`'s output list: short ("LED3: PWM3") or long
// ("LED3 controlled by PWM3").
void fillLedOutItems(QComboBox* list, int led, bool shortItems);

// The head row of a panel: its label, the address edit edtAddress ("C0", two
// digits) and the Auto Write switch chbAutoWrite (checked, with its hint).
QHBoxLayout* addressRow(QWidget* panel, const char* label, widgets::HexEdit*& address,
                        QCheckBox*& autoWrite);

// "Subaddresses (SUBADRx)" (grbSubaddresses): edtSUBADR1-3 and edtAllCall,
// two characters each, showing `values`, each Tag its register, each change
// handed to `changed`; the edits in that order.
QGroupBox* subaddressGroup(QWidget* panel, const std::array<uint8_t, 4>& values,
                           const std::array<int, 4>& registers,
                           const std::function<void(widgets::HexEdit*)>& changed,
                           std::array<widgets::HexEdit*, 4>& edits);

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

// A block through the main window's I2CWriteArray to the address as given:
// the values and one spare byte, which the frame carries and the bus does not;
// then the reply (replyBytes, the status first). A frame that did not go out
// whole, or a reply that did not come, is 255. Shows the status.
uint8_t writeArray(uint8_t address, uint8_t reg, std::vector<uint8_t> values,
                   size_t replyBytes = 1);

// The panel's own "&File" menu, which the main window's menu bar shows in
// place of its File menu while the panel is the current child: "Export
// Register Data" (mnuExport, only with an exportClick), "Close", "Close All"
// (every MDI child, last first, then the window items off) and "Exit" (Ctrl+X:
// every child closed, then the main window).
QMenu* fileMenu(QWidget* panel, const std::function<void()>& exportClick,
                const std::function<void()>& close);

// Asks for a text file name through the save dialog, then writes the text
// that `collect` gives (nothing when it gives none: it has shown why); the
// file is replaced whole or not at all, and a failure is shown.
void exportRegisterFile(QWidget* panel, const std::function<std::optional<QByteArray>()>& collect);
// The same with the export text of the register image that `record` gives,
// under `header`.
void exportRegisters(QWidget* panel, const char* header,
                     const std::function<std::optional<std::vector<uint8_t>>()>& record);

} // namespace led
