#pragma once
// The library's life across loads and unloads. The load and unload
// notifications run with the dynamic loader's lock held, and the kit's threads
// may need that lock (an interposed libc call, a lazily loaded back end), so
// neither waits for another thread: the kit is opened on the client's first
// call, and a kit still open at unload is closed on a thread of its own.

namespace dovrel {

// The load notification: the message switch is 1 and the first-adapter wait
// ends 2 s from now. Starts nothing.
void loaded() noexcept;
// The unload notification: the message switch is 1 again; a kit still open
// is closed in the background, in code that stays loaded.
void unloaded() noexcept;
// Run by every export but ShutdownProcedure: the first call after loading
// opens the kit and returns once every adapter present is listed, or when
// none came within the first-adapter wait. Later calls return at once.
void startUp() noexcept;
// ShutdownProcedure: closes the kit now; the exports then find no adapter
// until the library is loaded again.
void shutDown() noexcept;

} // namespace dovrel
