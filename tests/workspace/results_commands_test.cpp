// 更新数据, import and export on a workspace, headless: a loopback results site and scripted
// answers.
#include "workspace/results_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <vector>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "store/settings.h"
#include "test_support/non_regular_files.h"
#include "test_support/results_pages.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::CannedResponse;
using testing_support::ResultsSite;
using testing_support::ScratchFolder;
using testing_support::YearDraws;

class ResultsCommandsTest : public ::testing::Test {
  protected:
    fs::path File(std::string_view relative) const { return files::In(folder_.path(), relative); }
    // A folder whose history ends with the last draw of last year but two, the site holding
    // the rest of last year and two draws of this one.
    Workspace Prepared() {
        // Years are counted from the current one so that an update reaches exactly last year's and
        // this year's results. Of last year's ten draws the store gets the first eight; the site
        // has all ten plus two of this year, so an update has 2 + 2 = 4 draws to add.
        const int year = CurrentYear();
        const auto lastYear = YearDraws(year - 1, 1, 10);
        History history;
        history.draws.assign(lastYear.begin(), lastYear.begin() + 8);
        fs::create_directories(File(files::kHistoryStore).parent_path());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method returns a workspace.
        EXPECT_TRUE(WriteHistoryStore(File(files::kHistoryStore), history));
        site_.SetYear(year - 1, lastYear);
        site_.SetYear(year, YearDraws(year, 1, 2));
        return OpenWorkspace(folder_.path());
    }

    ScratchFolder folder_{"hd_results_commands"};
    ResultsSite site_;
    ScriptedPort port_;
};

TEST_F(ResultsCommandsTest, WithoutASiteNothingIsContactedAndTheMessageSaysWhereToSetIt) {
    Workspace workspace = Prepared();
    EXPECT_FALSE(UpdateResults(workspace, port_));
    EXPECT_THAT(port_.cues, ElementsAre("error"));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_THAT(port_.told[0], HasSubstr("data/hd15x5/sz.ini 的 [s] 节加入一行 kj="));
    // The request log of the loopback site is empty: the missing setting is found before any
    // connection is made.
    EXPECT_TRUE(site_.server().Requests().empty());
}

TEST_F(ResultsCommandsTest, UpdateFromTheSetSiteAddsTheDrawsThenTheSecondRunFindsNothing) {
    Workspace workspace = Prepared();
    fs::create_directories(File(files::kSettingsFile).parent_path());
    // Stored under the settings key and not passed as an argument, so this run covers looking up
    // the site; the next test passes the site directly.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kResultsHostKey, site_.Site(),
                            File(files::kSettingsFile)));
    EXPECT_TRUE(UpdateResults(workspace, port_));
    EXPECT_THAT(port_.cues, ElementsAre("3"));
    EXPECT_TRUE(port_.told.empty());
    // Eight stored draws, two left from last year and two of this year.
    ASSERT_EQ(workspace.history.size(), 12u);
    EXPECT_EQ(workspace.history.newest().PeriodText(), std::to_string(CurrentYear()) + "002");
    // The window's history and the store agree.
    const History stored = LoadHistoryStore(File(files::kHistoryStore)).history;
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored.newest().ComboLine(), workspace.history.newest().ComboLine());

    // A new port drops the first run's cue. The site still serves the same pages, so the second
    // run returns false with a message, and the history keeps its 12 draws.
    port_ = {};
    EXPECT_FALSE(UpdateResults(workspace, port_));
    EXPECT_THAT(port_.told, ElementsAre(std::string(kNoNewResultsMessage)));
    EXPECT_EQ(workspace.history.size(), 12u);
}

TEST_F(ResultsCommandsTest, AFailureIsSaidAfterTheNoNewDataMessageAndACancelSaysNothing) {
    Workspace workspace = Prepared();
    // A site without any year set answers 404. The user gets one message that puts the no-new-data
    // line first and the failed download on the line after it, not two separate messages.
    ResultsSite empty;
    EXPECT_FALSE(UpdateResults(workspace, port_, empty.Site()));
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_THAT(port_.told[0], HasSubstr(std::string(kNoNewResultsMessage) + "\n下载 "));
    EXPECT_THAT(port_.told[0], HasSubstr("HTTP 404"));

    port_ = {};
    JobControl control;
    // UpdateResults is taken apart here into prepare, execute and finish so that a cancelled
    // control can be passed in. ExecuteUpdate reports the cancel in its outcome instead of
    // throwing, and FinishUpdate then returns false and leaves the eight draws alone.
    control.Cancel();
    const auto request = PrepareUpdate(workspace, port_, site_.Site());
    ASSERT_TRUE(request);
    const auto outcome = ExecuteUpdate(*request, {}, &control);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(FinishUpdate(workspace, outcome, port_));
    EXPECT_TRUE(port_.told.empty());
    EXPECT_EQ(workspace.history.size(), 8u);
}

TEST_F(ResultsCommandsTest, ImportShowsThePreviewAndStoresOnlyOnConfirm) {
    Workspace workspace = Prepared();
    const int year = CurrentYear() - 1;
    const fs::path file = folder_ / "draws.csv";
    const std::string y = std::to_string(year);
    ASSERT_TRUE(WriteTextFile(file, "期号,号码\r\n" + y + "009,1,2,3,4,5\r\n" + y +
                                        "010\t06\t07\t08\t09\t10\r\n" + y + "011 01 02\r\n"));
    // The first import is declined, and the store is compared byte by byte. The second import
    // finds no scripted confirmation left, which the port takes as a yes.
    port_.confirmations = {false};
    const std::string before = ReadFileBytes(File(files::kHistoryStore)).value_or("");
    EXPECT_EQ(ImportDraws(workspace, port_, file), 0u);
    ASSERT_EQ(port_.questions.size(), 1u);
    EXPECT_THAT(port_.questions[0], HasSubstr("文件中共有3行开奖数据：新的2期"));
    EXPECT_THAT(port_.questions[0],
                HasSubstr("第4行“" + y + "011 01 02”：应为5个号码，此行有2个。"));
    EXPECT_EQ(ReadFileBytes(File(files::kHistoryStore)).value_or(""), before);

    EXPECT_EQ(ImportDraws(workspace, port_, file), 2u);
    EXPECT_EQ(workspace.history.size(), 10u);
    EXPECT_EQ(LoadHistoryStore(File(files::kHistoryStore)).history.size(), 10u);
    EXPECT_THAT(port_.told.back(), HasSubstr("已导入2期开奖数据"));

    // Nothing new a second time; a missing file is refused.
    port_ = {};
    // Both draws are stored by now, so the same file brings nothing and the count returned is 0.
    EXPECT_EQ(ImportDraws(workspace, port_, file), 0u);
    EXPECT_THAT(port_.told.back(), HasSubstr("没有新的开奖数据可导入"));
    EXPECT_EQ(ImportDraws(workspace, port_, folder_ / "none.csv"), 0u);
    EXPECT_THAT(port_.told.back(), HasSubstr("文件不存在"));
}

TEST_F(ResultsCommandsTest, ExportThenImportIntoAnEmptyFolderGivesTheSameStore) {
    fs::create_directories(File(files::kHistoryStore).parent_path());
    ASSERT_TRUE(WriteHistoryStore(File(files::kHistoryStore), GenerateHistory(500, 9)));
    const Workspace source = OpenWorkspace(folder_.path());
    const fs::path file = folder_ / "导出.csv";
    ASSERT_TRUE(ExportDraws(source, port_, file));
    EXPECT_THAT(port_.told.back(), HasSubstr("已将500期开奖数据导出到"));

    // The second folder starts without a store, so the import has to create it. Comparing the
    // bytes of both stores shows that 500 draws survive the way out to the file and back, in order
    // and content.
    ScratchFolder other("hd_results_import");
    Workspace target = OpenWorkspace(other.path());
    EXPECT_EQ(ImportDraws(target, port_, file), 500u);
    EXPECT_EQ(ReadFileBytes(files::In(other.path(), files::kHistoryStore)),
              ReadFileBytes(File(files::kHistoryStore)));

    // An empty history has nothing to export; a file that cannot be written is said.
    EXPECT_FALSE(ExportDraws(OpenWorkspace(folder_ / "empty"), port_, folder_ / "x.csv"));
    EXPECT_THAT(port_.told.back(), HasSubstr("还没有开奖数据"));
    // The folder "no" does not exist and the export does not create it; the failure is told
    // instead.
    EXPECT_FALSE(ExportDraws(source, port_, folder_ / "no" / "x.csv"));
    EXPECT_THAT(port_.told.back(), HasSubstr("开奖数据未能导出到"));
}

// A draw file that is no regular file, or too large to be one, is refused at once with the
// reason; the store is not touched.
TEST_F(ResultsCommandsTest, ImportReadsOnlyARegularDrawFileWithinTheLimit) {
    Workspace workspace = Prepared();
    const std::string store = ReadFileBytes(File(files::kHistoryStore)).value_or("");
    const fs::path file = folder_ / "draws.csv";
    for (const auto& special : testing_support::SpecialFiles(kFileReadLimit)) {
        SCOPED_TRACE(special.what);
        // Not each kind of file can be made on each platform or account. Those are reported as
        // skipped, so the test still runs with the rest.
        if (!special.make(file)) {
            std::cout << "skipped: " << special.what << " cannot be made here\n";
            continue;
        }
        port_ = {};
        EXPECT_FALSE(PreviewImport(workspace, port_, file));
        ASSERT_EQ(port_.told.size(), 1u);
        EXPECT_THAT(port_.told[0], HasSubstr("无法读取文件 " + file.string() + "（"));
        EXPECT_THAT(port_.told[0], HasSubstr(special.reason));
        EXPECT_THAT(port_.told[0], HasSubstr("）。未作任何改动。"));
        // ImportDraws goes through the same refusal as the preview and reports 0 draws; the
        // store's bytes are compared to show that nothing was written.
        EXPECT_EQ(ImportDraws(workspace, port_, file), 0u);
        EXPECT_EQ(ReadFileBytes(File(files::kHistoryStore)).value_or(""), store);
        // The next kind takes the same name, and remove_all also clears a folder. A link is
        // removed itself, not what it points to.
        fs::remove_all(file);
    }
}

// Export writes a regular file or a new name. The finished file is renamed into place, which
// would put it where a link, a FIFO or a device node stands: those are refused and kept.
TEST_F(ResultsCommandsTest, ExportReplacesOnlyARegularFile) {
    fs::create_directories(File(files::kHistoryStore).parent_path());
    ASSERT_TRUE(WriteHistoryStore(File(files::kHistoryStore), GenerateHistory(20, 3)));
    const Workspace workspace = OpenWorkspace(folder_.path());
    const fs::path target = folder_ / "out.csv";
    ASSERT_TRUE(WriteTextFile(folder_ / "kept.csv", "kept"));

    struct Case {
        std::string what;
        // std::function lets lambdas with and without captures share one table with the special
        // files' makers.
        std::function<bool(const fs::path&)> make;
        std::string reason;  // empty: exported
    };
    std::vector<Case> cases = {
        {"a new name", [](const fs::path&) { return true; }, ""},
        {"a regular file",
         [](const fs::path& path) { return static_cast<bool>(WriteTextFile(path, "old")); }, ""},
        {"a link to a regular file",
         [&](const fs::path& path) {
             // The error_code overload keeps a platform that forbids links from throwing; the case
             // then returns false and is skipped.
             std::error_code error;
             fs::create_symlink(folder_ / "kept.csv", path, error);
             return !error;
         },
         "不是普通文件，而是符号链接"},
    };
    for (const auto& special : testing_support::SpecialFiles(kFileReadLimit)) {
        // Export has no size limit on what it replaces: a file refused by import only for being
        // too large is still a regular file, so its reason is emptied and the export must succeed.
        cases.push_back({special.what, special.make, special.regular ? "" : special.reason});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make(target)) {
            std::cout << "skipped: " << c.what << " cannot be made here\n";
            continue;
        }
        // Taken before the export, so a refused target can be shown to be the same object
        // afterwards.
        const std::string before = testing_support::Identity(target);
        // The target is looked at itself, not through a link: every link is refused as one.
        const std::string reason = c.reason.empty() || !fs::is_symlink(fs::symlink_status(target))
                                       ? c.reason
                                       : "不是普通文件，而是符号链接";
        port_ = {};
        const bool exported = ExportDraws(workspace, port_, target);
        ASSERT_EQ(port_.told.size(), 1u);
        if (reason.empty()) {
            EXPECT_TRUE(exported);
            EXPECT_THAT(port_.told[0], HasSubstr("已将20期开奖数据导出到"));
            // symlink_status does not follow links, so the name itself has to be a regular file,
            // not a link leading to one.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            EXPECT_THAT(ReadTextFile(target), HasSubstr("\r\n"));
        } else {
            EXPECT_FALSE(exported);
            EXPECT_THAT(port_.told[0],
                        HasSubstr("开奖数据未能导出到 " + target.string() + "：" + reason));
            EXPECT_THAT(port_.told[0],
                        HasSubstr("。导出只写入普通文件或新文件，该处未作任何改动。"));
            EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
            EXPECT_EQ(testing_support::Identity(target), before);
        }
        fs::remove_all(target);
    }
    // The link cases pointed at this file; its old content shows that no export wrote through a
    // link.
    EXPECT_EQ(ReadTextFile(folder_ / "kept.csv"), "kept");
}

}  // namespace
}  // namespace hd
