#include "forms/number_sets.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

// Bit i of a pattern stands for the i-th number of the mask, ascending; bits past its numbers
// stand for nothing.
NumberMask ExpandOneByOne(NumberMask mask, unsigned pattern) {
    NumberMask result = 0;
    unsigned i = 0;
    for (int n = 1; n <= 15 && i < 10; ++n) {
        if (!(mask & BitOf(n))) continue;
        if (pattern & (1u << i)) result |= BitOf(n);
        ++i;
    }
    return result;
}

TEST(PatternExpansion, EveryPatternPicksTheNumbersItsBitsStandFor) {
    const NumberMask masks[] = {
        0,
        kAllNumbers,  // only the first ten numbers take part
        static_cast<NumberMask>(kAllNumbers & ~(BitOf(2) | BitOf(7) | BitOf(8) | BitOf(15) |
                                                BitOf(11))),       // ten numbers with gaps
        static_cast<NumberMask>(BitOf(3) | BitOf(9) | BitOf(14)),  // fewer than ten
        0x03FF,
    };
    for (NumberMask mask : masks) {
        const PatternExpansion expand(mask);
        for (unsigned pattern = 0; pattern < 1024; ++pattern) {
            ASSERT_EQ(expand(pattern), ExpandOneByOne(mask, pattern))
                << "mask " << mask << " pattern " << pattern;
        }
    }
}

}  // namespace
}  // namespace hd
