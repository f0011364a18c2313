// Constant counts of the 3003 combinations per form item. Each table text is a row of entries
// "n|n|...|" (every entry followed by "|"); the empty text means "no such table".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

// The 26 position groups in catalogue order: the ten pairs, ten triples, five quadruples, "12345".
const std::vector<std::string>& PositionGroups();

// Tables by name and key: "项目", "除三分布项目", "除三分布注数", "奇偶分布项目", "奇偶分布注数",
// "质合分布注数", "位差注数", "连号注数".
std::string FormTableText(std::string_view tableName, std::string_view key);
// "和除10".."和除50" with a position-group key.
std::string SumModTableText(std::string_view name, std::string_view groupKey);
// p = 3..15, group as an integer (12, 123, ..., 12345).
std::string ResidueSumTableText(int p, int group);
// p = 1..6.
std::string GapPairTableText(int p);
// Five tens digits ("00011"); 0 for any other text.
std::int32_t TensPatternCount(std::string_view pattern);
// Combinations holding at least lo and at most hi numbers of a fixed set of g numbers.
std::int32_t GroupHitCount(int g, int lo, int hi);

// Binomial coefficient; 0 when k < 0 or k > n.
std::int64_t Choose(int n, int k);

// Splits a table text into its entries (the trailing empty element dropped).
std::vector<std::int32_t> TableEntries(std::string_view tableText);

}  // namespace hd
