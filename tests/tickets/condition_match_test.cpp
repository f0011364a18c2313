// The condition test against rules written out here on their own, and against the statistics
// run: a row and the draws the run counted for it must agree.
#include "tickets/condition_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/detail_view.h"
#include "store/sample_history.h"

namespace hd {
namespace {

using Numbers = Combination;  // b1..b5 as b[0]..b[4]

bool In(int n, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), n) != set.end();
}
// Counts members of b, not entries of the set, so a number listed twice in the set still counts
// once. With five numbers in b the result is 0 to 5.
int CountIn(const Numbers& b, std::initializer_list<int> set) {
    return static_cast<int>(std::count_if(b.begin(), b.end(), [&](int n) { return In(n, set); }));
}
// The step from b[k] to b[k + 1], so k runs from 0 to 3. The rules below rely on b standing in
// ascending order, which keeps every gap at 1 or more.
int Gap(const Numbers& b, int k) {
    return b[static_cast<std::size_t>(k + 1)] - b[static_cast<std::size_t>(k)];
}
// Lengths of the runs of consecutive numbers.
std::multiset<int> Runs(const Numbers& b) {
    // A multiset, because two runs may have the same length and their order does not matter. 01 02
    // 03 05 06 has gaps 1, 1, 2, 1 and gives {2, 3}; a number standing alone is not recorded.
    std::multiset<int> runs;
    int length = 1;
    for (int k = 0; k < 4; ++k) {
        if (Gap(b, k) == 1) {
            ++length;
        } else {
            if (length > 1) runs.insert(length);
            length = 1;
        }
    }
    // A run that reaches b[4] meets no wider gap to close it inside the loop, so it is recorded
    // here.
    if (length > 1) runs.insert(length);
    return runs;
}
// The list ends at 13 because balls go no higher than 15.
bool IsPrime(int n) {
    return In(n, {2, 3, 5, 7, 11, 13});
}

// One slip row and the rule it stands for. The rule is plain arithmetic on the five numbers and
// never calls the code under test, so that agreement between the two means something.
struct Case {
    const char* form;
    const char* item;
    std::function<bool(const Numbers&)> expected;
};

// The latest draw that 出号再现 rows compare with.
constexpr const char* kReference = "03 05 08 11 14 ";
// Must name the same numbers as kReference: the expected rules use this list, while the tested
// code gets the text.
bool Drawn(int n) {
    return In(n, {3, 5, 8, 11, 14});
}

// Every rule here must accept at least one combination, since the test refuses an empty
// expectation.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The edge cases slips are known by.
        {"自定号球0-5", "01 02 03 ", [](const Numbers&) { return true; }},
        {"5码出0-0", "01 02 03 04 05 ",
         [](const Numbers& b) {
             return CountIn(b, {1, 2, 3, 4, 5}) == 0;
         }},
        {"出号再现2位", "●○○○●", [](const Numbers& b) { return Drawn(b[0]) && Drawn(b[4]); }},
        {"三码跳变", "11",
         [](const Numbers& b) {
             // The two steps of 1 may begin at b[0], b[1] or b[2]: 02 06 07 08 15 passes through
             // its middle three numbers.
             return (Gap(b, 0) == 1 && Gap(b, 1) == 1) || (Gap(b, 1) == 1 && Gap(b, 2) == 1) ||
                    (Gap(b, 2) == 1 && Gap(b, 3) == 1);
         }},
        {"没有这种形态", "随便什么", [](const Numbers&) { return true; }},
        {"除三分布○●○●○", "*1*0*", [](const Numbers& b) { return b[1] % 3 == 1 && b[3] % 3 == 0; }},
        // One row of every other shape.
        {"热冷3区5码出2-3", "02 05 09 11 14 ",
         [](const Numbers& b) {
             const int hits = CountIn(b, {2, 5, 9, 11, 14});
             return hits >= 2 && hits <= 3;
         }},
        {"四宫出码1-1", "01 02 06 07 ",
         [](const Numbers& b) {
             return CountIn(b, {1, 2, 6, 7}) == 1;
         }},
        {"10码出4-5", "01 02 03 04 05 06 07 08 09 10 ",
         [](const Numbers& b) {
             // The upper bound of 5 needs no test, because a combination has only five numbers.
             return CountIn(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) >= 4;
         }},
        {"胆2拖4", "03 07 -01 09 12 15 ",
         [](const Numbers& b) {
             // Both bankers must be in, and all five numbers must come from the six listed. That
             // leaves three of the four drags to choose, so C(4, 3) = 4 combinations pass.
             return CountIn(b, {3, 7}) == 2 && CountIn(b, {3, 7, 1, 9, 12, 15}) == 5;
         }},
        {"定位1码●○○○○", "01 03 ",
         [](const Numbers& b) {
             return In(b[0], {1, 3});
         }},
        {"定位2码○●○●○", "04 05 -09 10 ",
         [](const Numbers& b) {
             return In(b[1], {4, 5}) && In(b[3], {9, 10});
         }},
        {"出号再现1位", "○○●○○", [](const Numbers& b) { return Drawn(b[2]); }},
        {"连号状态", "110",
         [](const Numbers& b) {
             // The multiset makes the order of the runs irrelevant: 01 02 03 05 06 and 01 02 04 05
             // 06 both pass.
             return Runs(b) == std::multiset<int>{2, 3};
         }},
        {"空区形态", "03-05",
         [](const Numbers& b) {
             // Only the two widest gaps are compared, wherever they stand. 01 02 05 06 11 has gaps
             // 1, 3, 1, 5, sorted 1, 1, 3, 5, and passes.
             std::vector<int> gaps{Gap(b, 0), Gap(b, 1), Gap(b, 2), Gap(b, 3)};
             std::sort(gaps.begin(), gaps.end());
             return gaps[2] == 3 && gaps[3] == 5;
         }},
        {"首位分布", "00011", [](const Numbers& b) { return b[2] < 10 && b[3] >= 10; }},
        {"位差○●○○●", "9", [](const Numbers& b) { return b[4] - b[1] == 9; }},
        {"定位五分出球数", "2",
         [](const Numbers& b) {
             int hits = 0;
             // Position k scores when its number lies in the k-th group of three: 01-03 for b[0],
             // 04-06 for b[1], up to 13-15 for b[4]. 01 02 03 10 11 scores at b[0] and b[3] only,
             // which gives 2.
             for (int k = 0; k < 5; ++k) hits += (b[static_cast<std::size_t>(k)] - 1) / 3 == k;
             return hits == 2;
         }},
        {"隔2号出现", "01100",
         [](const Numbers& b) {
             // The item marks numbers, not gaps: the two 1s are b[1] and b[2], the ends of the one
             // gap of 2. Another gap of 2 would mark more numbers, so the other three are ruled
             // out.
             return Gap(b, 1) == 2 && Gap(b, 0) != 2 && Gap(b, 2) != 2 && Gap(b, 3) != 2;
         }},
        {"跳变分布", "1201",
         [](const Numbers& b) {
             // The digits are gaps modulo 3, so a 0 stands for a gap of 3, 6 or 9. 01 02 04 07 08
             // has gaps 1, 2, 3, 1 and reads 1201.
             return Gap(b, 0) % 3 == 1 && Gap(b, 1) % 3 == 2 && Gap(b, 2) % 3 == 0 &&
                    Gap(b, 3) % 3 == 1;
         }},
        {"四码跳变", "121",
         [](const Numbers& b) {
             // Here the gaps are compared as they are, not modulo 3, and the pattern may start at
             // b[0] or b[1].
             return (Gap(b, 0) == 1 && Gap(b, 1) == 2 && Gap(b, 2) == 1) ||
                    (Gap(b, 1) == 1 && Gap(b, 2) == 2 && Gap(b, 3) == 1);
         }},
        {"和除12●○●○○", "5", [](const Numbers& b) { return (b[0] + b[2]) % 12 == 5; }},
        {"除04和○●●●○", "6", [](const Numbers& b) { return b[1] % 4 + b[2] % 4 + b[3] % 4 == 6; }},
        {"三分隔2组212", "01 03 05 07 09 -02 04 06 08 10 -11 12 13 14 15 ",
         [](const Numbers& b) {
             // The three groups together cover 01 to 15, so 2 from the first and 1 from the second
             // leave exactly 2 for the third.
             return CountIn(b, {1, 3, 5, 7, 9}) == 2 && CountIn(b, {2, 4, 6, 8, 10}) == 1;
         }},
        {"奇偶分布●●○○●", "奇偶○○奇",
         [](const Numbers& b) { return b[0] % 2 == 1 && b[1] % 2 == 0 && b[4] % 2 == 1; }},
        // 01 counts as composite.
        {"质合分布●○○●○", "合○○质○",
         [](const Numbers& b) { return !IsPrime(b[0]) && IsPrime(b[3]); }},
        {"球值跨度●○○○●", "12", [](const Numbers& b) { return b[4] - b[0] == 12; }},
    };
    return cases;
}

TEST(ConditionMatch, EveryShapeKeepsExactlyTheCombinationsItsRuleNames) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.form) + " " + c.item);
        // Filled in the order of AllCandidates and compared as a whole vector, so Satisfying must
        // return the same indices in the same order. The binary search further down also needs
        // them ascending.
        std::vector<std::uint16_t> expected;
        for (const Candidate& candidate : AllCandidates()) {
            if (c.expected(candidate.numbers)) expected.push_back(candidate.index);
        }
        const Condition condition(c.form, c.item, NumbersMentioned(kReference));
        EXPECT_EQ(condition.Satisfying(), expected);
        // Two empty lists would agree without proving anything.
        EXPECT_FALSE(expected.empty());
        // The text form of the test says the same for every combination.
        for (const Candidate& candidate : AllCandidates()) {
            const bool wanted =
                std::binary_search(expected.begin(), expected.end(), candidate.index);
            // The text form is tried only on indices divisible by 97, a sample spread over the
            // whole range.
            if (candidate.index % 97 == 0) {
                EXPECT_EQ(MatchCondition(ComboLineOf(candidate.index), c.form, c.item, kReference),
                          wanted);
            }
        }
    }
    // None of 01 to 05 may appear, so all five come from the other ten: C(10, 5) = 252. The
    // reference is 0 because this form does not look at one.
    EXPECT_EQ(Condition("5码出0-0", "01 02 03 04 05 ", 0).Satisfying().size(), 252u);
}

// The shape is read from the form name alone, without the item. Many of the names hold the key
// words of more than one shape, or miss one by a single character, so changing the order or the
// lengths tested in ShapeOf shows up here.
TEST(ConditionMatch, TheFirstShapeThatFitsDecides) {
    using S = ConditionShape;
    const std::vector<std::pair<const char*, S>> cases = {
        {"四宫出码2-2", S::HitCount},      // 出码
        {"隔3分组5码出2-3", S::HitCount},  // 码出 before 分组's other words
        {"自定号球1-3", S::HitCount},      // 自定
        {"胆2拖4", S::BankerDrag},
        {"定位3码●○○○●", S::PositionalSet},  // nine characters
        {"定位五分出球数", S::ZoneHits},     // 定位, but seven characters
        {"出号再现2位", S::Repeat},
        {"出号再现", S::Any},           // six characters only
        {"除三分布●○●○○", S::Residue},  // 除 without 和 as its fourth character
        {"除03和●●○○○", S::RemainderSum},
        {"和除10●●○○○", S::SumRemainder},
        {"隔4号出现", S::GapMark},
        {"三分随机3组212", S::ThreeWaySplit},
        {"连号状态 ", S::Any},  // equality, not a prefix
        {"", S::Any},
    };
    for (const auto& [name, shape] : cases) {
        EXPECT_EQ(ShapeOf(name), shape) << name;
    }
}

TEST(ConditionMatch, OnlyCombinationLinesAreCandidates) {
    // These three lines name the same combination: the trailing space may be missing and the
    // numbers may come in any order.
    EXPECT_TRUE(MatchCondition("01 02 03 04 05 ", "5码出5-5", "01 02 03 04 05 ", ""));
    EXPECT_TRUE(MatchCondition("01 02 03 04 05", "5码出5-5", "01 02 03 04 05 ", ""));
    EXPECT_TRUE(MatchCondition("05 04 03 02 01 ", "5码出5-5", "01 02 03 04 05 ", ""));
    // In turn: a number twice, one above 15, no leading zeros, only four numbers, wrong
    // separators, and 00.
    for (const char* bad : {"01 01 02 03 04 ", "01 02 03 04 16 ", "1 2 3 4 5", "01 02 03 04 ",
                            "01-02-03-04-05 ", "00 01 02 03 04 "}) {
        // This form accepts every combination, so a refusal can only come from the line itself.
        EXPECT_FALSE(MatchCondition(bad, "没有这种形态", "", "")) << bad;
        EXPECT_FALSE(CandidateOf(bad)) << bad;
    }
    // 出号再现 without a reference draw: nothing repeats.
    EXPECT_TRUE(Condition("出号再现1位", "●○○○○", 0).Satisfying().empty());
}

// ---- agreement with the statistics run ------------------------------------------------------

struct RunFixture {
    History history;
    RunResult result;
};

// Built on first use and shared by both run tests, so the statistics are computed once. The fixed
// seeds make history and orderings the same on each execution.
const RunFixture& SharedRun() {
    static const RunFixture fixture = [] {
        RunFixture f;
        f.history = GenerateHistory(240, 23);
        RunContext context{f.history};
        context.window = 2;
        std::mt19937_64 rng(7);
        context.randomOrderings = MakeRandomOrderings(rng);
        f.result = RunStatistics(context);
        return f;
    }();
    return fixture;
}

// Every row's slip holds as many combinations as the row says it needs, and the latest draw
// passes the row exactly when the run counted it (current omission 0). 热冷 zones move with
// every draw: their rows name the zone for the next draw, not the one the latest was drawn in.
TEST(ConditionMatchRun, EveryRowOfARunAgreesWithTheRun) {
    const RunFixture& run = SharedRun();
    ASSERT_TRUE(run.result.warnings.empty());
    // Guards against a run that yields few rows, where the loop below would pass while checking
    // little.
    ASSERT_GT(run.result.rows.size(), 1000u);
    const History& history = run.history;
    const std::string latest = history.newest().ComboLine();
    const std::string before = history[history.size() - 2].ComboLine();
    std::size_t carried = 0;
    for (const StatisticsRow& row : run.result.rows) {
        SCOPED_TRACE(row.formName + " → " + row.itemText);
        // The slip is meant for the draw after the newest, so the newest draw is the reference.
        // The match further down tests the newest draw itself and therefore takes the one before
        // it.
        const Condition condition(row.formName, row.itemText, history.newest().mask);
        EXPECT_NE(condition.shape(), ConditionShape::Any);
        EXPECT_EQ(std::to_string(condition.Satisfying().size()), row.comboCount);
        // The combination count of these rows has been checked by now; only the comparison with
        // the latest draw is left out.
        if (row.formName.starts_with("热冷")) continue;
        const bool counted = row.currentOmission == "0";
        carried += counted;
        EXPECT_EQ(MatchCondition(latest, row.formName, row.itemText, before), counted);
    }
    // Without at least one carried row, a match that always said no could slip through.
    EXPECT_GT(carried, 0u);
}

// The same over every draw of the history, with the draw before each as the reference: the
// test and the run's carriers agree on the draws that carry a row's item as on those that do
// not.
TEST(ConditionMatchRun, EveryDrawAgreesWithTheRunsCarriers) {
    const RunFixture& run = SharedRun();
    RunContext context{run.history};
    // The same seed as in SharedRun, so the orderings come out equal and rows of forms built on
    // them can be found again by their item text.
    std::mt19937_64 rng(7);
    context.randomOrderings = MakeRandomOrderings(rng);
    std::size_t checkedRows = 0;
    std::size_t rowsCarried = 0;
    for (const StatisticsRow& row : run.result.rows) {
        if (row.formName.starts_with("热冷")) continue;
        SCOPED_TRACE(row.formName + " → " + row.itemText);
        const auto form = DetailFormFor(context, row.formName);
        ASSERT_TRUE(form);
        std::size_t item = 0;
        // A form may name each of its rows separately; otherwise all its items share the form's
        // own name.
        const auto nameOf = [&](std::size_t i) {
            return form->rowName ? form->rowName(i) : form->name;
        };
        // Finds the row's item by text and name together, as the carrier is asked by index. Ending
        // at itemCount means no item fits, which the assertion below reports.
        while (item < form->itemCount &&
               (form->itemText(item) != row.itemText || nameOf(item) != row.formName)) {
            ++item;
        }
        ASSERT_LT(item, form->itemCount);
        // Serves for every draw, since only the Repeat shape depends on the reference; for that
        // one the loop builds a new condition from draw t - 1.
        const Condition fixed(row.formName, row.itemText, 0);
        std::size_t hits = 0;
        // Starts at 1 because the oldest draw has none before it to compare with.
        for (std::size_t t = 1; t < run.history.size(); ++t) {
            const auto candidate = CandidateOf(run.history[t].ComboLine());
            const bool passes =
                fixed.shape() == ConditionShape::Repeat
                    ? Condition(row.formName, row.itemText, run.history[t - 1].mask)(*candidate)
                    : fixed(*candidate);
            const bool carries = form->carrier.carries(item, t);
            hits += carries;
            // An assertion, not an expectation: the test stops at the first disagreement and names
            // its draw.
            ASSERT_EQ(passes, carries) << "draw " << run.history[t].PeriodText();
        }
        rowsCarried += hits > 0;
        ++checkedRows;
    }
    EXPECT_GT(checkedRows, 1000u);
    // More than half of the rows must have been carried at least once, so that the agreement does
    // not rest mainly on both sides saying no.
    EXPECT_GT(rowsCarried, checkedRows / 2);
}

}  // namespace
}  // namespace hd
