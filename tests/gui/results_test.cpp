// 更新数据, import and export in the window: a loopback results site, and the file and preview
// dialogs answered by the test.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/results_controller.h"
#include "gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "test_support/results_pages.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "workspace/workspace.h"

namespace hd::test {
namespace {

using testing_support::CannedResponse;
using testing_support::ResultsPageHtml;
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
    QVariant Cell(int row, int column, int role) {
        auto* model = Find<QTableView>("CPhistory")->model();
        return model->data(model->index(row, column), role);
    }

    ResultsSite site_;
};

TEST_F(ResultsTest, UpdateFetchesOnTheWorkerAndTheGridAndCaptionFollow) {
    Prepare();
    std::filesystem::create_directories(In(files::kSettingsFile).parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kResultsHostKey, site_.Site(),
                            In(files::kSettingsFile)));
    std::filesystem::create_directories(In(files::kPictureFolder));
    std::filesystem::copy_file(std::filesystem::path(HD_ASSET_DIR) / "CPdata/ball.jpg",
                               In(files::kBallPicture));
    std::filesystem::copy_file(std::filesystem::path(HD_ASSET_DIR) / "CPdata/ball1.jpg",
                               In(files::kBallPicture610));
    StartedWindow();
    ASSERT_EQ(GridRows(), 8);
    window_->Execute(app::Command::UpdateResults);
    WaitUntilIdle();
    EXPECT_EQ(GridRows(), 12);
    EXPECT_TRUE(window_->windowTitle().contains(QStringLiteral("共有历史数据 12 期")))
        << window_->windowTitle().toStdString();
    EXPECT_TRUE(prompts_.told.isEmpty()) << prompts_.told.join(QChar(10)).toStdString();
    // The four new rows stand out in yellow with the numbers in red and each drawn number in
    // its column over a ball; the rows before them keep their look; the grid opened wide.
    const QColor yellow(0xFF, 0xFF, 0x00);
    for (int row : {8, 11}) {
        for (int column : {0, 1, 16}) {
            EXPECT_EQ(Cell(row, column, Qt::BackgroundRole).value<QColor>(), yellow) << row;
        }
        EXPECT_EQ(Cell(row, 1, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
        const int number = Cell(row, 1, Qt::DisplayRole).toString().left(2).toInt();
        EXPECT_EQ(Cell(row, number + 1, Qt::DisplayRole).toString(),
                  QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
        EXPECT_FALSE(Cell(row, number + 1, ui::HistoryModel::PictureRole).isNull());
    }
    EXPECT_NE(Cell(7, 0, Qt::BackgroundRole).value<QColor>(), yellow);
    EXPECT_GE(Find<QTableView>("CPhistory")->width(), ui::TwipsToPixelsX(7800));
    EXPECT_EQ(Find<QLabel>("StatusBar1_1")->text(), QStringLiteral("新增开奖数据 4 期"));

    window_->Execute(app::Command::UpdateResults);
    WaitUntilIdle();
    EXPECT_EQ(prompts_.told, QStringList{QStringLiteral("华东15选5还没有最新数据，请稍候再试！")});
    EXPECT_EQ(Find<QLabel>("StatusBar1_1")->text(), QStringLiteral("没有新的开奖数据"));
}

// Status panel 1 tells what an update is doing and how it really ended, and what an import
// stored.
TEST_F(ResultsTest, PanelOneTellsHowAnUpdateOrAnImportEnded) {
    Prepare();
    std::filesystem::create_directories(In(files::kSettingsFile).parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kResultsHostKey, site_.Site(),
                            In(files::kSettingsFile)));
    const int year = CurrentYear();
    StartedWindow();
    auto* panel = Find<QLabel>("StatusBar1_1");

    // Cancelled while last year's page comes in: nothing was stored, and the panel says so.
    site_.SetYear(year - 1,
                  CannedResponse::Stalling(ResultsPageHtml(YearDraws(year - 1, 1, 10)), 100));
    window_->Execute(app::Command::UpdateResults);
    EXPECT_EQ(panel->text(), QStringLiteral("正在连接开奖数据网站…"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel->text().startsWith(QStringLiteral("正在下载开奖数据")); }, 10000));
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cancelJob")),
                      Qt::LeftButton);
    WaitUntilIdle();
    EXPECT_EQ(panel->text(), QStringLiteral("■操作已取消"));
    EXPECT_EQ(GridRows(), 8);

    // Failed: the site has no page for last year.
    site_.SetYear(year - 1, CannedResponse::Status(404, "not found"));
    window_->Execute(app::Command::UpdateResults);
    WaitUntilIdle();
    EXPECT_EQ(panel->text(), QStringLiteral("■更新数据未能完成"));
    EXPECT_EQ(GridRows(), 8);

    // An import: what it stored.
    WriteText("draws.csv", std::to_string(year - 1) + "009 01 02 03 04 05\r\n");
    Controller().SetChooseFile([&](bool) { return In("draws.csv"); });
    Controller().SetConfirmImport([](const std::string&, std::size_t) { return true; });
    window_->Execute(app::Command::ImportDraws);
    EXPECT_EQ(GridRows(), 9);
    EXPECT_EQ(panel->text(), QStringLiteral("■已导入开奖数据 1 期"));
}

TEST_F(ResultsTest, ImportShowsThePreviewAndExportWritesTheHistory) {
    Prepare();
    StartedWindow();
    const std::filesystem::path file = In("draws.csv");
    const std::string year = std::to_string(CurrentYear() - 1);
    // A bad line, its corrected line after it, and a line that is no draw: the preview lists
    // every fault and the corrected draw is the one to import.
    WriteText("draws.csv", "期号,号码\r\n" + year + "009 01 01 03 04 16\r\n" + year +
                               "009 01 02 03 04 05\r\nbad line\r\n");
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
    EXPECT_NE(shown.find("有误的2行。"), std::string::npos) << shown;
    EXPECT_NE(shown.find("第2行“" + year +
                         "009 01 01 03 04 16”：号码必须是01到15之间的两位数字，“16”不是。"
                         "五个号码不能重复，01重复了。\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("第4行“bad line”：期号应为7位数字。应为5个号码，此行有1个。"),
              std::string::npos)
        << shown;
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
