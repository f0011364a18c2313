/*
 * Moves draws between the history store and the outside: a download from a site, an import from a
 * file and an export to one. Each of these starts by refusing a history that cannot be read. The
 * download is split so that its middle step sees only the request, never the workspace, and can
 * run on another thread. After draws have been stored, the history is reloaded from the store
 * rather than patched in memory.
 */
#include "workspace/results_commands.h"

#include <span>

#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"

namespace hd {
namespace {

std::string NoSiteMessage() {
    return "尚未设置开奖数据网站，没有联网。请在 data/hd15x5/sz.ini 的 [s] 节加入一行 " +
           std::string(kResultsHostKey) + "=网址（例如 https://主机名），然后再更新数据。";
}

// Strips spaces and tabs only. Text made of nothing else comes back empty, which PrepareUpdate
// takes as no site set.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<ResultsUpdateRequest> PrepareUpdate(const Workspace& workspace, UserPort& port,
                                                  std::optional<std::string> site) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    // The settings are read only when the caller gave no site at all. A given but blank site does
    // not fall back to them and ends in the refusal below.
    if (!site) {
        const auto settings = SettingsForCommand(workspace, port);
        if (!settings) return std::nullopt;
        site = settings->resultsHost;
    }
    ResultsUpdateRequest request;
    request.site = Trimmed(*site);
    if (request.site.empty()) {
        Refuse(port, NoSiteMessage());
        return std::nullopt;
    }
    request.appDir = workspace.appDir;
    // With no draws yet there is no newest one to take, so the field keeps its default.
    if (!workspace.history.empty()) request.newest = workspace.history.newest();
    request.thisYear = CurrentYear();
    return request;
}

ResultsUpdateOutcome ExecuteUpdate(const ResultsUpdateRequest& request,
                                   const ResultsUpdateProgress& progress,
                                   const JobControl* control) {
    // The caller's callbacks arrive by const reference, so a copy is made in which the cancel test
    // can be replaced.
    ResultsUpdateProgress watched = progress;
    if (control) {
        // Either source stops the download: the job's control or the caller's own test. The latter
        // may be empty, and calling an empty std::function would throw, hence the check before the
        // call.
        watched.cancelled = [control, cancelled = progress.cancelled] {
            return control->Cancelled() || (cancelled && cancelled());
        };
    }
    return UpdateResultsStore(request, watched);
}

bool FinishUpdate(Workspace& workspace, const ResultsUpdateOutcome& outcome, UserPort& port) {
    // The store as it is now: the update's draws and whatever another program added meanwhile.
    if (!outcome.added.empty()) ReloadHistory(workspace);
    if (!outcome.added.empty()) {
        port.PlayCue("3");
        TellProblems(outcome.problems, port);
        return true;
    }
    // A cancel that added nothing and met no problem passes silently. With problems it falls
    // through, and they are appended to the message below, one per line.
    if (outcome.cancelled && outcome.problems.empty()) return false;
    std::string message(kNoNewResultsMessage);
    for (const std::string& problem : outcome.problems) message += "\n" + problem;
    port.Inform(message);
    return false;
}

std::string UpdateStatusText(const ResultsUpdateOutcome& outcome) {
    const std::string added = "新增开奖数据 " + std::to_string(outcome.added.size()) + " 期";
    // A cancel, or a failure, may come after some years were stored: those stay and are said.
    const auto stopped = [&](std::string_view how) {
        return std::string(how) + (outcome.added.empty() ? "" : "，" + added);
    };
    // A cancel is tested first, so it wins over problems met in the same run. Two draws stored
    // before a cancel give "■操作已取消，新增开奖数据 2 期".
    if (outcome.cancelled) return stopped("■操作已取消");
    if (!outcome.problems.empty()) return stopped("■更新数据未能完成");
    return outcome.added.empty() ? "没有新的开奖数据" : added;
}

// Runs all three steps on the calling thread, without progress or a control, so nothing here can
// cancel it.
bool UpdateResults(Workspace& workspace, UserPort& port, std::optional<std::string> site) {
    const auto request = PrepareUpdate(workspace, port, std::move(site));
    if (!request) return false;
    return FinishUpdate(workspace, ExecuteUpdate(*request), port);
}

std::optional<ImportPreview> PreviewImport(const Workspace& workspace, UserPort& port,
                                           const std::filesystem::path& file) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    const FileRead read = ReadFileChecked(file);
    if (read.state != FileState::Read) {
        Refuse(port, "无法读取文件 " + file.string() + "（" +
                         (read.unreadable() ? read.error : std::string("文件不存在")) +
                         "）。未作任何改动。");
        return std::nullopt;
    }
    // A UTF-8 file (as spreadsheets write it) is taken as such; anything else is the program's
    // own code page.
    const bool utf8 = read.text.starts_with("\xEF\xBB\xBF");
    return ReadDrawFile(utf8 ? read.text : TextOfFileBytes(read.text), workspace.history,
                        CurrentYear());
}

// The preview must hold at least one new draw, because the closing message reads the first and the
// last of them. ImportDraws ensures this through EmptyImportRefusal.
std::size_t StoreImport(Workspace& workspace, const ImportPreview& preview, UserPort& port) {
    const auto store = workspace.File(files::kHistoryStore);
    std::error_code ignored;
    std::filesystem::create_directories(store.parent_path(), ignored);
    std::span<const Draw> rest(preview.newDraws);
    std::size_t added = 0;
    std::string failure;
    // One hold of the folder for the whole import: no other program's draw lands between years.
    const WriteResult written = ChangeDataFolder(workspace.appDir, [&] {
        while (!rest.empty()) {
            // Takes the run of draws at the front that share a year. Years 2021, 2021, 2022 make a
            // batch of two and then one of one. Only neighbours are compared, so a year's draws
            // must stand together to be written in one go.
            std::size_t count = 1;
            while (count < rest.size() && rest[count].year == rest.front().year) ++count;
            const WriteResult year =
                AppendDrawsToStore(store, rest.first(count), AlreadyStored::Skip);
            if (!year) {
                // The year is named here because only this step knows which batch failed.
                // Returning at once keeps later years from being stored after a gap.
                failure = std::to_string(rest.front().year) +
                          "年的开奖数据未能保存，该年及以后未作任何改动：" + year.error;
                return year;
            }
            added += count;
            rest = rest.subspan(count);
        }
        return WriteResult{};
    });
    // Done after a failure too, since the years written before it stay in the store and the
    // history has to show them.
    ReloadHistory(workspace);
    if (!written) {
        // The failure text is empty when the write never reached a batch, for instance when the
        // folder could not be locked; the general error is used then.
        std::string message = failure.empty() ? written.error : failure;
        if (added > 0) message += "\n此前已导入" + std::to_string(added) + "期。";
        Refuse(port, message);
        return added;
    }
    port.PlayCue("3");
    port.Inform("已导入" + std::to_string(added) + "期开奖数据（" +
                preview.newDraws.front().PeriodText() + "至" +
                preview.newDraws.back().PeriodText() + "）。");
    return added;
}

// With 5 draws wanted, 5 added give the plain success text, 3 added give "■导入未能完成，已导入开奖数据 3 期",
// and 0 added give only "■导入未能完成".
std::string ImportStatusText(std::size_t added, std::size_t wanted) {
    const std::string stored = "已导入开奖数据 " + std::to_string(added) + " 期";
    if (added == wanted) return "■" + stored;
    return "■导入未能完成" + (added == 0 ? std::string() : "，" + stored);
}

std::optional<Refusal> EmptyImportRefusal(const ImportPreview& preview) {
    if (!preview.newDraws.empty()) return std::nullopt;
    return Refusal{ImportPreviewText(preview) + "\n没有新的开奖数据可导入，未作任何改动。"};
}

std::size_t ImportDraws(Workspace& workspace, UserPort& port, const std::filesystem::path& file) {
    const auto preview = PreviewImport(workspace, port, file);
    if (!preview) return 0;
    if (Refused(port, EmptyImportRefusal(*preview))) return 0;
    // Up to this point the file has only been read and compared, so declining leaves the store as
    // it was.
    if (!port.Confirm(ImportPreviewText(*preview) + "\n\n导入这" +
                      std::to_string(preview->newDraws.size()) + "期新的开奖数据吗？")) {
        return 0;
    }
    return StoreImport(workspace, *preview, port);
}

bool ExportDraws(const Workspace& workspace, UserPort& port, const std::filesystem::path& file) {
    if (Refused(port, HistoryRefusal(workspace))) return false;
    if (workspace.history.empty()) {
        Refuse(port, "还没有开奖数据，无可导出。");
        return false;
    }
    // The new file is renamed into place, which would put it in the place of a link, a FIFO or
    // a device node: those are left as they are.
    if (const auto reason = NotReplaceableReason(file)) {
        Refuse(port, "开奖数据未能导出到 " + file.string() + "：" + *reason +
                         "。导出只写入普通文件或新文件，该处未作任何改动。");
        return false;
    }
    const WriteResult written = WriteTextFile(file, DrawFileText(workspace.history));
    if (!written) {
        Refuse(port, "开奖数据未能导出到 " + file.string() + "：" + written.error);
        return false;
    }
    port.PlayCue("ok");
    port.Inform("已将" + std::to_string(workspace.history.size()) + "期开奖数据导出到 " +
                file.string() + "。");
    return true;
}

}  // namespace hd
