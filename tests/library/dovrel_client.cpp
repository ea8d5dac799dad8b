#include "tests/library/dovrel_client.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace dovrel_test {

bool Library::load() {
    if (handle_) return true;
    handle_ = dlopen(DOVREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return false;
    }
    bool complete = true;
    const auto resolve = [&](auto& function, const char* name) {
        void* const symbol = dlsym(handle_, name);
        complete = complete && symbol;
        std::memcpy(&function, &symbol, sizeof function);
    };
#define DOVREL_EXPORT(name) resolve(api_.name, #name);
#include "tests/library/exports.inc"
#undef DOVREL_EXPORT
    return complete;
}

void Library::unload() {
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
    api_ = Api{};
}

std::string capturedStderr(const std::function<void()>& run) {
    std::fflush(stderr);
    char path[] = "/tmp/dovrel-stderr-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) {
        run();
        return "<no capture>";
    }
    unlink(path);
    const int saved = dup(2);
    dup2(file, 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    lseek(file, 0, SEEK_SET);
    char buffer[512];
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(file);
    return text;
}

bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

int threadCount() {
    DIR* const tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.';
    closedir(tasks);
    return count;
}

bool libraryLoaded() {
    void* const handle = dlopen(DOVREL_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

} // namespace dovrel_test
