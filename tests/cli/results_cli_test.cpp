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

namespace hd {
namespace {

using testing_support::Cli;
using testing_support::DirOption;

class CliResultsTest : public testing::Test {
  protected:
    std::string Dir() const { return DirOption(dir_); }
    testing_support::ScratchFolder scratch_{"hd_cli_results"};
    const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(CliResultsTest, UpdateImportAndExportFromOutside) {
    const auto store = files::In(dir_, files::kHistoryStore);
    std::filesystem::create_directories(store.parent_path());
    const int year = 2025;
    History history;
    history.draws = testing_support::YearDraws(year, 1, 3);
    ASSERT_TRUE(WriteHistoryStore(store, history));

    // No site set: nothing is fetched, and the message says where to set it.
    const auto unset = Cli(Dir() + " update");
    EXPECT_EQ(unset.status, 1);
    EXPECT_NE(unset.out.find("kj="), std::string::npos) << unset.out;

    testing_support::ResultsSite site;
    site.SetYear(year, testing_support::YearDraws(year, 1, 5));
    for (int later = year + 1; later <= 2100; ++later) {
        site.SetYear(later, testing_support::CannedResponse::Page(""));
    }
    const auto update = Cli(Dir() + " update --site " + site.Site());
    EXPECT_EQ(update.status, 0) << update.out;
    EXPECT_NE(update.out.find("新增 2025004 "), std::string::npos) << update.out;
    EXPECT_NE(update.out.find("新增 2025005 "), std::string::npos) << update.out;
    const auto again = Cli(Dir() + " update --site " + site.Site());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("华东15选5还没有最新数据，请稍候再试！"), std::string::npos)
        << again.out;

    const auto file = (scratch_.path() / "out.csv").string();
    EXPECT_EQ(Cli(Dir() + " export '" + file + "'").status, 0);
    testing_support::ScratchFolder other("hd_cli_import");
    const std::string otherDir = DirOption(other.path());
    const auto dry = Cli(otherDir + " import --dry-run '" + file + "'");
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("新的5期"), std::string::npos) << dry.out;
    EXPECT_FALSE(std::filesystem::exists(files::In(other.path(), files::kHistoryStore)));
    const auto imported = Cli(otherDir + " import '" + file + "'");
    EXPECT_EQ(imported.status, 0) << imported.out;
    EXPECT_EQ(ReadFileBytes(files::In(other.path(), files::kHistoryStore)), ReadFileBytes(store));
    EXPECT_EQ(Cli(otherDir + " import '" + file + "'").status, 1);
}

}  // namespace
}  // namespace hd
