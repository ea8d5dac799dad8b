#pragma once
// The panel of the memory-module temperature sensors (SE98A once, SE97B per
// click): temperature with its event flags, configuration bits, the three
// alarm limits held in 1/16-degree counts, the SMBus, capability and
// identification registers, Read All, Write All, Auto Write and a read once a
// second. The chips differ in a table; each unit keeps its own state, shared
// by all its panels.

#include "i2c/core/panel_base.h"
#include "i2c/panels/memory_sensor/cyclic_timer.h"
#include "i2c/panels/memory_sensor/temp_sensor.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace widgets {
class BitCheckBox;
}

struct Se98Unit {
    uint8_t Address = 0x30;
    std::array<uint8_t, 3> ReceiveBuffer{};
    uint8_t LastStatus = 0;
    uint16_t ConfigValue = 0;
    int16_t UBATValue = 0;
    int16_t LBATValue = 0;
    int16_t CATValue = 0;
};

struct Se98PanelDef {
    const char* caption = "";
    const char* autoOn = "On";
    const char* autoOff = "Off";
    bool autoColoured = false;      // Auto Write's font green / red
    bool autoInButtonPanel = false; // beside Read All and Write All
    const char* cyclicIdle = "Cyclic Read";
    std::span<const sensor::BitDef> smbus;
    bool smbusColoured = true;
    int smbusStart = -1; // -1: the boxes start grayed; else their bits
    std::span<const sensor::BitDef> capability;
};

class TSe98Panel : public TPanelForm {
    Q_OBJECT
  public:
    TSe98Panel(const Se98PanelDef& def, Se98Unit& unit, QWidget* parent);
    ~TSe98Panel() override;

    QComboBox* cmbAddress = nullptr;
    QComboBox* cmbHEN = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnCyclicRead = nullptr;
    QLabel* LED = nullptr;
    QGroupBox* grbConfiguration = nullptr;
    QGroupBox* grbSMBUS = nullptr;
    QGroupBox* grbCapability = nullptr;

    void btnReadLocalTempClick();
    void btnReadCONClick();
    void btnWriteCONClick();
    void btnReadSMBusClick();
    void btnWriteSMBusClick();
    void chbSMBUSClick();
    void btnCapabilityClick();
    void btnReadIDClick();
    void btnDeviceIDClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnCyclicReadClick();
    void TimerTimer();
    bool cyclicReading() const { return Timer.enabled(); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Limit {
        uint8_t reg = 0;
        int16_t* value = nullptr;
        const char* prefix = "";
        QLabel* hex = nullptr;
        QLabel* text = nullptr;
    };
    void buildLimit(Limit& limit, const char* group, const char* title, const char* spin,
                    const char* hexName, const char* textName, const char* writeName,
                    const char* readName);
    void readLimit(Limit& limit);
    void writeLimit(Limit& limit);
    void stepLimit(Limit& limit, int step);
    void UpdateCON(uint16_t value);
    void chbConClick(widgets::BitCheckBox* box);
    void cmbHENChange(int index);
    void chbAutoWriteClick();
    uint16_t smbusValue() const;
    void showSmbus(uint16_t value);
    bool readWord(uint8_t reg); // sets LastStatus; true on success
    void showCyclic(bool on);

    const Se98PanelDef& def_;
    Se98Unit& unit_;
    sensor::Link link_;
    std::vector<widgets::BitCheckBox*> configBoxes_; // bit 8 first
    std::vector<widgets::BitCheckBox*> smbusBoxes_;
    std::vector<widgets::BitCheckBox*> capabilityBoxes_;
    std::array<widgets::BitCheckBox*, 3> flags_{}; // ACT, AAW, BAW
    QLabel* lblTemp_ = nullptr;
    QLabel* lblTempLocal_ = nullptr;
    QLabel* lblID_ = nullptr;
    QLabel* lblDeviceID_ = nullptr;
    Limit ubat_, lbat_, cat_;
    sensor::CyclicTimer Timer;
};
