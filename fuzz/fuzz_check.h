#pragma once
// Shared by the fuzz targets: the image size a run uses, picked by the input's
// first byte, and a hard stop when a property fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline std::size_t imageSize(uint8_t selector) {
    constexpr std::size_t kSizes[] = {16, 128, 256, 512, 1024, 2048, 4096, 65536, 0x20000};
    return kSizes[selector % (sizeof kSizes / sizeof kSizes[0])];
}

inline void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace fuzz
