/*
 * Checks that a duration's text always shows all four units, zeros included.
 */
#include "store/elapsed_text.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(ElapsedText, SplitsMillisecondsIntoUnits) {
    EXPECT_EQ(ElapsedTextMs(65'432), "0 小时 1 分 5 秒 432 毫秒");
    // 3'600'000 + 120'000 + 3'000 + 4; the milliseconds are not padded to 004.
    EXPECT_EQ(ElapsedTextMs(3'723'004), "1 小时 2 分 3 秒 4 毫秒");
    EXPECT_EQ(ElapsedTextMs(1'999), "0 小时 0 分 1 秒 999 毫秒");
    // Both ends derive from one reading, so the difference is exact.
    const auto start = WallClock::now();
    EXPECT_EQ(ElapsedText(start, start + std::chrono::milliseconds(3'723'004)),
              "1 小时 2 分 3 秒 4 毫秒");
}

}  // namespace
}  // namespace hd
