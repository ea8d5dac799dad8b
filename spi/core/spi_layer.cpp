// The SPI command layer: the main window's primitives over the adapter's SPI
// transfer commands.
#include "spi/core/main.h"

#include "common/adapter/spi_frames.h"
#include "common/adapter/status.h"
#include "spi/core/transfer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace serevo {
namespace {

// Every frame the main window sends is at most 255 bytes long: its sent count
// is compared as a byte.
constexpr uint32_t kMaxFrame = 255;
constexpr uint32_t kMaxWriteBytes = kMaxFrame - 4;      // SPI_Write
constexpr uint32_t kMaxWriteArrayBytes = kMaxFrame - 7; // SPI_WriteArrayOC

struct WriteOutcome {
    uint8_t status;  // 74, or 255 when the frame did not go out or nothing answered
    uint32_t result; // the bytes sent, 0 for a frame nothing answered
};

// A write with opcode and its acknowledgement, copied into the caller's
// buffer as far as it holds it once it came; bytes it did not bring keep
// what the buffer held.
WriteOutcome acknowledgedWrite(const std::vector<uint8_t>& frame,
                               std::span<uint8_t> ReceiveBuffer) {
    WriteOutcome outcome{stHardwareNotDetected, send(frame)};
    if (!frame.empty() && outcome.result == frame.size()) {
        Acknowledgement acknowledgement{};
        const std::size_t held = std::min(acknowledgement.size(), ReceiveBuffer.size());
        std::copy_n(ReceiveBuffer.begin(), held, acknowledgement.begin());
        if (readAcknowledgement(acknowledgement)) {
            std::copy_n(acknowledgement.begin(), held, ReceiveBuffer.begin());
            outcome.status = stSPITransmissionComplete;
        } else {
            outcome.result = 0;
        }
    }
    if (outcome.status != stSPITransmissionComplete && !ReceiveBuffer.empty())
        ReceiveBuffer[0] = stHardwareNotDetected;
    return outcome;
}

} // namespace

uint8_t TfrmMain::SPI_Write(uint16_t nBytes, std::span<const uint8_t> WriteData) {
    if (nBytes > kMaxWriteBytes || WriteData.size() < nBytes) return stHardwareNotDetected;
    std::array<uint8_t, 1> reply{};
    const std::optional<uint32_t> received =
        exchange(spi_frames::write(WriteData.first(nBytes)), reply);
    if (!received) return stHardwareNotDetected;
    return static_cast<uint8_t>(*received); // the reply bytes read, not their value
}

uint8_t TfrmMain::SPI_WriteByteOC(uint8_t OpCode, uint8_t WriteOpCode, uint8_t Subaddress,
                                  uint8_t DataByte, std::span<uint8_t> ReceiveBuffer) {
    const std::array<uint8_t, 3> bytes{WriteOpCode, Subaddress, DataByte};
    const WriteOutcome outcome =
        acknowledgedWrite(spi_frames::writeWithOpcode(OpCode, bytes), ReceiveBuffer);
    ErrorMessage(outcome.status);
    return outcome.status;
}

uint8_t TfrmMain::SPI_WriteArrayOC(uint8_t OpCode, uint8_t WriteOpCode, uint8_t Subaddress,
                                   uint16_t NumBytes, std::span<const uint8_t> DataPointer,
                                   std::span<uint8_t> ReceiveBuffer) {
    std::vector<uint8_t> frame;
    if (NumBytes <= kMaxWriteArrayBytes && DataPointer.size() >= NumBytes) {
        std::vector<uint8_t> bytes{WriteOpCode, Subaddress};
        bytes.insert(bytes.end(), DataPointer.begin(), DataPointer.begin() + NumBytes);
        frame = spi_frames::writeWithOpcode(OpCode, bytes);
    }
    // A refused frame is not sent and fails as one that did not go out.
    const WriteOutcome outcome = acknowledgedWrite(frame, ReceiveBuffer);
    ErrorMessage(outcome.status);
    return static_cast<uint8_t>(outcome.result);
}

uint8_t TfrmMain::SPI_ReadArray(uint8_t ReadOpCode, uint8_t Subaddress, uint16_t NumBytes,
                                std::span<uint8_t> ReceiveBuffer) {
    const uint32_t count = NumBytes + 2u;
    if (count > spi_frames::kMaxCount || ReceiveBuffer.size() < count) return stHardwareNotDetected;
    const std::array<uint8_t, 2> mosi{ReadOpCode, Subaddress};
    const std::optional<uint32_t> received =
        exchange(spi_frames::transfer(mosi, count), ReceiveBuffer.first(count));
    return received && *received == count ? stTransmissionSuccessful : stHardwareNotDetected;
}

uint8_t TfrmMain::SPI_ReadArrayDB(uint8_t ReadOpCode, uint8_t Highaddress, uint8_t LowAddress,
                                  uint16_t WriteBytes, uint16_t ReadBytes,
                                  std::span<uint8_t> ReceiveBuffer) {
    const std::array<uint8_t, 3> bytes{ReadOpCode, Highaddress, LowAddress};
    // The count may not claim more bytes than the frame carries.
    if (WriteBytes + 1u > bytes.size() || ReceiveBuffer.size() < ReadBytes) return 0;
    const std::vector<uint8_t> frame = spi_frames::writeRead(bytes, WriteBytes + 1u, ReadBytes);
    const uint32_t sent = send(frame);
    if (sent != frame.size()) return static_cast<uint8_t>(sent);
    const uint32_t received = UsbRead(ReadBytes, ReceiveBuffer.data());
    return received == ReadBytes ? static_cast<uint8_t>(frame.size()) : 0;
}

uint8_t TfrmMain::SPI_ReadArrayTB(uint8_t ReadOpCode, int32_t EEaddress, uint16_t WriteBytes,
                                  uint16_t ReadBytes, std::span<uint8_t> ReceiveBuffer) {
    const auto address = static_cast<uint32_t>(EEaddress);
    const std::array<uint8_t, 4> bytes{ReadOpCode, static_cast<uint8_t>(address >> 16),
                                       static_cast<uint8_t>(address >> 8),
                                       static_cast<uint8_t>(address)};
    if (WriteBytes + 1u > bytes.size() || ReceiveBuffer.size() < ReadBytes)
        return stNoHardwareConnected;
    const std::optional<uint32_t> received = exchange(
        spi_frames::writeRead(bytes, WriteBytes + 1u, ReadBytes), ReceiveBuffer.first(ReadBytes));
    return received && *received == ReadBytes ? stTransmissionSuccessful : stNoHardwareConnected;
}

} // namespace serevo
