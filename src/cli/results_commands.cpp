/*
 * Brings draws into a folder's history from the results site or from a draw file, and writes the
 * history out as CSV. Each command opens the workspace, hands it with a StreamPort to the shared
 * workspace functions, and turns their outcome into an exit status. Update and Import split the
 * work into a step that gathers draws and a later one that is given the workspace to finish or
 * store, and they print the draws that were added.
 */
#include "cli/results_commands.h"

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/stream_port.h"
#include "store/file_names.h"
#include "workspace/results_commands.h"

namespace hd::cli {
namespace {

void PrintDraws(std::span<const Draw> draws, std::ostream& out) {
    for (const Draw& draw : draws)
        out << "新增 " << draw.PeriodText() << ' ' << draw.NumberText() << '\n';
}

// The folder's workspace; an unreadable store is refused by the commands themselves.
std::optional<Workspace> Opened(const FolderOptions& options, std::ostream& err) {
    if (!FolderExists(options, err)) return std::nullopt;
    return OpenFolder(options, err, UnreadableStore::LeftToTheCommand);
}

}  // namespace

void DeclareUpdate(CLI::App& command, UpdateOptions& options) {
    command
        .add_option("--site", options.site,
                    "the results site: a host (taken as https) or scheme, host and port;\n"
                    "default: the setting \"kj\"")
        ->type_name("URL");
}

void DeclareImport(CLI::App& command, ImportOptions& options) {
    // A name without dashes makes this a positional argument.
    command.add_option("FILE", options.file, "the draw file")->required();
    command.add_flag("--dry-run", options.dryRun, "only say what would be stored");
}

void DeclareExport(CLI::App& command, ExportOptions& options) {
    command.add_option("FILE", options.file, "the CSV file to write (replaced whole)")->required();
}

int Update(const UpdateOptions& options, std::ostream& out, std::ostream& err) {
    auto workspace = Opened(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    const auto request = PrepareUpdate(*workspace, port, options.site);
    if (!request) return kFailed;
    const ResultsUpdateOutcome outcome = ExecuteUpdate(*request);
    // Printed before FinishUpdate, so these lines appear even when that step fails and the status
    // is kFailed.
    PrintDraws(outcome.added, out);
    return FinishUpdate(*workspace, outcome, port) ? kOk : kFailed;
}

int Import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    auto workspace = Opened(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    const auto preview = PreviewImport(*workspace, port, files::PathFromUtf8(options.file));
    if (!preview) return kFailed;
    out << ImportPreviewText(*preview) << '\n';
    // Rejected lines are listed in the preview; the status says there were some.
    const int done = preview->rejected.empty() ? kOk : kWarnings;
    // A dry run ends before the refusal below and before StoreImport, so it changes nothing and
    // reports only kOk or kWarnings.
    if (options.dryRun) return done;
    if (Refused(port, EmptyImportRefusal(*preview))) return kFailed;
    const std::size_t added = StoreImport(*workspace, *preview, port);
    // StoreImport's count is taken as a prefix of newDraws, so it must store in list order and
    // never return more than the list holds. With 5 new draws and 3 stored, the first 3 are
    // printed and the status is kFailed.
    PrintDraws(std::span<const Draw>(preview->newDraws).first(added), out);
    return added == preview->newDraws.size() ? done : kFailed;
}

int Export(const ExportOptions& options, std::ostream&, std::ostream& err) {
    const auto workspace = Opened(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    // Nothing goes to standard output; the exit status alone tells success.
    return ExportDraws(*workspace, port, files::PathFromUtf8(options.file)) ? kOk : kFailed;
}

}  // namespace hd::cli
