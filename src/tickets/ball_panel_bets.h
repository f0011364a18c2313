// The bets a pick on the ball panel needs, and the label that shows them.
#pragma once

#include <cstdint>
#include <string>

#include "store/settings.h"

namespace hd {

// C(drags, 5 − bankers): every way to draw the rest from the drags. Nothing picked needs 0; a
// pick whose places cannot be filled (more than five bankers, too few drags) shows 1.
std::int64_t PickBetCount(int bankers, int drags);
std::int64_t BallPanelBetCount(const BallPanelState& panel);

std::string BetLabelText(std::int64_t bets);  // "投注共需 3003 注"

}  // namespace hd
