/*
 * Compares the desktop program with the site's version list, places newer files beside it and may
 * start the updater. The place and the site address are settled first, then PrepareUpgrade turns
 * them into a request, RunUpgrade does the work, and FinishUpgrade reports through the port and
 * gets the launcher. The kind of outcome then decides what is printed and which status is
 * returned.
 */
#include "cli/upgrade_commands.h"

#include "cli/cli.h"
#include "cli/stream_port.h"
#include "net/program_start.h"
#include "store/program_folders.h"
#include "workspace/upgrade_commands.h"

namespace hd::cli {

void DeclareUpgrade(CLI::App& command, UpgradeOptions& options) {
    command
        .add_option("--site", options.site,
                    "the maker's site, https://HOST (plain http only to this machine)")
        ->type_name("URL");
    command.add_flag("--no-start", options.noStart,
                     "place the verified files but do not start the updater");
}

int Upgrade(const UpgradeOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    StreamPort port(err);
    // The desktop program beside this one; an installed pair keeps its data elsewhere, but its
    // program files are where the check must look (and refuse).
    const std::filesystem::path programs =
        IsInstalledCopy(ProgramFolder()) ? ProgramFolder() : options.appDir;
    const UpgradePlace place{programs, std::string(kDesktopProgramName)};
    // An address given with --site wins; the stored setting is read only without one.
    const auto site = options.site ? options.site : SiteAddress(options.appDir, port);
    if (!site) return kFailed;
    const auto request = PrepareUpgrade(place, *site, ProgramVersion(), port);
    if (!request) return kFailed;

    const UpgradeOutcome outcome =
        RunUpgrade(request->place, request->site, request->ownVersion, UpgradeDownloads({}, {}));
    // The window's message of step 5 says only that nothing came; here also why.
    if (outcome.kind == UpgradeOutcome::Kind::NoData)
        err << "hd15x5-cli: " << outcome.reason << '\n';
    // FinishUpgrade takes a pointer to the launcher, so it needs a named object that lives through
    // the call. With --no-start the pointer is null and nothing can be started.
    const ProgramLauncher launcher = StartProgram;
    const bool started =
        FinishUpgrade(outcome, *request, port, options.noStart ? nullptr : &launcher);
    switch (outcome.kind) {
        case UpgradeOutcome::Kind::UpToDate:
            out << "up to date: " << outcome.latest << '\n';
            return kOk;
        case UpgradeOutcome::Kind::Placed:
            out << "placed " << place.NewProgram().string() << " (" << outcome.latest << ")\n";
            if (outcome.updaterFetched) {
                out << "placed " << place.Updater().string()
                    << (outcome.updaterReplaced ? " (the one there did not match the list)" : "")
                    << '\n';
            }
            // A start that was wanted but did not happen prints neither line here, and the status
            // below becomes kFailed. With --no-start the same false counts as success.
            if (started) {
                out << "started " << place.Updater().string() << '\n';
            } else if (options.noStart) {
                out << "not started: " << place.Updater().string() << '\n';
            }
            return started || options.noStart ? kOk : kFailed;
        // NoData ends here, its reason already written to err above.
        default:
            return kFailed;
    }
}

}  // namespace hd::cli
