#include "stats/hit_significance.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/binomial.h"

namespace hd {
namespace {

using testing_support::BinomialPValue;

TEST(HitSignificance, TwoSidedPValues) {
    struct Case {
        std::size_t tries;
        double chance;
        std::size_t hits;
        double pValue;
        double tolerance;
    };
    for (const Case& c : {
             Case{10, 0.5, 0, 2.0 / 1024, 1e-12},  // both tails: 0 and 10 hits
             Case{10, 0.5, 5, 1.0, 1e-12},
             Case{20, 0.1, 5, 0.04317, 5e-5},       // the classic textbook figure
             Case{8, 0.0, 0, 1.0, 0.0},             // nothing else can happen
             Case{8, 0.0, 1, 0.0, 0.0},             // impossible under chance
             Case{6, 1.0 / 3003, 6, 0.0, 1e-20},    // all hits at a tiny chance
             Case{0, 0.3, 0, 1.0, 0.0},             // no tries
             Case{5000, 0.5, 2600, 0.00489, 1e-4},  // many tries, both sides far from 0
             Case{9000, 0.001, 20, BinomialPValue(9000, 0.001, 20), 1e-9},
         }) {
        const std::vector<double> chances(c.tries, c.chance);
        EXPECT_NEAR(TwoSidedPValue(chances, c.hits), c.pValue, c.tolerance)
            << c.tries << " tries at " << c.chance << ", " << c.hits << " hits";
    }
    // Unequal chances: the exact distribution of 0.5 + 0.2 is 0.4 / 0.5 / 0.1, so two hits
    // (chance 0.1) have a p-value of 0.1 and none (0.4) of 0.5.
    EXPECT_NEAR(TwoSidedPValue(std::vector<double>{0.5, 0.2}, 2), 0.1, 1e-12);
    EXPECT_NEAR(TwoSidedPValue(std::vector<double>{0.5, 0.2}, 0), 0.5, 1e-12);
}

}  // namespace
}  // namespace hd
