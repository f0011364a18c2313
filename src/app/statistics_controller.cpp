#include "app/statistics_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "app/view_panels.h"
#include "stats/detail_view.h"
#include "store/elapsed_text.h"
#include "ui/background_job.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

void CompleteProgress(QProgressBar* progress) {
    if (progress->maximum() == 0) progress->setRange(0, 1);
    progress->setValue(progress->maximum());
}

void ResetProgress(QProgressBar* progress) {
    progress->setRange(0, 1);
    progress->setValue(0);
}

StatisticsController::StatisticsController(Workspace& workspace, UserPort& port,
                                           ui::BackgroundJob& job, StatisticsViews views,
                                           QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), job_(job), views_(views) {}

void StatisticsController::StartProgress() {
    views_.progress->setRange(0, 0);
}

void StatisticsController::ShowProgress(std::size_t done, std::size_t total) {
    if (done == 0 || total == 0) return;  // still counting: the bar keeps moving
    views_.progress->setRange(0, static_cast<int>(total));
    views_.progress->setValue(static_cast<int>(std::min(done, total)));
}

void StatisticsController::ReportFailure(const std::string& reason) {
    CompleteProgress(views_.progress);
    // The panels tell of the rows still shown, not of the run that failed.
    views_.panels->Refresh();
    TellJobFailure(port_, reason);
}

void StatisticsController::ReportCancelled() {
    ResetProgress(views_.progress);
    views_.panels->Refresh();
    views_.elapsed->setText(Q("■操作已取消"));
}

void StatisticsController::RunStatistics() {
    if (job_.Blocking()) return;
    const auto request =
        PrepareStatistics(workspace_, port_, views_.omissionWindow->text().toStdString());
    if (!request) return;
    const auto start = Clock::now();
    views_.panels->ShowWaiting();
    StartProgress();

    // The worker reads the request's own copy of the history and writes the summary file; the
    // window's state is touched only by the finish, on this thread.
    job_.Start(
        [this, request = *request, start](const ui::BackgroundJob::Progress& progress,
                                          const JobControl& control) {
            auto outcome =
                std::make_shared<StatisticsOutcome>(ExecuteStatistics(request, progress, &control));
            return [this, outcome, start] { FinishRun(std::move(*outcome), start); };
        },
        {[this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
         [this](const std::string& reason) { ReportFailure(reason); },
         [this] { ReportCancelled(); }});
}

void StatisticsController::FinishRun(StatisticsOutcome outcome, Clock::time_point start) {
    auto& rows = outcome.result.rows;
    const std::size_t rowCount = rows.size();
    QStringList names;
    names.reserve(static_cast<qsizetype>(rowCount));
    for (const auto& row : rows) names << Q(row.formName);
    const auto problems = outcome.Problems();

    views_.formList->clear();
    views_.formList->hide();
    views_.formList->addItem(Q(kAllFormsEntry));
    CompleteProgress(views_.progress);
    views_.model->SetRows(std::move(rows));
    views_.formList->addItems(names);
    views_.formList->show();

    views_.panels->ShowRun(outcome.newestPeriod);
    QString elapsed = Q("■统计用时：") + Q(ElapsedText(start, Clock::now()));
    if (!problems.empty()) {
        elapsed += Q("（%1条警告）").arg(static_cast<qulonglong>(problems.size()));
    }
    views_.elapsed->setText(elapsed);
    port_.PlayCue("success");
    // The grid shows the result either way; what could not be kept is said, not passed over.
    TellProblems(problems, port_);
}

void StatisticsController::ShowFormDetail() {
    if (job_.Blocking()) return;
    const QListWidgetItem* current = views_.formList->currentItem();
    const std::string selected = current ? current->text().toStdString() : std::string();
    const auto request =
        PrepareDetail(workspace_, port_, selected, views_.omissionWindow->text().toStdString());
    if (!request) return;
    StartProgress();
    job_.Start(
        [this, request = *request](const ui::BackgroundJob::Progress& progress,
                                   const JobControl& control) {
            auto view = std::make_shared<DetailView>(ExecuteDetail(request, progress, &control));
            return [this, view, selected = request.selected] {
                ShowDetail(std::move(*view), selected);
            };
        },
        {[this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
         [this](const std::string& reason) { ReportFailure(reason); },
         [this] { ReportCancelled(); }});
}

void StatisticsController::ShowDetail(DetailView view, const std::string& selected) {
    if (view.kind == DetailView::Kind::Summary) {
        views_.model->SetRows(std::move(view.rows));
    } else if (view.kind == DetailView::Kind::Items) {
        views_.model->SetFormRows(std::move(view.rows));
    }
    CompleteProgress(views_.progress);
    views_.panels->ShowForm(selected, view.kind != DetailView::Kind::NoList);
    port_.PlayCue("ok");
}

}  // namespace hd::app
