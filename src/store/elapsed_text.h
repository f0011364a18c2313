// How long something took, in the words the program's status lines and reports use.
#pragma once

#include <chrono>
#include <string>

namespace hd {

using WallClock = std::chrono::system_clock;

// "H 小时 M 分 S 秒 MS 毫秒" for the time between two readings.
std::string ElapsedText(WallClock::time_point start, WallClock::time_point end);
std::string ElapsedTextMs(long long milliseconds);

}  // namespace hd
