#pragma once
// The test program's own close(), which fails on request for the temporary
// files a save writes before it renames them: the descriptor is closed, and
// the call reports an I/O error as a file system may at close.

namespace memory_test {

// While on, closing a descriptor of a file whose name ends in ".part" fails
// (EIO).
void failClosingPartFiles(bool on);

} // namespace memory_test
