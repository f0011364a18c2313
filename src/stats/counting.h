// Combination counting routines and the subset enumerations used by the number-set forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// Combinations whose position r holds a number of A (and position s a number of B). A and B
// are runs of "NN " groups. Three ways:
//   mode != 0: the first five numbers of A and of B, pairs x < y, positions r and s;
//   mode == 0, q == 1: the first m numbers of A at position r (s and B unused);
//   mode == 0, q == 2: the first m numbers of A at r and the first m of B at s.
// Any other q, a position outside 1..5, or s not after r (two positions) gives 0.
std::int32_t PositionalCount(int mode, int q, int r, int s, int m, std::string_view a,
                             std::string_view b);

// Combinations holding the neighbour differences (a, b) (span 3) or (a, b, c) (span 4) at
// consecutive neighbours somewhere; each difference must be 1..9, anything else gives 0.
std::int32_t JumpCount(int span, int a, int b, int c);

// k-subsets, lexicographic (first number slowest), each as "NN NN ... " (3k characters).
// Kept in memory: the program writes no scratch or cache list files. Empty when k is not
// 1..(number of candidates) or the range leaves 01..15.
std::vector<std::string> RangeSubsets(int lo, int hi, int k);
// Candidates 01..15 without the numbers of a run of "NN " groups ("" excludes nothing).
std::vector<std::string> SubsetsExcluding(int k, std::string_view excludedNumbers);
// The same as 15-bit masks (bit n-1 for number n), in the same order.
std::vector<std::uint16_t> RangeSubsetMasks(int lo, int hi, int k);
std::vector<std::uint16_t> SubsetMasksExcluding(int k, std::uint16_t excludedMask);

}  // namespace hd
