/*
 * Checks counts over the 3003 combinations of five numbers from 01 to 15, and the lists of subsets
 * such counts are asked about. Expected values are fixed figures or come from CountByHand, which
 * walks through all combinations and so does not share the counting code under test. Number lists
 * travel as text of two digits and a blank per number, or as bit masks, and the subset tests hold
 * the two forms against each other. Requests outside the domain must give zero or an empty list.
 */
#include "stats/counting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "tables/combination_universe.h"

namespace hd {
namespace {

using ::testing::ElementsAre;

// Three characters per number, the last one included. Cutting a list to m numbers means taking its
// first 3 * m characters.
constexpr std::string_view kNewestDraw = "01 05 08 11 14 ";

// Brute force over the 3003 combinations: position r in A and position s in B.
std::int32_t CountByHand(int r, std::string_view a, int s, std::string_view b) {
    // Steps by three characters but needs only two to read a number, so a last number without its
    // blank is still found. An empty text holds nothing.
    auto holds = [](std::string_view text, int n) {
        for (std::size_t pos = 0; pos + 2 <= text.size(); pos += 3)
            if (std::stoi(std::string(text.substr(pos, 2))) == n) return true;
        return false;
    };
    std::int32_t count = 0;
    // Positions r and s count from 1 while the combination is indexed from 0. Equal r and s with
    // the same list reduce this to a count for one position.
    for (const Combination& c : AllCombinations())
        if (holds(a, c[r - 1]) && holds(b, c[s - 1])) ++count;
    return count;
}

TEST(PositionalCountTest, OnePositionOfTheFirstMNumbers) {
    // With 01 first, the other four come from the remaining 14 numbers: C(14,4) = 1001.
    EXPECT_EQ(PositionalCount(0, 1, 1, 0, 1, "01 ", ""), 1001);
    EXPECT_EQ(PositionalCount(0, 1, 2, 0, 1, "01 ", ""), 0);  // 01 can only stand first
    std::vector<std::int32_t> byPosition;
    for (int r = 1; r <= 5; ++r)
        byPosition.push_back(PositionalCount(0, 1, r, 0, 5, kNewestDraw, ""));
    // The first figure adds up the choices above each number of the draw: C(14,4) + C(10,4) +
    // C(7,4) + C(4,4) = 1001 + 210 + 35 + 1 = 1247. The 14 adds nothing, as only one number lies
    // above it.
    EXPECT_THAT(byPosition, ElementsAre(1247, 765, 981, 1051, 961));
    // Only the first m numbers take part.
    EXPECT_EQ(PositionalCount(0, 1, 3, 0, 2, "05 08 11 ", ""),
              CountByHand(3, "05 08 ", 3, "05 08 "));
    EXPECT_EQ(PositionalCount(0, 1, 3, 0, 0, "05 08 11 ", ""), 0);
}

TEST(PositionalCountTest, TwoPositionsOfWholeLines) {
    const std::pair<int, int> pairs[] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3},
                                         {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
    std::vector<std::int32_t> counts;
    for (auto [r, s] : pairs)
        counts.push_back(PositionalCount(1, 0, r, s, 0, kNewestDraw, kNewestDraw));
    // For positions 1 and 2 the second number decides, with C(15-y,3) ways to go on. 05 has one
    // smaller partner and gives 120, 08 has two and gives 2 * 35, 11 has three and gives 3 * 4,
    // together 202.
    EXPECT_THAT(counts, ElementsAre(202, 399, 435, 401, 150, 279, 243, 222, 327, 202));
    // A history row's text without the trailing blank still holds five numbers.
    EXPECT_EQ(PositionalCount(1, 0, 4, 5, 0, "01 05 08 11 14", "01 05 08 11 14"), 202);
}

TEST(PositionalCountTest, TwoPositionsOfTheFirstMNumbersAgreeWithCounting) {
    struct Case {
        int r, s, m;
        std::string_view a, b;
    };
    const Case cases[] = {
        {1, 2, 1, "01 ", "03 "},
        {1, 2, 2, "01 02 ", "03 04 "},
        {1, 5, 3, "01 03 05 ", "09 12 15 "},
        {2, 4, 2, "05 06 ", "05 06 "},  // pairs with y <= x count nothing
        {3, 5, 3, "07 08 09 ", "11 12 13 "},
        {1, 2, 1, "01 02 03 ", "02 03 04 "},  // m cuts both lists
    };
    for (const auto& c : cases) {
        // CountByHand knows nothing of m, so both lists are cut for it here. The full lists go to
        // PositionalCount, which must do the cutting itself.
        const std::string a(c.a.substr(0, 3 * c.m)), b(c.b.substr(0, 3 * c.m));
        EXPECT_EQ(PositionalCount(0, 2, c.r, c.s, c.m, c.a, c.b), CountByHand(c.r, a, c.s, b))
            << c.a << "-" << c.b;
    }
}

// In turn: three positions, r below 1, r above 5, r equal to s, r greater than s, s above 5, and
// text that holds no usable number.
TEST(PositionalCountTest, ArgumentsOutsideTheDomainCountNothing) {
    EXPECT_EQ(PositionalCount(0, 3, 1, 2, 5, kNewestDraw, kNewestDraw), 0);
    EXPECT_EQ(PositionalCount(0, 1, 0, 0, 5, kNewestDraw, ""), 0);
    EXPECT_EQ(PositionalCount(0, 1, 6, 0, 5, kNewestDraw, ""), 0);
    EXPECT_EQ(PositionalCount(1, 0, 3, 3, 0, kNewestDraw, kNewestDraw), 0);
    EXPECT_EQ(PositionalCount(0, 2, 4, 2, 5, kNewestDraw, kNewestDraw), 0);
    EXPECT_EQ(PositionalCount(1, 0, 1, 6, 0, kNewestDraw, kNewestDraw), 0);
    EXPECT_EQ(PositionalCount(0, 1, 1, 0, 2, "00 xx 16 ", ""), 0);
}

// JumpCount(3, a, b, 0) counts the combinations in which some three neighbours differ by a and
// then b. Each counts once, however often the pattern occurs in it. For a = b = 1 the three places
// give 3 * C(13,3) = 858, and taking out the repeats leaves 726.
TEST(JumpCountTest, ThreeNeighboursRowsAndDiagonal) {
    std::vector<std::int32_t> first, last, diagonal;
    for (int b = 1; b <= 9; ++b) {
        first.push_back(JumpCount(3, 1, b, 0));
        last.push_back(JumpCount(3, 9, b, 0));
        diagonal.push_back(JumpCount(3, b, b, 0));
    }
    EXPECT_THAT(first, ElementsAre(726, 651, 488, 355, 249, 167, 105, 60, 30));
    EXPECT_THAT(last, ElementsAre(30, 12, 3, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(diagonal, ElementsAre(726, 423, 222, 99, 30, 3, 0, 0, 0));
    int items = 0;
    for (int a = 1; a <= 9; ++a) {
        for (int b = 1; b <= 9; ++b) {
            // Replacing each number n by 16 - n reverses the order of the differences, so swapping
            // a and b cannot change the count.
            EXPECT_EQ(JumpCount(3, a, b, 0), JumpCount(3, b, a, 0)) << a << b;
            items += JumpCount(3, a, b, 0) > 0;
        }
    }
    // Five numbers up to 15 leave room for a + b of at most 12. Of the 81 pairs, 21 exceed that,
    // among them 4 and 9 below.
    EXPECT_EQ(items, 60);
    EXPECT_EQ(JumpCount(3, 4, 9, 0), 0);
}

TEST(JumpCountTest, FourNeighboursTellingValues) {
    struct Case {
        int a, b, c;
        std::int32_t count;
    };
    // Two places are possible for four neighbours. For 1, 1, 2 that is 2 * C(11,2) = 110. For 1,
    // 1, 1 it is 2 * 66 less the 11 runs of five that fit both places, so 121.
    const Case cases[] = {{1, 1, 1, 121}, {1, 1, 2, 110}, {1, 1, 3, 90},
                          {1, 2, 1, 110}, {2, 2, 2, 65},  {3, 3, 3, 27},
                          {9, 1, 1, 12},  {9, 1, 2, 6},   {5, 5, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JumpCount(4, c.a, c.b, c.c), c.count) << c.a << c.b << c.c;
    int items = 0;
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            for (int c = 1; c <= 9; ++c) items += JumpCount(4, a, b, c) > 0;
    EXPECT_EQ(items, 274);
}

// Differences run from 1 to 9, and the first argument must be 3 or 4. The third difference is
// checked only for four neighbours, which is why 0 is valid there in the tests for three.
TEST(JumpCountTest, OutsideTheDomainGivesZero) {
    EXPECT_EQ(JumpCount(3, 0, 1, 0), 0);
    EXPECT_EQ(JumpCount(3, 10, 1, 0), 0);
    EXPECT_EQ(JumpCount(3, 1, 10, 0), 0);
    EXPECT_EQ(JumpCount(4, 1, 1, 0), 0);
    EXPECT_EQ(JumpCount(4, 1, 1, 10), 0);
    EXPECT_EQ(JumpCount(2, 1, 1, 1), 0);
    EXPECT_EQ(JumpCount(5, 1, 1, 1), 0);
}

TEST(SubsetsTest, RangeSubsetsInLexicographicOrder) {
    const auto pairs = RangeSubsets(1, 7, 2);
    ASSERT_EQ(pairs.size(), 21u);
    EXPECT_EQ(pairs.front(), "01 02 ");
    EXPECT_EQ(pairs[1], "01 03 ");
    // Six pairs begin with 01, from 01 02 to 01 07, so index 6 is the first one beginning with 02.
    EXPECT_EQ(pairs[6], "02 03 ");
    EXPECT_EQ(pairs.back(), "06 07 ");
    EXPECT_THAT(RangeSubsets(9, 15, 1),
                ElementsAre("09 ", "10 ", "11 ", "12 ", "13 ", "14 ", "15 "));
    EXPECT_EQ(RangeSubsets(3, 9, 3).size(), 35u);
    EXPECT_THAT(RangeSubsets(13, 15, 3), ElementsAre("13 14 15 "));
}

TEST(SubsetsTest, SubsetsExcludingListsTheRestInOrder) {
    const auto all = SubsetsExcluding(5, "");
    ASSERT_EQ(all.size(), 3003u);
    EXPECT_EQ(all.front(), "01 02 03 04 05 ");
    EXPECT_EQ(all.back(), "11 12 13 14 15 ");
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));  // "NN " text sorts like the numbers
    // Equal texts stand side by side in a sorted list, so finding no equal neighbours proves that
    // there are no duplicates.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());

    const auto rest = SubsetsExcluding(13, "03 07 ");
    EXPECT_THAT(rest, ElementsAre("01 02 04 05 06 08 09 10 11 12 13 14 15 "));
    EXPECT_EQ(SubsetsExcluding(1, "01 02 03 04 05 06 07 08 09 10 11 12 13 14 ").size(), 1u);
    // Thirteen numbers remain without 03 and 07, and C(13,2) = 78.
    EXPECT_EQ(SubsetsExcluding(2, "03 07 ").size(), 78u);
}

TEST(SubsetsTest, MasksFollowTheTextsOneForOne) {
    const auto texts = SubsetsExcluding(3, "02 ");
    // Bit n - 1 stands for number n, so 0b10 excludes 02 just as the text does above.
    const auto masks = SubsetMasksExcluding(3, 0b10);
    ASSERT_EQ(texts.size(), masks.size());
    ASSERT_EQ(texts.size(), 364u);
    // Each mask is written out as text in rising order and compared at the same index, so the
    // order of the two lists is checked along with their contents.
    for (std::size_t i = 0; i < masks.size(); ++i) {
        std::string text;
        for (int n = 1; n <= 15; ++n)
            if (masks[i] & (1u << (n - 1))) {
                if (n < 10) text += '0';
                text += std::to_string(n);
                text += ' ';
            }
        ASSERT_EQ(text, texts[i]) << i;
        EXPECT_EQ(std::popcount(masks[i]), 3);
        EXPECT_FALSE(masks[i] & 0b10);
    }
    EXPECT_EQ(RangeSubsetMasks(5, 11, 2).size(), RangeSubsets(5, 11, 2).size());
}

// Covers size 0, more numbers than the range or the remainder holds, ranges beyond 1 to 15 or
// running backwards, and a mask that excludes all fifteen numbers.
TEST(SubsetsTest, ImpossibleRequestsGiveEmptyLists) {
    EXPECT_TRUE(RangeSubsets(1, 7, 0).empty());
    EXPECT_TRUE(RangeSubsets(1, 7, 8).empty());
    EXPECT_TRUE(RangeSubsets(0, 7, 2).empty());
    EXPECT_TRUE(RangeSubsets(9, 16, 2).empty());
    EXPECT_TRUE(RangeSubsets(7, 1, 1).empty());
    EXPECT_TRUE(SubsetsExcluding(0, "").empty());
    EXPECT_TRUE(SubsetsExcluding(14, "03 07 ").empty());
    EXPECT_TRUE(SubsetMasksExcluding(1, 0x7FFF).empty());
}

}  // namespace
}  // namespace hd
