#include "tickets/ball_panel_bets.h"

#include "tables/game.h"

namespace hd {

std::int64_t PickBetCount(int bankers, int drags) {
    // Nothing picked needs nothing; any other pick whose places cannot be filled (more than
    // five bankers, too few drags) is shown as 1, as players of the game know the label.
    if (bankers == 0 && drags == 0) return 0;
    const int toDraw = kBallsPerDraw - bankers;
    if (toDraw < 0 || toDraw > drags) return 1;
    return Binomial(drags, toDraw);
}

std::int64_t BallPanelBetCount(const BallPanelState& panel) {
    int bankers = 0;
    int drags = 0;
    for (BallState s : panel.states) {
        bankers += s == BallState::Banker;
        drags += s == BallState::Drag;
    }
    return PickBetCount(bankers, drags);
}

std::string BetLabelText(std::int64_t bets) {
    return "投注共需 " + std::to_string(bets) + " 注";
}

}  // namespace hd
