#pragma once
// The panel the LM75-register sensors share (LM75A/B, PCT2075, PCT2202):
// temperature read once or polled, the configuration fields as lists, the
// limits Thyst and TOS in half degrees (typed or stepped), optionally the idle
// time, Read All, Write All and Auto Write. Each chip is a table of its
// configuration fields and its differences, with its unit state.

#include "i2c/core/panel_base.h"
#include "i2c/panels/memory_sensor/temp_sensor.h"
#include "platform/ui/mdi_child.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace widgets {
class HexEdit;
}

// The state a unit keeps for its panel; it outlives the form.
struct Lm75Unit {
    uint8_t Address = 0;
    std::array<uint8_t, 3> ReceiveBuffer{};
    uint16_t ConfigValue = 0;
    int16_t ThystValue = 0;
    int16_t TOSValue = 0;
    uint8_t TidleValue = 0;
    bool ThystEdited = false;
    bool TOSEdited = false;
    bool TidleEdited = false;
    bool PollActive = false;
};

// One list item of a configuration field: the image := (image AND andMask) OR orValue.
struct ConfigChoice {
    uint16_t andMask = 0xFFFF;
    uint16_t orValue = 0;
};

struct ConfigFieldDef {
    const char* list = "";
    const char* label = "";
    std::span<const char* const> items;
    int shift = 0;                              // the field's lowest bit
    uint16_t fieldMask = 1;                     // the field's bits after the shift
    std::span<const ConfigChoice> choices = {}; // empty: a list that changes nothing
};

// The 8-bit configuration of the LM75A and PCT2075.
extern const std::span<const ConfigFieldDef> kLm75Config;

enum class TempFormat { Eleven, TwelveOrThirteen };

struct Lm75PanelDef {
    const char* caption = "";
    std::span<const uint8_t> addresses;
    uint8_t defaultAddress = 0;
    std::span<const ConfigFieldDef> config;
    uint16_t configDefault = 0;
    bool wordConfig = false;   // 16-bit configuration register
    bool alertBox = false;     // chbAL shows bit 5
    bool typedLimits = true;   // float edits (else a static text)
    bool poll = true;          // Poll button and close guard
    bool idle = false;         // Tidle register 4
    bool autoWriteOn = true;   // Auto Write at creation
    bool configTwice = false;  // Read All and Write All end with the configuration again
    bool guardWriteAll = true; // Write All takes its own click off while it runs
    const char* readTempCaption = "Read Once";
    TempFormat format = TempFormat::Eleven;
};

class TLm75Panel : public TPanelForm, public ui::CloseQuestion {
    Q_OBJECT
  public:
    TLm75Panel(const Lm75PanelDef& def, Lm75Unit& unit, QWidget* parent);

    QComboBox* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReadTemp = nullptr;
    QPushButton* btnPoll = nullptr;
    QLabel* txtTempHex = nullptr;
    QLabel* txtTemp = nullptr;
    QLabel* txtConfig = nullptr;
    QCheckBox* chbAL = nullptr;

    // The register operations; each returns the status left in byte 0.
    uint8_t ReadTemp();
    uint8_t ReadConfig();
    uint8_t ReadThyst() { return readLimit(thyst_); }
    uint8_t ReadTOS() { return readLimit(tos_); }
    uint8_t ReadTIDLE();
    uint8_t WriteConfig();
    uint8_t WriteThyst() { return writeLimit(thyst_); }
    uint8_t WriteTOS() { return writeLimit(tos_); }
    uint8_t WriteTIDLE();

    void btnReadAllClick();
    void btnWriteAllClick();
    void btnPollClick();
    void cmbAddressChange();
    void chbAutoWriteClick();

    // Polling refuses, after its message.
    bool askToClose() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // One limit row: Thyst (register 2) or TOS (register 3).
    struct Limit {
        uint8_t reg = 0;
        int16_t* value = nullptr;
        bool* edited = nullptr;
        QLabel* hex = nullptr;
        widgets::HexEdit* edit = nullptr; // typed limits
        QLabel* text = nullptr;           // else
    };
    void buildTemp(QGridLayout* grid);
    void buildLimit(QGridLayout* grid, Limit& limit, int column, const char* group,
                    const char* title, const char* name, const char* label);
    void buildIdle(QGridLayout* grid);
    void buildConfig(QGridLayout* grid);
    uint8_t readLimit(Limit& limit);
    uint8_t writeLimit(Limit& limit);
    void showLimit(Limit& limit);
    void limitCalculate(Limit& limit);
    void limitStep(Limit& limit, int step);
    void idleCalculate(bool clampLow);
    void idleStep(int step);
    void showIdle();
    void configChange(const ConfigFieldDef& field, int index);
    void showConfig();
    bool autoWrite() const;
    uint8_t readReg(uint8_t reg);
    uint8_t writeReg(uint8_t reg, uint16_t value);

    const Lm75PanelDef& def_;
    Lm75Unit& unit_;
    sensor::Link link_;
    Limit thyst_;
    Limit tos_;
    QLabel* txtTidleHex_ = nullptr;
    widgets::HexEdit* edtTidle_ = nullptr;
    std::vector<QComboBox*> configLists_;
    widgets::Binding writeAllBinding_;
};
