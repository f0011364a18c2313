// Several programs on one data folder at once: every change lands, none overwrites another, and
// each run says truly whether its change was made.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/file_names.h"
#include "store/history.h"
#include "store/text_codec.h"
#include "store/view_state.h"
#include "test_support/cli_run.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using testing_support::CommandOutcome;
using testing_support::DirOption;
using testing_support::RunningProgram;
using testing_support::Words;

constexpr int kRuns = 8;

// What a command printed first: the path of the slip it made (UTF-8).
std::string FirstLine(const std::string& out) {
    std::string line = out.substr(0, out.find('\n'));
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

class SharedFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto made = testing_support::Cli(DirOption(dir_) + " sample --draws 300 --seed 9");
        ASSERT_EQ(made.status, 0) << made.out;
    }
    // The same command `kRuns` times at once, each with its own words.
    std::vector<CommandOutcome> AtOnce(const std::vector<std::string>& arguments) const {
        std::vector<std::unique_ptr<RunningProgram>> running;
        for (const std::string& words : arguments) {
            running.push_back(std::make_unique<RunningProgram>(
                HD_CLI_PATH, Words(DirOption(dir_) + " " + words)));
        }
        std::vector<CommandOutcome> outcomes;
        for (auto& program : running) outcomes.push_back(program->Wait());
        return outcomes;
    }
    History Stored() const {
        const HistoryLoad load = LoadHistoryStore(files::In(dir_, files::kHistoryStore));
        EXPECT_FALSE(load.unreadable);
        EXPECT_TRUE(load.problems.empty());
        return load.history;
    }
    std::vector<std::string> Listed() const {
        return LoadViewState(files::In(dir_, files::kViewStateFile)).slipNames;
    }
    // The paths the runs printed, one line each, all of them different and listed.
    void ExpectDistinctListedSlips(const std::vector<CommandOutcome>& outcomes) const {
        std::set<std::string> paths;
        for (const CommandOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.status, 0) << outcome.out;
            const std::string path = FirstLine(outcome.out);
            EXPECT_TRUE(fs::is_regular_file(files::PathFromUtf8(path))) << path;
            paths.insert(path);
        }
        EXPECT_EQ(paths.size(), outcomes.size());
        const std::vector<std::string> listed = Listed();
        const std::set<std::string> names(listed.begin(), listed.end());
        EXPECT_EQ(names.size(), listed.size());  // no name twice
        for (const std::string& path : paths) {
            const std::u8string stem = files::PathFromUtf8(path).stem().u8string();
            const std::string name(stem.begin(), stem.end());
            EXPECT_TRUE(names.contains(name)) << name;
        }
    }

    testing_support::ScratchFolder scratch_{"hd_shared"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(SharedFolderTest, OfManyAddsOfOnePeriodExactlyOneLands) {
    const History before = Stored();
    const std::string next = NextPeriodText(before);
    std::vector<std::string> adds;
    for (int i = 0; i < kRuns; ++i) {
        // Numbers i+1 .. i+5: every run brings another draw for the same period.
        std::string draw = next + " ";
        for (int n = i + 1; n <= i + 5; ++n) draw += (n < 10 ? "0" : "") + std::to_string(n) + " ";
        adds.push_back("add '" + draw + "'");
    }
    const auto outcomes = AtOnce(adds);
    int landed = -1;
    for (int i = 0; i < kRuns; ++i) {
        const CommandOutcome& outcome = outcomes[static_cast<std::size_t>(i)];
        if (outcome.status == 0) {
            EXPECT_EQ(landed, -1) << "two runs said they stored " << next;
            landed = i;
        } else {
            EXPECT_EQ(outcome.status, 1) << outcome.out;
            EXPECT_NE(outcome.out.find("未作任何改动"), std::string::npos) << outcome.out;
        }
    }
    ASSERT_NE(landed, -1);
    const History after = Stored();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.newest().PeriodText(), next);
    EXPECT_EQ(after.newest().sorted[0], landed + 1);  // the draw of the run that said so
}

TEST_F(SharedFolderTest, ManySlipMergeAndWheelRunsEachKeepTheirOwnSlip) {
    // Own-pick slips: numbered, so every run reserves a number of its own.
    ExpectDistinctListedSlips(
        AtOnce(std::vector<std::string>(kRuns, "slip --own '' '01 02 03 04 05 06 '")));
    const std::vector<std::string> sources = Listed();
    ASSERT_EQ(sources.size(), std::size_t{kRuns});

    // Merges of the same slips: same lines, each in its own file, every one listed.
    std::string merge = "merge --range 1-8";
    for (const std::string& name : sources) merge += " '" + name + "'";
    const auto merged = AtOnce(std::vector<std::string>(kRuns, merge));
    ExpectDistinctListedSlips(merged);
    for (const CommandOutcome& outcome : merged) {
        const std::string text = ReadTextFile(files::PathFromUtf8(FirstLine(outcome.out)));
        // The six lines of the pick, once each.
        EXPECT_NE(text.find("实际投注：6注"), std::string::npos) << text;
    }

    const auto wheels = AtOnce(std::vector<std::string>(
        kRuns, "wheel --numbers '01 02 03 04 05 06 07' --hit 3 --keep 3 --seconds 0"));
    ExpectDistinctListedSlips(wheels);
    EXPECT_EQ(Listed().size(), std::size_t{3 * kRuns});
}

}  // namespace
}  // namespace hd
