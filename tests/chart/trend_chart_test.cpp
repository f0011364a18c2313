// The trend chart's model: the legend read back into runs, the four figures, and the geometry
// in twips that the window paints and the command line prints.
#include "chart/trend_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/refusal_print.h"

namespace hd {
namespace {

// A legend of `appearances` stars with runs cycling 0..4.
std::string LegendOf(int appearances) {
    std::string legend;
    for (int k = 0; k < appearances; ++k) legend += std::to_string(k % 5) + "★";
    return legend + "3";
}

TrendChart ChartOf(std::string_view legend, std::int64_t offset = 0) {
    const LegendReading reading = ReadLegend(legend);
    EXPECT_TRUE(reading.runs) << legend << ": " << testing::PrintToString(reading.refusal);
    return reading.runs ? BuildTrendChart(*reading.runs, offset) : TrendChart{};
}

TEST(TrendChartLegend, ReadsRunsAndKeepsTheLastAsStored) {
    struct Case {
        const char* legend;
        std::vector<std::int64_t> runs;
        const char* lastText;
    };
    const Case cases[] = {
        {"2★★3★2", {2, 0, 3, 2}, "2"},
        {"5★", {5, 0}, ""},
        {"★★", {0, 0, 0}, ""},
        {"", {0}, ""},
        {"17", {17}, "17"},
        {"0★04", {0, 4}, "04"},  // the last text as stored, the value as a number
        {"999999999★1", {999999999, 1}, "1"},
    };
    for (const Case& c : cases) {
        const LegendReading reading = ReadLegend(c.legend);
        ASSERT_TRUE(reading.runs) << c.legend << ": " << testing::PrintToString(reading.refusal);
        EXPECT_EQ(reading.runs->runs, c.runs) << c.legend;
        EXPECT_EQ(reading.runs->lastText, c.lastText) << c.legend;
    }
}

TEST(TrendChartLegend, RefusesWhatIsNotRunsJoinedByStars) {
    struct Case {
        const char* legend;
        const char* says;
    };
    const Case cases[] = {
        {"2★a★3", "第2段是“a”"}, {"2★★3★2 ", "第4段是“2 ”"},   {"-1", "第1段是“-1”"},
        {"1|2", "第1段是“1|2”"}, {"1234567890", "1234567890"}, {"3☆4", "第1段是“3☆4”"},
    };
    for (const Case& c : cases) {
        const LegendReading reading = ReadLegend(c.legend);
        EXPECT_FALSE(reading.runs) << c.legend;
        ASSERT_TRUE(reading.refusal) << c.legend;
        const std::string& reason = reading.refusal->reason;
        EXPECT_NE(reason.find("出现图例只能由遗漏次数和“★”组成"), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    }
}

TEST(TrendChartModel, TitleJoinsFormAndItem) {
    EXPECT_EQ(TrendChartTitle("定位2码○●○○○", "01 04 07 "),
              "定位2码○●○○○->01 04 07 --历史遗漏走势图");
}

TEST(TrendChartModel, FiguresOfTheLegend) {
    struct Case {
        const char* legend;
        ChartFigures figures;
    };
    const Case cases[] = {
        {"2★★3★2", {3, 3, 2, 2}},
        {"10★1★", {2, 10, 5, 0}},         // 11 / 2: the whole part
        {"7", {0, 7, 7, 7}},              // never appeared: the average is the one run
        {"★★★", {3, 0, 0, 0}},            // appeared in every draw
        {"4★5★6★0", {3, 6, 5, 0}},        // 15 / 3
        {"1★1★1★1★1★1★1", {6, 1, 1, 1}},  // 7 / 6 rounds down
    };
    for (const Case& c : cases) {
        const ChartFigures f = ChartOf(c.legend).figures;
        EXPECT_EQ(f.appearances, c.figures.appearances) << c.legend;
        EXPECT_EQ(f.longestRun, c.figures.longestRun) << c.legend;
        EXPECT_EQ(f.averageRun, c.figures.averageRun) << c.legend;
        EXPECT_EQ(f.currentRun, c.figures.currentRun) << c.legend;
    }
}

TEST(TrendChartModel, PointsSegmentsAndLabelsOfASmallLegend) {
    const TrendChart chart = ChartOf("2★★3★2");
    const double f = 4900.0 / 3;
    EXPECT_DOUBLE_EQ(chart.scale, f);
    EXPECT_EQ(chart.x0, 0);
    EXPECT_FALSE(chart.pagingShown);
    EXPECT_DOUBLE_EQ(chart.averageY, 6000 - 2 * f);

    const std::vector<ChartPoint> points = {
        {150, 5800 - 2 * f}, {300, 5800}, {450, 900}, {600, 5800 - 2 * f}};
    ASSERT_EQ(chart.points.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_DOUBLE_EQ(chart.points[k].x, points[k].x) << k;
        EXPECT_DOUBLE_EQ(chart.points[k].y, points[k].y) << k;
    }

    // Into point 0 from the fixed start, hidden; then down (yellow), up (red), down (yellow).
    ASSERT_EQ(chart.segments.size(), 4u);
    EXPECT_FALSE(chart.segments[0].shown);
    EXPECT_DOUBLE_EQ(chart.segments[0].from.x, 0);
    EXPECT_DOUBLE_EQ(chart.segments[0].from.y, 2910);
    const std::uint32_t colours[] = {chart::kRed, chart::kYellow, chart::kRed, chart::kYellow};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(chart.segments[k].colour, colours[k]) << k;
        EXPECT_DOUBLE_EQ(chart.segments[k].to.y, points[k].y) << k;
        if (k > 0) {
            EXPECT_TRUE(chart.segments[k].shown) << k;
            EXPECT_DOUBLE_EQ(chart.segments[k].from.x, points[k - 1].x) << k;
        }
    }

    // Point 0 is a peak against the start (2910) and the valley after it.
    struct Label {
        LabelPlace place;
        double top;
        const char* text;
    };
    const Label labels[] = {{LabelPlace::Peak, 5800 - 2 * f - 195, "2"},
                            {LabelPlace::Valley, 5800, "0"},
                            {LabelPlace::Peak, 705, "3"},
                            {LabelPlace::LastBelow, 5800 - 2 * f, "2"}};
    ASSERT_EQ(chart.labels.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(chart.labels[k].place, labels[k].place) << k;
        EXPECT_DOUBLE_EQ(chart.labels[k].top, labels[k].top) << k;
        EXPECT_DOUBLE_EQ(chart.labels[k].left, points[k].x - 500) << k;
        EXPECT_EQ(chart.labels[k].text, labels[k].text) << k;
    }
}

TEST(TrendChartModel, LabelPlacesAgainstTheNeighbours) {
    struct Case {
        const char* legend;
        std::size_t point;
        LabelPlace place;
        double raise;  // how far the label's top stands above the point
    };
    const Case cases[] = {
        {"1★2★3", 1, LabelPlace::Slope, 95},  // rising
        {"3★2★1", 1, LabelPlace::Slope, 95},  // falling
        {"2★2★2", 1, LabelPlace::Slope, 95},  // level
        {"1★3★3", 1, LabelPlace::Slope, 95},  // one neighbour level
        {"1★3★1", 1, LabelPlace::Peak, 195},    {"3★1★3", 1, LabelPlace::Valley, 0},
        {"1★3", 1, LabelPlace::LastAbove, 195},  // previous point lower on the screen
        {"3★1", 1, LabelPlace::LastBelow, 0},   {"2★2", 1, LabelPlace::LastBelow, 0},
        {"0★5", 0, LabelPlace::Valley, 0},     // 5800 against the start at 2910
        {"5", 0, LabelPlace::LastAbove, 195},  // the only point, at 900
        {"0", 0, LabelPlace::LastBelow, 0},    // the only point, at 5800
    };
    for (const Case& c : cases) {
        const TrendChart chart = ChartOf(c.legend);
        const ChartLabel& label = chart.labels.at(c.point);
        EXPECT_EQ(label.place, c.place) << c.legend;
        EXPECT_DOUBLE_EQ(chart.points[c.point].y - label.top, c.raise) << c.legend;
    }
}

TEST(TrendChartModel, EdgeCases) {
    // 85 appearances fit; from 86 the newest point stands at 13150 and the buttons show.
    const TrendChart fits = ChartOf(LegendOf(85));
    EXPECT_FALSE(fits.pagingShown);
    EXPECT_EQ(fits.x0, 0);
    EXPECT_DOUBLE_EQ(fits.points.back().x, 150 * 86);
    const TrendChart pages = ChartOf(LegendOf(86));
    EXPECT_TRUE(pages.pagingShown);
    EXPECT_DOUBLE_EQ(pages.x0, 13000 - 150 * 86);
    EXPECT_DOUBLE_EQ(pages.points.back().x, 13150);
    EXPECT_DOUBLE_EQ(pages.segments.front().from.x, pages.x0);
    EXPECT_DOUBLE_EQ(ChartOf(LegendOf(2000)).points.back().x, 13150);

    // Never appeared: one point at the top, the average its only run.
    const TrendChart never = ChartOf("12");
    ASSERT_EQ(never.points.size(), 1u);
    EXPECT_DOUBLE_EQ(never.points[0].x, 150);
    EXPECT_DOUBLE_EQ(never.points[0].y, 900);
    EXPECT_EQ(never.figures.averageRun, 12);
    EXPECT_DOUBLE_EQ(never.averageY, 900 + 200);  // 6000, not 5800, is the line's zero
    EXPECT_EQ(never.labels[0].text, "12");

    // Appeared every draw: a flat line at the bottom, the average line below it.
    const TrendChart always = ChartOf("★★★★");
    EXPECT_EQ(always.scale, 0);
    for (const ChartPoint& point : always.points) EXPECT_DOUBLE_EQ(point.y, 5800);
    EXPECT_DOUBLE_EQ(always.averageY, 6000);

    // A current run of 0 leaves the last label empty; earlier runs of 0 read "0".
    const TrendChart current = ChartOf("★4★");
    ASSERT_EQ(current.labels.size(), 3u);
    EXPECT_EQ(current.labels[0].text, "0");
    EXPECT_EQ(current.labels[1].text, "4");
    EXPECT_EQ(current.labels[2].text, "");
    EXPECT_EQ(current.figures.currentRun, 0);
}

TEST(TrendChartModel, PagingMovesPointsSegmentsAndLabelsOnly) {
    const std::string legend = LegendOf(300);
    const TrendChart first = ChartOf(legend);
    std::int64_t offset = 0;
    offset = PagedOffset(offset, Paging::Later);
    EXPECT_EQ(offset, -1800);
    const TrendChart later = ChartOf(legend, offset);
    for (std::size_t k = 0; k < first.points.size(); ++k) {
        ASSERT_DOUBLE_EQ(later.points[k].x, first.points[k].x - 1800) << k;
        ASSERT_DOUBLE_EQ(later.points[k].y, first.points[k].y) << k;
        ASSERT_DOUBLE_EQ(later.labels[k].left, first.labels[k].left - 1800) << k;
        ASSERT_DOUBLE_EQ(later.segments[k].from.x, first.segments[k].from.x - 1800) << k;
    }
    EXPECT_DOUBLE_EQ(later.averageY, first.averageY);

    // "<-" twice then "->" twice: every element back in its first place.
    offset = 0;
    for (const Paging step : {Paging::Earlier, Paging::Earlier, Paging::Later, Paging::Later}) {
        offset = PagedOffset(offset, step);
    }
    const TrendChart back = ChartOf(legend, offset);
    EXPECT_EQ(back.offset, 0);
    for (std::size_t k = 0; k < first.points.size(); ++k) {
        ASSERT_DOUBLE_EQ(back.points[k].x, first.points[k].x) << k;
        ASSERT_DOUBLE_EQ(back.labels[k].left, first.labels[k].left) << k;
        ASSERT_DOUBLE_EQ(back.labels[k].top, first.labels[k].top) << k;
        ASSERT_DOUBLE_EQ(back.segments[k].from.x, first.segments[k].from.x) << k;
        ASSERT_DOUBLE_EQ(back.segments[k].to.x, first.segments[k].to.x) << k;
    }
}

}  // namespace
}  // namespace hd
