/*
 * Turns a legend, run lengths separated by stars, into the geometry of a line chart. ReadLegend()
 * gives the runs or a refusal, and BuildTrendChart() derives from them the figures, then points,
 * then the segments and labels that rest on those points. Nothing is drawn or remembered here:
 * paging means building again with the offset from PagedOffset(). Screen y grows downwards, so a
 * longer run has a smaller y.
 */
#include "chart/trend_chart.h"

#include <algorithm>
#include <numeric>

namespace hd {

namespace {

constexpr std::string_view kStar = "★";
// Longer than any history could make a run, short enough to stay exact in a double.
constexpr std::size_t kMostRunDigits = 9;

// An empty element passes and counts as 0, so "★5" reads as the runs 0 and 5, and an empty legend
// as the single run 0.
bool IsRun(std::string_view element) {
    return element.size() <= kMostRunDigits &&
           element.find_first_not_of("0123456789") == std::string_view::npos;
}

// Needs an element that IsRun() accepted; nine digits reach at most 999999999, so the value cannot
// overflow.
std::int64_t RunValue(std::string_view element) {
    std::int64_t value = 0;
    for (const char digit : element) value = value * 10 + (digit - '0');
    return value;
}

// Against its neighbours on the screen (a larger y is lower); `next` is absent at the last point.
LabelPlace PlaceOf(double previous, double y, std::optional<double> next) {
    // A last point level with the one before it counts as LastBelow.
    if (!next) return previous > y ? LabelPlace::LastAbove : LabelPlace::LastBelow;
    // Both comparisons are strict, so a point level with either neighbour is a Slope.
    if (previous > y && *next > y) return LabelPlace::Peak;
    if (previous < y && *next < y) return LabelPlace::Valley;
    return LabelPlace::Slope;
}

double LabelTop(LabelPlace place, double y) {
    switch (place) {
        case LabelPlace::Peak:
        case LabelPlace::LastAbove:
            return y - chart::kLabelHeight;
        case LabelPlace::Slope:
            return y - chart::kSlopeRaise;
        case LabelPlace::Valley:
        case LabelPlace::LastBelow:
            break;
    }
    // The label's top lies at the point itself, so the text hangs below the line.
    return y;
}

}  // namespace

// "3★0★12" gives the runs 3, 0 and 12 and the last text "12", one run more than there are stars.
LegendReading ReadLegend(std::string_view legend) {
    LegendRuns read;
    std::size_t start = 0;
    for (;;) {
        const std::size_t star = legend.find(kStar, start);
        const std::string_view element =
            legend.substr(start, star == std::string_view::npos ? star : star - start);
        if (!IsRun(element)) {
            // The bad element is not yet in runs, so size() + 1 is its place counted from 1: "3★x"
            // is refused at piece 2.
            return {std::nullopt, Refusal{"出现图例只能由遗漏次数和“★”组成，第" +
                                          std::to_string(read.runs.size() + 1) + "段是“" +
                                          std::string(element) + "”"}};
        }
        read.runs.push_back(RunValue(element));
        if (star == std::string_view::npos) {
            // Kept as written, so a closing "007" is labelled that way though its run is 7.
            read.lastText = std::string(element);
            return {std::move(read), std::nullopt};
        }
        start = star + kStar.size();
    }
}

std::string TrendChartTitle(std::string_view formName, std::string_view itemText) {
    return std::string(formName) + "->" + std::string(itemText) + "--历史遗漏走势图";
}

TrendChart BuildTrendChart(const LegendRuns& legend, std::int64_t offset) {
    TrendChart chart;
    const std::vector<std::int64_t>& runs = legend.runs;
    if (runs.empty()) return chart;  // ReadLegend always gives at least r0
    const auto appearances = static_cast<std::int64_t>(runs.size()) - 1;
    const std::int64_t sum = std::accumulate(runs.begin(), runs.end(), std::int64_t{0});
    ChartFigures& figures = chart.figures;
    figures.appearances = appearances;
    figures.longestRun = *std::max_element(runs.begin(), runs.end());
    // The sum takes in the current run, and the division drops the fraction: 3, 0 and 12 with two
    // appearances give 15 / 2 = 7. With no appearance the sum stands, which avoids dividing by
    // zero.
    figures.averageRun = appearances == 0 ? sum : sum / appearances;
    figures.currentRun = runs.back();

    // The longest run rises exactly kSpan above kBottom. When all runs are 0 the scale is 0 and
    // the points lie on kBottom.
    chart.scale = figures.longestRun == 0
                      ? 0.0
                      : static_cast<double>(chart::kSpan) / static_cast<double>(figures.longestRun);
    chart.pagingShown = appearances > chart::kMostPointsInView;
    // The last point lies appearances + 1 steps right of x0, so with paging and offset 0 it falls
    // exactly on kLatestX.
    chart.x0 = chart.pagingShown ? static_cast<double>(chart::kLatestX - chart::kPointStep -
                                                       chart::kPointStep * appearances)
                                 : 0.0;
    chart.offset = offset;
    chart.averageY = chart::kAverageBase - static_cast<double>(figures.averageRun) * chart.scale;

    const double left = chart.x0 + static_cast<double>(offset);
    chart.points.reserve(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        chart.points.push_back(
            {left + static_cast<double>(chart::kPointStep) * static_cast<double>(k + 1),
             chart::kBottom - static_cast<double>(runs[k]) * chart.scale});
    }

    // Each segment is coloured by the way it runs on the screen: down (a shorter run) yellow.
    ChartPoint before{left, chart::kStartY};
    chart.segments.reserve(runs.size());
    for (const ChartPoint& point : chart.points) {
        // A level segment is red, as the test is strict.
        chart.segments.push_back(
            {before, point, point.y > before.y ? chart::kYellow : chart::kRed, true});
        before = point;
    }
    // The segment from the start point to the first run is hidden but kept, so segment k still
    // ends at point k.
    chart.segments.front().shown = false;

    chart.labels.reserve(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const double y = chart.points[k].y;
        const double previous = k == 0 ? chart::kStartY : chart.points[k - 1].y;
        const bool last = k + 1 == runs.size();
        // For the runs 3, 0 and 12 the middle point is lower than both neighbours, a Valley, and
        // the last is higher than the one before, LastAbove.
        const LabelPlace place =
            PlaceOf(previous, y, last ? std::nullopt : std::optional(chart.points[k + 1].y));
        chart.labels.push_back({chart.points[k].x - chart::kLabelIndent, LabelTop(place, y),
                                last ? legend.lastText : std::to_string(runs[k]), place});
    }
    return chart;
}

std::int64_t PagedOffset(std::int64_t offset, Paging direction) {
    // A larger offset moves the chart right and brings earlier points into view; the result is not
    // limited here.
    return direction == Paging::Later ? offset - chart::kPageStep : offset + chart::kPageStep;
}

}  // namespace hd
