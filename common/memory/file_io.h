#pragma once
// Reading and saving memory-image files. Loading only reads, piece by piece
// through one small buffer. Saving writes a new file beside the old one and
// puts it in the old one's place only when the whole write succeeded, so a
// failed save leaves the old file as it was; where the new file could not
// be the old one's owner's, the old file is written in place instead.

#include "common/memory/image_codecs.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

namespace memfile {

// Files larger than this are refused rather than read into memory.
constexpr std::size_t kMaxFileSize = 256 * 1024 * 1024;

// Opens `path` for reading without ever waiting on it: anything but a plain
// file is refused as the readers refuse it ("Cannot open" and the file's
// name: "not a plain file", or "Is a directory" for a folder); a device node
// is never opened. The caller owns the descriptor (blocking again).
Result<int> openPlainFile(const std::filesystem::path& path);

// The checks saveFile makes before it opens anything (links followed where
// the system would follow them, the target a plain file or none, writable
// and, but for the superuser, not another user's in a sticky folder
// writable by all, its attributes readable): nullopt when a save may go ahead, else the same
// error saveFile would give. Nothing is opened. Whether a save replaces the
// file or writes it in place only trying tells (some file systems give
// every file the same owner), and a write in place can still fail on a
// full disk.
std::optional<Error> checkSaveTarget(const std::filesystem::path& path);

// Hands the file to `take` in pieces, in order, until `take` returns false or
// the file ends. A file that cannot be opened, or is no plain file, is an
// ErrorKind::Open error (openPlainFile).
std::optional<Error> readPieces(const std::filesystem::path& path,
                                const std::function<bool(ByteView)>& take);

// The whole file, or at most `limit` bytes of it when given.
Result<Bytes> readFile(const std::filesystem::path& path,
                       std::optional<std::size_t> limit = std::nullopt);

// An Intel HEX file onto an image of `size` bytes (HexReader).
Result<Bytes> loadHex(const std::filesystem::path& path, std::size_t size);

// nullopt on success, else why it failed ("Cannot write" and the file's
// name). The new file is written and synced beside the target under a
// hidden name, then renamed over it; it keeps the old file's owner, group,
// permissions, access list and extended attributes. Where the system will
// not let its permissions, access list or attributes be kept the save is
// refused rather than change who may use the file: the old file stays as it
// was and the hidden file is removed. Another user's file that the user may
// write (through its group or its access list), or the user's own in a
// group the user is not in, cannot be given to a new file: that file is
// written in place (writeInPlace), so it keeps its owner, group, mode,
// access list, attributes and other names; the superuser's saves and the
// user's own files are replaced as before. Extended attributes that cannot
// be listed refuse the save ("its extended attributes cannot be kept ...");
// a file system without them saves as before.
// A target the user cannot write, or one without any write permission, is
// refused as an unwritable folder is, and nothing is replaced; so is one
// that is no plain file (a folder, a named pipe, a device node, a socket),
// which is never opened, nor replaced when it takes the file's place while
// the save runs. While its data is written the file that is to replace
// another is open to the user alone. Through a link the file it names is
// replaced, but as the system does, a link in a folder that is sticky and
// writable by all (/tmp) is followed only when it is the user's or the
// folder owner's, and another user's file there is refused ("Permission
// denied") but to the superuser, who replaces it. The second form writes what `produce` hands to
// its sink, so a large text is never held whole.
std::optional<Error> saveFile(const std::filesystem::path& path, ByteView data);
std::optional<Error> saveFile(const std::filesystem::path& path,
                              const std::function<void(const TextSink&)>& produce);

// The image as an Intel HEX file (writeHexStream).
std::optional<Error> saveHex(const std::filesystem::path& path, ByteView image);

} // namespace memfile
