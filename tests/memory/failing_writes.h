#pragma once
// The test program's own close() and fsync(), which fail on request for the
// temporary files a save writes before it renames them: the call reports an
// I/O error as a file system may (close closes the descriptor all the same).

#include <string>

namespace memory_test {

// While on, closing a descriptor of a file whose name ends in ".part" fails
// (EIO).
void failClosingPartFiles(bool on);

// While on, syncing a descriptor of a file whose name ends in ".part" fails
// (EIO), as when the disk refuses the data it was handed.
void failSyncingPartFiles(bool on);

// The full name of the last ".part" file synced, whether or not it failed.
std::string lastSyncedPartFile();

} // namespace memory_test
