/*
 * Sits as an event filter in front of the grids and lists and turns mouse, key and wheel events
 * into commands for the route. eventFilter sorts events by the watched object and type and passes
 * them to one handler per view; a handler returns true to keep the event from the view and false
 * to let the view act on it too. Commands that depend on what the view does with a click are
 * queued until it has done so. Statistics rows are counted from 1 in the commands, slip rows from
 * 0.
 */
#include "app/grid_input.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/command_route.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/statistics_model.h"

namespace hd::app {

using Model = ui::StatisticsModel;

// Mouse and keyboard both take their command from here, so a column added here works with a click
// and with Enter alike. A column of -1, which columnAt gives beside the cells, falls to the
// default and gives none.
std::optional<Command> StatisticsClickCommand(int column) {
    switch (column) {
        case Model::TickColumn:
            return Command::ToggleRowTick;
        case Model::FormColumn:
            return Command::ShowFormOfRow;
        case Model::ItemColumn:
            return Command::LoadRowIntoBallPanel;
        case Model::LegendColumn:
            return Command::OpenTrendChart;
        default:
            return std::nullopt;
    }
}

Command HistoryRightClickCommand(int column) {
    return column == ui::HistoryModel::NumbersColumn ? Command::EnterDrawByHand
                                                     : Command::OpenOutsideChart;
}

// The views are used at once and must not be null. Mouse and wheel events arrive at a scroll
// area's viewport, keys at the area itself, so the grids and the slip panes are watched at both.
// The form list needs only its viewport, as its keys come through formRequested.
GridInput::GridInput(CommandRoute& route, GridInputViews views, QObject* parent)
    : QObject(parent), route_(route), views_(views) {
    for (QAbstractScrollArea* view : std::initializer_list<QAbstractScrollArea*>{
             views_.history, views_.statistics, views_.slips, views_.slipView}) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    views_.forms->viewport()->installEventFilter(this);
    views_.statistics->horizontalHeader()->viewport()->installEventFilter(this);
    connect(views_.statistics->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { route_.Run(Command::SortRows, {.column = column}); });
    // The entry the keys stopped on, or Enter.
    connect(views_.forms, &ui::FormList::formRequested, this,
            [this] { route_.Run(Command::ShowFormDetail); });
}

// The order of the tests matters. The keyboard's menu event is taken out first, whichever view it
// is for; after that the viewports of the history and statistics grids go wholly to their own
// handlers, so their releases never get as far as OnRelease.
bool GridInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        return OnKeyboardMenu(watched);
    }
    if (watched == views_.history->viewport()) return OnHistoryMouse(event);
    if (watched == views_.statistics && type == QEvent::KeyPress) {
        return OnStatisticsKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == views_.slips && type == QEvent::KeyPress) {
        return OnSlipListKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == views_.statistics->viewport()) {
        if (type == QEvent::Wheel) return OnStatisticsWheel(event);
        return OnStatisticsMouse(event);
    }
    if (type == QEvent::MouseButtonRelease) return OnRelease(watched, event);
    return false;
}

bool GridInput::OnKeyboardMenu(QObject* watched) {
    // The menu key does what the right button does, at the current cell.
    if (watched == views_.history) {
        const QModelIndex current = views_.history->currentIndex();
        // Without a current cell the column is -1, which is not the numbers column, so the outside
        // chart is opened.
        route_.Run(HistoryRightClickCommand(current.isValid() ? current.column() : -1));
        return true;
    }
    if (watched == views_.statistics) {
        QAbstractItemView* view = views_.statistics;
        const QModelIndex current = view->currentIndex();
        const QRect cell = current.isValid() ? view->visualRect(current) : QRect();
        // A current cell that is scrolled out of sight would put the menu away from the grid; the
        // middle of the visible part is used then.
        const QPoint at = cell.isValid() && view->viewport()->rect().intersects(cell)
                              ? cell.center()
                              : view->viewport()->rect().center();
        PopUpMenu(view->viewport()->mapToGlobal(at));
        return true;
    }
    if (watched == views_.slips || watched == views_.slipView) {
        auto* widget = static_cast<QWidget*>(watched);
        PopUpMenu(widget->mapToGlobal(widget->rect().center()));
        return true;
    }
    return false;
}

// Only the release of the right button counts; everything else goes on to the grid. A release
// beside the columns gives -1 and so the outside chart.
bool GridInput::OnHistoryMouse(QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return false;
    route_.Run(HistoryRightClickCommand(views_.history->columnAt(mouse->position().toPoint().x())));
    return true;
}

bool GridInput::OnStatisticsMouse(QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // rowAt gives -1 where there is no row, so adding 1 yields both the row counted from 1 and the
    // 0 for a miss: the first row is 1.
    const int row = views_.statistics->rowAt(at.y()) + 1;  // 0: below the last row
    if (press) {
        if (row < 1) return false;
        const bool extend =
            (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
        route_.Run(Command::PressRow, {.row = row, .extend = extend});
        // The grid still gets the press, so its own current cell keeps up with the mouse.
        return false;
    }
    // The menu comes up below the last row too; only the left button needs a row.
    if (mouse->button() == Qt::RightButton) {
        PopUpMenu(mouse->globalPosition().toPoint());
        return true;
    }
    if (mouse->button() == Qt::LeftButton && row >= 1) {
        const int column = views_.statistics->columnAt(at.x());
        if (const auto command = StatisticsClickCommand(column)) {
            route_.Run(*command, {.row = row, .column = column});
        }
    }
    return false;
}

bool GridInput::OnStatisticsKey(QKeyEvent* key) {
    const QModelIndex current = views_.statistics->currentIndex();
    // With a modifier held the key is left to the grid, as it is when no cell is current.
    if (!current.isValid() || key->modifiers() != Qt::NoModifier) return false;
    const int row = current.row() + 1;
    switch (key->key()) {
        case Qt::Key_Space:
            // The tick of the current row, as a click on its first cell.
            route_.Run(Command::ToggleRowTick, {.row = row, .column = Model::TickColumn});
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A click on the current cell.
            if (const auto command = StatisticsClickCommand(current.column())) {
                route_.Run(*command, {.row = row, .column = current.column()});
            }
            // Enter is used up even on a column without a command, so the grid does not act on it
            // in its own way.
            return true;
        default:
            return false;
    }
}

bool GridInput::OnStatisticsWheel(QEvent* event) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // One plain notch pages. With a key or button held the wheel does nothing here (the
    // toolkit would page or zoom on its own); other deltas scroll as usual.
    if (wheel->modifiers() != Qt::NoModifier || wheel->buttons() != Qt::NoButton) return true;
    // Sideways scrolling is left to the grid.
    if (wheel->angleDelta().x() != 0) return false;
    const int delta = wheel->angleDelta().y();
    // Qt reports 120 for one notch of a common wheel, negative when turned towards the user, which
    // pages down. A touchpad's delta of 40, say, scrolls in the usual way.
    if (delta != 120 && delta != -120) return false;
    views_.statistics->verticalScrollBar()->triggerAction(
        delta < 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    return true;
}

bool GridInput::OnSlipListKey(QKeyEvent* key) {
    // Enter on the number pad carries KeypadModifier, so that one is let through.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter shows the highlighted slip, as a click on it does.
    const int row = views_.slips->currentRow();
    // An empty list, or one without a current entry, has row -1: no command is run, but the key is
    // still used up.
    if (row >= 0) route_.Run(Command::ShowSlip, {.row = row});
    return true;
}

// Called only for mouse releases, which is what makes the casts to QMouseEvent valid.
bool GridInput::OnRelease(QObject* watched, QEvent* event) {
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    // Releasing any button over the form list shows the selected form.
    if (watched == views_.forms->viewport()) {
        RunAfterView(Command::ShowFormDetail);
        return false;
    }
    const bool slipPane =
        watched == views_.slips->viewport() || watched == views_.slipView->viewport();
    if (slipPane && button == Qt::RightButton) {
        PopUpMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == views_.statistics->horizontalHeader()->viewport() && button == Qt::RightButton) {
        PopUpMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == views_.slips->viewport() && button == Qt::LeftButton) {
        // The slip the click made current (the list sets its tick and current item first).
        RunAfterView(Command::ShowSlip, [this] { return views_.slips->currentRow(); });
    }
    return false;
}

// A filter sees the event before the view does, so the command is put in the event queue and runs
// after the view has handled the release. `row` is called only then; without one the target's row
// is 0. If this object goes first, the queued call is dropped.
void GridInput::RunAfterView(Command command, std::function<int()> row) {
    QMetaObject::invokeMethod(
        this,
        [this, command, row = std::move(row)] { route_.Run(command, {.row = row ? row() : 0}); },
        Qt::QueuedConnection);
}

void GridInput::PopUpMenu(const QPoint& at) {
    // popup returns at once and does not wait for a choice, so the event filter is not held up.
    views_.rightMenu->popup(at);
}

}  // namespace hd::app
