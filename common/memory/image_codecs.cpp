#include "common/memory/image_codecs.h"

#include "common/memory/hex_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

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
constexpr std::array<SmallSize, 6> kSmallSizes{
    {{"016", 16}, {"128", 128}, {"256", 256}, {"512", 512}, {"1KB", 1024}, {"2KB", 2048}}};

Error invalid(ErrorKind kind, std::string message) {
    return Error{kind, std::move(message)};
}

std::string lineText(std::size_t line) {
    return "line " + std::to_string(line) + ": ";
}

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
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    p = putByte(p, static_cast<uint8_t>(data.size()));
    p = putByte(p, static_cast<uint8_t>(address >> 8));
    p = putByte(p, static_cast<uint8_t>(address & 0xFF));
    p = putByte(p, type);
    for (const uint8_t b : data) {
        sum += b;
        p = putByte(p, b);
    }
    p = putByte(p, static_cast<uint8_t>(-sum & 0xFF));
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

bool allFF(ByteView row) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, row.data(), 8);
    std::memcpy(&b, row.data() + 8, 8);
    return (a & b) == ~uint64_t{0};
}

// Splits text into lines at LF, dropping a CR before it. Calls fn(line, number)
// and stops when it returns false.
template <class Fn> void forEachLine(std::string_view text, Fn fn) {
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

Bytes writeBin(ByteView image) {
    return Bytes(image.begin(), image.end());
}

Bytes readBin(ByteView file, ByteView current) {
    Bytes image(current.begin(), current.end());
    const std::size_t n = std::min(file.size(), image.size());
    std::copy_n(file.begin(), n, image.begin());
    return image;
}

constexpr std::size_t kDataLine = 1 + 2 * (5 + kRow) + 2;
constexpr std::size_t kAddressLine = 1 + 2 * (5 + 2) + 2;

// The records of rows [begin, end) at p; `segment` is the upper address the
// last address record set.
char* putRows(ByteView image, std::size_t begin, std::size_t end, uint32_t& segment, char* p) {
    for (std::size_t address = begin; address + kRow <= end; address += kRow) {
        const ByteView row = image.subspan(address, kRow);
        if (allFF(row)) continue;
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

std::size_t hexSizeBound(ByteView image) {
    return (image.size() / kRow) * kDataLine + ((image.size() >> 16) + 1) * kAddressLine +
           kEndRecord.size();
}

std::size_t writeHexTo(ByteView image, char* out) {
    uint32_t segment = 0;
    char* p = putRows(image, 0, image.size(), segment, out);
    p = std::copy(kEndRecord.begin(), kEndRecord.end(), p);
    return static_cast<std::size_t>(p - out);
}

void writeHexStream(ByteView image, const std::function<void(std::string_view)>& sink) {
    // One 64 KB slice of the image at a time, through a buffer that fits it.
    constexpr std::size_t kSlice = 0x10000;
    std::vector<char> buffer((kSlice / kRow) * kDataLine + kAddressLine + kEndRecord.size());
    uint32_t segment = 0;
    for (std::size_t begin = 0; begin < image.size(); begin += kSlice) {
        const std::size_t end = std::min(image.size(), begin + kSlice);
        const char* p = putRows(image, begin, end, segment, buffer.data());
        if (p != buffer.data()) sink({buffer.data(), static_cast<std::size_t>(p - buffer.data())});
    }
    sink(kEndRecord);
}

std::string writeHex(ByteView image) {
    std::string out(hexSizeBound(image), '\0');
    out.resize(writeHexTo(image, out.data()));
    return out;
}

Result<Bytes> readHex(std::string_view text, std::size_t size) {
    Bytes image(size, 0xFF);
    std::optional<Error> error;
    bool ended = false;
    uint64_t base = 0;
    std::array<uint8_t, 260> record{};

    forEachLine(text, [&](std::string_view line, std::size_t number) {
        if (line.empty()) {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "blank line");
            return false;
        }
        if (line.front() != ':') {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "does not start with \":\"");
            return false;
        }
        const std::string_view digits = line.substr(1);
        if (digits.size() < 10 || digits.size() % 2 != 0) {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "wrong length");
            return false;
        }
        const std::size_t count = digits.size() / 2;
        if (count > record.size()) {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "wrong length");
            return false;
        }
        unsigned sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int hi = hexDigit(digits[2 * i]);
            const int lo = hexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                error = invalid(ErrorKind::InvalidHex, lineText(number) + "not a hex digit");
                return false;
            }
            record[i] = static_cast<uint8_t>(hi * 16 + lo);
            sum += record[i];
        }
        const std::size_t n = record[0];
        if (count != n + 5) {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "byte count " +
                                                       hexByte(record[0]) +
                                                       " does not match the line's length");
            return false;
        }
        if ((sum & 0xFF) != 0) {
            error = invalid(ErrorKind::InvalidHex, lineText(number) + "bad checksum");
            return false;
        }
        const unsigned address = (record[1] << 8) | record[2];
        const uint8_t type = record[3];
        const uint8_t* data = record.data() + 4;
        switch (type) {
        case 0x00: {
            const uint64_t first = base + address;
            if (first + n > size) {
                error = invalid(ErrorKind::InvalidHexAddress,
                                lineText(number) + "address 0x" +
                                    hexText(static_cast<uint32_t>(first + n - 1), 4) +
                                    " lies outside the device");
                return false;
            }
            std::memcpy(image.data() + first, data, n);
            return true;
        }
        case 0x01:
            if (n != 0 || address != 0) {
                error = invalid(ErrorKind::InvalidHex, lineText(number) + "malformed end record");
                return false;
            }
            ended = true;
            return false;
        case 0x02:
        case 0x04:
            if (n != 2) {
                error =
                    invalid(ErrorKind::InvalidHex, lineText(number) + "malformed address record");
                return false;
            }
            base = static_cast<uint64_t>((data[0] << 8) | data[1]) << (type == 0x02 ? 4 : 16);
            return true;
        case 0x03:
        case 0x05:
            if (n != 4) {
                error = invalid(ErrorKind::InvalidHex, lineText(number) + "malformed start record");
                return false;
            }
            return true;
        default:
            error = invalid(ErrorKind::InvalidHex,
                            lineText(number) + "unknown record type " + hexByte(type));
            return false;
        }
    });
    if (error) return *error;
    if (!ended) return invalid(ErrorKind::InvalidHex, "no end record");
    return image;
}

std::string writeCsv(ByteView image) {
    std::string out;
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
    Bytes image(current.begin(), current.end());
    const std::size_t rows = image.size() / kRow;
    std::optional<Error> error;
    std::size_t row = 0;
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
        if (field != kRow) {
            error = invalid(ErrorKind::InvalidFile,
                            lineText(number) + std::to_string(field) + " fields, not 16");
            return false;
        }
        ++row;
        return true;
    });
    if (error) return *error;
    if (row == 0) return invalid(ErrorKind::InvalidFile, "the file holds no rows");
    return image;
}

Bytes writeMemLarge(ByteView image, const MemSettings& settings) {
    Bytes out(kMemLargeHeader + image.size(), 0);
    putWord(out, 18, settings.slaveAddress & 0xFE);
    putWord(out, 20, settings.writeTime);
    putWord(out, 22, static_cast<uint16_t>(std::min<std::size_t>(image.size(), 0xFFFF)));
    putWord(out, 24, settings.pageSize);
    std::copy(image.begin(), image.end(), out.begin() + kMemLargeHeader);
    return out;
}

Result<MemLoad> readMemLarge(ByteView file, ByteView current) {
    if (file.size() < kMemLargeHeader)
        return invalid(ErrorKind::InvalidFile, "the file is shorter than its header");
    const uint16_t sizeWord = word(file, 22);
    const std::size_t dataSize = sizeWord == 0xFFFF ? 0x10000 : sizeWord;
    if (dataSize == 0) return invalid(ErrorKind::InvalidFile, "the file's data size is 0");
    if (file.size() - kMemLargeHeader < dataSize)
        return invalid(ErrorKind::InvalidFile,
                       "the file holds " + std::to_string(file.size() - kMemLargeHeader) +
                           " data bytes, its header announces " + std::to_string(dataSize));
    if (word(file, 18) > 0xFF)
        return invalid(ErrorKind::InvalidFile, "the slave address field is not a byte");
    MemLoad load;
    load.settings.slaveAddress = static_cast<uint8_t>(word(file, 18));
    load.settings.writeTime = word(file, 20);
    load.settings.pageSize = word(file, 24);
    if (load.settings.writeTime > kMaxWriteTime)
        return invalid(ErrorKind::InvalidFile, "the write time " +
                                                   std::to_string(load.settings.writeTime) +
                                                   " ms is over 100 ms");
    load.biggerThanDevice = dataSize > current.size();
    load.image.assign(current.begin(), current.end());
    const std::size_t n = std::min(dataSize, current.size());
    std::copy_n(file.begin() + kMemLargeHeader, n, load.image.begin());
    return load;
}

std::optional<std::string> smallSignature(std::size_t size) {
    for (const SmallSize& s : kSmallSizes)
        if (s.size == size) return std::string(kSmallPrefix) + std::string(s.suffix);
    return std::nullopt;
}

Bytes writeMemSmall(ByteView image, const MemSettings& settings) {
    Bytes out(kMemSmallHeader + image.size(), 0);
    const std::string signature = smallSignature(image.size()).value_or(std::string(18, ' '));
    std::copy_n(signature.begin(), 18, out.begin());
    out[18] = settings.slaveAddress;
    out[19] = static_cast<uint8_t>(settings.pageSize);
    putWord(out, 20, settings.writeTime);
    putWord(out, 22, static_cast<uint16_t>(image.size()));
    std::copy(image.begin(), image.end(), out.begin() + kMemSmallHeader);
    return out;
}

Result<MemLoad> readMemSmall(ByteView file, ByteView current) {
    if (file.size() < kMemSmallHeader)
        return invalid(ErrorKind::InvalidFile, "the file is shorter than its header");
    const std::string_view signature(reinterpret_cast<const char*>(file.data()), 18);
    const auto match =
        std::find_if(kSmallSizes.begin(), kSmallSizes.end(), [&](const SmallSize& s) {
            return signature.substr(0, kSmallPrefix.size()) == kSmallPrefix &&
                   signature.substr(kSmallPrefix.size()) == s.suffix;
        });
    if (match == kSmallSizes.end())
        return invalid(ErrorKind::InvalidFile, "the file does not start with a known signature");
    const std::size_t length = word(file, 22);
    if (length != match->size)
        return invalid(ErrorKind::InvalidFile, "the data length " + std::to_string(length) +
                                                   " does not match the signature");
    if (file.size() - kMemSmallHeader < length)
        return invalid(ErrorKind::InvalidFile,
                       "the file holds " + std::to_string(file.size() - kMemSmallHeader) +
                           " data bytes, its header announces " + std::to_string(length));
    MemLoad load;
    load.settings.slaveAddress = file[18];
    load.settings.pageSize = file[19] == 0 ? 8 : file[19];
    load.settings.writeTime = word(file, 20);
    if (load.settings.writeTime > kMaxWriteTime)
        return invalid(ErrorKind::InvalidFile, "the write time " +
                                                   std::to_string(load.settings.writeTime) +
                                                   " ms is over 100 ms");
    load.biggerThanDevice = length > current.size();
    load.image.assign(current.begin(), current.end());
    std::copy_n(file.begin() + kMemSmallHeader, std::min(length, current.size()),
                load.image.begin());
    return load;
}

} // namespace memfile
