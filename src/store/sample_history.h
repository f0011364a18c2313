// Generated histories for first runs, demonstrations and benchmarks: uniform random draws from
// a fixed seed, so the same arguments always give the same history.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/history.h"

namespace hd {

// `count` draws, 84 a year starting with `firstYear` (sequence 001 each new year).
History GenerateHistory(std::size_t count, std::uint64_t seed, int firstYear = 2000);

// The store text ("[h]" and one key per year) of a history, in order.
std::string HistoryStoreText(const History& history);
WriteResult WriteHistoryStore(const std::filesystem::path& storePath, const History& history);

}  // namespace hd
