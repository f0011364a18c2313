// How surprising a number of hits is for independent tries, each with its own chance of a hit.
#pragma once

#include <cstddef>
#include <span>

namespace hd {

// The two-sided p-value of `hits` hits: the chance, if only chance were at work, of a count at
// most as likely as the one seen (the rule of the exact binomial test, on the distribution of a
// sum of tries with unequal chances). Computed exactly, leaving out only counts whose
// chance together is below 1e-30; when that would take too long (thousands of tries with
// hundreds of hits expected both ways) it is the normal approximation with continuity
// correction. 1 for no tries.
double TwoSidedPValue(std::span<const double> chances, std::size_t hits);

}  // namespace hd
