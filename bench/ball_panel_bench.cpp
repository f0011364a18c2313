// 验证组合 over the largest detail view (胆3拖6, 420,420 rows) and the ball panel's temperature
// order over a 10,000-draw history (fixed seeds).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "store/sample_history.h"
#include "tickets/ball_panel.h"
#include "tickets/verification.h"

namespace {

const hd::History& TenThousandDraws() {
    static const hd::History history = hd::GenerateHistory(10000, 77);
    return history;
}

const std::vector<hd::StatisticsRow>& BankerDragRows() {
    static const std::vector<hd::StatisticsRow> rows = [] {
        hd::RunContext context{TenThousandDraws()};
        context.window = 1;
        return hd::DetailRows(*hd::DetailFormFor(context, "胆3拖6"), context);
    }();
    return rows;
}

// range(0): threads (0 = one per core, as the window runs it).
void VerifyBankerDragView(benchmark::State& state) {
    const auto& rows = BankerDragRows();
    const auto draws = hd::DrawsToVerify(TenThousandDraws());
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto marks = hd::VerifyRows(rows, draws, {}, static_cast<unsigned>(state.range(0)));
        hits = static_cast<std::size_t>(std::count(marks.begin(), marks.end(), 1));
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["hits"] = static_cast<double>(hits);
}

void TemperatureOrder(benchmark::State& state) {
    const auto& history = TenThousandDraws();
    for (auto _ : state) benchmark::DoNotOptimize(hd::TemperatureOrder(history));
}

// The whole switch as the sort button makes it, there and back.
void SwitchOrderBothWays(benchmark::State& state) {
    const auto& history = TenThousandDraws();
    hd::BallPanel panel;
    for (auto _ : state) {
        panel.SwitchOrder(history);
        panel.SwitchOrder(history);
        benchmark::DoNotOptimize(panel.State());
    }
}

}  // namespace

BENCHMARK(VerifyBankerDragView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TemperatureOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(SwitchOrderBothWays)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
