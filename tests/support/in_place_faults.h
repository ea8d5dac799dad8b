#pragma once
// The test program's own fallocate(), pwrite() and ftruncate() (and, through
// syncFails, its fsync()), which fail on request for one file, as a save
// meets a full disk, a quota or a failing disk while it writes a file in
// place: the claim for room refused, the writes failing once some bytes are
// in, a sync or a change of length failing.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

namespace in_place_faults {

enum class Fault {
    NoRoom,            // claiming room answers the error
    FailsOnceAfter,    // after `bytes` bytes one write fails, later ones work
    FailsAfter,        // after `bytes` bytes every write fails
    SyncFailsOnce,     // the first sync of the file fails, later ones work
    TruncateFailsOnce, // the first change of its length fails, later ones work
};

// Arms `fault` for the file `file` names now (links followed) until the
// returned call disarms it.
std::function<void()> arm(const std::string& file, Fault fault, std::size_t bytes = 0,
                          int error = ENOSPC);

// How many writes reached the armed file since it was armed.
int writesTo();

// Whether this fsync() of `fd` is to fail (with errno set), for a test
// program that has its own fsync().
bool syncFails(int fd);

} // namespace in_place_faults
