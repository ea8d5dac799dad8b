#pragma once
// The adapter's command frames: byte 0 the number of 64-byte USB packets the
// frame fills, byte 1 the command, then its fields (16-bit counts high byte
// first). Pure code, shared by the programs and the library.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum TAdapterCommand : uint8_t {
    cmdI2CWrite = 0x00,
    cmdI2CWriteNoStop = 0x01,
    cmdI2CRead = 0x20,
    cmdI2CReadNoStop = 0x21,
    cmdI2CWriteRead = 0x40,
    cmdI2CIgnoreAck = 0x43,
    cmdI2CGetIgnoreAck = 0x44,
    cmdSPIWrite = 0x60,
    cmdSPITransfer = 0x61,
    cmdSPIWriteRead = 0x62,
    cmdSPIWriteWithOC = 0x63,
    cmdSetSPIFrequency = 0x64,
    cmdSPIConfigure = 0x65,
    cmdGetSPIConfig = 0x66,
    cmd3VPowerOff = 0x70,
    cmd3VPowerOn = 0x71,
    cmd5VPowerOff = 0x74,
    cmd5VPowerOn = 0x75,
    cmdReadIO = 0x83,
    cmdWriteIOLow = 0x86,
    cmdWriteIOHigh = 0x87,
    cmdSetI2CFrequency = 0x90,
    cmdGetFirmwareRevision = 0xF0,
    cmdGetHardwareInfo = 0xF7,
};

namespace frames {

constexpr uint32_t kPacketSize = 64;
// Largest I2C write-array frame the host builds (so at most 495 data bytes).
constexpr uint32_t kMaxWriteArrayFrame = 501;
constexpr uint32_t kMaxWriteArrayBytes = kMaxWriteArrayFrame - 6;

// ceil(length / 64), at least 1.
constexpr uint8_t packetCount(uint32_t frameLength) {
    const uint32_t n = (frameLength + kPacketSize - 1) / kPacketSize;
    return static_cast<uint8_t>(n == 0 ? 1 : n);
}

constexpr uint8_t writeAddress(uint8_t address) {
    return address & 0xFE;
}
constexpr uint8_t readAddress(uint8_t address) {
    return address | 0x01;
}

// A two-byte command with no fields: [1, command].
std::array<uint8_t, 2> simple(TAdapterCommand command);

// One register write: [1, 00, 00, 02, address&FE, subaddress, data].
std::array<uint8_t, 7> i2cWriteByte(uint8_t address, uint8_t subaddress, uint8_t data);
// One register read: [1, 40, 00, 01, 00, 01, address&FE, address|1, subaddress].
std::array<uint8_t, 9> i2cReadByte(uint8_t address, uint8_t subaddress);
// A register block read of count bytes (16-bit count).
std::array<uint8_t, 9> i2cReadArray(uint8_t address, uint8_t subaddress, uint16_t count);
// The register block write: numBytes + 6 bytes, packet count (numBytes + 69) / 64,
// the address as given, the subaddress, then numBytes bytes of data (the count
// field covers the subaddress and numBytes - 1 of them). Empty when numBytes is
// over the limit or data holds fewer than numBytes bytes.
std::vector<uint8_t> i2cWriteArray(uint8_t address, uint8_t subaddress, uint16_t numBytes,
                                   std::span<const uint8_t> data);
// [1, 0x90, SCLH, SCLL].
std::array<uint8_t, 4> setI2CFrequency(uint8_t sclh, uint8_t scll);
// [1, 0x43, on].
std::array<uint8_t, 3> ignoreAck(bool on);

} // namespace frames
