/*
 * Keeps the slip list widget and the coloured slip view in step with the workspace's slips, and
 * runs the making and clearing of slips as jobs. Ticks and moves in the widget are written back to
 * the workspace by row, so widget rows and entries must stay in the same order. ShowList rebuilds
 * the widget after the entries change, with showingList_ holding off the write-back meanwhile.
 * shownName_ remembers which slip the view holds, so that the hint replaces it once another slip
 * is current. For both jobs the worker part uses a copied request, and the workspace and widgets
 * are touched only in the finish step it returns.
 */
#include "app/slip_controller.h"

#include <QLabel>
#include <QListWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "ui/look.h"
#include "workspace/slips.h"

namespace hd::app {

using ui::Q;

namespace {

// The view's text positions count UTF-16 units; the core's count characters.
std::vector<int> Utf16Offsets(const QString& text) {
    // Entry n is the UTF-16 position where character n starts, and one more entry marks the end of
    // the text. A letter, an emoji and a letter take four units and give 0, 1, 3, 4: three
    // characters. Empty text gives the single entry 0.
    std::vector<int> offsets;
    offsets.reserve(static_cast<std::size_t>(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        // Only the second half of a proper pair is skipped; a lone low surrogate counts as a
        // character of its own.
        if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) continue;
        offsets.push_back(i);
    }
    offsets.push_back(static_cast<int>(text.size()));
    return offsets;
}

void ShowSlipView(QTextEdit& edit, const SlipView& slip) {
    const QString text = Q(slip.text);
    edit.setPlainText(text);
    const std::vector<int> at = Utf16Offsets(text);
    // The last entry is the end position, not a character.
    const std::size_t characters = at.size() - 1;
    QTextCursor cursor(edit.document());
    for (const ColouredRange& range : slip.ranges) {
        // Both ends are clamped so that the lookups stay inside the table. With 10 characters, a
        // range from 8 of length 5 ends at 10 instead of 13, and a range starting at 12 shrinks to
        // nothing at 10.
        const std::size_t start = std::min(range.start, characters);
        const std::size_t end = std::min(start + range.length, characters);
        cursor.setPosition(at[start]);
        cursor.setPosition(at[end], QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(ui::ColorFromBgr(range.colour));
        // A size of zero or less leaves the text at the size it already has.
        if (range.pointSize > 0) format.setFontPointSize(range.pointSize);
        cursor.mergeCharFormat(format);
    }
    edit.moveCursor(QTextCursor::Start);
}

}  // namespace

SlipController::SlipController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                               SlipViews views, SlipSources sources, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      jobs_(jobs),
      views_(views),
      sources_(std::move(sources)) {
    connect(views_.list, &QListWidget::itemChanged, this, &SlipController::OnItemChanged);
    connect(views_.list, &QListWidget::currentRowChanged, this,
            &SlipController::OnCurrentRowChanged);
}

void SlipController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::MakeSlips, [this] { MakeSlips(); });
    route.Register(Command::SelectAllSlips, [this] { TickAll(); });
    route.Register(Command::InvertSlips, [this] { InvertTicks(); });
    route.Register(Command::ClearUnselectedSlips, [this] { ClearUnticked(); });
    route.Register(Command::ShowSlip,
                   [this](const CommandTarget& target) { OnListClicked(target.row); });
}

void SlipController::ShowList() {
    // Clearing, filling and selecting all emit the widget's signals. Without the flag, clear()
    // would reach OnCurrentRowChanged and overwrite the workspace's current slip before it is read
    // below.
    showingList_ = true;
    views_.list->clear();
    for (const SlipEntry& entry : workspace_.slips.entries) {
        auto* item = new QListWidgetItem(Q(entry.name), views_.list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
    const int current = workspace_.slips.current;
    if (current >= 0 && current < views_.list->count()) {
        views_.list->setCurrentRow(current);
        views_.list->scrollToItem(views_.list->item(current));
    }
    showingList_ = false;
    // The row signals were ignored during the rebuild, so the view is checked against the current
    // slip here.
    FollowCurrent();
}

void SlipController::OnCurrentRowChanged(int row) {
    if (showingList_) return;
    const auto& entries = workspace_.slips.entries;
    // The widget reports -1 when no item is current, and the workspace uses -1 for that too.
    workspace_.slips.current =
        row >= 0 && static_cast<std::size_t>(row) < entries.size() ? row : -1;
    FollowCurrent();
}

void SlipController::FollowCurrent() {
    // No name means the hint is showing already. Names are compared rather than rows, so a slip
    // that merely moved to another row keeps its view.
    if (!shownName_) return;
    const SlipEntry* current = workspace_.slips.Current();
    if (!current || current->name != *shownName_) ShowHint();
}

void SlipController::OnItemChanged(QListWidgetItem* item) {
    if (showingList_) return;
    const int row = views_.list->row(item);
    auto& entries = workspace_.slips.entries;
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return;
    entries[static_cast<std::size_t>(row)].ticked = item->checkState() == Qt::Checked;
}

// Clicking the row that is already current emits no currentRowChanged, so the click sets the
// current slip and loads it itself. This brings a slip back after the hint has replaced it.
void SlipController::OnListClicked(int row) {
    if (row < 0 || row >= static_cast<int>(workspace_.slips.entries.size())) return;
    workspace_.slips.current = row;
    ShowCurrent();
}

void SlipController::ShowCurrent() {
    if (const auto slip = ShowCurrentSlip(workspace_, port_)) Show(*slip);
}

void SlipController::Show(const SlipView& slip) {
    ShowSlipView(*views_.view, slip);
    const SlipEntry* current = workspace_.slips.Current();
    // The name is taken from the workspace's current slip, not from the view passed in, so the
    // current slip must be set before this call.
    shownName_ = current ? std::optional<std::string>(current->name) : std::nullopt;
}

std::string SlipController::ShownText() const {
    return views_.view->toPlainText().toStdString();
}

void SlipController::ShowHint() {
    views_.view->setPlainText(Q(kSlipViewHint));
    // Forgetting the name makes FollowCurrent leave the hint alone.
    shownName_.reset();
}

void SlipController::TickAll() {
    TickAllSlips(workspace_.slips);
    ShowList();
    ShowHint();
}

void SlipController::InvertTicks() {
    InvertSlipTicks(workspace_.slips);
    ShowList();
    ShowHint();
}

void SlipController::ClearUnticked() {
    // No second job is started while the window is waiting for one. A missing request below also
    // ends the command with nothing started.
    if (jobs_.Blocking()) return;
    const auto request = PrepareClearing(workspace_, port_);
    if (!request) return;
    // Thousands of files take seconds to delete: on the worker, one at a time, with a stop that
    // keeps what was deleted so far out of the list.
    jobs_.Start({.work = [this, request = *request](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     auto outcome = std::make_shared<SlipClearingOutcome>(
                         ExecuteClearing(request, progress, &control));
                     return [this, outcome] {
                         // This runs after a stop as well, because of AfterStop::Complete, so the
                         // workspace's list learns of the files deleted before it. The list is
                         // rebuilt only afterwards, from the updated entries.
                         FinishClearing(workspace_, *outcome, port_);
                         if (outcome->cancelled) views_.elapsed->setText(Q("■操作已取消"));
                         ShowList();
                         ShowHint();
                     };
                 },
                 .figures = JobPresenter::Figures::Steps,
                 .steps = request->names.size(),
                 .afterStop = JobPresenter::AfterStop::Complete});
}

void SlipController::MakeSlips() {
    if (jobs_.Blocking()) return;
    // The rows source must be set, whereas ownPick may be left empty and then counts as no pick.
    const auto request =
        PrepareSlips(workspace_, port_, sources_.rows(),
                     sources_.ownPick ? sources_.ownPick() : std::optional<OwnPick>());
    if (!request) return;

    // The worker writes the files from the request's own copies; the list and the messages
    // follow on this thread. A stop keeps the slips written before it.
    jobs_.Start({.work = [this, request = *request](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     auto outcome =
                         std::make_shared<SlipOutcome>(ExecuteSlips(request, progress, &control));
                     // The request is captured again because FinishSlips needs it next to the
                     // outcome.
                     return [this, request, outcome] {
                         const std::string status =
                             FinishSlips(workspace_, request, *outcome, port_);
                         views_.elapsed->setText(Q(status));
                         // Unlike clearing, making slips does not force the hint: the view keeps
                         // its slip as long as that one is still current.
                         ShowList();
                     };
                 },
                 .figures = JobPresenter::Figures::Steps,
                 .steps = request->rowCount,
                 .afterStop = JobPresenter::AfterStop::Complete});
}

}  // namespace hd::app
