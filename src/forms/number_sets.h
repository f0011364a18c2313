// Number sets for the forms: hits of a set in a draw's mask, position marks, and patterns
// expanded into masks. The masks and "NN " fields themselves are tables/game.h and
// tables/number_text.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/game.h"
#include "tables/number_text.h"

namespace hd {

// Numbers in every 15-bit mask, looked up: the build targets processors without a popcount
// instruction, where the builtin is a library call in the hottest loops of the run.
inline constexpr std::array<std::uint8_t, 1u << kMaxNumber> kNumbersInMask = [] {
    std::array<std::uint8_t, 1u << kMaxNumber> table{};
    for (unsigned m = 1; m < table.size(); ++m)
        table[m] = static_cast<std::uint8_t>(table[m >> 1] + (m & 1u));
    return table;
}();
inline int NumbersIn(NumberMask mask) {
    return kNumbersInMask[mask & kAllNumbers];
}
inline int HitCount(NumberMask drawn, NumberMask set) {
    return NumbersIn(drawn & set);
}

// The numbers in the given order, each as a field.
std::string NumbersText(const std::vector<int>& numbers);

// Position marks of a position group ("24" -> "○●○●○") and the group back from marks.
std::string PositionMarks(std::string_view group);
std::string GroupFromMarks(std::string_view marks);
// The digits of a position group as 0-based positions: "24" -> {1, 3}.
std::vector<int> GroupPositions(std::string_view group);

// Patterns over the first ten numbers of a mask (bit i for its i-th number, ascending), turned
// back into number masks by two table lookups.
class PatternExpansion {
  public:
    explicit PatternExpansion(NumberMask mask);
    NumberMask operator()(unsigned pattern) const {
        return low_[pattern & 31u] | high_[(pattern >> 5) & 31u];
    }

  private:
    std::array<NumberMask, 32> low_{};   // patterns of its first five numbers
    std::array<NumberMask, 32> high_{};  // of the next five
};

// All patterns of `bits` bits, grouped by their number of ones.
std::vector<std::vector<unsigned>> PatternsByOnes(int bits);

}  // namespace hd
