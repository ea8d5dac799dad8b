#pragma once
// The panel of the PCF8563 real-time clock/calendar at 0xA2: its 16 registers
// in a grid and in display controls (clock, digits, check boxes, lists), read
// and written singly, all at once or after every edit (Auto Write), the time
// read every 450 ms while the cyclic read runs, and Reset, which only loads
// the display.

#include "i2c/core/panel_base.h"
#include "i2c/panels/memory_sensor/cyclic_timer.h"
#include "i2c/panels/memory_sensor/temp_sensor.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace widgets {
class BitCheckBox;
class HexEdit;
} // namespace widgets

// Unit state: one panel at a time, and it outlives the form.
extern uint8_t ActiveRegister;
extern uint8_t Register0Value;
extern uint8_t Register1Value;
extern bool CyclicReadOn;
extern std::array<uint8_t, 17> ClockReceiveBuffer;

class TfrmPCF8563 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCF8563(QWidget* parent = nullptr);
    ~TfrmPCF8563() override;

    QTableWidget* stgRegisters = nullptr;
    QLabel* lblActive = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnCyclic = nullptr;
    QLabel* Clock = nullptr;
    QLabel* AlarmClock = nullptr;
    QLabel* LEDday = nullptr;
    QLabel* LEDmonth = nullptr;
    QLabel* LEDyear = nullptr;
    QLabel* LEDalarmday = nullptr;
    QLabel* lblWeekday = nullptr;
    QLabel* lblAlarmWeekday = nullptr;
    widgets::BitCheckBox* chbVL = nullptr;
    widgets::BitCheckBox* chbMinuteAlarm = nullptr;
    widgets::BitCheckBox* chbHourAlarm = nullptr;
    widgets::BitCheckBox* chbDayAlarm = nullptr;
    widgets::BitCheckBox* chbWeekdayAlarm = nullptr;
    widgets::BitCheckBox* chbCLKOUT = nullptr;
    widgets::BitCheckBox* chbTimerDisable = nullptr;
    QComboBox* cmbCLKOUT = nullptr;
    QComboBox* cmbTimer = nullptr;
    widgets::HexEdit* edtTimer = nullptr;

    void btnReadRegisterClick();
    void btnWriteRegisterClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void ReadTimeClick();
    void btnReadDateClick();
    void btnCyclicClick();
    void btnResetClick();
    void TimerTimer();
    bool cyclicReading() const { return Timer.enabled(); }

    // Shows a value of register n (0..15) in its cell and controls; writes nothing.
    void UpdateRegister(int n, uint8_t v);
    uint8_t WriteByte(uint8_t Register, uint8_t Value);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void FormDeactivate() override;

  private:
    // The controls' own values (the displays show them).
    struct Shown {
        int hours = 0, minutes = 0, seconds = 0;
        int day = 1, month = 1, year = 2000, weekday = 1;
        int alarmHours = 0, alarmMinutes = 0, alarmDay = 1, alarmWeekday = 1;
    };

    void buildGrid();
    void buildTime();
    void buildDate();
    void buildAlarm();
    void buildControl();
    void setStartValues();
    // An up/down pair whose clicks step a value and then run `changed`.
    void pair(QWidget* parent, const char* name, int& value, int low, int high, bool wrap,
              void (TfrmPCF8563::*changed)());

    void setCell(int reg, uint8_t value);
    bool cellValue(int reg, uint8_t& value) const;
    // The end of every editing handler: the cell, and the chip with Auto Write.
    void compose(int reg, uint8_t value);
    void showTime();
    void showDate();
    void showAlarm();
    void showCyclic(bool on);
    uint8_t readTime(); // the Read Time transfer and its display; the status

    void UpdateClockSeconds();
    void UpdateClockMinutes();
    void UpdateClockHours();
    void UpdateClockDay();
    void UpdateWeekday();
    void UpdateClockMonth();
    void UpdateClockYear();
    void AlarmMinuteUpdate();
    void AlarmHourUpdate();
    void AlarmDayUpdate();
    void UpdateAlarmWeekday();
    void chbRegister0Click(widgets::BitCheckBox* sender);
    void chbRegister1Click(widgets::BitCheckBox* sender);
    void chbVLClick();
    void alarmBoxClick(widgets::BitCheckBox* box, int reg, const char* disabled,
                       const char* enabled);
    void cmbCLKOUTChange();
    void cmbTimerChange();
    void edtTimerChange();
    void edtTimerExit();
    void CyclicRead();

    Shown shown_;
    sensor::Link link_;
    std::array<widgets::BitCheckBox*, 3> register0Boxes_{};
    std::array<widgets::BitCheckBox*, 5> register1Boxes_{};
    widgets::Binding timerEditBinding_;
    sensor::CyclicTimer Timer;
};
extern TfrmPCF8563* frmPCF8563;
