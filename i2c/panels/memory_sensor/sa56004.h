#pragma once
// The SA56004 panel: local and remote temperatures, status, configuration,
// conversion rate, setpoints, offset, T_CRIT limits and hysteresis, read
// through one register number and written through another; Write All, Auto
// Write, One Shot and a cyclic read every 1250 ms.

#include "i2c/core/panel_base.h"
#include "i2c/panels/memory_sensor/cyclic_timer.h"
#include "platform/widgets/binding.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace widgets {
class BitCheckBox;
}

extern uint8_t SA56004Address; // unit state, outlives the form
extern std::array<uint8_t, 2> SA56004ReceiveBuffer;
namespace sa56004 {
extern uint8_t LastStatus;
extern uint8_t ConfigValue;
} // namespace sa56004

class TfrmSA56004 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmSA56004(QWidget* parent = nullptr);
    ~TfrmSA56004() override;

    QComboBox* cmbAddress = nullptr;
    QComboBox* cmbCR = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QCheckBox* chbAlertMode = nullptr;
    QPushButton* btnCyclicRead = nullptr;
    QGroupBox* grbStatus = nullptr;
    QGroupBox* grbConfiguration = nullptr;

    uint8_t WriteByte(uint8_t reg, uint8_t value);
    void ResetAutoWrite();
    void UpdateCON(uint8_t value);
    void btnReadLocalTempClick();
    void btnRemoteTempClick();
    void btnCyclicReadClick();
    void btnWriteAllClick();
    void TimerTimer();
    bool cyclicReading() const { return Timer.enabled(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void FormDeactivate() override;

  private:
    // A value held by one spin edit, or by a high and a low byte.
    struct Value {
        const char* label = "";
        const char* prefix = "";
        uint8_t writeHigh = 0, writeLow = 0; // writeLow 0: one byte
        bool hysteresis = false;
        bool resetsStatus = false; // the offset's change starts from a clean status
        QSpinBox* high = nullptr;
        QSpinBox* low = nullptr;
        QLabel* text = nullptr;
        std::vector<widgets::Binding> bindings{};
    };
    QSpinBox* spin(QWidget* parent, const char* name, int value, int step, int maximum);
    void addValue(Value& v, QWidget* parent, const char* high, int highValue, const char* low,
                  const QString& labelText);
    void showValue(Value& v);
    void valueChange(Value& v);
    void load(Value& v, uint8_t high, std::optional<uint8_t> low = std::nullopt);
    bool readReg(uint8_t reg, uint8_t& value);
    uint8_t writeValue(Value& v); // high, then low while 0
    void chbConClick(widgets::BitCheckBox* box);
    void cmbCRChange();
    void chbAlertModeClick();
    void chbAutoWriteClick();
    void setAutoWrite(bool on);
    void readLocalLimits();
    void readRemoteLimits();
    void readOffset();
    void readSingle(Value& v, uint8_t reg);
    void readStatus();
    void readCR();
    void readID();
    void showCyclic(bool on);
    bool temperature(uint8_t highReg, uint8_t lowReg, const char* hb, const char* lb, QLabel* text,
                     const QString& prefix);

    Value lhs_, lls_, rhs_, rls_, rto_, rcs_, lcs_, th_;
    std::vector<widgets::BitCheckBox*> statusBoxes_;
    std::vector<widgets::BitCheckBox*> configBoxes_;
    std::vector<widgets::Binding> configBindings_;
    QLabel* lblTempLocal_ = nullptr;
    QLabel* lblTempRET_ = nullptr;
    QLabel* lblID_ = nullptr;
    QLabel* lblRDR_ = nullptr;
    sensor::CyclicTimer Timer;
};
extern TfrmSA56004* frmSA56004;
