#include "stats/statistics_row.h"

namespace hd {

std::array<std::string, StatisticsRow::kFieldCount> StatisticsRow::Fields() const {
    return {tick,        formName,        itemText, dueIndex, comboCount,
            occurrences, currentOmission, legend,   orderKey};
}

StatisticsRow StatisticsRow::FromFields(const std::vector<std::string>& fields) {
    auto at = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)};
}

std::string JoinRow(const StatisticsRow& row) {
    const auto fields = row.Fields();
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) {
        line += '|';
        line += fields[i];
    }
    return line;
}

StatisticsRow SplitRow(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto bar = line.find('|', start);
        fields.emplace_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return StatisticsRow::FromFields(fields);
}

}  // namespace hd
