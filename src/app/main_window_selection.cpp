// Choosing conditions on the statistics grid: ticks by click, by range and in bulk, removing
// the unticked rows, the header sort, and the clicks that lead from a row to its form in the
// list, its trend chart or the ball panel.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include "app/command_route.h"
#include "app/main_window.h"
#include "app/view_panels.h"
#include "tickets/condition_selection.h"
#include "ui/ball_panel.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

using ui::Q;
using Model = ui::StatisticsModel;

void MainWindow::SelectRows(Command command) {
    switch (command) {
        case Command::SelectAllRows:
            statsModel_->TickAll();
            break;
        case Command::InvertRows:
            statsModel_->InvertTicks();
            break;
        case Command::ClearUnselectedRows:
            // The panels count what is left; the status text the core makes is the same.
            statsModel_->RemoveUnticked(panels_[1]->text().toStdString());
            viewPanels_->ShowCleared();
            break;
        default:
            return;
    }
    PlayCue(QStringLiteral("2"));
}

void MainWindow::RegisterSelection() {
    for (const Command command :
         {Command::SelectAllRows, Command::InvertRows, Command::ClearUnselectedRows}) {
        route_->Register(command, [this, command] { SelectRows(command); });
    }
    route_->Register(Command::PressRow, [this](const CommandTarget& target) {
        statsModel_->Press(target.row, target.extend);
        // A range asked for sounds even when the anchor lies below and nothing was ticked.
        if (target.extend) PlayCue(QStringLiteral("ok"));
    });
    route_->Register(Command::ToggleRowTick,
                     [this](const CommandTarget& target) { statsModel_->ToggleTick(target.row); });
    route_->Register(Command::ShowFormOfRow,
                     [this](const CommandTarget& target) { ShowFormOfRow(target.row); });
    route_->Register(Command::LoadRowIntoBallPanel,
                     [this](const CommandTarget& target) { LoadRowIntoBallPanel(target.row); });
    route_->Register(Command::SortRows, [this](const CommandTarget& target) {
        OnStatisticsHeaderClick(target.column);
    });
}

void MainWindow::OnStatisticsHeaderClick(int column) {
    statsModel_->SortByHeader(column);
    // The arrow shows the order just made (the flag already points at the next one).
    QHeaderView* header = statsView_->horizontalHeader();
    header->setSortIndicator(column, statsModel_->Selection().nextSortAscending
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    PlayCue(QStringLiteral("ok"));
}

void MainWindow::ShowFormOfRow(int row) {
    // Only the list's current entry moves; the grid keeps its rows.
    const QString form = Q(statsModel_->Rows()[static_cast<std::size_t>(row - 1)].formName);
    for (int i = 0; i < formList_->count(); ++i) {
        if (formList_->item(i)->text() == form) {
            formList_->setCurrentRow(i);
            break;
        }
    }
    PlayCue(QStringLiteral("ok"));
}

void MainWindow::LoadRowIntoBallPanel(int row) {
    const StatisticsRow& picked = statsModel_->Rows()[static_cast<std::size_t>(row - 1)];
    if (!showBallPanel_->isChecked() || !LoadsIntoBallPanel(picked.formName)) return;
    ballPanel_->SetState(BallPanelFromRow(ballPanel_->State(), picked.formName, picked.itemText));
    PlayCue(QStringLiteral("ok"));
}

}  // namespace hd::app
