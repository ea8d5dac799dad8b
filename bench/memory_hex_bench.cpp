// Intel HEX reading and writing of 16 MiB images, like with like: our
// converter (hex_file, the memory panels' code as a command) and objcopy, each
// a fresh process, on the same files in the same run: one image without gaps
// and one with every 8th row erased (0xFF, which the HEX text leaves out).
// Repetitions of all the cases are interleaved so that a change of load on the
// machine falls on both sides. The table's times are the commands' wall time
// (its CPU column is this program's own, which only waits). The ratios at the
// end give objcopy's time over ours twice: from the median wall time, and from
// the least CPU time (user and system) the command's process took in any
// repetition, which a busy machine stretches far less.
#include "common/memory/image_codecs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kSize = 16u << 20;

struct Image {
    std::string name, bin, hex;
    memfile::Bytes bytes;
};

struct Files {
    std::filesystem::path dir;
    std::vector<Image> images;
    Files() {
        char tmpl[] = "/tmp/memory_hex_benchXXXXXX";
        dir = mkdtemp(tmpl);
        for (const bool gaps : {false, true}) {
            Image image;
            image.name = gaps ? "gaps" : "full";
            image.bin = (dir / (image.name + ".bin")).string();
            image.hex = (dir / (image.name + ".hex")).string();
            image.bytes.resize(kSize);
            std::mt19937 gen(42);
            for (auto& b : image.bytes)
                b = static_cast<uint8_t>(gen());
            // Every 8th row erased, as a programmed part with gaps looks; the
            // first and last rows stay written so both converters give 16 MiB.
            for (std::size_t a = 64; gaps && a < kSize; a += 128)
                std::fill_n(image.bytes.begin() + static_cast<long>(a), 16, 0xFF);
            std::ofstream(image.bin, std::ios::binary)
                .write(reinterpret_cast<const char*>(image.bytes.data()), kSize);
            const std::string text = memfile::writeHex(image.bytes);
            std::ofstream(image.hex, std::ios::binary)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
            images.push_back(std::move(image));
        }
    }
    ~Files() { std::filesystem::remove_all(dir); }
    std::string out(const std::string& name) const { return (dir / name).string(); }
};

Files& files() {
    static Files f;
    return f;
}

struct Took {
    double wall = -1; // seconds; negative when the command failed
    double cpu = 0;   // its process's user and system time, seconds
};

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs a command as a fresh process.
Took run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The least CPU time of each case over its repetitions, in seconds.
std::map<std::string, double>& leastCpu() {
    static std::map<std::string, double> least;
    return least;
}

std::vector<std::string> command(bool ours, bool write, const Image& image,
                                 const std::string& out) {
    if (ours)
        return write ? std::vector<std::string>{HEX_FILE_COMMAND, "write", image.bin, out}
                     : std::vector<std::string>{HEX_FILE_COMMAND, "read", image.hex, out,
                                                std::to_string(kSize)};
    return write
               ? std::vector<std::string>{"objcopy", "-I", "binary", "-O", "ihex", image.bin, out}
               : std::vector<std::string>{"objcopy", "-I", "ihex", "-O", "binary", image.hex, out};
}

memfile::Bytes slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return memfile::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Both sides did the same work: each HEX text reads back as the image, each
// binary is 16 MiB holding the image's written rows.
bool sameWork(bool ours, bool write, const Image& image, const std::string& out) {
    const memfile::Bytes result = slurp(out);
    if (write) {
        const auto back = memfile::readHex(
            std::string_view(reinterpret_cast<const char*>(result.data()), result.size()), kSize);
        return back && back.value() == image.bytes;
    }
    if (result.size() != kSize) return false;
    // objcopy fills the gaps with 0x00, we keep them at 0xFF.
    for (std::size_t a = 0; a < kSize; a += 16) {
        const bool erased = std::all_of(image.bytes.begin() + static_cast<long>(a),
                                        image.bytes.begin() + static_cast<long>(a + 16),
                                        [](uint8_t b) { return b == 0xFF; });
        if ((!erased || ours) && !std::equal(result.begin() + static_cast<long>(a),
                                             result.begin() + static_cast<long>(a + 16),
                                             image.bytes.begin() + static_cast<long>(a)))
            return false;
    }
    return true;
}

void hexCase(benchmark::State& state, const std::string& name, bool ours, bool write,
             std::size_t which) {
    const Image& image = files().images[which];
    const std::string out = files().out(ours ? "ours.out" : "objcopy.out");
    const auto args = command(ours, write, image, out);
    double cpu = 0;
    for (auto _ : state) {
        const Took took = run(args);
        if (took.wall < 0) {
            state.SkipWithError("the command failed");
            break;
        }
        state.SetIterationTime(took.wall);
        cpu += took.cpu;
    }
    if (state.iterations() > 0) {
        const double each = cpu / static_cast<double>(state.iterations());
        const auto known = leastCpu().find(name);
        leastCpu()[name] = known == leastCpu().end() ? each : std::min(known->second, each);
        state.counters["cpu_ms"] = each * 1e3;
    }
    if (!sameWork(ours, write, image, out)) state.SkipWithError("wrong output");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void registerCases() {
    for (const bool write : {false, true})
        for (const std::size_t which : {0u, 1u})
            for (const bool ours : {true, false}) {
                const std::string name = std::string(write ? "write " : "read ") +
                                         (which == 0 ? "full " : "gaps ") +
                                         (ours ? "ours" : "objcopy");
                benchmark::RegisterBenchmark(name.c_str(), hexCase, name, ours, write, which)
                    ->Iterations(1)
                    ->Repetitions(9)
                    ->ReportAggregatesOnly(true)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
}

// Keeps each case's median wall time and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nobjcopy's time over ours (16 MiB, fresh processes): median wall time,"
                    " least CPU time\n");
        std::printf("  %-10s %10s %12s %6s %10s %12s %6s\n", "", "ours wall", "objcopy wall",
                    "ratio", "ours cpu", "objcopy cpu", "ratio");
        for (const char* what : {"read full", "read gaps", "write full", "write gaps"}) {
            const std::string ours = std::string(what) + " ours";
            const std::string theirs = std::string(what) + " objcopy";
            const auto oursWall = medians_.find(ours);
            const auto theirWall = medians_.find(theirs);
            const auto oursCpu = leastCpu().find(ours);
            const auto theirCpu = leastCpu().find(theirs);
            if (oursWall == medians_.end() || theirWall == medians_.end() ||
                oursCpu == leastCpu().end() || theirCpu == leastCpu().end())
                continue;
            std::printf("  %-10s %7.1f ms %9.1f ms %6.1f %7.1f ms %9.1f ms %6.1f\n", what,
                        oursWall->second, theirWall->second, theirWall->second / oursWall->second,
                        oursCpu->second * 1e3, theirCpu->second * 1e3,
                        theirCpu->second / oursCpu->second);
        }
    }

  private:
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    // Repetitions of every case in a random order, unless told otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    files();
    registerCases();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
