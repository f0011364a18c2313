// hd15x5-cli merge and prize: 投单优选 and 投单兑奖 on named slips.
#include <filesystem>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/stream_port.h"
#include "store/file_names.h"
#include "tickets/slip_list.h"
#include "workspace/slip_tools.h"

namespace hd::cli {

int Merge(const MergeOptions& options, std::ostream& out, std::ostream& err) {
    const auto range = ReadToleranceRange(options.range);  // checked by the parser
    if (!range) return kBadUsage;
    if (!FolderExists(options, err)) return kFailed;
    auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;

    const MergeOutcome outcome = ExecuteMerge(MergeRequestFor(*workspace, options.names, *range));
    StreamPort port(err);
    FinishMerge(*workspace, outcome, port);
    if (outcome.refusal) return kFailed;
    for (const auto& name : outcome.missing)
        err << "hd15x5-cli: no slip " << name << ": it adds nothing\n";
    if (!outcome.made) return kFailed;
    out << outcome.made->path.string() << '\n';
    // The name joined the list the window shows, as if made there; a list that could not be
    // saved has been told.
    if (!workspace->slipListUnsaved.empty()) return kWarnings;
    return outcome.missing.empty() && outcome.problems.empty() ? kOk : kWarnings;
}

int Prize(const PrizeOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    const SlipFileName file = SlipFileOf(options.appDir, options.name);
    const FileRead read = file ? ReadSlipFile(file.path) : FileRead{};
    if (!file || read.state == FileState::Missing) {
        err << "hd15x5-cli: no slip " << options.name << '\n';
        return kFailed;
    }
    if (read.unreadable()) {
        err << "hd15x5-cli: " << file.path.string() << ": " << read.error << '\n';
        return kFailed;
    }

    // What the window would say goes to out, after the checked lines.
    ScriptedPort port;
    const auto checked = CheckSlip(*workspace, options.name, port);
    if (checked) {
        const std::string_view lines = CheckedSection(checked->check);
        out << lines << (lines.empty() || lines.ends_with('\n') ? "" : "\n");
        ReportPrizes(*workspace, *checked, port);
    }
    for (const auto& text : port.told) out << text << '\n';
    for (const auto& page : port.opened) out << "网页：" << page << '\n';
    return checked ? kOk : kFailed;
}

}  // namespace hd::cli
