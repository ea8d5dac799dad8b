#pragma once
// What the agile-I/O expander panels add to the register-panel frame: the
// Read, Write and help buttons of a group of registers, the help dialog and
// its topics, the selectors of the two-bit fields (output drive strength,
// interrupt edge), and the register helpers through the main window's I2C
// primitives with Auto Write switched off by a failed write.

#include "i2c/panels/io/register_panel.h"

#include <cstdint>
#include <span>
#include <vector>

class QComboBox;

namespace widgets {
class HtmlDialog;
} // namespace widgets

// The buttons of one group box; "" for a button the group has not.
struct AgileGroup {
    const char* title = ""; // the group box, as the rows name it
    const char* read = "";
    const char* write = "";
    const char* help = "";
    int helpTag = 0; // the help topic
    int tag = 0;     // what the Read and Write buttons act on
};

struct HelpTopic {
    const char* title;
    std::span<const char* const> lines; // HTML, <BR> and <B> as the dialog knows them
};

// The selectors of one edit's two-bit fields, field k in bits 2k+1 and 2k of
// its value; each selector's item index is its field's value.
struct SelectorSet {
    uint8_t reg = 0;         // the row whose edit they serve
    int fields = 4;          // 4 for a register, 8 for a 16-bit pair
    const char* names = "";  // selector k is named this + (first + k)
    int first = 0;           //
    const char* labels = ""; // and labelled this + (labelFirst + k)
    int labelFirst = 0;      //
    std::span<const char* const> items;
    int initial = 0; // the item selected at opening
    // The selectors show every value their edit takes; else they keep what
    // the user chose.
    bool follow = true;
};

namespace agile {
// The drive strength and the interrupt edge, as the selectors offer them.
extern const char* const kDrive[4];
extern const char* const kEdge[4];
} // namespace agile

namespace agile {
// Every transfer through the main window's primitives, into the unit's
// buffer (255 when a frame did not go out); a failed write switches Auto
// Write off.
TransferPolicy primitives(std::span<uint8_t> buffer, WriteAllStop stop = WriteAllStop::WhenNotSent);
// The address list, whose first item each creation shows and uses.
AddressDef firstAddress(std::span<const uint8_t> list, uint8_t* unit,
                        AddressFrom from = AddressFrom::ListTable);
} // namespace agile

struct AgileDef {
    std::span<const AgileGroup> groups = {};
    std::span<const HelpTopic> topics = {};
    std::span<const SelectorSet> selectors = {};
};

class TAgilePanel : public TRegisterPanel {
    Q_OBJECT
  public:
    TAgilePanel(const RegisterPanelDef& def, const AgileDef& agile, QWidget* parent);

    widgets::HtmlDialog* dlgOutputRegisters = nullptr; // made at the first help

    // One register written by the main window's I2CWriteByte, which shows the
    // status; a failure switches Auto Write off. Returns the status.
    uint8_t WriteByte(uint8_t subaddress, uint8_t databyte);
    // One register read into the unit's buffer by I2CReadByte (status, value).
    uint8_t ReadByte(uint8_t subaddress);

    // The help topic of that tag, shown modally.
    void btnHelpClick(int tag);

  protected:
    // The Read and Write buttons of a group, with its tag.
    virtual void groupRead(int tag) {}
    virtual void groupWrite(int tag) {}
    // The user chose in a selector: the new value of its edit.
    virtual void selectorChanged(const SelectorSet& set, uint32_t value) {}

    // count registers from subaddress into the unit's buffer by I2CReadArray
    // (status, values); the primitive shows the status.
    uint8_t readArray(uint8_t subaddress, int count);
    // The unit's reply buffer: status, then the values read.
    std::span<uint8_t> buffer() const { return def().transfer.buffer; }
    // The selectors of the row show the value, when they follow it.
    void showSelectors(uint8_t reg, uint32_t value);
    // A value read into a row with its change handling detached (nothing is
    // written), shown in its boxes.
    void showQuietly(uint8_t reg, uint8_t value);
    // The value of a row's edit as a number (four digits for a pair); shows
    // the conversion error and gives false when it is none.
    bool editValue(uint8_t reg, uint32_t& value);

  private:
    void buildGroup(const AgileGroup& g);
    void buildSelectors(const SelectorSet& set);
    void selectorChosen(const SelectorSet& set);

    const AgileDef agile_;
    std::vector<std::vector<QComboBox*>> selectors_; // per set, field 0 first
};
