/*
 * Splits a duration into hours, minutes, seconds and milliseconds; 3,725,042 ms gives 1, 2, 5 and
 * 42.
 */
#include "store/elapsed_text.h"

#include <cmath>

namespace hd {

std::string ElapsedTextMs(long long ms) {
    // The system clock can be set back between readings, making the difference negative.
    if (ms < 0) ms = 0;
    return std::to_string(ms / 3'600'000) + " 小时 " + std::to_string((ms / 60'000) % 60) + " 分 " +
           std::to_string((ms / 1000) % 60) + " 秒 " + std::to_string(ms % 1000) + " 毫秒";
}

std::string ElapsedText(WallClock::time_point start, WallClock::time_point end) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    return ElapsedTextMs(static_cast<long long>(std::llround(static_cast<double>(us) / 1000.0)));
}

}  // namespace hd
