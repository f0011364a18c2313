/*
 * Turns commands from the route into changes of the statistics grid's ticks, rows and order, and
 * into jumps from a row to the form list or the ball panel. The ticks and rows belong to the
 * statistics model, so the handlers here keep no state of their own beyond the port and the view
 * pointers. Rows arrive counted from 1, while the model's Rows() is indexed from 0.
 * RegisterCommands has to run before a command can reach the handlers.
 */
#include "app/selection_controller.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>

#include "app/command_route.h"
#include "app/view_panels.h"
#include "tickets/condition_selection.h"
#include "ui/ball_panel.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "workspace/user_port.h"

namespace hd::app {

using ui::Q;

SelectionController::SelectionController(UserPort& port, SelectionViews views, QObject* parent)
    : QObject(parent), port_(port), views_(views) {}

void SelectionController::RegisterCommands(CommandRoute& route) {
    for (const Command command :
         {Command::SelectAllRows, Command::InvertRows, Command::ClearUnselectedRows}) {
        // The command is captured by value, since the loop variable is gone by the time the
        // handler runs.
        route.Register(command, [this, command] { SelectRows(command); });
    }
    route.Register(Command::PressRow, [this](const CommandTarget& target) { Press(target); });
    route.Register(Command::ToggleRowTick,
                   [this](const CommandTarget& target) { views_.model->ToggleTick(target.row); });
    route.Register(Command::ShowFormOfRow,
                   [this](const CommandTarget& target) { ShowFormOfRow(target.row); });
    route.Register(Command::LoadRowIntoBallPanel,
                   [this](const CommandTarget& target) { LoadRowIntoBallPanel(target.row); });
    route.Register(Command::SortRows,
                   [this](const CommandTarget& target) { SortByColumn(target.column); });
}

void SelectionController::SelectRows(Command command) {
    switch (command) {
        case Command::SelectAllRows:
            views_.model->TickAll();
            break;
        case Command::InvertRows:
            views_.model->InvertTicks();
            break;
        case Command::ClearUnselectedRows:
            // The panels count what is left; the status text the core makes is the same.
            views_.model->RemoveUnticked(views_.cutoff->text().toStdString());
            views_.panels->ShowCleared();
            break;
        // Other commands leave without the cue that follows the switch.
        default:
            return;
    }
    port_.PlayCue("2");
}

void SelectionController::Press(const CommandTarget& target) {
    views_.model->Press(target.row, target.extend);
    // A range asked for sounds even when the anchor lies below and nothing was ticked.
    if (target.extend) port_.PlayCue("ok");
}

void SelectionController::SortByColumn(int column) {
    views_.model->SortByHeader(column);
    // The arrow shows the order just made (the flag already points at the next one).
    QHeaderView* header = views_.grid->horizontalHeader();
    // After an ascending sort the flag is already false, so the arrow becomes AscendingOrder.
    header->setSortIndicator(column, views_.model->Selection().nextSortAscending
                                         ? Qt::DescendingOrder
                                         : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    port_.PlayCue("ok");
}

// The row must lie between 1 and the number of rows: row 1 reads Rows()[0]. The form is found by
// comparing the list's texts, and the first match wins. Without a match the current entry stays,
// and the cue still plays.
void SelectionController::ShowFormOfRow(int row) {
    // Only the list's current entry moves; the grid keeps its rows.
    const QString form = Q(views_.model->Rows()[static_cast<std::size_t>(row - 1)].formName);
    QListWidget* list = views_.formList;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == form) {
            list->setCurrentRow(i);
            break;
        }
    }
    port_.PlayCue("ok");
}

void SelectionController::LoadRowIntoBallPanel(int row) {
    const StatisticsRow& picked = views_.model->Rows()[static_cast<std::size_t>(row - 1)];
    // A hidden-panel setting or a form that the panel cannot take ends the click silently, without
    // a cue.
    if (!views_.showBallPanel->isChecked() || !LoadsIntoBallPanel(picked.formName)) return;
    ui::BallPanel& panel = *views_.ballPanel;
    // The new state is built from the panel's present state together with the row's form name and
    // item text.
    panel.SetState(BallPanelFromRow(panel.State(), picked.formName, picked.itemText));
    port_.PlayCue("ok");
}

}  // namespace hd::app
