// 验证组合: rows against the latest draw, the draw before it for 出号再现, and the message.
#include "tickets/verification.h"

#include <gtest/gtest.h>

#include <random>

#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/detail_view.h"
#include "store/sample_history.h"

namespace hd {
namespace {

History HistoryOf(const std::vector<std::array<std::uint8_t, 5>>& draws) {
    History history;
    int sequence = 148;
    for (const auto& balls : draws) history.draws.push_back(Draw::Make(2026, ++sequence, balls));
    return history;
}

StatisticsRow Row(std::string form, std::string item) {
    StatisticsRow row;
    row.formName = std::move(form);
    row.itemText = std::move(item);
    return row;
}

TEST(Verification, RowsAgainstTheLatestDraw) {
    // Latest 01 04 07 10 13 (jumps 3 3 3 3), the one before it 01 02 03 04 05.
    const History history = HistoryOf({{1, 2, 3, 4, 5}, {13, 1, 10, 4, 7}});
    const VerificationDraws draws = DrawsToVerify(history);
    const struct {
        const char* form;
        const char* item;
        bool hit;
    } cases[] = {
        {"", "", true},  // the blank row 清除未选 leaves
        {"不认识的形态", "什么都行", true},
        {"质合分布●○○○○", "合○○○○", true},  // 01 is no prime
        {"质合分布●○○○○", "质○○○○", false},
        {"跳变分布", "0000", true},
        {"跳变分布", "0001", false},
        {"出号再现2位", "●●○○○", true},   // 01 and 04 were in the draw before
        {"出号再现1位", "○○●○○", false},  // 07 was not
        {"自定号球2-3", "01 02 03 04 ", true},
        {"自定号球3-5", "01 02 03 04 ", false},
        {"胆2拖3", "01 04 -07 10 13 ", true},
        {"5码出0-0", "02 03 05 06 08 ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerifyRow(Row(c.form, c.item), draws), c.hit) << c.form << " " << c.item;
    }
}

TEST(Verification, ASingleDrawHasNoPredecessorSoEveryRepeatRowMisses) {
    const VerificationDraws draws = DrawsToVerify(HistoryOf({{2, 3, 5, 8, 13}}));
    EXPECT_FALSE(draws.reference);
    for (const char* item : {"●○○○○", "●○○○●", "○○○○○", ""}) {
        EXPECT_FALSE(VerifyRow(Row("出号再现1位", item), draws)) << item;
        EXPECT_FALSE(VerifyRow(Row("出号再现2位", item), draws)) << item;
    }
    EXPECT_TRUE(VerifyRow(Row("连号状态", "100"), draws));  // 02 03
}

TEST(Verification, TheMessageNamesTheDrawAndCountsTheHits) {
    const History history = HistoryOf({{1, 2, 3, 4, 5}, {13, 1, 10, 4, 7}});
    const std::vector<StatisticsRow> rows = {Row("跳变分布", "0000"), Row("跳变分布", "1000"),
                                             Row("", "")};
    const auto hits = VerifyRows(rows, DrawsToVerify(history));
    EXPECT_EQ(hits, (std::vector<std::uint8_t>{1, 0, 1}));
    // The numbers as the history grid shows them, in the order drawn.
    EXPECT_EQ(VerificationMessage(history.newest(), rows.size(), 2),
              "第2026150期开奖号码：13 01 10 04 07 \n当前共有3个组合，命中2个！");
}

// A run's row is carried by the latest draw exactly when its current omission is 0, so the
// rows it verifies are those. 热冷 rows name the zones of the next draw, not of the latest.
TEST(Verification, ARunsRowsHitWhereTheirCurrentOmissionIsZero) {
    const History history = GenerateHistory(300, 41);
    RunContext context{history};
    context.window = 2;
    std::mt19937_64 rng(3);
    context.randomOrderings = MakeRandomOrderings(rng);
    const VerificationDraws draws = DrawsToVerify(history);

    std::vector<StatisticsRow> rows = RunStatistics(context).rows;
    ASSERT_GT(rows.size(), 1000u);
    // A detail view long enough for several blocks on several threads.
    const auto detail = DetailRows(*DetailFormFor(context, "胆1拖6"), context);
    ASSERT_EQ(detail.size(), 45045u);
    rows.insert(rows.end(), detail.begin(), detail.end());

    const auto hits = VerifyRows(rows, draws, {}, 2);
    EXPECT_EQ(VerifyRows(rows, draws, {}, 1), hits);
    std::size_t counted = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].formName.starts_with("热冷")) continue;
        const bool carried = rows[r].currentOmission == "0";
        counted += carried;
        ASSERT_EQ(hits[r] == 1, carried) << rows[r].formName << " → " << rows[r].itemText;
    }
    EXPECT_GT(counted, 100u);
}

TEST(Verification, ProgressFollowsEveryBlock) {
    const History history = GenerateHistory(20, 4);
    const std::vector<StatisticsRow> rows(40000, Row("连号状态", "000"));
    std::vector<std::size_t> done;
    VerifyRows(rows, DrawsToVerify(history), [&](std::size_t d, std::size_t total) {
        EXPECT_EQ(total, rows.size());
        done.push_back(d);
    });
    EXPECT_EQ(done, (std::vector<std::size_t>{16384, 32768, 40000}));
}

}  // namespace
}  // namespace hd
