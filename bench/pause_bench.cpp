// The expert modes' pause between messages: how far past the asked time the
// exact pause (exactDelayMs) and the plain sleep (delayMs) return, for pauses
// of 1, 2, 5, 10 and 100 ms, on a machine kept busy by as many spinning
// processes as it has cores (started here, each ended when the run ends and
// at the latest after two minutes). Prints the median and the worst overshoot
// of each; `--quiet` measures without the load.
#include "platform/ui/delay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One process per core spinning until it is ended, or for two minutes.
std::vector<pid_t> startLoad(unsigned count) {
    std::vector<pid_t> children;
    for (unsigned i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const Clock::time_point end = Clock::now() + std::chrono::minutes(2);
            volatile uint64_t spin = 0;
            while (Clock::now() < end)
                for (int k = 0; k < 100000; ++k)
                    spin = spin + 1;
            _exit(0);
        }
        if (pid > 0) children.push_back(pid);
    }
    return children;
}

void endLoad(const std::vector<pid_t>& children) {
    for (const pid_t pid : children)
        kill(pid, SIGKILL);
    for (const pid_t pid : children)
        waitpid(pid, nullptr, 0);
}

struct Figures {
    double medianUs;
    double worstUs;
};

Figures measure(void (*pause)(uint32_t), uint32_t ms, int repeats) {
    std::vector<double> over;
    over.reserve(static_cast<std::size_t>(repeats));
    for (int i = 0; i < repeats; ++i) {
        // A message goes out before each pause: the thread waits for the
        // adapter's answer, about a millisecond on the bus.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Clock::time_point start = Clock::now();
        pause(ms);
        const auto took = std::chrono::duration<double, std::micro>(Clock::now() - start);
        over.push_back(took.count() - ms * 1000.0);
    }
    std::sort(over.begin(), over.end());
    return {over[over.size() / 2], over.back()};
}

} // namespace

int main(int argc, char** argv) {
    const bool quiet = argc > 1 && std::strcmp(argv[1], "--quiet") == 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::vector<pid_t> load = quiet ? std::vector<pid_t>{} : startLoad(cores);
    // Let the load settle on every core.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::printf("%s, %u cores\n", quiet ? "no load" : "busy processes as many as cores", cores);
    std::printf("%8s  %-12s %14s %14s\n", "pause", "wait", "median (us)", "worst (us)");
    const struct {
        uint32_t ms;
        int repeats;
    } pauses[] = {{1, 300}, {2, 200}, {5, 120}, {10, 80}, {100, 15}};
    for (const auto& p : pauses) {
        // Interleaved, so that a change of load falls on both.
        const Figures exact = measure(ui::exactDelayMs, p.ms, p.repeats);
        const Figures sleep = measure(ui::delayMs, p.ms, p.repeats);
        std::printf("%5u ms  %-12s %14.1f %14.1f\n", p.ms, "exact", exact.medianUs, exact.worstUs);
        std::printf("%5u ms  %-12s %14.1f %14.1f\n", p.ms, "sleep", sleep.medianUs, sleep.worstUs);
    }
    endLoad(load);
    return 0;
}
