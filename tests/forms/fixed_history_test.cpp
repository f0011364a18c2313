// Rows of a small fixed history worked out by hand.
#include <gtest/gtest.h>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "store/history.h"

namespace hd {
namespace {

// 30 draws: P Q R repeated nine times (draws 1..27), then Q, Q, P.
//   P = 01 02 04 07 10: 连号状态 "100"
//   Q = 03 06 09 12 15: "000"; shares only 03 with R, nothing with P
//   R = 01 02 03 08 14: "010"
History FixedHistory() {
    const std::array<std::uint8_t, 5> p = {1, 2, 4, 7, 10};
    const std::array<std::uint8_t, 5> q = {3, 6, 9, 12, 15};
    const std::array<std::uint8_t, 5> r = {1, 2, 3, 8, 14};
    History history;
    int sequence = 1;
    for (int cycle = 0; cycle < 9; ++cycle) {
        for (const auto& balls : {p, q, r})
            history.draws.push_back(Draw::Make(2026, sequence++, balls));
    }
    for (const auto& balls : {q, q, p})
        history.draws.push_back(Draw::Make(2026, sequence++, balls));
    return history;
}

std::optional<StatisticsRow> RunRow(const History& history, long long window,
                                    std::string_view stepTitle, std::size_t formIndex = 0) {
    RunContext context{history};
    context.window = window;
    for (const auto& step : RunCatalogue()) {
        if (step.title != stepTitle) continue;
        const auto family = step.forms(context);
        return EvaluateForm(family.forms.at(formIndex), context);
    }
    return std::nullopt;
}

TEST(FixedHistoryTest, ConsecutiveStateTakesAllOmissionsForANegativeWindow) {
    // 100 at draws 1, 4, ..., 25 and 30: (30 - 10) x 1320 beats 200 never seen (30 x 495).
    const auto row = RunRow(FixedHistory(), -1, "连号状态");
    ASSERT_TRUE(row);
    EXPECT_EQ(JoinRow(*row), "|连号状态|100|26400|1320|10|0|★2★2★2★2★2★2★2★2★4★|");
}

TEST(FixedHistoryTest, ConsecutiveStateAtWindowOne) {
    // 100 is carried by the newest draw (0), 000 is 1 x 462, 010 is 3 x 495; the three items
    // never seen score 30 x count, 200 the most.
    const auto row = RunRow(FixedHistory(), 1, "连号状态");
    ASSERT_TRUE(row);
    EXPECT_EQ(JoinRow(*row), "|连号状态|200|14850|495|0|30|30|");
}

TEST(FixedHistoryTest, RepeatOfOnePosition) {
    // Position 1 repeats when P follows R (draws 4, 7, ..., 25), when Q follows R (28) and
    // when Q follows Q (29, which repeats every position). All five items have omission 1; the
    // first stands. Its count follows the newest draw P: C(14,4) + C(13,4) + C(11,4) + C(8,4) +
    // C(5,4) = 2121, and the row shows count x current omission.
    const auto row = RunRow(FixedHistory(), 1, "出号再现", 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(JoinRow(*row), "|出号再现1位|●○○○○|2121|2121|10|1|3★2★2★2★2★2★2★2★2★★1|");
}

TEST(FixedHistoryTest, DetailOfConsecutiveStateAtWindowTwo) {
    const auto history = FixedHistory();
    const auto view = ShowFormDetail("连号状态", "2", RunContext{history}, "");
    ASSERT_EQ(view.kind, DetailView::Kind::Items);
    std::vector<std::string> lines;
    for (const auto& row : view.rows) lines.push_back(JoinRow(row));
    // 000 at 2, 5, ..., 26, 28, 29: last two omissions 1 + 0; 100: 0 + 4; 010: 3 + 2.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "|连号状态|000|462|462|11|1|1★2★2★2★2★2★2★2★2★1★★1|",
                         "|连号状态|100|5280|1320|10|0|★2★2★2★2★2★2★2★2★4★|",
                         "|连号状态|200|14850|495|0|30|30|",
                         "|连号状态|010|2475|495|9|3|2★2★2★2★2★2★2★2★2★3|",
                         "|连号状态|110|3300|110|0|30|30|",
                         "|连号状态|001|3630|121|0|30|30|",
                     }));
}

}  // namespace
}  // namespace hd
