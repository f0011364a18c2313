// The ball panel as a value: fifteen positions, each showing one number as Unselected, Drag or
// Banker, and the order the numbers stand in (by value, or by temperature: recent appearances
// first). Every click and button of the panel is an operation here; the window only draws the
// value and hands the clicks over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/history.h"
#include "store/settings.h"
#include "tickets/own_pick.h"

namespace hd {

enum class BallOrder { Value, Temperature };

class BallPanel {
  public:
    // Every number a drag, 01..15 in value order.
    BallPanel();
    // The saved panel ("hq", "hqz") and the sort button's saved caption ("c5"), which says the
    // order shown. Numbers that are not 01..15 each once stand in value order again, so that no
    // number is missing or doubled on the panel.
    BallPanel(const BallPanelState& state, std::string_view sortCaption);

    const BallPanelState& State() const { return state_; }
    BallOrder Order() const { return order_; }
    // The sort button shows what its next click does: "按温度排序" in value order, "按球值排序"
    // in temperature order.
    std::string_view SortCaption() const;

    // A click on the number at `position` (1..15). With "选胆" ticked a number becomes a banker
    // or, when it is one, unselected; without it an unselected number becomes a drag and any
    // other unselected.
    void Click(int position, bool bankerMode);
    // "全": every number a drag.
    void SelectAll();
    // "反": unselected numbers become drags, drags and bankers unselected.
    void Invert();
    // The sort button: the other order, every number keeping its state. The temperature order
    // is made from `history` (oldest first); the value order needs none.
    void SwitchOrder(const History& history);
    // The numbers of a banker/drag or fixed-count row of the grid (see BallPanelFromRow).
    void LoadRow(std::string_view formName, std::string_view itemText);

    // 投注需求.
    std::int64_t Bets() const;
    std::string BetLabel() const;  // "投注共需 3003 注"
    // The drags and bankers in position order, each followed by a blank: "03 07 12 ".
    std::string SelectedNumbers() const;
    OwnPick Pick() const;

  private:
    void PlaceNumbers(const std::array<int, kBallPositions>& numbers);

    BallPanelState state_;
    BallOrder order_ = BallOrder::Value;
};

// The numbers by temperature, heaviest first. Walking the draws from the newest back, every
// draw adds its row number (1 = the oldest) to the weight of each of its numbers, until every
// number has weight or the oldest draw is reached. Of equal weights the larger number comes
// first.
std::array<int, kBallPositions> TemperatureOrder(const History& history);

}  // namespace hd
