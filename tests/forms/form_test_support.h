// Small helpers for the family tests: draws from numbers, and every one of the 3003
// combinations as a draw, to check classifiers against the count tables.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/history.h"

namespace hd::test {

inline Draw DrawOf(std::array<std::uint8_t, 5> numbers, int sequence = 1) {
    return Draw::Make(2026, sequence, numbers);
}

inline const std::vector<Draw>& EveryCombination() {
    static const std::vector<Draw> all = [] {
        std::vector<Draw> draws;
        for (std::uint8_t a = 1; a <= 11; ++a)
            for (std::uint8_t b = a + 1; b <= 12; ++b)
                for (std::uint8_t c = b + 1; c <= 13; ++c)
                    for (std::uint8_t d = c + 1; d <= 14; ++d)
                        for (std::uint8_t e = d + 1; e <= 15; ++e)
                            draws.push_back(DrawOf({a, b, c, d, e}));
        return draws;
    }();
    return all;
}

inline History HistoryOf(const std::vector<std::array<std::uint8_t, 5>>& draws) {
    History history;
    int sequence = 1;
    for (const auto& numbers : draws) history.draws.push_back(DrawOf(numbers, sequence++));
    return history;
}

}  // namespace hd::test
