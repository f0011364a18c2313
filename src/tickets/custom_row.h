// A custom row ("加"): a group of numbers the user types and how many of them they expect in the
// next draw, made into a condition row "自定号球lo-hi" with the statistics of a run's row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stats/statistics_row.h"
#include "store/history.h"
#include "store/refusal.h"

namespace hd {

inline constexpr std::string_view kCustomFormPrefix = "自定号球";
inline constexpr std::string_view kBadHitRangeMessage = "出球个数指定有误，请重新指定！";

// The typed numbers as a number list: a missing last blank is added; anything but distinct
// numbers 01..15, two digits and one blank each, is refused with the reason. The list ends up
// in a slip's file name, so nothing else may pass.
struct CustomNumbers {
    std::string list;                // "03 07 12 "
    std::optional<Refusal> refusal;  // set: the text was not taken
};
CustomNumbers ReadCustomNumbers(std::string_view typed);

// The typed range "lo-hi": one or two digits on each side of the "-", nothing else (it becomes
// part of the form name and of slip file names).
struct HitRange {
    std::string text;  // as typed: "1-3"
    int lo = 0;
    int hi = 0;
};
std::optional<HitRange> ReadHitRange(std::string_view typed);

// The row as the grid takes it, ticked. 所需注数 is the count of combinations its slip holds:
// those with lo..hi of the numbers (so a range past the group's size or five counts up to
// them, and a range that no combination meets counts 0). The occurrences, current omission,
// legend and due index (current omission × 所需注数) are over the whole history, a draw
// counting when it holds lo..hi of the numbers. The order key stays empty.
StatisticsRow CustomConditionRow(std::string_view numberList, const HitRange& range,
                                 const History& history);

}  // namespace hd
