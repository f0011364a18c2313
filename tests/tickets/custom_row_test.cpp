// The custom row "加": what may be typed, and the row's statistics over the history.
#include "tickets/custom_row.h"

#include <gtest/gtest.h>

#include "tables/count_tables.h"
#include "test_support/refusal_print.h"
#include "tickets/condition_match.h"
#include "tickets/slip_making.h"

namespace hd {
namespace {

History HistoryOf(const std::vector<std::array<std::uint8_t, 5>>& draws) {
    History history;
    int sequence = 0;
    for (const auto& balls : draws) history.draws.push_back(Draw::Make(2026, ++sequence, balls));
    return history;
}

TEST(CustomRow, TypedNumbersMustBeDistinctTwoDigitFields) {
    const struct {
        const char* typed;
        const char* list;  // nullptr: refused
    } cases[] = {
        {"01 04 07 ", "01 04 07 "},
        {"01 04 07", "01 04 07 "},  // the last blank is added
        {"15 03 ", "15 03 "},       // the order as typed
        {"07", "07 "},
        {"1 4 7", nullptr},
        {"01  04 ", nullptr},
        {"01 16 ", nullptr},
        {"00 01 ", nullptr},
        {"01 01 ", nullptr},
        {"01,02,", nullptr},
        {" 01 02", nullptr},
        {"../etc", nullptr},
        {"01 0/ ", nullptr},
        {"０１ ", nullptr},
    };
    for (const auto& c : cases) {
        const CustomNumbers read = ReadCustomNumbers(c.typed);
        if (c.list) {
            EXPECT_FALSE(read.refusal) << c.typed;
            EXPECT_EQ(read.list, c.list) << c.typed;
        } else {
            EXPECT_TRUE(read.refusal) << c.typed;
        }
    }
    EXPECT_EQ(ReadCustomNumbers("03 03 ").refusal, Refusal{"号码03重复出现，每个号码只能选一次。"});
}

TEST(CustomRow, RangeIsDigitsDashDigits) {
    for (const auto& [typed, lo, hi] : std::vector<std::tuple<const char*, int, int>>{
             {"1-3", 1, 3}, {"0-0", 0, 0}, {"2-5", 2, 5}, {"5-2", 5, 2}, {"03-15", 3, 15}}) {
        const auto range = ReadHitRange(typed);
        ASSERT_TRUE(range) << typed;
        EXPECT_EQ(range->text, typed);
        EXPECT_EQ(range->lo, lo);
        EXPECT_EQ(range->hi, hi);
    }
    for (const char* typed : {"13", "", "-", "1-", "-3", "1-3-", "1--3", " 1-3", "1-3 ", "a-b",
                              "1/3", "1-3/", "123-4", "+1-3", "1-３"}) {
        EXPECT_FALSE(ReadHitRange(typed)) << typed;
    }
}

TEST(CustomRow, StatisticsOverTheWholeHistory) {
    // 01 02 03 held 1 or 2 times: draws 2 and 4 of six.
    const History history = HistoryOf({{1, 2, 3, 4, 5},
                                       {1, 6, 7, 8, 9},
                                       {6, 7, 8, 9, 10},
                                       {2, 3, 10, 11, 12},
                                       {10, 11, 12, 13, 14},
                                       {11, 12, 13, 14, 15}});
    const StatisticsRow row = CustomConditionRow("01 02 03 ", *ReadHitRange("1-2"), history);
    // C(3,1)·C(12,4) + C(3,2)·C(12,3) = 1485 + 660
    EXPECT_EQ(JoinRow(row), "√|自定号球1-2|01 02 03 |4290|2145|2|2|1★1★2|");

    // A hit in the newest draw: omission 0, its run written as nothing.
    const StatisticsRow none = CustomConditionRow("01 02 03 ", *ReadHitRange("0-0"), history);
    EXPECT_EQ(JoinRow(none), "√|自定号球0-0|01 02 03 |0|792|3|0|2★1★★|");

    // A range reaching past the group's size counts up to it: 01 02 03 held in draws 1 and 4.
    const StatisticsRow past = CustomConditionRow("01 02 03 ", *ReadHitRange("2-5"), history);
    // C(3,2)·C(12,3) + C(3,3)·C(12,2) = 660 + 66
    EXPECT_EQ(JoinRow(past), "√|自定号球2-5|01 02 03 |1452|726|2|2|★2★2|");

    const StatisticsRow empty = CustomConditionRow("01 02 03 ", *ReadHitRange("1-2"), History{});
    EXPECT_EQ(JoinRow(empty), "√|自定号球1-2|01 02 03 |0|2145|0|0||");
}

// 所需注数 is what the row's slip holds: ranges past the group's size or five count up to them,
// ranges no combination meets count 0.
TEST(CustomRow, CountIsWhatTheSlipHolds) {
    const struct {
        const char* numbers;
        const char* range;
        std::int64_t count;
    } cases[] = {
        {"01 02 03 ", "2-5", 726},
        {"01 02 03 ", "3-3", 66},
        {"01 02 03 ", "0-0", 792},
        {"01 02 03 ", "0-99", 3003},
        {"01 02 03 ", "4-5", 0},
        {"01 02 03 ", "3-2", 0},
        {"01 02 03 04 05 06 ", "5-9", 6},
        {"01 02 03 04 05 06 ", "6-6", 0},
        {"15 ", "1-1", 1001},
        {"15 ", "2-5", 0},
    };
    const SlipHeader header{"2026001", "", ""};
    for (const auto& c : cases) {
        const StatisticsRow row = CustomConditionRow(c.numbers, *ReadHitRange(c.range), History{});
        EXPECT_EQ(row.comboCount, std::to_string(c.count)) << c.numbers << c.range;
        const SlipDraft slip = CompleteSlipDraft("/app", header, row.formName, row.itemText, 0);
        EXPECT_EQ(slip.bets, c.count) << c.numbers << c.range;
        EXPECT_NE(slip.text.find("投注金额：" + std::to_string(c.count) + "注×2元/注="),
                  std::string::npos);
    }
    // Every range of every group size agrees with the count of combinations holding lo..hi of
    // g numbers, hi taken no further than g.
    const std::string all = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 ";
    for (int g = 1; g <= 15; ++g) {
        for (int lo = 0; lo <= 7; ++lo) {
            for (int hi = 0; hi <= 7; ++hi) {
                const std::string range = std::to_string(lo) + "-" + std::to_string(hi);
                const StatisticsRow row =
                    CustomConditionRow(all.substr(0, 3 * g), *ReadHitRange(range), History{});
                EXPECT_EQ(row.comboCount, std::to_string(GroupHitCount(g, lo, std::min(hi, g))))
                    << g << " " << range;
            }
        }
    }
}

}  // namespace
}  // namespace hd
