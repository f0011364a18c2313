#include "net/draw_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store/sample_history.h"

namespace hd {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::HasSubstr;

History Of(std::vector<Draw> draws) {
    History history;
    history.draws = std::move(draws);
    return history;
}

TEST(DrawImport, MixedFileIsReadWithItsRejectedLinesAndReasons) {
    const History history =
        Of({Draw::Make(2025, 357, {1, 2, 3, 4, 6}), Draw::Make(2025, 358, {1, 2, 3, 4, 5})});
    const std::string file =
        "\xEF\xBB\xBF期号,号码1,号码2,号码3,号码4,号码5\r\n"
        "2025358,05,04,03,02,01\r\n"  // stored already, other order
        "2026002\t07\t08\t09\t10\t11\r\n"
        "\r\n"
        "2026001 1 2 3 4 5\r\n"
        "2026003;01;02;03;04;16\r\n"       // 16
        "2026004，01，02，03，04，05\r\n"  // full-width commas; follows a rejected draw
        "2025356,01,02,03,04,05\r\n"       // older than the store and not in it
        "2025357,01,02,03,04,07\r\n"       // differs from the stored draw
        "2026002,07,08,09,10,11\r\n"       // the same period twice
        "2027001,01,02,03,04,04\r\n"       // a repeat
        "abc,01,02\r\n"
        "2028001 15 14 13 12 11\n";  // a later year starts at 001
    const ImportPreview preview = ReadDrawFile(file, history);
    EXPECT_EQ(preview.read, 11u);
    EXPECT_EQ(preview.alreadyStored, 1u);
    std::vector<std::string> added;
    for (const Draw& draw : preview.newDraws)
        added.push_back(draw.PeriodText() + " " + draw.NumberText());
    EXPECT_THAT(added, ElementsAre("2026001 01 02 03 04 05", "2026002 07 08 09 10 11",
                                   "2028001 11 12 13 14 15"));
    ASSERT_EQ(preview.rejected.size(), 7u);
    EXPECT_THAT(preview.rejected[0], FieldsAre(6, "2026003;01;02;03;04;16", HasSubstr("01到15")));
    EXPECT_THAT(preview.rejected[1], FieldsAre(7, HasSubstr("2026004"), HasSubstr("2026003期")));
    EXPECT_THAT(preview.rejected[2], FieldsAre(8, HasSubstr("2025356"), HasSubstr("没有这一期")));
    EXPECT_THAT(preview.rejected[3],
                FieldsAre(9, HasSubstr("2025357"), HasSubstr("（01 02 03 04 06）不同")));
    EXPECT_THAT(preview.rejected[4], FieldsAre(10, HasSubstr("2026002"), "期号与第3行相同。"));
    EXPECT_THAT(preview.rejected[5], FieldsAre(11, HasSubstr("2027001"), HasSubstr("不能重复")));
    EXPECT_THAT(preview.rejected[6], FieldsAre(12, "abc,01,02", "应为7位期号和5个号码。"));

    const std::string text = ImportPreviewText(preview);
    EXPECT_THAT(
        text,
        HasSubstr("文件中共有11行开奖数据：新的3期（2026001至2028001），已存的1期，有误的7行。"));
    EXPECT_THAT(text, HasSubstr("\n第12行“abc,01,02”：应为7位期号和5个号码。"));
}

TEST(DrawImport, EmptyHistoryTakesAnyYearFrom001InAnyLineOrder) {
    const ImportPreview preview =
        ReadDrawFile("2026002 01 02 03 04 05\n2026001 06 07 08 09 10\n", History{});
    ASSERT_EQ(preview.newDraws.size(), 2u);
    EXPECT_EQ(preview.newDraws[0].PeriodText(), "2026001");
    const ImportPreview late = ReadDrawFile("2026002 01 02 03 04 05\n", History{});
    EXPECT_TRUE(late.newDraws.empty());
    ASSERT_EQ(late.rejected.size(), 1u);
    EXPECT_THAT(late.rejected[0].reason, HasSubstr("期号不对"));
}

TEST(DrawImport, LinesOfSeparatorsAloneAreSkippedLikeEmptyOnes) {
    const ImportPreview preview = ReadDrawFile(",\n;;\t \n2026001 01 02 03 04 05\n", History{});
    EXPECT_EQ(preview.read, 1u);
    EXPECT_EQ(preview.newDraws.size(), 1u);
    EXPECT_TRUE(preview.rejected.empty());
}

TEST(DrawImport, ExportWritesEveryDrawAsStoredAndReadsBackAsAllStored) {
    const History history = GenerateHistory(200, 5);
    const std::string text = DrawFileText(history);
    EXPECT_TRUE(text.starts_with("期号,号码1,号码2,号码3,号码4,号码5\r\n" +
                                 history[0].PeriodText() + "," + history[0].Record().numbers[0] +
                                 ","));
    const ImportPreview back = ReadDrawFile(text, History{});
    EXPECT_TRUE(back.rejected.empty());
    ASSERT_EQ(back.newDraws.size(), history.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_EQ(back.newDraws[i].ComboLine(), history[i].ComboLine());
    }
    const ImportPreview same = ReadDrawFile(text, history);
    EXPECT_EQ(same.alreadyStored, history.size());
    EXPECT_TRUE(same.newDraws.empty());
}

}  // namespace
}  // namespace hd
