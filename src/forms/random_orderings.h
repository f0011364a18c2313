// The ten random orderings of the numbers 01..15 ("随1".."随10" in section "s" of the settings
// file). The random 三分 groupings and the random 分组 orderings read them.
#pragma once

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "stats/form.h"
#include "store/text_codec.h"

namespace hd {

inline constexpr int kRandomOrderingCount = 10;
using RandomOrderings = std::array<std::string, kRandomOrderingCount>;

// Ten orderings, each 45 characters: fifteen distinct "NN " fields, every remaining number
// equally likely in every slot.
RandomOrderings MakeRandomOrderings(std::mt19937_64& rng);

// A generator seeded from std::random_device mixed with the clock.
std::mt19937_64 SeededGenerator();

// Makes ten new orderings and stores them as "随1".."随10" with one atomic rewrite of the
// settings file; on a failed write the file stays as it was and the result says why.
WriteResult WriteRandomOrderings(const std::filesystem::path& settingsFile);
WriteResult 随机分组(const std::filesystem::path& settingsFile);

// The key of ordering n (1..10): "随" followed by n.
std::string RandomOrderingKey(int n);

// The ten stored orderings from the settings file's text, every double space folded to one
// (a missing key gives ""). Index 0 holds "随1".
RandomOrderings RandomOrderingsFromSettingsText(std::string_view settingsText);
RandomOrderings ReadRandomOrderings(const std::filesystem::path& settingsFile);

// A usable ordering: fifteen distinct two-digit numbers 01..15, each followed by one blank.
bool IsValidOrdering(std::string_view ordering);

// The orderings a run may use. An invalid one (hand-edited, damaged) is left out with its
// forms and named in a warning; the stored value is not touched. An unreadable settings file
// leaves all ten out. A missing one stays "" as before (its forms see empty groups).
struct RunOrderings {
    RandomOrderings orderings;
    std::array<bool, kRandomOrderingCount> leftOut{};
    std::vector<std::string> warnings;
};
RunOrderings CheckedRunOrderings(const RandomOrderings& stored);
RunOrderings ReadRunOrderings(const std::filesystem::path& settingsFile);
// Puts the stored orderings into a run's context, with what was left out and why.
void UseStoredOrderings(RunContext& context, const std::filesystem::path& settingsFile);

// Whether the forms of 随n (n = 1..10; 0 names a fixed ordering) are left out of this run.
inline bool OrderingLeftOut(const RunContext& context, int n) {
    return n >= 1 && n <= kRandomOrderingCount &&
           context.orderingLeftOut[static_cast<std::size_t>(n - 1)];
}

}  // namespace hd
