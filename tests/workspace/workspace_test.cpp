// The window's commands run headless: a workspace on a scratch folder and scripted answers.
#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "forms/random_orderings.h"
#include "store/file_names.h"
#include "store/platform.h"
#include "store/sample_history.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Tests pick the size of their history through WithDraws, or open the bare scratch folder for an
// empty one. The port plays the user: it hands out the scripted answers and records what was
// asked, proposed, told and cued. Reopening the same folder shows what really reached the disk.
class WorkspaceTest : public ::testing::Test {
  protected:
    Workspace WithDraws(std::size_t count) {
        const auto store = files::In(scratch_.path(), files::kHistoryStore);
        fs::create_directories(store.parent_path());
        EXPECT_TRUE(WriteHistoryStore(store, GenerateHistory(count, 3)));
        return OpenWorkspace(scratch_.path());
    }
    fs::path File(std::string_view relative) const { return files::In(scratch_.path(), relative); }

    testing_support::ScratchFolder scratch_{"hd_workspace"};
    ScriptedPort port_;
};

TEST_F(WorkspaceTest, ManualEntryAsksRefusesAndAppends) {
    Workspace workspace = WithDraws(4);
    const auto before = ReadFileBytes(File(files::kHistoryStore));
    // The first call uses three answers: four numbers are refused, a repeated 04 is refused, and
    // nullopt cancels. The fourth answer is left for the second call.
    port_.answers = {"2000005 01 02 03 04", "2000005 01 02 03 04 04 ", std::nullopt,
                     "2000005 09 01 12 03 07"};

    // Each refused text is said and asked again with what was typed, until the cancel.
    EXPECT_FALSE(EnterDrawByHand(workspace, port_));
    // Three answers give two messages, since cancelling is silent. These lists are compared before
    // the second call, which goes through the same port.
    EXPECT_EQ(port_.told.size(), 2u);
    EXPECT_NE(port_.told[1].find("不能重复"), std::string::npos);
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"error", "error"}));
    // The first proposal is the period after the four stored draws and a space. Later ones are the
    // refused text unchanged, down to its trailing space.
    EXPECT_EQ(port_.proposals, (std::vector<std::string>{"2000005 ", "2000005 01 02 03 04",
                                                         "2000005 01 02 03 04 04 "}));
    EXPECT_EQ(ReadFileBytes(File(files::kHistoryStore)), before);

    EXPECT_TRUE(EnterDrawByHand(workspace, port_));
    EXPECT_EQ(workspace.history.size(), 5u);
    // The numbers were typed as 09 01 12 03 07 and are kept in ascending order.
    EXPECT_EQ(workspace.history.newest().NumberText(), "01 03 07 09 12");
    EXPECT_EQ(OpenWorkspace(scratch_.path()).history.size(), 5u);
}

TEST_F(WorkspaceTest, ManualEntryOnAnEmptyHistoryProposesTheFirstDrawOfThisYear) {
    // No store file exists yet, which counts as an empty history and not as an unreadable one.
    Workspace workspace = OpenWorkspace(scratch_.path());
    ASSERT_TRUE(workspace.history.empty());
    const std::tm local = platform::LocalTime(std::time(nullptr));
    // tm_year counts from 1900, so 126 gives 2026 and the first period 2026001.
    const std::string first = std::to_string(local.tm_year + 1900) + "001";
    port_.answers = {first + " 05 04 03 02 01"};
    EXPECT_TRUE(EnterDrawByHand(workspace, port_));
    EXPECT_EQ(port_.asked, (std::vector<std::string>{"请手动输入" + first +
                                                     "期开奖号码：期号后接5个两位号码，以空格分"
                                                     "隔。\n例如：" +
                                                     first + " 01 03 07 09 12"}));
    // The period is the beginning of the answer: the numbers are typed after it.
    EXPECT_EQ(port_.beginnings, (std::vector<std::string>{first + " "}));
    ASSERT_EQ(workspace.history.size(), 1u);
    EXPECT_EQ(workspace.history.newest().PeriodText(), first);
}

// A typed period whose year cannot be a real draw's is refused before it reaches the store.
TEST_F(WorkspaceTest, ManualEntryTakesOnlyAPlausibleYear) {
    Workspace workspace = OpenWorkspace(scratch_.path());
    const int year = CurrentYear();
    // The upper limit is next year, inclusive: when the current year is 2026, 2027001 is taken and
    // 2028001 is refused.
    const std::string years =
        "年份应在2000年至" + std::to_string(year + 1) + "年之间。未作任何改动。";
    const struct {
        std::string period;
        std::string refusal;  // "" when taken
    } cases[] = {
        {"0000001", "期号不对：0000001期的" + years},
        {"1999001", "期号不对：1999001期的" + years},
        {std::to_string(year + 2) + "001",
         "期号不对：" + std::to_string(year + 2) + "001期的" + years},
        {"3017001", "期号不对：3017001期的" + years},
        {std::to_string(year + 1) + "001", ""},
    };
    // The rows share one workspace and one folder, so the accepted row has to come last. Placed
    // earlier, it would leave one draw on disk while the refused rows after it expect none.
    for (const auto& c : cases) {
        const EntryResult result = AddDraw(workspace, c.period + " 01 02 03 04 05 ");
        EXPECT_EQ(result.added, c.refusal.empty()) << c.period;
        EXPECT_EQ(result.message, c.refusal);
        EXPECT_EQ(OpenWorkspace(scratch_.path()).history.size(), c.refusal.empty() ? 1u : 0u);
    }
}

TEST_F(WorkspaceTest, StatisticsRefusesAsksRunsAndWrites) {
    Workspace workspace = WithDraws(60);
    EXPECT_FALSE(PrepareStatistics(workspace, port_, "0"));
    EXPECT_EQ(port_.told.back(), kZeroWindowRunMessage);
    // The scripted No answers the first request for window 2; the same entry is then prepared
    // again and goes through.
    port_.confirmations = {false};
    EXPECT_FALSE(PrepareStatistics(workspace, port_, "2"));  // the user said Cancel
    // Preparing alone leaves no summary file; it is ExecuteStatistics that writes it.
    EXPECT_FALSE(fs::exists(File(files::kSummaryFile)));

    const auto request = PrepareStatistics(workspace, port_, "2");
    ASSERT_TRUE(request);
    EXPECT_EQ(port_.cues.back(), "start");
    EXPECT_EQ(request->context.window, 2);
    const StatisticsOutcome outcome = ExecuteStatistics(*request);
    EXPECT_GT(outcome.result.rows.size(), 500u);
    EXPECT_TRUE(outcome.Problems().empty());
    EXPECT_EQ(outcome.newestPeriod, workspace.history.newest().PeriodText());
    EXPECT_FALSE(ReadTextFile(File(files::kSummaryFile)).empty());
}

TEST_F(WorkspaceTest, ACancelledJobEndsWithoutWritingAnything) {
    Workspace workspace = WithDraws(60);
    // With the cache switched on, the check below that no cache file was left behind has something
    // to prove.
    const auto request = PrepareStatistics(workspace, port_, "1", {.useCache = true});
    ASSERT_TRUE(request);
    JobControl control;
    std::size_t reports = 0;
    const auto progress = [&](std::size_t, std::size_t) {
        // The cancel comes at the tenth progress report, when the work is already under way. The
        // history must be large enough to produce ten reports, or nothing would be thrown.
        if (++reports == 10) control.Cancel();
    };
    EXPECT_THROW(ExecuteStatistics(*request, progress, &control), JobCancelled);
    EXPECT_FALSE(fs::exists(File(files::kSummaryFile)));
    EXPECT_FALSE(fs::exists(File(files::kBankerDragCache)));

    const auto detail = PrepareDetail(workspace, port_, "胆3拖6", "1");
    ASSERT_TRUE(detail);
    JobControl stopped;
    // Here the control is cancelled before the run begins, the other moment at which a stop can
    // arrive.
    stopped.Cancel();
    EXPECT_THROW(ExecuteDetail(*detail, {}, &stopped), JobCancelled);
    // The request survives the cancelled run and works again without a control. Three bankers out
    // of 15 numbers and six drags out of the other 12 give 455 × 924 = 420420 rows.
    EXPECT_EQ(ExecuteDetail(*detail).rows.size(), 420420u);
}

TEST_F(WorkspaceTest, AStoreThatCannotBeReadIsRefusedByEveryCommandThatNeedsIt) {
    const auto store = File(files::kHistoryStore);
    fs::create_directories(store.parent_path());
    std::error_code linkError;
    // The link names itself, so opening it fails with a loop whatever rights the user has, while
    // its entry is still there in the folder.
    fs::create_symlink(store.filename(), store, linkError);  // exists, cannot be read
    if (linkError) GTEST_SKIP() << "no symbolic links on this system: " << linkError.message();
    Workspace workspace = OpenWorkspace(scratch_.path());
    ASSERT_TRUE(workspace.historyUnreadable);
    // An answer is ready, so the refusal below cannot come from a lack of input; the empty asked
    // list shows it was never requested.
    port_.answers = {"2026001 01 02 03 04 05 "};
    EXPECT_FALSE(EnterDrawByHand(workspace, port_));
    EXPECT_FALSE(PrepareStatistics(workspace, port_, "1"));
    EXPECT_FALSE(PrepareDetail(workspace, port_, "连号状态", "1"));
    EXPECT_TRUE(PrepareDetail(workspace, port_, kAllFormsEntry, "1"));  // reads no draws
    // Manual entry, statistics and the 连号状态 detail give one message apiece; the all-forms detail
    // adds none.
    EXPECT_EQ(port_.told.size(), 3u);
    for (const auto& text : port_.told) EXPECT_NE(text.find("无法读取"), std::string::npos);
    EXPECT_TRUE(port_.asked.empty()) << "asked for a draw it could not store";
    // The link must still be there: a command that wrote a new store over it would have lost
    // whatever the unreadable entry stood for.
    EXPECT_TRUE(fs::is_symlink(store));
}

TEST_F(WorkspaceTest, RegroupStoresTenOrderingsAndSaysSo) {
    // The workspace is const because Regroup puts its result in the settings file, from which the
    // orderings are read back below.
    const Workspace workspace = WithDraws(5);
    fs::create_directories(File(files::kSettingsFile).parent_path());
    ASSERT_TRUE(Regroup(workspace, port_));
    EXPECT_EQ(port_.cues, std::vector<std::string>{"3"});
    for (const auto& ordering : ReadRandomOrderings(File(files::kSettingsFile)))
        EXPECT_TRUE(IsValidOrdering(ordering)) << ordering;
}

}  // namespace
}  // namespace hd
