#include "stats/counting.h"

#include <algorithm>
#include <array>

#include "tables/combination_universe.h"
#include "tables/game.h"
#include "tables/number_text.h"

namespace hd {
namespace {

constexpr int kMaxJump = 9;

// The numbers of a run of "NN " groups, read at characters 1, 4, 7, ...; a group that is not
// two digits reads as 0, which no count includes, and still takes its place among the first.
std::vector<int> GroupNumbers(std::string_view text) {
    std::vector<int> numbers;
    for (std::size_t pos = 0; pos + 2 <= text.size(); pos += 3) {
        const char tens = text[pos];
        const char units = text[pos + 1];
        const bool digits = tens >= '0' && tens <= '9' && units >= '0' && units <= '9';
        numbers.push_back(digits ? (tens - '0') * 10 + (units - '0') : 0);
    }
    return numbers;
}

std::vector<int> FirstNumbers(std::string_view text, int count) {
    std::vector<int> numbers = GroupNumbers(text);
    if (count < 0) count = 0;
    if (numbers.size() > static_cast<std::size_t>(count))
        numbers.resize(static_cast<std::size_t>(count));
    return numbers;
}

// Combinations with x at position r: r-1 smaller numbers below x and 5-r above it.
std::int64_t CountWithNumberAt(int x, int r) {
    if (r - 1 > x - 1 || kBallsPerDraw - r > kMaxNumber - x) return 0;
    return Binomial(x - 1, r - 1) * Binomial(kMaxNumber - x, kBallsPerDraw - r);
}

// Combinations with x at position r and y at position s (r < s): the numbers below x, between
// x and y, and above y are chosen independently.
std::int64_t CountWithNumbersAt(int x, int r, int y, int s) {
    if (r - 1 > x - 1 || s - r - 1 > y - x - 1 || kBallsPerDraw - s > kMaxNumber - y) return 0;
    return Binomial(x - 1, r - 1) * Binomial(y - x - 1, s - r - 1) *
           Binomial(kMaxNumber - y, kBallsPerDraw - s);
}

bool IsPosition(int p) {
    return p >= 1 && p <= kBallsPerDraw;
}

// Combinations holding the jumps (a, b) among three neighbours, [a][b]; and (a, b, c) among
// four, [a][b][c]. Each combination counts once however often it holds the jumps.
struct JumpTables {
    std::array<std::array<std::int32_t, kMaxJump + 1>, kMaxJump + 1> three{};
    std::array<std::array<std::array<std::int32_t, kMaxJump + 1>, kMaxJump + 1>, kMaxJump + 1>
        four{};
};

const JumpTables& Jumps() {
    static const JumpTables tables = [] {
        JumpTables t;
        for (const Combination& c : AllCombinations()) {
            const Differences d = NeighbourDifferences(c);
            auto fits = [](int jump) { return jump <= kMaxJump; };
            // Mark each pair or triple once per combination, then count the marks.
            std::array<std::array<bool, kMaxJump + 1>, kMaxJump + 1> seenThree{};
            for (std::size_t i = 0; i + 1 < d.size(); ++i)
                if (fits(d[i]) && fits(d[i + 1])) seenThree[d[i]][d[i + 1]] = true;
            for (int a = 1; a <= kMaxJump; ++a)
                for (int b = 1; b <= kMaxJump; ++b) t.three[a][b] += seenThree[a][b];

            const bool firstFits = fits(d[0]) && fits(d[1]) && fits(d[2]);
            const bool secondFits = fits(d[1]) && fits(d[2]) && fits(d[3]);
            if (firstFits) ++t.four[d[0]][d[1]][d[2]];
            if (secondFits && !(firstFits && d[0] == d[1] && d[1] == d[2] && d[2] == d[3]))
                ++t.four[d[1]][d[2]][d[3]];
        }
        return t;
    }();
    return tables;
}

std::vector<std::string> SubsetTexts(const std::vector<std::uint16_t>& masks) {
    std::vector<std::string> texts;
    texts.reserve(masks.size());
    for (std::uint16_t mask : masks) texts.push_back(MaskText(mask));
    return texts;
}

// Every k-subset of the ascending candidates, lexicographic: the chosen indices advance from
// the right, and an index that advances resets all later ones to follow it directly.
std::vector<std::uint16_t> SubsetMasksOf(const std::vector<int>& candidates, int k) {
    const int count = static_cast<int>(candidates.size());
    if (k < 1 || k > count) return {};
    std::vector<std::uint16_t> masks;
    masks.reserve(static_cast<std::size_t>(Binomial(count, k)));
    std::vector<int> chosen(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) chosen[static_cast<std::size_t>(i)] = i;
    while (true) {
        std::uint16_t mask = 0;
        for (int index : chosen) mask |= BitOf(candidates[index]);
        masks.push_back(mask);
        int i = k - 1;
        while (i >= 0 && chosen[static_cast<std::size_t>(i)] == count - k + i) --i;
        if (i < 0) break;
        ++chosen[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j)
            chosen[static_cast<std::size_t>(j)] = chosen[static_cast<std::size_t>(j - 1)] + 1;
    }
    return masks;
}

}  // namespace

std::int32_t PositionalCount(int mode, int q, int r, int s, int m, std::string_view a,
                             std::string_view b) {
    // Positions outside 1..5, or a second position not after the first, count nothing; inside
    // them the skip rules leave every factor at least 1.
    if (!IsPosition(r)) return 0;
    const bool twoPositions = mode != 0 || q == 2;
    if (twoPositions && (!IsPosition(s) || s <= r)) return 0;

    std::int64_t total = 0;
    if (mode != 0) {
        for (int x : FirstNumbers(a, kBallsPerDraw))
            for (int y : FirstNumbers(b, kBallsPerDraw))
                if (y > x) total += CountWithNumbersAt(x, r, y, s);
    } else if (q == 1) {
        for (int x : FirstNumbers(a, m)) total += CountWithNumberAt(x, r);
    } else if (q == 2) {
        const std::vector<int> second = FirstNumbers(b, m);
        for (int x : FirstNumbers(a, m))
            for (int y : second) total += CountWithNumbersAt(x, r, y, s);
    }
    return static_cast<std::int32_t>(total);
}

std::int32_t JumpCount(int span, int a, int b, int c) {
    auto isJump = [](int jump) { return jump >= 1 && jump <= kMaxJump; };
    if (!isJump(a) || !isJump(b)) return 0;
    if (span == 3) return Jumps().three[a][b];
    if (span == 4 && isJump(c)) return Jumps().four[a][b][c];
    return 0;
}

std::vector<std::string> RangeSubsets(int lo, int hi, int k) {
    return SubsetTexts(RangeSubsetMasks(lo, hi, k));
}

std::vector<std::string> SubsetsExcluding(int k, std::string_view excludedNumbers) {
    return SubsetTexts(SubsetMasksExcluding(k, MaskOf(excludedNumbers)));
}

std::vector<std::uint16_t> RangeSubsetMasks(int lo, int hi, int k) {
    if (lo < 1 || hi > kMaxNumber) return {};
    std::vector<int> candidates;
    for (int n = lo; n <= hi; ++n) candidates.push_back(n);
    return SubsetMasksOf(candidates, k);
}

std::vector<std::uint16_t> SubsetMasksExcluding(int k, std::uint16_t excludedMask) {
    std::vector<int> candidates;
    for (int n = 1; n <= kMaxNumber; ++n)
        if (!(excludedMask & BitOf(n))) candidates.push_back(n);
    return SubsetMasksOf(candidates, k);
}

}  // namespace hd
