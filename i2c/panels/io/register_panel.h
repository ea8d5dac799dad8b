#pragma once
// The frame the register panels share: one row per 8-bit register (a
// two-digit hex edit, one box per bit whose Tag is the bit's mask, Read and
// Write buttons), the Auto Write switch, Read All and Write All, the key
// filter and the handler guard. A chip panel hands it a table of its rows and
// adds what is its own: its address, its transfers and its Read All and
// Write All rules.

#include "platform/widgets/binding.h"
#include "i2c/core/panel_base.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace widgets {
class BitCheckBox;
class HexEdit;
} // namespace widgets

enum class RegisterKind { Input, Output, Polarity, Configuration };

// The captions of a bit box of that kind of register, checked and unchecked.
QString checkedCaption(RegisterKind kind);
QString uncheckedCaption(RegisterKind kind);

struct RegisterRowDef {
    uint8_t reg = 0;
    RegisterKind kind = RegisterKind::Output;
    const char* group = ""; // title of the group box the row sits in
    const char* title = ""; // the row's own label, may be empty
    const char* edit = "";  // name of the hex edit (or of the static text)
    const char* boxes =
        ""; // box names: this + bit number ("chbReg1" gives chbReg17...); empty: no boxes
    const char* container = ""; // name of the widget holding the boxes, may be empty
    const char* labels = "";    // bit labels from the highest bit, blank separated
    const char* defaultText = "FF";
    const char* read = "";  // Read button name; empty: none
    const char* write = ""; // Write button name; empty: none (input rows)
    int bits = 8;
    bool staticText = false; // shown as a static text instead of an edit
};

struct RegisterPanelDef {
    const char* caption = "";
    std::span<const RegisterRowDef> rows;
    const char* autoWrite = "chbAuto";
    // The edit change acts at exactly two characters, or at two or more.
    bool changeAtTwoOrMore = false;
    // With Auto Write on, the change writes before it shows the value in the
    // boxes (else after).
    bool writeBeforeShow = false;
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

    bool writable() const { return write != nullptr; }
};

class TRegisterPanel : public TPanelForm {
    Q_OBJECT
  public:
    TRegisterPanel(const RegisterPanelDef& def, QWidget* parent);
    ~TRegisterPanel() override;

    QCheckBox* autoWrite() const { return autoWrite_; }
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;

    RegisterRow& row(uint8_t reg);
    const RegisterRow& row(uint8_t reg) const;
    // The text the row shows (edit or static text).
    QString rowText(uint8_t reg) const;
    void setRowText(uint8_t reg, const QString& text);

    // The shared handlers.
    void chbAutoClick();

  protected:
    // Place for the address selection, above the rows.
    QHBoxLayout* addressBar() const { return addressBar_; }
    // Puts the "Slave Address" caption and the selector in the address bar.
    void showAddress(QWidget* selector);
    // The address list cmbAddress with its items and the entry selected (-1:
    // none), shown in the address bar.
    QComboBox* addressList(const QStringList& items, int current);
    QGroupBox* group(const QString& title) const;
    QVBoxLayout* groupButtons(const QString& title);

    // The row's Read and Write buttons; the edit change calls writeClick too.
    virtual void readClick(RegisterRow& row) = 0;
    virtual void writeClick(RegisterRow& row) = 0;
    virtual void readAllClick() = 0;
    virtual void writeAllClick() = 0;
    // A click on a bit box of a writable row: sets or clears the bit in the
    // edit; the edit change does the rest.
    virtual void boxClick(RegisterRow& row, widgets::BitCheckBox* box);
    // The writable row's edit changed.
    virtual void editChange(RegisterRow& row);
    // Leaving a writable row's edit: "" becomes "00", one digit gets a "0".
    void editExit(RegisterRow& row);

    // Checked state and caption of every box from the value; no click.
    void showInBoxes(RegisterRow& row, uint8_t value);
    // Reads the row's text as hexadecimal; shows the conversion error and gives
    // false when it is not a number.
    bool rowValue(const RegisterRow& row, uint8_t& value);
    void showStatus(uint8_t status);
    // Finishes construction: key filter, bindings, MDI child, shown.
    void finish();

    std::vector<std::unique_ptr<RegisterRow>> rows_;

  private:
    void buildRow(const RegisterRowDef& row);

    const RegisterPanelDef& def_;
    QHBoxLayout* addressBar_ = nullptr;
    QVBoxLayout* groups_ = nullptr;
    QCheckBox* autoWrite_ = nullptr;
    widgets::Binding autoBinding_;
    widgets::Binding readAllBinding_;
    widgets::Binding writeAllBinding_;
};

// The text of the conversion error for a text that is not a hex number.
QString conversionErrorText(const QString& text);
