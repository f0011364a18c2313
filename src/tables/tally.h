// Building blocks of the count tables: tallying the combinations into item counts and writing
// counts as table text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/combination_universe.h"

namespace hd {

// Counts per item over all combinations; `itemOf` gives a combination's item index, or -1
// when it carries no item.
template <class ItemOf>
std::vector<std::int32_t> TallyCombinations(int itemCount, ItemOf itemOf) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(itemCount), 0);
    for (const Combination& c : AllCombinations()) {
        const int item = itemOf(c);
        if (item >= 0 && item < itemCount) ++counts[static_cast<std::size_t>(item)];
    }
    return counts;
}

// "n|n|...|".
std::string JoinEntries(const std::vector<std::int32_t>& counts);

}  // namespace hd
