/*
 * Turns a statistics row into one bar-separated line and back. JoinRow reserves the length
 * JoinedRowSize counts and lets AppendJoinedRow fill it through FieldsOf's pointers; SplitRow cuts
 * a line and hands the pieces to FromFields. Fields, FromFields and FieldsOf must list the members
 * in the same order, or values land in the wrong columns.
 */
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

std::array<const std::string*, StatisticsRow::kFieldCount> FieldsOf(const StatisticsRow& row) {
    return {&row.tick,        &row.formName,        &row.itemText, &row.dueIndex, &row.comboCount,
            &row.occurrences, &row.currentOmission, &row.legend,   &row.orderKey};
}

std::size_t JoinedRowSize(const StatisticsRow& row) {
    // The separators between fields: nine empty fields still measure 8.
    std::size_t size = StatisticsRow::kFieldCount - 1;
    for (const auto* field : FieldsOf(row)) size += field->size();
    return size;
}

void AppendJoinedRow(std::string& text, const StatisticsRow& row) {
    const auto fields = FieldsOf(row);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += '|';
        text += *fields[i];
    }
}

std::string JoinRow(const StatisticsRow& row) {
    std::string line;
    line.reserve(JoinedRowSize(row));
    AppendJoinedRow(line, row);
    return line;
}

StatisticsRow SplitRow(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto bar = line.find('|', start);
        // At the last field bar is npos, and substr clips the oversized count to the line's end;
        // "a|" gives "a" and "".
        fields.emplace_back(line.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return StatisticsRow::FromFields(fields);
}

}  // namespace hd
