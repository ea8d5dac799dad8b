#pragma once
// Writers and readers of the memory-image files, over byte buffers: raw .bin,
// Intel HEX .hex, grid text .csv and the two .mem layouts. Readers decode into
// a new image and never touch the caller's; the caller swaps it in on success.

#include "common/memory/codec_result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace memfile {

using ByteView = std::span<const uint8_t>;

// Raw binary: exactly the image.
Bytes writeBin(ByteView image);
// The file's first bytes over a copy of `current`: a shorter file leaves the rest
// as it was, bytes past the image are ignored.
Bytes readBin(ByteView file, ByteView current);

// Intel HEX, CR LF lines: one 16-byte data record per row that is not all 0xFF,
// an extended linear address record before the first row of each 64 KB above
// the first, and the end record ":00000001FF".
std::string writeHex(ByteView image);
// The same into a buffer of at least hexSizeBound(image) bytes; returns the
// length written.
std::size_t hexSizeBound(ByteView image);
std::size_t writeHexTo(ByteView image, char* out);
// The same text handed to `sink` piece by piece, for images too large to hold
// their text at once.
void writeHexStream(ByteView image, const std::function<void(std::string_view)>& sink);
// Every line is checked whole (":", length, hex digits, checksum). Data records
// land on an image of `size` bytes preset to 0xFF; types 02 and 04 move the base
// address, 03 and 05 are ignored, 01 ends the file; any other type, a blank or
// short line, a byte outside the image, or no end record refuses the file.
Result<Bytes> readHex(std::string_view text, std::size_t size);

// Grid text: one CR LF line per row, 16 fields of two hex digits joined by ",".
std::string writeCsv(ByteView image);
// Rows from the top over a copy of `current`; LF or CR LF; each line needs 16
// fields of one or two hex digits; more rows than the image holds refuse it.
Result<Bytes> readCsv(std::string_view text, ByteView current);

// Panel settings carried by .mem files.
struct MemSettings {
    uint8_t slaveAddress = 0xA0;
    uint16_t writeTime = 0; // ms
    uint16_t pageSize = 0;
};

struct MemLoad {
    Bytes image;
    MemSettings settings;
    bool biggerThanDevice = false; // the file announces more data than the image holds
};

constexpr std::size_t kMemLargeHeader = 26;
constexpr std::size_t kMemSmallHeader = 24;
constexpr uint16_t kMaxWriteTime = 100;

// Two-byte-address panels' layout: 18 zero bytes, then little-endian words
// slave address (bit 0 cleared), write time, size (65536 as 0xFFFF), page size,
// then the image.
Bytes writeMemLarge(ByteView image, const MemSettings& settings);
Result<MemLoad> readMemLarge(ByteView file, ByteView current);

// One-byte-address panels' layout: the 18-byte signature of the size, slave
// address byte, page size byte, write time and size as little-endian words, then
// the image.
Bytes writeMemSmall(ByteView image, const MemSettings& settings);
// The signature must name a size and agree with the size word; a page size of 0
// reads as 8.
Result<MemLoad> readMemSmall(ByteView file, ByteView current);

// "TavrenoxSmallEE016" ... "TavrenoxSmallEE2KB"; nullopt for other sizes.
std::optional<std::string> smallSignature(std::size_t size);

} // namespace memfile
