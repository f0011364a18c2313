// What each cell of the history grid shows, computed from the History: the period, the number
// text, the drawn numbers in their own columns and, after each number's latest appearance, how
// many draws it has been absent. Draws added by hand after loading show only their period and
// numbers until the next load; draws the results update (or an import) added show their numbers
// in their columns as well, with the ball pictures, but no omission counts until the next load.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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
    // The history grew by a draw entered after loading.
    void AddedByHand() { added_.push_back(Origin::Hand); }
    // The history grew by `count` draws fetched or imported after loading.
    void AddedByUpdate(std::size_t count) { added_.insert(added_.end(), count, Origin::Update); }

    // Data rows: one per draw; an empty history keeps one blank row to click on.
    std::size_t RowCount() const;
    std::size_t LoadedCount() const { return loaded_; }
    // The draws the grid shows: loaded and added since.
    std::size_t DrawCount() const { return Draws(); }
    bool IsHandAdded(std::size_t row) const { return AddedAs(row, Origin::Hand); }
    bool IsUpdateAdded(std::size_t row) const { return AddedAs(row, Origin::Update); }
    bool IsEvenRow(std::size_t row) const { return row % 2 == 1; }  // counted from 1
    bool IsBlankRow(std::size_t row) const { return Draws() == 0 && row == 0; }

    Cell At(const History& history, std::size_t row, int column) const;

  private:
    enum class Origin { Hand, Update };
    std::size_t Draws() const { return loaded_ + added_.size(); }
    bool AddedAs(std::size_t row, Origin origin) const {
        return row >= loaded_ && row < Draws() && added_[row - loaded_] == origin;
    }

    std::size_t loaded_ = 0;
    std::vector<Origin> added_;  // draws after the loaded ones, in order
    // Row of each number's latest appearance among the loaded draws; −1 when it never appeared.
    std::array<long long, kMaxNumber + 1> lastSeen_{};
};

}  // namespace hd
