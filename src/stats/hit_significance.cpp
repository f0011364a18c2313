#include "stats/hit_significance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hd {

namespace {

// Beyond this many table cells the normal approximation stands in for the exact table.
constexpr double kExactWorkLimit = 4e6;

// Counts above mean + 12 sqrt(mean) + 50 have a chance below 1e-30 together (Bernstein's
// inequality, the variance being at most the mean): the table stops there.
std::size_t LastCountKept(double mean, std::size_t hits, std::size_t tries) {
    const double bound = std::ceil(mean + 12.0 * std::sqrt(mean) + 50.0);
    return std::min(tries, std::max(hits, static_cast<std::size_t>(bound)));
}

double ExactPValue(std::span<const double> chances, std::size_t hits, std::size_t last,
                   bool countMisses) {
    std::vector<double> chanceOf(last + 1, 0.0);  // of each count 0..last
    chanceOf[0] = 1.0;
    double beyond = 0.0;
    std::size_t reach = 0;
    for (double chance : chances) {
        const double p = countMisses ? 1.0 - chance : chance;
        const double q = 1.0 - p;
        if (reach == last) {
            beyond += chanceOf[last] * p;
        } else {
            ++reach;
        }
        for (std::size_t k = reach; k >= 1; --k)
            chanceOf[k] = chanceOf[k] * q + chanceOf[k - 1] * p;
        chanceOf[0] *= q;
    }
    // Counts no more likely than the one seen; the relative margin keeps counts whose chance
    // equals it in exact arithmetic but differs in the last bits.
    const double seen = chanceOf[hits] * (1.0 + 1e-7);
    double pValue = beyond;
    for (std::size_t k = 0; k <= reach; ++k) {
        if (chanceOf[k] <= seen) pValue += chanceOf[k];
    }
    return std::min(1.0, pValue);
}

double NormalPValue(std::span<const double> chances, std::size_t hits) {
    double mean = 0.0;
    double variance = 0.0;
    for (double p : chances) {
        mean += p;
        variance += p * (1.0 - p);
    }
    const double distance = std::abs(static_cast<double>(hits) - mean) - 0.5;
    if (distance <= 0.0) return 1.0;
    if (variance <= 0.0) return 0.0;
    return std::min(1.0, std::erfc(distance / std::sqrt(variance) / std::sqrt(2.0)));
}

}  // namespace

double TwoSidedPValue(std::span<const double> chances, std::size_t hits) {
    const std::size_t tries = chances.size();
    if (tries == 0) return 1.0;
    if (hits > tries) return 0.0;
    double mean = 0.0;
    for (double p : chances) mean += p;
    // The side with the smaller mean (hits or misses) needs the shorter table.
    const bool countMisses = mean > static_cast<double>(tries) / 2.0;
    const double sideMean = countMisses ? static_cast<double>(tries) - mean : mean;
    const std::size_t sideCount = countMisses ? tries - hits : hits;
    const std::size_t last = LastCountKept(sideMean, sideCount, tries);
    if (static_cast<double>(tries) * static_cast<double>(last + 1) > kExactWorkLimit) {
        return NormalPValue(chances, hits);
    }
    return ExactPValue(chances, sideCount, last, countMisses);
}

}  // namespace hd
