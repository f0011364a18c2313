// Choosing conditions on the statistics grid with the mouse, the menus and the toolbar.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "app/command_route.h"
#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Drives the grid through real mouse events and reads the result back from the model as short
// strings. Rows in its helpers count from 1, as in the commands, while columns count from 0.
class GridSelectionTest : public GuiTest {
  protected:
    // Rows "形态1".."形态n" with items 1..n, due indexes from `dues` and order keys n..1.
    void StartWithRows(int n, std::vector<const char*> dues = {}) {
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        view.cutoffText = "★统计截止期号：2026041 的统计";
        view.rows.clear();
        for (int i = 1; i <= n; ++i) {
            // Rows beyond the given dues get "0", so tests that do not sort by them can leave the
            // list out.
            const std::string due = i <= static_cast<int>(dues.size()) ? dues[i - 1] : "0";
            char key[8];
            // Five digits with leading zeros, so text order equals number order. With n = 4 the
            // keys run from "00004" for row 1 to "00001" for row 4: descending order is the order
            // of the run.
            std::snprintf(key, sizeof key, "%05d", n + 1 - i);
            view.rows.push_back(SavedGridRow{"", "形态" + std::to_string(i), std::to_string(i), due,
                                             "5", "6", "7", "1★2", key});
        }
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        // Only the first three forms are named, so a fourth row has a form that the list does not
        // hold.
        WriteText(files::kSummaryFile, "|形态1|x\r\n|形态2|x\r\n|形态3|x\r\n");
        CopyCues();
        StartedWindow();
        window_->showNormal();
        window_->resize(1800, 1000);  // every column in sight
        QApplication::processEvents();
        // Made after the start, so a cue played while the window opens is not counted.
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    QPoint CellCentre(int row, int column) {
        return Grid()->visualRect(Grid()->model()->index(row - 1, column)).center();
    }
    // Press and release are separate because some tests send only one half: a release alone is
    // enough to run a column's command. The modifiers belong to the press; the release is sent
    // without any.
    void Press(int row, int column, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(Grid()->viewport(), Qt::LeftButton, mods, CellCentre(row, column));
    }
    void Release(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Grid()->viewport(), button, {}, CellCentre(row, column));
    }
    void ClickHeader(int column) {
        QHeaderView* header = Grid()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    }
    // "x" for a ticked row, "." for an unticked one.
    std::string Ticks() {
        // A tick shows as any text in column 0 and its absence as an empty cell. The result
        // follows the current order of the rows, so it changes when the grid is sorted.
        std::string s;
        for (int r = 0; r < Grid()->model()->rowCount(); ++r) {
            s += Grid()->model()->index(r, 0).data().toString().isEmpty() ? '.' : 'x';
        }
        return s;
    }
    std::string Column(int column) {
        std::string s;
        for (int r = 0; r < Grid()->model()->rowCount(); ++r) {
            // A comma follows each value, the last one included, so an empty cell still shows: one
            // blank row gives ",".
            s += Grid()->model()->index(r, column).data().toString().toStdString() + ",";
        }
        return s;
    }
    // Reads the cues without clearing them, so they add up over a test until it clears the spy
    // itself.
    QStringList Cues() {
        QStringList names;
        for (const auto& call : *cues_) names << call[0].toString();
        return names;
    }
    QString Panel2() { return Find<QLabel>("StatusBar1_2")->text(); }

    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(GridSelectionTest, ClicksAndRangesTickRows) {
    struct Step {
        enum Kind { Plain, Modified } kind;
        int row;
        int column;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* ticks;
        int okCues;
    };
    // The anchor is the row pressed last. With anchor 2, a Shift press on row 5 ticks rows 2 to 5.
    // Ending on the tick column also toggles the last row: 2 to 4 are ticked, then 4 goes off
    // again, which leaves ".xx...". A range upwards ticks nothing but still sounds its cue.
    const Case cases[] = {
        {"a click on the tick column toggles",
         {{Step::Plain, 2, 0}, {Step::Plain, 4, 0}},
         ".x.x..",
         0},
        {"a second click unticks", {{Step::Plain, 2, 0}, {Step::Plain, 2, 0}}, "......", 0},
        {"a click elsewhere ticks nothing", {{Step::Plain, 2, 3}}, "......", 0},
        {"a range from the anchor", {{Step::Plain, 2, 3}, {Step::Modified, 5, 4}}, ".xxxx.", 1},
        {"no anchor: from the first row", {{Step::Modified, 3, 6}}, "xxx...", 1},
        {"a range ending on the tick column unticks that row",
         {{Step::Plain, 2, 3}, {Step::Modified, 4, 0}},
         ".xx...",
         1},
        {"a range above the anchor ticks nothing",
         {{Step::Plain, 5, 3}, {Step::Modified, 2, 3}},
         "......",
         1},
    };
    for (const auto& c : cases) {
        // Each case gets a new window, so no anchor, tick or cue is carried over from the one
        // before.
        StartWithRows(6);
        for (const Step& step : c.steps) {
            Press(step.row, step.column,
                  step.kind == Step::Modified ? Qt::ShiftModifier : Qt::NoModifier);
            Release(step.row, step.column);
        }
        EXPECT_EQ(Ticks(), c.ticks) << c.what;
        EXPECT_EQ(Cues().count(QStringLiteral("ok")), c.okCues) << c.what;
        // Closed before the next case writes its saved view, so that whatever this window keeps on
        // closing cannot replace it.
        CloseWindow();
    }
}

TEST_F(GridSelectionTest, HeaderSortUsesOneDirectionFlagForAllColumns) {
    // Items 1 to 4 get the dues 20, 100, 3 and 20. By value, descending, that is 100, 20, 20, 3
    // and so items 2, 1, 4, 3, with the equal pair in its old order; compared as text, 3 would
    // come first. The flag turns with each header click, whichever column is clicked.
    StartWithRows(4, {"20", "100", "3", "20"});
    ClickHeader(3);  // first click: descending, numbers by value
    EXPECT_EQ(Column(2), "2,1,4,3,");
    ClickHeader(1);  // next click, any column: ascending, by the hidden order key
    EXPECT_EQ(Column(2), "4,3,2,1,");
    ClickHeader(1);  // descending order key: the run's order again
    EXPECT_EQ(Column(2), "1,2,3,4,");
    EXPECT_EQ(Cues(), (QStringList{"ok", "ok", "ok"}));

    // Ticks go with their rows; sorting by the tick column brings them together.
    Press(3, 0);
    Release(3, 0);
    ClickHeader(0);  // the fourth click ascends: unticked first
    EXPECT_EQ(Ticks(), "...x");
    EXPECT_EQ(Column(2), "1,2,4,3,");
}

TEST_F(GridSelectionTest, BulkCommandsFromMenuToolbarAndRightClickMenu) {
    StartWithRows(3);
    QToolBar* toolbar = Find<QToolBar>("Toolbar1");
    // Menu and toolbar entries are picked by position here, separators included, so inserting a
    // line ahead of them shifts these indexes.
    QMenu* choice = window_->RightClickMenu()->actions()[6]->menu();
    struct Case {
        QAction* action;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {window_->findChild<QAction*>("zhqx"), "...", "xxx"},
        {toolbar->actions()[7], ".x.", "xxx"},
        {choice->actions()[0], "x..", "xxx"},
        {window_->findChild<QAction*>("zhfx"), "x.x", ".x."},
        {toolbar->actions()[8], "...", "xxx"},
        {choice->actions()[1], "xx.", "..x"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.action, nullptr);
        // Set the ticks wanted before: invert from none, then toggle what differs.
        window_->Execute(app::Command::SelectAllRows);
        // After selecting all, this leaves no row ticked, whatever the previous case ended with.
        // The clicks below then tick just the rows marked in `before`.
        window_->Execute(app::Command::InvertRows);
        for (int r = 0; r < 3; ++r) {
            if (c.before[r] == 'x') {
                Press(r + 1, 0);
                Release(r + 1, 0);
            }
        }
        ASSERT_EQ(Ticks(), c.before);
        // Drops the cues of the preparation, so that the check below sees those of the one action
        // alone.
        cues_->clear();
        c.action->trigger();
        EXPECT_EQ(Ticks(), c.after) << c.action->text().toStdString();
        EXPECT_EQ(Cues(), QStringList{"2"});
    }
}

TEST_F(GridSelectionTest, ClearingUntickedRowsKeepsTheTickedOrOneBlankRow) {
    StartWithRows(5);
    Press(2, 0);
    Release(2, 0);
    Press(4, 0);
    Release(4, 0);
    window_->findChild<QAction*>("zhqc")->trigger();
    EXPECT_EQ(Column(1), "形态2,形态4,");
    EXPECT_EQ(Panel2(), QStringLiteral("★统计截止期号：2026041 共有2个组合形态"));
    // Only the clearing sounds; ticking the two rows gave no cue.
    EXPECT_EQ(Cues(), QStringList{"2"});

    // None ticked: one blank row stays and the count reads 0.
    window_->Execute(app::Command::InvertRows);
    // The two rows left were both ticked, so inverting leaves none ticked and this clears
    // everything. The grid keeps one row while the panel counts 0, because the blank row is no
    // form.
    Find<QToolBar>("Toolbar1")->actions()[9]->trigger();
    ASSERT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_EQ(Column(1) + Column(2) + Column(8), ",,,");
    EXPECT_EQ(Panel2(), QStringLiteral("★统计截止期号：2026041 共有0个组合形态"));
    // And again on the blank row: it stays.
    window_->Execute(app::Command::ClearUnselectedRows);
    EXPECT_EQ(Grid()->model()->rowCount(), 1);
    EXPECT_EQ(Panel2(), QStringLiteral("★统计截止期号：2026041 共有0个组合形态"));
}

TEST_F(GridSelectionTest, FormColumnSelectsTheFormInTheListWithoutShowingIt) {
    StartWithRows(4);
    auto* list = Find<QListWidget>("Listxm");
    const std::string rowsBefore = Column(2);
    Press(3, 1);
    Release(3, 1);
    QApplication::processEvents();
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("形态3"));
    // 形态3 is the third form in the summary file yet has index 3, counted from 0, so one other
    // entry stands ahead of the forms.
    EXPECT_EQ(list->currentRow(), 3);
    // The same rows and an idle window show that choosing the entry did not start showing that
    // form.
    EXPECT_EQ(Column(2), rowsBefore);
    EXPECT_FALSE(window_->Busy());
    EXPECT_EQ(Cues(), QStringList{"ok"});

    // A form the list does not hold leaves its current entry; the cue still sounds.
    Press(4, 1);
    Release(4, 1);
    EXPECT_EQ(list->currentRow(), 3);
}

TEST_F(GridSelectionTest, LegendColumnAsksForTheTrendChartAndTheRightButtonForTheMenu) {
    StartWithRows(3);
    QSignalSpy routed(&window_->Route(), &app::CommandRoute::routed);
    // Picks out the rows of the chart commands and leaves the spy as it is, so the second check
    // would also see a chart added by the right button.
    const auto charts = [&routed] {
        QList<int> rows;
        for (const QList<QVariant>& call : routed) {
            if (call[0].value<app::Command>() == app::Command::OpenTrendChart) {
                rows << call[1].value<app::CommandTarget>().row;
            }
        }
        return rows;
    };
    // The release over column 7 asks for the chart of row 2; the one over column 6 must not add to
    // it.
    Release(2, 7);
    Release(2, 6);
    ASSERT_EQ(charts(), QList<int>{2});

    // The right button only brings up the menu, also over the tick and legend columns.
    Release(1, 0, Qt::RightButton);
    Release(1, 7, Qt::RightButton);
    EXPECT_TRUE(window_->RightClickMenu()->isVisible());
    window_->RightClickMenu()->hide();
    EXPECT_EQ(Ticks(), "...");
    EXPECT_EQ(charts(), QList<int>{2});
}

TEST_F(GridSelectionTest, ItemColumnLoadsBankerRowsIntoTheShownBallPanel) {
    fs::create_directories(In(files::kProgramDataFolder));
    ViewState view = EmptyViewState();
    // The first item has 2 numbers before the dash and 4 after it; the second is a plain pattern
    // that the ball panel cannot load.
    view.rows = {
        SavedGridRow{"", "胆2拖4", "01 02 -03 04 05 06 ", "1", "2", "3", "4", "5", "00002"},
        SavedGridRow{"", "连号状态", "100", "1", "2", "3", "4", "5", "00001"}};
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    StartedWindow();
    window_->showNormal();
    window_->resize(1800, 1000);
    const auto shownBalls = [&] {
        std::string s;
        for (int k = 1; k <= 15; ++k) {
            const QString name = QStringLiteral("hq%1").arg(k);
            // isHidden() tells whether the label itself was hidden, not whether it can be seen.
            // Labels inside a hidden panel therefore still count as shown, which gives 15 marks
            // before the panel is opened.
            s += window_->findChild<QLabel*>(name)->isHidden() ? '.' : 'o';
        }
        return s;
    };
    auto* bets = Find<QLabel>("Label4");
    ASSERT_EQ(shownBalls(), "ooooooooooooooo");

    Release(1, 2);  // panel hidden: nothing
    EXPECT_EQ(shownBalls(), "ooooooooooooooo");
    Find<QCheckBox>("Check1")->setChecked(true);
    Release(2, 2);  // not a banker or fixed-count row: nothing
    EXPECT_EQ(shownBalls(), "ooooooooooooooo");
    Release(1, 2);
    // The six numbers of the item leave six balls. Two are fixed, so the other three of a draw of
    // five come from the remaining four, which makes the 4 bets below.
    EXPECT_EQ(shownBalls(), "oooooo.........");
    EXPECT_EQ(bets->text(), QStringLiteral("投注共需 4 注"));  // C(4, 3)
}

}  // namespace
}  // namespace hd::test
