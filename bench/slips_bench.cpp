// Slips over a 10,000-draw run with every row ticked: the condition test of one row over the
// 3003 combinations, one slip, and all of them written as the window writes them; and the
// whole command as the window runs it for 2,023 ticked rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "store/file_names.h"
#include "store/sample_history.h"
#include "store/view_state.h"
#include "tickets/condition_match.h"
#include "tickets/slip_making.h"
#include "workspace/slips.h"

namespace {

namespace fs = std::filesystem;

struct Run {
    hd::History history;
    std::vector<hd::StatisticsRow> rows;
};

const Run& TenThousandDraws() {
    static const Run run = [] {
        Run made;
        made.history = hd::GenerateHistory(10000, 2026);
        hd::RunContext context{made.history};
        std::mt19937_64 rng(1);
        context.randomOrderings = hd::MakeRandomOrderings(rng);
        made.rows = hd::RunStatistics(context).rows;
        for (auto& row : made.rows) row.tick = "√";
        return made;
    }();
    return run;
}

// A folder of its own under /tmp, removed when the benchmark ends.
class Folder {
  public:
    Folder() : path_(fs::temp_directory_path() / ("hd_slips_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const hd::SlipHeader kHeader{"2026001", "bench", "2026/1/1 00:00:00"};

// One row compiled and tested against every combination, row after row of the run.
void ConditionTest(benchmark::State& state) {
    const Run& run = TenThousandDraws();
    const hd::NumberMask latest = run.history.newest().mask;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = run.rows[i++ % run.rows.size()];
        benchmark::DoNotOptimize(hd::Condition(row.formName, row.itemText, latest).Satisfying());
    }
    state.counters["rows"] = static_cast<double>(run.rows.size());
}

// One complete slip made in memory, row after row of the run.
void OneSlipInMemory(benchmark::State& state) {
    const Run& run = TenThousandDraws();
    const hd::NumberMask latest = run.history.newest().mask;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = run.rows[i++ % run.rows.size()];
        benchmark::DoNotOptimize(
            hd::CompleteSlipDraft("/tmp", kHeader, row.formName, row.itemText, latest));
    }
}

// One complete slip made and written to disk on its own (one flush per file).
void OneSlipWritten(benchmark::State& state) {
    const Run& run = TenThousandDraws();
    const hd::NumberMask latest = run.history.newest().mask;
    Folder folder;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = run.rows[i++ % run.rows.size()];
        const auto draft =
            hd::CompleteSlipDraft(folder.path(), kHeader, row.formName, row.itemText, latest);
        if (!hd::WriteSlip(draft)) state.SkipWithError("write failed");
    }
}

// Every row ticked, made in memory only: what the disk does not take.
void AllSlipsInMemory(benchmark::State& state) {
    const Run& run = TenThousandDraws();
    const hd::NumberMask latest = run.history.newest().mask;
    for (auto _ : state) {
        for (const auto& row : run.rows) {
            benchmark::DoNotOptimize(
                hd::CompleteSlipDraft("/tmp", kHeader, row.formName, row.itemText, latest));
        }
    }
}

// Every row ticked: the whole command as the worker runs it, into an empty slip folder (the
// slips of a new period) or over the same slips again (range 0 = 1).
void AllSlips(benchmark::State& state) {
    const Run& run = TenThousandDraws();
    const bool again = state.range(0) == 1;
    Folder folder;
    hd::Workspace workspace;
    workspace.history = run.history;
    hd::ScriptedPort port;
    std::size_t made = 0;
    int round = 0;
    for (auto _ : state) {
        if (!again || round == 0) workspace.appDir = folder.path() / std::to_string(round);
        if (again && round == 0) {
            state.PauseTiming();
            hd::ExecuteSlips(*hd::PrepareSlips(workspace, port, run.rows, std::nullopt));
            state.ResumeTiming();
        }
        ++round;
        const auto request = hd::PrepareSlips(workspace, port, run.rows, std::nullopt);
        const auto outcome = hd::ExecuteSlips(*request);
        if (!outcome.problems.empty()) state.SkipWithError(outcome.problems[0].c_str());
        made = outcome.made.size();
    }
    state.counters["slips"] = static_cast<double>(made);
}

// The run's rows with the first `ticked` of them ticked, as the grid hands them over.
std::vector<hd::StatisticsRow> Ticked(std::size_t ticked) {
    std::vector<hd::StatisticsRow> rows = TenThousandDraws().rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].tick = i < ticked ? "√" : "";
    return rows;
}

// The grid as the window saves it at close: the run's rows.
void SaveRunAsView(const fs::path& appDir) {
    hd::ViewState view = hd::EmptyViewState();
    view.rows.clear();
    for (const auto& row : TenThousandDraws().rows) {
        view.rows.push_back({row.tick, row.formName, row.itemText, row.dueIndex, row.comboCount,
                             row.occurrences, row.currentOmission, row.legend, row.orderKey});
    }
    const fs::path file = hd::files::In(appDir, hd::files::kViewStateFile);
    fs::create_directories(file.parent_path());
    hd::SaveViewState(file, view);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 投单 for 2,023 ticked rows and the ball panel's pick, as the window runs it: prepared, the
// slips written on the worker (progress and the stop flag asked after every row), the names
// listed and the list saved. Range 0: 0 = slips of a new period, 1 = the same slips again (the
// files are replaced). Range 1: 1 = the folder holds the saved view of the run's rows, which
// the list is saved into. Counters: seconds spent writing and finishing, per command.
void WholeCommand(benchmark::State& state) {
    const std::vector<hd::StatisticsRow> rows = Ticked(2023);
    const bool again = state.range(0) == 1;
    Folder folder;
    hd::ScriptedPort port;
    const hd::OwnPick pick{{3, 9}, {1, 4, 7, 10, 13, 15}};
    hd::Workspace workspace;
    const auto useFolder = [&](const fs::path& appDir) {
        fs::create_directories(appDir);
        if (state.range(1) == 1) SaveRunAsView(appDir);
        workspace = hd::Workspace{};
        workspace.appDir = appDir;
        workspace.history = TenThousandDraws().history;
        workspace.slips = hd::LoadSlipList(workspace.File(hd::files::kViewStateFile));
    };
    hd::JobControl control;
    double writing = 0;
    double finishing = 0;
    std::size_t made = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!again || round == 0) useFolder(folder.path() / std::to_string(round));
        if (again && round == 0) {
            const auto first = hd::PrepareSlips(workspace, port, rows, pick);
            hd::FinishSlips(workspace, *first, hd::ExecuteSlips(*first), port);
        }
        ++round;
        state.ResumeTiming();

        const auto request = hd::PrepareSlips(workspace, port, rows, pick);
        auto start = std::chrono::steady_clock::now();
        std::size_t reports = 0;
        const auto outcome = hd::ExecuteSlips(
            *request, [&reports](std::size_t, std::size_t) { ++reports; }, &control);
        writing += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        hd::FinishSlips(workspace, *request, outcome, port);
        finishing += SecondsSince(start);
        if (!outcome.problems.empty()) state.SkipWithError(outcome.problems[0].c_str());
        made = outcome.made.size();
        benchmark::DoNotOptimize(reports);
    }
    state.counters["slips"] = static_cast<double>(made);
    state.counters["write_s"] = benchmark::Counter(writing, benchmark::Counter::kAvgIterations);
    state.counters["finish_s"] = benchmark::Counter(finishing, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(ConditionTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneSlipInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneSlipWritten)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(AllSlipsInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(AllSlips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(WholeCommand)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"again", "view"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

BENCHMARK_MAIN();
