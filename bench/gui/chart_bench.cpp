// The trend chart of a row with 2,000 appearances, on Qt's offscreen platform: the model alone,
// opening the chart until it is painted, and one page step until it is painted again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/chart_controller.h"
#include "chart/trend_chart.h"
#include "offscreen_main.h"
#include "ui/drag_frame.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "workspace/user_port.h"

namespace {

// A legend of `appearances` stars with runs of 0..40 from a fixed seed.
std::string Legend(int appearances) {
    std::uint32_t state = 15;
    std::string legend;
    for (int k = 0; k <= appearances; ++k) {
        state = state * 1664525u + 1013904223u;
        if (k > 0) legend += "★";
        const std::uint32_t run = (state >> 16) % 41;
        if (run > 0) legend += std::to_string(run);
    }
    return legend;
}

// The chart frame in a shown window, with one statistics row to draw.
struct ChartWindow {
    explicit ChartWindow(int appearances) {
        hd::StatisticsRow row;
        row.formName = "和除14●●●●○";
        row.itemText = "9";
        row.legend = Legend(appearances);
        rows.SetRows({row});
        frame = new QWidget(&window);
        frame->setGeometry(hd::ui::TwipRectToPixels(0, 0, 14475, 6225));
        area = new hd::ui::DragFrame(frame);
        area->setGeometry(QRect(QPoint(0, 0), frame->size()));
        controller = std::make_unique<hd::app::ChartController>(
            port, hd::app::ChartViews{frame, area, &rows});
        frame->hide();
        window.resize(frame->size());
        window.show();
        QApplication::processEvents();
    }
    QWidget window;  // shown throughout, as the main window is
    QWidget* frame = nullptr;
    hd::ui::DragFrame* area = nullptr;
    hd::ui::StatisticsModel rows;
    hd::ScriptedPort port;
    std::unique_ptr<hd::app::ChartController> controller;
};

void BM_ChartModel(benchmark::State& state) {
    const std::string legend = Legend(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto reading = hd::ReadLegend(legend);
        benchmark::DoNotOptimize(hd::BuildTrendChart(*reading.runs).labels.size());
    }
}
BENCHMARK(BM_ChartModel)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_OpenChartToPainted(benchmark::State& state) {
    ChartWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A click on the legend while the chart is open draws it anew, as a first open does.
        window.controller->Open(1);
        window.frame->repaint();
    }
    if (!window.port.told.empty()) state.SkipWithError(window.port.told.front().c_str());
}
BENCHMARK(BM_OpenChartToPainted)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageToPainted(benchmark::State& state) {
    ChartWindow window(static_cast<int>(state.range(0)));
    window.controller->Open(1);
    QApplication::processEvents();
    bool later = true;
    for (auto _ : state) {
        window.controller->Page(later ? hd::Paging::Later : hd::Paging::Earlier);
        window.frame->repaint();
        later = !later;
    }
}
BENCHMARK(BM_PageToPainted)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
