#pragma once
// One message of the I2C expert mode: the six texts of its table row (Address,
// R/W, Data, Stop?, Delay, Notes) and the frame stored for it (TMessageRecord):
//   0 PacketCount, 1 command (bit 5 read, bit 0 no STOP), 2-3 count, 4 slave
//   address (bit 0 set for a read), 5.. the data bytes.
// A write is sent as its first N + 5 bytes, a read as its first 5.

#include "common/expert/editor_rules.h"
#include "common/expert/message_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace i2cexpert {

// The texts of a message, in the order the table's columns 2 to 7 show them.
enum Cell { cAddress = 0, cRW, cData, cStop, cDelay, cNotes, kCellCount };

inline constexpr int kInitialRows = 8;
using expert::kMaxNotes;

inline constexpr uint8_t kReadBit = 0x20;
inline constexpr uint8_t kNoStopBit = 0x01;

// 1 for a read; for a write of n bytes the 64-byte packets of its n + 5 bytes.
uint8_t packetCount(bool read, std::size_t dataBytes);

inline bool isRead(const expert::MessageRecord& record) {
    return (record[1] & kReadBit) != 0;
}
// The bytes SendMessage or ReceiveMessage sends of a record.
inline std::size_t frameLength(const expert::MessageRecord& record) {
    return isRead(record) ? 5u : 5u + record[3];
}

struct Built {
    expert::Message message;
    std::string error; // empty when the texts make a message
};

// Checks the six texts and builds the row's frame from them. A row without an
// address is an empty message (zero frame) and may hold notes only; a message
// has a hex address of at most FF and at most 129 data bytes. R/W other than
// "Read" is a write and Stop? other than "No" a STOP, as the message files
// have always been read; the row then reads "Write" or "Read" and "Yes" or
// "No", so that it shows what it sends and every command that decides by its
// texts decides alike. The Delay text stays as it is: it is read when the
// pause is due.
Built buildMessage(std::vector<std::string> cells);

// The pause after a message: 0 for an empty Delay, the number of a Delay of 0
// to 60000 ms, nullopt for any other text.
std::optional<uint32_t> delayOf(const expert::Message& message);

} // namespace i2cexpert
