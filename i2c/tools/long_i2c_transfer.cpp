// The four transfer modes of the user-definable device: one register or all,
// all in one block or one register per transfer.
#include "i2c/tools/long_i2c.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "common/adapter/status_reply.h"
#include "common/adapter/transfer.h"
#include "i2c/core/main.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>

#include <array>
#include <vector>

namespace {

// The status of a reply: its first byte; no reply at all, or a success
// whose data did not all arrive, is a failure, never a success.
uint8_t replyStatus(const uint8_t* reply, uint32_t received, uint32_t wanted) {
    return statusStands(reply[0], received, wanted) ? reply[0] : uint8_t(stHardwareNotDetected);
}

template <std::size_t N> bool sendWhole(const std::array<uint8_t, N>& frame) {
    return UsbWrite(static_cast<int32_t>(N), frame.data()) == N;
}

void showStatus(uint8_t status) {
    if (frmMain) frmMain->ErrorMessage(status);
}

// The 10-byte block read: the read count, the start register 0 and one
// spare byte that the adapter does not count.
std::array<uint8_t, 10> readAllFrame(uint8_t address, uint16_t count) {
    const auto read = frames::i2cReadArray(address, 0, count);
    std::array<uint8_t, 10> frame{};
    std::copy(read.begin(), read.end(), frame.begin());
    return frame;
}

} // namespace

bool TfrmLongI2C::cellValue(int reg, uint8_t& value) {
    const QString text = cellText(reg);
    uint32_t v = 0;
    if (!widgets::parseHex(text, v) || v > 0xFF) {
        showConversionError(text);
        return false;
    }
    value = static_cast<uint8_t>(v);
    return true;
}

bool TfrmLongI2C::collectValues(std::vector<uint8_t>& values) {
    values.assign(static_cast<std::size_t>(MaxRegister) + 1, 0);
    for (int reg = 0; reg <= MaxRegister; ++reg)
        if (!cellValue(reg, values[static_cast<std::size_t>(reg)])) return false;
    return true;
}

void TfrmLongI2C::btnWriteOneClick() {
    if (CurrentRegister > MaxRegister) {
        const QString text = QStringLiteral("Invalid register ... no write performed");
        showMessageItem(QStringLiteral("<FONT color=\"clRed\">") + text +
                        QStringLiteral("</FONT>"));
        ui::message(text);
        return;
    }
    if (!CheckAddress()) return;
    uint8_t value = 0;
    if (!cellValue(CurrentRegister, value)) return;
    const DeviceWindowDisabled off;
    if (frmMain) frmMain->I2CWriteByte(DeviceAddress, static_cast<uint8_t>(CurrentRegister), value);
}

void TfrmLongI2C::btnReadOneClick() {
    const widgets::Detached guard(readOneBinding_);
    DeviceChanged = true;
    if (CurrentRegister > MaxRegister) {
        ui::message(QStringLiteral("Invalid device register ... no read performed"));
        return;
    }
    if (!CheckAddress()) return;
    uint8_t status = stHardwareNotDetected;
    readRegister(CurrentRegister, status);
    showStatus(status);
}

bool TfrmLongI2C::readRegister(int reg, uint8_t& status) {
    if (!sendWhole(frames::i2cReadByte(DeviceAddress, static_cast<uint8_t>(reg)))) {
        status = stHardwareNotDetected;
        return false;
    }
    // A fresh buffer each time: a reply that brings no data byte leaves the
    // cell as it was, never with an earlier register's value; nor does the
    // byte of a read the chip refused, which is no value of its register.
    std::array<uint8_t, 2> reply{};
    const uint32_t received = UsbRead(2, reply.data());
    if (received == 2 && reply[0] == stTransmissionSuccessful)
        setCellText(reg, widgets::hex2(reply[1]));
    status = replyStatus(reply.data(), received, 2);
    return true;
}

void TfrmLongI2C::btnReadClick() {
    if (chbOneAtATime->isChecked())
        ReadOneByteAtATime();
    else
        ReadAllBytes();
}

void TfrmLongI2C::btnWriteClick() {
    if (chbOneAtATime->isChecked())
        WriteOneByteAtATime();
    else
        WriteAllBytes();
}

void TfrmLongI2C::ReadAllBytes() {
    DeviceChanged = true;
    if (!CheckAddress()) return;
    const DeviceWindowDisabled off;
    const auto count = static_cast<uint16_t>(MaxRegister + 1);
    uint8_t status = stHardwareNotDetected;
    if (sendWhole(readAllFrame(DeviceAddress, count))) {
        std::vector<uint8_t> reply(count + 1u, 0);
        const uint32_t received = UsbRead(static_cast<int32_t>(reply.size()), reply.data());
        // Only a whole reply of a read that succeeded is the chip's registers.
        if (received == reply.size() && reply[0] == stTransmissionSuccessful)
            for (int reg = 0; reg <= MaxRegister; ++reg)
                setCellText(reg, widgets::hex2(reply[static_cast<std::size_t>(reg) + 1]));
        status = replyStatus(reply.data(), received, static_cast<uint32_t>(reply.size()));
    }
    showStatus(status);
}

void TfrmLongI2C::ReadOneByteAtATime() {
    const widgets::Detached guard(readOneBinding_);
    DeviceChanged = true;
    if (!CheckAddress()) return;
    const DeviceWindowDisabled off;
    // A non-zero status does not end the loop; a frame not sent does. The
    // first failure stays shown: later registers read well do not cover it.
    transfer::FirstFailure shown;
    for (int reg = 0; reg <= MaxRegister; ++reg) {
        uint8_t status = stHardwareNotDetected;
        const bool sent = readRegister(reg, status);
        shown.add(status);
        if (!sent) break;
    }
    showStatus(shown.status());
}

void TfrmLongI2C::WriteAllBytes() {
    const DeviceWindowDisabled off;
    if (!CheckAddress()) return;
    std::vector<uint8_t> buffer;
    if (!collectValues(buffer)) return;
    // The count covers the start register and the values; the frame carries
    // one byte more, the spare byte at the end.
    buffer.push_back(0);
    const auto count = static_cast<uint16_t>(MaxRegister + 2);
    uint8_t status = stHardwareNotDetected;
    if (frmMain && frmMain->I2CWriteArray(DeviceAddress, 0, count, buffer) == count + 6u) {
        uint8_t reply = 0;
        status = replyStatus(&reply, UsbRead(1, &reply), 1);
    }
    showStatus(status);
}

void TfrmLongI2C::WriteOneByteAtATime() {
    if (!CheckAddress()) return;
    const DeviceWindowDisabled off;
    std::vector<uint8_t> values;
    if (!collectValues(values)) return;
    // The first failure stays shown, as in ReadOneByteAtATime.
    transfer::FirstFailure shown;
    for (int reg = 0; reg <= MaxRegister; ++reg) {
        if (!sendWhole(frames::i2cWriteByte(DeviceAddress, static_cast<uint8_t>(reg),
                                            values[static_cast<std::size_t>(reg)]))) {
            shown.add(stHardwareNotDetected);
            break;
        }
        std::array<uint8_t, 2> reply{};
        const uint32_t received = UsbRead(2, reply.data());
        const uint8_t status = replyStatus(reply.data(), received, 1);
        // Only a reply of the status alone goes on to the next register. One
        // of another length ends the command short of its registers: no
        // success, whatever it says.
        if (received != 1) {
            shown.add(status == stTransmissionSuccessful ? uint8_t(stHardwareNotDetected) : status);
            break;
        }
        shown.add(status);
    }
    showStatus(shown.status());
}
