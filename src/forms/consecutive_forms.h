// Forms of one combination's own shape: runs of consecutive numbers (连号状态), the two widest
// neighbour gaps (空区形态), the tens digits by position (首位分布), and which neighbours lie
// exactly N apart (隔N号出现, N = 1..4).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stats/form.h"
#include "tables/combination_universe.h"

namespace hd {

// The numbers of a draw, ascending, as a combination.
Combination CombinationOf(const Draw& draw);

// "abc": runs of exactly two, exactly three, and four or five consecutive numbers.
std::string ClassifyConsecutive(const Combination& c);
// "SS-MM": the second-largest and the largest neighbour difference, two digits each.
std::string ClassifyEmptyZone(const Combination& c);
// The tens digit of every number: "00011".
std::string TensPattern(const Combination& c);
// Five "0"/"1": positions k and k+1 are "1" when the k-th neighbour difference is `gap`.
std::string GapMark(const Combination& c, int gap);

inline constexpr int kMaxGapForm = 4;

// The forms in run order: 连号状态; 空区形态; 首位分布; 隔1号出现 .. 隔4号出现.
FamilyForms ConsecutiveRunForms(const RunContext& context);
FamilyForms EmptyZoneRunForms(const RunContext& context);
FamilyForms TensRunForms(const RunContext& context);
FamilyForms GapRunForms(const RunContext& context);

// The detail forms: by the word the selected name contains, and 隔N号出现 by its N.
std::optional<Form> ConsecutiveDetailForm(const RunContext& context, std::string_view name);
std::optional<Form> EmptyZoneDetailForm(const RunContext& context, std::string_view name);
std::optional<Form> TensDetailForm(const RunContext& context, std::string_view name);
std::optional<Form> GapDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
