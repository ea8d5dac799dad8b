#pragma once
// Pieces the PWM LED driver panels share whatever their register layout: the
// MODE1 / MODE2 box captions, the OUTNE items, the sunken read-out labels,
// the panel's File menu and the register export through the save dialog.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QMenuBar;
class QWidget;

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

// A centred label with a sunken frame, named when a name is given.
QLabel* sunken(const QString& text, QWidget* parent, const char* name = nullptr);
// The stem followed by the number in decimal: "trbDC" 3 gives "trbDC3".
QString numbered(const char* stem, int i);
// The decimal separator of the user's locale.
QChar decimalSeparator();

// The panel's own "&File" menu: "Export Register Data" (mnuExport), "Close",
// "Close All" (every MDI child, last first, then the window items off) and
// "Exit" (Ctrl+X: every child closed, then the main window).
QMenuBar* fileMenu(QWidget* panel, const std::function<void()>& exportClick,
                   const std::function<void()>& close);

// Asks for a text file name through the save dialog, then writes the text
// that `collect` gives (nothing when it gives none: it has shown why); the
// file is replaced whole or not at all, and a failure is shown.
void exportRegisterFile(QWidget* panel, const std::function<std::optional<QByteArray>()>& collect);

} // namespace led
