// The trend chart of one statistics row (走势图): the omission runs of its legend drawn as a
// line, one point per run, with the four figures beside it. Everything here is plain data in
// twips inside the drawing frame, so the window only paints it and the command line prints it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/refusal.h"

namespace hd {

namespace chart {
// The drawing frame and the places the line is laid out by, in twips.
inline constexpr int kFrameWidth = 14235;
inline constexpr int kFrameHeight = 5985;
inline constexpr int kPointStep = 150;     // between neighbouring points
inline constexpr int kBottom = 5800;       // a run of 0
inline constexpr int kSpan = 4900;         // the longest run stands this much higher
inline constexpr int kAverageBase = 6000;  // the average line's zero
inline constexpr int kAverageLineEnd = 14475;
inline constexpr int kStartY = 2910;          // where the hidden segment into point 0 starts
inline constexpr int kLatestX = 13150;        // the newest point, once the line runs off the left
inline constexpr int kMostPointsInView = 85;  // runs beyond this bring the paging buttons
inline constexpr int kPageStep = 1800;
inline constexpr int kLabelWidth = 1005;
inline constexpr int kLabelHeight = 195;
inline constexpr int kLabelIndent = 500;  // a label's left edge stands this far left of its point
inline constexpr int kSlopeRaise = 95;    // a label across a slope stands this much above it
// Colours, &H00BBGGRR.
inline constexpr std::uint32_t kGreen = 0x0000FF00;   // value labels, average line
inline constexpr std::uint32_t kYellow = 0x0000FFFF;  // a segment going down on the screen
inline constexpr std::uint32_t kRed = 0x000000FF;     // any other segment
}  // namespace chart

// The runs of a legend: r0 .. rU, and rU as the legend stores it ("" for a current run of 0).
struct LegendRuns {
    std::vector<std::int64_t> runs;
    std::string lastText;
};

// A legend read, or why it cannot be: only runs of digits joined by "★" make a legend.
struct LegendReading {
    std::optional<LegendRuns> runs;
    std::optional<Refusal> refusal;  // set when there are no runs
};
LegendReading ReadLegend(std::string_view legend);

struct ChartFigures {
    std::int64_t appearances = 0;  // 出现次数: U, the number of "★"
    std::int64_t longestRun = 0;   // 最大遗漏
    std::int64_t averageRun =
        0;  // 平均遗漏: the whole part of the runs' sum over U (U = 0: the sum)
    std::int64_t currentRun = 0;  // 当前遗漏
};

struct ChartPoint {
    double x = 0;
    double y = 0;
};

struct ChartSegment {
    ChartPoint from;
    ChartPoint to;
    std::uint32_t colour = chart::kRed;
    bool shown = true;
};

// Where a value label stands against its point: above a peak, below a valley, across a slope;
// the last point's label above or below by its one neighbour.
enum class LabelPlace { Peak, Valley, Slope, LastAbove, LastBelow };

// A value label: kLabelWidth x kLabelHeight twips from (left, top), green text centred.
struct ChartLabel {
    double left = 0;
    double top = 0;
    std::string text;
    LabelPlace place = LabelPlace::Slope;
};

struct TrendChart {
    ChartFigures figures;
    double scale = 0;  // f: twips per draw of a run; 0 when the longest run is 0
    double x0 = 0;
    std::int64_t offset = 0;  // the paging shift, already added to every point, segment and label
    std::vector<ChartPoint> points;      // point k for run rk
    std::vector<ChartSegment> segments;  // segments[0] leads into point 0 and is never shown
    std::vector<ChartLabel> labels;      // one per point
    double averageY = 0;  // the dotted average line, from x 0 to kAverageLineEnd; not paged
    bool pagingShown = false;
};

// "formName->itemText--历史遗漏走势图".
std::string TrendChartTitle(std::string_view formName, std::string_view itemText);

// The chart of a legend's runs, shifted right by `offset` twips (negative: to the left).
TrendChart BuildTrendChart(const LegendRuns& legend, std::int64_t offset = 0);

// "->" shows later points (everything moves left), "<-" earlier ones; there is no limit.
enum class Paging { Later, Earlier };
std::int64_t PagedOffset(std::int64_t offset, Paging direction);

}  // namespace hd
