#include "net/draw_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "store/sample_history.h"

namespace hd {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::HasSubstr;

constexpr int kThisYear = 2026;  // the year of "today" for the checks of a new draw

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
        "2027002 15 14 13 12 11\n";  // a later year starts at 001
    const ImportPreview preview = ReadDrawFile(file, history, kThisYear);
    EXPECT_EQ(preview.read, 11u);
    EXPECT_EQ(preview.alreadyStored, 1u);
    std::vector<std::string> added;
    for (const Draw& draw : preview.newDraws)
        added.push_back(draw.PeriodText() + " " + draw.NumberText());
    EXPECT_THAT(added, ElementsAre("2026001 01 02 03 04 05", "2026002 07 08 09 10 11"));
    ASSERT_EQ(preview.rejected.size(), 8u);
    EXPECT_THAT(preview.rejected[0], FieldsAre(6, "2026003;01;02;03;04;16",
                                               "号码必须是01到15之间的两位数字，“16”不是。"));
    EXPECT_THAT(preview.rejected[1], FieldsAre(7, HasSubstr("2026004"), HasSubstr("2026003期")));
    EXPECT_THAT(preview.rejected[2], FieldsAre(8, HasSubstr("2025356"), HasSubstr("没有这一期")));
    EXPECT_THAT(preview.rejected[3],
                FieldsAre(9, HasSubstr("2025357"), HasSubstr("（01 02 03 04 06）不同")));
    EXPECT_THAT(preview.rejected[4], FieldsAre(10, HasSubstr("2026002"), "期号与第3行相同。"));
    EXPECT_THAT(preview.rejected[5],
                FieldsAre(11, HasSubstr("2027001"), "五个号码不能重复，04重复了。"));
    EXPECT_THAT(preview.rejected[6],
                FieldsAre(12, "abc,01,02", "期号应为7位数字。应为5个号码，此行有2个。"));
    // 2027001 was rejected: its year's later draws would leave a gap.
    EXPECT_THAT(preview.rejected[7], FieldsAre(13, HasSubstr("2027002"), HasSubstr("期号不对")));

    const std::string text = ImportPreviewText(preview);
    EXPECT_THAT(
        text,
        HasSubstr("文件中共有11行开奖数据：新的2期（2026001至2026002），已存的1期，有误的8行。"));
    EXPECT_THAT(text, HasSubstr("\n第12行“abc,01,02”：期号应为7位数字。应为5个号码，此行有2个。"));
}

// Each line is judged on its own and every fault of it is said; the first good line of a
// period is taken; only a first line without a period is a header.
TEST(DrawImport, EachLineIsJudgedOnItsOwnWithEveryFault) {
    const History history = Of({Draw::Make(2017, 72, {1, 2, 3, 4, 5})});
    using Rejected = std::vector<std::pair<std::size_t, std::string>>;
    const struct {
        const char* file;
        std::vector<std::string> added;
        Rejected rejected;
    } cases[] = {
        // A corrected line after a bad line of the same period.
        {"2017073,01,01,03,04,05\n2017073,01,02,03,04,05\n",
         {"2017073"},
         {{1, "五个号码不能重复，01重复了。"}}},
        // A good line then a bad one of the same period: the bad one repeats it, too.
        {"2017073,01,02,03,04,05\n2017073,01,01,03,04,05\n",
         {"2017073"},
         {{2, "五个号码不能重复，01重复了。期号与第1行相同。"}}},
        {"2017073,01,02,03,04,05\n2017073,06,07,08,09,10\n",
         {"2017073"},
         {{2, "期号与第1行相同。"}}},
        // A mistyped period on the first line is a draw to list, not a header.
        {"2017O73,01,02,03,04,05\n2017073,01,02,03,04,05\n",
         {"2017073"},
         {{1, "期号应为7位数字。"}}},
        {"x 2017073 01 02 03 04 05\n2017073 01 02 03 04 05\n",
         {"2017073"},
         {{1,
           "期号应为7位数字。应为5个号码，此行有6个。"
           "号码必须是01到15之间的两位数字，“2017073”不是。"}}},
        {"期号,号码1,号码2,号码3,号码4,号码5\n2017073,01,02,03,04,05\n", {"2017073"}, {}},
        {"period n1 n2 n3 n4 n5\n2017073 1 2 3 4 5\n", {"2017073"}, {}},
        // Every fault of a line.
        {"9999001,01,01,03,04,16\n",
         {},
         {{1,
           "期号不对：9999001期的年份应在2000年至2027年之间。"
           "号码必须是01到15之间的两位数字，“16”不是。五个号码不能重复，01重复了。"}}},
        {"2017073 00 1 x 03 03 03\n",
         {},
         {{1,
           "应为5个号码，此行有6个。号码必须是01到15之间的两位数字，“00”“x”不是。"
           "五个号码不能重复，03重复了。"}}},
        // An implausible period stores nothing that would block the store.
        {"2017073,01,02,03,04,05\r\n9999001,01,02,03,04,06\r\n",
         {"2017073"},
         {{2, "期号不对：9999001期的年份应在2000年至2027年之间。"}}},
        {"2017073,01,02,03,04,05\n2018001,01,02,03,04,05\n2028001,01,02,03,04,05\n",
         {"2017073", "2018001"},
         {{3, "期号不对：2028001期的年份应在2000年至2027年之间。"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportPreview preview = ReadDrawFile(c.file, history, kThisYear);
        std::vector<std::string> added;
        for (const Draw& draw : preview.newDraws) added.push_back(draw.PeriodText());
        EXPECT_EQ(added, c.added);
        Rejected rejected;
        for (const RejectedLine& line : preview.rejected) {
            rejected.emplace_back(line.lineNumber, line.reason);
        }
        EXPECT_EQ(rejected, c.rejected);
        EXPECT_EQ(preview.read, added.size() + rejected.size());
    }
}

TEST(DrawImport, EmptyHistoryTakesAnyYearFrom001InAnyLineOrder) {
    const ImportPreview preview =
        ReadDrawFile("2026002 01 02 03 04 05\n2026001 06 07 08 09 10\n", History{}, kThisYear);
    ASSERT_EQ(preview.newDraws.size(), 2u);
    EXPECT_EQ(preview.newDraws[0].PeriodText(), "2026001");
    const ImportPreview late = ReadDrawFile("2026002 01 02 03 04 05\n", History{}, kThisYear);
    EXPECT_TRUE(late.newDraws.empty());
    ASSERT_EQ(late.rejected.size(), 1u);
    EXPECT_THAT(late.rejected[0].reason, HasSubstr("期号不对"));
}

TEST(DrawImport, LinesOfSeparatorsAloneAreSkippedLikeEmptyOnes) {
    const ImportPreview preview =
        ReadDrawFile(",\n;;\t \n2026001 01 02 03 04 05\n", History{}, kThisYear);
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
    const ImportPreview back = ReadDrawFile(text, History{}, kThisYear);
    EXPECT_TRUE(back.rejected.empty());
    ASSERT_EQ(back.newDraws.size(), history.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_EQ(back.newDraws[i].ComboLine(), history[i].ComboLine());
    }
    const ImportPreview same = ReadDrawFile(text, history, kThisYear);
    EXPECT_EQ(same.alreadyStored, history.size());
    EXPECT_TRUE(same.newDraws.empty());
}

}  // namespace
}  // namespace hd
