// Start-up work on a 10,000-draw history: loading the store and preparing the history grid
// (its omission columns), and the cells of one screenful as the view asks for them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "store/sample_history.h"
#include "ui/history_grid.h"

namespace {

const std::filesystem::path& Store() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "hd_bench_startup_store.h";
        hd::WriteHistoryStore(p, hd::GenerateHistory(10000, 42));
        return p;
    }();
    return path;
}

void BM_LoadStoreAndFillGrid(benchmark::State& state) {
    for (auto _ : state) {
        const hd::HistoryLoad load = hd::LoadHistoryStore(Store());
        hd::HistoryGrid grid;
        grid.Load(load.history);
        benchmark::DoNotOptimize(grid.RowCount());
    }
}
BENCHMARK(BM_LoadStoreAndFillGrid)->Unit(benchmark::kMillisecond);

void BM_ScreenfulOfCells(benchmark::State& state) {
    const hd::History history = hd::LoadHistoryStore(Store()).history;
    hd::HistoryGrid grid;
    grid.Load(history);
    std::size_t top = 0;
    for (auto _ : state) {
        // 45 rows × 17 columns, scrolled a page further each time.
        for (std::size_t r = top; r < top + 45; ++r) {
            for (int c = 0; c < hd::HistoryGrid::kColumns; ++c) {
                benchmark::DoNotOptimize(grid.At(history, r, c));
            }
        }
        top = (top + 45) % (history.size() - 45);
    }
}
BENCHMARK(BM_ScreenfulOfCells)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
