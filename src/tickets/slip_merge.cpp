#include "tickets/slip_merge.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "store/ini.h"
#include "tickets/slip_files.h"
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

std::optional<Refusal> ToleranceRefusal(const ToleranceRange& range, std::size_t slips) {
    const std::string typed = std::to_string(range.lo) + "-" + std::to_string(range.hi);
    if (range.lo > 0 && static_cast<std::size_t>(range.lo) > slips) {
        return Refusal{"你只选定了" + std::to_string(slips) + "份投注单，容错范围“" + typed +
                       "”要求至少" + std::to_string(range.lo) +
                       "份命中，选不出任何号码，没有生成优选单！"};
    }
    if (range.lo > range.hi) {
        return Refusal{"容错范围“" + typed + "”的下限大于上限，选不出任何号码，没有生成优选单！"};
    }
    return std::nullopt;
}

SlipSource ReadSlipSource(const std::filesystem::path& path) {
    FileRead read = ReadSlipFile(path);
    SlipSource source;
    source.state = read.state;
    source.error = std::move(read.error);
    if (read.state != FileState::Read) return source;
    // Digits, blanks, line breaks and "=" are the same bytes in GBK as in UTF-8 and never part
    // of a two-byte character, so the section is taken from the bytes as they are and only the
    // head is decoded: a merge of hundreds of slips need not convert their lines.
    const std::string_view bytes = read.text;
    const std::size_t lastEquals = bytes.rfind('=');
    const std::size_t headEnd = lastEquals == std::string_view::npos ? bytes.size() : lastEquals;
    source.section = SlipCombinationSection(bytes);
    if (const auto head = GbkToUtf8(bytes.substr(0, headEnd))) {
        source.bets = SlipBetCount(*head);
    } else {
        // A damaged byte in the head: read the file as every other reader does.
        source.bets = SlipBetCount(TextOfFileBytes(read.text));
    }
    return source;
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
