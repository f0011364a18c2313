// Runs fn(0) .. fn(count - 1) on a few threads. Each index runs exactly once; results must go
// to per-index slots so that the outcome never depends on the schedule.
#pragma once

#include <cstddef>
#include <functional>

namespace hd {

// threads = 0: one per core. An exception thrown by fn stops the remaining work and is rethrown
// on the calling thread after every worker has finished.
void ParallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& fn);

}  // namespace hd
