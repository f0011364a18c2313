/*
 * Checks Binomial against known values, including arguments outside the triangle, and checks the
 * order and size of the list from AllCombinations.
 */
#include "tables/game.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tables/combination_universe.h"

namespace hd {
namespace {

TEST(BinomialTest, Values) {
    const std::tuple<int, int, std::int64_t> cases[] = {
        {15, 5, 3003}, {14, 4, 1001}, {15, 10, 3003}, {5, 0, 1},  {5, 5, 1},
        {0, 0, 1},     {5, 6, 0},     {5, -1, 0},     {-1, 0, 0},
    };
    for (const auto& [n, k, value] : cases) EXPECT_EQ(Binomial(n, k), value) << n << " " << k;
}

TEST(GameTest, TheUniverseHoldsEveryCombinationOnce) {
    const auto& all = AllCombinations();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kCombinationCount));
    EXPECT_EQ(all.front(), (Combination{1, 2, 3, 4, 5}));
    EXPECT_EQ(all.back(), (Combination{11, 12, 13, 14, 15}));
    // Strict order between neighbours rules out duplicates, so with the size check above it shows
    // that every entry is distinct.
    for (std::size_t i = 1; i < all.size(); ++i) ASSERT_LT(all[i - 1], all[i]) << i;
}

}  // namespace
}  // namespace hd
