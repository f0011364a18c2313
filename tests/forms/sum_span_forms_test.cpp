/*
 * Checks four families of forms that turn a draw into one number: the remainder of a sum, a sum of
 * remainders, and the difference and the span of two positions. A name is read back into a
 * ValueForm, and the numbers from its ValueOf are tallied over all 3003 combinations against the
 * count tables. The run's forms and the detail forms must then carry the list position of that
 * number, so RunValues and DetailValues tie the two halves together. The remaining tests evaluate
 * rows from small histories, for ties, agreeing families and repeated legends.
 */
#include "forms/sum_span_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "form_test_support.h"
#include "stats/run.h"
#include "store/sample_history.h"
#include "tables/count_tables.h"

namespace hd {
namespace {

using test::DrawOf;
using test::EveryCombination;
using test::HistoryOf;

// There are 26 groups of two to five positions: 10 + 10 + 5 + 1. Divisors 10 to 50 give 41 × 26 =
// 1066 forms, divisors 3 to 15 give 13 × 26 = 338.
TEST(SumSpanForms, FormCountsAndNames) {
    const auto first = SumRemainderForms();
    const auto second = RemainderSumForms();
    ASSERT_EQ(first.size(), 1066u);
    ASSERT_EQ(second.size(), 338u);
    EXPECT_EQ(first[0].Name(), "和除10●●○○○");
    EXPECT_EQ(first.back().Name(), "和除50●●●●●");
    EXPECT_EQ(second[0].Name(), "除03和●●○○○");
    EXPECT_EQ(second.back().Name(), "除15和●●●●●");
    EXPECT_EQ(DifferenceForms()[0].Name(), "位差●●○○○");
    EXPECT_EQ(SpanForms()[7].Name(), "球值跨度○○●●○");
    for (const auto& forms : {first, second, DifferenceForms(), SpanForms()}) {
        for (const ValueForm& form : forms) {
            const auto back = ValueFormFromName(form.Name());
            ASSERT_TRUE(back.has_value()) << form.Name();
            EXPECT_EQ(back->Name(), form.Name());
        }
    }
    // The names break one rule each: divisors just outside 10 to 50 and 03 to 15, a difference
    // over three positions, a sum over one position, and no position marks.
    for (const char* wrong : {"和除9●●○○○", "和除51●●○○○", "除02和●●○○○", "除16和●●○○○",
                              "位差●●●○○", "和除10●○○○○", "球值跨度"})
        EXPECT_FALSE(ValueFormFromName(wrong).has_value()) << wrong;
}

TEST(SumSpanForms, ValuesOfSingleDraws) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 5> draw;
        int value;
    };
    // 除03和 reduces first and adds then: 2 and 5 give 2 + 2 = 4. 和除10 adds first: 3 + 9 = 12 leaves
    // 2. With 和除47 the sum 14 + 15 = 29 is below the divisor and stays as it is.
    const Case cases[] = {
        {"除15和●●●●●", {1, 2, 3, 4, 15}, 10},  // 15 leaves remainder 0
        {"除15和●●●●●", {10, 11, 12, 13, 14}, 60}, {"除03和●●○○○", {2, 5, 7, 9, 11}, 4},
        {"和除10●●○○○", {3, 9, 10, 11, 12}, 2},    {"和除47○○○●●", {1, 2, 3, 14, 15}, 29},
        {"位差●○○○●", {1, 5, 6, 7, 15}, 14},       {"球值跨度○●○●○", {1, 5, 6, 9, 15}, 4},
    };
    for (const Case& c : cases) {
        const auto form = ValueFormFromName(c.name);
        ASSERT_TRUE(form.has_value()) << c.name;
        EXPECT_EQ(form->ValueOf(DrawOf(c.draw)), c.value) << c.name;
    }
}

TEST(SumSpanForms, ValuesAgreeWithTheCountTablesOverAllCombinations) {
    std::vector<ValueForm> sample;
    for (const ValueForm& form : SumRemainderForms()) {
        // Keeps the divisors 10, 17, 24, 31, 38 and 45, so 156 of the 1066 forms are tallied; the
        // other families are tallied whole.
        if (form.divisor % 7 == 3) sample.push_back(form);
    }
    for (const auto& forms : {RemainderSumForms(), DifferenceForms(), SpanForms()})
        sample.insert(sample.end(), forms.begin(), forms.end());
    for (const ValueForm& form : sample) {
        std::map<int, std::int32_t> tally;
        for (const Draw& draw : EveryCombination()) ++tally[form.ValueOf(draw)];
        const std::vector<std::int32_t> counts = form.CountsByValue();
        // operator[] gives 0 for a value no draw had, so zero entries of the table are compared
        // too.
        for (std::size_t v = 0; v < counts.size(); ++v)
            ASSERT_EQ(tally[static_cast<int>(v)], counts[v]) << form.Name() << " value " << v;
    }
}

TEST(SumSpanForms, ItemLists) {
    const auto list = [](const char* name, bool detail) {
        const auto form = ValueFormFromName(name);
        const std::vector<int> values = detail ? form->DetailValues() : form->RunValues();
        return std::make_pair(values.front(), values.size());
    };
    // Pair 12 sums run from 3 (01 02) to 23 (11 12): below 50 they are their own remainders.
    EXPECT_EQ(list("和除50●●○○○", false), std::make_pair(3, std::size_t{21}));
    // The detail list holds all remainders from 0 to 49, even those above 23 that this pair cannot
    // reach.
    EXPECT_EQ(list("和除50●●○○○", true), std::make_pair(0, std::size_t{50}));
    // The difference list starts at 1 although positions 3 and 5 are at least 2 apart; the span
    // list for the same pair holds just the possible 2 to 12.
    EXPECT_EQ(list("位差○○●○●", false), std::make_pair(1, std::size_t{14}));
    EXPECT_EQ(list("球值跨度○○●○●", false), std::make_pair(2, std::size_t{11}));
    // The least sum is 1 + 2 + 3 + 4 + 0 = 10, the greatest 10 + 11 + 12 + 13 + 14 = 60: 51
    // values.
    EXPECT_EQ(list("除15和●●●●●", false), std::make_pair(10, std::size_t{51}));
    const History history = test::HistoryOf({{1, 2, 3, 4, 5}});
    const auto detail = ValueDetailForm(RunContext{history}, "和除10●●○○○");
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->itemCount, 10u);
    EXPECT_EQ(detail->itemText(0), "0");
    // The first two balls add to 10 in 195 combinations (1+9: 20, 2+8: 35, 3+7: 56, 4+6: 84) and
    // to 20 in 5 (8+12: 1, 9+11: 4).
    EXPECT_EQ(detail->comboCount(0), 200);
    // The span rows are the difference rows from distance j - i on.
    for (const ValueForm& form : SpanForms()) {
        const std::vector<std::int32_t> span =
            TableEntries(SpanTableText(form.group.back() - form.group.front()));
        const std::vector<std::int32_t> byValue = form.CountsByValue();
        const std::vector<int> values = form.RunValues();
        for (std::size_t e = 0; e < values.size(); ++e)
            EXPECT_EQ(byValue[static_cast<std::size_t>(values[e])], span[e]) << form.Name();
    }
}

TEST(SumSpanForms, DifferenceTiesKeepTheSmallerValue) {
    // Pair 12: value 2 (count 715) last 9 draws ago and value 3 (count 495) last 13 draws ago
    // both score 6435; the greater current omission of 3 must not win here.
    std::vector<std::array<std::uint8_t, 5>> draws(14, {1, 2, 5, 6, 7});
    // Draws are listed oldest first. Index 0 has 4 - 1 = 3 and index 4 has 3 - 1 = 2, with 13 and
    // 9 newer draws after them. The other twelve have difference 1, which is in the newest draw
    // and so scores 0.
    draws[0] = {1, 4, 5, 6, 7};
    draws[4] = {1, 3, 5, 6, 7};
    const History history = HistoryOf(draws);
    const RunContext context{history};
    for (const auto& family : {DifferenceRunForms(context), SpanRunForms(context)}) {
        const auto row = EvaluateForm(family.forms[0], context);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->itemText, "2") << row->formName;
        EXPECT_EQ(row->dueIndex, "6435");
        // Value 2 is absent from the four draws before index 4 and the nine after it.
        EXPECT_EQ(row->legend, "4★9");
    }
}

TEST(SumSpanForms, DifferenceAndSpanRowsAgreeButForTheName) {
    const History history = GenerateHistory(500, 21);
    RunContext context{history};
    context.window = 3;
    const auto differences = EvaluateFamilies({DifferenceRunForms(context)}, context).rows;
    const auto spans = EvaluateFamilies({SpanRunForms(context)}, context).rows;
    ASSERT_EQ(differences.size(), 10u);
    ASSERT_EQ(spans.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        StatisticsRow renamed = spans[i];
        // Only the name is evened out, so the equality still covers the remaining fields. Row i
        // must stand for the same pair in both families.
        renamed.formName = differences[i].formName;
        EXPECT_EQ(renamed, differences[i]);
    }
}

// The run's forms read their values from classes shared among forms: every draw must carry
// the item of its own value, for every combination, in the run and in the detail view.
TEST(SumSpanForms, FormsCarryTheItemOfTheDrawsValue) {
    const History history{EveryCombination()};
    const RunContext context{history};
    std::vector<ValueForm> shapes = SumRemainderForms();
    for (const auto& more : {RemainderSumForms(), DifferenceForms(), SpanForms()})
        shapes.insert(shapes.end(), more.begin(), more.end());
    // This family holds both kinds of sum, 1066 + 338 = 1404 forms, so shapes must be built in the
    // same order for index i to match.
    std::vector<Form> forms = SumRemainderRunForms(context).forms;
    for (auto&& family : {DifferenceRunForms(context), SpanRunForms(context)})
        forms.insert(forms.end(), family.forms.begin(), family.forms.end());
    ASSERT_EQ(forms.size(), shapes.size());
    auto check = [&](const ValueForm& shape, const Form& form, const std::vector<int>& values) {
        ASSERT_EQ(form.itemCount, values.size()) << form.name;
        std::vector<std::uint32_t> carried;
        for (std::size_t t = 0; t < history.size(); ++t) {
            // A carried item is a position in the value list, not the value: the run list of
            // 和除50●●○○○ starts at 3, so the sum 5 is item 2.
            const auto listed = std::find(values.begin(), values.end(), shape.ValueOf(history[t]));
            carried.clear();
            form.carrier.carriedItems(t, carried);
            if (listed == values.end()) {
                ASSERT_TRUE(carried.empty()) << form.name << " draw " << t;
            } else {
                ASSERT_EQ(
                    carried,
                    std::vector<std::uint32_t>{static_cast<std::uint32_t>(listed - values.begin())})
                    << form.name << " draw " << t;
                EXPECT_EQ(form.itemText(carried[0]), std::to_string(*listed));
            }
        }
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_EQ(forms[i].name, shapes[i].Name());
        check(shapes[i], forms[i], shapes[i].RunValues());
    }
    for (const char* name : {"和除10●●○○○", "和除23●○●●○", "除03和○●●●●", "除07和●●○○○",
                             "除15和●●●●●", "球值跨度○●○○●"}) {
        const auto detail = ValueDetailForm(context, name);
        ASSERT_TRUE(detail.has_value()) << name;
        const auto shape = ValueFormFromName(name);
        check(*shape, *detail, shape->DetailValues());
    }
}

TEST(SumSpanForms, SumRowsNeedASeenBestValueAndAFreshLegendWithinTheirPass) {
    // One draw: every form's best value is one never drawn, so no form has a row.
    const History one = HistoryOf({{1, 2, 3, 4, 5}});
    const RunContext first{one};
    EXPECT_TRUE(EvaluateFamilies({SumRemainderRunForms(first)}, first).rows.empty());

    // A short history repeats legends a lot: within a pass each legend appears once, while the
    // two passes may share one.
    const History history = GenerateHistory(40, 4);
    RunContext context{history};
    context.window = 5;
    const auto rows = EvaluateFamilies({SumRemainderRunForms(context)}, context).rows;
    std::set<std::string> firstPass;
    std::set<std::string> secondPass;
    bool shared = false;
    for (const StatisticsRow& row : rows) {
        const bool isFirst = row.formName.starts_with("和除");
        // insert reports false for a legend already in the set, which exposes a repeat within the
        // pass.
        EXPECT_TRUE((isFirst ? firstPass : secondPass).insert(row.legend).second) << row.formName;
        // Only first-pass legends read so far can match, so this relies on the 和除 rows coming
        // before the others.
        if (!isFirst) shared = shared || firstPass.contains(row.legend);
    }
    // Without rows from both passes the loop above would prove nothing.
    EXPECT_FALSE(firstPass.empty());
    EXPECT_FALSE(secondPass.empty());
    EXPECT_TRUE(shared) << "the passes must not suppress each other's rows";
}

}  // namespace
}  // namespace hd
