#include "app/statistics_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "stats/detail_view.h"
#include "store/ini.h"
#include "ui/background_job.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

namespace {

// The most rows a run can write: the progress bar's first maximum.
constexpr int kMostRunRows = 3942;

}  // namespace

StatisticsController::StatisticsController(Workspace& workspace, UserPort& port,
                                           ui::BackgroundJob& job, StatisticsViews views,
                                           QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), job_(job), views_(views) {}

void StatisticsController::ShowProgress(std::size_t done, std::size_t total) {
    views_.progress->setMaximum(static_cast<int>(total));
    views_.progress->setValue(static_cast<int>(std::min(done, total)));
}

void StatisticsController::ReportFailure(const std::string& reason) {
    views_.progress->setValue(views_.progress->maximum());
    port_.PlayCue("error");
    port_.Inform("操作未能完成：" + reason);
}

void StatisticsController::ReportCancelled() {
    views_.progress->setValue(0);
    views_.panels[0]->setText(Q("■操作已取消"));
}

void StatisticsController::RunStatistics() {
    if (job_.Busy()) return;
    const auto request =
        PrepareStatistics(workspace_, port_, views_.omissionWindow->text().toStdString());
    if (!request) return;
    const auto start = Clock::now();
    views_.panels[1]->setText(Q("★统计截止期号：请稍等......"));
    views_.panels[2]->setText(Q("▲当前显示项目：请稍等......"));
    views_.progress->setRange(0, kMostRunRows);
    views_.progress->setValue(0);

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
    views_.progress->setValue(views_.progress->maximum());
    views_.model->SetRows(std::move(rows));
    views_.formList->addItems(names);
    views_.formList->show();

    views_.panels[1]->setText(Q("★统计截止期号：") + Q(outcome.newestPeriod));
    views_.panels[2]->setText(
        Q("▲当前显示项目：全部形态 共%1条").arg(static_cast<qulonglong>(rowCount)));
    QString elapsed = Q("■统计用时：") + Q(ElapsedText(start, Clock::now()));
    if (!problems.empty()) {
        elapsed += Q("（%1条警告）").arg(static_cast<qulonglong>(problems.size()));
    }
    views_.panels[0]->setText(elapsed);
    port_.PlayCue("success");
    // The grid shows the result either way; what could not be kept is said, not passed over.
    TellProblems(problems, port_);
}

void StatisticsController::ShowFormDetail() {
    if (job_.Busy()) return;
    const QListWidgetItem* current = views_.formList->currentItem();
    const std::string selected = current ? current->text().toStdString() : std::string();
    const auto request =
        PrepareDetail(workspace_, port_, selected, views_.omissionWindow->text().toStdString());
    if (!request) return;
    views_.progress->setRange(0, 1);
    views_.progress->setValue(0);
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
    views_.progress->setValue(views_.progress->maximum());
    const auto rows = static_cast<std::size_t>(views_.model->rowCount());
    views_.panels[2]->setText(Q(DetailStatusText(selected, rows)));
    port_.PlayCue("ok");
}

}  // namespace hd::app
