/*
 * Turns the six texts of an expert-mode table row into a message and its stored frame, and reads a
 * row's pause on demand. buildMessage checks the address first, then rewrites the R/W and Stop?
 * texts to their standard forms, parses the data, and only then fills the record: packet count,
 * command bits, byte count, slave address and data.
 */
#include "i2c/tools/expert_message.h"

#include "common/expert/editor_rules.h"

#include <utility>

namespace i2cexpert {

uint8_t packetCount(bool read, std::size_t dataBytes) {
    if (read) return 1;
    // Rounds up the write's n + 5 bytes to whole 64-byte packets: 10 bytes give 78 / 64 = 1, 60
    // bytes give 128 / 64 = 2.
    return static_cast<uint8_t>((dataBytes + 5 + 63) / 64);
}

Built buildMessage(std::vector<std::string> cells) {
    Built out;
    cells.resize(kCellCount);
    out.message.cells = cells;
    const auto& address = cells[cAddress];
    // With no address, only notes are allowed. Any other text is an error, and the record is left
    // as it was built.
    if (address.empty()) {
        for (const int c : {cRW, cData, cStop, cDelay})
            if (!cells[static_cast<std::size_t>(c)].empty())
                out.error = "A message needs a slave address.";
        return out;
    }
    const auto slave = expert::hexCell(address);
    if (!slave) {
        out.error = expert::notHexMessage(address);
        return out;
    }
    const bool read = cells[cRW] == "Read";
    const bool stop = cells[cStop] != "No";
    cells[cRW] = read ? "Read" : "Write";
    cells[cStop] = stop ? "Yes" : "No";
    // Stored again so the row keeps the normalised texts even when the data then fails to parse.
    out.message.cells = cells;
    const expert::DataBytes data = expert::parseDataText(cells[cData], expert::kMaxDataBytes);
    if (!data.error.empty()) {
        out.error = data.error;
        return out;
    }
    expert::MessageRecord& r = out.message.record;
    const std::size_t n = data.bytes.size();
    r[0] = packetCount(read, n);
    // A read without STOP gives 0x20 | 0x01 = 0x21.
    r[1] = static_cast<uint8_t>((read ? kReadBit : 0) | (stop ? 0 : kNoStopBit));
    r[2] = 0;
    r[3] = static_cast<uint8_t>(n);
    // The read bit goes into the address byte: A0 read becomes A1.
    r[4] = static_cast<uint8_t>(*slave | (read ? 0x01 : 0x00));
    for (std::size_t k = 0; k < n; ++k)
        r[5 + k] = data.bytes[k];
    return out;
}

std::optional<uint32_t> delayOf(const expert::Message& message) {
    const std::string& text = message.cells[cDelay];
    // An empty Delay means no pause, not an error.
    if (text.empty()) return 0;
    return expert::decimalIn(text, 0, expert::kMaxDelayMs);
}

} // namespace i2cexpert
