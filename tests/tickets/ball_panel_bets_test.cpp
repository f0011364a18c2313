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
    // Six bankers make no bet, and neither does an empty panel.
    EXPECT_EQ(BallPanelBetCount(ParseBallPanel("222222111111111", "")), 0);
    EXPECT_EQ(BallPanelBetCount(ParseBallPanel("000000000000000", "")), 0);
    EXPECT_EQ(BetLabelText(0), "投注共需 0 注");
}

TEST(BallPanelBets, PicksThatMakeNoBetNeedNone) {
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
        // Nothing picked, fewer than five numbers, more than five bankers.
        {0, 0, 0},
        {0, 1, 0},
        {0, 4, 0},
        {1, 3, 0},
        {4, 0, 0},
        {6, 9, 0},
        {15, 0, 0},
    };
    for (const auto& [bankers, drags, bets] : cases)
        EXPECT_EQ(PickBetCount(bankers, drags), bets) << bankers << " " << drags;
}

}  // namespace
}  // namespace hd
