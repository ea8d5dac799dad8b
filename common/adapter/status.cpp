/*
 * Maps an adapter status byte to the colour name and text a program shows. The I2C table answers
 * for every byte through its default. The SPI table reuses the I2C entries for the shared
 * failures, has its own entries for the SPI values, and gives nothing for a byte it does not list.
 */
#include "common/adapter/status.h"

StatusText i2cStatusText(uint8_t status) {
    switch (status) {
    // Each case returns one fixed pair whose texts point at string literals, so a StatusText stays
    // valid for the whole run.
    case 0:
        return {"clGreen", "Transmission successful"};
    case 1:
        return {"clRed", "Address not acknowledged"};
    case 2:
        return {"clRed", "Data not acknowledged"};
    case 3:
        return {"clRed", "Read acknowledge corrupted"};
    case 4:
        return {"clRed", "SCL/SDA stuck low"};
    case 7:
        return {"clRed", "Arbitration Lost"};
    case 8:
        return {"clRed", "I²C Time-Out"};
    case 9:
        return {"clRed", "I²C Time-Out with no START"};
    case 11:
        return {"clRed", "Message sent with no Ack"};
    // Status 64 shows white here, while the SPI table shows it green.
    case 64:
        return {"clWhite", "Write and Verify Successful"};
    case 65:
        return {"clGreen", "Verification Successful"};
    case 72:
        return {"clRed", "Invalid Text File"};
    case 80:
        return {"clGreen", " Data sent to GPIO "};
    case 81:
        return {"clGreen", " GPIO Configured "};
    case 82:
        return {"clGreen", " Data received from GPIO "};
    case 96:
        return {"clGreen", " Slave Mode "};
    case 97:
        return {"clGreen", " Master Mode "};
    case 98:
        return {"clGreen", " Slave Mode - Idle "};
    case 99:
        return {"clGreen", " Slave Size Set Successfully "};
    case 100:
        return {"clGreen", " Slave Buffer Initialized "};
    case 101:
        return {"clGreen", " Slave Read Complete "};
    case 114:
        return {"clRed", "Device Driver not running"};
    case 117:
        return {"clRed", "System Registry Error"};
    case 128:
        return {"clRed", "Unsupported Function"};
    case 153:
        return {"clRed", "Verification Error"};
    case 170:
        return {"clRed", "No Hardware Connected"};
    case 255:
        return {"clRed", "Hardware Not Detected"};
    // Any byte not listed, 10 (stTooManyBytes) among them, lands here.
    default:
        return {"clRed", "Unspecified error"};
    }
}

std::optional<StatusText> spiStatusText(uint8_t status) {
    switch (status) {
    // Statuses 9 and 11 have I2C texts but are not listed in this switch, so the SPI program gets
    // no text for them.
    case stTransmissionSuccessful:
        return StatusText{"clGreen", "Transmission successful"};
    case stAddressNotAcknowledged:
    case stDataNotAcknowledged:
    case stReadAckCorrupted:
    case stBusStuckLow:
    case stArbitrationLost:
    case stTimeOut:
    case stInvalidTextFile:
    case stDriverNotRunning:
    case stRegistryError:
    case stVerificationError:
    case stNoHardwareConnected:
    case stHardwareNotDetected:
        // These values come back red from the I2C table; for example, 4 gives "SCL/SDA stuck low".
        return i2cStatusText(status); // the same red texts in both programs
    case stWriteVerifySuccessful:
        return StatusText{"clGreen", "Write and Verify Successful"};
    case stVerificationSuccessful:
        return StatusText{"clGreen", "Verification Successful"};
    case stVerificationNotCompleted:
        return StatusText{"clRed", "Verification not completed"};
    case stSPITransmissionComplete:
        return StatusText{"clGreen", "SPI Transmission Complete"};
    // Status 128 gets this program's own red text rather than the I2C table's.
    case stUnsupportedFunction:
        return StatusText{"clRed", "SCL stuck low"};
    default:
        return std::nullopt;
    }
}
