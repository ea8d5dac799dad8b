// Raw binary reader: the file's first bytes over the current image, the rest kept.
#include "common/memory/image_codecs.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the image size. The image is filled with 0x5A, so bytes the file does
    // not reach can be told apart.
    const memfile::Bytes current(fuzz::imageSize(data[0]), 0x5A);
    const memfile::ByteView file(data + 1, size - 1);
    const memfile::Bytes image =
        memfile::readBin(memfile::Bytes(file.begin(), file.end()), current);
    fuzz::check(image.size() == current.size());
    // For a 3-byte file over a 16-byte image, n is 3: three bytes must match the file and 13 stay
    // 0x5A.
    const std::size_t n = std::min(file.size(), image.size());
    fuzz::check(std::equal(file.begin(), file.begin() + static_cast<long>(n), image.begin()));
    fuzz::check(std::all_of(image.begin() + static_cast<long>(n), image.end(),
                            [](uint8_t b) { return b == 0x5A; }));
    return 0;
}
