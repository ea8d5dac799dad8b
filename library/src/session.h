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
// ShutdownProcedure: closes the kit once no call is in flight; the exports
// then find no adapter until the library is loaded again.
void shutDown() noexcept;

// Every export but ShutdownProcedure runs inside one. A client should not
// shut down while another thread's call waits for its reply, but when it
// does, the shutdown waits until that call has ended (a reply is waited for
// at most the transfer's time-out) instead of closing the kit, its mutex and
// its events under it. A call that comes while the shutdown runs waits for
// it to end, then finds no adapter.
class Call {
  public:
    Call();
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

} // namespace dovrel
