#pragma once
// Every export that sends a frame, once, with arguments for the chips of the
// library's test adapters: a register chip at 0xA0 and at 0x40/0x42, a memory
// with two-byte sub-addresses at 0xA2, a chip at the 10-bit address 0x2A5.
// Each row says what a success needs and what the export gives when it does
// not come.

#include "tests/library/dovrel_client.h"

#include <cstdint>
#include <functional>
#include <ostream>

namespace dovrel_test {

// What the adapter answers: a status in front of read data, a write's status,
// an acknowledgement that is no status, a query's bytes, the bytes clocked in
// on SPI, or nothing.
enum class Shape { ReadWithStatus, WriteWithStatus, WriteThenAck, Query, SpiRead, NoReply };

// Whether the reply begins with the adapter's status byte (an I2C transfer).
constexpr bool beginsWithStatus(Shape shape) {
    return shape == Shape::ReadWithStatus || shape == Shape::WriteWithStatus;
}

struct Export {
    const char* name;
    Shape shape;
    uint32_t reply;   // the reply bytes a success needs (0: none is read)
    uint32_t written; // the bytes a success puts into the buffer
    int64_t notSent;  // the result when the frame did not go out
    int64_t cut;      // the result when the reply did not all come back
    std::function<int64_t(const Api&, uint8_t* buffer)> call;
    friend void PrintTo(const Export& e, std::ostream* os) { *os << e.name; }
};

inline const uint8_t kExportData[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// clang-format off
#define DOVREL_ROW(name, shape, reply, written, notSent, cut, ...)                                 \
    Export{#name, Shape::shape, reply, written, notSent, cut,                                      \
           [](const Api& a, [[maybe_unused]] uint8_t* b) -> int64_t { return a.name(__VA_ARGS__); }}
// clang-format on

// In the order of the header.
inline const Export kExports[] = {
    DOVREL_ROW(I2CWriteByte, WriteWithStatus, 1, 0, 255, 255, 0xA0, 1, 2),
    DOVREL_ROW(I2CSendByte, WriteWithStatus, 1, 0, 255, 255, 0xA0, 1),
    DOVREL_ROW(I2CReceiveByte, ReadWithStatus, 2, 1, 255, 255, 0xA0, b),
    DOVREL_ROW(I2CReadByte, ReadWithStatus, 2, 1, 255, 255, 0xA0, 1, b),
    DOVREL_ROW(I2CReadArray, ReadWithStatus, 5, 4, 255, 255, 0xA0, 0, 4, b),
    DOVREL_ROW(I2CReadArrayDB, ReadWithStatus, 5, 4, 255, 255, 0xA2, 0, 0, 4, b),
    DOVREL_ROW(I2CWriteRepRead, ReadWithStatus, 5, 4, 255, 255, 0xA0, 1, kExportData, 4, b),
    DOVREL_ROW(I2CRead, ReadWithStatus, 5, 4, 255, 255, 0xA0, 4, b, 1),
    DOVREL_ROW(I2C10ReadArray, ReadWithStatus, 5, 4, 255, 255, 0x2A5, 0, 4, b),
    DOVREL_ROW(I2CWrite, WriteWithStatus, 1, 0, 255, 255, 0xA0, 4, kExportData, 1),
    DOVREL_ROW(I2CWriteArray, WriteWithStatus, 1, 0, 255, 255, 0xA0, 0, 4, kExportData),
    DOVREL_ROW(I2CWriteArrayDB, WriteWithStatus, 1, 0, 255, 255, 0xA2, 0, 0, 4, kExportData),
    DOVREL_ROW(I2CWriteRepWrite, WriteWithStatus, 1, 0, 255, 255, 0x40, 2, kExportData, 0x42, 1,
               kExportData),
    DOVREL_ROW(I2C10WriteArray, WriteWithStatus, 1, 0, 255, 255, 0x2A5, 0, 4, kExportData),
    DOVREL_ROW(SetI2CFrequency, NoReply, 0, 0, 0, 0, 100),
    DOVREL_ROW(SetI2CFrequency_DC, NoReply, 0, 0, 0, 0, 40, 40),
    DOVREL_ROW(GetI2CFrequency, Query, 4, 0, 0, 0),
    DOVREL_ROW(I2CIgnoreAck, WriteThenAck, 1, 0, 255, 255, 0),
    DOVREL_ROW(I2CGetIgnoreAck, Query, 1, 0, 255, 255),
    DOVREL_ROW(SPI_Configure, NoReply, 0, 0, 255, 255, 3),
    DOVREL_ROW(SPI_SetFrequency, NoReply, 0, 0, 255, 255, 1000),
    DOVREL_ROW(SPI_Generic, SpiRead, 3, 3, 255, 255, 3, kExportData, b),
    // Its result is the number of reply bytes read: 0 when none came.
    DOVREL_ROW(SPI_Write, WriteThenAck, 1, 0, 255, 0, 3, kExportData),
    DOVREL_ROW(SPI_WriteRead, SpiRead, 3, 3, 255, 255, 1, 3, kExportData, b),
    DOVREL_ROW(SPI_WriteWithOC, WriteThenAck, 1, 0, 255, 255, 4, kExportData),
    DOVREL_ROW(Disable_SPI, NoReply, 0, 0, 0, 0),
    DOVREL_ROW(Enable_SPI, NoReply, 0, 0, 0, 0),
    DOVREL_ROW(Disable_I2C, NoReply, 0, 0, 0, 0),
    DOVREL_ROW(Enable_I2C, NoReply, 0, 0, 0, 0),
    DOVREL_ROW(Configure_SPI_GPIO, Query, 1, 0, 0, 0, 0x0F),
    DOVREL_ROW(GPIO_SPI_Configure, NoReply, 0, 0, 0, 0, 0x0F),
    DOVREL_ROW(GPIO_SPI_Write, NoReply, 0, 0, 0, 0, 5),
    DOVREL_ROW(GPIO_SPI_Read, Query, 1, 0, 255, 255),
    DOVREL_ROW(GPIO_I2C_Write, NoReply, 0, 0, 0, 0, 3),
    DOVREL_ROW(GPIO_I2C_Read, Query, 1, 0, 255, 255),
    DOVREL_ROW(Read_IO, Query, 1, 0, 255, 255),
    DOVREL_ROW(Write_IO, NoReply, 0, 0, 0, 0, 1),
    DOVREL_ROW(Enable3VOutputPower, NoReply, 0, 0, 0, 0, 1),
    DOVREL_ROW(Enable5VOutputPower, NoReply, 0, 0, 0, 0, 1),
    DOVREL_ROW(GetFirmwareRevision, Query, 1, 0, 255, 255),
    DOVREL_ROW(GetHardwareInfo, Query, 4, 3, 255, 255, b),
};

#undef DOVREL_ROW

} // namespace dovrel_test
