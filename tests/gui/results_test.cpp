// 更新数据, import and export in the window: a loopback results site, and the file and preview
// dialogs answered by the test.
#include <QTableView>

#include "app/results_controller.h"
#include "gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "test_support/results_pages.h"
#include "workspace/workspace.h"

namespace hd::test {
namespace {

using testing_support::ResultsSite;
using testing_support::YearDraws;

class ResultsTest : public GuiTest {
  protected:
    // Eight draws of last year stored; the site holds ten of them and two of this year.
    void Prepare() {
        const int year = CurrentYear();
        History history;
        const auto lastYear = YearDraws(year - 1, 1, 10);
        history.draws.assign(lastYear.begin(), lastYear.begin() + 8);
        std::filesystem::create_directories(In(files::kHistoryStore).parent_path());
        ASSERT_TRUE(WriteHistoryStore(In(files::kHistoryStore), history));
        site_.SetYear(year - 1, lastYear);
        site_.SetYear(year, YearDraws(year, 1, 2));
    }
    app::ResultsController& Controller() {
        return *window_->findChild<app::ResultsController*>(QStringLiteral("results"));
    }
    int GridRows() { return Find<QTableView>("CPhistory")->model()->rowCount(); }

    ResultsSite site_;
};

TEST_F(ResultsTest, UpdateFetchesOnTheWorkerAndTheGridAndCaptionFollow) {
    Prepare();
    std::filesystem::create_directories(In(files::kSettingsFile).parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kResultsHostKey, site_.Site(),
                            In(files::kSettingsFile)));
    StartedWindow();
    ASSERT_EQ(GridRows(), 8);
    window_->Execute(app::Command::UpdateResults);
    WaitUntilIdle();
    EXPECT_EQ(GridRows(), 12);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("共有历史数据 12 期")))
        << window_->windowTitle().toStdString();
    EXPECT_TRUE(prompts_.told.isEmpty()) << prompts_.told.join(QChar(10)).toStdString();

    window_->Execute(app::Command::UpdateResults);
    WaitUntilIdle();
    EXPECT_EQ(prompts_.told, QStringList{QStringLiteral("华东15选5还没有最新数据，请稍候再试！")});
}

TEST_F(ResultsTest, ImportShowsThePreviewAndExportWritesTheHistory) {
    Prepare();
    StartedWindow();
    const std::filesystem::path file = In("draws.csv");
    const std::string year = std::to_string(CurrentYear() - 1);
    WriteText("draws.csv", "期号,号码\r\n" + year + "009 01 02 03 04 05\r\nbad line\r\n");
    auto& controller = Controller();
    controller.SetChooseFile([&](bool) { return file; });
    std::string shown;
    bool accept = false;
    controller.SetConfirmImport([&](const std::string& text, std::size_t count) {
        shown = text;
        EXPECT_EQ(count, 1u);
        return accept;
    });
    window_->Execute(app::Command::ImportDraws);
    EXPECT_NE(shown.find("第3行“bad line”"), std::string::npos) << shown;
    EXPECT_EQ(GridRows(), 8);

    accept = true;
    window_->Execute(app::Command::ImportDraws);
    EXPECT_EQ(GridRows(), 9);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("共有历史数据 9 期")));

    const std::filesystem::path exported = In("out.csv");
    controller.SetChooseFile([&](bool forExport) {
        EXPECT_TRUE(forExport);
        return exported;
    });
    window_->Execute(app::Command::ExportDraws);
    EXPECT_NE(ReadTextFile(exported).find(year + "009,01,02,03,04,05\r\n"), std::string::npos);
}

}  // namespace
}  // namespace hd::test
