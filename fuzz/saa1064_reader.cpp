// SAA1064 data-file reader: refused for a reason the bytes show, or a record
// that is the file's first 21 bytes and survives a write and a read.
#include "fuzz/fuzz_check.h"
#include "i2c/panels/led/saa1064_file.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    const saa1064::Decoded d = saa1064::decode(file);
    const std::size_t head = std::min(size, saa1064::kTag.size());
    const bool tagFits = std::equal(file.begin(), file.begin() + head, saa1064::kTag.begin());
    switch (d.refusal) {
    case saa1064::Refusal::WrongTag:
        fuzz::check(!tagFits);
        return 0;
    case saa1064::Refusal::TooShort:
        fuzz::check(tagFits && size < saa1064::kRecordSize);
        return 0;
    case saa1064::Refusal::None:
        break;
    }
    fuzz::check(tagFits && size >= saa1064::kRecordSize);
    const auto written = saa1064::encode(d.record);
    fuzz::check(std::equal(written.begin(), written.end(), file.begin()));
    const saa1064::Decoded again = saa1064::decode(written);
    fuzz::check(again.refusal == saa1064::Refusal::None && again.record == d.record);
    fuzz::check((saa1064::addressIndex(d.record.address) >= 0) ==
                (std::find(saa1064::kAddresses.begin(), saa1064::kAddresses.end(),
                           d.record.address) != saa1064::kAddresses.end()));
    return 0;
}
