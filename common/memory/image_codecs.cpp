/*
 * Encodes and decodes memory images as raw bytes, Intel HEX, grid text and two header-plus-data
 * layouts, working on byte spans and building a fresh image. The HEX writer formats 64 KB slices
 * into one reused buffer, using a byte-to-two-digits table, and hands each slice to a sink.
 * HexReader keeps an unfinished line in carry_ until a later piece completes it, decodes each
 * whole line into record_, and copies data records into an image preset to 0xFF, at the base
 * address the address records set. The CSV and header-layout readers start from a copy of the
 * current image and overwrite rows from the top, so whatever the file does not reach keeps its
 * bytes.
 */
#include "common/memory/image_codecs.h"

#include "common/memory/hex_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include <sys/mman.h>
#include <unistd.h>

namespace memfile {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr std::string_view kEndRecord = ":00000001FF\r\n";
constexpr std::string_view kSmallPrefix = "TavrenoxSmallEE";
constexpr std::size_t kRow = 16;

struct SmallSize {
    std::string_view suffix;
    std::size_t size;
};
// Only these image sizes have a signature; any other size writes blanks in its place
// (writeMemSmall).
constexpr std::array<SmallSize, 6> kSmallSizes{
    {{"016", 16}, {"128", 128}, {"256", 256}, {"512", 512}, {"1KB", 1024}, {"2KB", 2048}}};

Error invalid(ErrorKind kind, std::string message) {
    return Error{kind, std::move(message)};
}

// Prefix of an error message; line numbers count from 1, as both line() and forEachLine count.
std::string lineText(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

// Little-endian, with the byte at `offset` as the low half; callers check the header length first,
// so offset + 1 lies inside the file.
uint16_t word(ByteView file, std::size_t offset) {
    return static_cast<uint16_t>(file[offset] | (file[offset + 1] << 8));
}

void putWord(Bytes& out, std::size_t offset, uint16_t value) {
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// "00" ... "FF", two characters a byte, so a byte is one copy.
constexpr std::array<char, 512> kPairs = [] {
    std::array<char, 512> pairs{};
    for (int i = 0; i < 256; ++i) {
        pairs[2 * i] = kDigits[i >> 4];
        pairs[2 * i + 1] = kDigits[i & 0xF];
    }
    return pairs;
}();

char* putByte(char* p, uint8_t value) {
    std::memcpy(p, &kPairs[2 * value], 2);
    return p + 2;
}

// One record line with its checksum and CR LF, written at p; returns its end.
char* putRecord(char* p, uint8_t type, uint16_t address, ByteView data) {
    *p++ = ':';
    // The checksum is the two's complement of the byte sum of count, both address bytes, type and
    // data, so the whole record sums to 0 mod 256.
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    p = putByte(p, static_cast<uint8_t>(data.size()));
    p = putByte(p, static_cast<uint8_t>(address >> 8));
    p = putByte(p, static_cast<uint8_t>(address & 0xFF));
    p = putByte(p, type);
    for (const uint8_t b : data) {
        sum += b;
        p = putByte(p, b);
    }
    // For :0300300002337A1E the bytes before the checksum sum to 0xE2, and -0xE2 & 0xFF gives
    // 0x1E.
    p = putByte(p, static_cast<uint8_t>(-sum & 0xFF));
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

// Two 8-byte loads replace sixteen compares: the AND of both words is all ones only when each of
// the 16 bytes is 0xFF. The row must hold at least 16 bytes.
bool allFF(ByteView row) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, row.data(), 8);
    std::memcpy(&b, row.data() + 8, 8);
    return (a & b) == ~uint64_t{0};
}

// Splits text into lines at LF, dropping a CR before it. Calls fn(line, number)
// and stops when it returns false.
template <class Fn> void forEachLine(std::string_view text, Fn fn) {
    // Numbers count from 1. A text ending in LF yields no empty last line, because the loop stops
    // once nothing is left.
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (!fn(line, number)) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

} // namespace

Bytes reserveImage(std::size_t size) {
    Bytes bytes;
    bytes.reserve(size);
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kHugeFrom = 4u << 20;
    if (size >= kHugeFrom) {
        // Only a hint: without huge pages the buffer works the same.
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
        // madvise needs page-aligned ranges, so the start is rounded up and the end rounded down.
        // With 4096-byte pages, an 8 MiB block at 0x1010 is advised from 0x2000 to 0x801000.
        const std::uintptr_t begin = (at + page - 1) & ~(page - 1);
        const std::uintptr_t end = (at + size) & ~(page - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    return bytes;
}

Bytes readBin(Bytes file, ByteView current) {
    // A file longer than the image is cut to the image's size, so the insert starts at the file's
    // length and appends only the tail of `current`. A 10-byte file over a 16-byte image keeps
    // current[10..15].
    if (file.size() > current.size()) file.resize(current.size());
    file.insert(file.end(), current.begin() + static_cast<std::ptrdiff_t>(file.size()),
                current.end());
    return file;
}

// A data line is ':' plus two digits for each of count, address (2), type, 16 data bytes and
// checksum, then CR LF: 1 + 42 + 2 = 45 characters. An address record carries 2 data bytes and is
// 17 characters.
constexpr std::size_t kDataLine = 1 + 2 * (5 + kRow) + 2;
constexpr std::size_t kAddressLine = 1 + 2 * (5 + 2) + 2;

// The records of rows [begin, end) at p; `segment` is the upper address the
// last address record set.
char* putRows(ByteView image, std::size_t begin, std::size_t end, uint32_t& segment, char* p) {
    for (std::size_t address = begin; address + kRow <= end; address += kRow) {
        const ByteView row = image.subspan(address, kRow);
        // All-0xFF rows are left out; HexReader presets its image to 0xFF, so they read back the
        // same.
        if (allFF(row)) continue;
        // These are the row's upper 16 address bits. When they differ from the last address
        // record's, a type 04 record carrying them comes first: row 0x10020 gives upper 1 and the
        // record :020000040001F9.
        const auto upper = static_cast<uint32_t>(address >> 16);
        if (upper != segment) {
            segment = upper;
            const std::array<uint8_t, 2> base{static_cast<uint8_t>(upper >> 8),
                                              static_cast<uint8_t>(upper & 0xFF)};
            p = putRecord(p, 0x04, 0, base);
        }
        p = putRecord(p, 0x00, static_cast<uint16_t>(address & 0xFFFF), row);
    }
    return p;
}

void writeHexStream(ByteView image, const TextSink& sink) {
    // One 64 KB slice of the image at a time, through a buffer that fits it:
    // small enough to stay in the cache, large enough for few writes.
    constexpr std::size_t kSlice = 0x10000;
    // A slice starts at a multiple of 0x10000, so all its rows share their upper bits and need at
    // most one address record. The buffer therefore holds 4096 data lines plus one address line,
    // 184337 characters, and putRows never writes past it.
    std::vector<char> buffer((kSlice / kRow) * kDataLine + kAddressLine);
    // Kept across slices, so an address record appears only when the upper bits change. It starts
    // at 0, the implicit base, so an image under 64 KB gets no address record.
    uint32_t segment = 0;
    for (std::size_t begin = 0; begin < image.size(); begin += kSlice) {
        const std::size_t end = std::min(image.size(), begin + kSlice);
        const char* p = putRows(image, begin, end, segment, buffer.data());
        // A slice whose rows are all 0xFF hands nothing to the sink.
        if (p != buffer.data()) sink({buffer.data(), static_cast<std::size_t>(p - buffer.data())});
    }
    sink(kEndRecord);
}

std::string writeHex(ByteView image) {
    std::string out;
    writeHexStream(image, [&out](std::string_view piece) { out.append(piece); });
    return out;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The longest record is 521 characters; blanks after it make a line longer,
// but not without bound.
constexpr std::size_t kMaxLine = 16 * 1024;

// Value of a hex digit, or -1 (negative, so one OR over a record tells).
constexpr std::array<int8_t, 256> kNibble = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                          : -1);
    return t;
}();

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

// The resize stays within the reserved capacity, so the 0xFF preset does not reallocate, and bytes
// the file never writes read 0xFF.
HexReader::HexReader(std::size_t size) : image_(reserveImage(size)) {
    image_.resize(size, 0xFF);
}

bool HexReader::fail(ErrorKind kind, std::string why) {
    // Only this error is kept; feed and finish check error_ and stop.
    error_ = invalid(kind, lineText(number_) + why);
    return false;
}

bool HexReader::feed(std::string_view piece) {
    // After the end record or an error, every later piece is ignored, so text after the end record
    // is never checked.
    if (ended_ || error_) return false;
    // First completes the line begun in an earlier piece. A piece without LF only grows carry_,
    // and is refused once the joined text passes kMaxLine.
    if (!carry_.empty()) {
        const std::size_t end = piece.find('\n');
        if (end == std::string_view::npos) {
            if (carry_.size() + piece.size() > kMaxLine) {
                // number_ is raised here because line() is never reached for this line, so the
                // message names the line being read.
                ++number_;
                return fail(ErrorKind::InvalidHex, "line too long");
            }
            carry_.append(piece);
            return true;
        }
        carry_.append(piece.substr(0, end));
        piece.remove_prefix(end + 1);
        // Moved out before line() runs, so carry_ is empty again; clear() gives it a definite
        // state after the move.
        const std::string whole = std::move(carry_);
        carry_.clear();
        if (!line(whole)) return false;
    }
    while (true) {
        // Each complete line is decoded straight from the piece without copying; only the tail is
        // stored.
        const void* found = std::memchr(piece.data(), '\n', piece.size());
        if (!found) break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - piece.data());
        if (!line(piece.substr(0, end))) return false;
        piece.remove_prefix(end + 1);
    }
    // The text after the last LF waits in carry_ for the next piece or for finish().
    if (piece.size() > kMaxLine) {
        ++number_;
        return fail(ErrorKind::InvalidHex, "line too long");
    }
    carry_.assign(piece);
    return true;
}

Result<Bytes> HexReader::finish() {
    // The last line may have no line end; a byte-order mark alone is an empty text.
    if (!ended_ && !error_ && !carry_.empty() && !(number_ == 0 && carry_ == kByteOrderMark))
        line(carry_);
    carry_.clear();
    if (error_) return *error_;
    // An empty text is the image with nothing written.
    if (!ended_ && number_ > 0) return invalid(ErrorKind::InvalidHex, "no end record");
    return std::move(image_);
}

bool HexReader::line(std::string_view text) {
    ++number_;
    // Lines taken straight from one piece reach here without a length check.
    if (text.size() > kMaxLine) return fail(ErrorKind::InvalidHex, "line too long");
    // A byte-order mark is dropped only before the first line.
    if (number_ == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return fail(ErrorKind::InvalidHex, "blank line");
    if (text.front() != ':') return fail(ErrorKind::InvalidHex, "does not start with \":\"");
    const std::string_view digits = text.substr(1);
    // Two digits make a byte. At least 10 digits are needed for the five fixed bytes, and
    // kMaxRecord bounds record_.
    const std::size_t count = digits.size() / 2;
    if (digits.size() < 10 || digits.size() % 2 != 0 || count > kMaxRecord)
        return fail(ErrorKind::InvalidHex, "wrong length");

    auto& record = record_;
    // Read as unsigned, so a character above 127 indexes kNibble within 0..255.
    const auto* d = reinterpret_cast<const unsigned char*>(digits.data());
    int bad = 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = kNibble[d[2 * i]];
        const int lo = kNibble[d[2 * i + 1]];
        // A non-digit makes hi or lo -1, so bad turns negative. One test after the loop replaces a
        // test per digit, and the bytes stored meanwhile are discarded.
        bad |= hi | lo;
        record[i] = static_cast<uint8_t>((hi << 4) | lo);
        sum += record[i];
    }
    if (bad < 0) return fail(ErrorKind::InvalidHex, "not a hex digit");
    const std::size_t n = record[0];
    // count also covers the count byte, two address bytes, the type and the checksum:
    // :0300300002337A1E has 8 bytes for n = 3.
    if (count != n + 5)
        return fail(ErrorKind::InvalidHex,
                    "byte count " + hexByte(record[0]) + " does not match the line's length");
    // The sum includes the checksum byte, so a valid record totals 0 mod 256: 0xE2 + 0x1E = 0x100.
    if ((sum & 0xFF) != 0) return fail(ErrorKind::InvalidHex, "bad checksum");

    const unsigned address = (record[1] << 8) | record[2];
    const uint8_t type = record[3];
    const uint8_t* data = record.data() + 4;
    switch (type) {
    case 0x00: {
        // Computed in 64 bits, so base plus address plus n cannot wrap before the bound check.
        // With base 0x10000, address 0xFFF0 and 16 bytes, the last byte is 0x1FFFF and needs a 128
        // KB image.
        const uint64_t first = base_ + address;
        if (first + n > image_.size())
            return fail(ErrorKind::InvalidHexAddress,
                        "address 0x" + hexText(static_cast<uint32_t>(first + n - 1), 4) +
                            " lies outside the device");
        std::memcpy(image_.data() + first, data, n);
        return true;
    }
    case 0x01:
        if (n != 0 || address != 0) return fail(ErrorKind::InvalidHex, "malformed end record");
        ended_ = true;
        // Returns false without an error, so feed stops and finish returns the image.
        return false;
    case 0x02:
    case 0x04:
        if (n != 2) return fail(ErrorKind::InvalidHex, "malformed address record");
        // The base is replaced, not added to. Type 02 gives a segment times 16 and type 04 the
        // upper 16 bits, so 0x1234 becomes 0x12340 or 0x12340000.
        base_ = static_cast<uint64_t>((data[0] << 8) | data[1]) << (type == 0x02 ? 4 : 16);
        return true;
    case 0x03:
    case 0x05:
        // Start addresses are checked only for length and are otherwise ignored.
        if (n != 4) return fail(ErrorKind::InvalidHex, "malformed start record");
        return true;
    default:
        return fail(ErrorKind::InvalidHex, "unknown record type " + hexByte(type));
    }
}

Result<Bytes> readHex(std::string_view text, std::size_t size) {
    HexReader reader(size);
    // feed's result is not needed: finish reports the image, the error or the missing end record.
    reader.feed(text);
    return reader.finish();
}

std::string writeCsv(ByteView image) {
    std::string out;
    // Each row is 16 two-digit fields, 15 commas, CR and LF: 16 * 3 + 1 = 49 characters. The
    // string is sized once and filled through a pointer.
    out.resize((image.size() / kRow) * (kRow * 3 + 1));
    char* p = out.data();
    for (std::size_t address = 0; address + kRow <= image.size(); address += kRow) {
        for (std::size_t c = 0; c < kRow; ++c) {
            p = putByte(p, image[address + c]);
            *p++ = c + 1 < kRow ? ',' : '\r';
        }
        *p++ = '\n';
    }
    return out;
}

Result<Bytes> readCsv(std::string_view text, ByteView current) {
    // Works on a copy of `current`, so rows the file lacks keep their bytes and the caller's image
    // is untouched on failure.
    Bytes image(current.begin(), current.end());
    const std::size_t rows = image.size() / kRow;
    std::optional<Error> error;
    std::size_t row = 0;
    // Number of the first blank line; a later non-blank line turns it into the error, so only
    // trailing blank lines pass.
    std::size_t blankAt = 0;
    forEachLine(text, [&](std::string_view line, std::size_t number) {
        if (line.empty()) {
            // Only trailing blank lines are allowed.
            if (blankAt == 0) blankAt = number;
            return true;
        }
        if (blankAt != 0) {
            error = invalid(ErrorKind::InvalidFile, lineText(blankAt) + "blank line");
            return false;
        }
        if (row >= rows) {
            error =
                invalid(ErrorKind::InvalidFile, "the file has more than " + std::to_string(rows) +
                                                    " rows, the size of the device");
            return false;
        }
        std::size_t field = 0;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            const std::string_view text =
                line.substr(start, comma == std::string_view::npos ? comma : comma - start);
            // parseHex trims blanks and rejects empty text; the value check keeps each field
            // within a byte.
            const std::optional<uint32_t> value = parseHex(text);
            if (field >= kRow || !value || *value > 0xFF ||
                text.find_first_not_of(' ') == std::string_view::npos) {
                error = invalid(ErrorKind::InvalidFile,
                                lineText(number) + (field >= kRow
                                                        ? "more than 16 fields"
                                                        : "field " + std::to_string(field + 1) +
                                                              " is not a byte in hex"));
                return false;
            }
            image[row * kRow + field] = static_cast<uint8_t>(*value);
            ++field;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // A line with fewer than 16 fields is refused: "00,01" has 2.
        if (field != kRow) {
            error = invalid(ErrorKind::InvalidFile,
                            lineText(number) + std::to_string(field) + " fields, not 16");
            return false;
        }
        ++row;
        return true;
    });
    if (error) return *error;
    // An empty text, or one of blank lines only, holds no rows and is refused.
    if (row == 0) return invalid(ErrorKind::InvalidFile, "the file holds no rows");
    return image;
}

Bytes writeMemLarge(ByteView image, const MemSettings& settings) {
    Bytes out(kMemLargeHeader + image.size(), 0);
    // Four words at offsets 18 to 25 follow 18 zero bytes; bit 0 of the address is cleared.
    putWord(out, 18, settings.slaveAddress & 0xFE);
    putWord(out, 20, settings.writeTime);
    putWord(out, 22, static_cast<uint16_t>(std::min<std::size_t>(image.size(), 0xFFFF)));
    putWord(out, 24, settings.pageSize);
    std::copy(image.begin(), image.end(), out.begin() + kMemLargeHeader);
    return out;
}

namespace {

// The data part of a .mem file whose header (`offset` bytes) is there: the
// announced `size` bytes fill whole rows of a copy of `current`.
Result<MemLoad> memData(ByteView file, std::size_t offset, std::size_t size, ByteView current) {
    // Callers check the header length first, so file.size() - offset does not wrap.
    if (file.size() - offset < size)
        return invalid(ErrorKind::InvalidFile,
                       "the file holds " + std::to_string(file.size() - offset) +
                           " data bytes, its header announces " + std::to_string(size));
    // Only whole rows within both the announced size and the image are taken: 40 announced bytes
    // over a 256-byte image give 2 rows (32 bytes), and the rest comes from current.
    const std::size_t rows = std::min(size, current.size()) / kRow;
    if (rows == 0)
        return invalid(ErrorKind::InvalidFile, "the file announces " + std::to_string(size) +
                                                   " data bytes, not one row of 16");
    MemLoad load;
    load.image = reserveImage(current.size());
    const auto data = file.begin() + static_cast<std::ptrdiff_t>(offset);
    // File rows come first, then the tail of current, so the image keeps current's size.
    load.image.assign(data, data + static_cast<std::ptrdiff_t>(rows * kRow));
    load.image.insert(load.image.end(), current.begin() + static_cast<std::ptrdiff_t>(rows * kRow),
                      current.end());
    load.biggerThanDevice = size > current.size();
    return load;
}

} // namespace

Result<MemLoad> readMemLarge(ByteView file, ByteView current) {
    if (file.size() < kMemLargeHeader)
        return invalid(ErrorKind::InvalidFile, "the file is shorter than its header");
    const uint16_t sizeWord = word(file, 22);
    // A size word of 0xFFFF is read as 65536.
    auto load = memData(file, kMemLargeHeader, sizeWord == 0xFFFF ? 0x10000 : sizeWord, current);
    if (!load) return load;
    MemSettings& settings = load.value().settings;
    // Only the low byte of the address word is taken.
    settings.slaveAddress = file[18];
    settings.writeTime = word(file, 20);
    settings.pageSize = word(file, 24);
    return load;
}

std::optional<std::string> smallSignature(std::size_t size) {
    for (const SmallSize& s : kSmallSizes)
        if (s.size == size) return std::string(kSmallPrefix) + std::string(s.suffix);
    return std::nullopt;
}

Bytes writeMemSmall(ByteView image, const MemSettings& settings) {
    Bytes out(kMemSmallHeader + image.size(), 0);
    // Sizes without a signature get 18 spaces. A signature is 18 characters and is copied without
    // its terminator.
    const std::string signature = smallSignature(image.size()).value_or(std::string(18, ' '));
    std::copy_n(signature.begin(), 18, out.begin());
    out[18] = settings.slaveAddress;
    // The page size is stored in one byte, so only its low 8 bits are kept.
    out[19] = static_cast<uint8_t>(settings.pageSize);
    putWord(out, 20, settings.writeTime);
    putWord(out, 22, static_cast<uint16_t>(image.size()));
    std::copy(image.begin(), image.end(), out.begin() + kMemSmallHeader);
    return out;
}

Result<MemLoad> readMemSmall(ByteView file, ByteView current) {
    if (file.size() < kMemSmallHeader)
        return invalid(ErrorKind::InvalidFile, "the file is shorter than its header");
    // The size word is used as stored; unlike readMemLarge, 0xFFFF has no special meaning here.
    auto load = memData(file, kMemSmallHeader, word(file, 22), current);
    if (!load) return load;
    MemSettings& settings = load.value().settings;
    settings.slaveAddress = file[18];
    settings.pageSize = file[19] == 0 ? 8 : file[19];
    settings.writeTime = word(file, 20);
    return load;
}

} // namespace memfile
