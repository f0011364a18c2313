#include "tickets/ball_panel_bets.h"

#include <gtest/gtest.h>

#include <tuple>

namespace hd {
namespace {

TEST(BallPanelBets, StoredPanels) {
    const BallPanelState fresh = ParseBallPanel("", "");
    EXPECT_EQ(BallPanelBetCount(fresh), 3003);
    EXPECT_EQ(BetLabelText(BallPanelBetCount(fresh)), "投注共需 3003 注");
    // Two bankers, ten drags (unselected balls count for neither): C(10, 3).
    EXPECT_EQ(BallPanelBetCount(ParseBallPanel("220001111111111", "")), 120);
    // Six bankers leave nothing to choose: the panel shows 1; an empty panel needs nothing.
    EXPECT_EQ(BallPanelBetCount(ParseBallPanel("222222111111111", "")), 1);
    EXPECT_EQ(BallPanelBetCount(ParseBallPanel("000000000000000", "")), 0);
    EXPECT_EQ(BetLabelText(0), "投注共需 0 注");
}

TEST(BallPanelBets, PicksOutOfRangeShowOneAndNothingPickedNone) {
    const std::tuple<int, int, std::int64_t> cases[] = {
        // bankers, drags, bets
        {0, 15, 3003},
        {1, 14, 1001},
        {2, 12, 220},
        {3, 13, 78},
        {4, 10, 10},
        {0, 5, 1},
        {5, 0, 1},
        {5, 10, 1},
        // Nothing picked needs nothing.
        {0, 0, 0},
        // C(drags, 5 - bankers) out of range otherwise gives 1.
        {0, 1, 1},
        {0, 4, 1},
        {1, 3, 1},
        {4, 0, 1},
        {6, 9, 1},
        {15, 0, 1},
    };
    for (const auto& [bankers, drags, bets] : cases)
        EXPECT_EQ(PickBetCount(bankers, drags), bets) << bankers << " " << drags;
}

}  // namespace
}  // namespace hd
