// One-byte-address .mem reader: refused, or an image of the current size that
// survives a write and a read with its settings.
#include "fuzz/fuzz_check.h"
#include "common/memory/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const memfile::Bytes current(fuzz::imageSize(data[0] % 6), 0x5A);
    const memfile::ByteView file(data + 1, size - 1);
    const auto load = memfile::readMemSmall(file, current);
    if (!load) return 0;
    fuzz::check(load.value().image.size() == current.size());
    const auto again = memfile::readMemSmall(
        memfile::writeMemSmall(load.value().image, load.value().settings), current);
    fuzz::check(again && again.value().image == load.value().image);
    fuzz::check(again.value().settings.slaveAddress == load.value().settings.slaveAddress);
    fuzz::check(again.value().settings.writeTime == load.value().settings.writeTime);
    return 0;
}
