#include "app/upgrade_controller.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <limits>
#include <memory>

#include "app/statistics_controller.h"
#include "ui/background_job.h"
#include "ui/look.h"
#include "workspace/upgrade_commands.h"

namespace hd::app {

UpgradeSetup UpgradeSetupFor(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& programFile, ProgramLauncher launcher) {
    UpgradeSetup setup;
    setup.dataFolder = dataFolder;
    setup.place = programFile.empty()
                      ? UpgradePlace{dataFolder, std::string(kDesktopProgramName)}
                      : UpgradePlace{programFile.parent_path(), programFile.stem().string()};
    setup.launcher = std::move(launcher);
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        setup.programArguments.push_back(arguments[i].toStdString());
    }
    return setup;
}

UpgradeController::UpgradeController(UpgradeSetup setup, UserPort& port, ui::BackgroundJob& job,
                                     QProgressBar& progress, QLabel& elapsed,
                                     std::function<void()> closeWindow, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      port_(port),
      job_(job),
      progress_(progress),
      elapsed_(elapsed),
      closeWindow_(std::move(closeWindow)) {}

void UpgradeController::VisitSite() {
    if (const auto site = SiteAddress(setup_.dataFolder, port_)) hd::VisitSite(*site, port_);
}

void UpgradeController::ShowBytes(std::size_t done, std::size_t total) {
    if (total == 0 || total > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        progress_.setRange(0, 0);  // the size is not known: the bar just moves
        return;
    }
    progress_.setRange(0, static_cast<int>(total));
    progress_.setValue(static_cast<int>(std::min(done, total)));
}

void UpgradeController::OnlineUpgrade() {
    if (job_.Blocking()) return;
    const auto site = SiteAddress(setup_.dataFolder, port_);
    if (!site) return;
    const auto request = PrepareUpgrade(setup_.place, *site, ProgramVersion(), port_);
    if (!request) return;
    progress_.setRange(0, 0);
    job_.Start(
        [this, request = *request](const ui::BackgroundJob::Progress& progress,
                                   const JobControl& control) {
            const Fetch fetch = UpgradeDownloads(
                [&progress](std::uint64_t done, std::uint64_t total) {
                    progress(static_cast<std::size_t>(done), static_cast<std::size_t>(total));
                },
                [&control] { return control.Cancelled(); });
            auto outcome = std::make_shared<UpgradeOutcome>(
                RunUpgrade(request.place, request.site, request.ownVersion, fetch));
            if (outcome->kind == UpgradeOutcome::Kind::Cancelled) throw JobCancelled{};
            return [this, outcome, request] {
                CompleteProgress(&progress_);
                // A window without a way to start programs says so rather than place files
                // that nothing will use.
                const ProgramLauncher none = [](const std::filesystem::path&,
                                                const std::vector<std::string>&) {
                    return std::string("没有可用的启动方式");
                };
                const ProgramLauncher& launcher = setup_.launcher ? setup_.launcher : none;
                if (FinishUpgrade(*outcome, request, port_, &launcher, setup_.programArguments)) {
                    closeWindow_();
                }
            };
        },
        {[this](std::size_t done, std::size_t total) { ShowBytes(done, total); },
         [this](const std::string& reason) {
             CompleteProgress(&progress_);
             TellJobFailure(port_, reason);
         },
         [this] {
             ResetProgress(&progress_);
             elapsed_.setText(ui::Q("■操作已取消"));
         }});
}

}  // namespace hd::app
