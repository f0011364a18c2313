// The draw history's outside sources as commands: 更新数据 from the results site, import of a
// draw file and export of the whole history. Each talks to the user through a UserPort; the
// update's download runs on any thread between a prepare and a finish on the window's thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/draw_import.h"
#include "net/results_update.h"
#include "store/refusal.h"
#include "workspace/user_port.h"
#include "workspace/workspace.h"

namespace hd {

inline constexpr std::string_view kNoNewResultsMessage = "华东15选5还没有最新数据，请稍候再试！";

// ---- 更新数据 ----
// Refused (cue "error" and the message) on an unreadable store, and when no site is given and
// none is set: the message then says where to set it, and nothing is contacted.
std::optional<ResultsUpdateRequest> PrepareUpdate(const Workspace& workspace, UserPort& port,
                                                  std::optional<std::string> site = {});
// On any thread: the download and the store, year by year. `control` stops it; the year being
// fetched then stores nothing.
ResultsUpdateOutcome ExecuteUpdate(const ResultsUpdateRequest& request,
                                   const ResultsUpdateProgress& progress = {},
                                   const JobControl* control = nullptr);
// On the window's thread: the stored draws join the history; cue "3" when there were any,
// otherwise the message that there is nothing new (after a cancel: nothing); then what went
// wrong (cue "error"). True when draws were added.
bool FinishUpdate(Workspace& workspace, const ResultsUpdateOutcome& outcome, UserPort& port);
// Status panel 1 after an update: the draws it stored, and whether it was stopped or failed
// on the way ("新增开奖数据 3 期", "没有新的开奖数据", "■操作已取消", "■更新数据未能完成").
std::string UpdateStatusText(const ResultsUpdateOutcome& outcome);
// The three in a row, for the command-line tool and tests.
bool UpdateResults(Workspace& workspace, UserPort& port, std::optional<std::string> site = {});

// ---- 导入开奖数据… ----
// Reads a draw file against the history. A file that is missing or cannot be read, or an
// unreadable store, is refused (cue "error" and the message).
std::optional<ImportPreview> PreviewImport(const Workspace& workspace, UserPort& port,
                                           const std::filesystem::path& file);
// Stores the preview's new draws year by year and adds them to the history; cue "3" and what
// was stored, or (cue "error") what could not be. A year that cannot be written stops there;
// the years before it stay stored. The count of draws added.
std::size_t StoreImport(Workspace& workspace, const ImportPreview& preview, UserPort& port);
// Status panel 1 after an import that was to store `wanted` draws and stored `added`.
std::string ImportStatusText(std::size_t added, std::size_t wanted);
// An import with nothing new is refused: the preview and that nothing changed.
std::optional<Refusal> EmptyImportRefusal(const ImportPreview& preview);
// Preview, the user's confirmation (the preview's text; nothing to confirm when nothing is new),
// then the store. The count of draws added.
std::size_t ImportDraws(Workspace& workspace, UserPort& port, const std::filesystem::path& file);

// ---- 导出开奖数据… ----
// Writes the whole history as CSV (atomically); the message says where, or why not.
bool ExportDraws(const Workspace& workspace, UserPort& port, const std::filesystem::path& file);

}  // namespace hd
