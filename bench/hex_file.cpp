// The memory panels' Intel HEX reading and writing as a command of its own, so
// that a benchmark can time it as a fresh process beside another converter:
//   hex_file read IN.hex OUT.bin SIZE   loads IN as the panels load a .hex file
//                                       onto an image of SIZE bytes, saves OUT
//                                       as they save a .bin file
//   hex_file write IN.bin OUT.hex       reads IN as the panels read a file,
//                                       saves OUT as they save a .hex file
#include "common/memory/file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fputs("usage: hex_file read IN.hex OUT.bin SIZE | hex_file write IN.bin OUT.hex\n",
               stderr);
    return 2;
}

int failed(const memfile::Error& error) {
    std::fprintf(stderr, "hex_file: %s\n", error.message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "read") == 0) {
        char* end = nullptr;
        const unsigned long long size = std::strtoull(argv[4], &end, 0);
        if (*end != '\0' || size == 0 || size > memfile::kMaxFileSize) return usage();
        const auto image = memfile::loadHex(argv[2], size);
        if (!image) return failed(image.error());
        if (const auto error = memfile::saveFile(argv[3], image.value())) return failed(*error);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        const auto image = memfile::readFile(argv[2]);
        if (!image) return failed(image.error());
        if (const auto error = memfile::saveHex(argv[3], image.value())) return failed(*error);
        return 0;
    }
    return usage();
}
