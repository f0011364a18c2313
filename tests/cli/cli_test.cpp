// hd15x5-cli run as a user runs it: a folder, a sample history, stats, detail.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stats/statistics_row.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/history.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "store/text_codec.h"
#include "test_support/cli_run.h"
#include "test_support/scratch_folder.h"
#include "test_support/unreadable_file.h"
#include "tickets/custom_row.h"
#include "tickets/slip_files.h"
#include "tickets/verification.h"
#include "workspace/workspace.h"

namespace hd {
namespace {

using testing_support::Cli;
using testing_support::DirOption;

// Runs the command-line program as a child process against a scratch folder and judges it by its
// exit status, its printed text and the files it leaves behind. GoogleTest builds a new fixture
// for each test, so tests share no state and each must first make the history, settings or slips
// its commands read. A test usually lets one command write, then reads the file back through the
// library's own readers or compares its bytes before and after. Across the tests 0 means done, 1 a
// refusal, 2 a usage error and 3 done but with something left out or not saved.
class CliTest : public testing::Test {
  protected:
    // Goes in front of nearly every command, so a run works on the scratch folder and not on
    // whatever folder the program would pick itself.
    std::string Dir() const { return DirOption(dir_); }
    // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
    // its value from scratch_.path().
    testing_support::ScratchFolder scratch_{"hd_cli"};
    const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(CliTest, SampleStatsAndDetailEndToEnd) {
    // stats has nothing to count without draws, so the history comes first. ASSERT stops the test
    // here, since every later step would only fail for the same reason.
    ASSERT_EQ(Cli(Dir() + " sample --draws 120 --seed 5").status, 0);
    const auto stats = Cli(Dir() + " stats --n 2 --no-cache");
    ASSERT_EQ(stats.status, 0) << stats.out;
    EXPECT_NE(stats.out.find("统计用时"), std::string::npos);

    // Kept for the whole test: the printed view, the detail row and the second run are all
    // compared with this text.
    const auto summary = ReadTextFile(files::In(dir_, files::kSummaryFile));
    ASSERT_FALSE(summary.empty());
    EXPECT_TRUE(summary.starts_with("|连号状态|"));
    // The last field of a row is its order key, so the file must end with the row keyed 00001 and
    // a closing CR LF.
    EXPECT_TRUE(summary.ends_with("|00001\r\n"));

    // The summary view prints the file's lines; the detail of a form every item.
    const auto all = Cli(Dir() + " detail ★全部形态");
    ASSERT_EQ(all.status, 0);
    std::string crlf;
    // The program prints lines ending in LF while the file's text has CR LF. A CR is put in front
    // of each LF, so the two can be compared whole, character by character.
    for (char c : all.out) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(crlf, summary);

    const auto detail = Cli(Dir() + " detail 连号状态 --n 2");
    ASSERT_EQ(detail.status, 0) << detail.out;
    // One line for each item of the form, six here, counted by line ends. An extra heading or a
    // missing final newline would change the count.
    EXPECT_EQ(std::count(detail.out.begin(), detail.out.end(), '\n'), 6);
    EXPECT_TRUE(detail.out.starts_with("|连号状态|000|"));
    // The run's row of the form is one of the detail's rows, order key aside.
    const auto runRow = summary.substr(0, summary.find("\r\n"));
    // Cutting at the last '|' drops the order key, which belongs to the row's place in the summary
    // and need not be the same in the detail. What remains must appear in the detail unchanged.
    EXPECT_NE(detail.out.find(runRow.substr(0, runRow.rfind('|'))), std::string::npos);

    // A second run with one thread writes the same file.
    ASSERT_EQ(Cli(Dir() + " stats --n 2 --no-cache --threads 1").status, 0);
    // How the work is divided among threads must not show in the result, neither in the figures
    // nor in the order of the rows.
    EXPECT_EQ(ReadTextFile(files::In(dir_, files::kSummaryFile)), summary);
}

TEST_F(CliTest, WindowComesFromTheSettingsWhenNotGiven) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 30").status, 0);
    const auto settings = files::In(dir_, files::kSettingsFile);
    // The settings file may be the first thing in its folder. Creating a folder that already
    // exists is no error, so this holds whether or not sample made it.
    std::filesystem::create_directories(settings.parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kOmissionWindow, "0", settings));
    // Without --n the stored 0 is taken and refused just as a typed 0 would be. The message
    // repeats the number, which shows that the setting was really read.
    const auto refused = Cli(Dir() + " stats --no-cache");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！"),
              std::string::npos);
    // The refusal has to come before any writing, otherwise a summary of a run that never took
    // place would be left behind.
    EXPECT_FALSE(std::filesystem::exists(files::In(dir_, files::kSummaryFile)));
    // The stored 0 is still there, so success shows that a given --n wins over the setting.
    EXPECT_EQ(Cli(Dir() + " stats --no-cache --n 3").status, 0);
}

TEST_F(CliTest, RefusalsAndBadArguments) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // The folder stays empty throughout, which makes the order of the program's checks visible:
    // detail with --n 0 complains about N although there are no draws either, while the same
    // command without --n gets as far as the missing history.
    const std::vector<Case> cases = {
        {Dir() + " stats", 1, "没有开奖数据"},
        {Dir() + " detail 连号状态 --n 0", 1, "至少需要1期"},
        {Dir() + " detail 连号状态", 1, "没有开奖数据"},
        {Dir() + " add", 2, "DRAW is required"},
        {Dir() + " add '2026001 01 02 03 04 05 ' --n 3", 2, "add does not take --n 3"},
        {Dir() + " detail", 2, "FORMNAME is required"},
        {Dir() + " stats --n", 2, "--n: 1 required N missing"},
        {Dir() + " stats --bogus 1", 2, "stats does not take --bogus 1"},
        {Dir() + " frobnicate", 2, "no command frobnicate"},
        {Dir() + " sample", 2, "--draws"},
        {Dir() + " sample --draws 0", 2, "--draws"},
        {Dir() + " sample --draws 10 --seed x", 2, "--seed"},
        {"--dir /nonexistent/hd stats", 1, "no such folder"},
        {"--help", 0, "Usage: hd15x5-cli"},
        {"--version", 0, "hd15x5-cli 1."},
        {"--bogus", 2, "Usage: hd15x5-cli [OPTIONS]"},
        {Dir() + " stats --bogus", 2, "Usage: hd15x5-cli stats [OPTIONS]"},
    };
    for (const auto& c : cases) {
        const auto outcome = Cli(c.arguments);
        // EXPECT and not ASSERT, so one wrong case does not hide the ones after it. The arguments
        // and the output are added because the status alone would not tell which case failed.
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }
}

// Every stored ordering holds the fifteen numbers once each, as "NN " fields.
void ExpectOrderingsOfAllNumbers(const std::filesystem::path& settings) {
    // The ten orderings sit under numbered keys, the prefix followed by 1 to 10.
    for (int n = 1; n <= 10; ++n) {
        const auto key = std::string(keys::kRandomOrderingPrefix) + std::to_string(n);
        const auto ordering = ReadIniKey(keys::kSettingsSection, key, settings);
        // Fifteen fields of three characters make 45. The length is asserted because the loop
        // below indexes up to position 44. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(ordering.size(), 45u) << key << ": " << ordering;
        std::set<int> numbers;
        // Each step of 3 covers one field: two digits at i and i + 1, then the blank at i + 2.
        for (std::size_t i = 0; i < 45; i += 3) {
            EXPECT_EQ(ordering[i + 2], ' ');
            numbers.insert(std::stoi(ordering.substr(i, 2)));
        }
        // A set drops repeats, so fifteen entries mean fifteen different numbers. With 1 as the
        // smallest and 15 as the largest, they can only be 1 to 15, each once.
        EXPECT_EQ(numbers.size(), 15u) << ordering;
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), 15);
    }
}

TEST_F(CliTest, StatsMakesTheRandomOrderingsOnceWhenMissing) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 200 --seed 3").status, 0);
    const auto settings = files::In(dir_, files::kSettingsFile);
    // A refused run changes nothing.
    EXPECT_EQ(Cli(Dir() + " stats --n 0 --no-cache").status, 1);
    // Neither sample nor the refused stats may have created the settings file. This also gives the
    // next run a folder where every ordering is missing.
    EXPECT_FALSE(std::filesystem::exists(settings));

    // No --n and no settings file, yet the run succeeds: a window that was never stored is no
    // refusal, unlike a stored 0.
    const auto first = Cli(Dir() + " stats --no-cache");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("生成随机分组"), std::string::npos) << first.out;
    ExpectOrderingsOfAllNumbers(settings);
    // The random forms now have orderings to work on.
    const auto summary = ReadTextFile(files::In(dir_, files::kSummaryFile));
    EXPECT_NE(summary.find("|三分随机1组"), std::string::npos);

    // Stored orderings stay as they are, other settings too.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kOmissionWindow, "2", settings));
    // Taken after the window was changed to 2, so the comparison at the end covers that setting as
    // well as the ten orderings.
    const auto stored = ReadFileBytes(settings);
    const auto second = Cli(Dir() + " stats --no-cache");
    ASSERT_EQ(second.status, 0) << second.out;
    // The message appears only when orderings are made. Its absence, together with the unchanged
    // bytes, shows that the second run used the stored ones.
    EXPECT_EQ(second.out.find("生成随机分组"), std::string::npos) << second.out;
    EXPECT_EQ(ReadFileBytes(settings), stored);
}

TEST_F(CliTest, OrderingsThatCannotBeStoredAreReportedAndTheRunGoesOn) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 60").status, 0);
    // Has to run before the folder takes the settings file's place. Without --n, detail reads the
    // window from the settings, and it would then stop at the unreadable file instead of reaching
    // the unknown form.
    EXPECT_NE(Cli(Dir() + " detail 没有这个形态").out.find("no item list"), std::string::npos);
    // A folder where the settings file belongs: it cannot be read, so it is not written, and
    // the forms of the random orderings are left out with a warning.
    std::filesystem::create_directories(files::In(dir_, files::kSettingsFile));
    // N is a setting too: without --n the run has none to go by and says why.
    const auto noWindow = Cli(Dir() + " stats --no-cache");
    EXPECT_EQ(noWindow.status, 1) << noWindow.out;
    EXPECT_NE(noWindow.out.find("sz.ini 存在但无法读取"), std::string::npos) << noWindow.out;
    // With N given the window setting is not needed, so the same unreadable file now costs only
    // the random forms. The run finishes with 3 instead of stopping with 1.
    const auto outcome = Cli(Dir() + " stats --no-cache --n 1");
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    EXPECT_NE(outcome.out.find("随机分组未能保存"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("无法读取"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::filesystem::is_directory(files::In(dir_, files::kSettingsFile)));
    // Status 3 still means the summary was written, only without the forms that had no orderings.
    EXPECT_FALSE(ReadTextFile(files::In(dir_, files::kSummaryFile)).empty());
}

TEST_F(CliTest, ASettingsFileThatCannotBeReadIsSaidByEveryCommandThatNeedsASetting) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 60").status, 0);
    std::filesystem::create_directories(files::In(dir_, files::kSettingsFile));
    // Each of these reads a setting when it is not given on the command line.
    for (const char* command :
         {" update", " upgrade", " wheel --numbers '01 02 03 04 05 06 07' --hit 3 --keep 3",
          " backtest --n 1", " detail 连号状态"}) {
        // The status is 1 and not 3, because without the setting these commands cannot go on at
        // all. Compare stats with --n, which can leave some forms out and finish.
        const auto outcome = Cli(Dir() + command);
        EXPECT_EQ(outcome.status, 1) << command << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find("sz.ini 存在但无法读取"), std::string::npos) << command << "\n"
                                                                                << outcome.out;
    }
    EXPECT_TRUE(std::filesystem::is_directory(files::In(dir_, files::kSettingsFile)));
}

TEST_F(CliTest, AnInvalidStoredOrderingIsAWarningAndItsFormsAreLeftOut) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 80").status, 0);
    // This first run stores all ten orderings, so that the one overwritten below is the only bad
    // one and the forms of the others can still be expected.
    ASSERT_EQ(Cli(Dir() + " stats --no-cache").status, 0);
    const auto settings = files::In(dir_, files::kSettingsFile);
    // Ten proper fields and then one that is not a number. The value is present but unusable,
    // which is a different case from a missing key.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, "随4", "01 02 03 04 05 06 07 08 09 10 十一 ",
                            settings));
    const auto stored = ReadFileBytes(settings);
    const auto outcome = Cli(Dir() + " stats --no-cache");
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    EXPECT_NE(outcome.out.find("“随4”"), std::string::npos) << outcome.out;
    const auto summary = ReadTextFile(files::In(dir_, files::kSummaryFile));
    // Only the forms of ordering 4 disappear; those of ordering 3 next to it stay in the summary.
    EXPECT_EQ(summary.find("随机4"), std::string::npos);
    EXPECT_NE(summary.find("|三分随机3组"), std::string::npos);
    // An ordering is made only where none is stored. A bad one is reported and kept as it is, so
    // nothing the user typed is overwritten.
    EXPECT_EQ(ReadFileBytes(settings), stored);
}

TEST_F(CliTest, ManualEntryTakesWhatTheWindowTakes) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 5 --seed 2").status, 0);
    const auto store = files::In(dir_, files::kHistoryStore);
    // The bytes before any attempt, the measure for every refusal below: a refused entry must not
    // even rewrite the file with equal content.
    const auto before = ReadFileBytes(store);
    const History history = LoadHistoryStore(store).history;
    const std::string next = NextPeriodText(history);
    // The expected period is the newest plus 1, so plus 3 leaves two draws out. The refusal must
    // name the period that was expected.
    const std::string skipping = std::to_string(history.newest().Period() + 3);
    // The upper limit moves with the clock: next year is accepted and the year after it is not.
    // The text is therefore built at run time, like the last case of the table.
    const std::string years = "年份应在2000年至" + std::to_string(CurrentYear() + 1) + "年之间。";
    const struct {
        std::string text;
        std::string says;
    } refused[] = {
        {next + " 01 02 03 04", "输入格式不正确"},
        {next + " 01 02 03 04 05  ", "输入格式不正确"},
        {next + " 01 02 03 04 16 ", "01到15"},
        {next + " 01 02 03 04 04 ", "不能重复"},
        {skipping + " 01 02 03 04 05 ", "期号不对：应为" + next + "期"},
        {"3017001 01 02 03 04 05 ", "期号不对：3017001期的" + years + "未作任何改动。\n"},
        {"0000001 01 02 03 04 05 ", "期号不对：0000001期的" + years + "未作任何改动。\n"},
        {std::to_string(CurrentYear() + 2) + "001 01 02 03 04 05 ", years},
    };
    // The text goes in single quotes because its blanks matter: one blank after the last number is
    // accepted, two are a format error.
    for (const auto& c : refused) {
        const auto outcome = Cli(Dir() + " add '" + c.text + "'");
        EXPECT_EQ(outcome.status, 1) << c.text;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << outcome.out;
        EXPECT_EQ(ReadFileBytes(store), before) << c.text;
    }
    // The numbers are given out of order on purpose. The program must sort them both in the line
    // it prints and in the store.
    const auto added = Cli(Dir() + " add '" + next + " 07 01 12 03 09 '");
    ASSERT_EQ(added.status, 0) << added.out;
    EXPECT_NE(added.out.find(next + " 01 03 07 09 12"), std::string::npos) << added.out;
    // The store keeps a year's draws under the four-digit year, with a draw's numbers run
    // together, so 01 03 07 09 12 is found as 0103070912.
    EXPECT_NE(ReadIniKey("h", next.substr(0, 4), store).find("0103070912"), std::string::npos);
    EXPECT_EQ(Cli(Dir() + " add '" + next + " 07 01 12 03 09 '").status, 1);  // not twice
    // Without the blank after the last number, as the window takes it too.
    const std::string after = std::to_string(history.newest().Period() + 2);
    EXPECT_EQ(Cli(Dir() + " add '" + after + " 05 04 03 02 01'").status, 0);
    EXPECT_EQ(LoadHistoryStore(store).history.newest().NumberText(), "01 02 03 04 05");
    // Next year's first draw is plausible whatever the day.
    const std::string nextYear = std::to_string(CurrentYear() + 1) + "001";
    // A jump from this year's early draws to 001 of next year is taken as a new year's start,
    // whereas a gap within the year was refused above.
    EXPECT_EQ(Cli(Dir() + " add '" + nextYear + " 02 04 06 08 10 '").status, 0);
}

TEST_F(CliTest, AStoreThatCannotBeReadStopsEveryCommandThatNeedsIt) {
    const auto store = files::In(dir_, files::kHistoryStore);
    // sample has not run here, so the folder that should hold the store does not exist yet and has
    // to be made before anything can stand in the store's place.
    std::filesystem::create_directories(store.parent_path());
    const testing_support::UnreadableFile unreadable(store);
    ASSERT_TRUE(unreadable.Made());
    for (const char* command : {" stats", " detail 连号状态", " add '2026001 01 02 03 04 05 '"}) {
        const auto outcome = Cli(Dir() + command);
        EXPECT_EQ(outcome.status, 1) << command;
        EXPECT_NE(outcome.out.find("无法读取"), std::string::npos) << command << outcome.out;
    }
    // Matters most for add, which would write the store: taking an unreadable store for an empty
    // one would replace the user's whole history with one draw.
    EXPECT_TRUE(unreadable.Untouched());
}

TEST_F(CliTest, SampleKeepsAnExistingHistoryUnlessForced) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 20 --seed 1").status, 0);
    const auto store = files::In(dir_, files::kHistoryStore);
    const auto before = ReadFileBytes(store);
    // Another count and another seed, so that if the refusal failed to hold, the file would surely
    // differ.
    const auto refused = Cli(Dir() + " sample --draws 40 --seed 2");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("--force"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(store), before);
    EXPECT_EQ(Cli(Dir() + " sample --draws 40 --seed 2 --force").status, 0);
    EXPECT_NE(ReadFileBytes(store), before);
}

// A sample is drawn as the game draws: one draw a day, the newest in this year; a folder that
// is not there yet is made, with its parents.
TEST_F(CliTest, SampleEndsThisYearOneDrawADayAndMakesItsFolder) {
    // Neither "new" nor the folder below it exists, and the second name is not ASCII, so this
    // covers both making the parents and carrying the name through to the file system.
    const auto folder = dir_ / "new" / "样本";
    const auto outcome = Cli(DirOption(folder) + " sample --draws 800 --seed 3");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const History history = LoadHistoryStore(files::In(folder, files::kHistoryStore)).history;
    ASSERT_EQ(history.size(), 800u);
    EXPECT_EQ(outcome.out, "写入 800 期：" + history[0].PeriodText() + " - " +
                               history.newest().PeriodText() + "\n");
    EXPECT_EQ(history.newest().year, CurrentYear());
    std::map<int, int> perYear;
    for (const Draw& draw : history.draws) ++perYear[draw.year];
    // Two years hold at most 366 + 365 = 731 draws, so 800 draws at one a day must reach into a
    // third year.
    EXPECT_GE(perYear.size(), 3u);
    for (const auto& [year, count] : perYear) {
        EXPECT_LE(count, IsLeapYear(year) ? 366 : 365) << year;
    }
    // The same draws for the same seed as before the periods followed the calendar.
    const History numbers = GenerateHistory(800, 3);
    EXPECT_EQ(history[0].balls, numbers[0].balls);
    EXPECT_EQ(history.newest().balls, numbers.newest().balls);

    // A file where the folder belongs cannot be made into one.
    ASSERT_TRUE(WriteTextFile(dir_ / "file", "x"));
    const auto blocked = Cli(DirOption(dir_ / "file") + " sample --draws 5");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.out.find("hd15x5-cli: cannot make the folder"), std::string::npos)
        << blocked.out;
}

// A store that cannot be read is not replaced without --force, with the words every other
// command uses for it.
TEST_F(CliTest, SampleRefusesAStoreThatCannotBeReadUnlessForced) {
    const auto store = files::In(dir_, files::kHistoryStore);
    std::filesystem::create_directories(store.parent_path());
    {
        const testing_support::UnreadableFile unreadable(store);
        ASSERT_TRUE(unreadable.Made());
        for (const char* command : {" sample --draws 5", " stats"}) {
            const auto refused = Cli(Dir() + command);
            EXPECT_EQ(refused.status, 1) << command;
            EXPECT_NE(refused.out.find("hd15x5-cli: 开奖数据文件 " + store.string() +
                                       " 存在但无法读取（"),
                      std::string::npos)
                << command << refused.out;
        }
        EXPECT_TRUE(unreadable.Untouched());
    }
    // --force goes ahead without being able to read the old store, and the result must be a proper
    // store of the five new draws.
    EXPECT_EQ(Cli(Dir() + " sample --draws 5 --force").status, 0);
    EXPECT_EQ(LoadHistoryStore(store).history.size(), 5u);
}

// The data folder has the desktop program's name too, and may stand on either side of the
// command; one given after the command wins over one given before.
TEST_F(CliTest, FolderOptionTakesBothNamesBeforeOrAfterTheCommand) {
    // '{}' stands for the folder. In the last line the first folder does not exist, so the command
    // can succeed only if the later option wins.
    const std::vector<std::string> placements = {
        "--dir '{}' sample --draws 5",
        "--appdir '{}' sample --draws 5",
        "sample --draws 5 --dir '{}'",
        "sample --appdir '{}' --draws 5",
        "--dir /nonexistent/hd sample --draws 5 --appdir '{}'",
    };
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // A folder of its own for each placement. In a shared one, the store left by the first run
        // would make the later existence checks pass, and sample would refuse to run again.
        const auto folder = dir_ / std::to_string(i);
        std::filesystem::create_directories(folder);
        auto arguments = placements[i];
        arguments.replace(arguments.find("{}"), 2, folder.string());
        const auto outcome = Cli(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments << "\n" << outcome.out;
        EXPECT_TRUE(std::filesystem::exists(files::In(folder, files::kHistoryStore))) << arguments;
    }
}

// Usage errors exit with 2, say what was wrong and run nothing.
TEST_F(CliTest, UsageErrorsRunNothing) {
    const struct {
        std::string arguments;
        const char* says;
    } cases[] = {
        {Dir(), "no command given"},
        {"", "no command given"},
        {Dir() + " stats --threads 257", "--threads: takes a whole number 0..256"},
        {Dir() + " stats --threads -1", "--threads: takes a whole number 0..256"},
        {Dir() + " detail 连号状态 --threads 1.5", "--threads: takes a whole number 0..256"},
        {Dir() + " sample --draws 100001", "--draws: takes a whole number 1..100000"},
        {Dir() + " sample --draws 0x10", "--draws: takes a whole number 1..100000"},
        {Dir() + " sample --draws 5 --seed -1", "--seed: takes a whole number"},
        {Dir() + " sample --draws 5 --seed 18446744073709551616", "--seed: takes a whole number"},
        {Dir() + " sample --draws ''", "--draws: takes a whole number"},
        {Dir() + " stats --n ''", "--n: may not be empty"},
        {Dir() + " detail ''", "FORMNAME: may not be empty"},
        {"--dir '' sample --draws 5", "--dir: may not be empty"},
        {Dir() + " stats extra", "stats does not take extra"},
        {Dir() + " --bogus 2 stats", "not understood before the command: --bogus 2"},
#ifndef _WIN32  // Windows passes words as UTF-16: bytes that are no UTF-8 cannot reach it
        {Dir() + " detail '\xFF'", "argument 4 is not UTF-8 text"},
        {Dir() + " add '2026001 01 02 03 04 \xED\xA0\x80 '", "not UTF-8 text"},
#endif
        {"help bogus", "no command bogus"},
    };
    // The limits are tried just outside: 257 threads, 100001 draws, and 18446744073709551616,
    // which is 2^64 and one more than 64 bits can hold. The bytes ED A0 80 have the shape of UTF-8
    // but encode a surrogate, which UTF-8 does not allow.
    for (const auto& c : cases) {
        const auto outcome = Cli(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }
    // Several cases are sample commands with one bad option. No store may exist after them, which
    // shows that the arguments are judged before any work starts.
    EXPECT_FALSE(std::filesystem::exists(files::In(dir_, files::kHistoryStore)));
}

// Words reach the program as they were given, whatever quotes, backslashes, spaces or Chinese
// characters they hold (Windows hands them over as one line that the program splits again).
TEST_F(CliTest, WordsReachTheProgramAsGiven) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 5").status, 0);
    for (const std::string name :
         {R"(a "b" c)", R"(C:\dir\)", R"(\"x\)", R"(\)", R"(")", "形态 名", " "}) {
        // The words are passed as a list and not as one quoted line, so the test's own quoting
        // cannot alter them or hide a mistake.
        const auto outcome =
            testing_support::RunProgram(HD_CLI_PATH, {"--dir", dir_.string(), "detail", name});
        EXPECT_EQ(outcome.status, 1) << name;
        // The name is no known form, so the program repeats it in its refusal. The newline right
        // after it shows that nothing was added or lost at the end, which matters for a trailing
        // backslash and for the single blank.
        EXPECT_NE(outcome.out.find("no item list for " + name + "\n"), std::string::npos)
            << name << "\n"
            << outcome.out;
    }
}

// Numbers are decimal whatever their leading zeros; the largest seed is taken.
TEST_F(CliTest, WholeNumbersAreReadAsDecimal) {
    // Read as octal, 010 would give 8 draws and not 10. The seed is 2^64 - 1, the largest 64-bit
    // value and one below the number refused among the usage errors.
    const auto outcome = Cli(Dir() + " sample --draws 010 --seed 18446744073709551615");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("写入 10 期"), std::string::npos) << outcome.out;
    // 0256 is 256, the largest thread count allowed. Read as octal it would be 174 and pass as
    // well, so the count of draws above is the sharper check.
    EXPECT_EQ(Cli(Dir() + " stats --n 2 --threads 0256 --no-cache").status, 0);
}

// Each command's help goes out with status 0 and names that command's options.
TEST_F(CliTest, HelpOfEachCommandNamesItsOptions) {
    const struct {
        const char* arguments;
        std::vector<const char*> names;
    } cases[] = {
        {"--help", {"stats", "detail", "sample", "add", "--appdir", "exit status"}},
        {"stats --help", {"--n N", "--threads K", "--no-cache", "--dir,--appdir"}},
        {"detail -h", {"FORMNAME", "--n N", "--threads K", "--no-cache"}},
        {"sample --help", {"--draws COUNT", "--seed S", "--force"}},
        {"--dir /nonexistent/hd add --help", {"DRAW", "--dir,--appdir"}},
        {"help sample", {"--draws COUNT"}},
        {"match --help", {"--form F", "--item I", "--ref DRAW"}},
        {"slip --help", {"--form F", "--item I", "--own LIST"}},
    };
    // One case names a folder that does not exist and still expects 0: help is answered before the
    // folder is looked at.
    for (const auto& c : cases) {
        const auto outcome = Cli(c.arguments);
        EXPECT_EQ(outcome.status, 0) << c.arguments << "\n" << outcome.out;
        for (const char* name : c.names) {
            EXPECT_NE(outcome.out.find(name), std::string::npos) << c.arguments << ": " << name;
        }
    }
}

// The condition test and slips, as a script would check the program: every satisfying line in
// enumeration order; the slip a ticked row makes, joining the saved slip list.
TEST_F(CliTest, MatchPrintsTheSatisfyingCombinations) {
    // The folder holds no history yet. --ref supplies the draw to compare with, so match can work
    // without a store.
    const auto one =
        Cli(Dir() + " match --form 5码出5-5 --item '03 05 07 09 11 ' --ref '01 02 03 04 05'");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.out, "03 05 07 09 11 \n");

    const auto all = Cli(Dir() + " match --form 没有这种形态 --item x --ref '01 02 03 04 05'");
    // An unknown form rules nothing out, so every combination is printed: five out of fifteen
    // makes 15*14*13*12*11 / 120 = 3003 lines.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3003);
    EXPECT_TRUE(all.out.starts_with("01 02 03 04 05 \n01 02 03 04 06 \n"));
    EXPECT_TRUE(all.out.ends_with("11 12 13 14 15 \n"));

    // Without --ref, 出号再现 compares with the latest draw of the history.
    ASSERT_EQ(Cli(Dir() + " add '2026001 09 01 12 03 07 '").status, 0);
    const auto repeat = Cli(Dir() + " match --form 出号再现2位 --item ●○○○●");
    ASSERT_EQ(repeat.status, 0) << repeat.out;
    EXPECT_TRUE(repeat.out.starts_with("01 02 03 04 07 \n")) << repeat.out;
    // The newline in front ties the match to the start of a line, so the numbers must be a whole
    // combination.
    EXPECT_NE(repeat.out.find("\n03 07 09 11 12 \n"), std::string::npos);
    EXPECT_EQ(repeat.out.find("01 02 03 04 05 "), std::string::npos);
}

TEST_F(CliTest, SlipWritesTheRowsSlipAndTheOwnPickSlip) {
    const std::string year = std::to_string(CurrentYear());
    // With 001 as the only draw, the slips below are for 002, which is why that period appears in
    // every name.
    ASSERT_EQ(Cli(Dir() + " add '" + year + "001 09 01 12 03 07 '").status, 0);
    ASSERT_TRUE(
        WriteIniKey(keys::kUserSection, keys::kUser, "张三", files::In(dir_, files::kUserFile)));
    const auto slip = Cli(Dir() + " slip --form 除三分布●●●○○ --item '000**'");
    ASSERT_EQ(slip.status, 0) << slip.out;
    const auto slips = files::In(dir_, files::kSlipFolder);
    // The item is 000**, but the file is named 000##, since '*' is not allowed in Windows file
    // names. The slip's own text keeps the asterisks, as the check on its contents shows.
    const auto complete = slips / files::PathFromUtf8(year + "002期除三分布●●●○○→000##.t");
    // The path and a newline are the whole output, so that a script can take it as it stands.
    EXPECT_EQ(slip.out, complete.string() + "\n");
    const std::string text = ReadTextFile(complete);
    EXPECT_NE(text.find("投注组合：000**\r\n投注金额：24注×2元/注=48元\r\n投单制作：张三\r\n"),
              std::string::npos);

    // Two lists after --own: the first holds the numbers every combination must contain, the
    // second those that fill it up. The first may be empty, as in the next call, but it must still
    // be given.
    const auto own = Cli(Dir() + " slip --own '09 02 ' '12 01 05 03 07 '");
    ASSERT_EQ(own.status, 0) << own.out;
    EXPECT_NE(own.out.find(year + "002期自选单-1.t"), std::string::npos);
    EXPECT_NE(Cli(Dir() + " slip --own '' '01 02 03 04 05 '").out.find("自选单-2.t"),
              std::string::npos);
    // The saved list is one line with the slip names joined by '|' in the order they were made,
    // without the .t ending.
    const auto view = ReadTextFile(files::In(dir_, files::kViewStateFile));
    EXPECT_NE(view.find("\r\n" + year + "002期除三分布●●●○○→000##|" + year + "002期自选单-1|" +
                        year + "002期自选单-2\r\n"),
              std::string::npos)
        << view;

    // Why no slip is made, and lists or names that cannot be used.
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {" slip --own '' '01 02 03 04 '", 1, "不足5个"},
        {" slip --own '01 02 03 04 05 06 ' '07 '", 1, "胆码多于5个"},
        {" slip --own '' '01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 '", 1, "15个号球"},
        {" slip --own '01 ' '01 02 03 04 05 '", 2, "重复"},
        {" slip --own '' '1 2 3 4 5 '", 2, "格式有误"},
        {" slip --own '01 '", 2, "--own"},
        {" slip --form 形态 --item '../x'", 1, "不能用作文件名"},
        {" slip", 2, "--form and --item, or --own"},
        {" slip --form 连号状态", 2, "--form requires --item"},
        {" slip --form 连号状态 --item 100 --own '' '01 02 03 04 05 '", 2, "excludes"},
        {" match --form 连号状态 --item 100 --ref '01 02 03 04'", 2, "--ref: takes five"},
        {" match --item 100", 2, "--form is required"},
    };
    // Well-formed lists that cannot make a slip give 1, such as too few numbers, more than five in
    // the first list or all fifteen. Malformed or repeated numbers and wrong option combinations
    // give 2.
    for (const auto& c : cases) {
        const auto outcome = Cli(Dir() + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }
    // The item '../x' would lead out of the slip folder if it were used in a path. No file may
    // have appeared outside it.
    EXPECT_FALSE(std::filesystem::exists(files::In(dir_, "data/x.t")));
    // Counting the entries shows that none of the refused commands left a file, not even an empty
    // or temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(slips),
                            std::filesystem::directory_iterator()),
              4);  // the three slips and the view-state file, nothing else
}

// Every slip is for the draw after the newest, and a history that ended last year makes them
// for this year's first draw: own-pick, complete, merged and wheel slips alike.
TEST_F(CliTest, EverySlipTakesTheSamePeriod) {
    const std::string thisYear = std::to_string(CurrentYear());
    const struct {
        int year;  // of the 31 draws
        std::string period;
    } cases[] = {
        {CurrentYear(), thisYear + "032"},
        {CurrentYear() - 1, thisYear + "001"},
    };
    // After 31 draws of this year the next period is 032. After 31 draws of last year it is not
    // last year's 032 but this year's 001.
    for (const auto& c : cases) {
        const auto folder = dir_ / std::to_string(c.year);
        const auto store = files::In(folder, files::kHistoryStore);
        std::filesystem::create_directories(store.parent_path());
        // Written through the library because the sample command always ends in the current year
        // and could not make a history that stopped last year.
        ASSERT_TRUE(WriteHistoryStore(store, GenerateHistory(31, 3, c.year)));
        const std::string dir = DirOption(folder);
        const struct {
            std::string arguments;
            std::string made;
        } commands[] = {
            {" slip --own '' '01 02 03 04 05 06 '", "期自选单-1"},
            {" slip --form 连号状态 --item 200", "期连号状态→200"},
            {" merge --range 1-2 " + c.period + "期自选单-1 " + c.period + "期连号状态→200",
             "期优选单-1"},
            {" wheel --numbers '01 02 03 04 05 06' --hit 4 --keep 4 --seconds 0.05",
             "期旋转6码中4保4-1"},
        };
        // The order counts: merge names the two slips made by the commands before it, so it has
        // nothing to merge if it runs first.
        for (const auto& command : commands) {
            const auto outcome = Cli(dir + command.arguments);
            EXPECT_EQ(outcome.status, 0) << command.arguments << "\n" << outcome.out;
            // The slip's name, after the folder's separator (which is the system's own).
            EXPECT_NE(outcome.out.find(c.period + command.made + ".t\n"), std::string::npos)
                << c.year << command.arguments << "\n"
                << outcome.out;
        }
    }
}

// The chart's geometry from outside: a fixed legend to the twip, and the rows of a real run,
// whose figures must agree with the row's own fields.
TEST_F(CliTest, ChartPrintsTheFiguresAndPointsOfALegend) {
    // The runs are 2, 0, 3, 2: three appearances, longest 3, average 7 / 3 = 2, current 2. The
    // scale is 4900 / 3, so a run of 2 stands at 5800 - 3266.67 = 2533 and a run of 3 at 900. No
    // folder is given, as the chart needs only the legend.
    const auto small = Cli("chart --legend '2★★3★2'");
    ASSERT_EQ(small.status, 0) << small.out;
    EXPECT_EQ(small.out, "3 3 2 2\n150 2533\n300 5800\n450 900\n600 2533\n");
    // An empty legend is a single run of 0: no appearance, all figures 0, and one point on the
    // bottom line.
    EXPECT_EQ(Cli("chart --legend ''").out, "0 0 0 0\n150 5800\n");

    ASSERT_EQ(Cli(Dir() + " sample --draws 600 --seed 7").status, 0);
    ASSERT_EQ(Cli(Dir() + " stats --n 2 --no-cache").status, 0);
    std::istringstream summary(ReadTextFile(files::In(dir_, files::kSummaryFile)));
    int rows = 0;
    // Thirty rows are enough, as each one starts the program again. The count is tested before
    // getline, so no line is read and then dropped.
    for (std::string line; rows < 30 && std::getline(summary, line); ++rows) {
        // getline removes the LF and leaves the CR, which would otherwise end up in the row's last
        // field.
        const StatisticsRow row = SplitRow(line.substr(0, line.size() - 1));  // less the CR
        const auto chart = Cli("chart --legend '" + row.legend + "'");
        ASSERT_EQ(chart.status, 0) << row.legend << "\n" << chart.out;
        std::istringstream printed(chart.out);
        long long appearances = 0, longest = 0, average = 0, current = 0;
        printed >> appearances >> longest >> average >> current;
        EXPECT_EQ(std::to_string(appearances), row.occurrences) << line;
        EXPECT_EQ(std::to_string(current), row.currentOmission) << line;
        std::vector<std::pair<long long, long long>> points;
        // Reads pairs until the numbers run out, so a surplus point is noticed by the size check
        // that follows.
        for (long long x = 0, y = 0; printed >> x >> y;) points.emplace_back(x, y);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(appearances + 1)) << line;
        // Up to 85 appearances the last point stands at 150 for each point, 12900 at most. From 86
        // on the chart is moved so that the newest point is always at 13150.
        EXPECT_EQ(points.back().first, appearances > 85 ? 13150 : 150 * (appearances + 1));
        // A longest run of 0 would divide by zero. The scale is then 0 and every point lies at
        // 5800.
        const double f = longest == 0 ? 0.0 : 4900.0 / static_cast<double>(longest);
        EXPECT_EQ(points.back().second, std::llround(5800 - static_cast<double>(current) * f))
            << line;
    }
    // Without this a summary that was short or empty would pass, because the loop would simply
    // compare fewer rows.
    EXPECT_EQ(rows, 30);

    const auto bad = Cli("chart --legend '2★a★3'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("出现图例只能由遗漏次数和“★”组成，第2段是“a”"), std::string::npos)
        << bad.out;
    EXPECT_EQ(Cli("chart").status, 2);
}

// 投单优选 and 投单兑奖 from outside: slips merged by name, and a slip checked for prizes.
TEST_F(CliTest, MergeAndPrizeWorkOnNamedSlips) {
    const std::string year = std::to_string(CurrentYear());
    ASSERT_EQ(Cli(Dir() + " add '" + year + "001 09 01 12 03 07 '").status, 0);
    ASSERT_EQ(Cli(Dir() + " slip --form 连号状态 --item 200").status, 0);
    ASSERT_EQ(Cli(Dir() + " slip --form 首位分布 --item 00011").status, 0);
    const auto slips = files::In(dir_, files::kSlipFolder);

    // The slips are named in the opposite order to their making. The merged slip must list them as
    // named, not as made.
    const auto merged = Cli(Dir() + " merge --range 2-2 '" + year + "002期首位分布→00011' '" +
                            year + "002期连号状态→200'");
    ASSERT_EQ(merged.status, 0) << merged.out;
    const auto first = slips / files::PathFromUtf8(year + "002期优选单-1.t");
    EXPECT_EQ(merged.out, first.string() + "\n");
    // The two slips hold 1755 combinations together, which would cost 3510. The range 2-2 keeps
    // 222 of them, costing 444.
    EXPECT_NE(ReadTextFile(first).find("投注项目：2个组合项目2-2，分别为：\r\n▲首位分布→00011\r\n"
                                       "▲连号状态→200\r\n总计需投：1755注×2元/注=3510元\r\n"
                                       "实际投注：222注×2元/注=444元\r\n"),
              std::string::npos);
    const auto missing =
        Cli(Dir() + " merge --range 1-2 '" + year + "002期连号状态→200' " + year + "002期没有");
    // A name without a slip does not stop the merge. The slip is made from what was found, and
    // status 3 with the message tells that one name added nothing.
    EXPECT_EQ(missing.status, 3) << missing.out;
    EXPECT_NE(missing.out.find("优选单-2.t\n"), std::string::npos);
    EXPECT_NE(missing.out.find("no slip " + year + "002期没有: it adds nothing"),
              std::string::npos);
    EXPECT_NE(ReadTextFile(files::In(dir_, files::kViewStateFile))
                  .find("|" + year + "002期优选单-1|" + year + "002期优选单-2\r\n"),
              std::string::npos);
    // A range without a dash cannot be read at all, so it is a usage error. The ranges below can
    // be read but keep nothing, which is a refusal with status 1.
    EXPECT_EQ(Cli(Dir() + " merge --range 2 '" + year + "002期连号状态→200'").status, 2);
    // A range that can keep nothing of the slips named is refused, and nothing is written.
    for (const std::string range : {"5-9", "2-1"}) {
        const auto refused = Cli(Dir() + " merge --range " + range + " '" + year +
                                 "002期首位分布→00011' '" + year + "002期连号状态→200'");
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(refused.out.find("容错范围“" + range + "”"), std::string::npos) << refused.out;
        EXPECT_NE(refused.out.find("选不出任何号码，没有生成优选单！\n"), std::string::npos);
        // Slips 1 and 2 exist, so 3 is the number a wrongly made slip would get.
        EXPECT_FALSE(
            std::filesystem::exists(slips / files::PathFromUtf8(year + "002期优选单-3.t")));
    }

    // A slip for the drawn period 2026001 (01 03 07 09 12), written by hand.
    ASSERT_TRUE(WriteTextFile(slips / files::PathFromUtf8(year + "001期手工.t"),
                              "华东15选5投注单\r\n==============================\r\n"
                              "01 03 07 09 12 \r\n01 03 07 09 13 \r\n01 02 04 05 06 \r\n"));
    // Against the draw 01 03 07 09 12 the first line has all five numbers and the second has four,
    // which pays 10. The third shares only 01 and is printed without a remark.
    const auto won = Cli(Dir() + " prize " + year + "001期手工");
    EXPECT_EQ(won.status, 0) << won.out;
    EXPECT_NE(won.out.find("01 03 07 09 12 喜中1等奖\n01 03 07 09 13 命中10元\n01 02 04 05 06 \n"
                           "恭喜恭喜，当前投注单“" +
                           year + "001期手工”命中大奖！\n（尚未设置开奖结果网页"),
              std::string::npos)
        << won.out;
    // The results page is the only thing that changes between the two runs, so the different last
    // line must come from this setting.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kResultsPage,
                            "https://results.example/js15x5.shtml",
                            files::In(dir_, files::kSettingsFile)));
    EXPECT_NE(Cli(Dir() + " prize " + year + "001期手工")
                  .out.find("命中大奖！\n网页：https://results.example/js15x5.shtml\n"),
              std::string::npos);

    // Slip 002 is for a draw that has not taken place. The whole output is compared, so no line of
    // the slip may be printed before the refusal.
    const auto early = Cli(Dir() + " prize " + year + "002期优选单-1");
    EXPECT_EQ(early.status, 1);
    EXPECT_EQ(early.out, year + "002期还没有开奖！\n");
    const auto none = Cli(Dir() + " prize " + year + "002期没有");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("no slip " + year + "002期没有"), std::string::npos);

    // A slip with no combination has nothing to check; a link out of the slip folder is not read.
    ASSERT_TRUE(WriteTextFile(slips / files::PathFromUtf8(year + "001期空.t"), ""));
    const auto empty = Cli(Dir() + " prize " + year + "001期空");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "投注单“" + year + "001期空”中没有可兑奖的号码！\n");
#ifndef _WIN32  // links need a privilege there
    // A copy of a slip that was just checked with success, so the refusal can only be due to where
    // the file lies and not to what it holds.
    const auto outside = dir_ / "outside.t";
    std::filesystem::copy_file(slips / files::PathFromUtf8(year + "001期手工.t"), outside);
    const auto link = slips / files::PathFromUtf8(year + "001期外.t");
    std::filesystem::create_symlink(outside, link);
    const auto linked = Cli(Dir() + " prize " + year + "001期外");
    EXPECT_EQ(linked.status, 1);
    // The target is expected in its canonical form, because the scratch folder's own path may run
    // through a link.
    EXPECT_EQ(linked.out, "hd15x5-cli: " + link.string() + ": 它链接到投注单文件夹以外的文件 " +
                              std::filesystem::canonical(outside).string() + "，不予读取\n");
#endif
}

#ifndef _WIN32  // FIFOs are POSIX's
// A FIFO no one writes to, wherever a command reads or writes a file, is refused at once with
// the reason; nothing waits for it and nothing replaces it.
TEST_F(CliTest, AFifoHoldsNoCommandUp) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 40 --seed 6").status, 0);
    const auto store = files::In(dir_, files::kHistoryStore);
    const std::string period = LoadHistoryStore(store).history.draws.back().PeriodText();
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string slip = period + "期管道";
    // mkfifo does not make missing parents, and no command in this test has written a slip yet.
    std::filesystem::create_directories(SlipFolder(dir_));
    ASSERT_EQ(::mkfifo(SlipFileOf(dir_, slip).path.c_str(), 0600), 0);
    const std::string pipe = "不是普通文件，而是命名管道";
    const std::string quoted = "'" + fifo.string() + "'";
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {" import --dry-run " + quoted, 1, "无法读取文件 " + fifo.string() + "（" + pipe + "）"},
        {" import " + quoted, 1, "无法读取文件 " + fifo.string() + "（" + pipe + "）"},
        {" verify --rows " + quoted, 1, "存在但无法读取（" + pipe + "）"},
        {" export " + quoted, 1, "开奖数据未能导出到 " + fifo.string() + "：" + pipe},
        {" prize " + slip, 1, pipe},
        {" merge --range 1-1 " + slip, 3, "投单“" + slip + "”无法读取，未计入优选：" + pipe},
    };
    // Opening a FIFO for reading normally waits until someone opens it for writing. A command that
    // just opened the file would hang here and never reach the comparison of its status.
    for (const auto& c : cases) {
        const auto outcome = Cli(Dir() + c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }

    // The slip list and the store themselves.
    const auto viewState = files::In(dir_, files::kViewStateFile);
    // The slip list comes before the store, because the slip command still needs a readable
    // history to know its period. The slip itself is made, and status 3 reports that only the list
    // could not be saved.
    std::filesystem::remove(viewState);
    ASSERT_EQ(::mkfifo(viewState.c_str(), 0600), 0);
    const auto listed = Cli(Dir() + " slip --form 连号状态 --item 200");
    EXPECT_EQ(listed.status, 3) << listed.out;
    EXPECT_NE(listed.out.find("投单列表未能保存：文件 " + viewState.string() + " 存在但无法读取（" +
                              pipe + "）"),
              std::string::npos)
        << listed.out;
    std::filesystem::remove(store);
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    const auto stats = Cli(Dir() + " stats");
    EXPECT_EQ(stats.status, 1);
    EXPECT_NE(stats.out.find("开奖数据文件 " + store.string() + " 存在但无法读取（" + pipe + "）"),
              std::string::npos)
        << stats.out;
    // All four are still FIFOs: a command that writes a new file and renames it over the old name
    // would have turned one into a regular file.
    for (const auto& kept : {fifo, viewState, store, SlipFileOf(dir_, slip).path})
        EXPECT_TRUE(std::filesystem::is_fifo(kept)) << kept;
}
#endif

TEST_F(CliTest, VerifyPrintsHitOrMissPerRowThenTheMessage) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 40 --seed 6").status, 0);
    const auto none = Cli(Dir() + " verify");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("hd15x5-cli stats writes it"), std::string::npos) << none.out;

    const History history = LoadHistoryStore(files::In(dir_, files::kHistoryStore)).history;
    // The expected output is built with the library's own calls, so the test holds the program to
    // printing what VerifyRow and VerificationMessage say, whatever the sample's draws are.
    const VerificationDraws draws = DrawsToVerify(history);
    // Besides plain rows there is one with a tick in front, one of a form nobody knows and one
    // with nothing but separators. Each must get its own line in the output.
    const std::vector<std::string> lines = {"|连号状态|000|", "√|连号状态|100|1|2|3|4|5|6",
                                            "|出号再现1位|●○○○○|", "|不认识的形态|x|", "|||"};
    std::string expected;
    std::size_t hits = 0;
    for (const auto& line : lines) {
        const bool hit = VerifyRow(SplitRow(line), draws);
        // A bool adds 0 or 1, so hits ends as the number of matching rows, which the closing
        // message needs.
        hits += hit;
        expected += hit ? "hit\n" : "miss\n";
    }
    expected += VerificationMessage(history.newest(), lines.size(), hits) + "\n";

    // The same rows as UTF-8 with LF and blank lines, and as GBK with CR LF.
    std::string utf8;
    // Two LFs leave a blank line after each row. If blank lines counted as rows, both the printed
    // marks and the total in the message would be wrong.
    for (const auto& line : lines) utf8 += line + "\n\n";
    const auto utf8File = dir_ / "rows-utf8.txt";
    ASSERT_TRUE(WriteFileAtomic(utf8File, utf8));
    std::string crlf;
    for (const auto& line : lines) crlf += line + "\r\n";
    const auto gbkFile = dir_ / "rows-gbk.txt";
    ASSERT_TRUE(WriteTextFile(gbkFile, crlf));
    for (const auto& file : {utf8File, gbkFile}) {
        const auto verified = Cli(Dir() + " verify --rows '" + file.string() + "'");
        EXPECT_EQ(verified.status, 0);
        EXPECT_EQ(verified.out, expected);
    }
    EXPECT_EQ(Cli(Dir() + " verify --rows '" + (dir_ / "none.txt").string() + "'").status, 1);

    // The last run's rows by default: every row whose current omission is 0 is a hit.
    ASSERT_EQ(Cli(Dir() + " stats --no-cache").status, 0);
    const auto run = Cli(Dir() + " verify");
    ASSERT_EQ(run.status, 0);
    const auto rows = SummaryViewRows(ReadTextFile(files::In(dir_, files::kSummaryFile)));
    // Marks the start of the next unread output line. Output and rows advance together, one line
    // for each row.
    std::size_t at = 0;
    for (const auto& row : rows) {
        const auto end = run.out.find('\n', at);
        const std::string mark = run.out.substr(at, end - at);
        // Moved on before the skip below, so a skipped row still uses up its line. Otherwise every
        // later row would be compared with its neighbour's mark.
        at = end + 1;
        if (row.formName.starts_with("热冷")) continue;
        // A current omission of 0 means that the newest draw had the item, which is just what
        // verify calls a hit.
        EXPECT_EQ(mark, row.currentOmission == "0" ? "hit" : "miss") << row.formName;
    }
    // After the last row only the closing message may be left, so too many or too few marks would
    // show up here.
    EXPECT_TRUE(run.out.substr(at).starts_with("第" + history.newest().PeriodText() + "期"));

    // One draw: no draw before it, so 出号再现 rows miss.
    ASSERT_EQ(Cli(Dir() + " sample --draws 1 --force").status, 0);
    const auto single = Cli(Dir() + " verify --rows '" + utf8File.string() + "'");
    EXPECT_EQ(single.status, 0);
    // The last three rows are fixed whatever the draw: the one that needs an earlier draw misses,
    // while the unknown form and the empty row exclude nothing and hit.
    EXPECT_NE(single.out.find("\nmiss\nhit\nhit\n第"), std::string::npos) << single.out;
}

TEST_F(CliTest, CustomPrintsTheRowTheWindowAddsAndRefusesWhatTheWindowRefuses) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 40 --seed 6").status, 0);
    const History history = LoadHistoryStore(files::In(dir_, files::kHistoryStore)).history;
    const auto made = Cli(Dir() + " custom --numbers '01 02 03' --range 1-2");
    EXPECT_EQ(made.status, 0);
    // The numbers are typed without the blank at the end, while the row is built from "01 02 03 "
    // with it. Both must give the same row.
    EXPECT_EQ(made.out,
              JoinRow(CustomConditionRow("01 02 03 ", *ReadHitRange("1-2"), history)) + "\n");
    EXPECT_TRUE(made.out.starts_with("√|自定号球1-2|01 02 03 |"));

    // 所需注数 is what the row's slip holds, and 欲出概率 the current omission times it.
    const struct {
        const char* numbers;
        const char* range;
        long long count;
    } counted[] = {
        {"01 02 03 ", "2-5", 726}, {"01 02 03 ", "1-2", 2145},       {"01 02 03 ", "4-5", 0},
        {"01 02 03 ", "3-1", 0},   {"01 02 03 04 05 06 ", "5-9", 6},
    };
    // With three numbers chosen, 2-5 allows 3 * 220 + 66 = 726 combinations, having two or all
    // three of them, and 1-2 allows 3 * 495 + 3 * 220 = 2145. Three numbers cannot give four hits
    // and 3-1 is an empty range, so both count 0. Six numbers with 5-9 leave the 6 ways to pick
    // five.
    for (const auto& c : counted) {
        const auto row =
            Cli(Dir() + " custom --numbers '" + c.numbers + "' --range '" + c.range + "'");
        ASSERT_EQ(row.status, 0) << row.out;
        std::vector<std::string> fields;
        std::istringstream line(row.out.substr(0, row.out.find('\n')));
        // The row starts with the tick, so that is field 0, the form is 1 and the numbers are 2.
        // The count is then field 4 and the current omission field 6.
        for (std::string field; std::getline(line, field, '|');) fields.push_back(field);
        // Field 6 is read below, so a shorter row has to stop the test here.
        ASSERT_GE(fields.size(), 7u) << row.out;
        EXPECT_EQ(fields[4], std::to_string(c.count)) << c.numbers << c.range;
        EXPECT_EQ(fields[3], std::to_string(std::stoll(fields[6]) * c.count)) << row.out;

        const auto slip =
            Cli(Dir() + " slip --form 自定号球" + c.range + " --item '" + c.numbers + "'");
        ASSERT_EQ(slip.status, 0) << slip.out;
        const std::string path = slip.out.substr(0, slip.out.find('\n'));
        // The slip is made separately from the same form and numbers, so the two counts must
        // agree. A count of 0 is no refusal: the slip is still written, with a stake of 0.
        EXPECT_NE(ReadTextFile(files::PathFromUtf8(path))
                      .find("投注金额：" + std::to_string(c.count) + "注×2元/注="),
                  std::string::npos)
            << c.numbers << c.range;
    }

    const struct {
        const char* numbers;
        const char* range;
        const char* message;
    } refused[] = {
        {"1 2 3", "1-2", "号码格式有误"},
        {"01 01 ", "1-2", "号码01重复出现"},
        {"01 02 ../", "1-2", "号码格式有误"},
        {"01 02 ", "12", "出球个数指定有误，请重新指定！\n"},
        {"01 02 ", "1-2/x", "出球个数指定有误，请重新指定！\n"},
    };
    // The refusals have status 1 even for malformed numbers, where slip --own gives 2: here the
    // text is judged by the rules of the window, which has no usage errors.
    for (const auto& r : refused) {
        const auto out =
            Cli(Dir() + " custom --numbers '" + r.numbers + "' --range '" + r.range + "'");
        EXPECT_EQ(out.status, 1) << r.numbers << " " << r.range;
        EXPECT_NE(out.out.find(r.message), std::string::npos) << out.out;
        // The form's name would appear only in a printed row, so its absence shows that the
        // message came instead of a row and not along with one.
        EXPECT_EQ(out.out.find("自定号球"), std::string::npos);
    }
}

}  // namespace
}  // namespace hd
