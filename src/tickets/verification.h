// 验证组合: which condition rows the latest draw satisfied. A row is a hit exactly when the
// complete slip made from it would have held that draw, so the test is the slips' own; 出号再现
// rows compare with the draw before the latest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stats/run.h"
#include "stats/statistics_row.h"
#include "store/history.h"
#include "tickets/condition_match.h"

namespace hd {

struct VerificationDraws {
    Candidate latest;
    // The draw before the latest; none in a history of one draw, and then every 出号再现 row
    // is a miss.
    std::optional<NumberMask> reference;
};
// The history must hold a draw.
VerificationDraws DrawsToVerify(const History& history);

bool VerifyRow(const StatisticsRow& row, const VerificationDraws& draws);

// Every row's result (1 hit, 0 miss), in row order. The rows are shared out among `threads`
// (0: one per core) a block at a time; `progress` (rows done, rows) follows every block on the
// calling thread.
std::vector<std::uint8_t> VerifyRows(std::span<const StatisticsRow> rows,
                                     const VerificationDraws& draws,
                                     const RunProgress& progress = {}, unsigned threads = 0);

// "第2026150期开奖号码：01 05 07 11 14 \n当前共有12个组合，命中5个！"
std::string VerificationMessage(const Draw& latest, std::size_t rows, std::size_t hits);

}  // namespace hd
