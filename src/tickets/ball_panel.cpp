/*
 * Keeps a panel of numbered positions with a selection state each, and changes it through clicks,
 * whole-panel buttons, reordering and loaded rows. The constructor for saved data settles the
 * order and puts damaged numbers right, because reordering finds a state by its number. Clicks
 * change states only, while a reorder moves each state along with its number. Bets, label and pick
 * are worked out from the current state at each call, so nothing needs refreshing after a change.
 */
#include "tickets/ball_panel.h"

#include <algorithm>

#include "tables/number_text.h"
#include "tickets/ball_panel_bets.h"
#include "tickets/condition_selection.h"

namespace hd {
namespace {

std::array<int, kBallPositions> ValueOrder() {
    std::array<int, kBallPositions> numbers{};
    for (int p = 0; p < kBallPositions; ++p) numbers[p] = p + 1;
    return numbers;
}

// The number a position shows; 0 for a label that holds no number 01..15.
int NumberAt(const BallPanelState& state, int p) {
    const std::string& text = state.numbers[p];
    // NumbersOf would also accept longer texts such as "07 12", so the length is checked first.
    if (text.size() != 2) return 0;
    const std::vector<int> number = NumbersOf(text);
    return number.empty() ? 0 : number[0];
}

bool HoldsEveryNumberOnce(const BallPanelState& state) {
    NumberMask seen = 0;
    for (int p = 0; p < kBallPositions; ++p) {
        const int n = NumberAt(state, p);
        // Fifteen positions without a blank or a repeat must hold all fifteen numbers, so no
        // separate check for missing ones is needed.
        if (n == 0 || (seen & BitOf(n))) return false;
        seen |= BitOf(n);
    }
    return true;
}

}  // namespace

BallPanel::BallPanel() : state_(ParseBallPanel({}, {})) {}

BallPanel::BallPanel(const BallPanelState& state, std::string_view sortCaption) : state_(state) {
    // The caption names the next click, so "by value" means temperature order is showing now. Any
    // other caption, an empty one included, is read as value order.
    order_ = sortCaption == kSortByValue ? BallOrder::Temperature : BallOrder::Value;
    if (!HoldsEveryNumberOnce(state_)) {
        // A damaged "hqz": the states stay with their positions, the numbers go back in order.
        for (int p = 0; p < kBallPositions; ++p) state_.numbers[p] = TwoDigits(p + 1);
        // The numbers now stand 01 to 15, so a saved temperature order no longer describes them.
        order_ = BallOrder::Value;
    }
}

std::string_view BallPanel::SortCaption() const {
    return order_ == BallOrder::Value ? kSortByTemperature : kSortByValue;
}

void BallPanel::Click(int position, bool bankerMode) {
    if (position < 1 || position > kBallPositions) return;
    BallState& s = state_.states[position - 1];
    if (bankerMode) {
        s = s == BallState::Banker ? BallState::Unselected : BallState::Banker;
    } else {
        s = s == BallState::Unselected ? BallState::Drag : BallState::Unselected;
    }
}

void BallPanel::SelectAll() {
    state_.states.fill(BallState::Drag);
}

void BallPanel::Invert() {
    for (BallState& s : state_.states) {
        s = s == BallState::Unselected ? BallState::Drag : BallState::Unselected;
    }
}

void BallPanel::PlaceNumbers(const std::array<int, kBallPositions>& numbers) {
    // States go with the numbers, not with the positions.
    std::array<BallState, kMaxNumber + 1> stateOf{};
    // All states are collected before the first position is overwritten; a single pass would lose
    // states of numbers that move to later positions.
    for (int p = 0; p < kBallPositions; ++p) {
        if (const int n = NumberAt(state_, p)) stateOf[n] = state_.states[p];
    }
    for (int p = 0; p < kBallPositions; ++p) {
        state_.numbers[p] = TwoDigits(numbers[p]);
        state_.states[p] = stateOf[numbers[p]];
    }
}

void BallPanel::SwitchOrder(const History& history) {
    if (order_ == BallOrder::Value) {
        PlaceNumbers(TemperatureOrder(history));
        order_ = BallOrder::Temperature;
    } else {
        PlaceNumbers(ValueOrder());
        order_ = BallOrder::Value;
    }
}

void BallPanel::LoadRow(std::string_view formName, std::string_view itemText) {
    state_ = BallPanelFromRow(state_, formName, itemText);
}

std::int64_t BallPanel::Bets() const {
    return BallPanelBetCount(state_);
}

std::string BallPanel::BetLabel() const {
    return BetLabelText(Bets());
}

std::string BallPanel::SelectedNumbers() const {
    std::string text;
    for (int p = 0; p < kBallPositions; ++p) {
        if (state_.states[p] != BallState::Unselected) text += state_.numbers[p] + " ";
    }
    return text;
}

OwnPick BallPanel::Pick() const {
    return OwnPickFromPanel(state_);
}

std::array<int, kBallPositions> TemperatureOrder(const History& history) {
    std::array<std::int64_t, kMaxNumber + 1> weight{};
    NumberMask weighed = 0;
    // The index is tested before it is lowered, so the unsigned count stops cleanly at 0 and an
    // empty history skips the loop. With 100 draws the newest adds 100 and the one before it 99,
    // so a number in both weighs 199.
    for (std::size_t i = history.size(); i-- > 0;) {
        const Draw& draw = history[i];
        for (std::uint8_t n : draw.sorted) weight[n] += static_cast<std::int64_t>(i) + 1;
        weighed |= draw.mask;
        // Checked after the whole draw is added, so the draw that completes the set counts for all
        // of its numbers.
        if (weighed == kAllNumbers) break;
    }
    std::array<int, kBallPositions> numbers = ValueOrder();
    std::sort(numbers.begin(), numbers.end(), [&weight](int a, int b) {
        // The tie rule leaves no two numbers equal, so the result does not depend on how std::sort
        // treats equals. An empty history gives 15 down to 01.
        return weight[a] != weight[b] ? weight[a] > weight[b] : a > b;
    });
    return numbers;
}

}  // namespace hd
