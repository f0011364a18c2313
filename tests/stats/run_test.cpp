/*
 * Checks a statistics run at its several levels: picking the best item of a form, leaving out rows
 * by rule, numbering the rest, and reporting failures and progress. RunSteps calls steps that each
 * build a family of forms, EvaluateFamilies takes families already built, and EvaluateForm gives
 * the row of one form, if it has one. Rows keep the order of families and forms whatever the
 * threads do. A failing form or step costs only its own rows and leaves a warning, while an
 * exception from the progress callback ends the run.
 */
#include "stats/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "stats/parallel.h"
#include "stats_test_support.h"
#include "test_support/refusal_print.h"

namespace hd {
namespace {

using test::HandForm;
using test::HandItem;

// Steps of hand-made forms, for the run over steps.
FamilyForms StepA(const RunContext&) {
    FamilyForms family;
    family.forms = {HandForm("A", {{"a", 1, {2}}})};
    return family;
}
FamilyForms StepB(const RunContext&) {
    FamilyForms family;
    family.forms = {HandForm("B", {{"b", 1, {3}}})};
    return family;
}
FamilyForms BrokenStep(const RunContext&) {
    // Throws before any family is returned, so this step adds nothing to the progress total.
    throw std::runtime_error("no table");
}
// Twenty forms, built slowly: the other steps' forms are evaluated meanwhile.
FamilyForms SlowStep(const RunContext&) {
    // The wait holds back the total number of forms, which is known only once every step has
    // returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    FamilyForms family;
    // The twenty forms share one legend, but their rules name no legend pass, so none of their
    // rows is dropped as a repeat.
    for (int i = 0; i < 20; ++i)
        family.forms.push_back(HandForm("S" + std::to_string(i), {{"s", 1, {2}}}));
    return family;
}

std::optional<StatisticsRow> Evaluate(const Form& form, std::size_t draws, long long window) {
    const auto history = test::PlainHistory(draws);
    RunContext context{history};
    context.window = window;
    return EvaluateForm(form, context);
}

TEST(RunTest, ExampleRowOfTheSummaryFile) {
    // "100" (1320 combinations) at draws 3, 4 and 8 of 10; the others are due less.
    const auto form = HandForm("连号状态", {{"000", 462, {8, 9}}, {"100", 1320, {2, 3, 7}}});
    auto row = Evaluate(form, 10, 1);
    ASSERT_TRUE(row);
    // A form evaluated alone has no place among other rows, so the key is set by hand. Keys count
    // down in five digits, so the first of 3000 rows gets 03000.
    row->orderKey = OrderKey(1, 3000);
    EXPECT_EQ(JoinRow(*row), "|连号状态|100|2640|1320|3|2|2★★3★2|03000");
}

TEST(RunTest, BestItemRules) {
    struct Case {
        const char* what;
        std::vector<HandItem> items;
        FormRules rules;
        long long window;
        const char* best;
        const char* due;
    };
    FormRules strict;
    // With this rule an equal score keeps the earlier item, whatever the current omissions are.
    strict.tie = TieRule::StrictlyGreater;
    FormRules repeatOne;
    repeatOne.ranking = Ranking::OmissionScore;
    repeatOne.shownDue = ShownDue::CountTimesCurrentOmission;
    // The draws are 0 to 9, so an item last seen in draw 7 has a current omission of 2. With N =
    // 5, above the occurrences, "a" adds up 1 + 6 + 1 = 8 and "b" 5 + 0 + 0 + 2 = 7. With N = -2
    // the sums are the same, but the 2 combinations of "b" make 14 and it wins.
    const std::vector<Case> cases = {
        // Scores 2 x 3 = 6 and 3 x 2 = 6: the greater current omission wins.
        {"tie, greater omission", {{"a", 3, {7}}, {"b", 2, {6}}}, {}, 1, "b", "6"},
        {"tie in both, earlier item", {{"a", 2, {6}}, {"b", 2, {6}}}, {}, 1, "a", "6"},
        {"strictly greater only", {{"a", 3, {7}}, {"b", 2, {6}}}, strict, 1, "a", "6"},
        {"N above occurrences", {{"a", 1, {1, 8}}, {"b", 1, {5, 6, 7}}}, {}, 5, "a", "8"},
        {"negative N takes all", {{"a", 1, {1, 8}}, {"b", 2, {5, 6, 7}}}, {}, -2, "b", "14"},
        {"never seen", {{"a", 5, {9}}, {"b", 1, {}}}, {}, 1, "b", "10"},
        // Ranked by omission alone (b: 3 > a: 2), shown as count x current omission.
        {"ranked without count", {{"a", 100, {7}}, {"b", 1, {6}}}, repeatOne, 1, "b", "3"},
        // Every item carried by the newest draw: nothing beats the first item.
        {"all zero", {{"a", 4, {9}}, {"b", 4, {9}}}, {}, 1, "a", "0"},
        {"all zero, strict", {{"a", 4, {9}}, {"b", 4, {9}}}, strict, 1, "a", "0"},
    };
    for (const auto& c : cases) {
        const auto row = Evaluate(HandForm("f", c.items, c.rules), 10, c.window);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->itemText, c.best) << c.what;
        EXPECT_EQ(row->dueIndex, c.due) << c.what;
    }
}

TEST(RunTest, RulesThatWriteNoRow) {
    struct Case {
        const char* what;
        std::vector<HandItem> items;
        FormRules rules;
        bool written;
    };
    // Each rule set turns on one rule alone, so a missing row can be put down to that rule.
    FormRules zero;
    zero.noRowWhenBestScoreZero = true;
    FormRules anyNever;
    anyNever.noRowWhenAnyItemNeverOccurs = true;
    FormRules bestNever;
    bestNever.noRowWhenBestNeverOccurs = true;
    // In "best never seen", "b" scores 10 against 6 for "a", so the best item has no occurrence
    // and the row goes. In the last case "a" scores 9 x 9 = 81 against 10, so the never-seen "b"
    // does not matter. For the zero rule, an item last seen in draw 8 scores 4 x 1 = 4 and is
    // written.
    const std::vector<Case> cases = {
        {"best score 0", {{"a", 4, {9}}}, zero, false},
        {"best score above 0", {{"a", 4, {8}}}, zero, true},
        {"an item never seen", {{"a", 1, {3}}, {"b", 1, {}}, {"c", 1, {2}}}, anyNever, false},
        {"every item seen", {{"a", 1, {3}}, {"b", 1, {1}}}, anyNever, true},
        {"best never seen", {{"a", 1, {3}}, {"b", 1, {}}}, bestNever, false},
        {"never seen but not best", {{"a", 9, {0}}, {"b", 1, {}}}, bestNever, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluate(HandForm("f", c.items, c.rules), 10, 1).has_value(), c.written)
            << c.what;
    }
}

TEST(RunTest, RowNameAndPresetRowComeFromTheFamily) {
    // "x" is carried by the newest draw and scores 0, so "y" is best and its index, 1, ends the
    // row name.
    auto form = HandForm("三分隔1组", {{"x", 1, {9}}, {"y", 1, {2}}});
    form.rowName = [](std::size_t item) { return "三分隔1组" + std::to_string(item); };
    EXPECT_EQ(Evaluate(form, 10, 1)->formName, "三分隔1组1");

    StatisticsRow preset;
    preset.formName = "cached";
    // A preset row is taken in place of an evaluated one. An empty optional, as in the second
    // assignment, means there is none, and the form is evaluated as usual.
    form.presetRow = [preset] { return preset; };
    EXPECT_EQ(Evaluate(form, 10, 1)->formName, "cached");
    form.presetRow = [] { return std::optional<StatisticsRow>(); };
    EXPECT_EQ(Evaluate(form, 10, 1)->formName, "三分隔1组1");
}

TEST(RunTest, LegendRepeatedWithinAPassDropsTheLaterRow) {
    const auto history = test::PlainHistory(10);
    RunContext context{history};
    FormRules pass1;
    pass1.legendPass = "1";
    FormRules pass2;
    pass2.legendPass = "2";
    FamilyForms first;
    // All four forms have the same legend. B repeats A within pass 1 and goes; C stays because it
    // is in another pass, and D because it names none.
    first.forms = {HandForm("A", {{"a", 1, {2}}}, pass1), HandForm("B", {{"b", 1, {2}}}, pass1),
                   HandForm("C", {{"c", 1, {2}}}, pass2), HandForm("D", {{"d", 1, {2}}})};
    std::vector<bool> seenByFamily;
    // The callback gets one place per form of its own family, empty where the row was dropped, so
    // it has to run after the repeats are removed. The text it returns ends up among the warnings.
    first.afterRows = [&](const std::vector<std::optional<StatisticsRow>>& rows) {
        for (const auto& row : rows) seenByFamily.push_back(row.has_value());
        return std::string("cache not written");
    };
    FamilyForms second;
    // E repeats the legend of A and goes although A is in another family: a pass spans families. F
    // has a different legend and stays.
    second.forms = {HandForm("E", {{"e", 1, {2}}}, pass1), HandForm("F", {{"f", 1, {3}}}, pass1)};

    const auto evaluated = EvaluateFamilies({first, second}, context);
    const auto& rows = evaluated.rows;
    EXPECT_EQ(evaluated.warnings, std::vector<std::string>{"cache not written"});
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.formName + row.orderKey);
    // Keys are given after the drops: four rows are left, and they count from 4 down to 1 without
    // a gap.
    EXPECT_EQ(names, (std::vector<std::string>{"A00004", "C00003", "D00002", "F00001"}));
    EXPECT_EQ(seenByFamily, (std::vector<bool>{true, false, true, true}));
}

// Larger forms are evaluated first: a later form of a pass can be done before the earlier one
// with the same legend, and it is still the later one that goes.
TEST(RunTest, LegendRepeatedWithinAPassDropsTheLaterRowWhicheverIsDoneFirst) {
    const auto history = test::PlainHistory(10);
    FormRules pass;
    pass.legendPass = "p";
    FamilyForms family;
    // G, H and J share the legend of draw 4, and H with three items and J with four are taken up
    // before G with one. G must be the one kept all the same, since it comes first in the family.
    family.forms = {
        HandForm("G", {{"g", 1, {4}}}, pass),
        HandForm("H", {{"h", 1, {4}}, {"i", 1, {4}}, {"j", 1, {4}}}, pass),
        HandForm("I", {{"k", 1, {5}}, {"l", 1, {5}}}, pass),
        HandForm("J", {{"m", 1, {4}}, {"n", 1, {4}}, {"o", 1, {4}}, {"q", 1, {4}}}, pass)};
    for (unsigned threads : {1u, 2u}) {
        RunContext context{history};
        context.threads = threads;
        std::vector<std::string> names;
        for (const auto& row : EvaluateFamilies({family}, context).rows)
            names.push_back(row.formName);
        EXPECT_EQ(names, (std::vector<std::string>{"G", "I"})) << threads << " threads";
    }
}

TEST(RunTest, AFormThatFailsIsLeftOutAndNamedInAWarning) {
    const auto history = test::PlainHistory(6);
    RunContext context{history};
    context.threads = 2;
    FamilyForms family;
    Form broken = HandForm("坏形态", {{"x", 1, {2}}});
    // The return type is spelled out because a body that only throws would be deduced as void.
    broken.carrier.carries = [](std::size_t, std::size_t) -> bool {
        throw std::runtime_error("bad table");
    };
    family.forms = {HandForm("A", {{"a", 1, {2}}}), broken, HandForm("B", {{"b", 1, {3}}})};
    const auto evaluated = EvaluateFamilies({family}, context);
    ASSERT_EQ(evaluated.warnings.size(), 1u);
    EXPECT_NE(evaluated.warnings[0].find("坏形态"), std::string::npos) << evaluated.warnings[0];
    EXPECT_NE(evaluated.warnings[0].find("bad table"), std::string::npos);
    // The broken form leaves no empty row between its neighbours, so B directly follows A.
    ASSERT_EQ(evaluated.rows.size(), 2u);
    EXPECT_EQ(evaluated.rows[1].formName, "B");
}

TEST(RunTest, AWorkersExceptionReachesTheCaller) {
    // Atomic because several workers add to it. How many indices run before the failure depends on
    // timing, so the final check only asks for more than none.
    std::atomic<int> ran{0};
    for (unsigned threads : {1u, 2u, 4u}) {
        // The exception has to be carried over to the calling thread with its own type; one that
        // escapes a std::thread ends the program.
        EXPECT_THROW(ParallelFor(100, threads,
                                 [&](std::size_t i) {
                                     ++ran;
                                     if (i == 7) throw std::logic_error("worker");
                                 }),
                     std::logic_error)
            << threads;
    }
    EXPECT_GT(ran.load(), 0);
}

TEST(RunTest, WindowTextAndRefusals) {
    struct Case {
        const char* text;
        long long window;
    };
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. Text around the number is skipped,
    // and text without a number gives 0.
    for (const auto& [text, window] : std::vector<Case>{
             {"1", 1}, {"2.5", 2}, {"3.5", 4}, {" 7次", 7}, {"-2", -2}, {"abc", 0}, {"0.4", 0}}) {
        EXPECT_EQ(OmissionWindowFromText(text), window) << text;
    }
    const auto history = test::PlainHistory(3);
    // A run is judged on the window as a whole number, so "0.4", which becomes 0, is refused here
    // although the detail view lets it through.
    EXPECT_EQ(RunRefusal(history, 0), Refusal{std::string(kZeroWindowRunMessage)});
    EXPECT_EQ(RunRefusal(History{}, 1), Refusal{std::string(kEmptyHistoryRunMessage)});
    EXPECT_FALSE(RunRefusal(history, -2));

    // A refused run runs nothing, though its steps would give rows.
    RunContext context{history};
    context.window = 0;
    const RunStep steps[] = {{"甲", StepA}};
    const auto result = RunSteps(steps, context);
    EXPECT_TRUE(result.refusal);
    EXPECT_TRUE(result.rows.empty());
    context.window = 1;
    // The same steps give their row once the window is 1, so the refusal was what held it back.
    EXPECT_EQ(RunSteps(steps, context).rows.size(), 1u);
}

TEST(RunTest, AStepThatCannotBuildItsFormsIsLeftOutAndNamed) {
    const auto history = test::PlainHistory(6);
    RunContext context{history};
    context.threads = 2;
    // Warnings already in the context come first in the result, ahead of those the run adds.
    context.warnings = {"“随3”不是有效的随机分组"};
    const RunStep steps[] = {{"甲", StepA}, {"乙", BrokenStep}, {"丙", StepB}};
    std::size_t lastDone = 0;
    std::size_t lastTotal = 0;
    const auto result = RunSteps(steps, context, [&](std::size_t done, std::size_t total) {
        lastDone = done;
        lastTotal = total;
    });
    std::vector<std::string> names;
    for (const auto& row : result.rows) names.push_back(row.formName + row.orderKey);
    EXPECT_EQ(names, (std::vector<std::string>{"A00002", "B00001"}));
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0], context.warnings[0]);
    EXPECT_NE(result.warnings[1].find("“乙”"), std::string::npos) << result.warnings[1];
    EXPECT_NE(result.warnings[1].find("no table"), std::string::npos);
    // The broken step contributes no form, so the progress ends at 2 of 2.
    EXPECT_EQ(lastDone, 2u);
    EXPECT_EQ(lastTotal, 2u);
}

// Families are built while the forms of those built already are evaluated; the progress is
// told from the moment the number of forms is known, counting the forms done before it, and a
// progress callback that throws (the window's Cancel) stops the run.
TEST(RunTest, ProgressCountsEveryFormOnceTheFamiliesAreBuilt) {
    const auto history = test::PlainHistory(6);
    const RunStep steps[] = {{"甲", StepA}, {"慢", SlowStep}, {"丙", StepB}};
    for (unsigned threads : {1u, 2u}) {
        RunContext context{history};
        context.threads = threads;
        std::vector<std::size_t> done;
        std::vector<std::size_t> totals;
        const auto result = RunSteps(steps, context, [&](std::size_t formsDone, std::size_t total) {
            done.push_back(formsDone);
            totals.push_back(total);
        });
        // One form from StepA, twenty from SlowStep and one from StepB.
        EXPECT_EQ(result.rows.size(), 22u) << threads;
        ASSERT_FALSE(done.empty()) << threads;
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        // Sorted and without equal neighbours together mean that the count rises with each call.
        EXPECT_EQ(std::adjacent_find(done.begin(), done.end()), done.end()) << "told twice";
        EXPECT_EQ(done.back(), 22u) << threads;
        // Each call must carry the final total; a provisional one may not reach the callback.
        EXPECT_EQ(std::count(totals.begin(), totals.end(), 22u),
                  static_cast<std::ptrdiff_t>(totals.size()));
        if (threads == 2) {
            // While SlowStep sleeps, the other thread has time to finish forms, so the first
            // report already counts them. With one thread no other is free to do so, hence the
            // condition.
            EXPECT_GT(done.front(), 1u) << "forms done while a family was built";
        }

        std::size_t calls = 0;
        EXPECT_THROW(RunSteps(steps, context,
                              [&](std::size_t, std::size_t) {
                                  ++calls;
                                  throw std::runtime_error("cancelled");
                              }),
                     std::runtime_error);
        // After it has thrown, the callback may not be called again, even with a second thread
        // still at work.
        EXPECT_EQ(calls, 1u) << threads;
    }
}

}  // namespace
}  // namespace hd
