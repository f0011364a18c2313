// Choosing conditions on the statistics grid: ticks singly, by range and in bulk, removing the
// unticked rows, and the header sort. Rows are the grid's data rows; `row` arguments are grid
// row numbers (1 = first data row), as the mouse reports them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_row.h"
#include "store/settings.h"

namespace hd {

inline constexpr std::string_view kTickMark = "√";

// What the grid remembers between clicks while the window is open.
struct SelectionState {
    int anchorRow = 0;               // last plain press on a data row; 0 = none yet
    bool nextSortAscending = false;  // flips on every header click; the first sort descends
    int highlightedRow = 0;          // row whose trend chart was opened last
};

// The text of grid column 0..8 of a row (column 8: the hidden order key).
const std::string& CellText(const StatisticsRow& row, int column);

// Any text in the tick field counts as ticked.
inline bool IsTicked(const StatisticsRow& row) {
    return !row.tick.empty();
}
void ToggleTick(StatisticsRow& row);

// A press on a data row. With a modifier key the rows from the anchor (row 1 when there is none)
// to the pressed row are ticked; nothing when the anchor lies below. Without one the pressed row
// becomes the anchor.
void PressOnRow(std::vector<StatisticsRow>& rows, SelectionState& state, int row,
                bool withModifier);

void TickAll(std::vector<StatisticsRow>& rows);
void InvertTicks(std::vector<StatisticsRow>& rows);

// Removes the unticked rows. The grid keeps one data row: when none is left, a blank row
// remains. Returns the new status text made from the current one ("… 共有N个组合形态").
std::string RemoveUnticked(std::vector<StatisticsRow>& rows, std::string_view statusText);

// Header click on `column`: sorts all rows (descending first, then flipping) and flips the flag.
// Column 0 sorts by tick, column 1 by the hidden order key, others by their own field; values
// compare as numbers when both are numbers, otherwise as text. The sort is stable. Both return
// where each row came from (entry i: the old place of the row now at i), for what is kept
// beside the rows.
std::vector<std::size_t> SortByHeader(std::vector<StatisticsRow>& rows, SelectionState& state,
                                      int column);
std::vector<std::size_t> SortRows(std::vector<StatisticsRow>& rows, int column, bool ascending);

// Rows whose numbers a click on their item loads into the ball panel: banker/drag rows (the
// name contains "胆") and rows of a fixed hit count (the name ends in "0-0" .. "5-5").
bool LoadsIntoBallPanel(std::string_view formName);
// The panel after loading such a row: bankers before "-" and drags after it for banker/drag
// rows; for "N-N" rows the item's numbers become the bankers when N is their count, else the
// drags; for "0-0" rows they are left out and every other number is a drag. Numbers keep their
// positions; only the states change.
BallPanelState BallPanelFromRow(const BallPanelState& panel, std::string_view formName,
                                std::string_view itemText);

}  // namespace hd
