// The commands' one route: each command has one handler, a command without one is refused, and
// every place that gives a command (a menu line, a toolbar button, a right-click line, a ball
// panel button, a key, a click in a grid) gives the command its table names, with the place.
#include "app/command_route.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <algorithm>

#include "app/results_controller.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "ui/history_model.h"
#include "ui/statistics_model.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;
using app::Command;
using app::CommandTarget;

// A command as the route saw it: its number, and the row and column it was given at.
struct Routed {
    // The defaults stand for a command given without a place, so an expected value such as
    // {Command::ShowAbout} means row 0 and column -1.
    Command command;
    int row = 0;
    int column = -1;
    bool operator==(const Routed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it a
// mismatch would print as raw bytes.
void PrintTo(const Routed& routed, std::ostream* out) {
    *out << "command " << static_cast<int>(routed.command) << " at " << routed.row << ","
         << routed.column;
}

// Turns the recorded signals into comparable values, in the order they came: argument 0 is the
// command, argument 1 the target. It also empties the spy, so each check sees only what was routed
// since the one before.
std::vector<Routed> Take(QSignalSpy& spy) {
    std::vector<Routed> seen;
    for (const QList<QVariant>& call : spy) {
        const auto target = call[1].value<CommandTarget>();
        seen.push_back({call[0].value<Command>(), target.row, target.column});
    }
    spy.clear();
    return seen;
}

// A refused command must emit no signal either. The second registration leaves the first handler
// in place, so one run gives first 1 and second 0. An empty function does not count as a handler,
// which is why Verify is still listed as unhandled and all commands but one are missing.
TEST(CommandRouteAlone, ACommandWithoutAHandlerIsRefusedAndEachHasOneOwner) {
    app::CommandRoute route;
    QSignalSpy routed(&route, &app::CommandRoute::routed);
    EXPECT_FALSE(route.Run(Command::RunStatistics));
    EXPECT_EQ(routed.count(), 0);

    int first = 0;
    int second = 0;
    EXPECT_TRUE(route.Register(Command::RunStatistics, [&] { ++first; }));
    EXPECT_FALSE(route.Register(Command::RunStatistics, [&] { ++second; }));
    EXPECT_FALSE(route.Register(Command::Verify, std::function<void()>()));
    EXPECT_TRUE(route.Run(Command::RunStatistics));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(routed.count(), 1);

    const std::vector<Command> missing = route.Unhandled();
    EXPECT_EQ(missing.size(), static_cast<std::size_t>(app::kCommandCount - 1));
    EXPECT_EQ(std::count(missing.begin(), missing.end(), Command::RunStatistics), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), Command::Verify), 1);
}

class CommandRouteTest : public GuiTest {
  protected:
    // Order matters here: the saved view and the 40 draws must be on disk before the window starts
    // and reads them, and the spy comes last so that nothing routed during the start is recorded.
    void Start() {
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        view.rows = {SavedGridRow{"", "连号状态", "100", "1", "2", "3", "4", "1★2", "00002"},
                     SavedGridRow{"", "空区形态", "x", "1", "2", "3", "4", "1★2", "00001"}};
        view.slipNames = {"投注单1"};
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        WriteHistory(40);
        StartedWindow();
        window_->showNormal();
        window_->resize(1800, 1000);  // every column in sight
        window_->activateWindow();
        // The key cases move the focus to a widget, and Qt gives it the focus only in an active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        // The import and the export ask for no file: they end at once.
        window_->findChild<app::ResultsController*>(QStringLiteral("results"))
            ->SetChooseFile([](bool) { return std::nullopt; });
        routed_ = std::make_unique<QSignalSpy>(&window_->Route(), &app::CommandRoute::routed);
    }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    QTableView* History() { return Find<QTableView>("CPhistory"); }
    // Takes the view's own row, counted from 0, while the commands report grid rows counted from
    // 1. The point is in viewport coordinates, so clicks must go to the viewport and not to the
    // view.
    QPoint Cell(QTableView* view, int row, int column) {
        return view->visualRect(view->model()->index(row, column)).center();
    }

    // Null until Start() has run, so Take(*routed_) is valid only after it.
    std::unique_ptr<QSignalSpy> routed_;
};

// Needs only a started window, without rows or draws. Each missing command gets its own failure
// with its number, so one run names them all.
TEST_F(CommandRouteTest, EveryCommandHasItsController) {
    StartedWindow();
    const std::vector<Command> missing = window_->Route().Unhandled();
    for (const Command command : missing) ADD_FAILURE() << "no handler: " << int(command);
}

// Each line of a menu beside the table it was made from; separators on both sides skipped.
void CollectLines(QMenu* menu, std::span<const app::MenuLine> lines,
                  std::vector<std::pair<QAction*, Command>>& out) {
    QList<QAction*> actions = menu->actions();
    // QMenu lists separators among its actions, while the table marks them with the caption "-".
    // Both are dropped, because the two sides are paired by index below.
    actions.removeIf([](QAction* a) { return a->isSeparator(); });
    std::vector<const app::MenuLine*> wanted;
    for (const app::MenuLine& line : lines) {
        if (QString::fromUtf8(line.caption) != QStringLiteral("-")) wanted.push_back(&line);
    }
    // Must hold before the loop, which indexes both lists by the same i; it also catches a line
    // that is in the menu but not in the table, or the reverse.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(wanted.size())) << menu->title().toStdString();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // A line with a submenu gives no command itself, so only its inner lines are collected.
        // Any other line must carry a command in the table, as it is read directly.
        if (!wanted[i]->subMenu.empty()) {
            ASSERT_NE(actions[i]->menu(), nullptr);
            CollectLines(actions[i]->menu(), wanted[i]->subMenu, out);
        } else {
            out.emplace_back(actions[i], *wanted[i]->command);
        }
    }
}

TEST_F(CommandRouteTest, EveryMenuLineAndButtonGivesItsTablesCommand) {
    Start();
    std::vector<std::pair<QAction*, Command>> lines;
    const QList<QAction*> titles = window_->menuBar()->actions();
    const auto bar = app::MenuBarTable();
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(bar.size()));
    for (std::size_t t = 0; t < bar.size(); ++t)
        CollectLines(titles[t]->menu(), bar[t].lines, lines);
    CollectLines(window_->RightClickMenu(), app::RightClickTable(), lines);
    const auto buttons = app::ToolbarTable();
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        // Entries without a command are skipped but still count in the names: the entry at index 6
        // is Toolbar1_7 whether or not those before it have commands.
        if (!buttons[b].command) continue;
        const auto name = QStringLiteral("Toolbar1_%1").arg(b + 1).toUtf8();
        lines.emplace_back(Find<QAction>(name.constData()), *buttons[b].command);
    }
    // 退出 last: it closes the window.
    std::stable_partition(lines.begin(), lines.end(),
                          [](const auto& line) { return line.second != Command::Exit; });

    for (const app::PanelButton& button : app::BallPanelButtons()) {
        Find<QPushButton>(button.objectName)->click();
        // Compares the whole list, so a button that gives its command twice, gives a second one,
        // or adds a row or column fails too.
        EXPECT_EQ(Take(*routed_), std::vector<Routed>{{button.command}}) << button.objectName;
    }
    for (const auto& [action, command] : lines) {
        // A dialog that the command opened may still be modal after the check; the loop closes it
        // so that it cannot block the next line.
        action->trigger();
        EXPECT_EQ(Take(*routed_), std::vector<Routed>{{command}}) << action->text().toStdString();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
}

TEST_F(CommandRouteTest, KeysAndClicksInTheGridsGiveTheirCommandsWithThePlace) {
    Start();
    using Model = ui::StatisticsModel;
    const auto click = [&](int row, int column, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, keys, Cell(Grid(), row, column));
    };
    const auto key = [&](QWidget* widget, int key, Qt::KeyboardModifiers keys = {}) {
        widget->setFocus();
        QTest::keyClick(widget, static_cast<Qt::Key>(key), keys);
    };
    const auto rightClick = [&](QTableView* view, int row, int column) {
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, Cell(view, row, column));
    };
    // Both draw columns are tried on this same row, so only the column decides between entering a
    // draw by hand and opening the outside chart.
    const int lastDraw = History()->model()->rowCount() - 1;
    const int numbers = ui::HistoryModel::NumbersColumn;
    struct Case {
        const char* what;
        std::function<void()> give;
        std::vector<Routed> routed;
    };
    // A left click in the grid gives two commands: PressRow with the row alone, then the command
    // of the column, if it has one. click(1, TickColumn) hits the second row and so expects
    // PressRow at 2,-1 and then ToggleRowTick at 2,TickColumn.
    const Case cases[] = {
        {"tick column",
         [&] { click(1, Model::TickColumn); },
         {{Command::PressRow, 2}, {Command::ToggleRowTick, 2, Model::TickColumn}}},
        {"form column",
         [&] { click(0, Model::FormColumn); },
         {{Command::PressRow, 1}, {Command::ShowFormOfRow, 1, Model::FormColumn}}},
        {"item column",
         [&] { click(1, Model::ItemColumn); },
         {{Command::PressRow, 2}, {Command::LoadRowIntoBallPanel, 2, Model::ItemColumn}}},
        {"legend column",
         [&] { click(0, Model::LegendColumn); },
         {{Command::PressRow, 1}, {Command::OpenTrendChart, 1, Model::LegendColumn}}},
        {"a column without a command", [&] { click(1, 3); }, {{Command::PressRow, 2}}},
        {"Space on a row",
         [&] {
             // The current cell is in column 3, yet the command must name the tick column: Space
             // ticks the row from any cell. No PressRow is expected, since no mouse button went
             // down.
             Grid()->setCurrentIndex(Grid()->model()->index(1, 3));
             key(Grid(), Qt::Key_Space);
         },
         {{Command::ToggleRowTick, 2, Model::TickColumn}}},
        {"Enter on a legend cell",
         [&] {
             Grid()->setCurrentIndex(Grid()->model()->index(0, Model::LegendColumn));
             key(Grid(), Qt::Key_Return);
         },
         {{Command::OpenTrendChart, 1, Model::LegendColumn}}},
        {"a header",
         [&] {
             // Sorting has no row, so the target keeps row 0 and carries the column alone. The
             // click lands 5 pixels inside the left edge of column 4.
             QHeaderView* header = Grid()->horizontalHeader();
             QTest::mouseClick(
                 header->viewport(), Qt::LeftButton, {},
                 QPoint(header->sectionViewportPosition(4) + 5, header->height() / 2));
         },
         {{Command::SortRows, 0, 4}}},
        {"the draws' numbers, right button",
         [&] { rightClick(History(), lastDraw, numbers); },
         {{Command::EnterDrawByHand}}},
        {"the draws' periods, right button",
         [&] { rightClick(History(), lastDraw, 0); },
         {{Command::OpenOutsideChart}}},
        {"the draws' numbers, menu key",
         [&] {
             // The event carries no useful position, so the current cell has to decide the
             // command; it is set first for that reason.
             History()->setCurrentIndex(History()->model()->index(lastDraw, numbers));
             QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
             QApplication::sendEvent(History(), &menuKey);
         },
         {{Command::EnterDrawByHand}}},
        {"a slip",
         [&] { ClickListItem(Find<QListWidget>("Listtzd"), 0); },
         {{Command::ShowSlip, 0}}},
        {"F1", [&] { key(Grid(), Qt::Key_F1); }, {{Command::ShowAbout}}},
        {"Ctrl+A",
         [&] { key(Grid(), Qt::Key_A, Qt::ControlModifier); },
         {{Command::SelectAllRows}}},
        {"随机分组", [&] { Find<QPushButton>("Command3_0")->click(); }, {{Command::Regroup}}},
    };
    for (const Case& c : cases) {
        c.give();
        // Lets commands that wait in the event queue reach the spy before it is read.
        QApplication::processEvents();
        EXPECT_EQ(Take(*routed_), c.routed) << c.what;
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Work that one case started must end before the next case gives its command.
        WaitUntilIdle();
    }
}

}  // namespace
}  // namespace hd::test
