// The view-state file: what the statistics grid, the slip list and two status panels showed
// when the program last closed, restored at the next start.
#pragma once

#include <array>
#include <filesystem>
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

// The saved view, or the empty one when the file is missing or too short.
ViewState LoadViewState(const std::filesystem::path& path);
// Replaces the file whole; refused (file untouched) when the file exists but cannot be read.
WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& state);

}  // namespace hd
