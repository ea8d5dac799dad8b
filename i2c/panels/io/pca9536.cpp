#include "i2c/panels/io/pca9536.h"

#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "i2c/panels/io/register_io.h"
#include "common/adapter/status.h"

#include <QHBoxLayout>
#include <QLabel>

std::array<uint8_t, 2> PCA9536ReceiveBuffer{};
TfrmPCA9536* frmPCA9536 = nullptr;

namespace {

constexpr uint8_t kNotSent = stHardwareNotDetected;

constexpr auto kRows = expanderRows({}, 4);

const RegisterPanelDef kPanel{"PCA9536 / PCA9537 I/O Expanders", kRows};

} // namespace

TfrmPCA9536::TfrmPCA9536(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9536);
    lblAddress = new QLabel(QStringLiteral("0x82"), this);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setFrameShape(QFrame::Panel);
    lblAddress->setFrameShadow(QFrame::Sunken);
    showAddress(lblAddress);
    finish();
}

uint8_t TfrmPCA9536::address() const {
    bool ok = false;
    const uint32_t value = lblAddress->text().toUInt(&ok, 0);
    return ok ? static_cast<uint8_t>(value) : 0;
}

uint8_t TfrmPCA9536::ReadPCA9536Register(uint8_t RegisterNumber) {
    const regio::Transfer t = regio::transact(regio::readFrame(address(), RegisterNumber, 1),
                                              PCA9536ReceiveBuffer, kNotSent);
    if (t.sent) showStatus(t.status);
    return t.status;
}

void TfrmPCA9536::readClick(RegisterRow& r) {
    widgets::Detached guard(r.readBinding);
    const uint8_t status = ReadPCA9536Register(r.def->reg);
    if (status == stTransmissionSuccessful) {
        r.edit->setText(widgets::hex2(PCA9536ReceiveBuffer[1]));
        if (r.def->reg == 0) Reg0Update(PCA9536ReceiveBuffer[1]);
    }
    showStatus(status);
}

void TfrmPCA9536::writeClick(RegisterRow& r) {
    widgets::Detached guard(r.writeBinding);
    uint8_t value = 0;
    if (!rowValue(r, value)) return;
    std::array<uint8_t, 2> reply{};
    const regio::Transfer t =
        regio::transact(regio::writeByteFrame(address(), r.def->reg, value), reply, kNotSent, 1);
    showStatus(t.status);
}

void TfrmPCA9536::readAllClick() {
    withAutoWriteOff([this] {
        for (uint8_t reg = 0; reg <= 3; ++reg) {
            if (ReadPCA9536Register(reg) != stTransmissionSuccessful) break;
            row(reg).edit->setText(widgets::hex2(PCA9536ReceiveBuffer[1]));
            if (reg == 0) Reg0Update(PCA9536ReceiveBuffer[1]);
        }
    });
    showStatus(PCA9536ReceiveBuffer[0]);
}

void TfrmPCA9536::writeAllClick() {
    regio::FirstFailure shown;
    std::array<uint8_t, 2> reply{};
    for (uint8_t reg = 1; reg <= 3; ++reg) {
        uint8_t value = 0;
        if (!rowValue(row(reg), value)) return;
        const regio::Transfer t =
            regio::transact(regio::writeByteFrame(address(), reg, value), reply, kNotSent, 1);
        shown.add(t.status);
        if (!t.sent) break;
    }
    showStatus(shown.status());
}
