// A large saved view: the window shows first and the rows fill in from the worker; a close or
// another view meanwhile never loses the saved rows or keeps stale ones.
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

class SavedViewTest : public GuiTest {
  protected:
    // A view large enough to be read after the window shows (several megabytes).
    void SaveLargeView(std::size_t rows = 30000) {
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view;
        view.cutoffText = "★统计截止期号：2026150";
        view.formText = "▲当前显示项目：胆3拖6 共" + std::to_string(rows) + "条";
        view.slipNames = {"2026151期自选单-1"};
        std::string legend;
        for (int k = 0; k < 40; ++k) legend += std::to_string(k % 17) + "★";
        for (std::size_t r = 0; r < rows; ++r) {
            view.rows.push_back(SavedGridRow{r % 7 ? "" : "√", "胆3拖6", std::to_string(r), "5",
                                             "6", "7", "8", legend, "00001"});
        }
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        ASSERT_GT(fs::file_size(In(files::kViewStateFile)), 3u << 20);
    }
    // Started, and no event handled yet: the rows can only come in once events are.
    void Start() {
        WriteText(files::kUserFile, "[system]\r\nuser=测试员\r\n");
        NewWindow();
        ASSERT_TRUE(window_->Start());
    }
    QAbstractItemModel* Rows() { return Find<QTableView>("CPtjsj")->model(); }
    QString Panel(int n) {
        return Find<QLabel>(QStringLiteral("StatusBar1_%1").arg(n).toUtf8().constData())->text();
    }
};

TEST_F(SavedViewTest, WindowShowsFirstAndTheRowsFillIn) {
    SaveLargeView();
    Start();
    // Shown and usable at once, with the saved texts and slips, while the rows are read.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->ViewLoading());
    EXPECT_TRUE(window_->centralWidget()->isEnabled());
    EXPECT_LT(Rows()->rowCount(), 30000);
    EXPECT_EQ(Panel(2), QStringLiteral("★统计截止期号：2026150"));
    EXPECT_EQ(Find<QListWidget>("Listtzd")->count(), 1);

    WaitUntilIdle();
    EXPECT_FALSE(window_->ViewLoading());
    ASSERT_EQ(Rows()->rowCount(), 30000);
    EXPECT_EQ(Rows()->index(29999, 2).data().toString(), QStringLiteral("29999"));
    EXPECT_EQ(Rows()->index(7, 0).data().toString(), QStringLiteral("√"));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：胆3拖6 共30000条"));
    auto* progress = Find<QProgressBar>("jdt");
    EXPECT_EQ(progress->value(), progress->maximum());

    // Closed and started again: the same file, byte for byte.
    const auto before = ReadFileBytes(In(files::kViewStateFile));
    CloseWindow();
    EXPECT_EQ(ReadFileBytes(In(files::kViewStateFile)), before);
}

TEST_F(SavedViewTest, ClosingBeforeTheRowsAreInKeepsTheFile) {
    SaveLargeView();
    const auto before = ReadFileBytes(In(files::kViewStateFile));
    Start();
    ASSERT_TRUE(window_->ViewLoading());
    CloseWindow();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(window_->Busy());
    EXPECT_EQ(ReadFileBytes(In(files::kViewStateFile)), before);
}

TEST_F(SavedViewTest, AViewMadeMeanwhileReplacesTheSavedOne) {
    SaveLargeView();
    WriteText(files::kSummaryFile,
              "|连号状态|100|1|2|3|4|5|00003\r\n|空区形态|x|1|2|3|4|5|00002\r\n"
              "|首位分布|y|1|2|3|4|5|00001\r\n");
    Start();
    ASSERT_TRUE(window_->ViewLoading());
    // The summary view, as a click on ★全部形态 asks for it: the reading stops, the three rows
    // show, and they are what the shutdown keeps.
    auto* list = Find<QListWidget>("Listxm");
    list->setCurrentRow(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QApplication::processEvents();
    WaitUntilIdle();
    ASSERT_EQ(Rows()->rowCount(), 3);
    CloseWindow();
    EXPECT_EQ(LoadViewState(In(files::kViewStateFile)).rows.size(), 3u);
}

}  // namespace
}  // namespace hd::test
