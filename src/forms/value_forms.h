// Forms that classify a draw by simple properties of its numbers: odd/even (奇偶分布),
// prime/composite (质合分布) and residue mod 3 (除三分布) at the positions of a position group,
// and the split over three groups of five numbers (三分).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/number_sets.h"
#include "forms/random_orderings.h"
#include "stats/form.h"
#include "store/history.h"

namespace hd {

// ---- position patterns -------------------------------------------------------------------

enum class PatternFamily { Parity, Prime, Residue };

struct PatternForm {
    PatternFamily family = PatternFamily::Parity;
    std::string group;  // position digits, "123"

    std::string Name() const;  // family word + position marks: 奇偶分布●●●○○
    // Item k spells k in base 2 (base 3 for residues) over the group's positions, first position
    // most significant: the order of the item tables.
    int ItemCount() const;
    std::string ItemText(int item) const;  // five characters: 奇偶奇○○, *1*2*
    std::vector<std::int32_t> Counts() const;
    int ItemOf(const Draw& draw) const;  // from the sorted numbers
};

// 16 奇偶分布, 15 质合分布 and 20 除三分布 forms, in run order.
std::vector<PatternForm> PatternForms();
// The form a name stands for, if it is one of them.
std::optional<PatternForm> PatternFormFromName(std::string_view name);

// ---- 三分 -------------------------------------------------------------------------------------

// The 21 compositions "abc" (numbers in group 1, group 2, neither), "005" first.
inline constexpr int kCompositionCount = 21;
const std::array<std::string, kCompositionCount>& Compositions();
int CompositionIndex(int inFirst, int inSecond);

struct ThreeWaySplit {
    std::string label;                  // "隔2组", "随机3组"
    std::array<std::string, 3> groups;  // five "NN " fields each ("" when the ordering is missing)
    NumberMask first = 0;
    NumberMask second = 0;
    int randomOrdering = 0;  // n of 随n for a random split, 0 for a fixed one

    std::string NamePrefix() const;  // "三分" + label; the row's name adds the composition
    std::string ItemText() const;    // the three groups joined by "-"
    int ItemOf(NumberMask drawn) const;
};

// The eight fixed splits (steps 1, 2, 4, 7, 8, 11, 13, 14), then one per random ordering.
std::vector<ThreeWaySplit> ThreeWaySplits(const RandomOrderings& orderings);
// The split a 三分 row's name stands for (its composition, if any, ignored).
std::optional<ThreeWaySplit> ThreeWaySplitFromName(std::string_view name,
                                                   const RandomOrderings& orderings);

// ---- the families in the run and the detail view --------------------------------------------

FamilyForms PatternRunForms(const RunContext& context);        // 奇偶, 质合, 除三分布
FamilyForms ThreeWaySplitRunForms(const RunContext& context);  // 三分
std::optional<Form> PatternDetailForm(const RunContext& context, std::string_view name);
// A 三分 name lists the 21 compositions of its split, each row named by its composition.
std::optional<Form> ThreeWaySplitDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
