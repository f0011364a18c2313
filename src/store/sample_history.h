// Generated histories for first runs, demonstrations and benchmarks: uniform random draws from
// a fixed seed, so the same arguments always give the same history.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/history.h"

namespace hd {

// `count` draws, 84 a year starting with `firstYear` (sequence 001 each new year): a compact
// history for tests and benchmarks, whose later years may lie in the future.
History GenerateHistory(std::size_t count, std::uint64_t seed, int firstYear = 2000);

// A day of the calendar: its year and its place in the year (1 for 1 January).
struct CalendarDay {
    int year = 0;
    int dayOfYear = 1;
};
bool IsLeapYear(int year);

// The most draws a sample holds: one a day from today back, its first year has four digits.
inline constexpr std::size_t kMaxSampleDraws = 100000;

// The draws of GenerateHistory(count, seed), one a day at most as the game draws them, ending
// in today's year: this year holds a draw for each day up to `today` (the newest is today's,
// "2026123" on 3 May 2026), each earlier year one for each of its days, and the first year, as
// far back as the draws need, holds the rest. Each year's draws are numbered from 001.
History SampleHistory(std::size_t count, std::uint64_t seed, CalendarDay today);

// The store text ("[h]" and one key per year) of a history, in order.
std::string HistoryStoreText(const History& history);
WriteResult WriteHistoryStore(const std::filesystem::path& storePath, const History& history);

}  // namespace hd
