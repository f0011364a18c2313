// Counts that the families keep beside their own item lists (连号状态, 定位五分出球数, 跳变分布,
// spans, 三分, 胆拖), built from the same combinations as the catalogue tables.
#include <algorithm>

#include "tables/count_tables.h"
#include "tables/game.h"
#include "tables/tally.h"

namespace hd {
namespace {

// Runs of exactly two, exactly three, and four or five consecutive numbers, as three digits.
std::string ConsecutiveState(const Combination& c) {
    // Each digit counts runs and cannot pass 2, because five numbers hold at most two separate
    // pairs, so incrementing the character keeps it a digit.
    std::string state = "000";
    std::size_t i = 0;
    while (i < c.size()) {
        std::size_t end = i + 1;
        while (end < c.size() && c[end] == c[end - 1] + 1) ++end;
        const std::size_t length = end - i;
        // A run of 2 raises the first digit, 3 the second, 4 and 5 share the third; single numbers
        // raise none. 01 02 04 05 06 has a pair and a triple and gives "110".
        if (length >= 2) ++state[std::min<std::size_t>(length, 4) - 2];
        i = end;
    }
    return state;
}

// Positions p (1-based) whose number lies in the p-th fifth: 01-03, 04-06, ..., 13-15.
int ZoneHits(const Combination& c) {
    int hits = 0;
    // Needs the numbers in ascending order. 07 in third place is a hit, since (7 - 1) / 3 = 2
    // equals the 0-based p.
    for (std::size_t p = 0; p < c.size(); ++p)
        if ((c[p] - 1) / 3 == static_cast<int>(p)) ++hits;
    return hits;
}

}  // namespace

const std::vector<ItemCount>& ConsecutiveStateCounts() {
    static const std::vector<ItemCount> counts = [] {
        // These six are the only states five numbers can form, so each combination raises exactly
        // one entry. A state left out of the list would go uncounted without notice.
        std::vector<ItemCount> list = {{"000"}, {"100"}, {"200"}, {"010"}, {"110"}, {"001"}};
        for (const Combination& c : AllCombinations()) {
            const std::string state = ConsecutiveState(c);
            for (ItemCount& entry : list)
                if (entry.item == state) ++entry.count;
        }
        return list;
    }();
    return counts;
}

std::int32_t ZoneHitCount(int hits) {
    // Slot 0 stays empty: to miss the first four fifths the numbers must be at least 04, 07, 10
    // and 13, which forces the fifth into 13-15.
    static const std::vector<std::int32_t> counts = TallyCombinations(6, ZoneHits);
    return (hits >= 1 && hits <= 5) ? counts[static_cast<std::size_t>(hits)] : 0;
}

const std::array<std::int32_t, kJumpResidueItems>& JumpResidueCounts() {
    static const std::array<std::int32_t, kJumpResidueItems> counts = [] {
        const std::vector<std::int32_t> tally =
            TallyCombinations(kJumpResidueItems, [](const Combination& c) {
                int index = 0;
                // The residues are read as base-3 digits, the first difference weighing most:
                // differences 1, 2, 3, 4 leave 1, 2, 0, 1, so the index is 46.
                for (int d : NeighbourDifferences(c)) index = index * 3 + d % 3;
                return index;
            });
        std::array<std::int32_t, kJumpResidueItems> table{};
        std::copy(tally.begin(), tally.end(), table.begin());
        return table;
    }();
    return counts;
}

const std::string& SpanTableText(int distance) {
    static const std::array<std::string, 4> rows = [] {
        constexpr std::array<std::string_view, 4> kPairs = {"12", "13", "14", "15"};
        std::array<std::string, 4> spans;
        for (std::size_t i = 0; i < kPairs.size(); ++i) {
            // The difference row without its leading entries, which no combination reaches.
            const auto row = FormTableEntries("位差注数", kPairs[i]);
            // Places d apart differ by at least d and at most d + 10, so d entries are skipped and
            // 11 kept. For "13" these are differences 2 to 12.
            const auto first = row.begin() + static_cast<std::ptrdiff_t>(i + 1);
            spans[i] = JoinEntries(std::vector<std::int32_t>(first, first + 11));
        }
        return spans;
    }();
    // The result is a reference, so an unknown distance needs an empty string that outlives the
    // call.
    static const std::string none;
    return (distance >= 1 && distance <= 4) ? rows[static_cast<std::size_t>(distance - 1)] : none;
}

const std::vector<ItemCount>& ThreeWaySplitCounts() {
    static const std::vector<ItemCount> counts = [] {
        std::vector<ItemCount> list;
        for (int a = 0; a <= 5; ++a) {
            for (int b = 0; a + b <= 5; ++b) {
                const int c = 5 - a - b;
                std::string item = {static_cast<char>('0' + a), static_cast<char>('0' + b),
                                    static_cast<char>('0' + c)};
                // Each group has five numbers. "221" counts 10 * 10 * 5 = 500, and the 21 items
                // together make up the 3003 combinations.
                const auto count = Binomial(5, a) * Binomial(5, b) * Binomial(5, c);
                list.push_back({std::move(item), static_cast<std::int32_t>(count)});
            }
        }
        return list;
    }();
    return counts;
}

std::int32_t BankerDragCount(int bankers, int drags) {
    // A negative count would otherwise ask for more than five drags. More than five bankers
    // already gives 0 through Binomial; 2 bankers with 6 drags give C(6, 3) = 20.
    if (bankers < 0) return 0;
    return static_cast<std::int32_t>(Binomial(drags, kBallsPerDraw - bankers));
}

}  // namespace hd
