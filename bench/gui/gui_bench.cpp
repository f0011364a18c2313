// The statistics grid in the real window on a generated history of 1500 draws (N = 3), on Qt's
// offscreen platform: a run from the command to the painted grid against the engine alone, the
// detail view of the largest form (胆3拖6, 420,420 rows) against its engine alone, a header
// sort of those rows, and paging through them. On a 10,000-draw history with that view saved:
// the start to the painted window and to the rows shown, and the shutdown's write of the view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "app/prompts.h"
#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "offscreen_main.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "store/view_state.h"
#include "tickets/condition_selection.h"
#include "ui/look.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLargestForm = "胆3拖6";

// Answers OK to every question and keeps quiet otherwise.
class QuietPrompts : public hd::app::Prompts {
  public:
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }
    void Inform(QWidget*, const QString&) override {}
    bool Confirm(QWidget*, const QString&) override { return true; }
};

struct Bench {
    fs::path appDir = fs::temp_directory_path() / "hd_bench_gui";
    QuietPrompts prompts;
    std::unique_ptr<hd::app::MainWindow> window;

    Bench() {
        fs::remove_all(appDir);
        fs::create_directories(hd::files::In(appDir, hd::files::kProgramDataFolder));
        fs::create_directories(hd::files::In(appDir, hd::files::kPictureFolder));
        hd::WriteIniKey("system", "user", "基准", hd::files::In(appDir, hd::files::kUserFile));
        hd::WriteIniKey("s", "t3", "3", hd::files::In(appDir, hd::files::kSettingsFile));
        hd::WriteRandomOrderings(hd::files::In(appDir, hd::files::kSettingsFile));
        hd::WriteHistoryStore(hd::files::In(appDir, hd::files::kHistoryStore),
                              hd::GenerateHistory(1500, 15));
        hd::app::Environment env;
        env.appDir = appDir;
        env.prompts = &prompts;
        env.trayAvailable = [] { return false; };
        env.openUrl = [](const QUrl&) {};
        window = std::make_unique<hd::app::MainWindow>(std::move(env));
        window->Start();
        window->showNormal();
        QApplication::processEvents();  // the restore from maximized places the window first
        window->resize(1800, 1000);     // every column of the grid in sight
        QApplication::processEvents();
    }
    ~Bench() {
        window.reset();
        fs::remove_all(appDir);
    }

    QTableView* Grid() { return window->findChild<QTableView*>(QStringLiteral("CPtjsj")); }
    QListWidget* List() { return window->findChild<QListWidget*>(QStringLiteral("Listxm")); }
    void WaitUntilIdle() {
        if (!QTest::qWaitFor([this] { return !window->Busy(); }, 600000)) std::abort();
        QApplication::processEvents();
    }
    void PaintGrid() { benchmark::DoNotOptimize(Grid()->viewport()->grab()); }
    // Clicks the form's entry in the list (added when the last run gave the form no row).
    void ShowForm(const char* name) {
        QListWidget* list = List();
        auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        if (found.isEmpty()) {
            list->insertItem(1, QString::fromUtf8(name));
            found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        }
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        QApplication::processEvents();
        WaitUntilIdle();
    }
    hd::RunContext Context(const hd::History& history) const {
        hd::RunContext context{history};
        context.window = 3;
        context.randomOrderings =
            hd::ReadRandomOrderings(hd::files::In(appDir, hd::files::kSettingsFile));
        context.bankerDragCache = hd::files::In(appDir, hd::files::kBankerDragCache);
        return context;
    }
};

Bench& TheBench() {
    static Bench bench;
    return bench;
}

void BM_RunEngineOnly(benchmark::State& state) {
    Bench& b = TheBench();
    const hd::History history = b.window->Draws();
    for (auto _ : state) {
        const auto result = hd::RunStatistics(b.Context(history));
        benchmark::DoNotOptimize(result.rows.size());
    }
}
BENCHMARK(BM_RunEngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunCommandToPaintedGrid(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        b.window->Execute(hd::app::Command::RunStatistics);
        b.WaitUntilIdle();
        b.PaintGrid();
    }
    state.counters["rows"] = b.Grid()->model()->rowCount();
}
BENCHMARK(BM_RunCommandToPaintedGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestDetailEngineOnly(benchmark::State& state) {
    Bench& b = TheBench();
    const hd::History history = b.window->Draws();
    for (auto _ : state) {
        const auto view = hd::ShowFormDetail(kLargestForm, "3", b.Context(history),
                                             hd::files::In(b.appDir, hd::files::kSummaryFile));
        benchmark::DoNotOptimize(view.rows.size());
    }
}
BENCHMARK(BM_LargestDetailEngineOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargestDetailClickToPaintedGrid(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) {
        b.ShowForm(kLargestForm);
        b.PaintGrid();
    }
    state.counters["rows"] = b.Grid()->model()->rowCount();
}
BENCHMARK(BM_LargestDetailClickToPaintedGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeaderSortOfLargestView(benchmark::State& state) {
    Bench& b = TheBench();
    if (b.Grid()->model()->rowCount() < 400000) b.ShowForm(kLargestForm);
    QHeaderView* header = b.Grid()->horizontalHeader();
    if (header->sectionViewportPosition(6) + header->sectionSize(6) > header->width()) {
        state.SkipWithError("the grid is too narrow to click its headers");
        return;
    }
    int column = 3;
    for (auto _ : state) {
        // Alternating columns 3..6, each click flipping the direction.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
        b.PaintGrid();
        column = column == 6 ? 3 : column + 1;
    }
    state.counters["rows"] = b.Grid()->model()->rowCount();
}
BENCHMARK(BM_HeaderSortOfLargestView)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core's part of a header sort: the rows alone, without the model and the view.
void BM_SortRowsOfLargestViewCoreOnly(benchmark::State& state) {
    Bench& b = TheBench();
    if (b.Grid()->model()->rowCount() < 400000) b.ShowForm(kLargestForm);
    const hd::History history = b.window->Draws();
    auto rows = hd::ShowFormDetail(kLargestForm, "3", b.Context(history),
                                   hd::files::In(b.appDir, hd::files::kSummaryFile))
                    .rows;
    int column = 3;
    bool ascending = false;
    for (auto _ : state) {
        hd::SortRows(rows, column, ascending);
        column = column == 6 ? 3 : column + 1;
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortRowsOfLargestViewCoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageThroughLargestView(benchmark::State& state) {
    Bench& b = TheBench();
    if (b.Grid()->model()->rowCount() < 400000) b.ShowForm(kLargestForm);
    QScrollBar* bar = b.Grid()->verticalScrollBar();
    for (auto _ : state) {
        // One page further and painted, as a wheel notch does.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        b.PaintGrid();
    }
}
BENCHMARK(BM_PageThroughLargestView)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A 10,000-draw folder whose saved view is the largest form's 420,420 rows (over 100 MB), as a
// user leaves it by closing the window on that view.
struct SavedView {
    fs::path appDir = fs::temp_directory_path() / "hd_bench_gui_saved_view";
    QuietPrompts prompts;
    std::size_t bytes = 0;

    SavedView() {
        fs::remove_all(appDir);
        fs::create_directories(hd::files::In(appDir, hd::files::kProgramDataFolder));
        hd::WriteIniKey("system", "user", "基准", hd::files::In(appDir, hd::files::kUserFile));
        hd::WriteIniKey("s", "t3", "3", hd::files::In(appDir, hd::files::kSettingsFile));
        hd::WriteRandomOrderings(hd::files::In(appDir, hd::files::kSettingsFile));
        const hd::History history = hd::GenerateHistory(10000, 15);
        hd::WriteHistoryStore(hd::files::In(appDir, hd::files::kHistoryStore), history);
        hd::RunContext context{history};
        context.window = 3;
        const auto rows = hd::ShowFormDetail(kLargestForm, "3", context,
                                             hd::files::In(appDir, hd::files::kSummaryFile))
                              .rows;
        hd::ViewState head;
        head.cutoffText = "★统计截止期号：" + history.newest().PeriodText();
        head.formText = hd::DetailStatusText(kLargestForm, rows.size());
        const auto path = hd::files::In(appDir, hd::files::kViewStateFile);
        if (!hd::SaveViewState(path, head, rows.size(), [&](std::size_t r) {
                const auto fields = hd::FieldsOf(rows[r]);
                hd::SavedRowCells cells;
                for (std::size_t f = 0; f < cells.size(); ++f) cells[f] = *fields[f];
                return cells;
            })) {
            std::abort();
        }
        bytes = fs::file_size(path);
    }
    ~SavedView() { fs::remove_all(appDir); }

    std::unique_ptr<hd::app::MainWindow> NewWindow() {
        hd::app::Environment env;
        env.appDir = appDir;
        env.prompts = &prompts;
        env.trayAvailable = [] { return false; };
        env.openUrl = [](const QUrl&) {};
        return std::make_unique<hd::app::MainWindow>(std::move(env));
    }
    static void WaitForRows(hd::app::MainWindow& window) {
        if (!QTest::qWaitFor([&] { return !window.Busy(); }, 600000)) std::abort();
        QApplication::processEvents();
    }
};

SavedView& TheSavedView() {
    static SavedView view;
    return view;
}

// From a new window to its first paint, with the saved view on disk: the rows are read after.
void BM_StartWithLargestSavedViewToPaintedWindow(benchmark::State& state) {
    SavedView& b = TheSavedView();
    for (auto _ : state) {
        auto window = b.NewWindow();
        if (!window->Start()) std::abort();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        SavedView::WaitForRows(*window);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(b.bytes) / 1e6;
}
BENCHMARK(BM_StartWithLargestSavedViewToPaintedWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// From a new window to the saved rows painted in its grid.
void BM_StartWithLargestSavedViewToRowsShown(benchmark::State& state) {
    SavedView& b = TheSavedView();
    int rows = 0;
    for (auto _ : state) {
        auto window = b.NewWindow();
        if (!window->Start()) std::abort();
        SavedView::WaitForRows(*window);
        auto* grid = window->findChild<QTableView*>(QStringLiteral("CPtjsj"));
        benchmark::DoNotOptimize(grid->viewport()->grab());
        rows = grid->model()->rowCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StartWithLargestSavedViewToRowsShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The shutdown's write of the view-state file with the 420,420 rows on the grid.
void BM_SaveLargestView(benchmark::State& state) {
    SavedView& b = TheSavedView();
    auto window = b.NewWindow();
    if (!window->Start()) std::abort();
    SavedView::WaitForRows(*window);
    for (auto _ : state) {
        if (!window->SaveView()) std::abort();
    }
    state.counters["MB"] = static_cast<double>(b.bytes) / 1e6;
}
BENCHMARK(BM_SaveLargestView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The core's part of both: the file read into rows, and written from them.
void BM_ReadLargestViewCoreOnly(benchmark::State& state) {
    SavedView& b = TheSavedView();
    const auto path = hd::files::In(b.appDir, hd::files::kViewStateFile);
    for (auto _ : state) {
        const hd::ViewState view = hd::LoadViewState(path);
        benchmark::DoNotOptimize(view.rows.size());
    }
}
BENCHMARK(BM_ReadLargestViewCoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
