#include "library/src/messages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace dovrel {
namespace {

std::atomic<int32_t> showErrorMessages{1};

} // namespace

int32_t messageSwitch() {
    return showErrorMessages.load();
}

void setMessageSwitch(int32_t value) {
    showErrorMessages.store(value);
}

void message(const char* format, ...) {
    if (showErrorMessages.load() != 1) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // One write per line, so lines of several threads do not interleave.
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

uint8_t countLimit(uint32_t limit, const char* exportName) {
    // Three lines, as the message box breaks them; a carriage return would
    // make a terminal write each over the one before.
    message("Maximum bytes is limited to\n%u in the %s function.\nTransmission aborted.", limit,
            exportName);
    return kTooManyBytes;
}

} // namespace dovrel
