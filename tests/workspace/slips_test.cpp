// 根据选定条件制作完全投单 and the slip list's commands, headless: a workspace on a scratch
// folder, scripted answers and a fixed clock.
#include "workspace/slips.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "test_support/scratch_folder.h"
#include "tickets/slip_files.h"
#include "workspace/slip_tools.h"
#include "workspace/wheel_command.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Drives the three steps of making slips on a scratch workspace: PrepareSlips turns ticked rows
// and an optional own pick into a request, ExecuteSlips writes the files from that request, and
// FinishSlips enters the made names in the workspace's list and reports. Clearing the list follows
// the same prepare, execute, finish order. A ScriptedPort stands for the user, recording cues,
// messages and questions in shared vectors, so tests reset or clear it where earlier entries would
// blur an expectation. Only the finish step changes the list, which is why tests of the list run
// it first.
StatisticsRow Row(std::string form, std::string item, bool ticked = true) {
    StatisticsRow row;
    row.tick = ticked ? "√" : "";
    row.formName = std::move(form);
    row.itemText = std::move(item);
    return row;
}

// Each test gets a fresh fixture, so files and list entries do not carry over. The constructor
// writes the history store and user file before OpenWorkspace, because the workspace takes its
// history from that folder; a test that changes the store later must call ReloadHistory.
class SlipsTest : public ::testing::Test {
  protected:
    SlipsTest() {
        const auto store = File(files::kHistoryStore);
        fs::create_directories(store.parent_path());
        EXPECT_TRUE(WriteHistoryStore(store, GenerateHistory(30, 3, 2026)));
        EXPECT_TRUE(WriteIniKey(keys::kUserSection, keys::kUser, "张三", File(files::kUserFile)));
        workspace_ = OpenWorkspace(scratch_.path());
        // 56 years of 365 days plus 200 days, counted from 1970, leaves out the 14 leap days of
        // that span and so lands in early July 2026. That is far from either end of the year, so
        // the local time zone cannot change the year that LocalYear returns.
        clock_.now = [] { return SlipTime(std::chrono::hours(24 * 365 * 56 + 24 * 200)); };
        // Ignores its argument: the printed time is a fixed string, independent of now, so the
        // tests can compare it exactly.
        clock_.text = [](SlipTime) { return std::string("2026/7/20 10:00:00"); };
    }
    fs::path File(std::string_view relative) const { return files::In(scratch_.path(), relative); }
    fs::path Slip(std::string_view name) const { return SlipFileOf(scratch_.path(), name).path; }

    testing_support::ScratchFolder scratch_{"hd_slips"};
    Workspace workspace_;
    ScriptedPort port_;
    SlipClock clock_;
};

TEST_F(SlipsTest, OwnPickFirstThenOneSlipPerTickedRowInGridOrder) {
    // Three ticked rows and one unticked, with a circle pattern once as the item and once inside
    // the form name. Both must survive into the file names.
    const std::vector<StatisticsRow> rows = {Row("连号状态", "200"),
                                             Row("空区形态", "01-02", false),
                                             Row("出号再现2位", "●○○○●"), Row("位差●○○○●", "4")};
    // The first list of an OwnPick holds the 胆码, empty here, and the second the 拖码. Five numbers
    // are the fewest that make an own-pick slip.
    const auto request =
        PrepareSlips(workspace_, port_, rows, OwnPick{{}, {1, 2, 3, 4, 5}}, clock_);
    ASSERT_TRUE(request);
    EXPECT_EQ(port_.cues, std::vector<std::string>{"start"});
    EXPECT_EQ(LocalYear(request->start), 2026);
    EXPECT_EQ(request->period, "2026031");  // 30 draws of 2026 so far
    EXPECT_EQ(request->maker, "张三");

    std::vector<std::pair<std::size_t, std::size_t>> reports;
    const SlipOutcome outcome = ExecuteSlips(
        *request, [&](std::size_t done, std::size_t total) { reports.emplace_back(done, total); });
    // The streamed text is evaluated only when the assertion fails, so problems[0] is not read
    // from an empty vector.
    ASSERT_TRUE(outcome.problems.empty()) << outcome.problems[0];
    std::vector<std::string> names;
    for (const MadeSlip& slip : outcome.made) {
        names.push_back(slip.name);
        EXPECT_TRUE(fs::exists(slip.path)) << slip.path;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"2026031期自选单-1", "2026031期连号状态→200",
                                        "2026031期出号再现2位→●○○○●", "2026031期位差●○○○●→4"}));
    // One own pick plus three ticked rows gives a total of 4; the unticked row is not counted, and
    // the last report must reach the total.
    EXPECT_EQ(reports.back(), std::make_pair(std::size_t{4}, std::size_t{4}));

    // 出号再现 compares with the latest draw.
    const std::string repeat = ReadTextFile(outcome.made[2].path);
    // The line breaks on both sides make this match a whole line, not a part of a longer one. They
    // also fix the slip's line ending as CRLF.
    EXPECT_NE(repeat.find("\r\n" + workspace_.history.newest().ComboLine() + "\r\n"),
              std::string::npos);
    EXPECT_NE(repeat.find("投单制作：张三\r\n"), std::string::npos);
    EXPECT_NE(repeat.find("制单时间：2026/7/20 10:00:00\r\n"), std::string::npos);

    const std::string status = FinishSlips(workspace_, *request, outcome, port_);
    EXPECT_TRUE(status.starts_with("■组号用时：")) << status;
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"start", "success"}));
    EXPECT_EQ(workspace_.slips.Names(), names);
    // The index is zero-based, so with four entries the last slip made becomes the current one.
    EXPECT_EQ(workspace_.slips.current, 3);

    // The same ticks again: the same files, no second entry, and a second own-pick slip.
    const auto again = PrepareSlips(workspace_, port_, rows, OwnPick{{}, {1, 2, 3, 4, 5}}, clock_);
    FinishSlips(workspace_, *again, ExecuteSlips(*again), port_);
    // The three condition slips keep their names and are not entered twice, while the own pick
    // takes the next number: 4 + 1 = 5 entries.
    EXPECT_EQ(workspace_.slips.Names().size(), 5u);
    EXPECT_EQ(workspace_.slips.Names().back(), "2026031期自选单-2");
}

// A history that ended last year: every slip made now is for this year's first draw, whichever
// command makes it.
TEST_F(SlipsTest, EverySlipOfANewYearIsForItsFirstPeriod) {
    // Replaces the store the constructor wrote. The open workspace still holds the 2026 draws
    // until ReloadHistory, and the clock stays in 2026, so the newest draw and the current year
    // now differ.
    EXPECT_TRUE(WriteHistoryStore(File(files::kHistoryStore), GenerateHistory(31, 3, 2025)));
    ReloadHistory(workspace_);
    ASSERT_EQ(workspace_.history.newest().PeriodText(), "2025031");

    const auto request = PrepareSlips(workspace_, port_, {Row("连号状态", "200")},
                                      OwnPick{{}, {1, 2, 3, 4, 5}}, clock_);
    ASSERT_TRUE(request);
    const SlipOutcome outcome = ExecuteSlips(*request);
    ASSERT_EQ(outcome.made.size(), 2u);
    // The newest draw is 2025031, yet the next period is not 2025032: the clock's year is later,
    // so numbering starts again at 2026001.
    EXPECT_EQ(outcome.made[0].name, "2026001期自选单-1");
    EXPECT_EQ(outcome.made[1].name, "2026001期连号状态→200");
    for (const MadeSlip& slip : outcome.made) {
        EXPECT_NE(ReadTextFile(slip.path).find("投注期号：第2026001期\r\n"), std::string::npos);
    }
    FinishSlips(workspace_, *request, outcome, port_);

    // The merge takes its names from the slip list, so FinishSlips has to run before it.
    EXPECT_EQ(MergeRequestFor(workspace_, workspace_.slips.Names(), {1, 2}, clock_).period,
              "2026001");
    const auto wheel =
        PrepareWheel(workspace_, port_, {"01 02 03 04 05 06", 4, 4, 0.01, 1}, clock_);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->period, "2026001");
}

// The own pick alone decides the message here, since the one row passed in is unticked. No pick at
// all, too few numbers and all fifteen numbers without a 胆码 each have their own text.
TEST_F(SlipsTest, NothingTickedAndNoUsablePickIsRefusedWithTheReason) {
    const struct {
        const char* what;
        std::optional<OwnPick> pick;
        std::string told;
    } cases[] = {
        {"the panel hidden", std::nullopt, std::string(kSlipsNeedConditions)},
        {"four numbers on the panel", OwnPick{{}, {1, 2, 3, 4}},
         "你没有勾选任何组合条件，选定的号球不足5个，不能制作自选单。"},
        {"the whole field", OwnPick{{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
         "你没有勾选任何组合条件，15个号球全部选作拖码、没有胆码，不制作自选单。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new port per case, so that the exact comparisons below see only this case's message
        // and cue.
        port_ = ScriptedPort();
        EXPECT_FALSE(
            PrepareSlips(workspace_, port_, {Row("连号状态", "200", false)}, c.pick, clock_));
        EXPECT_EQ(port_.told, std::vector<std::string>{c.told});
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    }
    // Refusing may leave the slip folder missing or empty. The existence test must come first,
    // because is_empty throws on a missing path.
    EXPECT_FALSE(fs::exists(SlipFolder(scratch_.path())) &&
                 !fs::is_empty(SlipFolder(scratch_.path())));

    // With a ticked row a pick that makes no slip is passed over in silence; the reason is kept
    // for the tool.
    port_ = ScriptedPort();
    const auto request = PrepareSlips(workspace_, port_, {Row("连号状态", "200")},
                                      OwnPick{{}, {1, 2, 3, 4}}, clock_);
    ASSERT_TRUE(request);
    const SlipOutcome outcome = ExecuteSlips(*request);
    EXPECT_EQ(outcome.made.size(), 1u);
    EXPECT_TRUE(outcome.problems.empty());
    // The refusal is kept apart from problems, so FinishSlips has no failure to report for a pick
    // that was merely passed over.
    EXPECT_TRUE(outcome.ownPickRefusal);
    EXPECT_TRUE(port_.told.empty());
}

TEST_F(SlipsTest, ASlipThatCannotBeWrittenIsReportedAndTheOthersAreStillMade) {
    // A folder stands where one slip goes; another row's name would leave the slip folder.
    fs::create_directories(Slip("2026031期连号状态→200") / "inside");
    const std::vector<StatisticsRow> rows = {Row("连号状态", "200"), Row("形态", "../../escape"),
                                             Row("首位分布", "00011")};
    const auto request = PrepareSlips(workspace_, port_, rows, std::nullopt, clock_);
    const SlipOutcome outcome = ExecuteSlips(*request);
    ASSERT_EQ(outcome.made.size(), 1u);
    EXPECT_EQ(outcome.made[0].name, "2026031期首位分布→00011");
    ASSERT_EQ(outcome.problems.size(), 2u);
    // The refused name comes first although its row is second: the problems are not in grid order.
    EXPECT_NE(outcome.problems[0].find("不能用作文件名"), std::string::npos);
    EXPECT_NE(outcome.problems[1].find("投注单未能写入"), std::string::npos);
    EXPECT_FALSE(fs::exists(scratch_.path() / "escape.t"));
    EXPECT_FALSE(fs::exists(File("data/escape.t")));

    FinishSlips(workspace_, *request, outcome, port_);
    // Both cues sound when some slips were made and others failed, and the two problems arrive
    // together in a single message.
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"start", "success", "error"}));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_NE(port_.told[0].find("不能用作文件名"), std::string::npos);
    EXPECT_EQ(workspace_.slips.Names(), std::vector<std::string>{"2026031期首位分布→00011"});
    // No temporary file is left beside the slips.
    for (const auto& entry : fs::directory_iterator(SlipFolder(scratch_.path()))) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
}

TEST_F(SlipsTest, ACancelStopsBetweenSlipsAndKeepsTheOnesMade) {
    const std::vector<StatisticsRow> rows = {Row("连号状态", "200"), Row("首位分布", "00011"),
                                             Row("空区形态", "01-02")};
    const auto request = PrepareSlips(workspace_, port_, rows, std::nullopt, clock_);
    JobControl control;
    // Cancelling from the progress callback shows when the control is looked at: the first report
    // follows the first written slip, and the second is then not begun.
    const SlipOutcome outcome = ExecuteSlips(
        *request, [&](std::size_t, std::size_t) { control.Cancel(); }, &control);
    EXPECT_TRUE(outcome.cancelled);
    ASSERT_EQ(outcome.made.size(), 1u);
    EXPECT_TRUE(fs::exists(outcome.made[0].path));
    EXPECT_FALSE(fs::exists(Slip("2026031期首位分布→00011")));
    // A cancelled run must still be finished, or the slip already on disk would be missing from
    // the list.
    EXPECT_EQ(FinishSlips(workspace_, *request, outcome, port_), "■操作已取消");
    EXPECT_EQ(workspace_.slips.Names().size(), 1u);
}

TEST_F(SlipsTest, AnUnreadableHistoryRefusesSlips) {
    fs::remove(File(files::kHistoryStore));
    // A folder under the store's name makes the path exist but unreadable, which is a different
    // state from having no history yet.
    fs::create_directories(File(files::kHistoryStore));
    ReloadHistory(workspace_);
    EXPECT_FALSE(PrepareSlips(workspace_, port_, {Row("连号状态", "200")}, std::nullopt, clock_));
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
}

TEST_F(SlipsTest, ListCommandsShowAndClear) {
    const auto request =
        PrepareSlips(workspace_, port_, {Row("连号状态", "200")}, std::nullopt, clock_);
    FinishSlips(workspace_, *request, ExecuteSlips(*request), port_);
    // Drops the cues of making the slip, so the next check sees only what showing it adds.
    port_.cues.clear();

    const auto view = ShowCurrentSlip(workspace_, port_);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->text.starts_with("华东15选5投注单\n"));
    EXPECT_EQ(port_.cues, std::vector<std::string>{"ok"});

    // A listed slip whose file is gone shows nothing and says nothing.
    PutSlipName(workspace_.slips, "2026031期已删除→1");
    EXPECT_FALSE(ShowCurrentSlip(workspace_, port_));
    EXPECT_EQ(port_.cues.size(), 1u);

    // Only the entry without a file is ticked, so the real slip is the one file to be cleared and
    // the question names 1.
    workspace_.slips.entries[1].ticked = true;
    const fs::path first = Slip(workspace_.slips.entries[0].name);
    // 清除未选 asks first, naming how many files go; declined, nothing changes.
    port_.confirmations = {false};
    ClearUntickedSlipsCommand(workspace_, port_);
    EXPECT_EQ(port_.questions, std::vector<std::string>{ClearingQuestion(1)});
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(workspace_.slips.entries.size(), 2u);
    EXPECT_EQ(port_.cues.back(), "ok");

    ClearUntickedSlipsCommand(workspace_, port_);
    EXPECT_EQ(port_.questions.size(), 2u);
    EXPECT_FALSE(fs::exists(first));
    // A ticked entry stays even though its file does not exist; clearing goes by the tick.
    EXPECT_EQ(workspace_.slips.Names(), std::vector<std::string>{"2026031期已删除→1"});
    EXPECT_EQ(port_.cues.back(), "2");

    // A name whose file is gone leaves without a question: nothing is lost.
    workspace_.slips.entries[0].ticked = false;
    ClearUntickedSlipsCommand(workspace_, port_);
    EXPECT_EQ(port_.questions.size(), 2u);
    EXPECT_TRUE(workspace_.slips.entries.empty());
}

TEST_F(SlipsTest, ClearingStopsBetweenFilesAndTheDeletedOnesLeaveTheList) {
    const std::vector<StatisticsRow> rows = {Row("连号状态", "200"), Row("首位分布", "00011"),
                                             Row("空区形态", "01-02")};
    const auto made = PrepareSlips(workspace_, port_, rows, std::nullopt, clock_);
    FinishSlips(workspace_, *made, ExecuteSlips(*made), port_);
    for (auto& entry : workspace_.slips.entries) entry.ticked = false;
    // Points at the third slip, so that removing the first one must shift the index from 2 to 1.
    workspace_.slips.current = 2;
    const std::vector<std::string> names = workspace_.slips.Names();

    const auto request = PrepareClearing(workspace_, port_);
    ASSERT_TRUE(request);
    EXPECT_EQ(port_.questions.back(), ClearingQuestion(3));
    JobControl control;
    std::vector<std::size_t> done;
    const SlipClearingOutcome outcome = ExecuteClearing(
        *request,
        [&](std::size_t n, std::size_t total) {
            done.push_back(n);
            EXPECT_EQ(total, 3u);
            // Cancels during the first report, which comes after one deletion: one file is gone
            // and two of the three remain.
            control.Cancel();
        },
        &control);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(done, std::vector<std::size_t>{1});
    port_.cues.clear();
    FinishClearing(workspace_, outcome, port_);
    EXPECT_TRUE(port_.cues.empty());
    // The list follows what was really deleted, not what was asked for, so names and files still
    // agree after a cancel.
    EXPECT_EQ(workspace_.slips.Names(), (std::vector<std::string>{names[1], names[2]}));
    EXPECT_EQ(workspace_.slips.current, 1);  // still the same slip
    EXPECT_FALSE(fs::exists(Slip(names[0])));
    EXPECT_TRUE(fs::exists(Slip(names[1])));
}

}  // namespace
}  // namespace hd
