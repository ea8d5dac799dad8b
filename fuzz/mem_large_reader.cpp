// Two-byte-address .mem reader: refused, or an image of the current size whose
// settings and data survive a write and a read.
#include "common/memory/image_codecs.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const memfile::Bytes current(fuzz::imageSize(data[0]), 0x5A);
    const memfile::ByteView file(data + 1, size - 1);
    const auto load = memfile::readMemLarge(file, current);
    if (!load) return 0;
    fuzz::check(load.value().image.size() == current.size());
    const auto again = memfile::readMemLarge(
        memfile::writeMemLarge(load.value().image, load.value().settings), current);
    fuzz::check(again && again.value().image == load.value().image);
    fuzz::check(again.value().settings.slaveAddress == (load.value().settings.slaveAddress & 0xFE));
    fuzz::check(again.value().settings.writeTime == load.value().settings.writeTime);
    return 0;
}
