// 回测推荐 headless: a constant history whose figures are known by hand, the tally's arithmetic
// and the refusals.
#include "workspace/backtest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "test_support/binomial.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using testing_support::BinomialPValue;
using testing_support::ScratchFolder;

// Throws when the label is absent, so a misspelt name fails its test with that name in the
// message. The reference points into the report, which has to outlive it.
const FormBacktest& FormNamed(const BacktestReport& report, std::string_view label) {
    for (const auto& form : report.forms) {
        if (form.label == label) return form;
    }
    throw std::runtime_error("no form " + std::string(label));
}

// Every draw is 01 02 03 04 05: every position repeats the draw before, and the run of five
// is the only 连号状态 item ever seen, so the figures follow by hand.
TEST(BacktestTally, ConstantHistoryGivesTheCountsWorkedOutByHand) {
    History history;
    // Twelve draws and ten steps: the replay covers draws 3 to 12, hence the first period 2026003
    // below. The two oldest draws serve only as history for the first step.
    for (int s = 1; s <= 12; ++s) history.draws.push_back(Draw::Make(2026, s, {1, 2, 3, 4, 5}));
    const Replay replay = ReplayRecommendations(RunContext{history}, 10);
    const BacktestReport report = TallyBacktest(replay, history, 1);
    EXPECT_EQ(report.steps, 10u);
    EXPECT_EQ(report.firstPeriod, "2026003");
    EXPECT_EQ(report.lastPeriod, "2026012");

    // Every repeat item always carries, so all score 0 and the first, ●○○○○, stands: its
    // count is the combinations whose first number is one of 01..05.
    const auto& repeat = FormNamed(report, "出号再现1位");
    // 3003 is C(15,5), the number of ways to take five numbers out of 15. A combination whose
    // smallest number is above 05 takes all five from 06..15, C(10,5) = 252 ways, and 3003 - 252
    // leaves 2751.
    const double share = 2751.0 / 3003.0;
    EXPECT_EQ(repeat.recommendations, 10u);
    EXPECT_EQ(repeat.hits, 10u);
    EXPECT_DOUBLE_EQ(repeat.expectedHits, 10 * share);
    EXPECT_NEAR(repeat.pValue, BinomialPValue(10, share, 10), 1e-12);

    // The item that always carries scores 0; the one never seen with the largest count wins
    // and never carries.
    struct Never {
        const char* form;
        int count;
    };
    // Ten steps expect 10 × 1320 / 3003, about 4.396 hits, and 10 × 1260 / 3003, about 4.196,
    // although none came: the expectation follows the size of the recommended item, not whether it
    // carried.
    for (const Never& never : {Never{"连号状态", 1320}, Never{"首位分布", 1260}}) {
        const auto& form = FormNamed(report, never.form);
        EXPECT_EQ(form.recommendations, 10u) << never.form;
        EXPECT_EQ(form.hits, 0u) << never.form;
        EXPECT_NEAR(form.expectedHits, 10.0 * never.count / 3003, 1e-9) << never.form;
        EXPECT_NEAR(form.pValue, BinomialPValue(10, never.count / 3003.0, 0), 1e-12) << never.form;
        // Zero hits over a positive expectation is a ratio of 0.0, not an absent one. The ASSERT
        // also guards the dereference that follows.
        ASSERT_TRUE(form.Ratio());
        EXPECT_EQ(*form.Ratio(), 0.0);
    }
}

// Feeds the tally without running the recommender. 甲 mixes hits, a miss and a step without a
// recommendation, 乙 recommends nothing, 丙 hits in each step. The four picks per form and firstDraw
// have to fit the five draws of FiveDraws, so change them together.
Replay HandMadeReplay() {
    Replay replay;
    replay.firstDraw = 1;
    auto pick = [](std::uint16_t count, bool carried) { return Pick{0, count, carried}; };
    const Pick none{};
    replay.forms.push_back({"甲", {pick(1320, true), pick(462, false), none, pick(3003, true)}});
    replay.forms.push_back({"乙", {none, none, none, none}});
    replay.forms.push_back({"丙", {pick(1, true), pick(1, true), pick(1, true), pick(1, true)}});
    return replay;
}

History FiveDraws() {
    History history;
    // The fifth number runs from 06 to 10, so the draws differ. The cast is needed because an int
    // may not narrow inside the braces.
    for (int s = 1; s <= 5; ++s)
        history.draws.push_back(
            Draw::Make(2026, s, {1, 2, 3, 4, static_cast<std::uint8_t>(5 + s)}));
    return history;
}

TEST(BacktestTally, ExpectedHitsAreTheRecommendedItemsSharesSummed) {
    const BacktestReport report = TallyBacktest(HandMadeReplay(), FiveDraws(), 1);
    struct Case {
        const char* form;
        std::size_t recommendations;
        std::size_t hits;
        double expected;
    };
    // 甲 sums the shares of its three recommendations to 4785 / 3003, about 1.593; its step without
    // a recommendation adds neither a trial nor a share. 丙 sums four shares of 1 / 3003.
    for (const Case& c : {Case{"甲", 3, 2, (1320.0 + 462 + 3003) / 3003}, Case{"乙", 0, 0, 0.0},
                          Case{"丙", 4, 4, 4.0 / 3003}}) {
        const auto& form = FormNamed(report, c.form);
        EXPECT_EQ(form.recommendations, c.recommendations) << c.form;
        EXPECT_EQ(form.hits, c.hits) << c.form;
        EXPECT_NEAR(form.expectedHits, c.expected, 1e-12) << c.form;
    }
    // With nothing expected there is nothing to divide by, so the ratio is absent rather than 0.
    // For 甲 it is 2 / 1.593, about 1.255.
    EXPECT_FALSE(FormNamed(report, "乙").Ratio());
    EXPECT_NEAR(*FormNamed(report, "甲").Ratio(), 2 / ((1320.0 + 462 + 3003) / 3003), 1e-12);

    // A form that never recommended anything is not tested and does not count in the
    // correction; four hits at 1 in 3003 each beat chance, by far.
    EXPECT_EQ(report.formsTested, 2u);
    // The two tested forms split a level of 0.01 into 0.005 each; counting 乙 as a third would give
    // about 0.0033.
    EXPECT_DOUBLE_EQ(report.CorrectedLevel(), 0.005);
    EXPECT_EQ(report.beatingChance, 1u);
    EXPECT_EQ(report.belowChance, 0u);
    // Totals add up over the forms: hits 2 + 0 + 4, recommendations 3 + 0 + 4. The overall ratio
    // divides the sums, 6 / (4789 / 3003) or about 3.762, and is no average of the forms' ratios.
    EXPECT_EQ(report.hits, 6u);
    EXPECT_EQ(report.recommendations, 7u);
    EXPECT_NEAR(*report.Ratio(), 6 / ((1320.0 + 462 + 3003 + 4) / 3003), 1e-12);

    // The plot's running totals: step 2 had no hit and 乙 never counts.
    ASSERT_EQ(report.cumulativeHits.size(), 4u);
    // The steps bring 2, 1, 1 and 2 hits: 甲 carries in the first and the last, 丙 in all four.
    EXPECT_EQ(report.cumulativeHits, (std::vector<double>{2, 3, 4, 6}));
    EXPECT_NEAR(report.cumulativeExpected[1], (1320.0 + 1 + 462 + 1) / 3003, 1e-12);

    const std::string table = BacktestTable(report);
    EXPECT_TRUE(table.starts_with("组合形态\t推荐次数\t命中次数\t期望命中\t命中比\tp值\n"));
    EXPECT_NE(table.find("甲\t3\t2\t1.59\t1.255\t"), std::string::npos) << table;
    EXPECT_EQ(table.find("乙\t"), std::string::npos);
    // The table ends with a line break. Searching backwards from size() - 2 steps over it and
    // finds the break before, so the substring is the whole totals line.
    const auto lastLine = table.substr(table.rfind('\n', table.size() - 2) + 1);
    EXPECT_TRUE(lastLine.starts_with("全部形态\t7\t6\t1.59\t3.762\t显著高于随机 1 个")) << lastLine;
}

// ---- the command ----

class BacktestCommand : public ::testing::Test {
  protected:
    // Goes through the disk, so the commands see a workspace opened from a folder. The parent
    // folder has to exist before the store is written. A second call replaces both store and
    // workspace.
    void Store(const History& history) {
        const auto store = files::In(scratch_.path(), files::kHistoryStore);
        fs::create_directories(store.parent_path());
        ASSERT_TRUE(WriteHistoryStore(store, history));
        workspace_ = OpenWorkspace(scratch_.path());
    }
    fs::path Settings() const {
        const auto settings = files::In(scratch_.path(), files::kSettingsFile);
        fs::create_directories(settings.parent_path());
        return settings;
    }
    ScratchFolder scratch_;
    Workspace workspace_;
    ScriptedPort port_;
};

TEST_F(BacktestCommand, RefusesWhatCannotBeTested) {
    // Each replayed period needs at least one draw before it, so K steps take K + 1 draws. With 30
    // draws 29 is the last number accepted and 30 the first refused, which the cases and the check
    // after the loop pin from both sides.
    Store(GenerateHistory(30, 3));
    struct Case {
        const char* window;
        const char* steps;
        std::string message;
    };
    for (const Case& c : {
             Case{"1", "30",
                  "回测 30 期需要至少 31 期开奖数据（每一期之前至少要有一期），现有 30 "
                  "期：最多可回测 29 期。"},
             Case{"1", "31",
                  "回测 31 期需要至少 32 期开奖数据（每一期之前至少要有一期），现有 30 "
                  "期：最多可回测 29 期。"},
             Case{"1", "0", "回测期数“0”不是正整数，请输入 1 或更大的整数。"},
             Case{"1", "abc", "回测期数“abc”不是正整数，请输入 1 或更大的整数。"},
             Case{"0", "5", std::string(kZeroWindowRunMessage)},
         }) {
        // A fresh port for each case, so that the single message and cue belong to this case
        // alone.
        port_ = ScriptedPort{};
        EXPECT_FALSE(PrepareBacktest(workspace_, port_, c.window, std::string(c.steps))) << c.steps;
        ASSERT_EQ(port_.told.size(), 1u) << c.steps;
        EXPECT_EQ(port_.told[0], c.message);
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    }
    EXPECT_TRUE(PrepareBacktest(workspace_, port_, "1", std::string("29")));

    Store(History{});
    port_ = ScriptedPort{};
    EXPECT_FALSE(PrepareBacktest(workspace_, port_, "1", std::string("1")));
    EXPECT_EQ(port_.told, std::vector<std::string>{std::string(kEmptyHistoryRunMessage)});
}

TEST_F(BacktestCommand, AsksForKProposingTheSetting) {
    Store(GenerateHistory(30, 3));
    // Without the setting 200 is proposed; Cancel does nothing.
    EXPECT_FALSE(PrepareBacktest(workspace_, port_, "1", std::nullopt));
    // The steps were passed as nullopt, which is what makes the command ask. The port has no
    // scripted answer here, and that counts as Cancel.
    EXPECT_EQ(port_.proposals, std::vector<std::string>{"200"});
    EXPECT_TRUE(port_.cues.empty());

    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kBacktestStepsKey, "12", Settings()));
    port_ = ScriptedPort{};
    // The typed 7 goes into the request, not the proposed 12: the setting only fills the question.
    port_.answers.push_back("7");
    const auto request = PrepareBacktest(workspace_, port_, "2", std::nullopt);
    ASSERT_TRUE(request);
    EXPECT_EQ(port_.proposals, std::vector<std::string>{"12"});
    EXPECT_EQ(request->steps, 7u);
    EXPECT_EQ(request->context.window, 2);
    EXPECT_TRUE(request->context.bankerDragCache.empty());

    // A damaged setting is said, not replaced by a guess.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kBacktestStepsKey, "十二", Settings()));
    port_ = ScriptedPort{};
    EXPECT_FALSE(PrepareBacktest(workspace_, port_, "1", std::nullopt));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_TRUE(port_.told[0].starts_with("设置 hcqs 的值“十二”不是正整数")) << port_.told[0];
    // The bad setting stops the command before the question, so the user is not shown a proposal
    // made from it.
    EXPECT_TRUE(port_.asked.empty());
}

TEST_F(BacktestCommand, SavesTheReportBesideTheSummaryOrSaysWhyNot) {
    Store(GenerateHistory(30, 3));
    const auto request = PrepareBacktest(workspace_, port_, "1", std::string("4"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->reportFile.parent_path(),
              files::In(scratch_.path(), files::kSummaryFile).parent_path());
    const BacktestOutcome outcome = ExecuteBacktest(*request);
    ASSERT_TRUE(outcome.saved) << outcome.saved.error;
    EXPECT_TRUE(outcome.Problems().empty());
    const auto bytes = ReadFileBytes(request->reportFile);
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("\r\n"), std::string::npos);
    // The report text breaks lines with a bare \n and the file holds \r\n. ReadTextFile leaves the
    // \r in place, so the lambda inserts one before each \n to build the text to compare with.
    EXPECT_EQ(ReadTextFile(request->reportFile), [&] {
        std::string text;
        for (char c : BacktestReportText(outcome.report)) {
            if (c == '\n') text += '\r';
            text += c;
        }
        return text;
    }());
    EXPECT_NE(ReadTextFile(request->reportFile).find("命中比会在 1 附近波动"), std::string::npos);

    // A folder where the file should be: the figures stand, the failure is said.
    fs::remove(request->reportFile);
    // A folder of the same name keeps the report from being written there, without relying on file
    // permissions. The outcome then carries both the tally and the problem; nothing is thrown.
    fs::create_directory(request->reportFile);
    const BacktestOutcome blocked = ExecuteBacktest(*request);
    EXPECT_FALSE(blocked.saved);
    ASSERT_FALSE(blocked.Problems().empty());
    EXPECT_TRUE(blocked.Problems()[0].starts_with("回测报告未能保存：")) << blocked.Problems()[0];
    EXPECT_EQ(blocked.report.forms.size(), outcome.report.forms.size());
}

TEST_F(BacktestCommand, ACancelledJobWritesNothing) {
    Store(GenerateHistory(30, 3));
    const auto request = PrepareBacktest(workspace_, port_, "1", std::string("4"));
    ASSERT_TRUE(request);
    JobControl control;
    // Cancelled before the work starts, so the outcome does not depend on timing. The cancel
    // leaves ExecuteBacktest as an exception, and the report file must not exist afterwards.
    control.Cancel();
    EXPECT_THROW(ExecuteBacktest(*request, {}, &control), JobCancelled);
    EXPECT_FALSE(fs::exists(request->reportFile));
}

}  // namespace
}  // namespace hd
