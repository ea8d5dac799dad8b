#pragma once
// Writers and readers of the memory-image files, over byte buffers: raw .bin,
// Intel HEX .hex, grid text .csv and the two .mem layouts. Readers decode into
// a new image and never touch the caller's; the caller swaps it in on success.

#include "common/memory/codec_result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace memfile {

using ByteView = std::span<const uint8_t>;
// Where a writer hands its text, piece by piece.
using TextSink = std::function<void(std::string_view)>;

// An empty buffer with room for an image of `size` bytes. A large one is given
// huge pages where the system has them: touching 16 MiB page by page costs
// more than decoding it.
Bytes reserveImage(std::size_t size);

// Raw binary: the file's bytes (moved in) up to the image's size, then the
// rest of `current`: a shorter file leaves the rest as it was, bytes past the
// image are ignored.
Bytes readBin(Bytes file, ByteView current);

// Intel HEX, CR LF lines: one 16-byte data record per row that is not all 0xFF,
// an extended linear address record before the first row of each 64 KB above
// the first, and the end record ":00000001FF". The stream form hands the text
// to `sink` one 64 KB slice of the image at a time.
std::string writeHex(ByteView image);
void writeHexStream(ByteView image, const TextSink& sink);

// Intel HEX onto an image of `size` bytes preset to 0xFF, fed piece by piece
// (a line may be split between pieces). Every line is checked whole (":",
// length, hex digits, checksum); blanks after it, CR LF or LF, and a byte-order
// mark before the first line are taken. Data records land on the image; types
// 02 and 04 move the base address, 03 and 05 are ignored, 01 ends the file; any
// other type, a blank or short line, a byte outside the image, or text without
// an end record refuses the file. An empty text is the all-0xFF image.
class HexReader {
  public:
    explicit HexReader(std::size_t size);
    // False once nothing more is needed: the end record was read or the text
    // was refused.
    bool feed(std::string_view piece);
    Result<Bytes> finish();

  private:
    bool line(std::string_view text);
    bool fail(ErrorKind kind, std::string why);

    // Record bytes of a line: count, address (2), type, up to 255 data, checksum.
    static constexpr std::size_t kMaxRecord = 260;

    Bytes image_;
    std::array<uint8_t, kMaxRecord> record_{};
    std::string carry_; // the start of a line whose end is in the next piece
    std::size_t number_ = 0;
    uint64_t base_ = 0;
    bool ended_ = false;
    std::optional<Error> error_;
};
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

// The readers take the settings as stored (the panel caps what its controls
// cannot show) and refuse only a file shorter than its header or than the data
// it announces, or one without a whole 16-byte row of data. The data fill the
// image row after row up to the smaller of its size and the announced size;
// the rest keeps its bytes.

// Two-byte-address panels' layout: 18 zero bytes, then little-endian words
// slave address (bit 0 cleared), write time, size (65536 as 0xFFFF), page size,
// then the image. The reader takes byte 18 as the address.
Bytes writeMemLarge(ByteView image, const MemSettings& settings);
Result<MemLoad> readMemLarge(ByteView file, ByteView current);

// One-byte-address panels' layout: the 18-byte signature of the size, slave
// address byte, page size byte, write time and size as little-endian words, then
// the image. The reader ignores the signature and reads a page size of 0 as 8.
Bytes writeMemSmall(ByteView image, const MemSettings& settings);
Result<MemLoad> readMemSmall(ByteView file, ByteView current);

// "TavrenoxSmallEE016" ... "TavrenoxSmallEE2KB"; nullopt for other sizes.
std::optional<std::string> smallSignature(std::size_t size);

} // namespace memfile
