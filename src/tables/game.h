// The game's facts: numbers 01..15, five drawn, 3003 possible draws; number sets as masks, and
// the binomial coefficient every count is built from. Every layer takes them from here.
#pragma once

#include <cstdint>

namespace hd {

inline constexpr int kMaxNumber = 15;    // numbers are 1..kMaxNumber
inline constexpr int kBallsPerDraw = 5;  // distinct numbers per draw

// A set of numbers as 15 bits: bit n-1 for number n.
using NumberMask = std::uint16_t;
inline constexpr NumberMask kAllNumbers = (1u << kMaxNumber) - 1;

constexpr NumberMask BitOf(int number) {
    return static_cast<NumberMask>(1u << (number - 1));
}

// C(n, k); 0 when k < 0 or k > n.
constexpr std::int64_t Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    if (k > n - k) k = n - k;
    std::int64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

inline constexpr int kCombinationCount = static_cast<int>(Binomial(kMaxNumber, kBallsPerDraw));
static_assert(kCombinationCount == 3003);

}  // namespace hd
