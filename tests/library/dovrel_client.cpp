/*
 * Helpers for tests that drive the built library from inside this process. Library opens it with
 * dlopen and fills Api with one function pointer per export listed in exports.inc. StderrCapture
 * points descriptor 2 at an anonymous temporary file, and text() can read that file back at any
 * moment. runProgram forks and execs another program with its output sent to files, while
 * eventually polls a condition until a deadline. threadCount and libraryLoaded inspect the process
 * itself through /proc and dlopen.
 */
#include "tests/library/dovrel_client.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace dovrel_test {

bool Library::load() {
    if (handle_) return true;
    // RTLD_NOW resolves everything at once, so a missing dependency fails here. RTLD_LOCAL keeps
    // the library's symbols out of the global namespace that later loads would search.
    handle_ = dlopen(DOVREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return false;
    }
    bool complete = true;
    // Every export is still resolved even after one is missing, but complete stays false from then
    // on. The pointer is copied byte for byte because a cast from void* to a function pointer is
    // not portable C++.
    const auto resolve = [&](auto& function, const char* name) {
        void* const symbol = dlsym(handle_, name);
        complete = complete && symbol;
        std::memcpy(&function, &symbol, sizeof function);
    };
// Expands to one resolve call per export listed in the include.
#define DOVREL_EXPORT(name) resolve(api_.name, #name);
#include "tests/library/exports.inc"
#undef DOVREL_EXPORT
    return complete;
}

void Library::unload() {
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
    // Clears every pointer so no call can reach code that has been unmapped.
    api_ = Api{};
}

StderrCapture::StderrCapture() {
    // Flushes what is already buffered, so it reaches the real standard error and not the capture.
    std::fflush(stderr);
    char path[] = "/tmp/dovrel-stderr-XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) return;
    // The file now lives only through its descriptor, so it disappears once that descriptor is
    // closed.
    unlink(path);
    saved_ = dup(2);
    dup2(file_, 2);
}

StderrCapture::~StderrCapture() {
    if (file_ < 0) return;
    std::fflush(stderr);
    // Puts the original standard error back before the saved copy and the capture file are closed.
    dup2(saved_, 2);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() const {
    if (file_ < 0) return "<no capture>";
    std::fflush(stderr);
    std::string text;
    char buffer[512];
    off_t at = 0;
    // pread reads from an explicit offset and leaves the shared file offset alone, so writes still
    // appending through descriptor 2 are not disturbed.
    for (ssize_t n; (n = pread(file_, buffer, sizeof buffer, at)) > 0; at += n)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

std::string capturedStderr(const std::function<void()>& run) {
    const StderrCapture capture;
    run();
    return capture.text();
}

namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    ProgramRun run;
    char dir[] = "/tmp/dovrel-program-XXXXXX";
    if (!mkdtemp(dir)) return run;
    const std::string out = std::string(dir) + "/out";
    const std::string err = std::string(dir) + "/err";
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Flushes every stream so that buffered output is not written a second time by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // 126 means the redirection failed and 127 means execv failed, and both stay apart from
        // the program's own statuses.
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            _exit(126);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // status stays at -1 if fork or waitpid fails, or if the child ended on a signal.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = readAll(out);
    run.err = readAll(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return run;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    // A last check after the deadline, so a condition that came true during the final sleep still
    // counts.
    return condition();
}

namespace {

// A thread that has begun to exit (PF_EXITING in its stat flags): a joined
// std::thread can still be listed for a moment after pthread_join returned.
bool exiting(const char* task) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", task);
    FILE* const file = std::fopen(path, "r");
    if (!file) return true; // gone already
    char line[1024] = {};
    const std::size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    // Fields after the name (which may hold spaces): state is field 3, flags field 9.
    const char* const close = std::strrchr(line, ')');
    if (!close) return false;
    char state = 0;
    unsigned long flags = 0;
    if (std::sscanf(close + 1, " %c %*d %*d %*d %*d %*d %lu", &state, &flags) != 2) return false;
    constexpr unsigned long kExiting = 0x4;
    return state == 'Z' || state == 'X' || (flags & kExiting) != 0;
}

} // namespace

int threadCount() {
    DIR* const tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.' && !exiting(entry->d_name);
    closedir(tasks);
    return count;
}

bool libraryLoaded() {
    // RTLD_NOLOAD returns a handle only when the library is already mapped, and that call adds a
    // reference, which dlclose then drops.
    void* const handle = dlopen(DOVREL_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

} // namespace dovrel_test
