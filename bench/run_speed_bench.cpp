// The four figures the statistics run is held to, each as the command does it on a generated
// 10,000-draw history: the run with its summary file at N = 1 and N = 10, the 胆3拖6 detail
// view as text lines, and a run with a warm banker/drag cache after one new draw.
// scripts/bench.sh runs these and times the same work as whole processes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/sample_history.h"
#include "store/text_codec.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDraws = 10000;

const hd::History& TenThousandDraws() {
    static const hd::History history = hd::GenerateHistory(kDraws, 11);
    return history;
}

hd::RunContext ContextOf(const hd::History& history, long long window) {
    hd::RunContext context{history};
    context.window = window;
    context.randomOrderings = {"03 14 07 11 01 09 15 05 12 02 08 13 06 10 04 ",
                               "12 05 01 09 14 03 10 07 15 02 11 06 13 04 08 ",
                               "15 14 13 12 11 10 09 08 07 06 05 04 03 02 01 "};
    return context;
}

fs::path ScratchFolder(const char* name) {
    const auto dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// range(0) = N; no cache, as `stats --no-cache` runs.
void StatsRun(benchmark::State& state) {
    const auto context = ContextOf(TenThousandDraws(), state.range(0));
    const auto dir = ScratchFolder("hd_run_speed_stats");
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto result = hd::RunStatistics(context);
        if (!hd::WriteSummaryFile(dir, result.rows)) state.SkipWithError("summary not written");
        rows = result.rows.size();
    }
    fs::remove_all(dir);
    state.counters["rows"] = static_cast<double>(rows);
}

// Every item of 胆3拖6 (420,420 rows) as the text lines `detail` prints.
void BankerDragDetailText(benchmark::State& state) {
    const auto context = ContextOf(TenThousandDraws(), state.range(0));
    const auto form = hd::DetailFormFor(context, "胆3拖6");
    if (!form) {
        state.SkipWithError("no such form");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string line;
        bytes = 0;
        hd::ForEachDetailRow(*form, context, [&](const hd::StatisticsRow& row) {
            line.clear();
            hd::AppendJoinedRow(line, row);
            line += '\n';
            bytes += line.size();
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The cache made by a run on the first 9,999 draws, put back before every timed run over all
// 10,000; range(1) = 1 times the cold run instead (no cache file before each run).
void CachedRun(benchmark::State& state) {
    const bool warm = state.range(1) == 0;
    const auto dir = ScratchFolder("hd_run_speed_cache");
    const auto cache = dir / "cache.ini";
    hd::History before = TenThousandDraws();
    before.draws.pop_back();
    auto first = ContextOf(before, state.range(0));
    first.bankerDragCache = cache;
    hd::RunStatistics(first);
    const auto warmBytes = hd::ReadFileBytes(cache);
    if (!warmBytes) {
        state.SkipWithError("no cache was written");
        return;
    }
    auto context = ContextOf(TenThousandDraws(), state.range(0));
    context.bankerDragCache = cache;
    for (auto _ : state) {
        state.PauseTiming();
        if (warm) {
            hd::WriteFileAtomic(cache, *warmBytes);
        } else {
            fs::remove(cache);
        }
        state.ResumeTiming();
        const auto result = hd::RunStatistics(context);
        if (!hd::WriteSummaryFile(dir, result.rows)) state.SkipWithError("summary not written");
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(StatsRun)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BankerDragDetailText)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CachedRun)
    ->ArgNames({"n", "cold"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
