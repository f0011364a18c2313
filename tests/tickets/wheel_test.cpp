// Wheels: the guarantee checker, the lower bound, and the search's covers for a table of goals,
// each proven by the checker, never above the greedy cover and the same for the same seed.
#include "tickets/wheel.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "tables/number_text.h"
#include "tickets/condition_match.h"

namespace hd {
namespace {

// Settles what a goal promises and then holds the search to it. A goal is a set of picked numbers,
// a hit size and a keep size: whichever hit numbers of the picked ones are chosen, some line must
// share at least keep numbers with them. Small cases worked by hand pin down the checker and the
// lower bound, and the search tests judge BuildWheel by both. A budget is a step limit and a seed,
// so runs are bounded in steps, not in time. Numbers turns slip-style text into the bit masks used
// throughout.
NumberMask Numbers(std::string_view fields) {
    return MaskOf(fields);
}

// A small search: the tests must not spend long on it.
constexpr WheelBudget kSmallBudget{2'000'000, 7};

TEST(WheelCheck, FindsTheFirstSetNoLineKeeps) {
    struct Case {
        const char* what;
        WheelGoal goal;
        std::vector<NumberMask> lines;
        std::optional<NumberMask> unkept;
    };
    const NumberMask six = Numbers("01 02 03 04 05 06 ");
    const std::vector<Case> cases = {
        {"three lines keep every pair of six",
         {six, 2, 2},
         {Numbers("01 02 03 04 05 "), Numbers("01 02 03 04 06 "), Numbers("01 02 03 05 06 ")},
         std::nullopt},
        {"one line misses the pairs with 06",
         {six, 2, 2},
         {Numbers("01 02 03 04 05 ")},
         Numbers("01 06 ")},
        {"two lines miss 04 with 05 and 06",
         {six, 3, 3},
         {Numbers("01 02 03 04 05 "), Numbers("01 02 03 04 06 ")},
         Numbers("01 05 06 ")},
        {"中3保2 of seven: a line of 01..05 misses 06 07 with anything",
         {Numbers("01 02 03 04 05 06 07 "), 3, 2},
         {Numbers("01 02 03 04 05 ")},
         Numbers("01 06 07 ")},
        {"中5保4 of six: any line keeps", {six, 5, 4}, {Numbers("02 03 04 05 06 ")}, std::nullopt},
        {"no lines at all", {Numbers("03 05 07 09 11 13 15 "), 4, 2}, {}, Numbers("03 05 07 09 ")},
        {"lines outside the picked numbers keep nothing",
         {six, 2, 2},
         {Numbers("01 02 03 04 05 "), Numbers("01 02 03 04 06 "), Numbers("07 08 09 10 11 ")},
         Numbers("05 06 ")},
    };
    for (const auto& c : cases) {
        const auto unkept = FirstUnkeptSet(c.goal, c.lines);
        EXPECT_EQ(unkept.has_value(), c.unkept.has_value()) << c.what;
        if (unkept && c.unkept) {
            EXPECT_EQ(MaskText(*unkept), MaskText(*c.unkept)) << c.what;
        }
    }
}

TEST(WheelLowerBound, SchoenheimForEqualHitAndKeepAndACountOtherwise) {
    struct Case {
        int v, m, t;
        std::int64_t bound;
        const char* why;
    };
    // Where hit and keep differ, the bound divides the number of sets by what one line can keep.
    // For 15, 5, 2 a line keeps 10*120 + 10*45 + 5*10 + 1 = 1701 of 3003 sets, so at least two
    // lines are needed; for 10, 4, 3 it is 210 / 55, rounded up to 4.
    const Case cases[] = {
        {6, 2, 2, 3, "ceil(6/5 * ceil(5/4))"},
        {7, 2, 2, 3, "ceil(7/5 * ceil(6/4))"},
        {15, 2, 2, 12, "ceil(15/5 * ceil(14/4))"},
        {10, 3, 3, 14, "ceil(10/5 * ceil(9/4 * ceil(8/3)))"},
        {15, 3, 3, 54, "ceil(15/5 * ceil(14/4 * ceil(13/3)))"},
        {10, 4, 4, 50, "ceil(10/5 * ceil(9/4 * ceil(8/3 * ceil(7/2))))"},
        {11, 4, 4, 66, "the size of a Steiner system S(4,5,11)"},
        {15, 4, 4, 273, "ceil(15/5 * ceil(14/4 * ceil(13/3 * ceil(12/2))))"},
        {6, 5, 4, 1, "any five of six share four numbers with any line"},
        {15, 5, 2, 2, "3003 sets, at most 1701 kept by one line"},
        {10, 4, 3, 4, "210 sets, at most 50 + 5 kept by one line"},
    };
    for (const auto& c : cases) {
        const WheelGoal goal{static_cast<NumberMask>((1u << c.v) - 1), c.m, c.t};
        EXPECT_EQ(WheelLowerBound(goal), c.bound)
            << c.v << " 中" << c.m << "保" << c.t << ": " << c.why;
    }
}

TEST(WheelSearch, ProvesTheGuaranteeAndStaysBetweenBoundAndGreedy) {
    const std::vector<WheelGoal> goals = {
        {Numbers("01 02 03 04 05 06 "), 2, 2},
        {Numbers("02 04 06 08 10 12 14 "), 3, 3},
        {Numbers("01 03 04 07 09 10 12 15 "), 4, 4},
        {Numbers("01 02 03 04 05 06 07 08 09 10 "), 3, 3},
        {Numbers("01 02 03 04 05 06 07 08 09 10 11 12 "), 2, 2},
        {Numbers("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 "), 4, 4},
        {Numbers("01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 "), 5, 2},
        {Numbers("03 04 05 06 07 08 09 10 11 "), 5, 3},
        {Numbers("01 02 03 04 05 06 07 08 09 10 "), 4, 3},
    };
    for (const auto& goal : goals) {
        const std::string what = MaskText(goal.numbers) + "中" + std::to_string(goal.hit) + "保" +
                                 std::to_string(goal.keep);
        const Wheel wheel = BuildWheel(goal, kSmallBudget);
        EXPECT_FALSE(FirstUnkeptSet(goal, wheel.lines)) << what;
        EXPECT_LE(wheel.lines.size(), wheel.greedyLines) << what;
        EXPECT_GE(static_cast<std::int64_t>(wheel.lines.size()), wheel.lowerBound) << what;
        EXPECT_EQ(wheel.lowerBound, WheelLowerBound(goal)) << what;
        // Different lines of five picked numbers, in the order a slip lists them.
        std::set<std::uint16_t> indices;
        // Starts at -1 so that index 0 passes the first comparison.
        std::int64_t previous = -1;
        for (const NumberMask line : wheel.lines) {
            const auto index = IndexOfCombination(line);
            ASSERT_TRUE(index) << what;
            EXPECT_EQ(line & ~goal.numbers, 0) << what;
            // Strictly greater, so this one check rules out both a wrong order and a repeated
            // line.
            EXPECT_GT(*index, previous) << what;
            previous = *index;
        }
    }
}

TEST(WheelSearch, ShrinksTheGreedyCoverWithinItsBudget) {
    // The greedy cover of 中3保3 over ten numbers has 19 lines; the bound is 14.
    const WheelGoal goal{Numbers("01 02 03 04 05 06 07 08 09 10 "), 3, 3};
    // A budget of no steps leaves the greedy cover as it is, which gives the count to beat.
    const Wheel greedyOnly = BuildWheel(goal, {0, 1});
    const Wheel searched = BuildWheel(goal, {20'000'000, 1});
    EXPECT_EQ(greedyOnly.stepsUsed, 0u);
    EXPECT_LT(searched.lines.size(), greedyOnly.lines.size());
    EXPECT_LE(searched.stepsUsed, 20'000'000u + 100'000u);  // stops at the step after the budget
    EXPECT_FALSE(FirstUnkeptSet(goal, searched.lines));

    // It stops at the bound without spending the budget: 中2保2 of seven needs three lines.
    const Wheel atBound = BuildWheel({Numbers("01 02 03 04 05 06 07 "), 2, 2}, {1'000'000'000, 1});
    // The bound for seven numbers is ceil(7/5 * 2) = 3, so a cover of three lines cannot be
    // improved.
    EXPECT_EQ(atBound.lines.size(), 3u);
    EXPECT_LT(atBound.stepsUsed, 1'000'000u);
}

TEST(WheelSearch, TheSameSeedAndBudgetGiveTheSameLines) {
    // Far from its bound, so the search spends its whole budget.
    const WheelGoal goal{Numbers("01 02 04 05 06 07 08 10 11 12 13 14 15 "), 4, 4};
    const Wheel first = BuildWheel(goal, kSmallBudget);
    const Wheel again = BuildWheel(goal, kSmallBudget);
    // Shows that the run lasted its whole budget, so the comparison below covers a full search and
    // not an early stop.
    EXPECT_GE(first.stepsUsed, kSmallBudget.steps);
    EXPECT_EQ(first.lines, again.lines);
    EXPECT_EQ(first.stepsUsed, again.stepsUsed);
    // Another seed may lead to other lines, but the guarantee has to hold all the same.
    EXPECT_FALSE(FirstUnkeptSet(goal, BuildWheel(goal, {2'000'000, 8}).lines));
}

TEST(WheelSearch, ProgressReportsTheBudgetAndAnExceptionStopsTheSearch) {
    const WheelGoal goal{Numbers("01 02 03 04 05 06 07 08 09 10 11 12 13 "), 4, 4};
    std::size_t reports = 0;
    std::size_t lastTotal = 0;
    BuildWheel(goal, {5'000'000, 1}, [&](std::size_t done, std::size_t total) {
        // The search may step slightly past its budget, yet the reported count must stay within
        // the total.
        EXPECT_LE(done, total);
        lastTotal = total;
        ++reports;
    });
    EXPECT_GE(reports, 2u);
    EXPECT_EQ(lastTotal, 5'000'000u);

    struct Stop {};
    std::size_t afterStop = 0;
    EXPECT_THROW(BuildWheel(goal, {5'000'000, 1},
                            [&](std::size_t done, std::size_t) {
                                // Throws only once steps have been counted, so the exception
                                // interrupts a search under way and not a first report of 0.
                                if (done > 0) {
                                    ++afterStop;
                                    throw Stop{};
                                }
                            }),
                 Stop);
    // Exactly one: the callback is not called again after it has thrown.
    EXPECT_EQ(afterStop, 1u);
}

TEST(WheelSearch, RefusesGoalsNoWheelServes) {
    const NumberMask ten = Numbers("01 02 03 04 05 06 07 08 09 10 ");
    // Each goal breaks one rule: five picked numbers already fit on one line, keep 4 exceeds hit
    // 3, hit 6 exceeds the five numbers of a draw, and keep 1 is too small. Six picked numbers and
    // keep 2 are accepted in the tests above.
    for (const WheelGoal goal : {WheelGoal{Numbers("01 02 03 04 05 "), 2, 2}, WheelGoal{ten, 3, 4},
                                 WheelGoal{ten, 6, 2}, WheelGoal{ten, 2, 1}}) {
        EXPECT_THROW(BuildWheel(goal, kSmallBudget), std::invalid_argument)
            << MaskText(goal.numbers);
    }
}

}  // namespace
}  // namespace hd
