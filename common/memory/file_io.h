#pragma once
// Reading and saving memory-image files. Loading only reads, piece by piece
// through one small buffer. Saving writes a new file beside the old one and
// puts it in the old one's place only when the whole write succeeded, so a
// failed save leaves the old file as it was.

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

// The checks saveFile makes before it opens anything (links followed, the
// target a plain file or none, writable, its attributes readable): nullopt
// when a save may go ahead, else the same error saveFile would give. Nothing
// is opened. Whether the new file can take the old one's owner and group
// only trying tells (some file systems give every file the same ones), so
// saveFile may still refuse a target this lets through.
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
// not let one of them be kept the save is refused rather than change who
// may use the file: the old file stays as it was and the hidden file is
// removed. So is another user's file that the user may write (through its
// group or its access list), whose owner the new file cannot take ("its
// owner cannot be kept (Operation not permitted)"), and a file in a group
// the user is not in ("its group cannot be kept ..."); both are found before
// any data is written. Extended attributes that cannot be listed refuse the
// save too ("its extended attributes cannot be kept ..."); a file system
// without them saves as before.
// A target the user cannot write, or one without any write permission, is
// refused as an unwritable folder is, and nothing is replaced; so is one
// that is no plain file (a folder, a named pipe, a device node, a socket),
// which is never opened, nor replaced when it takes the file's place while
// the save runs. While its data is written the file that is to replace
// another is open to the user alone. Through a link the file it names is
// replaced. The second form writes what `produce` hands to its sink, so a
// large text is never held whole.
std::optional<Error> saveFile(const std::filesystem::path& path, ByteView data);
std::optional<Error> saveFile(const std::filesystem::path& path,
                              const std::function<void(const TextSink&)>& produce);

// The image as an Intel HEX file (writeHexStream).
std::optional<Error> saveHex(const std::filesystem::path& path, ByteView image);

} // namespace memfile
