/*
 * Counts how many combinations fall on each item of each form family, and answers lookups by table
 * name, modulus or position group. BuildCounts tallies AllCombinations() into numeric rows, and
 * BuildTables turns those rows into text and adds the item lists. Both results sit in
 * function-local statics that lookups only read, so asking for a text builds the numbers first,
 * while asking for numbers never builds the texts. Per-group rows share one index, the group's
 * place in PositionGroups(). TensPatternCount and GroupHitCount use binomials instead of the
 * tables.
 */
#include "tables/count_tables.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "tables/game.h"
#include "tables/tally.h"

namespace hd {
namespace {

constexpr int kMinSumModulus = 10;
constexpr int kMaxSumModulus = 50;
constexpr int kMinResidueModulus = 3;
constexpr int kMaxResidueModulus = 15;
constexpr int kMaxStep = 4;
// Four differences of at least 1 add up to at most 14. The second largest therefore cannot pass 6,
// since two of them leave at least 2 for the others, and the largest cannot pass 11.
constexpr int kGapPairRows = 6;
constexpr int kGapPairEntries = 11;
// Entries are indexed by the difference itself, which runs from 1 to 14, so entries 0 and 15 stay
// zero.
constexpr int kDifferenceEntries = 16;

// The non-zero step marks in item order; "00000" is no item.
constexpr std::array<std::string_view, 11> kStepMasks = {"00011", "00110", "00111", "01100",
                                                         "01110", "01111", "11000", "11011",
                                                         "11100", "11110", "11111"};

// A static string, because lookups return it by reference and the reference must outlive the call.
const std::string& NoTable() {
    static const std::string empty;
    return empty;
}

// 0-based positions of a group: "135" -> {0, 2, 4}.
std::vector<int> PositionsOf(std::string_view group) {
    std::vector<int> positions;
    for (char digit : group) positions.push_back(digit - '1');
    return positions;
}

// The result doubles as the row index in every per-group array; -1 means the key is not one of the
// listed groups, digits out of order included.
int GroupIndex(std::string_view key) {
    const auto& groups = PositionGroups();
    const auto it = std::find(groups.begin(), groups.end(), key);
    return it == groups.end() ? -1 : static_cast<int>(it - groups.begin());
}

// The digits a combination shows at the group's positions, read as one number in `base`
// (first position most significant): the index of that digit string in counting order.
template <class DigitOf>
int PatternIndex(const Combination& c, const std::vector<int>& positions, int base,
                 DigitOf digitOf) {
    int index = 0;
    // In base 3 the digits 1, 0, 2 give ((1 * 3) + 0) * 3 + 2 = 11, the place of "102" in
    // CountingStrings(3, 3).
    for (int p : positions) index = index * base + digitOf(c[static_cast<std::size_t>(p)]);
    return index;
}

int IntPow(int base, int exponent) {
    int result = 1;
    while (exponent-- > 0) result *= base;
    return result;
}

// All digit strings of `length` over 0..base-1 in counting order, concatenated.
std::string CountingStrings(int base, int length) {
    std::string text;
    const int total = IntPow(base, length);
    for (int i = 0; i < total; ++i) {
        std::string item(static_cast<std::size_t>(length), '0');
        // Digits are filled from the last position backwards: for base 3, length 2 and i = 5, the
        // remainder 2 goes last and 1 first, giving "12". Item i thus starts at character i *
        // length and matches pattern index i.
        for (int k = length - 1, rest = i; k >= 0; --k, rest /= base)
            item[static_cast<std::size_t>(k)] = static_cast<char>('0' + rest % base);
        text += item;
    }
    return text;
}

// Complete only for numbers up to 15, the range drawn from; 1 counts as not prime.
bool IsPrime(int n) {
    return n == 2 || n == 3 || n == 5 || n == 7 || n == 11 || n == 13;
}

// Index in kStepMasks of the combination's mark for neighbours exactly `step` apart; -1 for
// "00000".
int StepMaskItem(const Combination& c, int step) {
    std::string mask = "00000";
    const Differences d = NeighbourDifferences(c);
    // Each matching difference marks both of its numbers, so a lone "1" cannot occur and
    // kStepMasks covers every non-zero mark. Separate runs may merge: 01 02 03 07 08 with step 1
    // has differences 1 1 4 1 and is marked "11111", just like five numbers in a row.
    for (std::size_t k = 0; k < d.size(); ++k)
        if (d[k] == step) mask[k] = mask[k + 1] = '1';
    const auto it = std::find(kStepMasks.begin(), kStepMasks.end(), mask);
    return it == kStepMasks.end() ? -1 : static_cast<int>(it - kStepMasks.begin());
}

// (largest, second largest) neighbour difference in one pass: a difference at least as large
// as the largest pushes the old largest down, so a repeated maximum is also the second.
std::pair<int, int> LargestTwoDifferences(const Combination& c) {
    int largest = 0;
    int second = 0;
    for (int d : NeighbourDifferences(c)) {
        // Differences 3 5 5 1 move the pair from (0, 0) to (3, 0), (5, 3) and (5, 5), where it
        // stays. With four differences of at least 1, neither starting zero survives.
        if (d >= largest) {
            second = largest;
            largest = d;
        } else if (d >= second) {
            second = d;
        }
    }
    return {largest, second};
}

// Must equal the size of PositionGroups(), since loops up to this count index that list directly.
constexpr std::size_t kGroupCount = 26;
using GroupEntries = std::array<std::vector<std::int32_t>, kGroupCount>;
constexpr int kLargestSum = 75;  // 11 + 12 + 13 + 14 + 15

// The tables as numbers. Every family reads these; the text form is made from them only when
// asked for.
struct Counts {
    // Rows follow PositionGroups() order. A row left empty means the family has no table for a
    // group of that size, and lookups hand that empty row on as it is.
    GroupEntries residue, parity, prime, difference;
    // Row 0 belongs to step 1; likewise the arrays below start at the smallest modulus, and
    // gapPairs at a second-largest difference of 1.
    std::array<std::vector<std::int32_t>, kMaxStep> stepLinks;
    std::array<GroupEntries, kMaxSumModulus - kMinSumModulus + 1> sumMod;
    std::array<GroupEntries, kMaxResidueModulus - kMinResidueModulus + 1> residueSum;
    std::array<std::vector<std::int32_t>, kGapPairRows> gapPairs;
};

// Bit p-1 for each position p of a group.
unsigned PositionBits(std::string_view group) {
    // "135" becomes binary 10101, that is 21, the index of that group's sum in SubsetSums.
    unsigned bits = 0;
    for (char digit : group) bits |= 1u << (digit - '1');
    return bits;
}

// The sum of `terms` over every set of positions (index: position bits), one addition each.
std::array<int, 32> SubsetSums(const std::array<int, 5>& terms) {
    std::array<int, 32> sums{};
    for (unsigned bits = 1; bits < sums.size(); ++bits) {
        const unsigned lowest = static_cast<unsigned>(std::countr_zero(bits));
        // Clearing the lowest set bit gives a smaller index, whose sum is already known, so the
        // loop must run upwards. For bits = 21 it adds terms[0] to sums[20], which holds positions
        // 3 and 5.
        sums[bits] = sums[bits & (bits - 1)] + terms[lowest];
    }
    return sums;
}

// Per group of a size in [minSize, maxSize]: the combinations tallied by their pattern index
// (the digits at the group's positions read in `base`); no entries for the other groups.
template <class DigitOf>
GroupEntries PatternEntries(std::size_t minSize, std::size_t maxSize, int base, DigitOf digitOf) {
    GroupEntries rows;
    const auto& groups = PositionGroups();
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const std::size_t size = groups[g].size();
        // Groups outside the size range keep an empty row, which is how a lookup tells that there
        // is no table.
        if (size < minSize || size > maxSize) continue;
        const std::vector<int> positions = PositionsOf(groups[g]);
        rows[g] = TallyCombinations(
            IntPow(base, static_cast<int>(size)),
            [&](const Combination& c) { return PatternIndex(c, positions, base, digitOf); });
    }
    return rows;
}

// Both sum families in one walk over the combinations: the plain sums of every group, then
// folded by each modulus, and the sums of remainders by each p.
void AddSumTables(Counts& t) {
    std::array<unsigned, kGroupCount> bitsOf{};
    for (std::size_t g = 0; g < kGroupCount; ++g) bitsOf[g] = PositionBits(PositionGroups()[g]);
    // Tallied by plain sum first, so that the combinations are walked once and not again for each
    // of the 41 moduli.
    std::array<std::array<std::int32_t, kLargestSum + 1>, kGroupCount> bySum{};
    for (auto& rows : t.residueSum) {
        // The row's place in the array gives back its p: the first element is p = 3.
        const int p = static_cast<int>(&rows - t.residueSum.data()) + kMinResidueModulus;
        // 5p - 4 entries reach the largest sum, five remainders of p - 1.
        for (auto& row : rows) row.assign(static_cast<std::size_t>(5 * p - 4), 0);
    }
    for (const Combination& c : AllCombinations()) {
        const std::array<int, 32> sums = SubsetSums(c);
        for (std::size_t g = 0; g < kGroupCount; ++g)
            ++bySum[g][static_cast<std::size_t>(sums[bitsOf[g]])];
        for (int p = kMinResidueModulus; p <= kMaxResidueModulus; ++p) {
            std::array<int, 5> remainders{};
            for (std::size_t i = 0; i < remainders.size(); ++i) remainders[i] = c[i] % p;
            // For p = 3 the combination 01 02 03 04 05 has remainders 1 2 0 1 2, so group "12345"
            // counts it in entry 6. The sum of remainders is not reduced by p again. Smaller
            // groups get rows of the same length, with zeros above their own largest sum.
            const std::array<int, 32> remainderSums = SubsetSums(remainders);
            auto& rows = t.residueSum[static_cast<std::size_t>(p - kMinResidueModulus)];
            for (std::size_t g = 0; g < kGroupCount; ++g)
                ++rows[g][static_cast<std::size_t>(remainderSums[bitsOf[g]])];
        }
    }
    for (int n = kMinSumModulus; n <= kMaxSumModulus; ++n) {
        auto& rows = t.sumMod[static_cast<std::size_t>(n - kMinSumModulus)];
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            rows[g].assign(static_cast<std::size_t>(n), 0);
            // Sums that leave the same remainder share an entry: for n = 10 the sums 15, 25 and 35
            // all go to entry 5.
            for (int sum = 0; sum <= kLargestSum; ++sum)
                rows[g][static_cast<std::size_t>(sum % n)] +=
                    bySum[g][static_cast<std::size_t>(sum)];
        }
    }
}

Counts BuildCounts() {
    Counts t;
    // The size ranges decide which group keys have a table: pairs and triples for residues,
    // triples and larger for parity, triples and quadruples for primes. Base 3 gives rows of 9 or
    // 27 entries, base 2 rows of 8, 16 or 32.
    t.residue = PatternEntries(2, 3, 3, [](int n) { return n % 3; });
    t.parity = PatternEntries(3, 5, 2, [](int n) { return n % 2; });
    t.prime = PatternEntries(3, 4, 2, [](int n) { return IsPrime(n) ? 1 : 0; });
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const std::string& group = PositionGroups()[g];
        if (group.size() != 2) continue;
        const auto i = static_cast<std::size_t>(group[0] - '1');
        const auto j = static_cast<std::size_t>(group[1] - '1');
        // Group digits ascend, so j is the later position and the difference is positive and
        // serves directly as the entry index.
        t.difference[g] = TallyCombinations(kDifferenceEntries,
                                            [&](const Combination& c) { return c[j] - c[i]; });
    }
    for (int step = 1; step <= kMaxStep; ++step) {
        t.stepLinks[static_cast<std::size_t>(step - 1)] =
            TallyCombinations(static_cast<int>(kStepMasks.size()),
                              [&](const Combination& c) { return StepMaskItem(c, step); });
    }
    AddSumTables(t);
    for (int p = 1; p <= kGapPairRows; ++p) {
        t.gapPairs[static_cast<std::size_t>(p - 1)] =
            TallyCombinations(kGapPairEntries, [&](const Combination& c) {
                const auto [largest, second] = LargestTwoDifferences(c);
                // Row p takes only combinations whose second-largest difference is p; the others
                // give -1 instead of an index. Differences 4 1 3 2 count in row p = 3 at entry 3,
                // for a largest difference of 4.
                return second == p ? largest - 1 : -1;
            });
    }
    return t;
}

const Counts& TheCounts() {
    // Initialising a local static runs once even when several threads arrive together; the others
    // wait until the tables are complete.
    static const Counts counts = BuildCounts();
    return counts;
}

// ---- the same tables as text ----

using GroupRows = std::array<std::string, kGroupCount>;

// Empty rows stay empty strings, so text and number lookups agree on which tables exist. A
// GroupEntries also fits the template below with N = 26, but overload resolution prefers this
// non-template function.
GroupRows RowsOf(const GroupEntries& entries) {
    GroupRows rows;
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        if (!entries[g].empty()) rows[g] = JoinEntries(entries[g]);
    }
    return rows;
}

template <std::size_t N>
std::array<std::string, N> RowsOf(const std::array<std::vector<std::int32_t>, N>& entries) {
    std::array<std::string, N> rows;
    for (std::size_t i = 0; i < N; ++i) rows[i] = JoinEntries(entries[i]);
    return rows;
}

// Each element is a whole set of group rows, so the inner call picks the GroupEntries overload and
// keeps its handling of empty rows.
template <std::size_t N>
std::array<GroupRows, N> RowsOf(const std::array<GroupEntries, N>& entries) {
    std::array<GroupRows, N> rows;
    for (std::size_t i = 0; i < N; ++i) rows[i] = RowsOf(entries[i]);
    return rows;
}

// Count rows are indexed as in Counts; the item lists exist only as text.
struct Tables {
    std::array<std::string, 4> positionLists;  // "项目" keys "2".."5"
    std::string residueItems2, residueItems3;  // "除三分布项目"
    std::array<std::string, 3> binaryItems;    // "奇偶分布项目" keys "3".."5"
    GroupRows residueCounts, parityCounts, primeCounts, differenceCounts;
    std::array<std::string, kMaxStep> stepLinkCounts;
    std::array<GroupRows, kMaxSumModulus - kMinSumModulus + 1> sumMod;
    std::array<GroupRows, kMaxResidueModulus - kMinResidueModulus + 1> residueSum;
    std::array<std::string, kGapPairRows> gapPairs;
};

Tables BuildTables() {
    Tables t;
    // Groups are joined without separators, "1213...", and can be cut apart because every group in
    // one list has the same length. List 0 holds the pairs, so groups must have 2 to 5 digits.
    for (const std::string& group : PositionGroups()) t.positionLists[group.size() - 2] += group;
    t.residueItems2 = CountingStrings(3, 2);
    t.residueItems3 = CountingStrings(3, 3);
    for (int length = 3; length <= 5; ++length)
        t.binaryItems[static_cast<std::size_t>(length - 3)] = CountingStrings(2, length);
    // The first call here also builds the numbers if nothing has asked for them yet.
    const Counts& counts = TheCounts();
    t.residueCounts = RowsOf(counts.residue);
    t.parityCounts = RowsOf(counts.parity);
    t.primeCounts = RowsOf(counts.prime);
    t.differenceCounts = RowsOf(counts.difference);
    t.stepLinkCounts = RowsOf(counts.stepLinks);
    t.sumMod = RowsOf(counts.sumMod);
    t.residueSum = RowsOf(counts.residueSum);
    t.gapPairs = RowsOf(counts.gapPairs);
    return t;
}

// Made on the first lookup of a text: the run itself reads only the numbers.
const Tables& TheTables() {
    static const Tables tables = BuildTables();
    return tables;
}

// A one-digit key as its value; -1 for anything else.
int DigitKey(std::string_view key) {
    return (key.size() == 1 && key[0] >= '0' && key[0] <= '9') ? key[0] - '0' : -1;
}

// Returns a reference to `none` for an unknown key, so callers must pass an object that outlives
// the call, as NoTable() and NoEntries() do.
template <class Row>
const Row& GroupRow(const std::array<Row, kGroupCount>& rows, std::string_view key,
                    const Row& none) {
    const int g = GroupIndex(key);
    return g < 0 ? none : rows[static_cast<std::size_t>(g)];
}

// `first` is the key of row 0: with first = 2 the key 5 reads row 3. The -1 that DigitKey gives
// for a malformed key falls below every `first` in use and ends at `none`.
template <class Row, std::size_t N>
const Row& RowInRange(const std::array<Row, N>& rows, int key, int first, const Row& none) {
    const int i = key - first;
    return (i >= 0 && i < static_cast<int>(N)) ? rows[static_cast<std::size_t>(i)] : none;
}

const std::vector<std::int32_t>& NoEntries() {
    static const std::vector<std::int32_t> none;
    return none;
}

// The modulus of a name "和除N" in its plain decimal spelling ("和除010" and "和除+10" name
// nothing); -1 otherwise.
int SumModulusOf(std::string_view name) {
    constexpr std::string_view kPrefix = "和除";
    if (!name.starts_with(kPrefix)) return -1;
    const std::string_view digits = name.substr(kPrefix.size());
    int modulus = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), modulus);
    // "010" fails on its length, and "+1" because from_chars accepts no plus sign. "05" passes as
    // 5 and is turned away by the caller's range check.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.size() != 2) return -1;
    return modulus;
}

}  // namespace

// The order fixes the row index of every per-group array and the sequence inside the "项目" lists. A
// change in the number of groups needs kGroupCount changed with it.
const std::vector<std::string>& PositionGroups() {
    static const std::vector<std::string> groups = {
        "12",  "13",  "14",   "15",   "23",   "24",   "25",   "34",   "35",
        "45",  "123", "124",  "125",  "134",  "135",  "145",  "234",  "235",
        "245", "345", "1234", "1235", "1245", "1345", "2345", "12345"};
    return groups;
}

// A valid group of a size the family does not cover, such as "1234" for "除三分布注数", gives the empty
// text just as an unknown name or key does.
const std::string& FormTableText(std::string_view tableName, std::string_view key) {
    const Tables& t = TheTables();
    const std::string& none = NoTable();
    if (tableName == "项目") return RowInRange(t.positionLists, DigitKey(key), 2, none);
    if (tableName == "除三分布项目") {
        if (key == "2") return t.residueItems2;
        if (key == "3") return t.residueItems3;
        return none;
    }
    if (tableName == "除三分布注数") return GroupRow(t.residueCounts, key, none);
    if (tableName == "奇偶分布项目") return RowInRange(t.binaryItems, DigitKey(key), 3, none);
    if (tableName == "奇偶分布注数") return GroupRow(t.parityCounts, key, none);
    if (tableName == "质合分布注数") return GroupRow(t.primeCounts, key, none);
    if (tableName == "位差注数") return GroupRow(t.differenceCounts, key, none);
    if (tableName == "连号注数") return RowInRange(t.stepLinkCounts, DigitKey(key), 1, none);
    return none;
}

const std::string& SumModTableText(std::string_view name, std::string_view groupKey) {
    const int modulus = SumModulusOf(name);
    // Also catches the -1 for a malformed name, and returns before TheTables() so that a refused
    // name does not set off the building of the texts.
    if (modulus < kMinSumModulus || modulus > kMaxSumModulus) return NoTable();
    return GroupRow(TheTables().sumMod[static_cast<std::size_t>(modulus - kMinSumModulus)],
                    groupKey, NoTable());
}

const std::string& ResidueSumTableText(int p, int group) {
    if (p < kMinResidueModulus || p > kMaxResidueModulus || group <= 0) return NoTable();
    // The integer is turned back into its group key, so 135 finds "135" while 531 matches no group
    // and gives the empty text.
    return GroupRow(TheTables().residueSum[static_cast<std::size_t>(p - kMinResidueModulus)],
                    std::to_string(group), NoTable());
}

const std::string& GapPairTableText(int p) {
    return RowInRange(TheTables().gapPairs, p, 1, NoTable());
}

// The spans view rows of the static tables, so callers need not copy them or keep anything alive.
// Names of item lists fall through to the empty result.
std::span<const std::int32_t> FormTableEntries(std::string_view tableName, std::string_view key) {
    const Counts& t = TheCounts();
    const auto& none = NoEntries();
    if (tableName == "除三分布注数") return GroupRow(t.residue, key, none);
    if (tableName == "奇偶分布注数") return GroupRow(t.parity, key, none);
    if (tableName == "质合分布注数") return GroupRow(t.prime, key, none);
    if (tableName == "位差注数") return GroupRow(t.difference, key, none);
    if (tableName == "连号注数") return RowInRange(t.stepLinks, DigitKey(key), 1, none);
    return none;
}

std::span<const std::int32_t> SumModEntries(int modulus, std::string_view groupKey) {
    if (modulus < kMinSumModulus || modulus > kMaxSumModulus) return {};
    return GroupRow(TheCounts().sumMod[static_cast<std::size_t>(modulus - kMinSumModulus)],
                    groupKey, NoEntries());
}

std::span<const std::int32_t> ResidueSumEntries(int p, std::string_view groupKey) {
    if (p < kMinResidueModulus || p > kMaxResidueModulus) return {};
    return GroupRow(TheCounts().residueSum[static_cast<std::size_t>(p - kMinResidueModulus)],
                    groupKey, NoEntries());
}

std::span<const std::int32_t> GapPairEntries(int p) {
    return RowInRange(TheCounts().gapPairs, p, 1, NoEntries());
}

std::int32_t TensPatternCount(std::string_view pattern) {
    if (pattern.size() != 5) return 0;
    // Sorted numbers: the tens digits can only be some "0"s followed by some "1"s.
    const auto firstOne = pattern.find_first_not_of('0');
    const int zeros = static_cast<int>(firstOne == std::string_view::npos ? 5 : firstOne);
    // "00101" has two leading zeros and then "101", whose 0 after a 1 cannot come from ascending
    // numbers, so it counts 0.
    if (pattern.substr(static_cast<std::size_t>(zeros)).find_first_not_of('1') !=
        std::string_view::npos)
        return 0;
    // Nine numbers, 01 to 09, have tens digit 0 and six, 10 to 15, have 1. "00011" gives C(9,3) *
    // C(6,2) = 84 * 15 = 1260.
    return static_cast<std::int32_t>(Binomial(9, zeros) * Binomial(6, kBallsPerDraw - zeros));
}

std::int32_t GroupHitCount(int g, int lo, int hi) {
    if (g <= 0 || g > kMaxNumber || lo < 0 || hi < lo || lo > g || hi > g) return 0;
    std::int64_t total = 0;
    for (int t = lo; t <= hi; ++t) {
        // Skips hit counts no draw can have: more hits than balls, or too few numbers outside the
        // set. With g = 12 and t = 1, four more would have to come from the three outside.
        if (t > kBallsPerDraw || kBallsPerDraw - t > kMaxNumber - g) continue;
        // For g = 5, lo = 2, hi = 3 the terms are 10 * 120 and 10 * 45, together 1650.
        total += Binomial(g, t) * Binomial(kMaxNumber - g, kBallsPerDraw - t);
    }
    return static_cast<std::int32_t>(total);
}

std::vector<std::int32_t> TableEntries(std::string_view tableText) {
    std::vector<std::int32_t> entries;
    while (!tableText.empty()) {
        const auto bar = tableText.find('|');
        const std::string_view entry = tableText.substr(0, bar);
        std::int32_t value = 0;
        // When the entry is empty, not a number or too large, from_chars leaves the value at 0, so
        // the entry still takes its place and later indexes do not shift.
        std::from_chars(entry.data(), entry.data() + entry.size(), value);
        entries.push_back(value);
        // Needed for a text without a final "|": npos + 1 wraps to 0, so remove_prefix would
        // remove nothing and the loop would not end. With "3|5|" the text runs empty after 5 and
        // no extra entry is added.
        if (bar == std::string_view::npos) break;
        tableText.remove_prefix(bar + 1);
    }
    return entries;
}

}  // namespace hd
