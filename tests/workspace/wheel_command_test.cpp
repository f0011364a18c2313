// 旋转矩阵 on the workspace, headless: typed numbers, the slip written and listed, a stopped
// search and a slip that cannot be written.
#include "workspace/wheel_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/sample_history.h"
#include "tables/number_text.h"
#include "test_support/refusal_print.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Every row goes through ReadWheelNumbers, and MaskText prints the accepted set in ascending order
// with a space after each number. So " 15,1,2, 3 ,4\t9 " comes back as "01 02 03 04 09 15 ". The
// third row uses a full-width comma and an ideographic space. Three digits, zero, a sign and empty
// input are refused.
TEST(WheelNumbers, TypedListsAreReadWithTheirSeparators) {
    struct Case {
        std::string_view typed;
        std::string_view numbers;  // "" when refused
    };
    const Case cases[] = {
        {"01 02 03 04 05 06", "01 02 03 04 05 06 "},
        {" 15,1,2, 3 ,4\t9 ", "01 02 03 04 09 15 "},
        {"03，05　07 09 11 13", "03 05 07 09 11 13 "},
        {"01 02 03 04 05 006", ""},
        {"01 02 03 04 05 0", ""},
        {"01 02 03 04 05 +6", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const WheelNumbers read = ReadWheelNumbers(c.typed);
        EXPECT_EQ(!read.refusal, !c.numbers.empty())
            << c.typed << testing::PrintToString(read.refusal);
        if (!read.refusal) {
            EXPECT_EQ(MaskText(read.numbers), c.numbers) << c.typed;
        }
    }
}

class WheelCommandTest : public ::testing::Test {
  protected:
    // The store has to be on disk before OpenWorkspace reads the folder. Ten draws of 2026 make
    // 2026011 the next period, which starts the slip names expected below. EXPECT is used because
    // the ASSERT macros return from the function and cannot stand in a constructor.
    WheelCommandTest() {
        const auto store = files::In(scratch_.path(), files::kHistoryStore);
        fs::create_directories(store.parent_path());
        EXPECT_TRUE(WriteHistoryStore(store, GenerateHistory(10, 3, 2026)));
        workspace_ = OpenWorkspace(scratch_.path());
        // Both functions return constants, and text ignores its argument, so no result depends on
        // when the test runs.
        clock_.now = [] { return SlipTime(std::chrono::hours(24 * 365 * 56 + 24 * 200)); };
        clock_.text = [](SlipTime) { return std::string("2026/7/20 10:00:00"); };
    }
    // A refused request is recorded as a failure and replaced by an empty one, because ASSERT
    // cannot be used in a function that returns a value.
    WheelRequest Request(std::string numbers, int hit, int keep) {
        const auto request =
            PrepareWheel(workspace_, port_, {std::move(numbers), hit, keep, 0.01, 1}, clock_);
        EXPECT_TRUE(request);
        return request.value_or(WheelRequest{});
    }
    testing_support::ScratchFolder scratch_{"hd_wheel_command"};
    Workspace workspace_;
    ScriptedPort port_;
    SlipClock clock_;
};

TEST_F(WheelCommandTest, TheSlipIsWrittenListedAndSummed) {
    // Seven numbers hold 21 pairs and a five-number ticket covers 10 of them, so at least 3
    // tickets are needed, the bound the summary quotes.
    const WheelRequest request = Request("01 02 03 04 05 06 07", 2, 2);
    EXPECT_EQ(port_.cues, std::vector<std::string>{"start"});
    const WheelOutcome outcome = ExecuteWheel(request);
    ASSERT_TRUE(outcome.made) << outcome.failure;
    EXPECT_EQ(outcome.made->name, "2026011期旋转7码中2保2-1");
    FinishWheel(workspace_, outcome, port_);
    ASSERT_TRUE(workspace_.slips.Current());
    EXPECT_EQ(workspace_.slips.Current()->name, outcome.made->name);
    EXPECT_EQ(port_.cues.back(), "ok");
    EXPECT_TRUE(port_.told.empty());
    const std::string summary = WheelSummary(request, outcome);
    // The comparison stops at 用时 because the elapsed time after it differs from run to run.
    EXPECT_TRUE(summary.starts_with("旋转7码中2保2：3注（理论下界3注，贪心法3注），用时"))
        << summary;
}

TEST_F(WheelCommandTest, AStoppedSearchWritesNothing) {
    const WheelRequest request = Request("01 02 03 04 05 06 07 08 09 10 11 12 13", 4, 4);
    JobControl control;
    // Cancelling before the search starts makes the exception independent of the machine's speed.
    control.Cancel();
    EXPECT_THROW(ExecuteWheel(request, {}, &control), JobCancelled);
    EXPECT_FALSE(fs::exists(SlipFileOf(scratch_.path(), "2026011期旋转13码中4保4-1").path));
}

TEST_F(WheelCommandTest, ASlipThatCannotBeWrittenIsToldAndNotListed) {
    const WheelRequest request = Request("01 02 03 04 05 06", 3, 3);
    // The slip folder's place is taken by a file.
    fs::remove_all(SlipFolder(scratch_.path()));
    // A plain file here makes the write fail even for a privileged user, whom folder permissions
    // might not stop.
    ASSERT_TRUE(WriteTextFile(SlipFolder(scratch_.path()), "x"));
    const WheelOutcome outcome = ExecuteWheel(request);
    EXPECT_FALSE(outcome.made);
    // The failed write arrives as an outcome without a slip, not as an exception; FinishWheel
    // turns it into the error cue and one message.
    FinishWheel(workspace_, outcome, port_);
    EXPECT_TRUE(workspace_.slips.entries.empty());
    EXPECT_EQ(port_.cues.back(), "error");
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_TRUE(port_.told[0].starts_with("旋转矩阵投注单未能写入：")) << port_.told[0];
}

}  // namespace
}  // namespace hd
