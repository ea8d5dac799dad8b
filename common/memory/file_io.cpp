#include "common/memory/file_io.h"

#include "common/memory/descriptor.h"
#include "common/memory/file_attributes.h"
#include "common/memory/in_place_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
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

// The longest name the folder takes (NAME_MAX where it cannot say).
std::size_t longestName(const fs::path& folder) {
    const long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

// A hidden name beside `target` that no other file has yet. It begins with
// the target's name, cut short where the whole would be longer than the
// folder takes (at a character's first byte), so that any name the folder
// takes can be saved.
fs::path tempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string tail = ".";
    tail += std::to_string(::getpid());
    tail += '.';
    tail += std::to_string(counter++);
    tail += ".part";
    std::string name = target.filename().string();
    const std::size_t most = longestName(target.parent_path());
    const std::size_t room = most > tail.size() + 1 ? most - tail.size() - 1 : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return target.parent_path() / ("." + name + tail);
}

// The user whose file permissions the system applies to this thread.
uid_t saver() {
    // An id that cannot be set asks without changing it.
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

// Whether the link or file of `owner` in `folder` is kept from the saver: in
// a folder that is sticky and writable by all (/tmp) the system keeps users
// from each other's links and files (it follows a link there, and opens a
// file there to create it, only when it is the user's own or the folder
// owner's), so a save does the same.
bool keptFromSaver(const fs::path& folder, uid_t owner) {
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return false;
    return owner != saver() && owner != st.st_uid;
}

// The file `path` names at last, through as many links as the system
// follows; nullopt with errno ELOOP for a chain longer than that (a loop),
// EACCES for a link the system would not follow for the saver. A link to a
// file that does not exist yet names the file to create.
std::optional<fs::path> followLinks(fs::path path) {
    constexpr int kMostLinks = 40; // as many as the kernel follows in one path
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (keptFromSaver(path.parent_path(), st.st_uid)) {
            errno = EACCES;
            return std::nullopt;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        const fs::path next(target);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// What a reader or a save says of something that is no plain file: a
// folder is named as such, a named pipe, device node or socket is not
// opened, so that nothing waits on it or sets a device going.
constexpr const char* kNotPlain = "not a plain file";

std::optional<std::string> whyNotPlain(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    return kNotPlain;
}

// 0 when the user may replace the existing plain file `target`, else why
// not. A file without any write permission is read-only to everyone, the
// superuser too: the system would let the superuser write it, but a user who
// marked a file read-only expects it kept.
int whyNotWritable(const fs::path& target, const struct stat& st) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return 0;
}

Error cannotWrite(const fs::path& path, int why) {
    return ioError(ErrorKind::Io, "Cannot write", path, std::strerror(why != 0 ? why : EIO));
}

// The file a save replaces, links followed, and what it is now when there
// is one: its permissions and its extended attributes (its access list
// among them), which the new file takes.
struct SaveTarget {
    fs::path file;
    std::optional<struct stat> old;
    std::vector<Attribute> attributes;
};

Error cannotKeep(const fs::path& path, const AttributeLost& lost) {
    return ioError(ErrorKind::Io, "Cannot write", path, describe(lost));
}

// Where a save of `path` goes, or why it is refused before anything is
// written: a link loop or one the system would not follow, a target that is
// no plain file, that the user may not write or that the system keeps from
// the user, or whose attributes the user cannot read to keep them.
Result<SaveTarget> findSaveTarget(const fs::path& path) {
    // Through a link the file it names is replaced, not the link.
    const std::optional<fs::path> resolved = followLinks(path);
    if (!resolved) return cannotWrite(path, errno);
    SaveTarget target{*resolved, std::nullopt, {}};
    struct stat st {};
    if (::stat(target.file.c_str(), &st) != 0) {
        if (errno != ENOENT) return cannotWrite(path, errno);
        return target; // a new file
    }
    if (const auto why = whyNotPlain(st)) return ioError(ErrorKind::Io, "Cannot write", path, *why);
    // Another user's file there is never written in place; the superuser
    // replaces it, as the system lets them, and keeps its owner.
    if (saver() != 0 && keptFromSaver(target.file.parent_path(), st.st_uid))
        return cannotWrite(path, EACCES);
    // A file the user cannot write is refused as an unwritable folder is,
    // though the rename would need only the folder's permission.
    if (const int why = whyNotWritable(target.file, st)) return cannotWrite(path, why);
    if (const auto lost = readAttributes(target.file.c_str(), target.attributes))
        return cannotKeep(path, *lost);
    target.old = st;
    return target;
}

// Makes the rename itself last; the file is in place whether or not this
// succeeds, so a failure here is not the save's.
void syncFolder(const fs::path& folder) {
    const Descriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// The new file beside the target, removed unless it took the target's place,
// whichever way the save ends.
struct HiddenFile {
    fs::path path;
    HiddenFile() = default;
    HiddenFile(const HiddenFile&) = delete;
    HiddenFile& operator=(const HiddenFile&) = delete;
    ~HiddenFile() {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

// Gives the new file the old one's mode; 0, or why its permission bits
// cannot be the old ones (a file system whose modes are fixed keeps what it
// gives every file, which is the old one's too).
int keepMode(int fd, mode_t mode) {
    if (::fchmod(fd, mode & 07777) == 0) return 0;
    const int why = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) == (mode & 0777)) return 0;
    return why;
}

// Gives the new file the old one's owner and group; false where they cannot
// be kept: another user's file that the user may write, or one in a group
// the user is not in. A file system whose files all have one owner and group
// gives the new file the old one's anyway.
bool keepOwner(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid;
}

// Why the name that is to be replaced holds no plain file now, though it
// held one or none when the save began.
std::optional<std::string> becameNoPlainFile(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return std::nullopt;
    return whyNotPlain(st);
}

// Writes the data of `data` over the file `target` itself (writeInPlace):
// never a link, a node or a folder put in its place meanwhile, nor another
// user's file the system keeps from the saver.
std::optional<Error> overwrite(const fs::path& path, const fs::path& target, int data) {
    // Asked before opening, as a device node may start at its opening.
    if (const auto now = becameNoPlainFile(target))
        return ioError(ErrorKind::Io, "Cannot write", path, *now);
    Descriptor file(
        ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 && errno == ELOOP)
        return ioError(ErrorKind::Io, "Cannot write", path, kNotPlain);
    if (file.get() < 0) return cannotWrite(path, errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return cannotWrite(path, errno);
    if (const auto why = whyNotPlain(st)) return ioError(ErrorKind::Io, "Cannot write", path, *why);
    if (keptFromSaver(target.parent_path(), st.st_uid)) return cannotWrite(path, EACCES);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return cannotWrite(path, errno);
    if (const auto why = writeInPlace(file.get(), data, target.parent_path()))
        return ioError(ErrorKind::Io, "Cannot write", path, *why);
    return std::nullopt;
}

} // namespace

Result<int> openPlainFile(const fs::path& path) {
    const auto refuse = [&path](const std::string& why) {
        return ioError(ErrorKind::Open, "Cannot open", path, why);
    };
    // Asked before opening: opening a device node may already set it going.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ioError(ErrorKind::Open, "Cannot open", path);
    if (const auto why = whyNotPlain(st)) return refuse(*why);
    // Not waiting for a pipe's writer, nor taking a terminal, should one
    // have taken the name meanwhile; what was opened is asked again.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) return ioError(ErrorKind::Open, "Cannot open", path);
    if (::fstat(file.get(), &st) != 0) return ioError(ErrorKind::Open, "Cannot open", path);
    if (const auto why = whyNotPlain(st)) return refuse(*why);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return ioError(ErrorKind::Open, "Cannot open", path);
    return file.release();
}

std::optional<Error> checkSaveTarget(const fs::path& path) {
    const Result<SaveTarget> target = findSaveTarget(path);
    if (!target) return target.error();
    return std::nullopt;
}

std::optional<Error> readPieces(const fs::path& path, const std::function<bool(ByteView)>& take) {
    const Result<int> opened = openPlainFile(path);
    if (!opened) return opened.error();
    const Descriptor file(opened.value());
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
    const auto fail = [&path](int why) { return cannotWrite(path, why); };
    const Result<SaveTarget> found = findSaveTarget(path);
    if (!found) return found.error();
    const fs::path& target = found.value().file;
    const std::optional<struct stat>& old = found.value().old;

    // A new file is made as any new file of the user's (the folder's default
    // access list, the user's umask); one that replaces a file is the user's
    // alone until the data is in and it takes the old file's permissions.
    const mode_t createMode = old ? 0600 : 0666;
    HiddenFile temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const fs::path name = tempNameFor(target);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd >= 0) temp.path = name;
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(errno);
    Descriptor file(fd);
    // The replaced file keeps its owner and group, and no access list its
    // folder hands new files; before any data is written. Where the new file
    // cannot be the old one's owner's, or in its group, the data goes into
    // the old file itself, which stays theirs; the hidden file only holds it
    // meanwhile.
    const bool inPlace = old && !keepOwner(file.get(), *old);
    if (old && !inPlace) {
        if (const auto lost = dropInheritedAccessList(file.get(), found.value().attributes))
            return cannotKeep(path, *lost);
    }

    bool written = true;
    int why = 0;
    const auto failed = [&] {
        written = false;
        why = errno;
    };
    produce([&](std::string_view piece) {
        if (written && !writeAll(file.get(), piece.data(), piece.size())) failed();
    });
    if (inPlace) {
        // Whole on the disk before the old file changes: a power cut midway
        // leaves it beside.
        if (written && ::fsync(file.get()) != 0) failed();
        if (!written) return fail(why);
        return overwrite(path, target, file.get());
    }
    // The attributes after the data, which would clear some of them (file
    // capabilities); their access list sets the permission bits as the old
    // file has them. Then the mode itself, which the list leaves as it is.
    // A save that cannot keep either does not replace.
    if (written) {
        if (const auto lost = writeAttributes(file.get(), found.value().attributes))
            return cannotKeep(path, *lost);
    }
    if (written && old) {
        if (const int lost = keepMode(file.get(), old->st_mode)) return fail(lost);
    }
    // The data is on the disk before the name points at it: after a power
    // cut the name holds the old file or the new one, never an empty one.
    if (written && ::fsync(file.get()) != 0) failed();
    if (written && !file.close()) failed();
    if (!written) return fail(why);
    // What was found a plain file, or nothing, may have become a pipe or a
    // device node meanwhile: that is never replaced.
    if (const auto now = becameNoPlainFile(target))
        return ioError(ErrorKind::Io, "Cannot write", path, *now);
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return fail(errno);
    temp.path.clear(); // it is the file now
    syncFolder(target.parent_path());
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
