/*
 * Merges the ticked slips into one new slip and checks a slip against the draw of its period. A
 * merge goes through prepare, execute and finish: the first gathers everything needed into a
 * request, the second reads the sources and writes the new slip without the workspace, and the
 * third puts the result on the slip list. A prize check looks up the draw before it opens the
 * slip's file, and its result is reported separately, which may open a web page.
 */
#include "workspace/slip_tools.h"

#include <algorithm>
#include <cctype>

#include "store/file_names.h"
#include "store/ini.h"
#include "tickets/slip_making.h"

namespace hd {

namespace {

// The merge reports 0 before reading, 1 once the sources are read, 2 once the bets are chosen and
// 3 after the write.
constexpr std::size_t kMergeSteps = 3;
constexpr std::string_view kHintStart = "点击上面";

// The cancel test comes first, so a cancelled job throws before another step is shown. Both the
// control and the progress callback may be absent.
void Report(const RunProgress& progress, const JobControl* control, std::size_t step) {
    if (control) control->ThrowIfCancelled();
    if (progress) progress(step, kMergeSteps);
}

// A web address the browser may be given: http or https, nothing that could be read as a
// command or a file.
bool IsWebAddress(std::string_view address) {
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = (lower.starts_with("http://") && address.size() > 7) ||
                     (lower.starts_with("https://") && address.size() > 8);
    // Control characters, spaces and DEL anywhere in the address rule it out. The cast matters
    // where char is signed: without it, bytes from 0x80 up would be negative and count as control
    // characters.
    return web && std::none_of(address.begin(), address.end(), [](char c) {
               return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
           });
}

std::string ResultsPageHowTo() {
    return "请在 " + std::string(files::kSettingsFile) + " 的 [" +
           std::string(keys::kSettingsSection) + "] 节加入一行 " + std::string(keys::kResultsPage) +
           "=网址（以 http:// 或 https:// 开头，本游戏的开奖结果网页 js15x5.shtml）。";
}

}  // namespace

// ---- 投单优选 ----

MergeRequest MergeRequestFor(const Workspace& workspace, std::vector<std::string> sources,
                             ToleranceRange range, SlipClock clock) {
    MergeRequest request;
    request.appDir = workspace.appDir;
    request.sources = std::move(sources);
    request.range = range;
    // The clock is read here and moved into the request further down, so this line has to stay
    // ahead of that move.
    request.period = NextPeriod(workspace.history, LocalYear(clock.now()));
    request.maker = SlipMaker(workspace.appDir);
    request.clock = std::move(clock);
    return request;
}

std::optional<MergeRequest> PrepareMerge(const Workspace& workspace, UserPort& port,
                                         SlipClock clock) {
    std::vector<std::string> sources;
    for (const SlipEntry& entry : workspace.slips.entries) {
        if (entry.ticked) sources.push_back(entry.name);
    }
    if (sources.empty()) {
        Refuse(port, kMergeNeedsSlips);
        return std::nullopt;
    }
    // The new slip's period comes from the draws.
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    const auto answer = port.AskText(kToleranceTitle, TolerancePrompt(sources.size()),
                                     ToleranceProposal(sources.size()));
    if (!answer) return std::nullopt;
    const auto range = ReadToleranceRange(*answer);
    if (!range) {
        Refuse(port, kToleranceNeedsDash);
        return std::nullopt;
    }
    if (Refused(port, ToleranceRefusal(*range, sources.size()))) return std::nullopt;
    return MergeRequestFor(workspace, std::move(sources), *range, std::move(clock));
}

MergeOutcome ExecuteMerge(const MergeRequest& request, const RunProgress& progress,
                          const JobControl* control) {
    MergeOutcome outcome;
    // The range is tested again because a request can also come straight from MergeRequestFor,
    // which does not test it.
    outcome.refusal = ToleranceRefusal(request.range, request.sources.size());
    if (outcome.refusal) return outcome;
    Report(progress, control, 0);
    SlipTally tally;
    // A source that cannot be used is noted and skipped, and the others still count. The total of
    // source bets therefore covers only the slips that were read. Until the loop is done nothing
    // has been written, so a cancel leaves nothing behind.
    for (const std::string& name : request.sources) {
        if (control) control->ThrowIfCancelled();
        const SlipFileName file = SlipFileOf(request.appDir, name);
        if (!file) {
            outcome.problems.push_back(file.refusal->reason);
            continue;
        }
        const SlipSource source = ReadSlipSource(file.path);
        if (source.state == FileState::Missing) {
            outcome.missing.push_back(name);
        } else if (source.state == FileState::Unreadable) {
            outcome.problems.push_back("投单“" + name + "”无法读取，未计入优选：" + source.error);
        } else {
            outcome.sourceBets += source.bets;
            tally.Add(source.section);
        }
    }
    Report(progress, control, 1);

    const std::vector<std::uint16_t> kept = tally.Kept(request.range);
    outcome.kept = kept.size();
    Report(progress, control, 2);

    SlipDraft draft;
    // The last cancel test lies before this call. From here on the merge runs to its end, so a
    // cancel cannot leave a reserved name without its slip.
    ReservedSlipName reserved = ReserveSlipName(
        request.appDir, [&request](int n) { return OptimisedSlipName(request.period, n); });
    draft.name = std::move(reserved.name);
    draft.reserved = reserved.reserved;
    const SlipFileName file = SlipFileOf(request.appDir, draft.name);
    draft.path = file.path;
    // A refused name is not handled here but travels in the draft to WriteSlip.
    draft.refusal = file.refusal;
    draft.bets = static_cast<std::int64_t>(kept.size());
    const SlipHeader header{request.period, request.maker, request.clock.text(request.clock.now())};
    draft.text = OptimisedSlipText(header, request.sources, outcome.sourceBets, request.range.lo,
                                   request.range.hi, kept);
    if (const WriteResult written = WriteSlip(draft); written) {
        outcome.made = MadeSlip{draft.name, draft.path};
    } else {
        outcome.problems.push_back("优选单未能写入：" + written.error);
    }
    // Called directly rather than through Report, whose cancel test could throw now and lose the
    // outcome of a slip already written.
    if (progress) progress(kMergeSteps, kMergeSteps);
    return outcome;
}

// A refused merge leaves the list alone. Otherwise the list is changed and saved only when a slip
// was made, and problems with single sources are told even after a success.
void FinishMerge(Workspace& workspace, const MergeOutcome& outcome, UserPort& port) {
    if (Refused(port, outcome.refusal)) return;
    if (outcome.made) {
        PutSlipName(workspace.slips, outcome.made->name);
        SaveSlipList(workspace, port);
        port.PlayCue("ok");
    }
    TellProblems(outcome.problems, port);
}

// ---- 投单兑奖 ----

ResultsPage ResultsPageOf(const std::filesystem::path& appDir) {
    // Exactly one of note and address ends up set: the note says why no page can be opened, the
    // address is one that passed the test. The unreadable settings come first, since the address
    // read from them means nothing then.
    const CommandSettings settings = ReadCommandSettings(files::In(appDir, files::kSettingsFile));
    const std::string& address = settings.resultsPage;
    ResultsPage page;
    if (settings.unreadable) {
        page.note = "（" + *settings.unreadable + "开奖结果网页没有打开。）";
    } else if (address.empty()) {
        page.note = "（尚未设置开奖结果网页，没有打开。" + ResultsPageHowTo() + "）";
    } else if (!IsWebAddress(address)) {
        page.note =
            "（开奖结果网页“" + address + "”不是网址，没有打开。" + ResultsPageHowTo() + "）";
    } else {
        page.address = address;
    }
    return page;
}

std::optional<CheckedSlip> CheckSlip(const Workspace& workspace, std::string_view name,
                                     UserPort& port) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    const std::string period = SlipPeriod(name);
    // The slip's period is taken from its name, not from the text in its file. Without a draw for
    // it there is nothing to compare with, and the file is not opened.
    const Draw* draw = DrawOfPeriod(workspace.history, period);
    if (!draw) {
        Refuse(port, NotYetDrawnMessage(period));
        return std::nullopt;
    }
    const SlipFileName file = SlipFileOf(workspace.appDir, name);
    if (Refused(port, file.refusal)) return std::nullopt;
    const FileRead read = ReadSlipText(file.path);
    if (read.state != FileState::Read) {
        Refuse(port,
               read.unreadable()
                   ? "投注单文件无法读取：" + file.path.string() + "：" + read.error
                   : "投注单“" + std::string(name) + "”的文件已不存在：" + file.path.string());
        return std::nullopt;
    }
    CheckedSlip checked{std::string(name), CheckPrizes(read.text, draw->mask)};
    // No lines counted means the text held nothing to check, which is refused rather than shown as
    // a slip without a prize.
    if (checked.check.lines == 0) {
        Refuse(port, NothingToCheckMessage(name));
        return std::nullopt;
    }
    return checked;
}

std::optional<CheckedSlip> CheckShownSlip(const Workspace& workspace, std::string_view viewText,
                                          UserPort& port) {
    const SlipEntry* current = workspace.slips.Current();
    // A slip can be current in the list while the view still shows the hint, so the view's text is
    // tested as well.
    if (!current || viewText.starts_with(kHintStart)) {
        Refuse(port, kPrizeNeedsSlip);
        return std::nullopt;
    }
    return CheckSlip(workspace, current->name, port);
}

void ReportPrizes(const Workspace& workspace, const CheckedSlip& checked, UserPort& port) {
    const auto message = PrizeMessage(checked.name, checked.check);
    // No message means nothing to report: no cue, no text and no page.
    if (!message) return;
    port.PlayCue("haha");
    if (checked.check.firstPrizes == 0) {
        port.Inform(*message);
        return;
    }
    // Reached only with at least one first prize; smaller prizes have ended above. The message is
    // shown before the browser opens, and carries the note when there is no page to open.
    const ResultsPage page = ResultsPageOf(workspace.appDir);
    port.Inform(page.note.empty() ? *message : *message + "\n" + page.note);
    if (!page.address.empty()) port.OpenUrl(page.address);
}

}  // namespace hd
