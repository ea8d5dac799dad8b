#pragma once
// The replies whose length the adapter chooses: the queries of its own state
// (data only, no status byte) and the acknowledgement that nobody reads a
// value from. One rule for both programs and the library: a reply counts once
// the bytes the system takes from it came, whatever follows them; an empty
// reply never counts. Every read of one asks for room for the longest answer
// an adapter gives, so that a longer answer than the least never overflows.
// Pure code, shared with the library.

#include "common/adapter/frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace answers {

struct Length {
    std::size_t used; // the bytes the system takes from the reply
    std::size_t room; // the bytes every read asks for
};

// The length of the reply to `command`; none for a reply whose length is
// fixed or that begins with a status byte.
constexpr std::optional<Length> lengthOf(uint8_t command) {
    switch (command) {
    case cmdGetFirmwareRevision: // byte 0: the revision
    case cmdI2CGetIgnoreAck:     // byte 0: the mode
    case cmdGetSPIConfig:        // byte 0: the configuration byte
        return Length{1, 2};
    case cmdGetHardwareInfo: // SCLH, SCLL, the 3.3 V and the 5 V supply state
        return Length{4, 5};
    case cmdSPIWriteWithOC: // an acknowledgement: any byte at all
        return Length{1, 2};
    default:
        return std::nullopt;
    }
}

// The bytes a read of the reply to `command` into `wanted` bytes asks for:
// room for the longest answer, or `wanted` where that is more.
constexpr std::size_t roomOf(uint8_t command, std::size_t wanted) {
    const std::optional<Length> length = lengthOf(command);
    return length && length->room > wanted ? length->room : wanted;
}

// Whether `received` bytes of the reply to `command`, read for a buffer of
// `wanted` bytes, are its answer: the bytes the system takes from it (all
// `wanted` of them for a command whose reply length is fixed), and never
// nothing.
constexpr bool counts(uint8_t command, std::size_t received, std::size_t wanted) {
    const std::optional<Length> length = lengthOf(command);
    const std::size_t needed = length ? length->used : wanted;
    return received > 0 && needed <= wanted && received >= needed;
}

// Takes the `received` bytes read into `incoming` (roomOf bytes) as the reply
// to `command`: when they count, reply holds them as far as it holds them;
// else it is left as it was, so that a cut reply never leaves half new data.
inline bool take(uint8_t command, std::span<const uint8_t> incoming, std::size_t received,
                 std::span<uint8_t> reply) {
    if (!counts(command, received, reply.size())) return false;
    std::copy_n(incoming.begin(), std::min({received, incoming.size(), reply.size()}),
                reply.begin());
    return true;
}

} // namespace answers
