#include "tickets/wheel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "forms/number_sets.h"
#include "tickets/condition_match.h"

namespace hd {

namespace {

// Every mask of `size` numbers within `numbers`, ascending.
std::vector<NumberMask> SubsetsOf(NumberMask numbers, int size) {
    std::vector<NumberMask> subsets;
    for (unsigned mask = 1; mask <= kAllNumbers; ++mask) {
        const auto subset = static_cast<NumberMask>(mask);
        if ((subset & ~numbers) == 0 && NumbersIn(subset) == size) subsets.push_back(subset);
    }
    return subsets;
}

// The seeded choices of the search: splitmix64, the same on every platform and library.
class Chooser {
  public:
    explicit Chooser(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..bound-1.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

  private:
    std::uint64_t state_;
};

// Which candidate lines keep which m-subsets, both ways, as flat lists.
struct Relation {
    std::vector<std::uint32_t> start;  // entries of row r: [start[r], start[r + 1])
    std::vector<std::uint16_t> entries;
    std::size_t Size(std::size_t row) const { return start[row + 1] - start[row]; }
    const std::uint16_t* Begin(std::size_t row) const { return entries.data() + start[row]; }
    const std::uint16_t* End(std::size_t row) const { return entries.data() + start[row + 1]; }
};

struct Incidence {
    std::vector<NumberMask> lines;  // every five of the picked numbers, in enumeration order
    std::vector<NumberMask> sets;   // every m of them
    Relation keptBy;                // line -> the sets it keeps
    Relation keepers;               // set -> the lines that keep it
};

Incidence IncidenceOf(const WheelGoal& goal) {
    Incidence incidence;
    incidence.lines = SubsetsOf(goal.numbers, kBallsPerDraw);
    std::sort(incidence.lines.begin(), incidence.lines.end(), [](NumberMask a, NumberMask b) {
        return *IndexOfCombination(a) < *IndexOfCombination(b);
    });
    incidence.sets = SubsetsOf(goal.numbers, goal.hit);
    const std::size_t lineCount = incidence.lines.size();
    const std::size_t setCount = incidence.sets.size();

    Relation& keptBy = incidence.keptBy;
    std::vector<std::uint32_t> keeperCount(setCount, 0);
    keptBy.start.reserve(lineCount + 1);
    keptBy.start.push_back(0);
    for (const NumberMask line : incidence.lines) {
        for (std::size_t s = 0; s < setCount; ++s) {
            if (NumbersIn(line & incidence.sets[s]) >= goal.keep) {
                keptBy.entries.push_back(static_cast<std::uint16_t>(s));
                ++keeperCount[s];
            }
        }
        keptBy.start.push_back(static_cast<std::uint32_t>(keptBy.entries.size()));
    }

    Relation& keepers = incidence.keepers;
    keepers.start.assign(setCount + 1, 0);
    for (std::size_t s = 0; s < setCount; ++s)
        keepers.start[s + 1] = keepers.start[s] + keeperCount[s];
    keepers.entries.resize(keptBy.entries.size());
    std::vector<std::uint32_t> fill(keepers.start.begin(), keepers.start.end() - 1);
    for (std::size_t line = 0; line < lineCount; ++line) {
        for (auto it = keptBy.Begin(line); it != keptBy.End(line); ++it)
            keepers.entries[fill[*it]++] = static_cast<std::uint16_t>(line);
    }
    return incidence;
}

// The plain greedy cover: each time the line that keeps most sets not yet kept, the first such
// line on a tie.
std::vector<std::uint16_t> GreedyCover(const Incidence& incidence) {
    const std::size_t lineCount = incidence.lines.size();
    std::vector<std::uint32_t> gain(lineCount);
    for (std::size_t line = 0; line < lineCount; ++line)
        gain[line] = static_cast<std::uint32_t>(incidence.keptBy.Size(line));
    std::vector<bool> kept(incidence.sets.size(), false);
    std::size_t unkept = incidence.sets.size();
    std::vector<std::uint16_t> chosen;
    while (unkept > 0) {
        const auto best =
            static_cast<std::size_t>(std::max_element(gain.begin(), gain.end()) - gain.begin());
        if (gain[best] == 0) throw std::logic_error("a set no line keeps");
        chosen.push_back(static_cast<std::uint16_t>(best));
        for (auto it = incidence.keptBy.Begin(best); it != incidence.keptBy.End(best); ++it) {
            if (kept[*it]) continue;
            kept[*it] = true;
            --unkept;
            for (auto line = incidence.keepers.Begin(*it); line != incidence.keepers.End(*it);
                 ++line)
                --gain[*line];
        }
    }
    return chosen;
}

// Leaves out, last chosen first, every line whose sets the other lines keep as well.
std::vector<std::uint16_t> WithoutNeedlessLines(const Incidence& incidence,
                                                std::vector<std::uint16_t> lines) {
    std::vector<std::uint32_t> keptTimes(incidence.sets.size(), 0);
    for (const auto line : lines) {
        for (auto it = incidence.keptBy.Begin(line); it != incidence.keptBy.End(line); ++it)
            ++keptTimes[*it];
    }
    for (std::size_t i = lines.size(); i-- > 0;) {
        const auto begin = incidence.keptBy.Begin(lines[i]);
        const auto end = incidence.keptBy.End(lines[i]);
        if (std::all_of(begin, end, [&](std::uint16_t s) { return keptTimes[s] >= 2; })) {
            for (auto it = begin; it != end; ++it) --keptTimes[*it];
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return lines;
}

// A design of a fixed number of lines (slots) and the sets none of them keeps. A tabu search
// swaps one line per step for a line that keeps a set not yet kept, the swap that leaves the
// fewest sets unkept among those tried, and stops once every set is kept.
class TabuSearch {
  public:
    TabuSearch(const Incidence& incidence, const std::vector<std::uint16_t>& lines,
               Chooser& chooser)
        : in_(incidence),
          chooser_(chooser),
          keptTimes_(incidence.sets.size(), 0),
          slotSum_(incidence.sets.size(), 0),
          placeInUnkept_(incidence.sets.size(), kNowhere),
          unique_(lines.size(), 0),
          overlap_(lines.size(), 0),
          slotTabuUntil_(lines.size(), 0),
          lineTabuUntil_(incidence.lines.size(), 0) {
        for (std::size_t s = 0; s < incidence.sets.size(); ++s) AddUnkept(s);
        slots_.resize(lines.size());
        for (std::size_t slot = 0; slot < lines.size(); ++slot) Place(lines[slot], slot);
    }

    // Runs until every set is kept or `steps` are spent; true when every set is kept.
    bool Run(std::uint64_t steps, std::uint64_t& used, const std::function<void()>& tick) {
        std::uint64_t sinceTick = 0;
        while (!unkept_.empty()) {
            if (used >= steps) return false;
            const std::uint64_t work = Step();
            used += work;
            sinceTick += work;
            if (sinceTick >= kTickSteps) {
                sinceTick = 0;
                tick();
            }
        }
        return true;
    }

    const std::vector<std::uint16_t>& Lines() const { return slots_; }

  private:
    static constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kTriedLines = 12;
    static constexpr std::uint64_t kTickSteps = 1u << 20;
    // Work counted for a step and for a tried line beyond the relations they look at.
    static constexpr std::uint64_t kStepWork = 64;
    static constexpr std::uint64_t kTryWork = 24;

    void AddUnkept(std::size_t s) {
        placeInUnkept_[s] = unkept_.size();
        unkept_.push_back(static_cast<std::uint16_t>(s));
    }
    void RemoveUnkept(std::size_t s) {
        const std::size_t place = placeInUnkept_[s];
        unkept_[place] = unkept_.back();
        placeInUnkept_[unkept_[place]] = place;
        unkept_.pop_back();
        placeInUnkept_[s] = kNowhere;
    }

    // The slot keeping a set that exactly one line keeps.
    std::size_t Owner(std::size_t s) const { return static_cast<std::size_t>(slotSum_[s]); }

    void Place(std::uint16_t line, std::size_t slot) {
        slots_[slot] = line;
        for (auto it = in_.keptBy.Begin(line); it != in_.keptBy.End(line); ++it) {
            const std::size_t s = *it;
            if (keptTimes_[s] == 0) {
                RemoveUnkept(s);
                ++unique_[slot];
            } else if (keptTimes_[s] == 1) {
                --unique_[Owner(s)];
            }
            ++keptTimes_[s];
            slotSum_[s] += slot;
        }
    }

    void Lift(std::size_t slot) {
        const std::uint16_t line = slots_[slot];
        for (auto it = in_.keptBy.Begin(line); it != in_.keptBy.End(line); ++it) {
            const std::size_t s = *it;
            --keptTimes_[s];
            slotSum_[s] -= slot;
            if (keptTimes_[s] == 0) {
                AddUnkept(s);
                --unique_[slot];
            } else if (keptTimes_[s] == 1) {
                ++unique_[Owner(s)];
            }
        }
    }

    // One swap; returns the work it took. The slot a tried line replaces best is either one
    // that shares sets only it keeps with the line (touched), or else one keeping the fewest
    // sets alone, found once per step.
    std::uint64_t Step() {
        ++step_;
        const std::size_t target = unkept_[chooser_.Below(unkept_.size())];
        const std::size_t keeperCount = in_.keepers.Size(target);
        const std::uint16_t* keepers = in_.keepers.Begin(target);
        const std::size_t tries = std::min(keeperCount, kTriedLines);

        const std::size_t weakest = WeakestFreeSlot();
        std::uint64_t work = slots_.size() / 4 + kStepWork;
        long bestChange = std::numeric_limits<long>::max();
        std::uint16_t bestLine = 0;
        std::size_t bestSlot = 0;
        std::size_t ties = 0;
        const auto consider = [&](std::uint16_t line, std::size_t slot, long change) {
            if (change < bestChange) {
                bestChange = change;
                bestLine = line;
                bestSlot = slot;
                ties = 1;
            } else if (change == bestChange && chooser_.Below(++ties) == 0) {
                bestLine = line;
                bestSlot = slot;
            }
        };
        for (std::size_t k = 0; k < tries; ++k) {
            const std::uint16_t line =
                tries == keeperCount ? keepers[k] : keepers[chooser_.Below(keeperCount)];
            // Sets the new line would keep, and for each slot the sets only it keeps that the
            // new line keeps too.
            long gain = 0;
            touched_.clear();
            for (auto it = in_.keptBy.Begin(line); it != in_.keptBy.End(line); ++it) {
                const std::size_t s = *it;
                if (keptTimes_[s] == 0) {
                    ++gain;
                } else if (keptTimes_[s] == 1) {
                    const std::size_t owner = Owner(s);
                    if (overlap_[owner]++ == 0) touched_.push_back(owner);
                }
            }
            const bool lineTabu = lineTabuUntil_[line] > step_;
            const auto changeOf = [&](std::size_t slot) {
                return static_cast<long>(unique_[slot]) - static_cast<long>(overlap_[slot]) - gain;
            };
            for (const std::size_t slot : touched_) {
                const long change = changeOf(slot);
                // A swap that keeps every set is taken even when tabu.
                const bool reachesCover = static_cast<long>(unkept_.size()) + change == 0;
                if ((lineTabu || slotTabuUntil_[slot] > step_) && !reachesCover) continue;
                consider(line, slot, change);
            }
            if (weakest != kNowhere && overlap_[weakest] == 0) {
                const long change = changeOf(weakest);
                if (!lineTabu || static_cast<long>(unkept_.size()) + change == 0)
                    consider(line, weakest, change);
            }
            for (const std::size_t slot : touched_) overlap_[slot] = 0;
            work += in_.keptBy.Size(line) + touched_.size() + kTryWork;
        }
        if (bestChange == std::numeric_limits<long>::max()) return work;  // all tabu

        const std::uint16_t old = slots_[bestSlot];
        Lift(bestSlot);
        Place(bestLine, bestSlot);
        lineTabuUntil_[old] = step_ + Tenure();
        slotTabuUntil_[bestSlot] = step_ + Tenure() / 2;
        return work + 2 * in_.keptBy.Size(bestLine);
    }

    // A slot that is not tabu and keeps the fewest sets alone (of equals, a chosen one).
    std::size_t WeakestFreeSlot() {
        std::size_t weakest = kNowhere;
        std::size_t ties = 0;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slotTabuUntil_[slot] > step_) continue;
            if (weakest == kNowhere || unique_[slot] < unique_[weakest]) {
                weakest = slot;
                ties = 1;
            } else if (unique_[slot] == unique_[weakest] && chooser_.Below(++ties) == 0) {
                weakest = slot;
            }
        }
        return weakest;
    }

    std::uint64_t Tenure() {
        return 3 + std::min<std::size_t>(slots_.size() / 8, 12) + chooser_.Below(4);
    }

    const Incidence& in_;
    Chooser& chooser_;
    std::vector<std::uint16_t> slots_;
    std::vector<std::uint32_t> keptTimes_;
    std::vector<std::uint64_t> slotSum_;  // sum of the slots keeping the set
    std::vector<std::uint16_t> unkept_;
    std::vector<std::size_t> placeInUnkept_;
    std::vector<std::uint32_t> unique_;   // per slot: sets only it keeps
    std::vector<std::uint32_t> overlap_;  // scratch of one tried line, per slot
    std::vector<std::size_t> touched_;
    std::vector<std::uint64_t> slotTabuUntil_;
    std::vector<std::uint64_t> lineTabuUntil_;
    std::uint64_t step_ = 0;
};

// The lines with the one whose loss leaves the fewest sets unkept left out.
std::vector<std::uint16_t> OneLineFewer(const Incidence& incidence,
                                        std::vector<std::uint16_t> lines) {
    std::vector<std::uint32_t> keptTimes(incidence.sets.size(), 0);
    for (const auto line : lines) {
        for (auto it = incidence.keptBy.Begin(line); it != incidence.keptBy.End(line); ++it)
            ++keptTimes[*it];
    }
    std::size_t weakest = 0;
    std::size_t fewestUnique = std::numeric_limits<std::size_t>::max();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto unique = static_cast<std::size_t>(
            std::count_if(incidence.keptBy.Begin(lines[i]), incidence.keptBy.End(lines[i]),
                          [&](std::uint16_t s) { return keptTimes[s] == 1; }));
        if (unique < fewestUnique) {
            fewestUnique = unique;
            weakest = i;
        }
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(weakest));
    return lines;
}

std::int64_t CeilDivide(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

}  // namespace

std::optional<NumberMask> FirstUnkeptSet(const WheelGoal& goal,
                                         const std::vector<NumberMask>& lines) {
    for (const NumberMask set : SubsetsOf(goal.numbers, goal.hit)) {
        const bool kept = std::any_of(lines.begin(), lines.end(), [&](NumberMask line) {
            return NumbersIn(line & set) >= goal.keep;
        });
        if (!kept) return set;
    }
    return std::nullopt;
}

std::int64_t WheelLowerBound(const WheelGoal& goal) {
    const int v = NumbersIn(goal.numbers);
    const int m = goal.hit;
    const int t = goal.keep;
    const int k = kBallsPerDraw;
    if (m == t) {
        // ceil(v/k * ceil((v-1)/(k-1) * ... ceil((v-t+1)/(k-t+1)))), from the inside out.
        std::int64_t bound = 1;
        for (int i = t - 1; i >= 0; --i) bound = CeilDivide((v - i) * bound, k - i);
        return bound;
    }
    std::int64_t keptByOneLine = 0;
    for (int i = t; i <= std::min(m, k); ++i)
        keptByOneLine += Binomial(k, i) * Binomial(v - k, m - i);
    return std::max<std::int64_t>(1, CeilDivide(Binomial(v, m), keptByOneLine));
}

std::uint64_t WheelStepsFor(double seconds) {
    if (!(seconds > 0)) return 0;
    const double steps = seconds * static_cast<double>(kWheelStepsPerSecond);
    if (steps >= static_cast<double>(std::numeric_limits<std::uint64_t>::max() / 2))
        return std::numeric_limits<std::uint64_t>::max() / 2;
    return static_cast<std::uint64_t>(std::llround(steps));
}

Wheel BuildWheel(const WheelGoal& goal, const WheelBudget& budget, const WheelProgress& progress) {
    const int v = NumbersIn(goal.numbers);
    if (v < kWheelFewestNumbers || goal.keep < kWheelLeastKeep || goal.keep > goal.hit ||
        goal.hit > kBallsPerDraw) {
        throw std::invalid_argument("no wheel for this goal");
    }
    const Incidence incidence = IncidenceOf(goal);
    Wheel wheel;
    wheel.lowerBound = WheelLowerBound(goal);

    std::vector<std::uint16_t> best = GreedyCover(incidence);
    wheel.greedyLines = best.size();
    best = WithoutNeedlessLines(incidence, std::move(best));

    const auto tick = [&] {
        if (progress) progress(std::min(wheel.stepsUsed, budget.steps), budget.steps);
    };
    Chooser chooser(budget.seed);
    tick();
    while (static_cast<std::int64_t>(best.size()) > wheel.lowerBound &&
           wheel.stepsUsed < budget.steps) {
        TabuSearch search(incidence, OneLineFewer(incidence, best), chooser);
        if (!search.Run(budget.steps, wheel.stepsUsed, tick)) break;
        best = WithoutNeedlessLines(incidence, search.Lines());
    }
    tick();

    std::sort(best.begin(), best.end());  // candidate lines stand in enumeration order
    for (const auto line : best) wheel.lines.push_back(incidence.lines[line]);
    return wheel;
}

}  // namespace hd
