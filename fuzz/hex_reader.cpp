// Intel HEX reader: any text is either refused or gives an image of the asked
// size that the writer writes and the reader reads back unchanged.
#include "fuzz/fuzz_check.h"
#include "common/memory/image_codecs.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t n = fuzz::imageSize(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto image = memfile::readHex(text, n);
    if (!image) return 0;
    fuzz::check(image.value().size() == n);
    const auto again = memfile::readHex(memfile::writeHex(image.value()), n);
    fuzz::check(again && again.value() == image.value());
    return 0;
}
