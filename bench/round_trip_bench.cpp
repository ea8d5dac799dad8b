// Host-side cost of one adapter transaction: a frame out through UsbWrite and
// its reply in through UsbRead, across the driver kit and the in-process
// emulated adapter. The emulator answers at once, so what is measured is our
// own code path, not USB.
#include "tests/emulator/adapter.h"
#include "common/adapter/adapter_link.h"
#include "tests/emulator/emulated_device.h"
#include "platform/driverkit/emulated_source.h"
#include "common/adapter/frames.h"
#include "tests/emulator/register_file_slave.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// With --benchmark_repetitions=N, a "min" row: the fastest repetition, the
// figure a busy machine disturbs least.
double fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

class Bench {
  public:
    Bench() {
        driverkit::emulated::install();
        adapter_ = std::make_shared<emu::Adapter>(0x2004, u"0001");
        emu::RegisterFileLayout layout;
        layout.powerOn.assign(16, 0x5A);
        adapter_->attachSlave(0x20, std::make_shared<emu::RegisterFileSlave>(layout));
        emu::plug(adapter_);
        const DkMatch match{0x18E4, 0x2004};
        adapter::openLink(&match, 1);
        driverkit::waitIdle();
        hDevice = DriverState.DeviceList ? DriverState.DeviceList->Handle : nullptr;
        adapter::pipesForProduct(0x2004, OutPipe, InPipe);
    }
    ~Bench() {
        adapter::closeLink();
        driverkit::emulated::unplugAll();
    }
    bool ready() const { return hDevice != nullptr; }
    emu::Adapter& adapter() { return *adapter_; }

  private:
    std::shared_ptr<emu::Adapter> adapter_;
};

void BM_ReadByteRoundTrip(benchmark::State& state) {
    Bench bench;
    if (!bench.ready()) {
        state.SkipWithError("no emulated adapter");
        return;
    }
    const auto frame = frames::i2cReadByte(0x40, 0x03);
    std::array<uint8_t, 2> reply{};
    uint32_t n = 0;
    for (auto _ : state) {
        const uint32_t sent = UsbWrite(static_cast<int32_t>(frame.size()), frame.data());
        const uint32_t got = UsbRead(2, reply.data());
        benchmark::DoNotOptimize(sent + got);
        if (++n % 256 == 0) bench.adapter().clearLog(); // the emulator's log is not ours to time
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadByteRoundTrip)->ComputeStatistics("min", fastest);

void BM_WriteArray257RoundTrip(benchmark::State& state) {
    Bench bench;
    if (!bench.ready()) {
        state.SkipWithError("no emulated adapter");
        return;
    }
    std::array<uint8_t, 257> data{};
    const auto frame = frames::i2cWriteArray(0x40, 0x00, 257, data);
    std::array<uint8_t, 2> reply{};
    uint32_t n = 0;
    for (auto _ : state) {
        const uint32_t sent = UsbWrite(static_cast<int32_t>(frame.size()), frame.data());
        const uint32_t got = UsbRead(2, reply.data());
        benchmark::DoNotOptimize(sent + got);
        if (++n % 256 == 0) bench.adapter().clearLog(); // the emulator's log is not ours to time
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteArray257RoundTrip)->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
