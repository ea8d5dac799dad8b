// Intel HEX reader: any text is either refused or gives an image of the asked
// size that the writer writes and the reader reads back unchanged; fed in
// pieces, the same text gives the same result.
#include "common/memory/image_codecs.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = fuzz::imageSize(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto image = memfile::readHex(text, n);

    memfile::HexReader reader(n);
    const std::size_t step = 1 + (data[0] / 9) % 13;
    for (std::size_t at = 0; at < text.size(); at += step)
        if (!reader.feed(text.substr(at, step))) break;
    const auto pieces = reader.finish();
    fuzz::check(pieces.ok() == image.ok());
    if (!image) {
        fuzz::check(pieces.error().kind == image.error().kind);
        return 0;
    }
    fuzz::check(pieces.value() == image.value());
    fuzz::check(image.value().size() == n);
    const auto again = memfile::readHex(memfile::writeHex(image.value()), n);
    fuzz::check(again && again.value() == image.value());
    return 0;
}
