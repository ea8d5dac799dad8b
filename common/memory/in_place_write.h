#pragma once
// Writing new data over a file in place, for a file whose owner or group a
// new file could not take (a teammate's file the saver may write): the file
// itself stays, so its owner, group, mode, access list, attributes and other
// names stay with it. Its old bytes are kept until the new ones are in, and
// put back when the write fails.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace memfile {

// Old files up to this size are kept in memory while they are written over;
// larger ones in a private copy of the saver's own beside them.
constexpr std::size_t kKeptInMemory = 8 * 1024 * 1024;

// How long a save waits for another one writing the same file in place.
constexpr int kLockWaitMs = 10000;

// Writes the whole of `data` (a file of the saver's own, read from its
// start) over the plain file open for reading and writing as `file`, in
// `folder`. One save at a time: the file is locked while it is written.
// Its old bytes are kept first, then room for the new length is claimed, so
// that a full disk or a quota refuses before any byte changes; then the
// data, a sync, the new length, a sync. nullopt when all went well, else
// why not: where a write failed midway the old bytes were put back and the
// reason is the system's alone (the file is as it was); where they could
// not be put back either the reason says that the file is damaged.
std::optional<std::string> writeInPlace(int file, int data, const std::filesystem::path& folder);

} // namespace memfile
