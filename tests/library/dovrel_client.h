#pragma once
// A client of the real libdovrel.so: loads it with dlopen, resolves every
// export, and captures what the library writes to standard error.

#include "library/include/dovrel.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace dovrel_test {

// The exports, resolved by name from the loaded library.
struct Api {
#define DOVREL_EXPORT(name) decltype(&::name) name = nullptr;
#include "tests/library/exports.inc"
#undef DOVREL_EXPORT
};

class Library {
  public:
    Library() = default;
    ~Library() { unload(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // dlopen of the built library (the load-time start-up runs here); false
    // when it or an export is missing.
    bool load();
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    const Api& api() const { return api_; }
    const Api* operator->() const { return &api_; }

  private:
    void* handle_ = nullptr;
    Api api_;
};

// Standard error goes to a file of its own while this lives; text() is what
// was written so far, also while the library's threads go on writing.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string text() const;

  private:
    int file_ = -1;
    int saved_ = -1;
};

// Everything written to standard error while run() runs.
std::string capturedStderr(const std::function<void()>& run);

// Another program, run to its end with the arguments: its exit status (-1
// when it did not exit normally) and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};
ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments = {});

// Polls until the condition holds; false after about five seconds, or after
// the bound given (room for a busy machine where a case waits for the kit's
// thread to list adapters again and again). Only for what the real USB path
// delivers on its own threads.
bool eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds bound = std::chrono::seconds(5));

// The threads of this process now, less those already on their way out.
int threadCount();
// True while the built library is loaded in this process.
bool libraryLoaded();

} // namespace dovrel_test
