// Wheels (旋转矩阵): few five-number lines over v picked numbers with a guarantee "中m保t":
// whenever m of the five drawn numbers are among the picked ones, at least one line holds at
// least t of them. The lines are found by a greedy cover shrunk by a tabu search; the search
// counts its work instead of reading a clock, so the same seed and budget give the same lines
// on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tables/game.h"

namespace hd {

inline constexpr int kWheelFewestNumbers = 6;
inline constexpr int kWheelMostNumbers = kMaxNumber;
inline constexpr int kWheelLeastKeep = 2;

// What the wheel is for: the picked numbers and "中hit保keep".
struct WheelGoal {
    NumberMask numbers = 0;
    int hit = 0;   // m: how many drawn numbers are among the picked ones
    int keep = 0;  // t: how many of them one line is sure to hold
};

// The first m-subset of the picked numbers (as a mask, in ascending mask order) that no line
// meets in t numbers or more; nullopt when the lines keep the guarantee. Checks every subset.
std::optional<NumberMask> FirstUnkeptSet(const WheelGoal& goal,
                                         const std::vector<NumberMask>& lines);

// A lower bound on the lines any wheel for the goal needs: the Schönheim bound when m = t, else
// the count of m-subsets over the most of them one line can keep (at least 1).
std::int64_t WheelLowerBound(const WheelGoal& goal);

// How long the search may go on, in work steps (one step: one cover relation looked at). The
// seed chooses among equally good moves.
struct WheelBudget {
    std::uint64_t steps = 0;
    std::uint64_t seed = 1;
};
// Work steps that take about one second on a current desktop core; a time budget in seconds is
// turned into steps with it, so the time never decides the result.
inline constexpr std::uint64_t kWheelStepsPerSecond = 150'000'000;
std::uint64_t WheelStepsFor(double seconds);

struct Wheel {
    std::vector<NumberMask> lines;  // ascending in the enumeration of combinations
    std::size_t greedyLines = 0;    // the size of the plain greedy cover it started from
    std::int64_t lowerBound = 0;
    std::uint64_t stepsUsed = 0;
};

// Reports the steps done so far and the budget, now and then; it may throw to stop the search
// (the exception passes through).
using WheelProgress = std::function<void(std::size_t done, std::size_t total)>;

// The smallest wheel the search finds for a goal with 6..15 numbers and 2 <= t <= m <= 5: the
// greedy cover (each time the line that keeps most sets not yet kept, the first such line on a
// tie), without lines the others make needless, then one line fewer at a time as long as the
// tabu search finds a cover within the budget. It stops early at the lower bound.
Wheel BuildWheel(const WheelGoal& goal, const WheelBudget& budget,
                 const WheelProgress& progress = {});

}  // namespace hd
