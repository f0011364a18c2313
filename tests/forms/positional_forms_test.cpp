/*
 * Checks the forms that judge a draw by what stands at each of its five ascending positions:
 * numbers repeated from the draw before, numbers lying in their own position's zone, and chosen
 * sets of one to three numbers at marked positions. Forms are fetched by name through the
 * catalogue, then their item texts, carrier and combination counts are compared with worked
 * values. The last test ties carrier and counts together over all combinations.
 */
#include "forms/positional_forms.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "forms/catalogue.h"
#include "stats/item_scan.h"

namespace hd {
namespace {

std::vector<std::int64_t> CountsOf(const Form& form) {
    std::vector<std::int64_t> counts;
    for (std::size_t i = 0; i < form.itemCount; ++i) counts.push_back(form.comboCount(i));
    return counts;
}

TEST(PositionalFormsTest, RepeatCountsFollowTheNewestDraw) {
    const auto history = test::HistoryOf({{2, 3, 4, 6, 9}, {1, 5, 8, 11, 14}});
    const RunContext context{history};
    // HistoryOf lists the oldest draw first, so the counts rest on 1 5 8 11 14. A repeat may come
    // from any position of that draw: the first number is 1, 5, 8 or 11 in 1001 + 210 + 35 + 1 =
    // 1247 combinations, and 14 cannot come first.
    EXPECT_EQ(CountsOf(*DetailFormFor(context, "出号再现1位")),
              (std::vector<std::int64_t>{1247, 765, 981, 1051, 961}));
    // For positions 1 and 2 the second number fixes the count: 5 leaves C(10,3) = 120, 8 leaves 35
    // for each of two partners, 11 leaves 4 for each of three, in total 202.
    EXPECT_EQ(CountsOf(*DetailFormFor(context, "出号再现2位")),
              (std::vector<std::int64_t>{202, 399, 435, 401, 150, 279, 243, 222, 327, 202}));
}

TEST(PositionalFormsTest, RepeatedPositionsOfADraw) {
    // 02 03 07 12 14 after 01 03 07 09 14: positions 2, 3 and 5 repeat.
    const auto history = test::HistoryOf({{1, 3, 7, 9, 14}, {2, 3, 7, 12, 14}});
    const RunContext context{history};
    auto carried = [&](const char* name) {
        const auto form = DetailFormFor(context, name);
        std::vector<std::string> items;
        for (std::size_t i = 0; i < form->itemCount; ++i)
            if (form->carrier.carries(i, 1)) items.push_back(form->itemText(i));
        // The first draw has no draw before it.
        for (std::size_t i = 0; i < form->itemCount; ++i)
            EXPECT_EQ(OccurrencesOf(*form, i, 1).size(), 0u);
        return items;
    };
    EXPECT_EQ(carried("出号再现1位"), (std::vector<std::string>{"○●○○○", "○○●○○", "○○○○●"}));
    EXPECT_EQ(carried("出号再现2位"), (std::vector<std::string>{"○●●○○", "○●○○●", "○○●○●"}));
}

TEST(PositionalFormsTest, ZoneHits) {
    struct Case {
        Combination draw;
        int hits;
    };
    // A position hits when its number lies in its own group of three: 01-03 for the first, 13-15
    // for the fifth. In 1 2 3 4 13 only positions 1 and 5 do, although 4 lies in the second group.
    for (const auto& [draw, hits] : std::vector<Case>{{{1, 2, 3, 4, 13}, 2},
                                                      {{1, 4, 7, 10, 13}, 5},
                                                      {{3, 6, 9, 12, 15}, 5},
                                                      {{1, 2, 3, 4, 5}, 1},
                                                      {{11, 12, 13, 14, 15}, 1}}) {
        EXPECT_EQ(ZoneHitsOf(draw), hits) << testing::PrintToString(draw);
    }
}

TEST(PositionalFormsTest, SetFormsNamesAndItems) {
    const auto oneMark = PositionalSetForms(1);
    const auto twoMarks = PositionalSetForms(2);
    // Three set sizes times five single positions give 15 forms, and times ten position pairs give
    // 30. The set size varies slowest, so the first ten two-mark forms are all 定位1码.
    ASSERT_EQ(oneMark.size(), 15u);
    ASSERT_EQ(twoMarks.size(), 30u);
    EXPECT_EQ(oneMark.front().Name(), "定位1码●○○○○");
    EXPECT_EQ(oneMark.back().Name(), "定位3码○○○○●");
    EXPECT_EQ(twoMarks[1].Name(), "定位1码●○●○○");

    const History none;
    const RunContext context{none};
    // Each position draws on seven numbers, 01..07 for the first and two higher for each next one
    // (05..11 for the third). The sets must also leave room for the positions between them.
    // Positions 1 and 2 with single numbers have 49 pairs, 15 of which do not ascend, leaving 34;
    // positions 1 and 3 must differ by at least 2, leaving 39.
    const std::vector<std::size_t> expected = {34,  39,  43,  46,  34,  39,  43,  34,  39,  34,
                                               126, 196, 272, 345, 126, 196, 272, 126, 196, 126,
                                               84,  210, 420, 700, 84,  210, 420, 84,  210, 84};
    for (std::size_t i = 0; i < twoMarks.size(); ++i) {
        EXPECT_EQ(DetailFormFor(context, twoMarks[i].Name())->itemCount, expected[i])
            << twoMarks[i].Name();
    }
}

TEST(PositionalFormsTest, NamesReadBack) {
    struct Case {
        const char* name;
        int k;
        std::vector<int> positions;
    };
    for (const auto& c : std::vector<Case>{
             {"定位1码○○●○○", 1, {3}}, {"定位3码●○○○●", 3, {1, 5}}, {"定位2码○●●●○", 2, {2, 4}}}) {
        const auto form = PositionalSetFormFromName(c.name);
        // Stops before the empty result would be dereferenced below.
        ASSERT_TRUE(form) << c.name;
        EXPECT_EQ(form->k, c.k);
        EXPECT_EQ(form->positions, c.positions);
    }
    // A name needs at least one mark and a set size of 1 to 3 written as a digit.
    for (const char* bad : {"定位1码○○○○○", "定位4码●○○○○", "定位", "定位x码●○○○○"}) {
        EXPECT_FALSE(PositionalSetFormFromName(bad)) << bad;
    }
}

TEST(PositionalFormsTest, SetItemsCarryByTheNumberAtTheirPositions) {
    // b3 = 12 is outside 05..11: no item of 定位1码○○●○○.
    const auto history = test::HistoryOf({{1, 2, 12, 13, 14}, {1, 3, 5, 7, 9}});
    const RunContext context{history};
    const auto one = DetailFormFor(context, "定位1码○○●○○");
    for (std::size_t i = 0; i < one->itemCount; ++i) {
        EXPECT_EQ(one->carrier.carries(i, 0), false) << one->itemText(i);
        // Item texts keep a blank after every number, so the comparison needs "05 " with its
        // blank.
        EXPECT_EQ(one->carrier.carries(i, 1), one->itemText(i) == "05 ") << one->itemText(i);
    }
    // (01, 03) is kept at positions 1 and 2; (03, 03) and (04, 03) are not items.
    const auto two = DetailFormFor(context, "定位1码●●○○○");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < two->itemCount; ++i) texts.push_back(two->itemText(i));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "01 -03 "), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "03 -03 "), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "04 -03 "), texts.end());
    const auto kept = std::find(texts.begin(), texts.end(), "01 -03 ") - texts.begin();
    EXPECT_TRUE(two->carrier.carries(static_cast<std::size_t>(kept), 1));
}

// Over all 3003 combinations, every positional item occurs exactly comboCount times.
TEST(PositionalFormsTest, CountsAgreeWithTheCombinations) {
    History all;
    for (const auto& draw : test::EveryCombination()) all.draws.push_back(draw);
    const RunContext context{all};
    // The 出号再现 forms do not belong in this list: their counts follow the newest draw, while their
    // carrier compares each draw with the one before it, so the two totals need not agree.
    std::vector<std::string> names = {"定位五分出球数"};
    for (const auto& form : PositionalSetForms(1)) names.push_back(form.Name());
    for (const auto& form : PositionalSetForms(2)) names.push_back(form.Name());
    for (const auto& name : names) {
        const auto form = DetailFormFor(context, name);
        ASSERT_TRUE(form) << name;
        const auto occurrences = OccurrencesOfAll(*form, all.size());
        for (std::size_t item = 0; item < form->itemCount; ++item) {
            ASSERT_EQ(static_cast<std::int64_t>(occurrences[item].size()), form->comboCount(item))
                << name << " " << form->itemText(item);
        }
    }
}

}  // namespace
}  // namespace hd
