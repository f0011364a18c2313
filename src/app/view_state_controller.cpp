#include "app/view_state_controller.h"

#include <QLabel>
#include <memory>

#include "app/job_presenter.h"
#include "app/slip_controller.h"
#include "app/view_panels.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "tickets/slip_list.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;

namespace {

// Saved views larger than this are read on the worker after the window shows.
constexpr std::uintmax_t kViewReadInBackground = 2 << 20;

}  // namespace

ViewStateController::ViewStateController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                         SlipController& slips, ViewStateViews views,
                                         QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      jobs_(jobs),
      slips_(slips),
      views_(views) {
    // Any other rows on the grid replace a saved view that is still being read.
    connect(views_.model, &ui::StatisticsModel::rowsReplaced, this, [this] {
        if (loading_) replaced_ = true;
    });
}

void ViewStateController::Load() {
    // A large saved view (a banker/drag form's 420,420 rows run to a hundred megabytes) is read
    // after the window shows; a small one at once.
    const auto viewFile = files::In(workspace_.appDir, files::kViewStateFile);
    std::error_code error;
    const auto size = std::filesystem::file_size(viewFile, error);
    if (!error && size > kViewReadInBackground) {
        const auto head = LoadViewStateHead(viewFile);
        if (head) {
            LoadInBackground(*head);
        } else {
            Show(EmptyViewState());
        }
    } else {
        Show(LoadViewState(viewFile));
    }
}

void ViewStateController::ShowSlipNames(const std::vector<std::string>& names) {
    workspace_.slips = SlipListFromNames(names);
    workspace_.slips.stored = names;
    slips_.ShowList();
}

void ViewStateController::Show(const ViewState& view) {
    ShowSlipNames(view.slipNames);
    views_.model->SetSavedRows(view.rows);
    views_.panels->ShowSaved(view.cutoffText, view.formText);
}

void ViewStateController::LoadInBackground(const ViewState& head) {
    ShowSlipNames(head.slipNames);
    views_.model->SetRows({});
    // The saved texts as they were, until the rows they describe are in.
    views_.cutoff->setText(Q(head.cutoffText));
    views_.form->setText(Q(head.formText));
    loading_ = true;
    replaced_ = false;
    const auto path = files::In(workspace_.appDir, files::kViewStateFile);
    constexpr int kSteps = 1000;
    jobs_.Start({.work = [this, path](const ui::BackgroundJob::Progress& progress,
                                      const JobControl& control) -> ui::BackgroundJob::Finish {
                     auto rows = std::make_shared<std::vector<StatisticsRow>>();
                     const RowSink sink{[&](std::size_t count) { rows->reserve(count); },
                                        [&](SavedGridRow&& r) {
                                            rows->push_back(StatisticsRow{
                                                std::move(r[0]), std::move(r[1]), std::move(r[2]),
                                                std::move(r[3]), std::move(r[4]), std::move(r[5]),
                                                std::move(r[6]), std::move(r[7]), std::move(r[8])});
                                        }};
                     auto view = std::make_shared<std::optional<ViewState>>(
                         ReadViewState(path, sink, [&](std::size_t done, std::size_t total) {
                             control.ThrowIfCancelled();
                             progress(total ? done * kSteps / total : 0, kSteps);
                         }));
                     control.ThrowIfCancelled();
                     return [this, view, rows] {
                         loading_ = false;
                         if (*view) {
                             views_.model->SetRows(std::move(*rows));
                             views_.panels->ShowSaved((*view)->cutoffText, (*view)->formText);
                         } else {
                             Show(EmptyViewState());
                         }
                     };
                 },
                 .figures = JobPresenter::Figures::Counting,
                 .afterStop = JobPresenter::AfterStop::Complete,
                 // The file is left as it is: the next start tries again.
                 .tellFailure =
                     [this](const std::string& reason) {
                         port_.PlayCue("error");
                         port_.Inform("上次保存的统计结果未能读入：" + reason);
                     },
                 .waiting = ui::BackgroundJob::Waiting::Nobody});
}

ViewState ViewStateController::CollectHead() const {
    ViewState view;
    view.cutoffText = views_.cutoff->text().toStdString();
    view.formText = views_.form->text().toStdString();
    view.slipNames = workspace_.slips.Names();
    return view;
}

WriteResult ViewStateController::Save() {
    const auto path = files::In(workspace_.appDir, files::kViewStateFile);
    return ChangeDataFolder(workspace_.appDir, [&]() -> WriteResult {
        // The slip list on disk as other programs left it, with this window's own changes.
        ViewState head = CollectHead();
        const std::optional<ViewState> onDisk = LoadViewStateHead(path);
        std::error_code error;
        if (!onDisk && std::filesystem::file_size(path, error) > 0 && !error) {
            return WriteResult::Failure("文件 " + path.string() +
                                        " 的内容不是可以识别的投单列表，没有改动它。");
        }
        head.slipNames = MergedSlipNames(onDisk ? onDisk->slipNames : std::vector<std::string>{},
                                         workspace_.slips);
        // The rows go to the file straight from the grid, none copied on the way.
        const std::vector<StatisticsRow>& rows = views_.model->Rows();
        return SaveViewState(path, head, rows.size(), [&rows](std::size_t r) {
            const auto fields = FieldsOf(rows[r]);
            SavedRowCells cells;
            for (std::size_t f = 0; f < cells.size(); ++f) cells[f] = *fields[f];
            return cells;
        });
    });
}

}  // namespace hd::app
