// hd15x5-cli chart: the trend chart's figures and points, so its geometry can be checked without
// a window.
#include <cmath>
#include <string>

#include "chart/trend_chart.h"
#include "cli/cli.h"
#include "cli/commands.h"

namespace hd::cli {

int Chart(const ChartOptions& options, std::ostream& out, std::ostream& err) {
    const LegendReading reading = ReadLegend(options.legend);
    if (!reading.runs) {
        err << "hd15x5-cli: " << reading.refusal->reason << '\n';
        return kBadUsage;
    }
    const TrendChart chart = BuildTrendChart(*reading.runs);
    const ChartFigures& f = chart.figures;
    std::string text = std::to_string(f.appearances) + ' ' + std::to_string(f.longestRun) + ' ' +
                       std::to_string(f.averageRun) + ' ' + std::to_string(f.currentRun) + '\n';
    for (const ChartPoint& point : chart.points) {
        text += std::to_string(std::llround(point.x)) + ' ' +
                std::to_string(std::llround(point.y)) + '\n';
    }
    out << text;
    return kOk;
}

}  // namespace hd::cli
