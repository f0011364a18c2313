/*
 * Works out each cell on demand from its draw and from a table of latest rows that Load builds in
 * one pass.
 */
#include "ui/history_grid.h"

#include "tables/number_text.h"

namespace hd {

void HistoryGrid::Load(const History& history) {
    loaded_ = history.size();
    added_.clear();
    lastSeen_.fill(-1);
    for (std::size_t row = 0; row < loaded_; ++row) {
        const std::uint16_t mask = history[row].mask;
        for (int n = 1; n <= kMaxNumber; ++n) {
            // Rows ascend, so a later appearance overwrites an earlier one.
            if (mask & BitOf(n)) lastSeen_[n] = static_cast<long long>(row);
        }
    }
}

std::size_t HistoryGrid::RowCount() const {
    return Draws() == 0 ? 1 : Draws();
}

HistoryGrid::Cell HistoryGrid::At(const History& history, std::size_t row, int column) const {
    Cell cell;
    if (row >= Draws() || row >= history.size() || column < 0 || column >= kColumns) {
        return cell;
    }
    const Draw& draw = history[row];
    if (column == 0) return {CellKind::Period, draw.PeriodText(), false};
    if (column == 1) return {CellKind::Numbers, draw.NumberText(), false};
    const int number = column - 1;
    if (IsUpdateAdded(row)) {
        if (draw.mask & BitOf(number)) return {CellKind::Drawn, TwoDigits(number), true};
        return cell;
    }
    // Rows past this point were loaded; hand-added ones stop here because lastSeen_ does not cover
    // them.
    if (row >= loaded_) return cell;

    if (draw.mask & BitOf(number)) {
        // With 100 loaded draws, row 20 gives 80 and has a picture, while row 19 gives 81 and has
        // none.
        const bool recent = loaded_ - row <= kPictureRows;
        return {CellKind::Drawn, TwoDigits(number), recent};
    }
    const long long last = lastSeen_[number];
    // A number last seen in row 95 shows 4 in row 99; one never seen has -1, so row 0 already
    // shows 1.
    if (static_cast<long long>(row) > last) {
        return {CellKind::Omission, std::to_string(static_cast<long long>(row) - last), false};
    }
    return cell;
}

}  // namespace hd
