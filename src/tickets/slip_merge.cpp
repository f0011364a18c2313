#include "tickets/slip_merge.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "store/ini.h"
#include "tickets/slip_lines.h"

namespace hd {

namespace {

int ReadBound(std::string_view text) {
    const long long value = LeadingInteger(text);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

std::string TolerancePrompt(std::size_t slips) {
    return "在你选定的" + std::to_string(slips) +
           "份投注单中，你认为有几个投注单命中了开奖号码？请输入具体数据，以“-”分隔。";
}

std::string ToleranceProposal(std::size_t slips) {
    return std::to_string(slips) + "-" + std::to_string(slips);
}

std::optional<ToleranceRange> ReadToleranceRange(std::string_view answer) {
    const std::size_t dash = answer.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view rest = answer.substr(dash + 1);
    rest = rest.substr(0, rest.find('-'));
    return ToleranceRange{ReadBound(answer.substr(0, dash)), ReadBound(rest)};
}

void SlipTally::Add(std::string_view section) {
    std::bitset<kCombinationCount> held;
    ForEachLine(section, [&held](std::string_view line, std::size_t) {
        if (const auto combination = CombinationOfLine(line)) held.set(*combination);
    });
    for (std::size_t i = 0; i < held.size(); ++i) counts_[i] += held[i] ? 1 : 0;
    ++slips_;
}

std::vector<std::uint16_t> SlipTally::Kept(const ToleranceRange& range) const {
    std::vector<std::uint16_t> kept;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (range.lo <= counts_[i] && counts_[i] <= range.hi)
            kept.push_back(static_cast<std::uint16_t>(i));
    }
    return kept;
}

}  // namespace hd
