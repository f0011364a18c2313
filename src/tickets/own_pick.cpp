/*
 * Builds a pick from the ball panel or from two typed lists, and expands it into one line per
 * combination. Both sources end in the same OwnPick, but only the typed path looks for repeated
 * numbers. Size limits are left to OwnPickRefusal, which OwnPickLines consults itself, so a
 * refused pick yields no lines.
 */
#include "tickets/own_pick.h"

#include "tables/game.h"
#include "tables/number_text.h"
#include "tickets/ball_panel_bets.h"
#include "tickets/condition_match.h"

namespace hd {

namespace {

std::string ListText(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += NumberField(n);
    return text;
}

// A typed list: fields "NN " of numbers 01..15; nullopt when it is anything else.
std::optional<std::vector<int>> ReadList(std::string_view text) {
    // Whole fields only, which also keeps text[at + 2] inside the text. Empty text passes and
    // gives an empty list, not nullopt.
    if (text.size() % 3 != 0) return std::nullopt;
    std::vector<int> numbers;
    for (std::size_t at = 0; at < text.size(); at += 3) {
        const std::vector<int> one = NumbersOf(text.substr(at, 2));
        if (one.empty() || text[at + 2] != ' ') return std::nullopt;
        numbers.push_back(one[0]);
    }
    return numbers;
}

}  // namespace

std::string OwnPick::BankerText() const {
    return ListText(bankers);
}

std::string OwnPick::DragText() const {
    return ListText(drags);
}

std::int64_t OwnPick::Bets() const {
    return PickBetCount(static_cast<int>(bankers.size()), static_cast<int>(drags.size()));
}

OwnPick OwnPickFromPanel(const BallPanelState& panel) {
    OwnPick pick;
    for (std::size_t p = 0; p < panel.states.size(); ++p) {
        const std::vector<int> number = NumbersOf(panel.numbers[p]);
        // A position whose text holds no number is skipped, since number[0] below needs an
        // element.
        if (number.empty()) continue;
        if (panel.states[p] == BallState::Banker) pick.bankers.push_back(number[0]);
        if (panel.states[p] == BallState::Drag) pick.drags.push_back(number[0]);
    }
    return pick;
}

OwnPickReading OwnPickFromLists(std::string_view bankers, std::string_view drags) {
    OwnPickReading reading;
    const auto bankerList = ReadList(bankers);
    const auto dragList = ReadList(drags);
    if (!bankerList || !dragList) {
        reading.refusal =
            Refusal{"号码格式有误：每个号码为两位数字（01-15），后面跟一个空格，例如“03 11 ”。"};
        return reading;
    }
    // One mask runs across both lists, so bankers "03 " with drags "03 11 " are refused at the
    // second 03.
    NumberMask seen = 0;
    for (const auto* list : {&*bankerList, &*dragList}) {
        for (int n : *list) {
            if (seen & BitOf(n)) {
                reading.refusal = Refusal{"号码" + TwoDigits(n) + "重复出现，每个号码只能选一次。"};
                return reading;
            }
            seen |= BitOf(n);
        }
    }
    reading.pick = OwnPick{*bankerList, *dragList};
    return reading;
}

// OwnPickLines relies on the first two checks: at most five bankers keeps its unsigned 5 - bankers
// from wrapping, and five numbers in total means there are enough drags for the open places.
std::optional<Refusal> OwnPickRefusal(const OwnPick& pick) {
    const std::size_t b = pick.bankers.size();
    const std::size_t d = pick.drags.size();
    if (b > kBallsPerDraw) return Refusal{"胆码多于5个，不能制作自选单。"};
    if (b + d < kBallsPerDraw) return Refusal{"选定的号球不足5个，不能制作自选单。"};
    if (b == 0 && d == kMaxNumber) return Refusal{"15个号球全部选作拖码、没有胆码，不制作自选单。"};
    return std::nullopt;
}

// Joining as masks drops the order of the inputs, so bankers "09 02 " and drags "13 03 12 " still
// give an ascending line.
std::string MergeBankers(std::string_view bankers, std::string_view chosenDrags) {
    return MaskText(NumbersMentioned(bankers) | NumbersMentioned(chosenDrags));
}

std::vector<std::string> OwnPickLines(const OwnPick& pick) {
    std::vector<std::string> lines;
    if (OwnPickRefusal(pick)) return lines;
    const std::string bankers = pick.BankerText();
    const std::size_t r = kBallsPerDraw - pick.bankers.size();
    const std::size_t d = pick.drags.size();
    // Places of the chosen drags, lexicographic: 0 1 2 .., then the last place moves first.
    std::vector<std::size_t> places(r);
    for (std::size_t i = 0; i < r; ++i) places[i] = i;
    for (;;) {
        std::string chosen;
        for (std::size_t place : places) chosen += NumberField(pick.drags[place]);
        lines.push_back(MergeBankers(bankers, chosen));
        // Steps back over places already at their highest value, d - r + k for place k. With r = 2
        // and d = 4 the limits are 2 and 3: from 0 3 only the last place is full, so the first
        // moves to 1 and the next line uses 1 2.
        std::size_t i = r;
        while (i > 0 && places[i - 1] == d - r + i - 1) --i;
        // Every place is at its limit, as at 2 3 in that example. With five bankers r is 0, so the
        // loop ends here after its single line.
        if (i == 0) break;
        ++places[i - 1];
        // Later places restart right behind the moved one, which keeps them ascending and no
        // choice of places comes up twice.
        for (std::size_t j = i; j < r; ++j) places[j] = places[j - 1] + 1;
    }
    return lines;
}

}  // namespace hd
