// Grid-text reader: refused, or an image of the current size that round-trips.
#include "fuzz/fuzz_check.h"
#include "common/memory/image_codecs.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the image size, and the rest is the grid text.
    const memfile::Bytes current(fuzz::imageSize(data[0]), 0x5A);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto image = memfile::readCsv(text, current);
    if (!image) return 0;
    fuzz::check(image.value().size() == current.size());
    // Writing an accepted image and reading it again over the same image must give it back
    // exactly.
    const auto again = memfile::readCsv(memfile::writeCsv(image.value()), current);
    fuzz::check(again && again.value() == image.value());
    return 0;
}
