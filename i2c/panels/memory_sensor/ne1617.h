#pragma once
// The NE1617(A) panel: internal and external temperatures in whole degrees,
// status, configuration, conversion rate and the four limits, read through
// registers 0x00-0x08 and written through 0x09-0x0E; One Shot, Read All,
// Write All and Auto Write.

#include "i2c/core/panel_base.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace widgets {
class BitCheckBox;
}

extern uint8_t NE1617Address; // unit state, outlives the form
extern std::array<uint8_t, 2> NE1617ReceiveBuffer;
namespace ne1617 {
extern uint8_t LastStatus;
}

class TfrmNE1617 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmNE1617(QWidget* parent = nullptr);

    QComboBox* cmbAddress = nullptr;
    QComboBox* cmbWCR = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QCheckBox* chbWCM = nullptr;
    QCheckBox* chbWCRS = nullptr;
    QGroupBox* grbWC = nullptr;
    QGroupBox* grbWCR = nullptr;

    uint8_t ReadByte(uint8_t reg);
    uint8_t WriteByte(uint8_t reg, uint8_t value);
    void btnOneShotClick();
    void btnReadAllClick();
    void btnWriteAllClick();

  private:
    struct Limit {
        QSpinBox* spin = nullptr;
        uint8_t reg = 0;
    };
    void readClick(size_t row);
    void chbWCClick();
    void cmbWCRChange();
    void spinChange(const Limit& limit);
    void afterWrite();
    void setAutoWrite(bool on);

    std::vector<QGroupBox*> groups_; // one per read register
    std::vector<QLabel*> labels_;    // null where boxes show the value
    std::vector<widgets::BitCheckBox*> statusBoxes_;
    QCheckBox* chbMask_ = nullptr;
    QCheckBox* chbRunStop_ = nullptr;
    std::array<Limit, 4> limits_{};
};
extern TfrmNE1617* frmNE1617;
