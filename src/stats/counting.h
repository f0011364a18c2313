// Combination counting routines and the subset enumerations used by the number-set forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// Combinations whose position r holds a number of A (and position s a number of B); see the
// three modes in the implementation. A and B are runs of "NN " groups.
std::int32_t PositionalCount(int mode, int q, int r, int s, int m, std::string_view a,
                             std::string_view b);

// Combinations holding the neighbour differences (a, b) (span 3) or (a, b, c) (span 4).
std::int32_t JumpCount(int span, int a, int b, int c);

// k-subsets, lexicographic (first number slowest), each as "NN NN ... " (3k characters).
// Kept in memory: the program writes no scratch or cache list files.
std::vector<std::string> RangeSubsets(int lo, int hi, int k);
std::vector<std::string> SubsetsExcluding(int k, std::string_view excludedNumbers);
// The same as 15-bit masks (bit n-1 for number n), in the same order.
std::vector<std::uint16_t> RangeSubsetMasks(int lo, int hi, int k);
std::vector<std::uint16_t> SubsetMasksExcluding(int k, std::uint16_t excludedMask);

// Number of k-subsets of n items, computed the ball panel's way: k outside 0..n gives 1.
std::int64_t CountCombinations(int n, int k);

}  // namespace hd
