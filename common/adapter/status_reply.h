#pragma once
// The rule for a reply that begins with the adapter's status byte, the same
// in both programs and the library.

#include "common/adapter/status.h"

#include <cstddef>
#include <cstdint>

// Whether the status byte that begins a reply stands as the adapter's answer,
// when `received` bytes came of a reply whose success needs `needed` (the
// status and its data): a failure status stands however much of its data
// followed, since an adapter may answer a refusal with its status byte alone;
// a success only with the whole reply. Anything else is the caller's
// not-sent value.
constexpr bool statusStands(uint8_t status, std::size_t received, std::size_t needed) {
    return received > 0 && (status != stTransmissionSuccessful || received >= needed);
}
