// The combination section of a slip read line by line. A line counts for a combination only as
// a whole: five different numbers and at most a note after them, so that a line someone typed
// or edited by hand never stands for a second combination hidden inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hd {

// The combination (its place in the enumeration) a line stands for: five different numbers
// 01..15 of two digits each, in any order, separated by blanks, with blanks before and after
// allowed and, after a blank, a note that does not begin with a digit ("命中10元"). nullopt for
// anything else: an empty line, a header line, six numbers, a number of one digit.
std::optional<std::uint16_t> CombinationOfLine(std::string_view line);

// Calls `visit(line, offset)` for every line of a text, without its line break ("\n" or
// "\r\n"); `offset` is the byte where the line starts.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t length = end - start;
        if (length > 0 && text[start + length - 1] == '\r') --length;
        visit(text.substr(start, length), start);
        start = next;
    }
}

}  // namespace hd
