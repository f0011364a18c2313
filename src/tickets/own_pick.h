// The own-pick slip's combinations: the bankers in every line, the rest filled from the drags.
// Bankers and drags keep the order the ball panel shows them in (value or temperature order);
// every line is ascending all the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/refusal.h"
#include "store/settings.h"

namespace hd {

struct OwnPick {
    std::vector<int> bankers;  // in panel position order
    std::vector<int> drags;

    std::string BankerText() const;  // "09 02 "
    std::string DragText() const;
    std::int64_t Bets() const;  // C(drags, 5 - bankers), 1 out of range, 0 for no pick
};

// The Banker and Drag positions of the panel, in position order.
OwnPick OwnPickFromPanel(const BallPanelState& panel);
// Two typed number lists (two digits and a blank per number; bankers may be empty), or why
// they are not: a number outside 01..15, a repeat, or a number in both lists.
struct OwnPickReading {
    std::optional<OwnPick> pick;
    std::optional<Refusal> refusal;  // set when there is no pick
};
OwnPickReading OwnPickFromLists(std::string_view bankers, std::string_view drags);

// Why no slip is made of a pick: more than five bankers, fewer than five numbers, or all
// fifteen as drags without a banker. nullopt: a slip is made.
std::optional<Refusal> OwnPickRefusal(const OwnPick& pick);

// The line of the bankers and the chosen drags together, ascending: "02 03 09 12 13 ".
std::string MergeBankers(std::string_view bankers, std::string_view chosenDrags);
// Every way to fill the places left, by the drags' places in order (the first drags first);
// five bankers give their one line.
std::vector<std::string> OwnPickLines(const OwnPick& pick);

}  // namespace hd
