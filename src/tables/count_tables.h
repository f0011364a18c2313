// Constant counts of the 3003 combinations per form item. Each table text is a row of entries
// "n|n|...|" (every entry followed by "|"); the empty text means "no such table".
// The tables are built once, on first use, by tallying the 3003 combinations; lookups return
// references into that one copy, so they are cheap and safe from any thread. The families read
// the entries as numbers (the *Entries lookups); the texts are made only when one is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// The 26 position groups in catalogue order: the ten pairs, ten triples, five quadruples, "12345".
const std::vector<std::string>& PositionGroups();

// Tables by name and key: "项目", "除三分布项目", "除三分布注数", "奇偶分布项目", "奇偶分布注数",
// "质合分布注数", "位差注数", "连号注数".
const std::string& FormTableText(std::string_view tableName, std::string_view key);
// "和除10".."和除50" with a position-group key.
const std::string& SumModTableText(std::string_view name, std::string_view groupKey);
// p = 3..15, group as an integer (12, 123, ..., 12345).
const std::string& ResidueSumTableText(int p, int group);
// p = 1..6.
const std::string& GapPairTableText(int p);
// Five tens digits ("00011"); 0 for any other text.
std::int32_t TensPatternCount(std::string_view pattern);
// Combinations holding at least lo and at most hi numbers of a fixed set of g numbers.
std::int32_t GroupHitCount(int g, int lo, int hi);

// The entries of the same tables as numbers, in index order; empty where the text lookup gives
// the empty text. The count tables of "项目"-style item lists have no numeric form.
std::span<const std::int32_t> FormTableEntries(std::string_view tableName, std::string_view key);
std::span<const std::int32_t> SumModEntries(int modulus, std::string_view groupKey);
std::span<const std::int32_t> ResidueSumEntries(int p, std::string_view groupKey);
std::span<const std::int32_t> GapPairEntries(int p);

// Splits a table text into its entries (the trailing empty element dropped).
std::vector<std::int32_t> TableEntries(std::string_view tableText);

// ---- counts the families keep beside their own item lists --------------------------------

struct ItemCount {
    std::string item;
    std::int32_t count = 0;
};

// 连号状态, in form order "000", "100", "200", "010", "110", "001": the digits count the runs of
// exactly two, exactly three, and four or five consecutive numbers.
const std::vector<ItemCount>& ConsecutiveStateCounts();

// 定位五分出球数: combinations with exactly `hits` (1..5) positions p whose number lies in the
// p-th fifth of the range (01-03, 04-06, ...); 0 for any other value.
std::int32_t ZoneHitCount(int hits);

// 跳变分布: entry 27a + 9b + 3c + d counts the combinations whose four neighbour differences are
// congruent to a, b, c, d modulo 3.
inline constexpr int kJumpResidueItems = 81;
const std::array<std::int32_t, kJumpResidueItems>& JumpResidueCounts();

// Span rows for two positions `distance` = j - i (1..4) apart: eleven entries, entry e counting
// the combinations with bj - bi = distance + e; the empty text for any other distance.
const std::string& SpanTableText(int distance);

// 三分: the 21 compositions "abc" (a + b + c = 5) of a split of the fifteen numbers into three
// groups of five, "005" first and "500" last, each with C(5,a) C(5,b) C(5,c).
const std::vector<ItemCount>& ThreeWaySplitCounts();

// 胆拖: combinations covered by `bankers` fixed numbers and `drags` numbers to draw the rest from,
// C(drags, 5 - bankers).
std::int32_t BankerDragCount(int bankers, int drags);

}  // namespace hd
