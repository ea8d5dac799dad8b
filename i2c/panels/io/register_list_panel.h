#pragma once
// The frame of the register-list expanders (PCA9574, PCA9502, PCA9575): equal
// register groups, each a title, one or two hex edits, a check group whose
// items are the bits (most significant first, fixed captions) and Read and
// Write buttons. Every control of a group carries the group's Tag (a register
// number or sub-address) and one handler per kind of control serves all
// groups; the chip's panel says what each handler does.

#include "i2c/core/panel_base.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/binding.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;

namespace widgets {
class HexEdit;
} // namespace widgets

struct ListGroupDef {
    int tag = 0;
    const char* box = "";   // group-box caption, may be empty
    const char* title = ""; // the register's name
    const char* edit0 = ""; // the edit (port 0 on a pair)
    const char* edit1 = ""; // port 1 of a pair; "": one register
    const char* group = ""; // name of the check group
    const char* items = ""; // item captions, most significant bit first, blank separated
    const char* default0 = "00";
    const char* default1 = "00";
    const char* read = "";  // Read button name
    const char* write = ""; // Write button name; "": read only
    int rows = 1;           // lines the items are laid out in
};

struct RegisterListDef {
    const char* caption = "";
    std::span<const ListGroupDef> groups;
    std::span<const uint8_t> addresses;
    ExitRule exit = ExitRule::Pad; // leaving a writable edit, as the frame's rule says
};

struct ListGroup {
    const ListGroupDef* def = nullptr;
    widgets::HexEdit* edits[2] = {nullptr, nullptr};
    widgets::Binding changes[2];
    QWidget* checkGroup = nullptr;
    std::vector<QCheckBox*> items; // most significant bit first
    std::vector<widgets::Binding> itemClicks;
    QPushButton* read = nullptr;
    QPushButton* write = nullptr;
    widgets::Binding readBinding;
    widgets::Binding writeBinding;

    int tag() const { return def->tag; }
    bool pair() const { return edits[1] != nullptr; }
};

class TRegisterListPanel : public TPanelForm {
    Q_OBJECT
  public:
    TRegisterListPanel(const RegisterListDef& def, QWidget* parent);
    ~TRegisterListPanel() override;

    QComboBox* cmbAddress = nullptr;
    QCheckBox* chbAuto = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;

    // The group whose controls carry this Tag; a Tag the panel has not stops
    // the program (a table fault).
    ListGroup& group(int tag);
    // The value the items show (item i of k stands for bit k - 1 - i).
    static uint32_t itemsValue(const ListGroup& g);
    // Checks the items from the value; raises no click.
    static void showValue(ListGroup& g, uint32_t value);

    void chbAutoClick();

  protected:
    // The handlers, dispatched by the Tag of the control that raised the event.
    virtual void btnRegReadClick(ListGroup& g) = 0;
    virtual void btnRegWriteClick(ListGroup& g) = 0;
    virtual void chbRegisterClick(ListGroup& g) = 0;
    virtual void edtRegChange(ListGroup& g, int port) = 0;
    virtual void btnReadAllClick() = 0;
    virtual void btnWriteAllClick() = 0;

    void edtRegExit(ListGroup& g, int port);
    // Sets an edit's text with its change handler detached.
    static void setQuiet(ListGroup& g, int port, const QString& text);
    // The edit as a hexadecimal number; shows the conversion error when it is none.
    static bool editValue(const ListGroup& g, int port, uint8_t& value);
    bool autoWrite() const;
    // The status in the message item.
    static void showStatus(uint8_t status);
    // Read All loads the groups with Auto Write off; it is as it was afterwards.
    void withAutoWriteOff(const std::function<void()>& load);
    // The selected item's third and fourth characters as hexadecimal ("0x9A": 0x9A).
    uint8_t addressFromText() const;
    // The selected index through the address table.
    uint8_t addressFromTable() const;
    QGridLayout* extras() const { return extras_; }
    // Binds the handlers, installs the key filter and shows the form.
    void finish();

    std::vector<std::unique_ptr<ListGroup>> groups_;

  private:
    void build(const ListGroupDef& d, QGridLayout* grid, int line);

    const RegisterListDef def_;
    QGridLayout* extras_ = nullptr;
    widgets::Binding autoBinding_;
};
