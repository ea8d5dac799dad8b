#include "spi/tools/spi_message.h"

#include "common/expert/editor_rules.h"

#include <algorithm>

namespace spiexpert {

uint8_t packetCount(std::size_t n) {
    // The frame is n + 4 bytes rounded up to whole 64-byte packets. For example, n = 60 gives (64
    // + 63) / 64 = 1, and n = 61 gives 128 / 64 = 2.
    return static_cast<uint8_t>((n + 4 + 63) / 64);
}

expert::MessageRecord recordOf(std::span<const uint8_t> mosi) {
    expert::MessageRecord r{};
    // Bytes past kMaxDataBytes are dropped rather than refused.
    const std::size_t n = std::min(mosi.size(), static_cast<std::size_t>(expert::kMaxDataBytes));
    // With no bytes the frame stays all zero, so its count byte says an empty message.
    if (n == 0) return r;
    r[0] = packetCount(n);
    r[1] = kTransfer;
    r[2] = 0;
    r[3] = static_cast<uint8_t>(n);
    std::copy_n(mosi.begin(), n, r.begin() + 4);
    return r;
}

Built recordFromText(std::string_view dataText) {
    Built out;
    const expert::DataBytes data = expert::parseDataText(dataText, expert::kMaxDataBytes);
    if (!data.error.empty())
        out.error = data.error;
    else
        out.record = recordOf(data.bytes);
    return out;
}

std::optional<uint32_t> delayOf(std::string_view delayText) {
    const auto value = expert::decimalIn(delayText, 0, expert::kMaxDelayMs);
    if (!value) return std::nullopt;
    return *value;
}

} // namespace spiexpert
