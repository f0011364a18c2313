// Forms whose items are sets of numbers with a range of hits: every set of g numbers (码出),
// zones of the temperature order (热冷), the fifteen palaces (四宫出码) and windows of twenty
// orderings (分组). A draw carries (set, lo, hi) when lo <= hits <= hi.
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

struct HitRange {
    int lo = 0;
    int hi = 0;
};

// The ranges of a set size g in form order: 0-0, 1-1, ..., g-g (up to 5-5), then 1-2, 2-3, ...
// while hi <= g.
std::vector<HitRange> RangesOf(int g);

// "5码出2-3" style suffix: g, "码出", lo, "-", hi.
std::string HitFormSuffix(int g, HitRange range);

// ---- 码出 -------------------------------------------------------------------------------------

struct SetHitForm {
    int g = 0;
    HitRange range;
    std::string Name() const;  // 5码出2-3
};
// g = 1..10, each with its ranges: 80 forms.
std::vector<SetHitForm> SetHitForms();
std::optional<SetHitForm> SetHitFormFromName(std::string_view name);

// ---- 热冷 -------------------------------------------------------------------------------------

// The temperature order after each draw: the fifteen numbers by weight ascending (coldest
// first), ties by number. The weight of a number at draw t is the sum of the 1-based positions
// of the draws containing it, walking back from t until the draws walked hold all fifteen
// numbers (or the history begins).
using TemperatureOrder = std::array<std::uint8_t, kMaxNumber>;
std::vector<TemperatureOrder> TemperatureOrders(const History& history);

// The g numbers at places start..start+g-1 (1-based, wrapping after 15) of an ordering.
std::vector<int> WindowOf(const std::vector<int>& ordering, int start, int g);
std::vector<int> ZoneOf(const TemperatureOrder& order, int start, int g);

struct HotColdForm {
    int g = 0;
    HitRange range;
    std::string Name(int start) const;  // 热冷3区5码出2-3
};
std::vector<HotColdForm> HotColdForms();  // g = 1..10 with their ranges
std::optional<HotColdForm> HotColdFormFromName(std::string_view name);

// ---- 四宫出码 ----------------------------------------------------------------------------------

inline constexpr int kPalaceCount = kMaxNumber;
// Palace n (1..15): n, its right neighbour, the number below and below-right on the 3 x 5 grid
// 01-05 / 06-10 / 11-15, wrapping at the right and bottom edges.
std::vector<int> PalaceOf(int base);
std::string PalaceName(int hits);  // 四宫出码2-2
std::optional<int> PalaceHitsFromName(std::string_view name);

// ---- 分组 -------------------------------------------------------------------------------------

struct Ordering {
    std::string label;         // "隔3" or "随机3"
    std::vector<int> numbers;  // up to fifteen, in ordering order
    int randomOrdering = 0;    // n of 随n for a stored ordering, 0 for a fixed one
};
// 隔1..隔10, then 随机1..随机10 from the stored orderings.
std::vector<Ordering> GroupOrderings(const RandomOrderings& random);

struct WindowForm {
    std::size_t ordering = 0;  // index into GroupOrderings
    int g = 0;
    HitRange range;
    std::string Name(const std::vector<Ordering>& orderings) const;  // 隔1分组5码出2-3
};
// Every ordering, g = 2..12, each with its ranges.
std::vector<WindowForm> WindowForms();
std::optional<WindowForm> WindowFormFromName(std::string_view name,
                                             const std::vector<Ordering>& orderings);

// ---- the families in the run and the detail view --------------------------------------------

FamilyForms SetHitRunForms(const RunContext& context);   // 码出
FamilyForms HotColdRunForms(const RunContext& context);  // 热冷
FamilyForms PalaceRunForms(const RunContext& context);   // 四宫出码
FamilyForms WindowRunForms(const RunContext& context);   // 分组
// The form of any 码出, 热冷, 四宫出码 or 分组 name (10码出 included).
std::optional<Form> NumberGroupDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
