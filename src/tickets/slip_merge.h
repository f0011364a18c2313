// 投单优选: several slips merged into one that keeps every combination found in at least lo and
// at most hi of them (the tolerance range: lo = hi = the number of slips keeps what they all
// share, a lower lo allows some conditions to fail).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/refusal.h"
#include "store/text_codec.h"
#include "tables/game.h"

namespace hd {

inline constexpr std::string_view kToleranceTitle = "请输入容错范围";

struct ToleranceRange {
    int lo = 0;
    int hi = 0;
    bool operator==(const ToleranceRange&) const = default;
};

// The question and its proposed answer ("S-S") for S slips.
std::string TolerancePrompt(std::size_t slips);
std::string ToleranceProposal(std::size_t slips);
// The answer as typed: lo before the first "-", hi between it and a second "-", each read by the
// leading-number rule (not a number: 0). nullopt when there is no "-" at all (an empty answer
// too): nothing is made then.
std::optional<ToleranceRange> ReadToleranceRange(std::string_view answer);
// Why a typed answer without "-" makes nothing.
inline constexpr std::string_view kToleranceNeedsDash =
    "容错范围要写成以“-”分隔的两个数，如“2-3”（至少2份、至多3份投注单命中），没有生成优选单！";
// A range that can keep no combination of S slips: lo above S, or lo above hi. Told before
// anything is read or written.
std::optional<Refusal> ToleranceRefusal(const ToleranceRange& range, std::size_t slips);

// What a merge reads of a source slip: its bet count and its combination section.
struct SlipSource {
    FileState state = FileState::Missing;
    std::string error;  // why, when unreadable
    std::int64_t bets = 0;
    std::string section;
};
SlipSource ReadSlipSource(const std::filesystem::path& path);

// How many of the slips added so far hold each combination. A slip counts once for a
// combination however often it lists it.
class SlipTally {
  public:
    // A slip's combination section (the text after its last "=").
    void Add(std::string_view section);
    // The combinations held by lo..hi slips, in enumeration order.
    std::vector<std::uint16_t> Kept(const ToleranceRange& range) const;
    std::size_t Slips() const { return slips_; }

  private:
    std::array<std::int32_t, kCombinationCount> counts_{};
    std::size_t slips_ = 0;
};

}  // namespace hd
