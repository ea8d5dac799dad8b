#include "i2c/panels/led/saa1064_file.h"

#include <algorithm>

namespace saa1064 {

namespace {

constexpr std::size_t kAddressAt = kTag.size();
constexpr std::size_t kControlAt = kAddressAt + 1;
constexpr std::size_t kDigitsAt = kControlAt + 1;
static_assert(kDigitsAt + 4 == kRecordSize);

} // namespace

std::array<uint8_t, kRecordSize> encode(const Record& record) {
    std::array<uint8_t, kRecordSize> bytes{};
    std::copy(kTag.begin(), kTag.end(), bytes.begin());
    bytes[kAddressAt] = record.address;
    bytes[kControlAt] = record.control;
    std::copy(record.digits.begin(), record.digits.end(), bytes.begin() + kDigitsAt);
    return bytes;
}

Decoded decode(std::span<const uint8_t> file) {
    // The tag is checked on what there is of it: a stranger file is refused
    // as such whatever its length; a cut one is too short.
    const auto head = static_cast<std::ptrdiff_t>(std::min(file.size(), kTag.size()));
    if (!std::equal(file.begin(), file.begin() + head, kTag.begin()))
        return {Refusal::WrongTag, {}};
    if (file.size() < kRecordSize) return {Refusal::TooShort, {}};
    Decoded d;
    d.record.address = file[kAddressAt];
    d.record.control = file[kControlAt];
    std::copy_n(file.begin() + kDigitsAt, 4, d.record.digits.begin());
    return d;
}

int addressIndex(uint8_t address) {
    const auto at = std::find(kAddresses.begin(), kAddresses.end(), address);
    return at == kAddresses.end() ? -1 : static_cast<int>(at - kAddresses.begin());
}

} // namespace saa1064
