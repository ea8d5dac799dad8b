#pragma once
// The reserved I2C addresses that reach every chip on the bus rather than one:
//   - general call, 0x00 (write form 0x00): each byte goes to every chip that
//     listens; 0x06 is the software reset;
//   - Device ID, 0x7C (0xF8 / 0xF9): a write of a chip's address byte selects
//     it, a repeated START then reads its three ID bytes (again and again);
//   - SMBus alert response, 0x0C (read form 0x19): of the chips pulling the
//     alert line the one with the lowest address wins the arbitration, sends
//     its address byte and lets the line go.
// The bus asks for a router when no slave holds the address; each router lives
// for one transaction (a repeated START included).

#include "tests/emulator/i2c_bus.h"

#include <cstdint>
#include <map>
#include <memory>

namespace emu {

inline constexpr uint8_t kGeneralCallAddress = 0x00;
inline constexpr uint8_t kAlertResponseAddress = 0x0C;
inline constexpr uint8_t kDeviceIdAddress = 0x7C;
inline constexpr uint8_t kSoftwareReset = 0x06;

// The router of a reserved 7-bit address over the bus's slaves, or null for
// any other address. The slaves must outlive the transaction.
std::shared_ptr<I2cSlave>
reservedAddress(uint8_t address7, const std::map<uint8_t, std::shared_ptr<I2cSlave>>& slaves);

} // namespace emu
