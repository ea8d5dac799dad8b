#pragma once
// The status byte that starts the adapter's reply to every I2C transfer, and
// the text and colour the programs show for each value.

#include <cstdint>
#include <optional>
#include <string_view>

enum TAdapterStatus : uint8_t {
    stTransmissionSuccessful = 0,
    stAddressNotAcknowledged = 1,
    stDataNotAcknowledged = 2,
    stReadAckCorrupted = 3,
    stBusStuckLow = 4,
    stArbitrationLost = 7,
    stTimeOut = 8,
    stTimeOutNoStart = 9,
    stTooManyBytes = 10,
    stSentWithNoAck = 11,
    stWriteVerifySuccessful = 64,
    stVerificationSuccessful = 65,
    stInvalidTextFile = 72,
    stVerificationNotCompleted = 73,
    stSPITransmissionComplete = 74,
    stGPIODataSent = 80,
    stGPIOConfigured = 81,
    stGPIODataReceived = 82,
    stSlaveMode = 96,
    stMasterMode = 97,
    stSlaveModeIdle = 98,
    stSlaveSizeSet = 99,
    stSlaveBufferInitialized = 100,
    stSlaveReadComplete = 101,
    stDriverNotRunning = 114,
    stRegistryError = 117,
    stUnsupportedFunction = 128,
    stVerificationError = 153,
    stNoHardwareConnected = 170,
    stHardwareNotDetected = 255,
};

struct StatusText {
    std::string_view colour; // a colour name: clGreen, clRed, clWhite
    std::string_view text;   // UTF-8, blanks kept
};

// The I2C program's text for a status; "Unspecified error" in red for values
// without one.
StatusText i2cStatusText(uint8_t status);

// The SPI program's text for a status; none for a value outside its table.
std::optional<StatusText> spiStatusText(uint8_t status);
