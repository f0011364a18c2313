// The banker/drag cache data/增量.ini: section "增量", one key per form name holding
// "n|item|legend|occurrences|count" (n = draws in the history when written), and the key "t3"
// holding the omission window the values were made with. Beside each value the key
// "<form name>#h" holds the digest of the draws it covers (its first n), so a value made on
// another history (a store generated anew, copied in, corrected by hand) is not taken for this
// one; readers that look values up by form name alone never see it. The file is rewritten
// whole, once per statistics run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/history.h"
#include "store/text_codec.h"

namespace hd {

struct CachedRow {
    long long draws = 0;  // n
    std::string item;
    std::string legend;
    std::string occurrences;
    std::string count;
};

// Five "|"-joined fields; a first field that is not a number reads as 0. nullopt when the value
// is empty or has another number of fields.
std::optional<CachedRow> ParseCachedRow(std::string_view value);
std::string CachedRowText(const CachedRow& row);

struct BankerDragCache {
    std::optional<long long> window;             // absent when the file has no "t3" key
    std::map<std::string, std::string> values;   // form name -> value text
    std::map<std::string, std::string> digests;  // form name -> digest beside its value
};

inline constexpr std::string_view kCacheWindowKey = "t3";
inline constexpr std::string_view kCacheDigestSuffix = "#h";

// The digest of the first k draws, for every k from 0 to the history's size: 64-bit FNV-1a over
// each draw's period and balls as stored. Made once per run; a value's check is then a look-up.
std::vector<std::uint64_t> PrefixDigests(const History& history);
std::string DigestText(std::uint64_t digest);  // 16 lowercase hex digits

BankerDragCache ReadBankerDragCache(const std::filesystem::path& file);
// The whole file from the run's values (in the given order) and its window, in one atomic write.
// `digest` (of the draws the values cover) is written beside each value; empty writes none.
WriteResult WriteBankerDragCache(const std::filesystem::path& file, long long window,
                                 const std::vector<std::pair<std::string, std::string>>& values,
                                 std::string_view digest = {});

// ---- legends --------------------------------------------------------------------------------

// The number after the last "★" (the whole legend without one); an empty piece is 0.
long long LastLegendPiece(std::string_view legend);
// The legend with its last piece (the current omission) replaced; 0 is written as the empty
// piece, as every legend writes it.
std::string LegendWithLastPiece(std::string_view legend, long long currentOmission);
// Sum of the last `window` pieces (all of them when there are fewer, or when window < 1). Sums
// saturate at the limits of long long rather than overflow.
long long SumOfLastPieces(std::string_view legend, long long window);
// Draws a legend spans: its pieces plus its occurrences.
long long LegendDrawCount(std::string_view legend);
long long LegendOccurrences(std::string_view legend);
// Whether a history of `draws` draws can have this legend: every piece empty or a whole number,
// and pieces plus occurrences adding up to exactly `draws`. A figure too large is refused before
// it is added, so a forged legend never overflows.
bool LegendSpans(std::string_view legend, long long draws);

}  // namespace hd
