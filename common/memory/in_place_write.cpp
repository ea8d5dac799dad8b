#include "common/memory/in_place_write.h"

#include "common/memory/descriptor.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace memfile {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPiece = 256 * 1024;

bool writeAllAt(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

// Copies all of `from` into `to`, both from their start; the bytes copied,
// or -1 with errno.
off_t copyAll(int from, int to) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    off_t at = 0;
    while (true) {
        const ssize_t n = ::pread(from, buffer.get(), kPiece, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return at;
        if (!writeAllAt(to, buffer.get(), static_cast<std::size_t>(n), at)) return -1;
        at += n;
    }
}

// A file no one else can open, gone when closed: in `folder`, else in the
// temporary folder.
int privateCopy(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    const char* temp = std::getenv("TMPDIR");
    return ::open(temp && *temp ? temp : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// The old bytes of the file, kept until the new ones are in.
class OldBytes {
  public:
    // false with errno when they cannot be kept.
    bool keep(int file, const fs::path& folder) {
        struct stat st {};
        if (::fstat(file, &st) != 0) return false;
        if (static_cast<std::size_t>(st.st_size) > kKeptInMemory) {
            copy_ = std::make_unique<Descriptor>(privateCopy(folder));
            if (copy_->get() < 0) return false;
            size_ = copyAll(file, copy_->get());
            return size_ >= 0;
        }
        memory_.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (true) {
            if (got == memory_.size()) memory_.resize(got + kPiece);
            const ssize_t n =
                ::pread(file, memory_.data() + got, memory_.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        memory_.resize(got);
        size_ = static_cast<off_t>(got);
        return true;
    }

    // Writes them back over whatever the file holds now; false with errno.
    bool putBack(int file) const {
        const bool put = copy_ ? copyAll(copy_->get(), file) == size_
                               : writeAllAt(file, memory_.data(), memory_.size(), 0);
        return put && ::ftruncate(file, size_) == 0 && ::fsync(file) == 0;
    }

  private:
    std::string memory_;
    std::unique_ptr<Descriptor> copy_;
    off_t size_ = 0;
};

// Waits while another save writes the file in place, as long as one may
// take; false with errno when it holds the file longer. Where the file
// system has no locks the file is written without.
bool lockFile(int file) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(kLockWaitMs);
    while (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP) return true;
        if (errno != EWOULDBLOCK || Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Claims the room for `length` bytes before any byte changes, the size
// left as it is; false with errno where the disk or a quota has not that
// much. A file system that cannot claim ahead is written as it is.
bool claimRoom(int file, off_t length) {
    if (length == 0) return true;
    while (::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, length) != 0) {
        if (errno == EINTR) continue;
        return errno == EOPNOTSUPP || errno == ENOSYS;
    }
    return true;
}

std::string reason(int why) {
    return std::strerror(why != 0 ? why : EIO);
}

} // namespace

std::optional<std::string> writeInPlace(int file, int data, const fs::path& folder) {
    if (!lockFile(file)) return reason(errno);
    OldBytes old;
    if (!old.keep(file, folder)) return reason(errno);
    struct stat st {};
    if (::fstat(data, &st) != 0) return reason(errno);
    const off_t length = st.st_size;
    if (!claimRoom(file, length)) return reason(errno);
    // From here on the file changes: a step that fails puts the old bytes
    // back. The length is set after the data is on the disk, so that a power
    // cut leaves no file cut short of the new data.
    errno = 0;
    if (copyAll(data, file) == length && ::fsync(file) == 0 && ::ftruncate(file, length) == 0 &&
        ::fsync(file) == 0)
        return std::nullopt;
    const int failed = errno;
    if (old.putBack(file)) return reason(failed);
    return reason(failed) + "; the file is damaged: its old contents could not be written back (" +
           reason(errno) + ")";
}

} // namespace memfile
