/*
 * Carries out the ball panel's commands. A change to the balls works on a copy of the panel's
 * value taken from the widget, which gets the result back through SetPanel. AddCustomRow only
 * reads the selected numbers and puts its row into the statistics grid instead.
 */
#include "app/ball_panel_controller.h"

#include <QTableView>

#include "app/command_route.h"
#include "app/view_panels.h"
#include "ui/ball_panel.h"
#include "ui/statistics_model.h"
#include "workspace/ball_panel_commands.h"

namespace hd::app {

BallPanelController::BallPanelController(Workspace& workspace, UserPort& port, BallPanelViews views,
                                         QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), views_(views) {}

void BallPanelController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::PickAllBalls, [this] { PickAll(); });
    route.Register(Command::InvertBalls, [this] { Invert(); });
    route.Register(Command::AddBallRow, [this] { AddCustomRow(); });
    route.Register(Command::SortBalls, [this] { SwitchOrder(); });
    // The ball's position travels in the target's row field; the other commands here need no
    // target.
    route.Register(Command::ClickBall,
                   [this](const CommandTarget& target) { OnNumberClicked(target.row); });
}

void BallPanelController::OnNumberClicked(int position) {
    BallPanel panel = views_.panel->Panel();
    panel.Click(position, views_.panel->BankerMode());
    views_.panel->SetPanel(panel);
}

void BallPanelController::PickAll() {
    BallPanel panel = views_.panel->Panel();
    panel.SelectAll();
    views_.panel->SetPanel(panel);
}

void BallPanelController::Invert() {
    BallPanel panel = views_.panel->Panel();
    panel.Invert();
    views_.panel->SetPanel(panel);
}

void BallPanelController::SwitchOrder() {
    BallPanel panel = views_.panel->Panel();
    // When the switch reports false, the copy is dropped and the widget keeps the panel it shows.
    if (SwitchBallOrder(panel, workspace_, port_)) views_.panel->SetPanel(panel);
}

void BallPanelController::AddCustomRow() {
    auto row = AskCustomRow(workspace_, port_, views_.panel->Panel().SelectedNumbers());
    // Without a row, the grid, its scroll position and the status panel stay as they are.
    if (!row) return;
    views_.model->InsertTopRow(std::move(*row));
    views_.grid->scrollToTop();
    // Panel 2 counts the rows from now on, as after 清除未选.
    views_.panels->ShowCleared();
}

}  // namespace hd::app
