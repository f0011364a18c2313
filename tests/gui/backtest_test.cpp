// 回测推荐 in the real window: K asked for, the replay on the worker, the report's window with
// its sortable table and its plot, the report saved; refusals and Cancel change nothing.
#include "workspace/backtest.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "ui/backtest_view.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Drives the backtest through a started window. Answers are queued in prompts_ before the command
// is given, because the question for K takes its reply from there.
class BacktestTest : public GuiTest {
  protected:
    // The history and the cues are set up before the window starts. The spy comes last, since it
    // watches the window's own cue object, so it records nothing played during the start.
    void Start(std::size_t draws) {
        WriteHistory(draws);
        CopyCues();
        StartedWindow();
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    // Null while no report window exists, which the tests of refusal and Cancel rely on.
    ui::BacktestView* Report() {
        return window_->findChild<ui::BacktestView*>(QStringLiteral("hcReport"));
    }
    fs::path ReportFile() const { return In(kBacktestReportFile); }
    QLabel* Panel1() { return Find<QLabel>("StatusBar1_1"); }
    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(BacktestTest, ShowsASortableTableAndThePlotAndSavesTheReport) {
    Start(40);
    prompts_.answers.push_back(QStringLiteral("6"));
    auto* action = window_->findChild<QAction*>(QStringLiteral("hctj"));
    ASSERT_TRUE(action);
    ASSERT_TRUE(action->isEnabled());
    // Status panel 1 tells of this run from its start, not of the job before it.
    Panel1()->setText(QStringLiteral("■操作已取消"));
    action->trigger();
    // Read before waiting for the worker, so the command itself must set this text and not leave
    // it to the job's end.
    EXPECT_EQ(Panel1()->text(), QStringLiteral("■正在回测…"));
    WaitUntilIdle();
    EXPECT_TRUE(Panel1()->text().startsWith(QStringLiteral("■回测用时：")))
        << Panel1()->text().toStdString();
    // 200 is proposed although only 40 draws exist; the answer 6 is what gets replayed.
    EXPECT_EQ(prompts_.proposals, QStringList{QStringLiteral("200")});
    EXPECT_EQ(TakeCues(*cues_), (QStringList{"start", "success"}));
    EXPECT_TRUE(prompts_.told.isEmpty()) << prompts_.told.join('\n').toStdString();

    ui::BacktestView* report = Report();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isVisible());
    const QString summary = report->findChild<QLabel*>(QStringLiteral("hcSummary"))->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("最近 6 期"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("命中比会在 1 附近波动"))) << summary.toStdString();
    ASSERT_TRUE(fs::exists(ReportFile()));
    EXPECT_EQ(report->findChild<QLabel*>(QStringLiteral("hcSaved"))->text(),
              QStringLiteral("回测报告已保存：") + QString::fromStdString(ReportFile().string()));

    // The plot follows the catalogue until a row is picked.
    auto* plot = report->findChild<ui::HitRatioPlot*>(QStringLiteral("hcPlot"));
    EXPECT_EQ(plot->Title(), QStringLiteral("全部形态"));

    // Run order first; a click on 命中比 sorts by the ratio's value, not its text.
    auto* table = report->findChild<QTableView*>(QStringLiteral("hcTable"));
    QAbstractItemModel* rows = table->model();
    // Enough rows that the check of the sort order below means something.
    ASSERT_GT(rows->rowCount(), 10);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("连号状态"));
    const int ratioColumn = ui::BacktestTableModel::Ratio;
    auto* header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ratioColumn) + 5, 5));
    // The first click may sort ascending; a second one turns the order round, so the loop can
    // expect descending ratios.
    if (header->sortIndicatorOrder() == Qt::AscendingOrder) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(ratioColumn) + 5, 5));
    }
    // Infinity lets the first row pass whatever its ratio, and equal neighbours are allowed.
    double previous = std::numeric_limits<double>::infinity();
    for (int row = 0; row < rows->rowCount(); ++row) {
        // The sort role gives the number itself. Compared as text, 9.5 would rank above 10.2.
        const double ratio =
            rows->index(row, ratioColumn).data(ui::BacktestTableModel::kSortRole).toDouble();
        EXPECT_LE(ratio, previous) << row;
        previous = ratio;
    }

    // The plot follows the picked form.
    table->setCurrentIndex(rows->index(0, 0));
    EXPECT_EQ(plot->Title(), rows->index(0, 0).data().toString());
    const auto points = plot->RatioPoints();
    ASSERT_FALSE(points.isEmpty());
    const double hits = rows->index(0, ui::BacktestTableModel::Hits).data().toDouble();
    // Taken through the sort role as well, since a figure rounded for display could miss the 1e-9
    // tolerance.
    const double expected = rows->index(0, ui::BacktestTableModel::Expected)
                                .data(ui::BacktestTableModel::kSortRole)
                                .toDouble();
    // The last point covers the whole replay, so it must equal the row's total hits divided by its
    // total expected hits.
    EXPECT_NEAR(points.back().y(), hits / expected, 1e-9);
}

TEST_F(BacktestTest, RefusesKBeyondTheHistoryAndCancelAsksNothingMore) {
    Start(20);
    // K draws need K + 1 in the history, so 20 is the smallest K that 20 draws must refuse.
    prompts_.answers.push_back(QStringLiteral("20"));
    window_->Execute(app::Command::RunBacktest);
    WaitUntilIdle();
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].startsWith(QStringLiteral("回测 20 期需要至少 21 期开奖数据")))
        << prompts_.told[0].toStdString();
    // The error cue alone: a refused K must not play the start cue. The later check for no cues
    // also needs this call to empty the spy.
    EXPECT_EQ(TakeCues(*cues_), QStringList{"error"});
    EXPECT_FALSE(Report());
    EXPECT_FALSE(fs::exists(ReportFile()));

    // Cleared so that the second half sees only messages of the cancelled question.
    prompts_.told.clear();
    prompts_.answers.push_back(std::nullopt);  // Cancel on the question
    window_->Execute(app::Command::RunBacktest);
    WaitUntilIdle();
    EXPECT_TRUE(prompts_.told.isEmpty());
    EXPECT_TRUE(TakeCues(*cues_).isEmpty());
    EXPECT_FALSE(Report());
}

TEST_F(BacktestTest, CancelStopsTheJobAndSavesNothing) {
    // A long history and a large K keep the job running until Cancel is clicked.
    Start(3000);
    prompts_.answers.push_back(QStringLiteral("400"));
    window_->Execute(app::Command::RunBacktest);
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelJob"));
    // If the job had already ended here, the click would test nothing, so the test stops.
    ASSERT_TRUE(window_->Busy() && cancel->isVisible());
    EXPECT_EQ(Panel1()->text(), QStringLiteral("■正在回测…"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitUntilIdle();
    EXPECT_EQ(Panel1()->text(), QStringLiteral("■操作已取消"));
    EXPECT_FALSE(Report());
    EXPECT_FALSE(fs::exists(ReportFile()));
    // The window must take input again once the job has been given up.
    EXPECT_TRUE(window_->centralWidget()->isEnabled());
}

}  // namespace
}  // namespace hd::test
