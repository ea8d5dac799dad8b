#include "common/memory/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace memfile {

namespace {

namespace fs = std::filesystem;

// Large enough for few reads, small enough to stay in the cache.
constexpr std::size_t kPiece = 256 * 1024;

Error ioError(ErrorKind kind, const char* what, const fs::path& path, const std::string& why) {
    std::string message = what;
    message += " \"";
    message += path.filename().string();
    message += "\": ";
    message += why;
    return Error{kind, std::move(message)};
}

Error ioError(ErrorKind kind, const char* what, const fs::path& path) {
    return ioError(kind, what, path, std::strerror(errno));
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, to learn whether the last writes went well.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name beside `target` that no other file has yet.
fs::path tempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += ".part";
    return target.parent_path() / name;
}

} // namespace

std::optional<Error> readPieces(const fs::path& path, const std::function<bool(ByteView)>& take) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return ioError(ErrorKind::Open, "Cannot open", path);
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kPiece);
    while (true) {
        const ssize_t n = ::read(file.get(), buffer.get(), kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ioError(ErrorKind::Io, "Cannot read", path);
        if (n == 0 || !take(ByteView(buffer.get(), static_cast<std::size_t>(n))))
            return std::nullopt;
    }
}

Result<Bytes> readFile(const fs::path& path, std::optional<std::size_t> limit) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!limit && !ec && size > kMaxFileSize)
        return ioError(ErrorKind::Io, "Cannot read", path, "the file is too large");
    // Without a limit one byte past the largest file is read, to tell a file
    // that grew meanwhile.
    const std::size_t most = limit.value_or(kMaxFileSize + 1);
    Bytes bytes =
        reserveImage(ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(most, size)));
    const auto error = readPieces(path, [&](ByteView piece) {
        const std::size_t n = std::min(piece.size(), most - bytes.size());
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
        return bytes.size() < most;
    });
    if (error) return *error;
    if (!limit && bytes.size() > kMaxFileSize)
        return ioError(ErrorKind::Io, "Cannot read", path, "the file is too large");
    return bytes;
}

Result<Bytes> loadHex(const fs::path& path, std::size_t size) {
    HexReader reader(size);
    const auto error = readPieces(path, [&reader](ByteView piece) {
        return reader.feed({reinterpret_cast<const char*>(piece.data()), piece.size()});
    });
    if (error) return *error;
    return reader.finish();
}

std::optional<Error> saveFile(const fs::path& path,
                              const std::function<void(const TextSink&)>& produce) {
    // Through a link the file it names is replaced, not the link.
    std::error_code ec;
    const fs::path target = fs::is_symlink(path, ec) ? fs::weakly_canonical(path, ec) : path;
    const fs::path temp = tempNameFor(target);
    Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0) return ioError(ErrorKind::Io, "Cannot write", path);
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(file.get(), old.st_mode & 07777);

    bool written = true;
    int why = 0;
    produce([&](std::string_view piece) {
        if (written && !writeAll(file.get(), piece.data(), piece.size())) {
            written = false;
            why = errno;
        }
    });
    if (written && !file.close()) {
        written = false;
        why = errno;
    }
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
        written = false;
        why = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return ioError(ErrorKind::Io, "Cannot write", path, std::strerror(why != 0 ? why : EIO));
    }
    return std::nullopt;
}

std::optional<Error> saveFile(const fs::path& path, ByteView data) {
    return saveFile(path, [data](const TextSink& sink) {
        sink({reinterpret_cast<const char*>(data.data()), data.size()});
    });
}

std::optional<Error> saveHex(const fs::path& path, ByteView image) {
    return saveFile(path, [image](const TextSink& sink) { writeHexStream(image, sink); });
}

} // namespace memfile
