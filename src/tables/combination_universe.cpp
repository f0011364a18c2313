/*
 * Enumerates every combination once into a shared list and computes the gaps between neighbouring
 * numbers.
 */
#include "tables/combination_universe.h"

#include "tables/game.h"

namespace hd {

const std::vector<Combination>& AllCombinations() {
    static const std::vector<Combination> all = [] {
        std::vector<Combination> list;
        list.reserve(kCombinationCount);
        constexpr int n = kMaxNumber;
        // Each bound leaves room for the larger numbers still to come: a stops at 11, where only
        // 12 13 14 15 can follow.
        for (int a = 1; a <= n - 4; ++a)
            for (int b = a + 1; b <= n - 3; ++b)
                for (int c = b + 1; c <= n - 2; ++c)
                    for (int d = c + 1; d <= n - 1; ++d)
                        for (int e = d + 1; e <= n; ++e) list.push_back({a, b, c, d, e});
        return list;
    }();
    return all;
}

Differences NeighbourDifferences(const Combination& c) {
    return {c[1] - c[0], c[2] - c[1], c[3] - c[2], c[4] - c[3]};
}

}  // namespace hd
