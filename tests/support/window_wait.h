#pragma once
// How long a test on a real X server waits for a window to show, to get the
// keyboard or to go: generous, since a busy machine running a sanitizer
// build may take seconds. The check is the same; only a failure waits that
// long.

namespace window_wait {

inline constexpr int kMs = 30'000;

} // namespace window_wait
