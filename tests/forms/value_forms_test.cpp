/*
 * Checks forms that put each draw into one class: patterns of parity, primality or remainder by
 * three at chosen positions, and splits of the 15 balls into three groups. ItemOf gives an item
 * index, which ItemText or Compositions turns into text, and tallies over all 3003 combinations
 * must match the count tables. The pattern shapes are then followed into the run and detail forms,
 * and both kinds into evaluated rows. Random splits depend on orderings passed in by the caller; a
 * missing ordering is allowed and has its own expected results.
 */
#include "forms/value_forms.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "stats/run.h"
#include "store/sample_history.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"

namespace hd {
namespace {

using test::DrawOf;
using test::EveryCombination;

TEST(PatternForms, RunOrderAndNames) {
    const std::vector<PatternForm> forms = PatternForms();
    // Parity uses groups of three, four and five positions (10 + 5 + 1), primality three and four
    // (10 + 5), remainders two and three (10 + 10), so the families begin at indexes 0, 16 and 31.
    ASSERT_EQ(forms.size(), 16u + 15u + 20u);
    EXPECT_EQ(forms[0].Name(), "奇偶分布●●●○○");
    EXPECT_EQ(forms[15].Name(), "奇偶分布●●●●●");
    EXPECT_EQ(forms[16].Name(), "质合分布●●●○○");
    EXPECT_EQ(forms[30].Name(), "质合分布○●●●●");
    EXPECT_EQ(forms[31].Name(), "除三分布●●○○○");
    EXPECT_EQ(forms[50].Name(), "除三分布○○●●●");
}

TEST(PatternForms, ItemTextsAndClassesOfSingleDraws) {
    struct Case {
        PatternFamily family;
        std::string group;
        std::array<std::uint8_t, 5> draw;
        std::string item;
    };
    // The group lists the positions that count; the others show ○ for parity and primes and * for
    // remainders. Group 24 of 2 4 8 11 14 looks at 4 and 11, whose remainders 1 and 2 give *1*2*.
    const Case cases[] = {
        {PatternFamily::Parity, "123", {1, 2, 3, 8, 10}, "奇偶奇○○"},
        {PatternFamily::Parity, "12345", {2, 4, 6, 8, 15}, "偶偶偶偶奇"},
        {PatternFamily::Prime, "134", {1, 4, 5, 9, 12}, "合○质合○"},  // 01 is not prime
        {PatternFamily::Prime, "123", {2, 11, 13, 14, 15}, "质质质○○"},
        {PatternFamily::Residue, "24", {2, 4, 8, 11, 14}, "*1*2*"},
        {PatternFamily::Residue, "135", {3, 4, 7, 9, 15}, "0*1*0"},
    };
    for (const Case& c : cases) {
        const PatternForm form{c.family, c.group};
        EXPECT_EQ(form.ItemText(form.ItemOf(DrawOf(c.draw))), c.item) << form.Name();
    }
}

TEST(PatternForms, ClassifierAgreesWithTheCountTablesOverAllCombinations) {
    for (const PatternForm& form : PatternForms()) {
        // ItemOf must stay within 0 to ItemCount() - 1, as it indexes this vector directly.
        // Comparing whole vectors checks the length of the table as well.
        std::vector<std::int32_t> tally(static_cast<std::size_t>(form.ItemCount()), 0);
        for (const Draw& draw : EveryCombination())
            ++tally[static_cast<std::size_t>(form.ItemOf(draw))];
        EXPECT_EQ(tally, form.Counts()) << form.Name();
    }
}

// The forms of a family share one class a draw: each must still carry the draw's own item.
TEST(PatternForms, RunFormsCarryTheItemOfEveryCombination) {
    const History history{EveryCombination()};
    const RunContext context{history};
    const auto shapes = PatternForms();
    const auto forms = PatternRunForms(context).forms;
    ASSERT_EQ(forms.size(), shapes.size());
    std::vector<std::uint32_t> carried;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto detail = PatternDetailForm(context, shapes[i].Name());
        ASSERT_TRUE(detail.has_value());
        // The run form and the detail form are separate objects for one shape, so both must pass
        // the same check.
        for (const Form* form : {&forms[i], &*detail}) {
            for (std::size_t t = 0; t < history.size(); ++t) {
                carried.clear();
                form->carrier.carriedItems(t, carried);
                const auto item = static_cast<std::uint32_t>(shapes[i].ItemOf(history[t]));
                ASSERT_EQ(carried, std::vector<std::uint32_t>{item}) << form->name << " " << t;
            }
        }
    }
}

TEST(PatternForms, NamesReadBack) {
    for (const PatternForm& form : PatternForms()) {
        const auto back = PatternFormFromName(form.Name());
        ASSERT_TRUE(back.has_value()) << form.Name();
        EXPECT_EQ(back->Name(), form.Name());
    }
    EXPECT_FALSE(PatternFormFromName("质合分布●●●●●").has_value());  // no such group for primes
    // Four positions are too many for the remainder family; the next name has no position marks.
    EXPECT_FALSE(PatternFormFromName("除三分布●●●●○").has_value());
    EXPECT_FALSE(PatternFormFromName("奇偶分布").has_value());
}

TEST(ThreeWaySplits, FixedStepsThenTheRandomOrderings) {
    RandomOrderings random;
    // The eight fixed steps come first, so ordering i belongs to splits[8 + i], here splits[10]
    // with the label 随机3组.
    random[2] = "15 14 13 12 11 10 09 08 07 06 05 04 03 02 01 ";
    const std::vector<ThreeWaySplit> splits = ThreeWaySplits(random);
    ASSERT_EQ(splits.size(), 18u);
    // The fixed steps share no factor with 15, so walking round the 15 balls by such a step meets
    // each ball exactly once.
    const char* labels[] = {"隔1组",  "隔2组",  "隔4组",   "隔7组",   "隔8组",  "隔11组",
                            "隔13组", "隔14组", "随机1组", "随机2组", "随机3组"};
    for (std::size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(splits[i].label, labels[i]);
    EXPECT_EQ(splits[17].label, "随机10组");
    EXPECT_EQ(splits[1].ItemText(), "01 03 05 07 09 -11 13 15 02 04 -06 08 10 12 14 ");
    // Step 11 from 01: 12, then 23 wraps to 08, 19 wraps to 04, then 15. A minus sign marks where
    // the second and third groups of five begin.
    EXPECT_EQ(splits[5].ItemText(), "01 12 08 04 15 -11 07 03 14 10 -06 02 13 09 05 ");
    EXPECT_EQ(splits[10].ItemText(), "15 14 13 12 11 -10 09 08 07 06 -05 04 03 02 01 ");
}

TEST(ThreeWaySplits, CompositionOfADraw) {
    const std::vector<ThreeWaySplit> splits = ThreeWaySplits({});
    const auto compositionOf = [](const ThreeWaySplit& split, std::array<std::uint8_t, 5> draw) {
        return Compositions()[static_cast<std::size_t>(split.ItemOf(DrawOf(draw).mask))];
    };
    EXPECT_EQ(compositionOf(splits[0], {1, 7, 8, 12, 15}), "122");
    EXPECT_EQ(compositionOf(splits[0], {1, 2, 3, 4, 5}), "500");
    // Step 2 gives the groups 1 3 5 7 9, 11 13 15 2 4 and 6 8 10 12 14, which hold 0, 2 and 3 of
    // these balls.
    EXPECT_EQ(compositionOf(splits[1], {2, 4, 6, 8, 10}), "023");
    // A missing ordering gives three empty groups: every draw is 005.
    EXPECT_EQ(splits[8].ItemText(), "--");
    EXPECT_EQ(compositionOf(splits[8], {1, 2, 3, 4, 5}), "005");
}

TEST(ThreeWaySplits, ClassifierAgreesWithTheCompositionCounts) {
    const auto& expected = ThreeWaySplitCounts();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCompositionCount));
    // Index i must mean the same composition in both lists, because the tallies below are matched
    // to the counts by index alone.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Compositions()[i], expected[i].item);
    for (const ThreeWaySplit& split : ThreeWaySplits({})) {
        if (split.first == 0) continue;  // the random ones are empty here
        std::vector<std::int32_t> tally(kCompositionCount, 0);
        for (const Draw& draw : EveryCombination())
            ++tally[static_cast<std::size_t>(split.ItemOf(draw.mask))];
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(tally[i], expected[i].count) << split.label << " " << expected[i].item;
    }
}

TEST(ThreeWaySplits, RowNamesLeadBackToTheirSplit) {
    RandomOrderings random;
    random[9] = "02 01 03 04 05 06 07 08 09 10 11 12 13 14 15 ";
    struct Case {
        const char* name;
        const char* label;
    };
    // 隔1组 stands beside 隔11组 and 随机1组 beside 随机10组, where a loose match of the digits would pick
    // the wrong split. 随机1组 also reads back although its ordering is empty.
    const Case cases[] = {{"三分隔1组122", "隔1组"},
                          {"三分隔11组014", "隔11组"},
                          {"三分随机1组005", "随机1组"},
                          {"三分随机10组500", "随机10组"}};
    for (const Case& c : cases) {
        const auto split = ThreeWaySplitFromName(c.name, random);
        ASSERT_TRUE(split.has_value()) << c.name;
        EXPECT_EQ(split->label, c.label);
    }
    // Step 3 is not offered: it would be back at 01 after five balls.
    EXPECT_FALSE(ThreeWaySplitFromName("三分隔3组005", random).has_value());
}

TEST(ValueFamilies, EveryPatternAndSplitFormWritesARow) {
    const History history = GenerateHistory(300, 17);
    RunContext context{history};
    context.randomOrderings[0] = "15 14 13 12 11 10 09 08 07 06 05 04 03 02 01 ";
    const auto patterns = EvaluateFamilies({PatternRunForms(context)}, context).rows;
    ASSERT_EQ(patterns.size(), 16u + 15u + 20u);
    EXPECT_EQ(patterns[0].formName, "奇偶分布●●●○○");
    // Characters are counted, not bytes: a Chinese character takes several bytes in UTF-8.
    EXPECT_EQ(CharCount(patterns[0].itemText), 5u);

    const auto splits = EvaluateFamilies({ThreeWaySplitRunForms(context)}, context).rows;
    ASSERT_EQ(splits.size(), 18u);
    EXPECT_TRUE(splits[0].formName.starts_with("三分隔1组"));
    EXPECT_EQ(splits[0].itemText, "01 02 03 04 05 -06 07 08 09 10 -11 12 13 14 15 ");
    EXPECT_TRUE(splits[8].formName.starts_with("三分随机1组"));
    // 随2 is missing: every draw is 005, the other compositions never occur, and the first of
    // the largest counts (122, 500 combinations) is the most due.
    EXPECT_EQ(splits[9].formName, "三分随机2组122");
    EXPECT_EQ(splits[9].itemText, "--");
    EXPECT_EQ(splits[9].legend, "300");
    // A composition never seen in 300 draws has omission 300, and 122 has C(5,1)·C(5,2)·C(5,2) =
    // 500 combinations, so the index is 150000.
    EXPECT_EQ(splits[9].dueIndex, std::to_string(300 * 500));
}

TEST(ValueFamilies, SplitDetailListsTheCompositionsInTheRowNames) {
    const History history = GenerateHistory(50, 2);
    const RunContext context{history};
    const auto form = ThreeWaySplitDetailForm(context, "三分隔2组014");
    ASSERT_TRUE(form.has_value());
    // The name ends in one composition, 014, yet the form lists all 21 ways to spread five balls
    // over three groups.
    ASSERT_EQ(form->itemCount, 21u);
    EXPECT_EQ(form->rowName(0), "三分隔2组005");
    EXPECT_EQ(form->rowName(20), "三分隔2组500");
    EXPECT_EQ(form->itemText(7), "01 03 05 07 09 -11 13 15 02 04 -06 08 10 12 14 ");
    // Item 8 is 122 in the order 005, 014, 023, 032, 041, 050, 104, 113, 122.
    EXPECT_EQ(form->comboCount(8), 500);
    EXPECT_FALSE(ThreeWaySplitDetailForm(context, "三分隔5组005").has_value());
    EXPECT_TRUE(PatternDetailForm(context, "除三分布○●○●○").has_value());
    // Two positions with three remainders each make 3 × 3 = 9 items.
    EXPECT_EQ(PatternDetailForm(context, "除三分布○●○●○")->itemCount, 9u);
}

}  // namespace
}  // namespace hd
