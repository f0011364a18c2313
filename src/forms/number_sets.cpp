/*
 * Converts number sets and position groups between their text, mark and index shapes, and expands
 * bit patterns into number masks. The PatternExpansion constructor does its work up front by
 * filling two tables, which the call operator then merely combines.
 */
#include "forms/number_sets.h"

#include "store/text_codec.h"

namespace hd {
namespace {

constexpr std::string_view kMarked = "●";
constexpr std::string_view kUnmarked = "○";

}  // namespace

std::string NumbersText(const std::vector<int>& numbers) {
    std::string text;
    text.reserve(numbers.size() * 3);
    for (int n : numbers) text += NumberField(n);
    return text;
}

std::string PositionMarks(std::string_view group) {
    std::string marks;
    for (char p = '1'; p <= '5'; ++p) {
        marks += group.find(p) == std::string_view::npos ? kUnmarked : kMarked;
    }
    return marks;
}

std::string GroupFromMarks(std::string_view marks) {
    std::string group;
    // Counts characters, not bytes, since a mark takes several bytes in UTF-8. Anything after the
    // fifth character is ignored.
    for (std::size_t i = 0; i < CharCount(marks) && i < 5; ++i) {
        if (CharSubstr(marks, i, 1) == kMarked) group += static_cast<char>('1' + i);
    }
    return group;
}

std::vector<int> GroupPositions(std::string_view group) {
    std::vector<int> positions;
    for (char c : group) positions.push_back(c - '1');
    return positions;
}

PatternExpansion::PatternExpansion(NumberMask mask) {
    std::array<NumberMask, 10> bits{};
    std::size_t count = 0;
    // Clearing the lowest bit each round collects the numbers in ascending order. With fewer than
    // ten numbers the remaining entries stay 0, so their pattern bits add nothing.
    for (unsigned rest = mask; rest != 0 && count < bits.size(); rest &= rest - 1)
        bits[count++] = static_cast<NumberMask>(rest & (~rest + 1));  // its lowest number
    // Built many times per draw in the banker/drag walk: the patterns with bit i set are those
    // below it plus that bit.
    for (std::size_t i = 0; i < 5; ++i) {
        // For i = 2 this fills entries 4..7 from 0..3, so i must ascend; entry 0 stays the empty
        // mask.
        const std::size_t half = std::size_t{1} << i;
        for (std::size_t below = 0; below < half; ++below) {
            low_[half + below] = static_cast<NumberMask>(low_[below] | bits[i]);
            high_[half + below] = static_cast<NumberMask>(high_[below] | bits[i + 5]);
        }
    }
}

std::vector<std::vector<unsigned>> PatternsByOnes(int bits) {
    std::vector<std::vector<unsigned>> patterns(static_cast<std::size_t>(bits + 1));
    // Patterns ascend within a group: two bits give {0}, {1, 2}, {3}. NumbersIn looks at 15 bits,
    // so `bits` must not exceed 15.
    for (unsigned p = 0; p < (1u << bits); ++p)
        patterns[static_cast<std::size_t>(NumbersIn(static_cast<NumberMask>(p)))].push_back(p);
    return patterns;
}

}  // namespace hd
