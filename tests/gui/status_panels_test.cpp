// Status panels 2 and 3 always describe the rows on the grid: after a run, 清除未选, a detail
// view, a cancelled run and a restart.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/gui_fixture.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/view_state.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Compares the texts of status panels 2 and 3 with the rows in the grid's model. Panel 2 holds the
// cut-off period and, after a clear, the number of rows left; panel 3 holds the name of what is
// shown and its row count. Rows reach the grid from a run, from ShowForm() or from a saved view
// read at start. Runs and detail views finish in the background, so final texts are read after
// WaitUntilIdle(); the cancel test also looks at the waiting text in between.
class StatusPanelsTest : public GuiTest {
  protected:
    QString Panel(int n) {
        return Find<QLabel>(QStringLiteral("StatusBar1_%1").arg(n).toUtf8().constData())->text();
    }
    QAbstractItemModel* Rows() { return Find<QTableView>("CPtjsj")->model(); }
    void ShowForm(const char* name) {
        auto* list = Find<QListWidget>("Listxm");
        const auto found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        list->setCurrentItem(found.first());
        // An entry scrolled out of sight has its rectangle outside the viewport, and a click there
        // would miss it.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        QApplication::processEvents();
        WaitUntilIdle();
    }
};

TEST_F(StatusPanelsTest, PanelsFollowTheRowsThroughClearsViewsAndARestart) {
    WriteHistory(120);
    StartedWindow();
    window_->Execute(app::Command::RunStatistics);
    WaitUntilIdle();
    const QString cutoff = QStringLiteral("★统计截止期号：") +
                           QString::fromStdString(window_->Draws().newest().PeriodText());
    ASSERT_EQ(Panel(2), cutoff);

    // Six rows ticked, the rest cleared: both panels count six, and the cut-off stays.
    auto* grid = Find<QTableView>("CPtjsj");
    for (int r = 0; r < 6; ++r) {
        // Brings the row into view first, so that its rectangle lies inside the viewport and the
        // click lands on the tick column.
        grid->scrollTo(Rows()->index(r, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(Rows()->index(r, 0)).center());
    }
    window_->Execute(app::Command::ClearUnselectedRows);
    ASSERT_EQ(Rows()->rowCount(), 6);
    EXPECT_EQ(Panel(2), cutoff + QStringLiteral(" 共有6个组合形态"));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：全部形态 共6条"));

    // A detail view shows other rows: the count of the clear goes, the cut-off stays.
    ShowForm("连号状态");
    EXPECT_EQ(Panel(2), cutoff);
    EXPECT_TRUE(Panel(3).startsWith(QStringLiteral("▲当前显示项目：连号状态 共")));
    // The count is taken from the model, so the test does not depend on how many items this form
    // has.
    EXPECT_TRUE(Panel(3).endsWith(QStringLiteral(" 共%1条").arg(Rows()->rowCount())));

    // Cleared again, closed and started: the saved texts and rows come back as they were.
    window_->Execute(app::Command::SelectAllRows);
    // Row 0 must be in sight before its rectangle is used for the click.
    grid->scrollToTop();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(Rows()->index(0, 0)).center());
    window_->Execute(app::Command::ClearUnselectedRows);
    // Taken from the grid and not written as a number; the restarted window must show the same
    // count and the same two texts.
    const int left = Rows()->rowCount();
    const QString panel2 = Panel(2);
    const QString panel3 = Panel(3);
    EXPECT_EQ(panel2, cutoff + QStringLiteral(" 共有%1个组合形态").arg(left));
    CloseWindow();
    // Panel() and Rows() find their widgets again in the new window; the grid pointer from before
    // belongs to the old one and is not used past this point.
    StartedWindow();
    EXPECT_EQ(Rows()->rowCount(), left);
    EXPECT_EQ(Panel(2), panel2);
    EXPECT_EQ(Panel(3), panel3);
}

TEST_F(StatusPanelsTest, TextsAnOlderVersionBrokeAreMadeAfreshAtStart) {
    fs::create_directories(In(files::kProgramDataFolder));
    ViewState view = EmptyViewState();
    // What 清除未选 used to leave: the cut-off lost, the form's count of before.
    view.cutoffText = "共有2个组合形态";
    // Deliberately at odds with the two rows saved below, so the test can tell a recount from a
    // text merely copied.
    view.formText = "▲当前显示项目：胆3拖6 共420420条";
    view.rows = {SavedGridRow{"√", "胆3拖6", "01 02 03 -04 ", "1", "2", "3", "4", "5", "00001"},
                 SavedGridRow{"√", "胆3拖6", "01 02 03 -05 ", "1", "2", "3", "4", "5", "00002"}};
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    StartedWindow();
    // The lost period cannot be recovered from the saved text, so it reads 未知, while the count of
    // two is kept.
    EXPECT_EQ(Panel(2), QStringLiteral("★统计截止期号：未知 共有2个组合形态"));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：胆3拖6 共2条"));
}

TEST_F(StatusPanelsTest, ACancelledRunLeavesThePanelsOfTheRowsStillShown) {
    fs::create_directories(In(files::kProgramDataFolder));
    ViewState view = EmptyViewState();
    // A period of its own, so that the check at the end can tell the restored text from one made
    // from the new history.
    view.cutoffText = "★统计截止期号：2026005";
    view.formText = "▲当前显示项目：全部形态 共1条";
    view.rows = {SavedGridRow{"", "连号状态", "100", "1", "2", "3", "4", "5", "00001"}};
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    WriteHistory(3000);
    StartedWindow();
    window_->Execute(app::Command::RunStatistics);
    ASSERT_TRUE(window_->Busy());
    // Shows that the run did overwrite the panel, so the final comparison tests a real restoration
    // and not a text that never changed.
    EXPECT_EQ(Panel(2), QStringLiteral("★统计截止期号：请稍等......"));
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cancelJob")),
                      Qt::LeftButton);
    WaitUntilIdle();
    EXPECT_EQ(Panel(2), QStringLiteral("★统计截止期号：2026005"));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：全部形态 共1条"));
}

}  // namespace
}  // namespace hd::test
