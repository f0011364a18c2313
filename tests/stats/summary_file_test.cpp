#include "stats/summary_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/text_codec.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

TEST(SummaryFileTest, SummaryViewNeedsThreeLines) {
    struct Case {
        const char* text;
        std::size_t rows;
    };
    for (const auto& [text, rows] : std::vector<Case>{{"", 1},
                                                      {"|a|1\r\n|b|2\r\n", 1},
                                                      {"|a|1\r\n|b|2\r\n|c|3\r\n", 3},
                                                      {"|a|1\r\n|b|2\r\n|c|3", 3}}) {
        EXPECT_EQ(SummaryViewRows(text).size(), rows) << text;
    }
    EXPECT_EQ(SummaryViewRows("x\r\ny\r\n")[0], StatisticsRow{});
    const auto rows = SummaryViewRows(
        "|连号状态|100|2640|1320|3|2|2★★3★2|00003\r\n|b\r\n√|c|||||||00001|extra\r\n");
    EXPECT_EQ(rows[0],
              (StatisticsRow{"", "连号状态", "100", "2640", "1320", "3", "2", "2★★3★2", "00003"}));
    EXPECT_EQ(rows[1], (StatisticsRow{"", "b", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[2].tick, "√");
    EXPECT_EQ(rows[2].orderKey, "00001");
}

TEST(SummaryFileTest, SummaryFileIsGbkWithCrLfAndAFailedWriteIsReported) {
    const testing_support::ScratchFolder scratch("hd_run");
    const auto dir = scratch / "app";
    std::vector<StatisticsRow> rows(2);
    rows[0] = {"", "连号状态", "100", "2640", "1320", "3", "2", "2★★3★2", "00002"};
    rows[1] = {"", "空区形态", "03-05", "0", "256", "1", "0", "9★", "00001"};
    ASSERT_TRUE(WriteSummaryFile(dir, rows));
    const auto bytes = ReadFileBytes(files::In(dir, files::kSummaryFile));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, *Utf8ToGbk("|连号状态|100|2640|1320|3|2|2★★3★2|00002\r\n"
                                 "|空区形态|03-05|0|256|1|0|9★|00001\r\n"));

    // Runs of other characters side by side, repeated and alternating, come out as the general
    // conversion gives them; a character GBK lacks leaves the file as it was.
    const std::vector<StatisticsRow> mixed = {
        {"√", "位差●○●○○", "●○", "0", "12", "2", "0", "★★1★☆★", "00002"},
        {"", "三分隔1组410", "01 02 ", "5", "7", "0", "9", "9", "00001"},
    };
    ASSERT_TRUE(WriteSummaryFile(dir, mixed));
    EXPECT_EQ(ReadFileBytes(files::In(dir, files::kSummaryFile)),
              Utf8ToGbk(SummaryFileText(mixed)));
    auto unstorable = mixed;
    unstorable[1].legend = "3★\U0001F600★";
    EXPECT_FALSE(WriteSummaryFile(dir, unstorable));
    EXPECT_EQ(ReadFileBytes(files::In(dir, files::kSummaryFile)),
              Utf8ToGbk(SummaryFileText(mixed)));

    // A folder where the file should be: the write fails and says so.
    std::filesystem::remove(files::In(dir, files::kSummaryFile));
    std::filesystem::create_directories(files::In(dir, files::kSummaryFile) / "x");
    const auto failed = WriteSummaryFile(dir, rows);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error.empty());
    std::filesystem::remove_all(dir);
}

TEST(SummaryFileTest, FormNamesForTheFormList) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"|连号状态|100|2640|1320|3|2|2★★3★2|00002\r\n|空区形态|03-05|0|256|1|0|9★|00001\r\n",
         {"连号状态", "空区形态"}},
        // Text after the last CR LF is no line, and a lone LF ends none.
        {"|a|1\r\n|b|2", {"a"}},
        {"|a|1\n|b|2\r\n", {"a"}},
        // A line without a second "|" gives the rest of it; an empty line an empty name.
        {"|胆2拖4\r\n\r\nx\r\n", {"胆2拖4", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SummaryFormNames(c.text), c.names) << c.text;

    std::vector<StatisticsRow> rows(3);
    rows[0].formName = "三分隔1组410";
    rows[1].formName = "和除10";
    rows[2].formName = "隔3分组5码出2-3";
    EXPECT_EQ(SummaryFormNames(SummaryFileText(rows)),
              (std::vector<std::string>{"三分隔1组410", "和除10", "隔3分组5码出2-3"}));
}

}  // namespace
}  // namespace hd
