// Programming and verifying a 16 MB image with the SPI flash panel against
// the emulated adapter and flash. Waits run on virtual time, so what is
// measured is the host's own work: reading the file, building frames, the
// driver kit. Counters: the USB transactions used (bulk OUT frames plus bulk
// IN replies) against the floor the page size implies (one frame and one
// acknowledgement per page, one read and one reply per 256-byte block), and
// the process's peak resident memory.
#include "common/adapter/refresh_queue.h"
#include "platform/driverkit/emulated_source.h"
#include "platform/ui/delay.h"
#include "platform/ui/menu_items.h"
#include "spi/core/main.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/memory_menu.h"
#include "tests/emulator/adapter.h"
#include "tests/emulator/chips/spi_memories.h"
#include "tests/emulator/emulated_device.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

constexpr std::size_t kImage = 16 * 1024 * 1024;

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

class Bench {
  public:
    Bench() {
        driverkit::emulated::install();
        adapter_ = std::make_shared<emu::Adapter>(0x2001, u"0001");
        emu::SpiFlashTimes times;
        times.chipEraseNs = 0;
        adapter_->attachSpiSlave(emu::makeSpiMemory(emu::spiFlash(kImage, times)));
        emu::plug(adapter_);
        window_ = std::make_unique<serevo::TfrmMain>();
        window_->show();
        settle();
        serevo::bindMemoryMenu(*window_);
        // Each wait follows one page: its frame and acknowledgement are
        // counted and the adapter's log let go, so the log does not grow.
        delay_ = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
            count();
            adapter_->withSpiBus([ms](emu::SpiBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        });
        if (QAction* item = ui::menuAction(window_->mnuDeviceMenu, QStringLiteral("mnu16M")))
            item->trigger();
        panel_ = serevo::frmLargeFlash;
        const QString path = dir_.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // Written a piece at a time so the benchmark itself holds no image.
            std::vector<char> piece(64 * 1024);
            for (std::size_t at = 0; at < kImage; at += piece.size()) {
                for (std::size_t i = 0; i < piece.size(); ++i)
                    piece[i] = char((at + i) * 7 + ((at + i) >> 8));
                file.write(piece.data(), qint64(piece.size()));
            }
            file.close();
        }
        if (panel_ && !panel_->openDataFile(path)) panel_ = nullptr;
        transactions(); // the window's own start-up queries are not counted
    }
    ~Bench() {
        window_->mdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delay_.reset();
        window_.reset();
        driverkit::emulated::unplugAll();
        driverkit::waitIdle();
        QCoreApplication::processEvents();
    }
    serevo::TfrmLargeFlash* panel() const { return panel_; }
    void count() {
        frames_ += adapter_->frames().size();
        adapter_->clearLog();
    }
    double transactions() {
        count();
        const double t = 2.0 * double(frames_);
        frames_ = 0;
        return t;
    }

  private:
    static void settle() {
        for (int pass = 0; pass < 50; ++pass) {
            driverkit::waitIdle();
            QCoreApplication::processEvents();
            adapter::runRefreshes();
            if (adapter::pendingRefreshes() == 0) return;
        }
    }

    QTemporaryDir dir_;
    std::shared_ptr<emu::Adapter> adapter_;
    std::unique_ptr<serevo::TfrmMain> window_;
    std::unique_ptr<ui::DelayScope> delay_;
    serevo::TfrmLargeFlash* panel_ = nullptr;
    std::size_t frames_ = 0;
};

// Page entries: 0 = 64, 2 = 256 bytes.
void BM_ProgramAndVerify16M(benchmark::State& state) {
    Bench bench;
    serevo::TfrmLargeFlash* panel = bench.panel();
    if (!panel) {
        state.SkipWithError("no panel");
        return;
    }
    panel->cmbPageSize->setCurrentIndex(int(state.range(0)));
    panel->spnCycleTime->setValue(1);
    const std::size_t page = panel->cmbPageSize->currentText().toUInt();
    double program = 0, verify = 0;
    const double before = peakRssMb();
    for (auto _ : state) {
        panel->btnWriteBEClick();
        panel->btnWriteClick();
        program = bench.transactions();
        panel->btnVerifyClick();
        verify = bench.transactions();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImage));
    // Bulk erase: two frames of one reply each.
    state.counters["program_transactions"] = program - 4;
    state.counters["program_floor"] = 2.0 * double(kImage / page);
    state.counters["verify_transactions"] = verify;
    state.counters["verify_floor"] = 2.0 * double(kImage / 256);
    // The emulated chip holds 16 MB of its own; the growth is what programming
    // and verifying added to the process's peak.
    state.counters["peak_rss_mb"] = peakRssMb();
    state.counters["peak_growth_mb"] = peakRssMb() - before;
}
BENCHMARK(BM_ProgramAndVerify16M)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("page_entry")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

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
