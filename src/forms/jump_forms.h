// Forms of the jumps between neighbouring numbers: the four differences modulo 3 (跳变分布), and
// exact jump pairs among three neighbours (三码跳变) and triples among four (四码跳变).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stats/form.h"
#include "tables/combination_universe.h"

namespace hd {

// Four digits, digit k = the k-th neighbour difference mod 3 ("1111" for 01 02 03 04 05).
std::string JumpResidueClass(const Combination& c);
// Does some run of three neighbours jump by a then b?
bool CarriesJumpPair(const Combination& c, int a, int b);
// Does some run of four neighbours jump by a, b, then c?
bool CarriesJumpTriple(const Combination& c, int a, int b, int third);

FamilyForms JumpResidueRunForms(const RunContext& context);  // 跳变分布
FamilyForms JumpPairRunForms(const RunContext& context);     // 三码跳变
FamilyForms JumpTripleRunForms(const RunContext& context);   // 四码跳变

// The form whose word the selected name contains.
std::optional<Form> JumpDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
