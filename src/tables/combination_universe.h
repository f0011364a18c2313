// The 3003 five-number combinations of 01..15, enumerated once; every count table is a tally
// over this list.
#pragma once

#include <array>
#include <vector>

namespace hd {

// b1 < b2 < b3 < b4 < b5, numbers 1..15.
using Combination = std::array<int, 5>;
// b2-b1, b3-b2, b4-b3, b5-b4.
using Differences = std::array<int, 4>;

// All combinations in lexicographic order (01 02 03 04 05 first, 11 12 13 14 15 last).
const std::vector<Combination>& AllCombinations();

Differences NeighbourDifferences(const Combination& c);

}  // namespace hd
