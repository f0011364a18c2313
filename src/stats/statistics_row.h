// One row of the statistics grid and one line of the summary file: nine text fields.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

struct StatisticsRow {
    std::string tick;             // "" or "√"
    std::string formName;         // 组合形态
    std::string itemText;         // 组合项目
    std::string dueIndex;         // 欲出概率
    std::string comboCount;       // 所需注数
    std::string occurrences;      // 出现次数
    std::string currentOmission;  // 当前遗漏
    std::string legend;           // 出现图例
    std::string orderKey;         // hidden: five digits restoring the run's order

    static constexpr std::size_t kFieldCount = 9;
    std::array<std::string, kFieldCount> Fields() const;
    // Missing fields read as ""; fields after the ninth are ignored.
    static StatisticsRow FromFields(const std::vector<std::string>& fields);

    bool operator==(const StatisticsRow&) const = default;
};

// The nine fields in place, in file order: legends run to thousands of characters, so
// joining copies none.
std::array<const std::string*, StatisticsRow::kFieldCount> FieldsOf(const StatisticsRow& row);

// The nine fields joined by "|" (no fields contain "|").
std::string JoinRow(const StatisticsRow& row);
// The same appended to `text`, and its length.
void AppendJoinedRow(std::string& text, const StatisticsRow& row);
std::size_t JoinedRowSize(const StatisticsRow& row);
// A line cut at every "|".
StatisticsRow SplitRow(std::string_view line);

}  // namespace hd
