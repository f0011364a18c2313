// 执行统计 and the form list's detail view. Both are made on a worker while the window is
// disabled and keeps painting; the rows come back whole and the grid takes them in one reset.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "app/main_window.h"
#include "app/prompts.h"
#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/detail_view.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "ui/background_job.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
namespace {

// The most rows a run can write: the progress bar's first maximum.
constexpr int kMostRunRows = 3942;

using Clock = std::chrono::system_clock;

}  // namespace

bool MainWindow::Busy() const {
    return job_->Busy();
}

// Gathers what a run needs on the window's thread, before the worker starts. The orderings are
// read from the settings file each time, so a run uses those stored at that moment.
RunContext MainWindow::ContextFor(const History& history, long long window) const {
    RunContext context{history};
    context.window = window;
    context.randomOrderings = ReadRandomOrderings(settingsFile_);
    context.bankerDragCache = files::In(env_.appDir, files::kBankerDragCache);
    return context;
}

// Each call needs a matching EndLongRun, from the job's finish or from ReportJobFailure, or the
// window stays disabled.
void MainWindow::BeginLongRun() {
    setEnabled(false);
}

void MainWindow::ShowProgress(std::size_t done, std::size_t total) {
    progress_->setMaximum(static_cast<int>(total));
    // QProgressBar ignores a value outside its range, so a count past the total is cut to it: 3950
    // of 3942 shows a full bar instead of leaving the old value.
    progress_->setValue(static_cast<int>(std::min(done, total)));
}

void MainWindow::EndLongRun() {
    progress_->setValue(progress_->maximum());
    setEnabled(true);
}

// The window is enabled again before the message opens, so it is usable once the message is
// closed.
void MainWindow::ReportJobFailure(const std::string& reason) {
    EndLongRun();
    PlayCue(QStringLiteral("error"));
    env_.prompts->Inform(this, Q("操作未能完成：") + Q(reason));
}

// Checks, asks, then hands the run to the worker. Nothing on screen changes until the user has
// confirmed, so each early return leaves the old view whole.
void MainWindow::RunStatisticsCommand() {
    if (Busy()) return;
    const long long window = OmissionWindowFromText(omissionWindow_->text().toStdString());
    if (const auto refusal = RunRefusal(history_, window)) {
        PlayCue(QStringLiteral("error"));
        env_.prompts->Inform(this, Q(*refusal));
        return;
    }
    if (!env_.prompts->Confirm(this, Q("执行数据统计时间较长，约为五分钟左右。确定要开始吗？"))) {
        return;
    }
    PlayCue(QStringLiteral("start"));
    // Taken after the confirmation, so the time shown at the end does not include the user's
    // thinking.
    const auto start = Clock::now();
    BeginLongRun();
    panels_[1]->setText(Q("★统计截止期号：请稍等......"));
    panels_[2]->setText(Q("▲当前显示项目：请稍等......"));
    // Only a first guess at the length: each report brings its own total, which ShowProgress sets
    // as the maximum.
    progress_->setRange(0, kMostRunRows);
    progress_->setValue(0);

    // The worker reads its own copy of the history and writes the summary file; the window's
    // state is touched only by the finish, on this thread.
    auto history = std::make_shared<const History>(history_);
    // Built from the copy, not from history_. The job captures the same pointer, so the copy lives
    // as long as the context made from it.
    const RunContext settings = ContextFor(*history, window);
    const std::filesystem::path appDir = env_.appDir;
    job_->Start(
        [this, history, settings, appDir, start](const ui::BackgroundJob::Progress& progress) {
            // What the lambda captured is const inside it, so the run gets a context of its own.
            RunContext context = settings;
            auto result = std::make_shared<RunResult>(RunStatistics(context, progress));
            // A failed write does not discard the run: the outcome travels with the rows to
            // FinishRun, which shows them and then reports it.
            const WriteResult written = WriteSummaryFile(appDir, result->rows);
            const std::string newest = history->newest().PeriodText();
            return [this, result, written, newest, start] {
                FinishRun(std::move(*result), written, newest, start);
            };
        },
        [this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
        [this](const std::string& reason) { ReportJobFailure(reason); });
}

// Runs on the window's thread and puts the finished run on screen: form list, grid, panels, then
// any problems in a single message.
void MainWindow::FinishRun(RunResult result, const WriteResult& summaryWritten,
                           const std::string& newestPeriod, Clock::time_point start) {
    // The count and the names are taken first, because the rows are moved into the grid's model
    // further down and cannot be read from result after that.
    const std::size_t rowCount = result.rows.size();
    QStringList names;
    names.reserve(static_cast<qsizetype>(rowCount));
    for (const auto& row : result.rows) names << Q(row.formName);

    formList_->clear();
    formList_->hide();
    formList_->addItem(Q(kAllFormsEntry));
    progress_->setValue(progress_->maximum());
    statsModel_->SetRows(std::move(result.rows));
    formList_->addItems(names);
    formList_->show();

    panels_[1]->setText(Q("★统计截止期号：") + Q(newestPeriod));
    panels_[2]->setText(Q("▲当前显示项目：全部形态 共%1条").arg(static_cast<qulonglong>(rowCount)));
    EndLongRun();
    panels_[0]->setText(Q("■统计用时：") + Q(ElapsedText(start, Clock::now())));
    PlayCue(QStringLiteral("success"));

    // The grid shows the result either way; what could not be kept is said, not passed over.
    QStringList problems;
    if (!summaryWritten) problems << Q("统计结果未能写入汇总文件：") + Q(summaryWritten.error);
    // Only the rows were moved out of result, so its warnings are still there to read.
    for (const auto& warning : result.warnings) problems << Q(warning);
    if (!problems.isEmpty()) {
        PlayCue(QStringLiteral("error"));
        env_.prompts->Inform(this, problems.join(QLatin1Char('\n')));
    }
}

// Shows the rows of the entry selected in the form list. Like a full run it works on a copy of the
// history, but it writes no summary file and asks for no confirmation.
void MainWindow::ShowFormDetail() {
    if (Busy() || !isEnabled()) return;
    const QListWidgetItem* current = formList_->currentItem();
    // With no current entry the text is empty and is passed on as it is.
    const std::string selected = current ? current->text().toStdString() : std::string();
    const std::string windowText = omissionWindow_->text().toStdString();
    if (const auto refusal = DetailRefusal(windowText)) {
        PlayCue(QStringLiteral("error"));
        env_.prompts->Inform(this, Q(*refusal));
        return;
    }
    BeginLongRun();
    progress_->setRange(0, 1);
    progress_->setValue(0);

    auto history = std::make_shared<const History>(history_);
    // The window is fixed at 1 here; the user's own entry goes to the worker separately, as
    // windowText.
    const RunContext settings = ContextFor(*history, 1);
    const auto summaryFile = files::In(env_.appDir, files::kSummaryFile);
    job_->Start(
        [this, history, settings, selected, windowText,
         summaryFile](const ui::BackgroundJob::Progress& progress) {
            // The qualifier picks the free function; without it the name would mean this member.
            auto view = std::make_shared<DetailView>(
                hd::ShowFormDetail(selected, windowText, settings, summaryFile, progress));
            return [this, view, selected] {
                // The kind decides how the model takes the rows. For any other kind the grid is
                // left as it is, and the count below is that of the rows already there.
                if (view->kind == DetailView::Kind::Summary) {
                    statsModel_->SetRows(std::move(view->rows));
                } else if (view->kind == DetailView::Kind::Items) {
                    statsModel_->SetFormRows(std::move(view->rows));
                }
                progress_->setValue(progress_->maximum());
                // Counted after the model has taken the rows, so the status text matches what the
                // grid shows.
                const auto rows = static_cast<std::size_t>(statsModel_->rowCount());
                panels_[2]->setText(Q(DetailStatusText(selected, rows)));
                EndLongRun();
                PlayCue(QStringLiteral("ok"));
            };
        },
        [this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
        [this](const std::string& reason) { ReportJobFailure(reason); });
}

}  // namespace hd::app
