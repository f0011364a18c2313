// The view-state file: what the statistics grid, the slip list and two status panels showed
// when the program last closed, restored at the next start.
//
// A saved view of a banker/drag form holds 420,420 rows (over 100 MB for a long history), so the
// file is read and written in one pass over its bytes, without a second copy of the text.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/text_codec.h"

namespace hd {

// One statistics grid row as saved: its nine cells (tick, form name, item, due index, bets,
// occurrences, current omission, legend, order key).
using SavedGridRow = std::array<std::string, 9>;

inline constexpr std::string_view kNoCutoffText = "统计截止期号：没有数据";
inline constexpr std::string_view kNoFormText = "当前显示项目：没有形态 共0条";

struct ViewState {
    std::string cutoffText;  // status panel 2
    std::string formText;    // status panel 3
    std::vector<std::string> slipNames;
    std::vector<SavedGridRow> rows;
};

// What the window shows when there is no saved view: the two empty-state texts, no slips and
// one blank grid row.
ViewState EmptyViewState();

// Lines 1 and 2 are the panel texts, line 3 the slip names joined by "|", every further line a
// row of "|" fields (missing fields are empty, extra ones ignored). Fewer than four pieces
// between CR LFs is no saved view.
std::optional<ViewState> ParseViewState(std::string_view text);
std::string ViewStateText(const ViewState& state);

// How far a long load or save has got. It may throw to stop the work (a cancelled job): a load
// then gives nothing, a save leaves the file as it was.
using ViewStateProgress = std::function<void(std::size_t done, std::size_t total)>;

// Where a reading puts the rows, one at a time as they are read; `reserve` hears early on about
// how many are coming.
struct RowSink {
    std::function<void(std::size_t rows)> reserve;
    std::function<void(SavedGridRow&& row)> take;
};
// The saved view read in one pass, in chunks: its panels and slips come back (rows left empty)
// and its rows go to `rows`. nullopt when the file is missing, unreadable or too short; rows
// already handed over are then to be dropped. Progress counts the file's bytes.
std::optional<ViewState> ReadViewState(const std::filesystem::path& path, const RowSink& rows,
                                       const ViewStateProgress& progress = {});
// The saved view, or the empty one when the file is missing, unreadable or too short.
ViewState LoadViewState(const std::filesystem::path& path, const ViewStateProgress& progress = {});
// The panel texts and slip names alone, from the first three lines; the rows are not read (the
// list stays empty). nullopt when the file holds no saved view.
std::optional<ViewState> LoadViewStateHead(const std::filesystem::path& path);

// Replaces the file whole; refused (file untouched) when the file exists but cannot be read.
WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& state);

// Line 3 replaced by `change(the slip names there now)` and every line after it copied byte for
// byte: the rows of a large saved view are neither decoded nor held in memory, so saving the
// slip list costs little whatever the grid held. A missing or empty file becomes the empty
// view with the names. Refused, the file untouched, when it is there but cannot be read or
// holds no saved view.
using SlipNamesChange =
    std::function<std::vector<std::string>(const std::vector<std::string>& onDisk)>;
WriteResult ReplaceSlipNames(const std::filesystem::path& path, const SlipNamesChange& change);

// The nine cells of one row where they are kept, so that saving copies no row.
using SavedRowCells = std::array<std::string_view, 9>;
using SavedRowSource = std::function<SavedRowCells(std::size_t row)>;
// The same for rows held elsewhere: `head` gives the panels and slips (its rows are ignored),
// `row` the cells of rows 0 .. rowCount − 1. `row` is called from helper threads, several at a
// time, while the caller waits: the rows must not change meanwhile. Progress counts rows.
WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& head,
                          std::size_t rowCount, const SavedRowSource& row,
                          const ViewStateProgress& progress = {});

// ---- what status panels 2 and 3 say ----
// The panels describe the view on the grid. They are kept as facts (the cut-off, the form shown,
// whether unticked rows were cleared) and their texts are made from these and the current row
// count whenever the view changes, so that no text outlives the view it described.
struct ViewStatus {
    std::string cutoff;      // "★统计截止期号：2026150", or the empty state's text
    std::string formPrefix;  // "▲当前显示项目：" (or the empty state's unmarked label)
    std::string form;        // "全部形态", a form name, "没有形态"
    bool cleared = false;    // 清除未选 cut the rows down: panel 2 counts what is left
};

// The facts behind two panel texts as saved, including texts that an older version broke
// ("共有6个组合形态" without its cut-off).
ViewStatus ViewStatusFromTexts(std::string_view cutoffText, std::string_view formText);
// "★统计截止期号：2026150"; after 清除未选 the cut-off up to its first blank and the rows left:
// "★统计截止期号：2026150 共有6个组合形态".
std::string CutoffPanelText(const ViewStatus& status, std::size_t rows);
// "▲当前显示项目：胆3拖6 共420420条".
std::string FormPanelText(const ViewStatus& status, std::size_t rows);

}  // namespace hd
