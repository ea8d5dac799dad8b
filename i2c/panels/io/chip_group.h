#pragma once
// What the panels of the single-register chips (switches, multiplexers) and
// the small register chips (master selector, non-volatile registers) share:
// a chip group with its hex display, Read and Write buttons, address list,
// Auto Write box and interrupt lamps, and the four transfers they make. The
// transfers use 170 when a frame did not go out whole and show nothing.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace chipio {

struct Reply {
    uint8_t status = 0;
    uint8_t value = 0;
};

// The chip's one byte: [1, 0x00, 0, 1, aW, value] and [1, 0x20, 0, 1, aR].
uint8_t writeOnly(uint8_t address, uint8_t value, std::span<uint8_t> reply = {});
Reply readOnly(uint8_t address, std::span<uint8_t> reply = {});
// A register byte: the 7-byte write and the 9-byte write-then-read.
uint8_t writeRegister(uint8_t address, uint8_t reg, uint8_t value, std::span<uint8_t> reply = {});
Reply readRegister(uint8_t address, uint8_t reg, std::span<uint8_t> reply = {});

// The status in the message item.
void showStatus(uint8_t status);

} // namespace chipio

namespace chipui {

// A two-digit hex display the user cannot type into.
QLabel* hexDisplay(QWidget* parent, const QString& name);
// A lamp or bit box: a check box as wide as its caption.
QCheckBox* lamp(QWidget* parent, const QString& name, const QString& caption);
// The frame's Auto Write switch as wide as its caption; a click sets the
// caption by its state (showAutoWriteCaption of register_panel.h).
QCheckBox* autoWriteBox(QWidget* parent, const QString& name);
// A list of the 8-bit addresses first, first + 2, ... (count items).
QComboBox* addressList(QWidget* parent, const QString& name, uint8_t first, int count);
// The list shows the address in use and the byte follows every selection,
// also one the program makes: index i gives first + 2 i.
void bindAddress(QComboBox* list, uint8_t* byte, uint8_t first);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int tag);

// One chip of a panel: group box, display, buttons, address list, Auto Write
// and lamps; the channel or bit controls go into `body`.
struct ChipGroup {
    QGroupBox* box = nullptr;
    QLabel* display = nullptr;
    QPushButton* read = nullptr;
    QPushButton* write = nullptr;
    QComboBox* address = nullptr; // null where the address is fixed
    QCheckBox* autoWrite = nullptr;
    std::vector<QCheckBox*> lamps;
    QGridLayout* body = nullptr;
};

struct ChipGroupDef {
    const char* caption = "";
    const char* chip = "";     // "9545": the number in the control names
    const char* lampName = ""; // lamp name prefix ("chb9545Int"); "": no lamps
    int lamps = 0;
    const char* list = ""; // address list name; "": fixed address
    int listItems = 0;
    const char* fixed = ""; // the static text of a fixed address
    int tag = 0;
    const char* displayName = ""; // "": "edtPCA" + chip + "Control"
};

ChipGroup chipGroup(QWidget* parent, const ChipGroupDef& d);
// "XX" as a hex byte; true when it is one.
bool displayValue(const QLabel* display, uint8_t& value);
QString hex2(uint8_t value);

} // namespace chipui
