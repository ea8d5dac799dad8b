#pragma once
// Every export runs through here: the start-up on the client's first call,
// and no exception ever reaches the C client; a failure is the export's
// failure value.

#include "library/src/messages.h"
#include "library/src/session.h"

#include <new>
#include <type_traits>

namespace dovrel {

template <typename Body>
std::invoke_result_t<Body> guarded(const char* exportName, std::invoke_result_t<Body> failure,
                                   Body&& body) noexcept {
    try {
        const Call call; // the first call after loading opens the kit
        return body();
    } catch (const std::bad_alloc&) {
        message("%s: failed allocating memory", exportName);
    } catch (...) {
        message("%s: failed", exportName);
    }
    return failure;
}

} // namespace dovrel
