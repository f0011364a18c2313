// What each cell of the history grid shows, computed from the History: the period, the number
// text, the drawn numbers in their own columns and, after each number's latest appearance, how
// many draws it has been absent. Draws added by hand after loading show only their period and
// numbers until the next load.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "store/history.h"

namespace hd {

class HistoryGrid {
  public:
    static constexpr int kColumns = 17;  // period, numbers, one column per number 01..15
    static constexpr std::size_t kPictureRows = 80;

    enum class CellKind { Empty, Period, Numbers, Drawn, Omission };
    struct Cell {
        CellKind kind = CellKind::Empty;
        std::string text;
        bool picture = false;  // a ball picture behind a drawn number of the last 80 draws
    };

    // Takes every draw of the history as loaded.
    void Load(const History& history);
    // The history grew by draws entered after loading.
    void AddedByHand() { ++handAdded_; }

    // Data rows: one per draw; an empty history keeps one blank row to click on.
    std::size_t RowCount() const;
    std::size_t LoadedCount() const { return loaded_; }
    bool IsHandAdded(std::size_t row) const { return row >= loaded_ && row < loaded_ + handAdded_; }
    bool IsEvenRow(std::size_t row) const { return row % 2 == 1; }  // counted from 1
    bool IsBlankRow(std::size_t row) const { return loaded_ + handAdded_ == 0 && row == 0; }

    Cell At(const History& history, std::size_t row, int column) const;

  private:
    std::size_t loaded_ = 0;
    std::size_t handAdded_ = 0;
    // Row of each number's latest appearance among the loaded draws; −1 when it never appeared.
    std::array<long long, kMaxNumber + 1> lastSeen_{};
};

}  // namespace hd
