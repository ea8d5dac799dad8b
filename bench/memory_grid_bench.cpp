// Opening a memory image in the grid and painting it once: our model-backed
// view against a grid holding one item per cell, at the same sizes.
#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
