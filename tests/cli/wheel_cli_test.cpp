// hd15x5-cli wheel as a user runs it: the slip on disk keeps its guarantee, joins the slip
// list, and comes out the same for the same seed; what makes no wheel is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "tables/number_text.h"
#include "test_support/cli_run.h"
#include "test_support/scratch_folder.h"
#include "tickets/slip_files.h"
#include "tickets/slip_lines.h"
#include "tickets/wheel.h"
#include "workspace/workspace.h"

namespace hd {
namespace {

using testing_support::Cli;
using testing_support::DirOption;

// Runs the wheel command and checks its exit status, its output and the slip it leaves on disk.
// Slips are read back as number masks, so their lines can be tested against the guarantee and
// compared with another slip whatever text surrounds them. The tests rely on the draw stored
// during setup: it makes 002 the next period, which the expected file names, slip header and list
// entries contain. Settings are written before the run that should read them.
std::vector<NumberMask> LinesOf(std::string_view slip) {
    std::vector<NumberMask> lines;
    ForEachLine(SlipCombinationSection(slip), [&](std::string_view line, std::size_t) {
        // An empty line holds no combination; keeping it would add an entry and upset the line
        // count checked later.
        if (!line.empty()) lines.push_back(MaskOf(line));
    });
    return lines;
}

// Each test gets a new fixture and so its own folder, which is why slip numbers start at 1 and
// names can be written out in full.
class WheelCliTest : public testing::Test {
  protected:
    // The draw of this year's first period, so that slips are for the second.
    void SetUp() override {
        ASSERT_EQ(Cli(Dir() + " add '" + year_ + "001 09 01 12 03 07 '").status, 0);
    }
    std::string Dir() const { return DirOption(dir_); }
    std::filesystem::path Slip(const std::string& name) const {
        // The names hold Chinese characters as UTF-8, so they are converted explicitly instead of
        // relying on the system's narrow encoding.
        return files::In(dir_, files::kSlipFolder) / files::PathFromUtf8(name);
    }
    // Read once, so the stored draw and the expected names agree even if the year changes during a
    // test.
    const std::string year_ = std::to_string(CurrentYear());
    testing_support::ScratchFolder scratch_{"hd_wheel_cli"};
    const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(WheelCliTest, WritesAListedSlipThatKeepsItsGuarantee) {
    const std::string ask = " wheel --numbers '02 03 05 07 08 11 12 13 14' --hit 4 --keep 3";
    const auto made = Cli(Dir() + ask + " --seconds 0.05");
    ASSERT_EQ(made.status, 0) << made.out;
    const auto first = Slip(year_ + "002期旋转9码中4保3-1.t");
    const std::string text = ReadTextFile(first);
    const std::vector<NumberMask> lines = LinesOf(text);
    // The bound can be checked by counting: nine numbers have 126 sets of four, and a line of five
    // shares at least three numbers with 5 + 10 * 4 = 45 of them, so 126 / 45 = 2.8 means at least
    // 3 lines.
    EXPECT_EQ(made.out,
              first.string() + "\nlines " + std::to_string(lines.size()) + " lower bound 3\n");
    // Uses the lines read from disk, so the guarantee is tested on what was saved; an empty result
    // means no set of four lacks a line that keeps three.
    EXPECT_FALSE(FirstUnkeptSet({MaskOf("02 03 05 07 08 11 12 13 14 "), 4, 3}, lines));
    EXPECT_EQ(SlipBetCount(text), static_cast<std::int64_t>(lines.size()));
    EXPECT_TRUE(
        text.starts_with("华东15选5投注单\r\n==============================\r\n"
                         "投注彩种：华东15选5\r\n投注期号：第" +
                         year_ +
                         "002期\r\n"
                         "投注形态：旋转9码中4保3\r\n"
                         "投注组合：02 03 05 07 08 11 12 13 14 \r\n"))
        << text;
    // LinesOf does not check the form of a line, so each one that is not empty must also parse as
    // a combination here.
    ForEachLine(SlipCombinationSection(text), [](std::string_view line, std::size_t) {
        EXPECT_TRUE(line.empty() || CombinationOfLine(line)) << line;
    });

    // The same seed and budget make the same lines, under the next free number; both are in
    // the list the window shows.
    ASSERT_EQ(Cli(Dir() + ask + " --seconds 0.05").status, 0);
    EXPECT_EQ(LinesOf(ReadTextFile(Slip(year_ + "002期旋转9码中4保3-2.t"))), lines);
    // The list has the names without .t, joined by a bar; the line end in the search text shows
    // that nothing follows the second.
    EXPECT_NE(ReadTextFile(files::In(dir_, files::kViewStateFile))
                  .find(year_ + "002期旋转9码中4保3-1|" + year_ + "002期旋转9码中4保3-2\r\n"),
              std::string::npos);
}

TEST_F(WheelCliTest, TheStoredBudgetIsUsedAndABadOneIsSaid) {
    const auto settings = files::In(dir_, files::kSettingsFile);
    std::filesystem::create_directories(settings.parent_path());
    const std::string ask = " wheel --numbers '01 02 03 04 05 06 07 08 09 10' --hit 3 --keep 3";
    // No --seconds is passed below, so the budget can only come from this key. The 19 lines
    // expected stay above the bound of 14, leaving room that a search could have used.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kWheelSecondsKey, "0", settings));
    const auto greedy = Cli(Dir() + ask);
    EXPECT_EQ(greedy.status, 0) << greedy.out;
    // Without any search, the greedy cover of 中3保3 over ten numbers.
    EXPECT_TRUE(greedy.out.ends_with("lines 19 lower bound 14\n")) << greedy.out;

    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kWheelSecondsKey, "soon", settings));
    // A goal whose greedy cover meets the bound: no search, whatever the budget.
    const auto noted =
        Cli(Dir() + " wheel --numbers '01 02 03 04 05 06 07' --hit 2 --keep 2 --seed 3");
    // Status 3 is neither the 0 of plain success nor the 1 or 2 of a refusal: the note says that
    // the unusable value counts as one second.
    EXPECT_EQ(noted.status, 3) << noted.out;
    EXPECT_NE(noted.out.find("设置xzsj=“soon”不是0到3600之间的秒数，按1.00秒计算。"),
              std::string::npos)
        << noted.out;
}

TEST_F(WheelCliTest, RefusesWhatMakesNoWheel) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // Unusable number lists give status 1, unusable options status 2. Each list after the first
    // breaks one rule only: with 05 given twice there are still six different numbers, so the
    // repeat is refused and not the count.
    const std::vector<Case> cases = {
        {"--numbers '01 02 03 04 05' --hit 3 --keep 3", 1,
         "要选6到15个不同的号码（01到15），现在是5个"},
        {"--numbers '01 02 03 04 05 16' --hit 3 --keep 3", 1, "“16”不是01到15之间的号码"},
        {"--numbers '01 02 03 04 05 x6' --hit 3 --keep 3", 1, "“x6”不是01到15之间的号码"},
        {"--numbers '01 02 03 04 05 05 06' --hit 3 --keep 3", 1, "号码05重复了"},
        {"--numbers '01 02 03 04 05 06' --hit 3 --keep 4", 2, "中3保4不能做旋转矩阵"},
        {"--numbers '01 02 03 04 05 06' --hit 6 --keep 2", 2, "--hit"},
        {"--numbers '01 02 03 04 05 06' --hit 3 --keep 3 --seconds -1", 2, "--seconds"},
        {"--numbers '01 02 03 04 05 06' --hit 3", 2, "--keep is required"},
    };
    for (const auto& c : cases) {
        const auto outcome = Cli(Dir() + " wheel " + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }
    // The case with --seconds -1 otherwise asks for a valid wheel that would take this name, so
    // its absence shows that the refusal left no slip.
    EXPECT_FALSE(std::filesystem::exists(Slip(year_ + "002期旋转6码中3保3-1.t")));
}

}  // namespace
}  // namespace hd
