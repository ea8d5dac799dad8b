#pragma once
// What the temperature-sensor panels share: the temperature and limit
// encodings of their chips as pure functions (numbers printed from integers,
// with the user's decimal separator), the register transfers of a unit (its
// slave address and reply buffer), and the few controls they all build.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace widgets {
class BitCheckBox;
}

namespace sensor {

// value / scale as a fixed-point text with `decimals` digits after the
// separator, a tie rounded away from zero: (-1, 8, 3) gives "-0.125".
QString fixed(int64_t value, int64_t scale, int decimals);

// LM75 family. The temperature word in eighths of a degree (bits 15..5).
int lm75Eighths(uint16_t word);
// A limit word (bits 15..7) as a count of half degrees, and back.
int halfDegrees(uint16_t word);
uint16_t limitWord(int halfDegrees);
// A typed number with "." or "," as its decimal separator, whatever the
// locale: the user's keyboard may give either. nullopt when it is no number.
std::optional<double> typedNumber(const QString& text);
// A typed limit in degrees as half degrees: toward zero, within -256..255;
// nullopt when the text is not a number.
std::optional<int> typedHalfDegrees(const QString& text);
// PCT2202: the temperature in sixteenths, 12-bit or (bit 4 of the
// configuration) 13-bit format.
int pct2202Sixteenths(uint16_t word, bool thirteenBit);

// Memory-module sensors: sign and two decimals.
QString se98Temperature(uint16_t raw); // temperature register
QString se98Limit(uint16_t raw);       // a limit as read
QString se98Held(int16_t value);       // a held limit (1/16 degree counts)
// The held limits stay inside what the register can hold (bit 12 the sign).
constexpr int kSe98HeldMin = -4096;
constexpr int kSe98HeldMax = 4092;

// Remote-diode sensor: high byte (signed degrees) and low byte (bits 7..5).
int sa56004Eighths(uint8_t high, uint8_t low);
// A byte as signed whole degrees, and whole degrees (-128..127) as the byte
// the chip takes: two's complement, -55 is 0xC9.
inline int signedDegrees(uint8_t value) {
    return static_cast<int8_t>(value);
}
inline uint8_t degreesByte(int degrees) {
    return static_cast<uint8_t>(degrees & 0xFF);
}

// "0x" and upper-case hex digits.
QString hexText(uint32_t value, int digits);

// The register transfers of one unit: its slave address (write form) and
// reply buffer ([0] status, data after it). Each shows its status in the
// message item and returns it. A frame that did not go out whole, or a reply
// shorter than its shape, gives `notSent` and leaves the data as it was.
class Link {
  public:
    Link(uint8_t& address, std::span<uint8_t> buffer) : address_(address), buffer_(buffer) {}

    uint8_t readByte(uint8_t reg, uint8_t notSent);
    uint8_t writeByte(uint8_t reg, uint8_t value, uint8_t notSent);
    uint8_t readWord(uint8_t reg, uint8_t notSent);
    uint8_t writeWord(uint8_t reg, uint16_t value, uint8_t notSent);
    // count registers from reg on; the reply must bring all of them.
    uint8_t readBlock(uint8_t reg, uint8_t count, uint8_t notSent);
    // The register number alone: a command register.
    uint8_t command(uint8_t reg, uint8_t notSent);

    uint8_t data(int index) const { return buffer_[static_cast<size_t>(index)]; }
    uint16_t word() const { return static_cast<uint16_t>(buffer_[1] << 8 | buffer_[2]); }
    uint8_t address() const { return address_; }

  private:
    uint8_t exchange(std::span<const uint8_t> frame, size_t reply, uint8_t notSent,
                     size_t needed = 0);

    uint8_t& address_;
    std::span<uint8_t> buffer_;
};

// Controls every sensor panel builds, named for the tests.
QLabel* valueText(QWidget* parent, const char* name, const QString& text); // lime on black
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
QComboBox* list(QWidget* parent, const char* name, std::span<const char* const> items);
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title);
// The "Device Address" group with cmbAddress: the items "0x.." of the list,
// the current item, and what a user's choice does (with its index).
QComboBox* addressList(QWidget* form, std::span<const uint8_t> addresses, int current,
                       std::function<void(int)> chosen);
// An up/down pair: buttons named name + "Up" and name + "Down".
struct UpDown {
    QWidget* box = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};
UpDown upDown(QWidget* parent, const char* name);
// Check box colours: red for a set bit, green for a clear one.
void showBit(QWidget* box, bool set, bool coloured);
QLabel* label(QWidget* parent, const char* name, const QString& text);

// A register bit shown by a check box: its name and its captions when set
// and clear.
struct BitDef {
    int bit = 0;
    const char* box = "";
    const char* on = "";
    const char* off = "";
};
// A box whose Tag is the bit's mask.
widgets::BitCheckBox* bitBox(QWidget* parent, const BitDef& bit);
// Checked and captioned as the bit is (and coloured, where the panel does).
void showBox(widgets::BitCheckBox* box, const BitDef& bit, bool set, bool coloured);

} // namespace sensor
