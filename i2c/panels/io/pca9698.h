#pragma once
// The panel of the 40-bit expanders PCA9698, PCA9505 and PCA9506: five banks
// of eight pins, one set of bit boxes per register kind showing the bank of
// the chosen tab, the PCA9698's OUTCONF / ALLBNK / MODE, its Device ID and the
// SMBus alert response. Every register access goes through the main window's
// I2C primitives.

#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabBar;
class DeviceIdGroup;
struct KindDef;

namespace widgets {
class BitCheckBox;
class HexEdit;
} // namespace widgets

// The unit's slave address (bit 0 clear); it outlives the form.
extern uint8_t PCA9698Address;

class TfrmPCA9698 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA9698(QWidget* parent = nullptr);
    ~TfrmPCA9698() override;

    static constexpr int kBanks = 5;

    // One register kind: its five bank edits and its eight bit boxes.
    struct Kind {
        const KindDef* def = nullptr;
        QGroupBox* group = nullptr;
        QLabel* legend = nullptr;
        std::array<widgets::HexEdit*, kBanks> edits{};
        std::array<widgets::BitCheckBox*, 8> boxes{}; // index: the bit
        QPushButton* read = nullptr;
        QPushButton* write = nullptr;
        // Typing changes a bank edit only while it has the focus.
        std::array<widgets::Binding, kBanks> typing;
    };
    // A configuration register: its value, label and one selector per bit.
    struct ConfigRegister {
        uint8_t reg = 0;
        const char* prefix = "";
        uint8_t value = 0;
        QLabel* label = nullptr;
        QGridLayout* grid = nullptr;                                // the selectors
        std::vector<std::pair<QComboBox*, uint8_t>> selectors = {}; // selector, its bit
    };

    QTabBar* AdvTabSet = nullptr;
    QWidget* pnlI2C = nullptr;
    QComboBox* cmbAddress = nullptr;
    QCheckBox* btnAutoWrite = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QGroupBox* grbOUTCONF = nullptr;
    QGroupBox* grbALLBNK = nullptr;
    QGroupBox* grbMode = nullptr;
    QComboBox* cmbBSEL = nullptr;
    DeviceIdGroup* grbDeviceID = nullptr;
    QGroupBox* grbAlert = nullptr;
    QLabel* lblAlertResponse = nullptr;
    QPushButton* btnSMBalert = nullptr;

    // IP, OP, PI, IOC, MSK.
    std::array<Kind, 5> kinds;
    ConfigRegister OUTCONF, ALLBNK, MODE;

    // The bank the bank groups show (the tab's, or the one shown last).
    int shownBank() const { return bank_; }

    void AdvTabSetChange(int tab);
    void cmbAddressChange();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnReadRegisterClick(Kind& kind);
    void btnWriteRegistersClick(Kind& kind);
    void cmbBSELChange();
    void btnSMBalertClick();
    void btnReadDeviceIDClick();

  private:
    void buildKind(Kind& kind, const KindDef& def, QWidget* parent);
    QGroupBox* buildConfig(ConfigRegister& r, const char* group, const char* labelName,
                           const char* readName, const char* writeName);
    // A selector of one bit; rows: selectors per column.
    QComboBox* selector(ConfigRegister& r, const char* name, uint8_t bit, const QStringList& items,
                        int rows = 8);

    // The change handling of a kind on one of its edits: IP shows the value in
    // its boxes; the others, at exactly two characters, show it and with Auto
    // Write on write it to the shown bank's register.
    // The status of the write-back Auto Write sends, 0 when none went.
    uint8_t kindChange(Kind& kind, widgets::HexEdit* edit);
    void boxClick(Kind& kind, widgets::BitCheckBox* box);
    void editExit(Kind& kind, int bank);
    // Reads all five banks of a kind into its edits; the status.
    uint8_t readKind(Kind& kind);

    void selectorChange(ConfigRegister& r, QComboBox* box, uint8_t bit);
    void showConfig(ConfigRegister& r);
    void updateSelectors(ConfigRegister& r);
    uint8_t readConfig(ConfigRegister& r);
    void writeConfig(ConfigRegister& r);
    // The ALLBNK bank selectors' texts for a BSEL value, indexes kept.
    void bankSelectorTexts(bool bsel);

    bool autoWrite() const;
    uint8_t shownRegister(const Kind& kind) const;

    int bank_ = 0;
};

extern TfrmPCA9698* frmPCA9698;
