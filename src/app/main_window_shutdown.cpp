// The shutdown sequence: every setting, the window's place and the view-state file, then the
// scratch file and the tray icon go.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSystemTrayIcon>

#include "app/job_presenter.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "tickets/slip_list.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

ShutdownSettings MainWindow::CollectShutdownSettings() const {
    ShutdownSettings s;
    s.ballPanel = ballPanel_->State();
    s.tooltipsOff = tooltipsOff_->isChecked();
    s.soundOff = soundOff_->isChecked();
    s.sortCaption = ballPanel_->SortCaption().toStdString();
    s.formListIndex = formList_->currentRow();
    s.showBallPanel = showBallPanel_->isChecked();
    s.omissionWindow = omissionWindow_->text().toStdString();
    s.parameterFrame = SavedPosition(parameterFrame_);
    s.ballFrame = SavedPosition(ballFrame_);
    s.chartFrame = SavedPosition(chartFrame_);
    if (!isMinimized()) {
        const WindowShow state = isMaximized() ? WindowShow::Maximized : WindowShow::Normal;
        const QRect g = geometry();
        TwipRect rect{ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()),
                      ui::PixelsToTwipsX(g.width()), ui::PixelsToTwipsY(g.height())};
        if (placedWindow_ && placedWindow_->first == g) rect = placedWindow_->second;
        s.window = WindowPlacementText(state, rect);
    }
    return s;
}

ViewState MainWindow::CollectViewHead() const {
    ViewState view;
    view.cutoffText = panels_[1]->text().toStdString();
    view.formText = panels_[2]->text().toStdString();
    view.slipNames = workspace_.slips.Names();
    return view;
}

WriteResult MainWindow::SaveView() {
    const auto path = files::In(env_.appDir, files::kViewStateFile);
    return ChangeDataFolder(env_.appDir, [&]() -> WriteResult {
        // The slip list on disk as other programs left it, with this window's own changes.
        ViewState head = CollectViewHead();
        const std::optional<ViewState> onDisk = LoadViewStateHead(path);
        std::error_code error;
        if (!onDisk && std::filesystem::file_size(path, error) > 0 && !error) {
            return WriteResult::Failure("文件 " + path.string() +
                                        " 的内容不是可以识别的投单列表，没有改动它。");
        }
        head.slipNames = MergedSlipNames(onDisk ? onDisk->slipNames : std::vector<std::string>{},
                                         workspace_.slips);
        // The rows go to the file straight from the grid, none copied on the way.
        const std::vector<StatisticsRow>& rows = statsModel_->Rows();
        return SaveViewState(path, head, rows.size(), [&rows](std::size_t r) {
            const auto fields = FieldsOf(rows[r]);
            SavedRowCells cells;
            for (std::size_t f = 0; f < cells.size(); ++f) cells[f] = *fields[f];
            return cells;
        });
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!started_) {
        event->accept();
        return;
    }
    // A run or a detail view is stopped first; the window closes once it has, and the view
    // keeps the rows it showed before the job.
    if (jobs_->Blocking()) {
        jobs_->CancelThen([this] { close(); });
        event->ignore();
        return;
    }
    // A saved view still being read stops being read; its file stays as it was, unless the
    // grid has other rows by now.
    if (jobs_->Busy()) jobs_->Stop();
    const bool viewUnread = viewLoading_ && !viewReplaced_;
    QStringList failures;
    // A window opened on a folder that another window has leaves that window's settings alone.
    if (keepsSettings_) {
        // Only the window's own keys are written, into the settings as they are now.
        const ShutdownSettings settings = CollectShutdownSettings();
        if (const WriteResult r = ChangeDataFolder(
                env_.appDir, [&] { return WriteShutdownSettings(settingsFile_, settings); });
            !r) {
            failures << QString::fromStdString(r.error);
        }
        if (const WriteResult r = viewUnread ? WriteResult{} : SaveView(); !r) {
            failures << QString::fromStdString(r.error);
        }
    }
    std::error_code error;
    std::filesystem::remove(files::In(env_.appDir, files::kScratchFile), error);
    if (tray_) tray_->hide();
    // A setting that could not be kept is said so, not passed over.
    if (!failures.isEmpty()) {
        env_.prompts->Inform(this, QStringLiteral("设置未能保存：\n") + failures.join('\n'));
    }
    started_ = false;
    event->accept();
}

}  // namespace hd::app
