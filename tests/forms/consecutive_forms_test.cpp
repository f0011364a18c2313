/*
 * Checks the classifiers that turn a five-number combination into a class text, and the forms the
 * catalogue builds for those classes. Ten chosen draws pin the class texts directly. Then a
 * history holding each combination once goes through DetailFormFor and OccurrencesOfAll, so that
 * an item's occurrences can be compared with its combination count. Last, a two-draw history shows
 * what DetailRows reports after a draw that carries no item.
 */
#include "forms/consecutive_forms.h"

#include <gtest/gtest.h>

#include <map>

#include "form_test_support.h"
#include "forms/catalogue.h"
#include "stats/item_scan.h"
#include "tables/count_tables.h"

namespace hd {
namespace {

Combination C(int a, int b, int c, int d, int e) {
    return {a, b, c, d, e};
}

TEST(ConsecutiveFormsTest, ClassifiersOnTheTellingDraws) {
    struct Case {
        Combination draw;
        const char* consecutive;
        const char* emptyZone;
        const char* tens;
        const char* gap1;
        const char* gap2;
        const char* gap3;
    };
    // Take 1 2 4 5 7, with differences 1, 2, 1, 2. Two runs of two give 200; the two largest
    // differences, smaller first, give 02-02; no number reaches 10, so the tens are 00000. A gap
    // mark sets both ends of each matching difference between neighbours: 11110 for 1, 01111 for
    // 2. Numbers further apart in the draw do not count: 1 2 3 4 5 has no mark for 2.
    const std::vector<Case> cases = {
        {C(1, 2, 3, 4, 5), "001", "01-01", "00000", "11111", "00000", "00000"},
        {C(1, 2, 4, 5, 7), "200", "02-02", "00000", "11110", "01111", "00000"},
        {C(3, 6, 9, 12, 15), "000", "03-03", "00011", "00000", "00000", "11111"},
        {C(10, 11, 12, 13, 15), "001", "01-02", "11111", "11110", "00011", "00000"},
        {C(1, 3, 5, 10, 15), "000", "05-05", "00011", "00000", "11100", "00000"},
        {C(1, 2, 3, 5, 6), "110", "01-02", "00000", "11111", "00110", "00000"},
        {C(1, 2, 3, 4, 6), "001", "01-02", "00000", "11110", "00011", "00000"},
        {C(2, 3, 7, 8, 9), "110", "01-04", "00000", "11111", "00000", "00000"},
        {C(1, 2, 5, 8, 9), "200", "03-03", "00000", "11011", "00000", "01110"},
        {C(1, 3, 4, 5, 9), "010", "02-04", "00000", "01110", "11000", "00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.draw));
        EXPECT_EQ(ClassifyConsecutive(c.draw), c.consecutive);
        EXPECT_EQ(ClassifyEmptyZone(c.draw), c.emptyZone);
        EXPECT_EQ(TensPattern(c.draw), c.tens);
        EXPECT_EQ(GapMark(c.draw, 1), c.gap1);
        EXPECT_EQ(GapMark(c.draw, 2), c.gap2);
        EXPECT_EQ(GapMark(c.draw, 3), c.gap3);
    }
}

// Classifying all 3003 combinations must give every item exactly its combination count, and
// no combination a class outside the items (except the 隔N mark 00000).
TEST(ConsecutiveFormsTest, ItemsPartitionTheCombinationsAsTheirCountsSay) {
    History all;
    for (const auto& draw : test::EveryCombination()) all.draws.push_back(draw);
    const RunContext context{all};
    for (const char* name :
         {"连号状态", "空区形态", "首位分布", "隔1号出现", "隔2号出现", "隔3号出现", "隔4号出现"}) {
        SCOPED_TRACE(name);
        const auto form = DetailFormFor(context, name);
        ASSERT_TRUE(form);
        const auto occurrences = OccurrencesOfAll(*form, all.size());
        std::int64_t covered = 0;
        for (std::size_t item = 0; item < form->itemCount; ++item) {
            EXPECT_EQ(static_cast<std::int64_t>(occurrences[item].size()), form->comboCount(item))
                << form->itemText(item);
            covered += form->comboCount(item);
        }
        const bool gapForm = std::string(name).starts_with("隔");
        // The gap forms have no item 00000, so their sum stays below 3003: for 隔1号出现 the 462
        // combinations without adjacent numbers are left out, which makes 2541.
        if (!gapForm) {
            EXPECT_EQ(covered, 3003);
        }
    }
    // Two differences of 6 use 12 of the 14 steps from 1 to 15, leaving 1 for each of the other
    // two.
    EXPECT_EQ(DetailFormFor(context, "空区形态")->itemText(35), "06-06");
}

TEST(ConsecutiveFormsTest, DrawWithoutGapMarkAdvancesEveryItem) {
    // 03 06 09 12 15 has no neighbours 1 apart: every 隔1号出现 item omits it.
    const auto history = test::HistoryOf({{1, 2, 3, 4, 5}, {3, 6, 9, 12, 15}});
    const RunContext context{history};
    const auto form = DetailFormFor(context, "隔1号出现");
    ASSERT_TRUE(form);
    const auto rows = DetailRows(*form, context);
    ASSERT_EQ(rows.size(), 11u);
    for (const auto& row : rows) {
        // 11111 came in the first draw and has been omitted once since, hence ★1; the other ten
        // items were never seen, so their legend is the plain omission of 2 draws.
        EXPECT_EQ(row.legend, row.itemText == "11111" ? "★1" : "2") << row.itemText;
    }
}

}  // namespace
}  // namespace hd
