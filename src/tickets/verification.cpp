/*
 * Tests condition rows against the latest draw and words the result. DrawsToVerify picks the draws
 * once, VerifyRow judges one row with them, and VerifyRows spreads that test over threads.
 */
#include "tickets/verification.h"

#include <algorithm>

#include "stats/parallel.h"

namespace hd {

VerificationDraws DrawsToVerify(const History& history) {
    VerificationDraws draws;
    draws.latest = *CandidateOf(history.newest().ComboLine());
    if (history.size() > 1) draws.reference = history[history.size() - 2].mask;
    return draws;
}

bool VerifyRow(const StatisticsRow& row, const VerificationDraws& draws) {
    const Condition condition(row.formName, row.itemText, draws.reference.value_or(0));
    // The 0 above only lets the condition be built; a Repeat row must not be compared with it.
    if (condition.shape() == ConditionShape::Repeat && !draws.reference) return false;
    return condition(draws.latest);
}

std::vector<std::uint8_t> VerifyRows(std::span<const StatisticsRow> rows,
                                     const VerificationDraws& draws, const RunProgress& progress,
                                     unsigned threads) {
    // Blocks small enough for the progress bar to move and a stop to come soon.
    constexpr std::size_t kBlock = 16384;
    constexpr std::size_t kSlices = 64;
    // Bytes, not vector<bool>, whose packed bits threads could not set side by side without a
    // race.
    std::vector<std::uint8_t> hits(rows.size(), 0);
    for (std::size_t start = 0; start < rows.size(); start += kBlock) {
        const std::size_t end = std::min(rows.size(), start + kBlock);
        // Rounded up so the slices cover the block: 100 rows give 2 per slice, and slices from 50
        // on start at or past the end and do nothing.
        const std::size_t slice = (end - start + kSlices - 1) / kSlices;
        ParallelFor(kSlices, threads, [&](std::size_t s) {
            const std::size_t from = start + s * slice;
            for (std::size_t r = from; r < std::min(end, from + slice); ++r) {
                hits[r] = VerifyRow(rows[r], draws) ? 1 : 0;
            }
        });
        if (progress) progress(end, rows.size());
    }
    return hits;
}

std::string VerificationMessage(const Draw& latest, std::size_t rows, std::size_t hits) {
    return "第" + latest.PeriodText() + "期开奖号码：" + latest.NumberText() + " \n当前共有" +
           std::to_string(rows) + "个组合，命中" + std::to_string(hits) + "个！";
}

}  // namespace hd
