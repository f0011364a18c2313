// 执行统计 and the form list's detail view in the real window, with scripted dialogs.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "app/sound_cues.h"
#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "gui/gui_fixture.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "tickets/condition_selection.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;
using ui::ColorFromBgr;

// Drives the statistics run and the detail view as a user would and reads the outcome back from
// the grid, list, status panels, sound cues and summary file. Inputs such as history, settings, a
// summary file or a saved view are put in place before StartedWindow(), then a command or a list
// click starts the work. The work goes on after that call returns, so a test must reach
// WaitUntilIdle() before it reads the final state. Expected rows come from the core through
// ExpectedRun(), from a snapshot taken earlier with Shown(), or from literals.
const QString kAskToRun = QStringLiteral("确定要开始执行数据统计吗？");

// The helpers look widgets up by object name on each call and keep no pointers, so they still work
// when one test closes its window and starts another.
class StatisticsRunTest : public GuiTest {
  protected:
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    QListWidget* List() { return Find<QListWidget>("Listxm"); }
    // The number becomes part of the label's object name: 2 reads StatusBar1_2. The temporary
    // UTF-8 buffer lives until the end of the full expression, so the pointer passed to Find stays
    // valid during the lookup.
    QString Panel(int n) {
        return Find<QLabel>(QStringLiteral("StatusBar1_%1").arg(n).toUtf8().constData())->text();
    }
    // Puts in the raw text without parsing it, so that "0.4" or "无" reaches the command under test
    // just as typed.
    void SetWindowText(const char* text) {
        Find<QLineEdit>("Text3")->setText(QString::fromUtf8(text));
    }
    // What the grid shows, row by row, as the core's rows.
    std::vector<StatisticsRow> Shown() {
        std::vector<StatisticsRow> rows;
        QAbstractItemModel* model = Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            std::vector<std::string> fields;
            // Nine columns, although the view hides column 8: reading the model gets the order key
            // too, so comparing two Shown() results also compares the hidden keys.
            for (int c = 0; c < 9; ++c) {
                fields.push_back(model->index(r, c).data().toString().toStdString());
            }
            rows.push_back(StatisticsRow::FromFields(fields));
        }
        return rows;
    }
    // The rows a run gives for the folder's history, made without the window.
    std::vector<StatisticsRow> ExpectedRun(long long window) {
        // Takes the window's own draws, so a difference from the grid points at the path between
        // the core and the window. An error inside RunStatistics itself would appear on both
        // sides. The caller passes the window size already rounded: 2 for the text "2.5".
        RunContext context{window_->Draws()};
        context.window = window;
        // The orderings are read at the time of this call; the rows can equal the grid's only
        // while the settings file holds the orderings the window ran with.
        context.randomOrderings = ReadRandomOrderings(In(files::kSettingsFile));
        return RunStatistics(context).rows;
    }
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list widget itself.
    void ClickListEntry(int row) {
        QListWidget* list = List();
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();  // the view starts once the list has taken the click
        WaitUntilIdle();
    }
    // Row of the first entry with exactly this text, or -1 when there is none. After a run the
    // list has one entry per result row, so a form's name can occur several times. Row 0 is the
    // all-forms entry, which is why callers that check the result ask for more than 0.
    int ListIndexOf(const char* name) {
        const auto found = List()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        return found.isEmpty() ? -1 : List()->row(found.first());
    }
    // Execute() returns while the run is still going on its worker, so the wait is part of
    // running. The confirmation question must be scripted to say yes, or no run starts.
    void RunAndWait() {
        window_->Execute(app::Command::RunStatistics);
        WaitUntilIdle();
    }
    // A summary file of a run whose rows are these forms; the list shows them at start.
    void WriteSummary(std::initializer_list<const char*> forms) {
        std::vector<StatisticsRow> rows;
        for (const char* form : forms)
            rows.push_back(StatisticsRow{"", form, "1", "2", "3", "4", "5", "6", "0000"});
        // Replaces the "0000" put in above: each key is made from the row number, counted from 1,
        // and the total, so three forms get OrderKey(1, 3) to OrderKey(3, 3).
        for (std::size_t r = 0; r < rows.size(); ++r) {
            rows[r].orderKey = OrderKey(r + 1, rows.size());
        }
        WriteText(files::kSummaryFile, SummaryFileText(rows));
    }
    // A saved view of two rows, so that a refused or cancelled command shows it unchanged.
    void SaveTwoRowView() {
        // Also makes missing parent folders, which matters after a test has removed the whole of
        // appDir_.
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        // The rows differ in each field, only the first is ticked, and the keys run against the
        // row order. A lost tick, or rows put back in key order, would therefore fail a comparison
        // with the earlier snapshot.
        view.rows = {SavedGridRow{"√", "形态甲", "1", "2", "3", "4", "5", "6", "00002"},
                     SavedGridRow{"", "形态乙", "7", "8", "9", "10", "11", "12", "00001"}};
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    }
};

TEST_F(StatisticsRunTest, RefusedRunChangesNothing) {
    struct Case {
        const char* window;
        std::size_t draws;
        std::string_view message;
    };
    // The first three cases have a usable history, so only the window size can be at fault. The
    // last has a valid window of 3 and no history file at all.
    const Case cases[] = {
        {"0", 40, kZeroWindowRunMessage},
        {"0.4", 40, kZeroWindowRunMessage},  // rounds to 0
        {"无", 40, kZeroWindowRunMessage},   // no number at all
        {"3", 0, kEmptyHistoryRunMessage},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder. Without this the last case would still find the
        // 40 draws of the case before it and would not be refused.
        fs::remove_all(appDir_);
        SaveTwoRowView();
        if (c.draws) WriteHistory(c.draws);
        CopyCues();
        StartedWindow();
        // Attached after the start, so that only cues of the command itself are counted.
        QSignalSpy cues(&window_->Cues(), &app::SoundCues::played);
        const auto before = Shown();
        const QString panel2 = Panel(2);
        prompts_.told.clear();
        SetWindowText(c.window);
        window_->Execute(app::Command::RunStatistics);
        EXPECT_EQ(prompts_.told, QStringList{ui::Q(c.message)}) << c.window;
        // The refusal comes before the confirmation: the user is not asked about a run that cannot
        // start.
        EXPECT_TRUE(prompts_.questions.isEmpty()) << c.window;
        ASSERT_EQ(cues.count(), 1);
        EXPECT_EQ(cues[0][0].toString(), QStringLiteral("error"));
        EXPECT_FALSE(window_->Busy());
        EXPECT_TRUE(window_->isEnabled());
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(Panel(2), panel2);
        // Only the all-forms entry: there is no summary file to fill the list from.
        EXPECT_EQ(List()->count(), 1);
        EXPECT_FALSE(fs::exists(In(files::kSummaryFile)));
        CloseWindow();
    }
}

TEST_F(StatisticsRunTest, CancelOnTheQuestionChangesNothing) {
    SaveTwoRowView();
    WriteHistory(60);
    CopyCues();
    StartedWindow();
    QSignalSpy cues(&window_->Cues(), &app::SoundCues::played);
    const auto before = Shown();
    const QString panel2 = Panel(2);
    // Scripts the answer "no" for the question the command is about to ask.
    prompts_.confirmations = {false};
    // From the toolbar's "统计", as a user would.
    Find<QToolBar>("Toolbar1")->actions()[4]->trigger();
    // Shows that the command got as far as the question, so the unchanged state below comes from
    // the answer and not from an earlier refusal.
    EXPECT_EQ(prompts_.questions, QStringList{kAskToRun});
    EXPECT_FALSE(window_->Busy());
    EXPECT_TRUE(window_->isEnabled());
    EXPECT_EQ(cues.count(), 0);
    EXPECT_EQ(Shown(), before);
    // Two empty grids would also compare equal; the tick shows that the saved rows really were
    // loaded.
    EXPECT_EQ(Shown()[0].tick, "√");
    EXPECT_EQ(Panel(2), panel2);
    EXPECT_FALSE(fs::exists(In(files::kSummaryFile)));
}

TEST_F(StatisticsRunTest, CancelStopsARunAndKeepsWhatWasShown) {
    SaveTwoRowView();
    // Far more draws than the other tests use, so that the run is still busy when the cancel
    // arrives.
    WriteHistory(3000);
    StartedWindow();
    const auto before = Shown();
    struct {
        const char* how;
        std::function<void(QPushButton*)> cancel;
    } ways[] = {
        {"button", [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }},
        {"Esc", [](QPushButton* button) { QTest::keyClick(button, Qt::Key_Escape); }},
    };
    // Both ways use the same window, so the second pass also shows that a new run can start after
    // a cancelled one.
    for (const auto& way : ways) {
        window_->Execute(app::Command::RunStatistics);
        auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelJob"));
        ASSERT_TRUE(window_->Busy() && cancel->isVisible()) << way.how;
        way.cancel(cancel);
        WaitUntilIdle();
        EXPECT_EQ(Shown(), before) << way.how;
        EXPECT_FALSE(fs::exists(In(files::kSummaryFile))) << way.how;
        EXPECT_TRUE(window_->centralWidget()->isEnabled()) << way.how;
        EXPECT_FALSE(cancel->isVisible()) << way.how;
        EXPECT_EQ(Panel(1), QStringLiteral("■操作已取消")) << way.how;
    }
}

TEST_F(StatisticsRunTest, RunFillsTheGridTheListAndTheSummaryFile) {
    SaveTwoRowView();  // its tick goes with the rows
    WriteHistory(150);
    CopyCues();
    StartedWindow();
    SetWindowText("2.5");  // halves round to even: N = 2
    QSignalSpy cues(&window_->Cues(), &app::SoundCues::played);
    window_->findChild<QAction*>(QStringLiteral("tjzh"))->trigger();

    // The run goes on the worker: the window waits disabled with the run's texts, all but the
    // button that cancels it.
    EXPECT_EQ(prompts_.questions, QStringList{kAskToRun});
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelJob"));
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(window_->centralWidget()->isEnabled());
    EXPECT_FALSE(window_->menuBar()->isEnabled());
    // In Qt a child cannot be enabled inside a disabled parent, so this holds only while the
    // button sits outside the central widget.
    EXPECT_TRUE(cancel->isVisible() && cancel->isEnabled());
    // These texts must be read before the wait, because the finished run replaces all three.
    EXPECT_EQ(Panel(2), QStringLiteral("★统计截止期号：请稍等......"));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：请稍等......"));
    EXPECT_EQ(Panel(1), QStringLiteral("■正在统计…"));
    WaitUntilIdle();

    const auto expected = ExpectedRun(2);
    // Keeps the comparisons below from passing on two empty or nearly empty results.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(ReadTextFile(In(files::kSummaryFile)), SummaryFileText(expected));
    // One more than the rows, for the all-forms entry at 0; result row r is therefore list entry r
    // + 1.
    ASSERT_EQ(List()->count(), static_cast<int>(expected.size()) + 1);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("★全部形态"));
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(List()->item(static_cast<int>(r) + 1)->text().toStdString(),
                  expected[r].formName);
    }
    EXPECT_TRUE(List()->isVisible());
    EXPECT_TRUE(window_->centralWidget()->isEnabled());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(Panel(2), ui::Q("★统计截止期号：" + window_->Draws().newest().PeriodText()));
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：全部形态 共%1条").arg(expected.size()));
    // Only the start is compared, because the time taken differs from run to run.
    EXPECT_TRUE(Panel(1).startsWith(QStringLiteral("■统计用时：")));
    auto* progress = Find<QProgressBar>("jdt");
    EXPECT_EQ(progress->value(), progress->maximum());
    ASSERT_EQ(cues.count(), 2);
    EXPECT_EQ(cues[0][0].toString(), QStringLiteral("start"));
    EXPECT_EQ(cues[1][0].toString(), QStringLiteral("success"));
    EXPECT_TRUE(prompts_.told.isEmpty());

    // The look of every data row: colours per column, 黑体 10 bold red ticks and yellow items.
    const std::uint32_t backs[] = {0x00FFFFFF, 0x00DCE8FC, 0x004968FC, 0x00ABFAA7,
                                   0x00FEE6DE, 0x00C0FFFF, 0x00EDFEED, 0x00B4D7FA};
    QAbstractItemModel* model = Grid()->model();
    const int last = model->rowCount() - 1;
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(model->index(last, c).data(Qt::BackgroundRole).value<QColor>(),
                  ColorFromBgr(backs[c]))
            << c;
        const QFont font = model->index(last, c).data(Qt::FontRole).value<QFont>();
        // Comparing the two conditions checks both directions: columns 0 and 2 must be bold at 10
        // points, and no other visible column may be both.
        EXPECT_EQ(c == 0 || c == 2, font.bold() && font.pointSizeF() == 10.0) << c;
    }
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              ColorFromBgr(0x000000FF));
    EXPECT_EQ(model->index(0, 2).data(Qt::ForegroundRole).value<QColor>(),
              ColorFromBgr(0x0000FFFF));
    EXPECT_TRUE(Grid()->isColumnHidden(8));
}

TEST_F(StatisticsRunTest, SummaryFileThatCannotBeWrittenIsToldAndTheGridStillFilled) {
    WriteHistory(60);
    StartedWindow();
    // A folder where the file should be: it cannot be replaced.
    fs::create_directories(In(files::kSummaryFile) / "kept");
    RunAndWait();
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].startsWith(QStringLiteral("统计结果未能写入汇总文件")));
    // No window size was typed, so the run uses the starting value, which has to count as 1.
    EXPECT_EQ(Shown(), ExpectedRun(1));
    EXPECT_TRUE(window_->isEnabled());
    // The list is filled from the results in memory, since the summary file could not be written.
    EXPECT_GT(List()->count(), 1000);
}

TEST_F(StatisticsRunTest, AllFormsEntryAfterARunShowsTheSameRows) {
    WriteHistory(100);
    CopyCues();
    StartedWindow();
    RunAndWait();
    const auto run = Shown();
    window_->Execute(app::Command::SelectAllRows);  // ticks go: the entry rereads the file
    QSignalSpy cues(&window_->Cues(), &app::SoundCues::played);
    ClickListEntry(0);
    EXPECT_EQ(Shown(), run);
    // The entry's own text is quoted with its ★, whereas a run writes 全部形态 without it.
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：★全部形态 共%1条").arg(run.size()));
    ASSERT_EQ(cues.count(), 1);
    EXPECT_EQ(cues[0][0].toString(), QStringLiteral("ok"));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(StatisticsRunTest, FormEntryListsItsItemsAndKeepsTheHiddenKeys) {
    WriteHistory(100);
    StartedWindow();
    RunAndWait();
    const auto run = Shown();
    const int entry = ListIndexOf("定位五分出球数");
    ASSERT_GT(entry, 0);
    ClickListEntry(entry);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 5u);
    // Literal counts, not taken from ExpectedRun(), so they check the core's numbers as well as
    // the display.
    const char* counts[] = {"429", "792", "891", "648", "243"};
    for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(shown[r].formName, "定位五分出球数");
        EXPECT_EQ(shown[r].itemText, std::to_string(r + 1));
        EXPECT_EQ(shown[r].comboCount, counts[r]);
        // Keys match by position, not by form: detail row 0 carries the key that run row 0 had.
        // The view replaces the visible columns and leaves column 8 alone.
        EXPECT_EQ(shown[r].orderKey, run[r].orderKey);  // the grid's hidden column stays
    }
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：定位五分出球数 共5条"));

    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(StatisticsRunTest, TextThatMatchesNoViewLeavesTheRows) {
    SaveTwoRowView();
    // The unknown name can be clicked only because the summary file puts it in the list.
    WriteSummary({"连号状态", "无此形态", "空区形态"});
    WriteHistory(50);
    StartedWindow();
    const auto before = Shown();
    ClickListEntry(ListIndexOf("无此形态"));
    EXPECT_EQ(Shown(), before);
    // The panel takes the clicked name even so, while the count is that of the two saved rows
    // still shown.
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：无此形态 共2条"));
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(StatisticsRunTest, ClickWithNoEntrySelectedKeepsTheRows) {
    SaveTwoRowView();
    // With xm=-1 the list starts without a current entry, which the assertion below relies on.
    WriteText(files::kSettingsFile, "[s]\r\nxm=-1\r\n随1=x\r\n");
    StartedWindow();
    ASSERT_EQ(List()->currentItem(), nullptr);
    const auto before = Shown();
    // Below the only entry: nothing gets selected.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      QPoint(10, List()->viewport()->height() - 5));
    QApplication::processEvents();
    WaitUntilIdle();
    EXPECT_EQ(Shown(), before);
    // With no entry selected the name is empty, so the count follows straight after the colon and
    // a space.
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目： 共2条"));
}

TEST_F(StatisticsRunTest, WindowBelowOneHalfPassesTheDetailViewWithDueIndexZero) {
    SaveTwoRowView();
    WriteSummary({"空区形态", "连号状态", "首位分布"});
    WriteHistory(80);
    StartedWindow();
    const auto before = Shown();
    const int entry = ListIndexOf("连号状态");
    ASSERT_GT(entry, 0);
    struct Case {
        const char* window;
        bool refused;
    };
    // The detail view refuses "0" but accepts "0.4", which the run rounds to 0 and refuses. "0"
    // has to come first: the accepted case replaces the rows, and the grid would then no longer
    // equal the snapshot.
    for (const Case c : {Case{"0", true}, Case{"0.4", false}}) {
        prompts_.told.clear();
        SetWindowText(c.window);
        ClickListEntry(entry);
        if (c.refused) {
            EXPECT_EQ(prompts_.told, QStringList{ui::Q(kZeroWindowDetailMessage)});
            EXPECT_EQ(Shown(), before);
            continue;
        }
        EXPECT_TRUE(prompts_.told.isEmpty());
        const auto shown = Shown();
        ASSERT_GT(shown.size(), 1u);
        for (const auto& row : shown) {
            EXPECT_EQ(row.formName, "连号状态");
            EXPECT_EQ(row.dueIndex, "0") << row.itemText;
        }
    }
    // The run refuses the same value.
    window_->Execute(app::Command::RunStatistics);
    // The message list was cleared for the "0.4" pass and stayed empty, so this is the run's
    // message alone.
    EXPECT_EQ(prompts_.told, QStringList{ui::Q(kZeroWindowRunMessage)});
}

TEST_F(StatisticsRunTest, LargestFormViewFillsTheGridAndSorts) {
    WriteSummary({"连号状态", "胆3拖6", "空区形态"});
    WriteHistory(300);
    StartedWindow();
    window_->showNormal();
    window_->resize(1800, 1000);  // the header shows every column
    const int entry = ListIndexOf("胆3拖6");
    ASSERT_GT(entry, 0);
    ClickListEntry(entry);
    QAbstractItemModel* model = Grid()->model();
    ASSERT_EQ(model->rowCount(), 420420);
    EXPECT_EQ(Panel(3), QStringLiteral("▲当前显示项目：胆3拖6 共420420条"));
    // Grabbing makes the view paint itself, so drawing is exercised with all the rows loaded.
    EXPECT_FALSE(Grid()->grab().isNull());

    // First header click: descending by the clicked column, numerically.
    QHeaderView* header = Grid()->horizontalHeader();
    // Aims at the middle of column 3's header, away from the section edges, where a press would
    // start a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2,
                             header->height() / 2));
    long long previous = model->index(0, 3).data().toLongLong();
    // Samples every 997th row, about 420 comparisons instead of 420420. Comparing as numbers
    // matters: sorted as text, "9" would come before "10" in descending order.
    for (int r = 1; r < model->rowCount(); r += 997) {
        const long long due = model->index(r, 3).data().toLongLong();
        ASSERT_LE(due, previous) << r;
        previous = due;
    }
}

}  // namespace
}  // namespace hd::test
