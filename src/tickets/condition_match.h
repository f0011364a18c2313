// The condition test: does a combination satisfy one condition row (form name and item text)?
// Slips, verification and optimisation all ask it. The form name's shape says how the item is
// read; the shapes are tried in a fixed order and the first that fits decides. Each shape tests
// with the classifiers the statistics run uses for past draws, so a row and the draws the run
// counted for it always agree.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/combination_universe.h"
#include "tables/game.h"

namespace hd {

// The shapes of a form name, in the order they are tried.
enum class ConditionShape {
    HitCount,  // contains 码出, 出码 or 自定: k码出a-b, 热冷, 四宫出码, 分组, 自定号球a-b
    BankerDrag,     // 胆d拖t
    PositionalSet,  // 定位k码 + five marks
    Repeat,         // 出号再现1位, 出号再现2位 (compared with the reference draw)
    Consecutive,    // 连号状态
    EmptyZone,      // 空区形态
    Tens,           // 首位分布
    Difference,     // 位差 + five marks
    ZoneHits,       // 定位五分出球数
    GapMark,        // 隔N号出现
    JumpResidue,    // 跳变分布
    JumpPair,       // 三码跳变
    JumpTriple,     // 四码跳变
    SumRemainder,   // 和除N + five marks
    RemainderSum,   // 除NN和 + five marks
    ThreeWaySplit,  // 三分…abc
    Parity,         // 奇偶分布 + five marks
    Prime,          // 质合分布 + five marks
    Residue,        // 除三分布 + five marks
    Span,           // 球值跨度 + five marks
    Any,            // any other name: every combination
};

ConditionShape ShapeOf(std::string_view formName);

// One combination as the test reads it.
struct Candidate {
    Combination numbers{};                 // ascending
    std::array<std::uint8_t, 5> sorted{};  // the same as bytes, as the value forms read them
    NumberMask mask = 0;
    std::uint16_t index = 0;  // place in the enumeration (AllCombinations)
};
// The 3003 combinations in enumeration order.
const std::vector<Candidate>& AllCandidates();
// The candidate of a ComboLine ("01 05 07 11 14 "; the numbers may stand in any order, the last
// blank may be missing); nullopt when it does not hold five distinct numbers 01..15.
std::optional<Candidate> CandidateOf(std::string_view comboLine);
// The place in the enumeration of the combination with these five numbers; nullopt for a mask
// of any other size.
std::optional<std::uint16_t> IndexOfCombination(NumberMask mask);
// The 15-character line of a combination: "01 05 07 11 14 ".
const std::string& ComboLineOf(std::uint16_t index);

// A condition row read once, to be tested against many combinations.
class Condition {
  public:
    // `reference` is the draw that 出号再现 rows compare with (the latest draw for slips); 0
    // when there is none.
    Condition(std::string_view formName, std::string_view itemText, NumberMask reference);

    ConditionShape shape() const { return shape_; }
    bool operator()(const Candidate& candidate) const { return test_(candidate); }
    // The satisfying combinations' indices, in enumeration order.
    std::vector<std::uint16_t> Satisfying() const;

  private:
    ConditionShape shape_;
    std::function<bool(const Candidate&)> test_;
};

// The numbers whose two-digit text occurs in a text: how a number list is read ("in the list").
NumberMask NumbersMentioned(std::string_view text);

// The test of one candidate ComboLine; `reference` is a ComboLine too ("" when there is none).
// A candidate that is no combination satisfies nothing.
bool MatchCondition(std::string_view candidate, std::string_view formName,
                    std::string_view itemText, std::string_view reference);

}  // namespace hd
