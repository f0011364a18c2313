// The banker/drag cache data/增量.ini: section "增量", one key per form name holding
// "n|item|legend|occurrences|count" (n = draws in the history when written), and the key "t3"
// holding the omission window the values were made with. The file is rewritten whole, once
// per statistics run.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    std::optional<long long> window;            // absent when the file has no "t3" key
    std::map<std::string, std::string> values;  // form name -> value text
};

inline constexpr std::string_view kCacheWindowKey = "t3";

BankerDragCache ReadBankerDragCache(const std::filesystem::path& file);
// The whole file from the run's values (in the given order) and its window, in one atomic write.
WriteResult WriteBankerDragCache(const std::filesystem::path& file, long long window,
                                 const std::vector<std::pair<std::string, std::string>>& values);

// ---- legends --------------------------------------------------------------------------------

// The number after the last "★" (the whole legend without one); an empty piece is 0.
long long LastLegendPiece(std::string_view legend);
// The legend with its last piece (the current omission) replaced; 0 is written as the empty
// piece, as every legend writes it.
std::string LegendWithLastPiece(std::string_view legend, long long currentOmission);
// Sum of the last `window` pieces (all of them when there are fewer, or when window < 1).
long long SumOfLastPieces(std::string_view legend, long long window);
// Draws a legend spans: its pieces plus its occurrences.
long long LegendDrawCount(std::string_view legend);
long long LegendOccurrences(std::string_view legend);

}  // namespace hd
