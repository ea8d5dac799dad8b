// Read All, Write All and Verify of a 64 KB EEPROM panel against the emulated
// adapter and chip. The write-time waits run on virtual time (the bus's clock
// moves, no wall time passes), so what is measured is the host's own work per
// byte: frames, the driver kit, the grid image. The counters give the USB
// transactions (bulk OUT frames plus bulk IN replies) each operation needs.
#include "tests/emulator/adapter.h"
#include "platform/ui/delay.h"
#include "i2c/core/device_menu.h"
#include "tests/emulator/emulated_device.h"
#include "platform/driverkit/emulated_source.h"
#include "tests/emulator/chips/i2c_memories.h"
#include "i2c/core/main.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "common/memory/memory_image.h"
#include "common/adapter/refresh_queue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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
        chip_ = emu::MemoryChip::make(emu::largeEeprom(65536));
        chip_->attach(*adapter_, 0xA0, 2);
        emu::plug(adapter_);
        window_ = std::make_unique<TfrmMain>();
        window_->show();
        settle();
        delay_ = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
            adapter_->withBus([ms](emu::I2cBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        });
        QAction* item = device_menu::action(window_->mnuDeviceMenu, QStringLiteral("mnu64Kx8"));
        if (item) item->trigger();
        if (QMdiSubWindow* sub = window_->mdiArea->activeSubWindow())
            panel_ = qobject_cast<TMemoryChipPanel*>(sub->widget());
    }
    ~Bench() {
        if (panel_) panel_->setChanged(false);
        window_->mdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delay_.reset();
        window_.reset();
        driverkit::emulated::unplugAll();
        driverkit::waitIdle();
        QCoreApplication::processEvents();
    }
    TMemoryChipPanel* panel() const { return panel_; }
    emu::Adapter& adapter() { return *adapter_; }

    // Frames sent since the log was last cleared; each got one reply read.
    double transactions() const { return 2.0 * double(adapter_->frames().size()); }

  private:
    static void settle() {
        for (int pass = 0; pass < 50; ++pass) {
            driverkit::waitIdle();
            QCoreApplication::processEvents();
            adapter::runRefreshes();
            if (adapter::pendingRefreshes() == 0) return;
        }
    }

    std::shared_ptr<emu::Adapter> adapter_;
    std::shared_ptr<emu::MemoryChip> chip_;
    std::unique_ptr<TfrmMain> window_;
    std::unique_ptr<ui::DelayScope> delay_;
    TMemoryChipPanel* panel_ = nullptr;
};

template <typename Op> void run(benchmark::State& state, Op op, int pageIndex = 2) {
    Bench bench;
    if (!bench.panel()) {
        state.SkipWithError("no panel");
        return;
    }
    bench.panel()->cmbPageSize->setCurrentIndex(pageIndex);
    std::vector<uint8_t> image(65536);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + (i >> 8));
    bench.panel()->image()->replace(std::vector<uint8_t>(image));
    bench.panel()->btnWriteClick(); // the chip holds the image for Read All and Verify
    double transactions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.adapter().clearLog();
        state.ResumeTiming();
        op(*bench.panel());
        state.PauseTiming();
        transactions = bench.transactions();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
    state.counters["usb_transactions"] = transactions;
}

void BM_ReadAll64K(benchmark::State& state) {
    run(state, [](TMemoryChipPanel& p) { p.btnReadClick(); });
}
BENCHMARK(BM_ReadAll64K)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);

void BM_WriteAll64K(benchmark::State& state) {
    run(
        state, [](TMemoryChipPanel& p) { p.btnWriteClick(); }, int(state.range(0)));
}
// Page sizes 16 (the panel's preset) and 64 (the largest it offers).
BENCHMARK(BM_WriteAll64K)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("page_entry")
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

void BM_Verify64K(benchmark::State& state) {
    run(state, [](TMemoryChipPanel& p) { p.btnVerifyClick(); });
}
BENCHMARK(BM_Verify64K)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
