// Intel HEX writing and reading of a 16 MiB image, file to file, beside
// objcopy doing the same conversions on the same files in the same run.
#include "common/memory/image_codecs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kSize = 16u << 20;

struct Files {
    std::string dir;
    std::string bin, hex, out;
    Files() {
        char tmpl[] = "/tmp/memory_hex_benchXXXXXX";
        dir = mkdtemp(tmpl);
        bin = dir + "/image.bin";
        hex = dir + "/image.hex";
        out = dir + "/out";
        // Random data with every 8th row erased (0xFF), as a programmed part
        // with gaps looks.
        memfile::Bytes image(kSize);
        std::mt19937 gen(42);
        for (auto& b : image)
            b = static_cast<uint8_t>(gen());
        for (std::size_t a = 0; a < kSize; a += 128)
            std::fill_n(image.begin() + a, 16, 0xFF);
        std::ofstream(bin, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), kSize);
        const std::string text = memfile::writeHex(image);
        std::ofstream(hex, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    ~Files() { std::system(("rm -rf " + dir).c_str()); }
};

Files& files() {
    static Files f;
    return f;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string data(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(data.data(), std::streamsize(data.size()));
    return data;
}

void putFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void BM_HexWrite(benchmark::State& state) {
    files();
    for (auto _ : state) {
        const std::string raw = slurp(files().bin);
        const memfile::ByteView image(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
        std::FILE* out = std::fopen(files().out.c_str(), "wb");
        memfile::writeHexStream(
            image, [out](std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); });
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_HexRead(benchmark::State& state) {
    files();
    for (auto _ : state) {
        const std::string text = slurp(files().hex);
        const auto image = memfile::readHex(text, kSize);
        if (!image) state.SkipWithError(image.error().message.c_str());
        putFile(files().out, image.value().data(), kSize);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void runObjcopy(benchmark::State& state, const std::string& args) {
    files();
    for (auto _ : state)
        if (std::system(("objcopy " + args).c_str()) != 0) state.SkipWithError("objcopy failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_ObjcopyHexWrite(benchmark::State& state) {
    runObjcopy(state, "-I binary -O ihex " + files().bin + " " + files().out);
}

void BM_ObjcopyHexRead(benchmark::State& state) {
    runObjcopy(state, "-I ihex -O binary " + files().hex + " " + files().out);
}

} // namespace

BENCHMARK(BM_HexWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ObjcopyHexWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_HexRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ObjcopyHexRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
