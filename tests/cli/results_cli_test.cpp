// hd15x5-cli update, import and export as a user runs them: draws from a loopback results
// site, a history written out as a file and read into another folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/file_names.h"
#include "store/history.h"
#include "store/text_codec.h"
#include "test_support/cli_run.h"
#include "test_support/results_pages.h"
#include "test_support/scratch_folder.h"
#include "workspace/workspace.h"

namespace hd {
namespace {

using testing_support::Cli;
using testing_support::DirOption;

// Gives each test its own scratch folder and a command-line option naming it, so that the program
// runs against an isolated history store. The tests seed that store directly, run the program,
// then check its exit status, its printed text and the stored file.
class CliResultsTest : public testing::Test {
  protected:
    std::string Dir() const { return DirOption(dir_); }
    testing_support::ScratchFolder scratch_{"hd_cli_results"};
    // Initialised from scratch_, so it must stay declared after it: members are constructed in
    // declaration order.
    const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(CliResultsTest, UpdateImportAndExportFromOutside) {
    const auto store = files::In(dir_, files::kHistoryStore);
    std::filesystem::create_directories(store.parent_path());
    const int year = 2025;
    History history;
    // Issues 2025001 to 2025003 are already stored. The site below offers 1 to 5, so an update has
    // exactly 2025004 and 2025005 to add.
    history.draws = testing_support::YearDraws(year, 1, 3);
    ASSERT_TRUE(WriteHistoryStore(store, history));

    // No site set: nothing is fetched, and the message says where to set it.
    const auto unset = Cli(Dir() + " update");
    EXPECT_EQ(unset.status, 1);
    EXPECT_NE(unset.out.find("kj="), std::string::npos) << unset.out;

    testing_support::ResultsSite site;
    site.SetYear(year, testing_support::YearDraws(year, 1, 5));
    // The years an update asks for can depend on the clock. Empty pages up to 2100 keep the result
    // the same when the test runs in a later year.
    for (int later = year + 1; later <= 2100; ++later) {
        site.SetYear(later, testing_support::CannedResponse::Page(""));
    }
    const auto update = Cli(Dir() + " update --site " + site.Site());
    EXPECT_EQ(update.status, 0) << update.out;
    EXPECT_NE(update.out.find("新增 2025004 "), std::string::npos) << update.out;
    EXPECT_NE(update.out.find("新增 2025005 "), std::string::npos) << update.out;
    // The pages are unchanged and all five draws are now stored, so this run finds nothing new.
    // Status 1 also covers the missing site above, which is why the message is checked too.
    const auto again = Cli(Dir() + " update --site " + site.Site());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("华东15选5还没有最新数据，请稍候再试！"), std::string::npos)
        << again.out;

    const auto file = (scratch_.path() / "out.csv").string();
    EXPECT_EQ(Cli(Dir() + " export '" + file + "'").status, 0);
    testing_support::ScratchFolder other("hd_cli_import");
    const std::string otherDir = DirOption(other.path());
    // Five new draws are expected: the three seeded and the two fetched, all counted against a
    // folder that has no store yet.
    const auto dry = Cli(otherDir + " import --dry-run '" + file + "'");
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("新的5期"), std::string::npos) << dry.out;
    // A dry run must not even create the store file.
    EXPECT_FALSE(std::filesystem::exists(files::In(other.path(), files::kHistoryStore)));
    const auto imported = Cli(otherDir + " import '" + file + "'");
    EXPECT_EQ(imported.status, 0) << imported.out;
    // Comparing bytes rather than draws shows that the trip through the exported file loses
    // nothing and that both stores are written in the same form.
    EXPECT_EQ(ReadFileBytes(files::In(other.path(), files::kHistoryStore)), ReadFileBytes(store));
    EXPECT_EQ(Cli(otherDir + " import '" + file + "'").status, 1);
}

// The issue of an implausible period and the exit status of an import with rejected lines:
// 3, done with warnings; the good draws are stored, the rejected lines listed.
TEST_F(CliResultsTest, ImportListsEveryFaultAndExitsWithWarningsWhenLinesWereRejected) {
    const auto store = files::In(dir_, files::kHistoryStore);
    std::filesystem::create_directories(store.parent_path());
    History history;
    history.draws = testing_support::YearDraws(2017, 1, 72);
    ASSERT_TRUE(WriteHistoryStore(store, history));
    const auto file = dir_ / "draws.csv";
    ASSERT_TRUE(WriteFileAtomic(file,
                                "2017O73,01,02,03,04,05\r\n"
                                "2017073,01,01,03,04,05\r\n"
                                "2017073,01,02,03,04,05\r\n"
                                "9999001,01,02,03,04,06\r\n"));
    // The upper limit moves with the clock, so the expected text is built at run time: in 2030 it
    // would read 2031.
    const std::string years = std::to_string(CurrentYear() + 1);
    const std::string report =
        "文件中共有4行开奖数据：新的1期（2017073至2017073），已存的0期，有误的3行。\n\n"
        "未能导入的行：\n"
        "第1行“2017O73,01,02,03,04,05”：期号应为7位数字。\n"
        "第2行“2017073,01,01,03,04,05”：五个号码不能重复，01重复了。\n"
        "第4行“9999001,01,02,03,04,06”：期号不对：9999001期的年份应在2000年至" +
        years + "年之间。\n";
    const auto before = ReadFileBytes(store);
    const auto dry = Cli(Dir() + " import --dry-run '" + file.string() + "'");
    EXPECT_EQ(dry.status, 3);
    EXPECT_EQ(dry.out, report);
    EXPECT_EQ(ReadFileBytes(store), before);

    const auto imported = Cli(Dir() + " import '" + file.string() + "'");
    EXPECT_EQ(imported.status, 3) << imported.out;
    // Only the start is compared, because a real import prints the draws it added after the same
    // report.
    EXPECT_TRUE(imported.out.starts_with(report)) << imported.out;
    EXPECT_NE(imported.out.find("新增 2017073 01 02 03 04 05\n"), std::string::npos);
    const History after = LoadHistoryStore(store).history;
    // 72 seeded draws plus the one good line. Had 9999001 been stored, the count would be 74 and
    // the newest period would be wrong.
    ASSERT_EQ(after.size(), 73u);
    EXPECT_EQ(after.newest().PeriodText(), "2017073");
    // The store still takes the next real draw.
    EXPECT_EQ(Cli(Dir() + " add '2017074 01 02 03 04 05 '").status, 0);

    // Nothing new, lines rejected: refused.
    EXPECT_EQ(Cli(Dir() + " import '" + file.string() + "'").status, 1);
}

// A page's draw of an implausible year ends the update there, as a wrong number does.
TEST_F(CliResultsTest, UpdateRefusesADrawOfAnImplausibleYear) {
    const auto store = files::In(dir_, files::kHistoryStore);
    std::filesystem::create_directories(store.parent_path());
    History history;
    history.draws = testing_support::YearDraws(1998, 1, 5);
    ASSERT_TRUE(WriteHistoryStore(store, history));
    testing_support::ResultsSite site;
    // Issue 1998006 follows the five seeded draws and is expected to be accepted, although 1998 is
    // also before 2000. The refusal must come only at the 1999 page.
    site.SetYear(1998, testing_support::YearDraws(1998, 1, 6));
    site.SetYear(1999, testing_support::YearDraws(1999, 1, 2));
    const auto update = Cli(Dir() + " update --site " + site.Site());
    // The status is still 0, since a draw was added before the faulty one was met.
    EXPECT_EQ(update.status, 0) << update.out;
    EXPECT_NE(update.out.find("新增 1998006 "), std::string::npos) << update.out;
    EXPECT_NE(update.out.find("1999年：网页上第1999001期“"), std::string::npos) << update.out;
    EXPECT_NE(update.out.find("”有误：期号不对：1999001期的年份应在2000年至" +
                              std::to_string(CurrentYear() + 1) + "年之间。该期及以后各期未取用。"),
              std::string::npos)
        << update.out;
    // Neither 1999001 nor the 1999002 after it may reach the store, while the draw taken before
    // the fault is kept.
    EXPECT_EQ(LoadHistoryStore(store).history.newest().PeriodText(), "1998006");
}

}  // namespace
}  // namespace hd
