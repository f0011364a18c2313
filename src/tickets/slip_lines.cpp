#include "tickets/slip_lines.h"

#include <array>

#include "tickets/condition_match.h"

namespace hd {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at;
}

}  // namespace

std::optional<std::uint16_t> CombinationOfLine(std::string_view line) {
    // The five numbers gathered into one ComboLine, which the condition test's reader checks
    // (range, no number twice) and places in the enumeration.
    std::array<char, 15> combo{};
    std::size_t at = SkipBlanks(line, 0);
    for (std::size_t k = 0; k < 5; ++k) {
        if (k > 0) {
            if (at >= line.size() || !IsBlank(line[at])) return std::nullopt;
            at = SkipBlanks(line, at);
        }
        if (at + 2 > line.size() || !IsDigit(line[at]) || !IsDigit(line[at + 1]))
            return std::nullopt;
        combo[3 * k] = line[at];
        combo[3 * k + 1] = line[at + 1];
        combo[3 * k + 2] = ' ';
        at += 2;
    }
    if (at < line.size()) {
        // A note may follow after a blank; a digit there would make the line a longer one.
        if (!IsBlank(line[at])) return std::nullopt;
        at = SkipBlanks(line, at);
        if (at < line.size() && IsDigit(line[at])) return std::nullopt;
    }
    const auto candidate = CandidateOf(std::string_view(combo.data(), combo.size()));
    if (!candidate) return std::nullopt;
    return candidate->index;
}

}  // namespace hd
