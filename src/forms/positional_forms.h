// Forms of which number stands at which position of the sorted five: repeats of the previous
// draw (出号再现1位/2位), positions in their own fifth of the range (定位五分出球数), and the
// number at one or two positions lying in a small set (定位<k>码 with one or two marks).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/form.h"
#include "tables/combination_universe.h"

namespace hd {

// Bit k-1 set when position k of `c` holds a number of `previous` (a 15-bit number mask).
unsigned RepeatedPositions(const Combination& c, std::uint16_t previous);
// Positions k (1..5) whose number lies in the k-th fifth: 01-03, 04-06, ..., 13-15.
int ZoneHitsOf(const Combination& c);

// The position pairs in form order: 12, 13, 14, 15, 23, 24, 25, 34, 35, 45.
const std::vector<std::array<int, 2>>& PositionPairs();

// 定位<k>码 with marks at `positions` (one or two, ascending), e.g. 定位2码●○●○○.
struct PositionalSetForm {
    int k = 1;
    std::vector<int> positions;
    std::string Name() const;
};
// The one-mark forms (k outer, position inner), then the two-mark forms (k outer, pair inner).
std::vector<PositionalSetForm> PositionalSetForms(int marks);
// k from the third character, positions from the marks at characters 5..9 (first and last
// "●" when there are two or more); nullopt when the name does not read so.
std::optional<PositionalSetForm> PositionalSetFormFromName(std::string_view name);

FamilyForms RepeatRunForms(const RunContext& context);   // 出号再现1位, 出号再现2位
FamilyForms ZoneHitRunForms(const RunContext& context);  // 定位五分出球数
FamilyForms OneMarkPositionalRunForms(const RunContext& context);
FamilyForms TwoMarkPositionalRunForms(const RunContext& context);

std::optional<Form> ZoneHitDetailForm(const RunContext& context, std::string_view name);
std::optional<Form> PositionalSetDetailForm(const RunContext& context, std::string_view name);
std::optional<Form> RepeatDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
