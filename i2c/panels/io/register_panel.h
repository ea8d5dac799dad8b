#pragma once
// The frame the register panels share: one row per 8-bit register (a
// two-digit hex edit, one box per bit whose Tag is the bit's mask, Read and
// Write buttons), the Auto Write switch, Read All and Write All, the slave
// address selection, the key filter and the handler guard, and the register
// transfers as the panel's policy asks. A chip panel hands it a table of its
// rows and its policy and overrides only what its chip does differently.

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace widgets {
class BitCheckBox;
class HexEdit;
} // namespace widgets

// The captions of a bit box, checked and unchecked.
struct BoxCaptions {
    const char* on = "High";
    const char* off = "Low";
};

namespace captions {
constexpr BoxCaptions HighLow{"High", "Low"};
constexpr BoxCaptions Inverted{"Inverted", "Not Inverted"};
constexpr BoxCaptions Direction{"Input", "Output"};
} // namespace captions

struct RegisterRowDef {
    uint8_t reg = 0;
    const char* group = ""; // title of the group box the row sits in
    const char* title = ""; // the row's own label, may be empty
    const char* edit = "";  // name of the hex edit (or of the static text)
    const char* boxes = ""; // box names: this + bit number ("chbReg1" gives chbReg17...); "": none
    const char* container = ""; // name of the widget holding the boxes, may be empty
    const char* labels = "";    // bit labels from the highest bit, blank separated
    BoxCaptions captions = captions::HighLow;
    // Captions per bit, bit 0 first, where the bits of a register differ;
    // empty: every box has `captions`.
    std::span<const BoxCaptions> bitCaptions = {};
    const char* defaultText = "FF";
    const char* read = "";  // Read button name; "": none
    const char* write = ""; // Write button name; "": none (an input row)
    int bits = 8;
    bool staticText = false; // shown as a static text instead of an edit
    // Writable through the buttons of its group, with none of its own (one
    // register of a pair or triple); Read All and Write All take it as well.
    bool groupWritable = false;
    bool padOnExit = true; // leaving the edit completes "" to "00", one digit to two
    int digits = 2;        // the edit's length
    // The boxes form a pin check group: a box titled with the register number
    // ("0x02") and named `container`, whose boxes carry the `labels` as fixed
    // captions; a click takes the value the group's boxes now show.
    bool pinGroup = false;
    const char* page = ""; // the page of the panel's page control the group sits on
};

// Where the slave address of every transfer comes from.
enum class AddressFrom {
    ListText,  // cmbAddress; its change handler reads the item's text ("0x4E") into the unit byte
    ListTable, // cmbAddress; its change handler maps the item index through `list`
    Caption,   // lblAddress, read as a number at every transfer
};

struct AddressDef {
    AddressFrom from = AddressFrom::ListText;
    std::span<const uint8_t> list = {}; // the list's items, shown "0x" and two hex digits
    int current = 0;                    // item selected when the form is made; -1: none
    uint8_t* unit = nullptr;            // the unit's address byte (list kinds)
    bool setOnCreate = false;           // the form's creation also sets the unit byte
    const char* caption = "";           // Caption: the default text of lblAddress
};

// How the panel's register helpers reach the chip.
enum class Route {
    RawFrames,      // frames built here; the handlers show the status
    MainPrimitives, // the main window's I2CReadByte / I2CWriteByte, which show it themselves
};

// What ends Write All early.
enum class WriteAllStop {
    WhenNotSent, // only a frame that did not go out whole
    OnFailure,   // any status other than 0
};

struct TransferPolicy {
    Route route = Route::RawFrames;
    uint8_t readNotSent = stNoHardwareConnected;
    uint8_t writeNotSent = stNoHardwareConnected;
    // The unit's reply buffer (status, data...), where reads and, with
    // writeIntoBuffer, writes leave their reply; empty: a local buffer.
    std::span<uint8_t> buffer = {};
    bool writeIntoBuffer = false;
    // The read helper shows the status itself when its frame went out (the
    // handler shows it once more).
    bool readHelperShows = false;
    WriteAllStop writeAllStop = WriteAllStop::WhenNotSent;
    // A write answered with a status other than 0 switches Auto Write off.
    bool autoWriteOffOnFailure = false;
};

struct RegisterPanelDef {
    const char* caption = "";
    std::span<const RegisterRowDef> rows;
    AddressDef address = {};
    TransferPolicy transfer = {};
    const char* autoWrite = "chbAuto";
    // The edit change acts at exactly two characters, or at two or more.
    bool changeAtTwoOrMore = false;
    // With Auto Write on, the change writes before it shows the value in the
    // boxes (else after).
    bool writeBeforeShow = false;
    int groupColumns = 1; // the groups laid out in this many columns (on each page)
};

struct RegisterRow {
    const RegisterRowDef* def = nullptr;
    widgets::HexEdit* edit = nullptr;         // null on a static-text row
    QLabel* text = nullptr;                   // the static text, or null
    QWidget* container = nullptr;             // holds the boxes
    std::vector<widgets::BitCheckBox*> boxes; // highest bit first
    QPushButton* read = nullptr;
    QPushButton* write = nullptr;
    widgets::Binding readBinding;
    widgets::Binding writeBinding;
    std::vector<widgets::Binding> boxBindings;
    widgets::Binding changeBinding; // the edit's change handling

    bool writable() const;
};

class TRegisterPanel : public TPanelForm {
    Q_OBJECT
  public:
    TRegisterPanel(const RegisterPanelDef& def, QWidget* parent);
    ~TRegisterPanel() override;

    QCheckBox* autoWrite() const { return autoWrite_; }
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QComboBox* cmbAddress = nullptr; // list kinds
    QLabel* lblAddress = nullptr;    // Caption kind

    // The row of that register; asking for a register the panel has not is
    // a programming error and stops the program.
    RegisterRow& row(uint8_t reg);
    const RegisterRow& row(uint8_t reg) const;
    // The text the row shows (edit or static text).
    QString rowText(uint8_t reg) const;
    void setRowText(uint8_t reg, const QString& text);
    // The same with the edit's change handling detached: nothing is written.
    void setRowTextQuietly(uint8_t reg, const QString& text);

    // The slave address of the next transfer.
    uint8_t address() const;

    // The shared handlers.
    void chbAutoClick();
    void cmbAddressChange();

  protected:
    // Place for the panel's own controls above the rows.
    QHBoxLayout* addressBar() const { return addressBar_; }
    QGroupBox* group(const QString& title) const;
    QVBoxLayout* groupButtons(const QString& title);
    // The page control of rows with a page (null without), and a page of it by
    // title, added at the end when it is not there yet.
    QTabWidget* pages() const { return pages_; }
    QWidget* page(const QString& title);

    // One register transfer by the policy: the status, and the value read.
    struct Read {
        uint8_t status = 0;
        uint8_t value = 0;
    };
    virtual Read readRegister(uint8_t reg);
    // The status, and whether the whole frame went out.
    struct Written {
        uint8_t status = 0;
        bool sent = false;
    };
    virtual Written writeRegister(uint8_t reg, uint8_t value);
    // A block through the main window's I2CWriteArray (numBytes as it counts
    // them, data holding that many bytes), then the one-byte status reply; a
    // frame that did not go out whole is 255. Shows the status.
    uint8_t writeArray(uint8_t subaddress, uint16_t numBytes, std::span<const uint8_t> data);
    // After a write: the status counts for the command under way, and a
    // failure switches Auto Write off when the policy says so.
    void noteWriteStatus(uint8_t status);

    // The row's Read and Write buttons; the edit change calls writeClick too.
    // A Read is one command with the write-back Auto Write sends of a value
    // that differs from the row's: the first failure of both is shown.
    virtual void readClick(RegisterRow& row);
    virtual void writeClick(RegisterRow& row);
    // Every row with a Read button in ascending order with Auto Write off,
    // while the reads succeed; shows the last status.
    virtual void readAllClick();
    // Every writable row in ascending order, until the policy's stop rule;
    // shows the first failure (else the last status).
    virtual void writeAllClick();
    // A click on a bit box of a writable row: sets or clears the bit in the
    // edit; the edit change does the rest.
    virtual void boxClick(RegisterRow& row, widgets::BitCheckBox* box);
    // The writable row's edit changed.
    virtual void editChange(RegisterRow& row);
    // Leaving a writable row's edit: "" becomes "00", one digit gets a "0".
    void editExit(RegisterRow& row);

    // A value read into its row: the text, and on an input row with boxes the
    // boxes and the edit's Tag at once.
    void showRead(RegisterRow& row, uint8_t value);
    // Checked state and caption of every box from the value; no click.
    void showInBoxes(RegisterRow& row, uint8_t value);
    // Reads the row's text as hexadecimal; shows the conversion error and gives
    // false when it is not a number.
    bool rowValue(const RegisterRow& row, uint8_t& value);
    // Shows a status in the message item (nothing on a panel whose
    // primitives show their own).
    void showStatus(uint8_t status);
    // The end of a command of several transfers: its first failure, shown on
    // every panel, also where the primitives showed each transfer's own, so
    // that a later success never covers it.
    void showOutcome(const transfer::FirstFailure& outcome);
    // Read All loads the rows with Auto Write off, so nothing read is written
    // back; the switch is as it was afterwards.
    void withAutoWriteOff(const std::function<void()>& load);
    // Finishes construction: key filter, bindings, MDI child, shown.
    void finish();

    const RegisterPanelDef& def() const { return def_; }
    std::vector<std::unique_ptr<RegisterRow>> rows_;

  private:
    void buildRow(const RegisterRowDef& row);
    QGroupBox* placeGroup(const RegisterRowDef& row);
    void buildAddress();
    static QString captionOf(const RegisterRowDef& row, int bit, bool on);

    const RegisterPanelDef def_;
    QHBoxLayout* addressBar_ = nullptr;
    QVBoxLayout* groups_ = nullptr;
    QTabWidget* pages_ = nullptr;
    // Where the groups go: a grid per page ("" for the panel itself), and
    // how many groups it holds.
    struct GroupArea {
        QGridLayout* grid = nullptr;
        int count = 0;
    };
    std::map<QString, GroupArea> areas_;
    QCheckBox* autoWrite_ = nullptr;
    widgets::Binding autoBinding_;
    widgets::Binding readAllBinding_;
    widgets::Binding writeAllBinding_;
};

// ---- Pieces of the frame that panels of other layouts take as well

// The Auto Write switch: checked, "Auto Write On".
QCheckBox* autoWriteSwitch(QWidget* parent, const QString& name);
// Its caption after its state: "Auto Write On" or "Auto Write Off".
void showAutoWriteCaption(QCheckBox* box);
// Runs a load (Read All) with the switch off, so nothing read is written
// back; the switch is as it was afterwards.
void withAutoWriteOff(QCheckBox* box, const std::function<void()>& load);

// Leaving a writable edit: pad ("" -> "00", "7" -> "07") or rewrite the
// value in two digits (an empty edit is then a conversion error).
enum class ExitRule { Pad, Reformat };
void completeOnExit(widgets::HexEdit* edit, ExitRule rule);

// The value of an edit that changed, once it holds two characters (or, with
// atTwoOrMore, at least two): the first digit of a new value neither shows nor
// writes. False before that, and for a text that is no number (the
// conversion error shown).
bool changedValue(const widgets::HexEdit* edit, uint8_t& value, bool atTwoOrMore = false);

// A click on a bit box of an edit's value: the box's Tag bit set or cleared
// in the edit's value, which the edit then shows. A text that is no number
// shows the conversion error and puts the box back: false.
bool boxIntoEdit(widgets::HexEdit* edit, widgets::BitCheckBox* box, uint8_t& value);

// The text of the conversion error for a text that is not a hex number.
QString conversionErrorText(const QString& text);
// The text as a hexadecimal byte; shows the conversion error and gives false
// when it is not a number.
bool hexValue(const QString& text, uint8_t& value);
// "0x" and two upper-case hex digits, as the address lists show them.
QString addressText(uint8_t address);
// The texts of the addresses from first to last in steps of 2.
QStringList addressRange(uint8_t first, uint8_t last);
