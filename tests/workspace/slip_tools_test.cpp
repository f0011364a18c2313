// 投单优选 and 投单兑奖 on the workspace, headless: small slips in a scratch folder, scripted
// answers and a fixed clock.
#include "workspace/slip_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "test_support/non_regular_files.h"
#include "test_support/scratch_folder.h"
#include "tickets/condition_match.h"
#include "tickets/slip_files.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Turns combination lines into the sorted indices that the slip writers take, so tests may list
// lines in any order. The result of CandidateOf is dereferenced unchecked: a line that is no valid
// combination must not be passed.
std::vector<std::uint16_t> Indices(const std::vector<std::string>& lines) {
    std::vector<std::uint16_t> indices;
    for (const auto& line : lines) indices.push_back(CandidateOf(line)->index);
    std::sort(indices.begin(), indices.end());
    return indices;
}

// Five combinations that differ in the last number only, so set sums are easy to follow. The
// trailing blank belongs to the slip's line format, and the text comparisons below rely on it.
const std::string kA = "01 02 03 04 05 ";
const std::string kB = "01 02 03 04 06 ";
const std::string kC = "01 02 03 04 07 ";
const std::string kD = "01 02 03 04 08 ";
const std::string kE = "01 02 03 04 09 ";

class SlipToolsTest : public ::testing::Test {
  protected:
    // Everything is written to the folder before OpenWorkspace, which loads from it. The last draw
    // is 2026002, so new slips are for period 2026003. Failures are reported with EXPECT because
    // ASSERT cannot be used in a constructor.
    SlipToolsTest() {
        History history;
        history.draws.push_back(Draw::Make(2026, 1, {1, 2, 3, 4, 5}));
        history.draws.push_back(Draw::Make(2026, 2, {14, 2, 11, 7, 5}));
        const auto store = File(files::kHistoryStore);
        fs::create_directories(store.parent_path());
        EXPECT_TRUE(WriteHistoryStore(store, history));
        EXPECT_TRUE(WriteIniKey(keys::kUserSection, keys::kUser, "张三", File(files::kUserFile)));
        fs::create_directories(SlipFolder(scratch_.path()));
        workspace_ = OpenWorkspace(scratch_.path());
        // A fixed instant and a fixed text, so slips come out the same on each run. The two are
        // set independently: the text does not follow from the instant.
        clock_.now = [] { return SlipTime(std::chrono::hours(24 * 365 * 56 + 24 * 200)); };
        clock_.text = [](SlipTime) { return std::string("2026/7/20 10:00:00"); };
    }
    fs::path File(std::string_view relative) const { return files::In(scratch_.path(), relative); }
    fs::path SlipPath(std::string_view name) const {
        return SlipFileOf(scratch_.path(), name).path;
    }

    // A complete slip of these lines, listed (ticked or not).
    void AddSlip(const std::string& name, const std::vector<std::string>& lines, bool ticked) {
        // Writes the file first and then lists it, without going through the command that would
        // normally make a slip. The header's period is fixed at 2026003, whatever the name says.
        const SlipHeader header{"2026003", "张三", "2026/7/19 09:00:00"};
        ASSERT_TRUE(
            WriteTextFile(SlipPath(name), CompleteSlipText(header, "F", "I", Indices(lines))));
        workspace_.slips.entries.push_back({name, ticked});
    }
    void TickOnly(const std::vector<std::string>& names) {
        for (auto& entry : workspace_.slips.entries)
            entry.ticked = std::find(names.begin(), names.end(), entry.name) != names.end();
    }

    // Prepare, execute and finish as the window does, with one typed answer.
    MergeOutcome Merge(std::optional<std::string> answer) {
        // The answer is queued before the preparation, which asks for it. If the preparation
        // refuses before asking, the answer stays in the port, so a test that goes on has to start
        // with a new port. A refused or cancelled preparation gives a default outcome without a
        // made slip.
        port_.answers.push_back(std::move(answer));
        const auto request = PrepareMerge(workspace_, port_, clock_);
        if (!request) return {};
        MergeOutcome outcome = ExecuteMerge(*request);
        FinishMerge(workspace_, outcome, port_);
        return outcome;
    }

    // Declared first and so destroyed last: the folder outlives the workspace opened on it.
    testing_support::ScratchFolder scratch_{"hd_slip_tools"};
    Workspace workspace_;
    ScriptedPort port_;
    SlipClock clock_;
};

// ---- 投单优选 ----

TEST_F(SlipToolsTest, MergeKeepsWhatTheRangeOfSlipsHolds) {
    // Across the three ticked slips kA and kE each occur once, kB and kD twice and kC three times.
    // So 3-3 keeps kC alone, 1-3 keeps all five, and 0-0 keeps the 3003 - 5 = 2998 combinations
    // found in none.
    AddSlip("2026003期甲", {kA, kB, kC}, true);  // 3 bets
    AddSlip("2026003期乙", {kB, kC, kD}, true);  // 3 bets
    AddSlip("2026003期丙", {kC, kD, kE}, true);  // 3 bets
    AddSlip("2026003期丁", {kA, kE}, false);     // not ticked: never read
    struct Case {
        const char* what;
        std::vector<std::string> ticked;
        std::string answer;
        std::vector<std::string> kept;  // empty with keptCount: the count alone
        std::size_t keptCount;
        std::int64_t sourceBets;
    };
    const std::string optimised = "2026003期优选单-9";
    ASSERT_TRUE(WriteTextFile(
        SlipPath(optimised),
        OptimisedSlipText({"2026003", "", ""}, {"2026003期甲"}, 3, 1, 1, Indices({kA, kE}))));
    // Listed without a tick; the cases that need this slip or the missing one tick them by name.
    workspace_.slips.entries.push_back({optimised, false});
    workspace_.slips.entries.push_back({"2026003期不在", false});  // no file

    // The last column sums the bets of the ordinary sources: three slips of three bets give 9. An
    // optimised slip takes part in the counting but adds no bets, so that case stays at 3. A
    // missing slip still counts as one of the sources, so 2-2 can keep nothing, while 1-2 keeps
    // all of the other slip.
    const Case cases[] = {
        {"S-S: what all share", {"2026003期甲", "2026003期乙", "2026003期丙"}, "3-3", {kC}, 1, 9},
        {"1-S: the union",
         {"2026003期甲", "2026003期乙", "2026003期丙"},
         "1-3",
         {kA, kB, kC, kD, kE},
         5,
         9},
        {"0-0: what none holds", {"2026003期甲", "2026003期乙", "2026003期丙"}, "0-0", {}, 2998, 9},
        {"an optimised source adds lines, no bets", {"2026003期甲", optimised}, "2-2", {kA}, 1, 3},
        {"a missing source with lo = hi = S", {"2026003期甲", "2026003期不在"}, "2-2", {}, 0, 3},
        {"a missing source adds nothing",
         {"2026003期甲", "2026003期不在"},
         "1-2",
         {kA, kB, kC},
         3,
         3},
    };
    // Each case leaves its slip behind, so the number in the name goes up by one. It starts at 1
    // although a slip numbered 9 is already listed.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears the tick of slips made by earlier cases, which would otherwise become
        // sources.
        TickOnly(c.ticked);
        port_ = ScriptedPort();
        const MergeOutcome outcome = Merge(c.answer);
        ASSERT_TRUE(outcome.made);
        EXPECT_EQ(outcome.made->name, "2026003期优选单-" + std::to_string(++made));
        EXPECT_TRUE(outcome.problems.empty());
        EXPECT_EQ(outcome.kept, c.keptCount);
        EXPECT_EQ(outcome.sourceBets, c.sourceBets);
        const std::string text = ReadTextFile(outcome.made->path);
        // Two cases keep nothing or too much to list, so only their count is checked. A slip is
        // made even when nothing is kept.
        if (!c.kept.empty()) {
            std::string lines;
            // The layout puts a blank line after each group of five, so the case that keeps five
            // lines ends with one more break than the others.
            for (std::size_t i = 0; i < c.kept.size(); ++i)
                lines += c.kept[i] + "\r\n" + (i % 5 == 4 ? "\r\n" : "");
            EXPECT_EQ(SlipCombinationSection(text), "\r\n" + lines);
        }
        EXPECT_NE(text.find("实际投注：" + std::to_string(c.keptCount) + "注×2元/注="),
                  std::string::npos);
        EXPECT_EQ(port_.asked.size(), 1u);
        EXPECT_EQ(port_.cues, std::vector<std::string>{"ok"});
        EXPECT_TRUE(port_.told.empty());
        // The new slip is the list's last and current item.
        EXPECT_EQ(workspace_.slips.entries.back().name, outcome.made->name);
        // The current entry is an index from zero, hence the size less one.
        EXPECT_EQ(workspace_.slips.current, static_cast<int>(workspace_.slips.entries.size()) - 1);
    }
}

TEST_F(SlipToolsTest, MergedSlipIsWrittenInItsLayout) {
    // The ticked slips hold 6 and 5 bets, together 11 bets or 22元. They share kB, kC, kD, kE and
    // 11 12 13 14 15, so 2-2 keeps 5 bets or 10元. The slip in the middle is not ticked and must
    // not show among the sources.
    AddSlip("2026003期连号状态→200", {kA, kB, kC, kD, kE, "11 12 13 14 15 "}, true);
    AddSlip("2026003期空区形态→01-02", {kA, kB, kC, kD, kE}, false);
    AddSlip("2026003期自选单-1", {kB, kC, kD, kE, "11 12 13 14 15 "}, true);
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    port_.answers.push_back("2-2");
    const auto request = PrepareMerge(workspace_, port_, clock_);
    ASSERT_TRUE(request);
    EXPECT_EQ(port_.asked, std::vector<std::string>{TolerancePrompt(2)});
    // The proposed range is the strictest one: as many hits as there are ticked slips.
    EXPECT_EQ(port_.proposals, std::vector<std::string>{"2-2"});
    // One after the newest draw, 2026002.
    EXPECT_EQ(request->period, "2026003");
    const MergeOutcome outcome = ExecuteMerge(
        *request, [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
    ASSERT_TRUE(outcome.made);
    // The total is one more than the two sources. Progress is reported at 0 before anything is
    // done and ends with done equal to total.
    EXPECT_EQ(steps,
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // Compared in full, so a changed blank or line break shows up. Sources are listed without
    // their period prefix, the kept lines follow index order, and the fifth line is followed by a
    // blank line.
    EXPECT_EQ(ReadTextFile(outcome.made->path),
              "华东15选5优选单\r\n"
              "==============================\r\n"
              "投注彩种：华东15选5\r\n"
              "投注期号：第2026003期\r\n"
              "投注项目：2个组合项目2-2，分别为：\r\n"
              "▲连号状态→200\r\n"
              "▲自选单-1\r\n"
              "总计需投：11注×2元/注=22元\r\n"
              "实际投注：5注×2元/注=10元\r\n"
              "投单制作：张三\r\n"
              "技术支持：华东15选5遥峰数谱\r\n"
              "制单时间：2026/7/20 10:00:00\r\n"
              "==============================\r\n" +
                  kB + "\r\n" + kC + "\r\n" + kD + "\r\n" + kE + "\r\n11 12 13 14 15 \r\n\r\n");
}

TEST_F(SlipToolsTest, MergeRefusalsAndSilentStops) {
    AddSlip("2026003期甲", {kA}, false);
    AddSlip("2026003期乙", {kA, kB}, false);
    AddSlip("2026003期丙", {kB}, false);
    // Nothing is ticked, so the command refuses before the question and the scripted 1-1 is left
    // unused.
    EXPECT_FALSE(Merge("1-1").made);
    EXPECT_EQ(port_.told, std::vector<std::string>{"你至少要选择一份投单！"});
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    EXPECT_TRUE(port_.asked.empty());

    // A cancelled question stops in silence.
    TickOnly({"2026003期甲", "2026003期乙", "2026003期丙"});
    port_ = ScriptedPort();
    EXPECT_FALSE(Merge(std::nullopt).made);
    EXPECT_TRUE(port_.told.empty());
    EXPECT_TRUE(port_.cues.empty());

    // An answer that is no range, or a range that can keep nothing of the three slips, is
    // refused with the reason, before anything is read or written.
    const std::string needsDash(kToleranceNeedsDash);
    // Two rules are checked apart from the missing dash. The lower bound may not exceed the number
    // of ticked slips, here 3, whatever the upper bound is; and it may not exceed the upper bound.
    // In "3-" the empty end reads as 0, so it is refused as 3 above 0.
    const struct {
        std::string answer;
        std::string told;
    } cases[] = {
        {"3", needsDash},
        {"", needsDash},
        {"5-9",
         "你只选定了3份投注单，容错范围“5-9”要求至少5份命中，选不出任何号码，没有生成优选单！"},
        {"4-4",
         "你只选定了3份投注单，容错范围“4-4”要求至少4份命中，选不出任何号码，没有生成优选单！"},
        {"3-", "容错范围“3-0”的下限大于上限，选不出任何号码，没有生成优选单！"},
        {"3-2", "容错范围“3-2”的下限大于上限，选不出任何号码，没有生成优选单！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        port_ = ScriptedPort();
        EXPECT_FALSE(Merge(c.answer).made);
        EXPECT_EQ(port_.told, std::vector<std::string>{c.told});
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    }
    // The work refuses the same ranges on its own, for callers that ask nobody.
    const MergeOutcome direct =
        ExecuteMerge(MergeRequestFor(workspace_, workspace_.slips.Names(), {5, 9}, clock_));
    // The outcome carries the refusal with the same text as the question's, and FinishMerge tells
    // it with one cue, so both ways look alike to the user.
    ASSERT_TRUE(direct.refusal);
    EXPECT_EQ(direct.refusal->reason, cases[2].told);
    EXPECT_FALSE(direct.made);
    port_ = ScriptedPort();
    FinishMerge(workspace_, direct, port_);
    EXPECT_EQ(port_.told, std::vector<std::string>{cases[2].told});
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});

    // None of the refused merges left a trace: the list still has its three slips, no optimised
    // slip was written and no scratch file was made.
    EXPECT_EQ(workspace_.slips.entries.size(), 3u);
    EXPECT_FALSE(fs::exists(SlipPath("2026003期优选单-1")));
    EXPECT_FALSE(fs::exists(File(files::kScratchFile)));
}

TEST_F(SlipToolsTest, UnreadableSourceIsNamedAndTheOthersStillCount) {
    AddSlip("2026003期甲", {kA, kB}, true);
    // Entered in the list directly, because AddSlip would write a readable file under that name.
    workspace_.slips.entries.push_back({"2026003期坏", true});
    fs::create_directories(SlipPath("2026003期坏"));  // a folder where the file should be
    AddSlip("2026003期乙", {kB}, true);
    const MergeOutcome outcome = Merge("1-3");
    ASSERT_TRUE(outcome.made);
    // The unreadable slip still counts in the upper end of the range, 3, but contributes no lines.
    // kA occurs once and kB twice, so both are kept, and the bets read are 2 + 1 = 3.
    EXPECT_EQ(outcome.kept, 2u);
    EXPECT_EQ(outcome.sourceBets, 3);
    // The slip was made, hence ok; the problem follows with its own cue and one message.
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"ok", "error"}));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_TRUE(port_.told[0].starts_with("投单“2026003期坏”无法读取，未计入优选："))
        << port_.told[0];
    // The source still stands among the slip's sources.
    EXPECT_NE(ReadTextFile(outcome.made->path).find("▲坏\r\n"), std::string::npos);
}

TEST_F(SlipToolsTest, MergeThatCannotWriteSaysSoAndListsNothing) {
    AddSlip("2026003期甲", {kA}, true);
    const auto before = workspace_.slips.entries;
    // Built without asking, so the period can be spoilt before the work runs. The slash makes the
    // name point into a folder that does not exist.
    MergeRequest request = MergeRequestFor(workspace_, {"2026003期甲"}, {1, 1}, clock_);
    request.period = "2026/03";  // a name no file can have
    const MergeOutcome outcome = ExecuteMerge(request);
    FinishMerge(workspace_, outcome, port_);
    EXPECT_FALSE(outcome.made);
    // The list is changed only for a slip that was written; entries and ticks are as before.
    EXPECT_EQ(workspace_.slips.entries, before);
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_TRUE(port_.told[0].starts_with("优选单未能写入：")) << port_.told[0];
}

TEST_F(SlipToolsTest, CancelledMergeWritesNothing) {
    AddSlip("2026003期甲", {kA}, true);
    port_.answers.push_back("1-1");
    const auto request = PrepareMerge(workspace_, port_, clock_);
    ASSERT_TRUE(request);
    JobControl control;
    // Cancelled ahead of the work. ExecuteMerge throws, so there is no outcome to finish, and the
    // slip's file must not exist.
    control.Cancel();
    EXPECT_THROW(ExecuteMerge(*request, {}, &control), JobCancelled);
    EXPECT_FALSE(fs::exists(SlipPath("2026003期优选单-1")));
}

// ---- 投单兑奖 ----

class PrizeTest : public SlipToolsTest {
  protected:
    // A slip for period 2026002, whose draw is 02 05 07 11 14.
    void Show(const std::vector<std::string>& lines,
              const std::string& name = "2026002期连号状态→200") {
        // The header's period stays 2026002 even when another name is passed, which lets a test
        // give a file name and header that disagree.
        const SlipHeader header{"2026002", "张三", "2026/7/19 09:00:00"};
        ASSERT_TRUE(WriteTextFile(SlipPath(name),
                                  CompleteSlipText(header, "连号状态", "200", Indices(lines))));
        // Lists the name and makes it the current slip, the one the check command looks at.
        // Calling it again for a listed name is how tests choose that slip.
        PutSlipName(workspace_.slips, name);
    }
    // The window's command: the check, the view shown, then the report.
    std::optional<PrizeCheck> Check(std::string_view viewText) {
        // Two steps as in the window: the check may refuse, and then nothing is reported. Only a
        // check that went through reaches ReportPrizes, which gives the cue and the message and
        // may open the results page.
        const auto checked = CheckShownSlip(workspace_, viewText, port_);
        if (!checked) return std::nullopt;
        EXPECT_EQ(checked->name, workspace_.slips.Current()->name);
        ReportPrizes(workspace_, *checked, port_);
        return checked->check;
    }
    void SetResultsPage(std::string_view address) {
        // Written to the settings file after the workspace was opened. The first prize test relies
        // on the report reading the address from the file each time.
        ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kResultsPage, address,
                                File(files::kSettingsFile)));
    }
};

TEST_F(PrizeTest, RefusedWhileTheHintIsShownOrBeforeTheDraw) {
    Show({"02 05 07 11 14 "});
    // A slip is current and its file is good, but the view still shows the hint. The text in the
    // view decides, so the check refuses.
    EXPECT_FALSE(Check(kSlipViewHint));
    EXPECT_EQ(port_.told, std::vector<std::string>{"请在上面点击一份投注单，再在这里进行兑奖！"});
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});

    port_ = ScriptedPort();
    // The name says 2026003 while the header written by Show says 2026002, which has been drawn.
    // The refusal names 2026003, so the period is taken from the slip's name.
    Show({"02 05 07 11 14 "}, "2026003期连号状态→200");
    EXPECT_FALSE(Check("华东15选5投注单"));
    EXPECT_EQ(port_.told, std::vector<std::string>{"2026003期还没有开奖！"});
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
}

TEST_F(PrizeTest, FourHitLinesAddUpAndTheFileStaysAsItWas) {
    // Against 02 05 07 11 14 the first line matches 02 05 07 11, the second 02 05 07 11 and the
    // third 02 05 07 14: three lines with four hits. The last line matches nothing. The total of
    // 30元 makes 10元 for each four-hit line.
    Show({"01 02 05 07 11 ", "02 05 07 11 15 ", "02 03 05 07 14 ", "01 03 04 06 08 "});
    const std::string before = ReadTextFile(SlipPath("2026002期连号状态→200"));
    const auto first = Check("华东15选5投注单");
    ASSERT_TRUE(first);
    EXPECT_EQ(port_.told,
              std::vector<std::string>{"恭喜，当前投注单“2026002期连号状态→200”共命中 30 元！"});
    EXPECT_EQ(port_.cues, std::vector<std::string>{"haha"});
    EXPECT_TRUE(port_.opened.empty());
    // Again on the checked view: the file is read afresh, so the notes are not doubled.
    const auto second = Check(first->view.text);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->view.text, first->view.text);
    EXPECT_EQ(second->money, 30);
    // The notes live in the view only; the slip on disk is not rewritten.
    EXPECT_EQ(ReadTextFile(SlipPath("2026002期连号状态→200")), before);
}

TEST_F(PrizeTest, FirstPrizeOpensTheResultsPageWhenOneIsSet) {
    Show({"02 05 07 11 14 ", "02 05 07 11 15 "});
    const std::string big = "恭喜恭喜，当前投注单“2026002期连号状态→200”命中大奖！";
    struct Case {
        std::string address;
        bool opened;
        std::string note;  // the start of what follows the message
    };
    // An address is opened when it starts with http or https, in either case of letters, and holds
    // no blank. Other schemes and bare program names are not handed to the system; the prize is
    // still announced, with the reason added below it.
    const Case cases[] = {
        {"", false,
         "（尚未设置开奖结果网页，没有打开。请在 data/hd15x5/sz.ini 的 [s] 节加入一行 kjwy="},
        {"https://results.example/js15x5.shtml", true, ""},
        {"HTTP://results.example/js15x5.shtml", true, ""},
        {"file:///etc/passwd", false, "（开奖结果网页“file:///etc/passwd”不是网址，没有打开。"},
        {"https://x.example/a b", false, "（开奖结果网页“https://x.example/a b”不是网址"},
        {"calc.exe", false, "（开奖结果网页“calc.exe”不是网址"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        SetResultsPage(c.address);
        port_ = ScriptedPort();
        const auto check = Check("华东15选5投注单");
        ASSERT_TRUE(check);
        // The two lines are counted apart: one matches all five numbers, the other four. The first
        // prize decides which message is shown.
        EXPECT_EQ(check->firstPrizes, 1);
        EXPECT_EQ(check->fourHits, 1);
        EXPECT_EQ(port_.cues, std::vector<std::string>{"haha"});
        ASSERT_EQ(port_.told.size(), 1u);
        if (c.note.empty()) {
            EXPECT_EQ(port_.told[0], big);
        } else {
            // Only the start of the note is compared, so the advice that follows may change its
            // wording.
            EXPECT_TRUE(port_.told[0].starts_with(big + "\n" + c.note)) << port_.told[0];
        }
        // With an address accepted, it is passed on as typed, including the capital HTTP.
        EXPECT_EQ(port_.opened,
                  c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{});
    }
}

TEST_F(PrizeTest, NothingWonAndAGoneFile) {
    Show({"01 03 04 06 08 "});
    const auto check = Check("华东15选5投注单");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->money, 0);
    // No win is a finished check, so there is a result but neither message nor cue. The port is
    // not renewed before the next part, which relies on it being empty.
    EXPECT_TRUE(port_.told.empty());
    EXPECT_TRUE(port_.cues.empty());

    // The slip stays listed and current although its file is gone; the check says so instead of
    // treating it as a slip without prizes.
    fs::remove(SlipPath("2026002期连号状态→200"));
    EXPECT_FALSE(Check("华东15选5投注单"));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_TRUE(port_.told[0].starts_with("投注单“2026002期连号状态→200”的文件已不存在："));
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
}

// Every reader of slips (the prize check, the merge, the slip view) refuses a slip file that is
// no regular file or too large for one, with the reason, and leaves it where it is.
TEST_F(PrizeTest, SpecialSlipFilesAreRefusedByEveryReaderOfSlips) {
    const std::string name = "2026002期连号状态→200";
    // All kinds are made in turn under the one listed name, so the list needs no change inside the
    // loop.
    const fs::path path = SlipPath(name);
    PutSlipName(workspace_.slips, name);
    for (const auto& special : testing_support::SpecialFiles(kFileReadLimit)) {
        SCOPED_TRACE(special.what);
        if (!special.make(path)) {
            std::cout << "skipped: " << special.what << " cannot be made here\n";
            continue;
        }
        const std::string before = testing_support::Identity(path);
        // A link to a device leads out of the slip folder, which is refused before all else.
        std::error_code error;
        // exists follows the link, so a dangling link does not count as leading out and keeps its
        // own reason. The error_code overload keeps a failed lookup from throwing.
        const bool leadsOut = fs::is_symlink(fs::symlink_status(path)) && fs::exists(path, error);
        const std::string reason =
            leadsOut ? "它链接到投注单文件夹以外的文件 /dev/" : special.reason;
        port_ = {};
        EXPECT_FALSE(Check("华东15选5投注单"));
        ASSERT_EQ(port_.told.size(), 1u);
        EXPECT_TRUE(
            port_.told[0].starts_with("投注单文件无法读取：" + path.string() + "：" + reason))
            << port_.told[0];
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});

        // The request names the slip directly, so neither a tick nor a question is needed. The
        // merge collects the refusal as a problem and goes on; with its only source unread it
        // keeps nothing.
        const MergeOutcome merged = ExecuteMerge(MergeRequestFor(workspace_, {name}, {1, 1}));
        ASSERT_EQ(merged.problems.size(), 1u);
        EXPECT_TRUE(
            merged.problems[0].starts_with("投单“" + name + "”无法读取，未计入优选：" + reason))
            << merged.problems[0];
        EXPECT_EQ(merged.kept, 0u);

        const SlipShown shown = ShowSlip(scratch_.path(), name);
        EXPECT_FALSE(shown.view);
        // The view is absent and the reason travels in a field of its own, so it cannot be
        // mistaken for slip text.
        EXPECT_NE(shown.unreadable.find(reason), std::string::npos) << shown.unreadable;
        EXPECT_EQ(testing_support::Identity(path), before);
        fs::remove_all(path);
    }
}

// A slip that is a link out of the slip folder is not read, however it would read: a slip never
// shows another file. A link to another slip is a slip.
TEST_F(PrizeTest, ALinkOutOfTheSlipFolderIsNotRead) {
#ifdef _WIN32
    GTEST_SKIP() << "making links takes a privilege on Windows";
#else
    Show({"02 05 07 11 14 "}, "2026002期真");
    const fs::path outside = scratch_ / "outside.t";
    // The copy has the content of a valid slip, so only its place outside the slip folder can be
    // the cause of the refusal.
    fs::copy_file(SlipPath("2026002期真"), outside);
    const std::string name = "2026002期外";
    fs::create_symlink(outside, SlipPath(name));
    PutSlipName(workspace_.slips, name);
    // The message names the resolved target. canonical is needed because the scratch folder's own
    // path may run through links.
    const std::string refusal =
        "它链接到投注单文件夹以外的文件 " + fs::canonical(outside).string() + "，不予读取";

    EXPECT_FALSE(Check("华东15选5投注单"));
    EXPECT_EQ(port_.told, std::vector<std::string>{"投注单文件无法读取：" +
                                                   SlipPath(name).string() + "：" + refusal});
    const MergeOutcome merged = ExecuteMerge(MergeRequestFor(workspace_, {name}, {1, 1}));
    EXPECT_EQ(merged.problems,
              std::vector<std::string>{"投单“" + name + "”无法读取，未计入优选：" + refusal});
    EXPECT_NE(ShowSlip(scratch_.path(), name).unreadable.find(refusal), std::string::npos);

    // A relative target is resolved from the link's own folder, so this one stays among the slips.
    // It is read like the slip it points to, first prize included.
    fs::create_symlink("2026002期真.t", SlipPath("2026002期内"));
    PutSlipName(workspace_.slips, "2026002期内");
    port_ = {};
    const auto check = Check("华东15选5投注单");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->firstPrizes, 1);
#endif
}

// A slip without a single combination line has nothing to check: said, not passed over in
// silence as if nothing was won.
TEST_F(PrizeTest, ASlipWithoutCombinationsHasNothingToCheck) {
    const std::string name = "2026002期空";
    PutSlipName(workspace_.slips, name);
    const SlipHeader header{"2026002", "张三", "2026/7/19 09:00:00"};
    // Four ways to have no usable line: an empty file, text that is no slip, a complete slip with
    // its list empty, and lines after the rule with too few numbers or with single digits. In all
    // four the period in the name has been drawn, so the refusal is about the content.
    const std::string texts[] = {
        "",
        "garbage\r\nroot:x:0:0:root:/root:/bin/bash\r\n",
        CompleteSlipText(header, "连号状态", "200", {}),
        "==============================\r\n01 02 03\r\n1 2 3 4 5\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteTextFile(SlipPath(name), text));
        port_ = {};
        EXPECT_FALSE(Check("华东15选5投注单"));
        EXPECT_EQ(port_.told, std::vector<std::string>{"投注单“2026002期空”中没有可兑奖的号码！"});
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    }
}

}  // namespace
}  // namespace hd
