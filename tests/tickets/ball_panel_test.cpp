// The ball panel as a value: clicks with and without 选胆, 全 and 反, the bet label, the order
// switch both ways and the temperature order's weights, stop and tie rule.
#include "tickets/ball_panel.h"

#include <gtest/gtest.h>

#include <map>

#include "store/sample_history.h"
#include "tables/number_text.h"

namespace hd {
namespace {

using S = BallState;

History HistoryOf(const std::vector<std::array<std::uint8_t, 5>>& draws) {
    History history;
    int sequence = 0;
    for (const auto& balls : draws) history.draws.push_back(Draw::Make(2026, ++sequence, balls));
    return history;
}

// The panel's numbers in position order, as one text: "05 04 ...".
std::string Numbers(const BallPanel& panel) {
    std::string text;
    for (const auto& n : panel.State().numbers) text += n + " ";
    return text;
}

std::map<std::string, S> StateByNumber(const BallPanel& panel) {
    std::map<std::string, S> states;
    for (int p = 0; p < kBallPositions; ++p)
        states[panel.State().numbers[p]] = panel.State().states[p];
    return states;
}

TEST(BallPanel, ClickFollowsTheSixWayTable) {
    const struct {
        bool bankerMode;
        S before;
        S after;
    } cases[] = {
        {true, S::Unselected, S::Banker}, {true, S::Drag, S::Banker},
        {true, S::Banker, S::Unselected}, {false, S::Unselected, S::Drag},
        {false, S::Drag, S::Unselected},  {false, S::Banker, S::Unselected},
    };
    for (const auto& c : cases) {
        BallPanelState state = ParseBallPanel("", "");
        state.states[6] = c.before;
        BallPanel panel(state, "");
        panel.Click(7, c.bankerMode);
        EXPECT_EQ(panel.State().states[6], c.after)
            << c.bankerMode << " " << static_cast<int>(c.before);
        // Only the clicked position changes.
        EXPECT_EQ(panel.State().states[5], S::Drag);
        EXPECT_EQ(panel.State().states[7], S::Drag);
    }
    BallPanel panel;
    panel.Click(0, true);
    panel.Click(16, true);
    EXPECT_EQ(panel.State().states, ParseBallPanel("", "").states);
}

TEST(BallPanel, AllInvertAndTheBetLabel) {
    BallPanel panel;
    EXPECT_EQ(panel.BetLabel(), "投注共需 3003 注");  // nothing saved: every number a drag

    panel.Click(1, true);
    panel.Click(2, true);
    panel.Click(3, false);         // unselected
    EXPECT_EQ(panel.Bets(), 220);  // two bankers, three of twelve drags
    EXPECT_EQ(panel.SelectedNumbers(), "01 02 04 05 06 07 08 09 10 11 12 13 14 15 ");

    panel.Invert();  // bankers and drags go, the one unselected number comes
    EXPECT_EQ(panel.SelectedNumbers(), "03 ");
    EXPECT_EQ(panel.State().states[2], S::Drag);
    EXPECT_EQ(panel.BetLabel(), "投注共需 1 注");  // too few drags shows 1

    for (int p = 1; p <= 6; ++p) panel.Click(p, true);  // six bankers
    EXPECT_EQ(panel.BetLabel(), "投注共需 1 注");
    EXPECT_FALSE(panel.Pick().bankers.empty());
    for (int p = 1; p <= 6; ++p) panel.Click(p, true);  // every number unselected
    EXPECT_EQ(panel.SelectedNumbers(), "");
    EXPECT_EQ(panel.BetLabel(), "投注共需 0 注");

    panel.SelectAll();
    EXPECT_EQ(panel.State().states, ParseBallPanel("", "").states);
    EXPECT_EQ(panel.Bets(), 3003);
}

TEST(BallPanel, TemperatureWeighsRecentDrawsUntilEveryNumberHasWeight) {
    // Oldest first. From the newest back: 01-05 weigh 4, 11-15 weigh 3, 06-10 weigh 2, and then
    // every number has weight, so the oldest draw (which would lift 15 to 4) is not counted.
    const History history =
        HistoryOf({{6, 7, 8, 9, 15}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {1, 2, 3, 4, 5}});
    const std::array<int, 15> expected = {5, 4, 3, 2, 1, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6};
    EXPECT_EQ(TemperatureOrder(history), expected);

    // Numbers never drawn weigh nothing and stand last, the larger first; no draw at all
    // gives 15 down to 01.
    const std::array<int, 15> fromOneDraw = {14, 9, 6, 3, 2, 15, 13, 12, 11, 10, 8, 7, 5, 4, 1};
    EXPECT_EQ(TemperatureOrder(HistoryOf({{2, 3, 6, 9, 14}})), fromOneDraw);
    const std::array<int, 15> fromNone = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(TemperatureOrder(History{}), fromNone);
}

TEST(BallPanel, OrderSwitchKeepsEveryNumbersStateBothWays) {
    const History history = GenerateHistory(200, 9);
    BallPanel panel(ParseBallPanel("021120110201112", ""), "");
    const BallPanelState before = panel.State();
    const auto states = StateByNumber(panel);
    EXPECT_EQ(panel.Order(), BallOrder::Value);
    EXPECT_EQ(panel.SortCaption(), "按温度排序");

    panel.SwitchOrder(history);
    EXPECT_EQ(panel.Order(), BallOrder::Temperature);
    EXPECT_EQ(panel.SortCaption(), "按球值排序");
    std::string temperature;
    for (int n : TemperatureOrder(history)) temperature += NumberField(n);
    EXPECT_EQ(Numbers(panel), temperature);
    EXPECT_EQ(StateByNumber(panel), states);
    EXPECT_EQ(panel.Bets(), BallPanel(before, "").Bets());

    panel.SwitchOrder(history);
    EXPECT_EQ(panel.SortCaption(), "按温度排序");
    EXPECT_EQ(panel.State().numbers, before.numbers);
    EXPECT_EQ(panel.State().states, before.states);
}

TEST(BallPanel, RestoredFromTheSavedKeys) {
    const std::string temperature = "050403020115141312111009080706";
    BallPanel saved(ParseBallPanel("200000000000001", temperature), "按球值排序");
    EXPECT_EQ(saved.Order(), BallOrder::Temperature);
    EXPECT_EQ(BallNumbersText(saved.State()), temperature);
    EXPECT_EQ(saved.Pick().BankerText(), "05 ");
    EXPECT_EQ(saved.Pick().DragText(), "06 ");

    // An empty or unknown caption is the value order's button.
    EXPECT_EQ(BallPanel(ParseBallPanel("", ""), "").Order(), BallOrder::Value);
    // Numbers missing or doubled on the panel: back to 01..15 in order, the states kept.
    for (const char* damaged :
         {"0102", "01020304050607080910111213141x", "010103040506070809101112131415"}) {
        BallPanel panel(ParseBallPanel("211111111111111", damaged), "按球值排序");
        EXPECT_EQ(panel.Order(), BallOrder::Value) << damaged;
        EXPECT_EQ(BallNumbersText(panel.State()), "010203040506070809101112131415") << damaged;
        EXPECT_EQ(panel.State().states[0], S::Banker);
    }
}

}  // namespace
}  // namespace hd
