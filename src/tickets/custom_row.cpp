/*
 * Turns a typed number list and a typed hit range into a ticked statistics row. The two readers
 * check the texts; CustomConditionRow refuses nothing itself, so both texts must have passed them
 * first. It tests past draws by counting shared numbers, while the combination count comes from a
 * Condition built from the row's own name and item text.
 */
#include "tickets/custom_row.h"

#include <vector>

#include "forms/number_sets.h"
#include "stats/item_scan.h"
#include "tickets/condition_match.h"
#include "tickets/condition_selection.h"
#include "tickets/own_pick.h"

namespace hd {
namespace {

// One or two digits, read as a number; nullopt for anything else.
std::optional<int> SmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

CustomNumbers ReadCustomNumbers(std::string_view typed) {
    CustomNumbers numbers;
    numbers.list = std::string(typed);
    // Empty input becomes a single blank, which fails the field length check and is refused; an
    // empty list would pass as a pick without drags.
    if (!numbers.list.ends_with(' ')) numbers.list += ' ';
    // The same rules as a typed pick of drags: fields "NN ", 01..15, none twice.
    const OwnPickReading reading = OwnPickFromLists({}, numbers.list);
    // The list stays filled even when refused, so callers must look at the refusal before using
    // it.
    numbers.refusal = reading.refusal;
    return numbers;
}

// Splits at the first dash, so "1-2-3" leaves "2-3" on the right and is refused. The order of the
// bounds isn't checked: "3-1" is accepted and matches no draw.
std::optional<HitRange> ReadHitRange(std::string_view typed) {
    const std::size_t dash = typed.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto lo = SmallNumber(typed.substr(0, dash));
    const auto hi = SmallNumber(typed.substr(dash + 1));
    if (!lo || !hi) return std::nullopt;
    return HitRange{std::string(typed), *lo, *hi};
}

StatisticsRow CustomConditionRow(std::string_view numberList, const HitRange& range,
                                 const History& history) {
    const NumberMask group = NumbersMentioned(numberList);
    std::vector<std::uint32_t> hits;
    for (std::size_t t = 0; t < history.size(); ++t) {
        const int held = HitCount(history[t].mask, group);
        if (range.lo <= held && held <= range.hi) hits.push_back(static_cast<std::uint32_t>(t));
    }
    const Legend legend = BuildLegend(hits, history.size());

    StatisticsRow row;
    row.tick = std::string(kTickMark);
    row.formName = std::string(kCustomFormPrefix) + range.text;
    row.itemText = std::string(numberList);
    // 所需注数 is what the row's slip will hold, counted by the same test.
    const auto combinations =
        static_cast<std::int64_t>(Condition(row.formName, row.itemText, 0).Satisfying().size());
    // With an omission of 4 and 2211 combinations this is 8844.
    row.dueIndex = std::to_string(legend.currentOmission * combinations);
    row.comboCount = std::to_string(combinations);
    row.occurrences = std::to_string(legend.occurrences);
    row.currentOmission = std::to_string(legend.currentOmission);
    row.legend = legend.text;
    return row;
}

}  // namespace hd
