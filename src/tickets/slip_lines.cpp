/*
 * Turns one line of a slip into its combination index in a single pass from left to right, giving
 * up at the first character that breaks the form.
 */
#include "tickets/slip_lines.h"

#include "tables/game.h"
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
    NumberMask mask = 0;
    std::size_t at = SkipBlanks(line, 0);
    for (std::size_t k = 0; k < kBallsPerDraw; ++k) {
        if (k > 0) {
            if (at >= line.size() || !IsBlank(line[at])) return std::nullopt;
            at = SkipBlanks(line, at);
        }
        // The length test comes first, so a line that ends early is never read past its end.
        if (at + 2 > line.size() || !IsDigit(line[at]) || !IsDigit(line[at + 1]))
            return std::nullopt;
        const int number = (line[at] - '0') * 10 + (line[at + 1] - '0');
        // The mask doubles as the duplicate test, so after five rounds it holds exactly five
        // different bits, whatever their order.
        if (number < 1 || number > kMaxNumber || (mask & BitOf(number))) return std::nullopt;
        mask |= BitOf(number);
        at += 2;
    }
    if (at < line.size()) {
        // A note may follow after a blank; a digit there would make the line a longer one.
        if (!IsBlank(line[at])) return std::nullopt;
        // "01 02 03 04 05 06" fails here, while "01 02 03 04 05 命中10元" passes.
        at = SkipBlanks(line, at);
        if (at < line.size() && IsDigit(line[at])) return std::nullopt;
    }
    return IndexOfCombination(mask);
}

}  // namespace hd
