#include "tables/combination_universe.h"

namespace hd {

const std::vector<Combination>& AllCombinations() {
    static const std::vector<Combination> all = [] {
        std::vector<Combination> list;
        list.reserve(3003);
        for (int a = 1; a <= 11; ++a)
            for (int b = a + 1; b <= 12; ++b)
                for (int c = b + 1; c <= 13; ++c)
                    for (int d = c + 1; d <= 14; ++d)
                        for (int e = d + 1; e <= 15; ++e) list.push_back({a, b, c, d, e});
        return list;
    }();
    return all;
}

Differences NeighbourDifferences(const Combination& c) {
    return {c[1] - c[0], c[2] - c[1], c[3] - c[2], c[4] - c[3]};
}

}  // namespace hd
