/*
 * Opens the site and carries out the online upgrade, both starting from the address read through
 * the data folder. The upgrade passes from a prepared request through the download work to a
 * finish that reports, places the files and may close the window. UpgradeSetupFor gathers
 * beforehand what the finish needs to start the new program.
 */
#include "app/upgrade_controller.h"

#include <QCoreApplication>
#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "workspace/upgrade_commands.h"

namespace hd::app {

// The program's name is the file name without its last extension: "/apps/tool.exe" gives the
// folder "/apps" and the name "tool". An empty path falls back to the data folder and the fixed
// desktop name. The QCoreApplication must exist by now, as its arguments are read here.
UpgradeSetup UpgradeSetupFor(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& programFile, ProgramLauncher launcher) {
    UpgradeSetup setup;
    setup.dataFolder = dataFolder;
    setup.place = programFile.empty()
                      ? UpgradePlace{dataFolder, std::string(kDesktopProgramName)}
                      : UpgradePlace{programFile.parent_path(), programFile.stem().string()};
    setup.launcher = std::move(launcher);
    const QStringList arguments = QCoreApplication::arguments();
    // Begins at 1 because argument 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        setup.programArguments.push_back(arguments[i].toStdString());
    }
    return setup;
}

UpgradeController::UpgradeController(UpgradeSetup setup, UserPort& port, JobPresenter& jobs,
                                     std::function<void()> closeWindow, QObject* parent)
    : QObject(parent),
      setup_(std::move(setup)),
      port_(port),
      jobs_(jobs),
      closeWindow_(std::move(closeWindow)) {}

void UpgradeController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::VisitSite, [this] { VisitSite(); });
    route.Register(Command::OnlineUpgrade, [this] { OnlineUpgrade(); });
}

void UpgradeController::VisitSite() {
    // The `hd::` prefix is needed: a plain VisitSite would find this member function instead of
    // the free one.
    if (const auto site = SiteAddress(setup_.dataFolder, port_)) hd::VisitSite(*site, port_);
}

void UpgradeController::OnlineUpgrade() {
    if (jobs_.Blocking()) return;
    const auto site = SiteAddress(setup_.dataFolder, port_);
    if (!site) return;
    const auto request = PrepareUpgrade(setup_.place, *site, ProgramVersion(), port_);
    if (!request) return;
    jobs_.Start(
        {.work = [this, request = *request](
                     const ui::BackgroundJob::Progress& progress,
                     const JobControl& control) -> ui::BackgroundJob::Finish {
             // Both callbacks hold references to the work's parameters, so this fetch may be used
             // only while the work is running.
             const Fetch fetch = UpgradeDownloads(
                 [&progress](std::uint64_t done, std::uint64_t total) {
                     progress(static_cast<std::size_t>(done), static_cast<std::size_t>(total));
                 },
                 [&control] { return control.Cancelled(); });
             auto outcome = std::make_shared<UpgradeOutcome>(
                 RunUpgrade(request.place, request.site, request.ownVersion, fetch));
             // Leaves the work by exception, so a cancelled upgrade never returns a finish and
             // FinishUpgrade is not reached.
             if (outcome->kind == UpgradeOutcome::Kind::Cancelled) throw JobCancelled{};
             return [this, outcome, request] {
                 // A window without a way to start programs says so rather than place files
                 // that nothing will use.
                 const ProgramLauncher none = [](const std::filesystem::path&,
                                                 const std::vector<std::string>&) {
                     return std::string("没有可用的启动方式");
                 };
                 // Chosen in the finish, not when the job starts. The reference may point at the
                 // local `none`, which lives until the end of this finish, past the call that uses
                 // it.
                 const ProgramLauncher& launcher = setup_.launcher ? setup_.launcher : none;
                 const bool finished =
                     FinishUpgrade(*outcome, request, port_, &launcher, setup_.programArguments);
                 jobs_.ShowOutcome(UpgradeStatusText(*outcome, finished));
                 // Closing comes last, after the outcome is shown, and only when FinishUpgrade
                 // reports success; otherwise the window stays open.
                 if (finished) closeWindow_();
             };
         },
         .figures = JobPresenter::Figures::Bytes,
         .afterStop = JobPresenter::AfterStop::Reset,
         .underWay = "■正在在线升级…"});
}

}  // namespace hd::app
