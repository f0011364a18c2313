// The window by keyboard: menu letters and standard shortcuts, the form list by Enter and the
// arrows, the focus coming back after long work, Tab along the panes, and the grids' keys.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "gui/gui_fixture.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "ui/form_list.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

class KeyboardTest : public GuiTest {
  protected:
    void StartActive() {
        StartedWindow();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    QListWidget* List() { return Find<QListWidget>("Listxm"); }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    QString Panel(int n) {
        return Find<QLabel>(QStringLiteral("StatusBar1_%1").arg(n).toUtf8().constData())->text();
    }
    void WriteSummary(std::initializer_list<const char*> forms) {
        std::vector<StatisticsRow> rows;
        for (const char* form : forms) {
            rows.push_back(StatisticsRow{"", form, "1", "2", "3", "4", "5", "6", "0000"});
        }
        for (std::size_t r = 0; r < rows.size(); ++r)
            rows[r].orderKey = OrderKey(r + 1, rows.size());
        WriteText(files::kSummaryFile, SummaryFileText(rows));
    }
};

// The keyboard letter of a menu line: "执行统计(&S)" gives 'S'.
QChar Mnemonic(const QAction* action) {
    const QString text = action->text();
    const auto at = text.indexOf(QStringLiteral("(&"));
    return at < 0 || at + 2 >= text.size() ? QChar() : text[at + 2];
}

TEST_F(KeyboardTest, EveryMenuLineHasItsOwnLetter) {
    StartedWindow();
    const std::function<void(const QList<QAction*>&, const QString&)> check =
        [&](const QList<QAction*>& lines, const QString& where) {
            QList<QChar> seen;
            for (QAction* line : lines) {
                if (line->isSeparator()) continue;
                const QChar letter = Mnemonic(line);
                EXPECT_FALSE(letter.isNull()) << (where + line->text()).toStdString();
                EXPECT_FALSE(seen.contains(letter)) << (where + line->text()).toStdString();
                seen << letter;
                if (line->menu()) check(line->menu()->actions(), where + line->text() + " > ");
            }
        };
    check(window_->menuBar()->actions(), {});
    check(window_->RightClickMenu()->actions(), QStringLiteral("右击菜单 > "));
}

TEST_F(KeyboardTest, F10AndAltReachTheMenuBar) {
    StartActive();
    // Alt alone puts the keys on the menu bar (the style's hint the menu bar asks).
    QMenuBar* bar = window_->menuBar();
    EXPECT_EQ(bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar), 1);
    QTest::keyClick(window_.get(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    if (QWidget* menu = QApplication::activePopupWidget()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        menu->close();
    }
}

TEST_F(KeyboardTest, StandardKeysRunTheirCommands) {
    WriteHistory(60);
    StartActive();
    const auto shortcut = [&](const char* name) {
        return window_->findChild<QAction*>(QString::fromUtf8(name))->shortcut();
    };
    EXPECT_EQ(shortcut("tjzh"), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(shortcut("tc"), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(shortcut("zhqx"), QKeySequence(QStringLiteral("Ctrl+A")));

    // F1: about the program, under its caption.
    QTest::keyClick(window_.get(), Qt::Key_F1);
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].startsWith(app::ProgramCaption()));
    // F5 from the history grid: the run's question, then the run.
    Find<QWidget>("CPhistory")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(prompts_.questions.size(), 1);
    WaitUntilIdle();
    EXPECT_GT(Grid()->model()->rowCount(), 1000);
    // Ctrl+Q: the shutdown, as 退出 does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(Setting("w").empty());
}

TEST_F(KeyboardTest, FormListOpensTheFormTheKeysStopOn) {
    WriteSummary({"连号状态", "空区形态", "首位分布"});
    WriteHistory(80);
    WriteText(files::kSettingsFile, "[s]\r\n随1=x\r\nxm=1\r\n");
    StartActive();
    List()->setFocus();
    ASSERT_EQ(List()->currentRow(), 1);

    // Down twice quickly: only the entry the keys stop on is shown, once it has settled.
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_FALSE(Panel(3).contains(QStringLiteral("首位分布")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(3).contains(QStringLiteral("首位分布")); },
                                10 * ui::FormList::kSettleMilliseconds));
    WaitUntilIdle();
    EXPECT_EQ(Grid()->model()->index(0, 1).data().toString(), QStringLiteral("首位分布"));

    // Enter shows the current entry at once, and the keys stay in the list afterwards.
    List()->setCurrentRow(1);
    QTest::keyClick(List(), Qt::Key_Return);
    WaitUntilIdle();
    EXPECT_TRUE(Panel(3).startsWith(QStringLiteral("▲当前显示项目：连号状态 共")));
    EXPECT_EQ(QApplication::focusWidget(), List());
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(KeyboardTest, FocusComesBackWhereItWasAfterAView) {
    WriteSummary({"连号状态", "空区形态"});
    WriteHistory(80);
    StartActive();
    // A click on an entry: the view is made while the window waits, then the list has the keys.
    const QRect entry = List()->visualItemRect(List()->item(2));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, entry.center());
    QApplication::processEvents();
    WaitUntilIdle();
    EXPECT_TRUE(Panel(3).contains(QStringLiteral("空区形态")));
    EXPECT_EQ(QApplication::focusWidget(), List());
}

TEST_F(KeyboardTest, TabFollowsThePanesAndTheHistoryGridKeepsItsPlace) {
    WriteHistory(400);
    StartActive();
    // Tab leaves a grid for the next pane (the arrows move within it).
    const char* order[] = {"CPhistory", "Listxm", "CPtjsj", "Listtzd", "tzh"};
    Find<QWidget>(order[0])->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(order[i])) << order[i];
    }
    // The history grid shows the latest draws; taking the focus by Tab moves nothing, and the
    // arrow keys go on from the rows in sight, not from the oldest draw.
    auto* history = Find<QTableView>("CPhistory");
    QScrollBar* bar = history->verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum());
    List()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(List(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), history);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(history, Qt::Key_Down);
    EXPECT_GT(history->currentIndex().row(), 300);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(KeyboardTest, StatisticsGridKeysTickAndClick) {
    fs::create_directories(In(files::kProgramDataFolder));
    ViewState view = EmptyViewState();
    view.rows = {SavedGridRow{"", "连号状态", "100", "1", "2", "3", "4", "5", "00002"},
                 SavedGridRow{"", "空区形态", "x", "1", "2", "3", "4", "5", "00001"}};
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    WriteSummary({"连号状态", "空区形态"});
    StartActive();
    Grid()->setFocus(Qt::TabFocusReason);
    Grid()->setCurrentIndex(Grid()->model()->index(1, 0));
    // Space ticks the current row, and again unticks it.
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_EQ(Grid()->model()->index(1, 0).data().toString(), QStringLiteral("√"));
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_EQ(Grid()->model()->index(1, 0).data().toString(), QString());
    // Enter on a form cell does what a click does: the form's entry in the list.
    Grid()->setCurrentIndex(Grid()->model()->index(1, 1));
    QTest::keyClick(Grid(), Qt::Key_Return);
    ASSERT_NE(List()->currentItem(), nullptr);
    EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("空区形态"));
}

}  // namespace
}  // namespace hd::test
