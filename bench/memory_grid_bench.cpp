// Opening a memory image in the grid and painting it once: our model-backed
// view against a grid holding one item per cell, at the same sizes. The table
// at the end gives, at each size, the fastest of the repetitions
// (--benchmark_repetitions=N) of each grid and the item grid's time over
// ours, from the CPU time (which a busy machine stretches far less than the
// wall time) and from the wall time.
#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 800;

void BM_ModelGridOpenAndPaint(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        MemoryImage image(bytes);
        MemoryGridModel model(&image, MemoryGridModel::Kind::Hex);
        MemoryGridView view;
        view.setGridModel(&model);
        view.resize(kWidth, kHeight);
        const QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rows"] = static_cast<double>(bytes / 16);
}

void BM_ItemGridOpenAndPaint(benchmark::State& state) {
    const auto bytes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTableWidget grid(bytes / 16, 16);
        grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid.verticalHeader()->setDefaultSectionSize(20);
        grid.horizontalHeader()->setDefaultSectionSize(23);
        for (int r = 0; r < bytes / 16; ++r) {
            grid.setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r, 16).toUpper()));
            for (int c = 0; c < 16; ++c)
                grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("FF")));
        }
        grid.resize(kWidth, kHeight);
        const QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["bytes"] = bytes;
    state.counters["rows"] = bytes / 16;
}

// Keeps each case's fastest repetition, CPU and wall time apart, and prints the
// ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Fastest& f = fastest_[{run.run_name.function_name, run.run_name.args}];
            f.cpu = std::min(f.cpu, run.GetAdjustedCPUTime());
            f.wall = std::min(f.wall, run.GetAdjustedRealTime());
            ++f.runs;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nitem grid over model grid, fastest of the repetitions (ms):\n");
        std::printf("  %-8s %10s %10s %8s %10s %10s %8s %5s\n", "size", "model cpu", "item cpu",
                    "ratio", "model wall", "item wall", "ratio", "runs");
        for (const auto& [size, name] :
             {std::pair{"64 KB", "65536"}, {"1 MB", "1048576"}, {"16 MB", "16777216"}}) {
            const auto model = fastest_.find({"BM_ModelGridOpenAndPaint", name});
            const auto item = fastest_.find({"BM_ItemGridOpenAndPaint", name});
            if (model == fastest_.end()) continue;
            const Fastest& m = model->second;
            // The item grid is not run at 16 MB: its share of the row stays empty.
            if (item == fastest_.end()) {
                std::printf("  %-8s %10.2f %10s %8s %10.2f %10s %8s %5d\n", size, m.cpu, "-", "-",
                            m.wall, "-", "-", m.runs);
                continue;
            }
            const Fastest& i = item->second;
            std::printf("  %-8s %10.2f %10.1f %8.0f %10.2f %10.1f %8.0f %5d\n", size, m.cpu, i.cpu,
                        i.cpu / m.cpu, m.wall, i.wall, i.wall / m.wall, std::min(m.runs, i.runs));
        }
    }

  private:
    struct Fastest {
        double cpu = 1e300;
        double wall = 1e300;
        int runs = 0;
    };
    std::map<std::pair<std::string, std::string>, Fastest> fastest_;
};

} // namespace

BENCHMARK(BM_ModelGridOpenAndPaint)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemGridOpenAndPaint)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
