// Programming and verifying an image of 2 to 16 MB with the SPI flash panel
// against the emulated adapter and flash. Waits run on virtual time, so what
// is measured is the host's own work: reading the file, building frames, the
// driver kit. Counters: the USB transactions used (bulk OUT frames plus bulk
// IN replies) against the floor the page size implies (one frame and one
// acknowledgement per page, one read and one reply per 256-byte block), and
// the memory the panel itself takes: the peak of the resident size during
// programming and during Verify above the resident size each started from.
// The emulator's frame log and the chip's opcode record are off, so the
// figures are the panel's and not the emulator's; the emulated chip's own
// image is there before the first figure is taken.
//
// Each case runs in a process of its own: a case run after another would be
// served from heap pages the earlier one freed and still holds, and its
// growth would read low. A results file asked for (--benchmark_out) holds
// every case all the same: each process writes its own, and the one that
// started them merges them into the file asked for, in its format
// (bench/case_processes.h).
#include "bench/case_processes.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

constexpr std::size_t kMb = 1024 * 1024;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); nullopt when absent.
std::optional<double> statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return std::nullopt;
}

// The resident size sampled every millisecond while a step runs: the highest
// sample above the one the step started from is what the step took. (The
// kernel's own peak counter is not exact on machines with many processors;
// the current size is.)
class GrowthWatch {
  public:
    GrowthWatch() : start_(statusKb("VmRSS").value_or(0)), peak_(start_) {
        thread_ = std::thread([this] {
            while (!stop_) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~GrowthWatch() { stop(); }
    GrowthWatch(const GrowthWatch&) = delete;
    GrowthWatch& operator=(const GrowthWatch&) = delete;
    // Ends the watch; the growth in MB.
    double stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
            sample();
        }
        return (peak_ - start_) / 1024.0;
    }

  private:
    void sample() { peak_ = std::max(peak_.load(), statusKb("VmRSS").value_or(0)); }

    double start_;
    std::atomic<double> peak_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class Bench {
  public:
    explicit Bench(std::size_t imageMb) : image_(imageMb * kMb) {
        driverkit::emulated::install();
        adapter_ = std::make_shared<emu::Adapter>(0x2001, u"0001");
        emu::SpiFlashTimes times;
        times.chipEraseNs = 0;
        auto chip = emu::makeSpiMemory(emu::spiFlash(image_, times));
        chip->setOpcodeRecord(false);
        adapter_->attachSpiSlave(chip);
        adapter_->setFrameLog(false);
        emu::plug(adapter_);
        window_ = std::make_unique<serevo::TfrmMain>();
        window_->show();
        settle();
        serevo::bindMemoryMenu(*window_);
        delay_ = std::make_unique<ui::DelayScope>([this](uint32_t ms) {
            adapter_->withSpiBus([ms](emu::SpiBus& bus) { bus.elapse(uint64_t(ms) * 1'000'000u); });
        });
        const QString item = QStringLiteral("mnu%1M").arg(imageMb);
        if (QAction* action = ui::menuAction(window_->mnuDeviceMenu, item)) action->trigger();
        panel_ = serevo::frmLargeFlash;
        const QString path = dir_.filePath(QStringLiteral("image.bin"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // Written a piece at a time so the benchmark itself holds no image.
            std::vector<char> piece(64 * 1024);
            for (std::size_t at = 0; at < image_; at += piece.size()) {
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
    std::size_t image() const { return image_; }
    // The transactions since the last call: each frame and its reply.
    double transactions() {
        const uint64_t now = adapter_->frameCount();
        const double t = 2.0 * double(now - counted_);
        counted_ = now;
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
    std::size_t image_;
    serevo::TfrmLargeFlash* panel_ = nullptr;
    uint64_t counted_ = 0;
};

// Arguments: the image in MB, the page entry (0 = 64, 2 = 256 bytes).
void BM_ProgramAndVerify(benchmark::State& state) {
    Bench bench(std::size_t(state.range(0)));
    serevo::TfrmLargeFlash* panel = bench.panel();
    if (!panel) {
        state.SkipWithError("no panel");
        return;
    }
    panel->cmbPageSize->setCurrentIndex(int(state.range(1)));
    panel->spnCycleTime->setValue(1);
    const std::size_t page = panel->cmbPageSize->currentText().toUInt();
    double program = 0, verify = 0, programGrowth = 0, verifyGrowth = 0;
    // The watch must see 2 MB of fresh pages held for a while, or its figures
    // mean nothing.
    {
        GrowthWatch probe;
        if (void* pages =
                mmap(nullptr, 2 * kMb, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            pages != MAP_FAILED) {
            std::memset(pages, 1, 2 * kMb);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            munmap(pages, 2 * kMb);
        }
        if (probe.stop() < 1.9) {
            state.SkipWithError("the resident size cannot be watched here");
            return;
        }
    }
    for (auto _ : state) {
        panel->btnWriteBEClick();
        bench.transactions();
        GrowthWatch programming;
        panel->btnWriteClick();
        programGrowth = programming.stop();
        program = bench.transactions();
        GrowthWatch verifying;
        panel->btnVerifyClick();
        verifyGrowth = verifying.stop();
        verify = bench.transactions();
    }
    const auto image = double(bench.image());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench.image()));
    state.counters["program_transactions"] = program;
    state.counters["program_floor"] = 2.0 * image / double(page);
    state.counters["verify_transactions"] = verify;
    state.counters["verify_floor"] = 2.0 * image / 256.0;
    // What programming and verifying add to the resident size at their peak
    // (goal: under 1 MB whatever the image).
    state.counters["program_growth_mb"] = programGrowth;
    state.counters["verify_growth_mb"] = verifyGrowth;
    state.counters["rss_mb"] = statusKb("VmRSS").value_or(0) / 1024.0;
}
// The cases: the image in MB and the page entry.
constexpr std::pair<int64_t, int64_t> kCases[] = {{2, 2}, {4, 2}, {8, 2}, {16, 2}, {16, 0}};

} // namespace

int main(int argc, char** argv) {
    std::optional<std::size_t> only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, bench::kCaseFlag.size()) == bench::kCaseFlag) {
            only = std::stoul(std::string(arg.substr(bench::kCaseFlag.size())));
            // Google Benchmark must not see it.
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    if (!only) {
        bench::CaseRun run;
        run.program = "/proc/self/exe";
        run.programName = argv[0];
        run.arguments.assign(argv + 1, argv + argc);
        for (const auto& [imageMb, pageEntry] : kCases)
            run.caseNames.push_back("BM_ProgramAndVerify/image_mb:" + std::to_string(imageMb) +
                                    "/page_entry:" + std::to_string(pageEntry));
        run.fileFromEnv = std::getenv("BENCHMARK_OUT");
        run.formatFromEnv = std::getenv("BENCHMARK_OUT_FORMAT");
        return bench::runCasesApart(run, std::cerr);
    }
    if (*only >= std::size(kCases)) return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto [imageMb, pageEntry] = kCases[*only];
    benchmark::RegisterBenchmark("BM_ProgramAndVerify", BM_ProgramAndVerify)
        ->Args({imageMb, pageEntry})
        ->ArgNames({"image_mb", "page_entry"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
